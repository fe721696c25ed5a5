#pragma once

// The size in pixels that a picture file declares in its header (PNG, BMP, GIF, JPEG); used to
// give a pasted picture its natural size.

#include <optional>
#include <string_view>
#include <utility>

namespace zudu::word {

std::optional<std::pair<int, int>> PicturePixelSize(std::string_view bytes);

}  // namespace zudu::word
