#pragma once

// The window under a screen point, as far down the window tree as it goes.

#include <cstdint>

#include "platform/win/x_connection.h"

namespace zudu::capture {

// The deepest mapped window that holds the point (the root window when no other does); none for a
// point outside the screen.
xcb_window_t WindowAtPoint(const win::XConnection& x, std::int32_t screenX, std::int32_t screenY);

}  // namespace zudu::capture
