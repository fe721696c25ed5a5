#pragma once

// The program's report of a caught error: its text in a message box with the program's caption,
// shown through the message-box sink like every other box.

#include <cstdint>
#include <exception>

#include "platform/win/message_box.h"

namespace zudu::win {

void ShowErrorBox(const std::exception& error, std::uint32_t flags = MB_OK);

}  // namespace zudu::win
