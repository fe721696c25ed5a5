#pragma once

// The text of a caught error as the user reads it: the program's errors carry their messages in
// UTF-8, so every place that shows or writes one converts it the same way.

#include <exception>
#include <string>

namespace zudu::text {

std::u16string ErrorText(const std::exception& error);

}  // namespace zudu::text
