#pragma once

// The caption of the viewer's document window. The program that starts the viewer finds the
// window by this caption, byte for byte, so it must not vary with anything but the file name.

#include <string>
#include <string_view>

namespace zudu::viewer {

// name + " - Foxit Reader 1.3 - [" + name + "]", name being the last component of `path` (the
// file name with its extension), in UTF-8 as the path is.
std::string DocumentWindowCaption(std::string_view path);

}  // namespace zudu::viewer
