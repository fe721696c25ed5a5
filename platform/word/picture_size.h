#pragma once

// Picture sizes: the size in pixels that a picture file declares in its header (PNG, BMP, GIF,
// JPEG), which gives a pasted picture its natural size, and the size a picture in a document is
// shown at.

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <utility>

namespace zudu::word {

// A document's sizes are in EMU: 914,400 an inch, 9,525 a pixel at 96 dots an inch.
inline constexpr std::int64_t kEmuPerPixel = 9525;

std::optional<std::pair<int, int>> PicturePixelSize(std::string_view bytes);

// The size, in EMU, at which the picture element (a w:drawing or what holds one) is shown: its
// extent, when both sides are sizes a page can have.
std::optional<std::pair<std::int64_t, std::int64_t>> ShownExtentEmu(pugi::xml_node element);

}  // namespace zudu::word
