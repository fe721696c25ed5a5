#pragma once

// Colour numbers as the style sets store them: red + 256 * green + 65536 * blue, and system
// colours as 0xFF000000 + the system colour index, which the view resolves from its own palette.

#include <cstdint>

namespace zudu::rich {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGradientActiveCaption = 0xFF00001B;  // system colour 27
inline constexpr TColor clNone = 0x1FFFFFFF;                   // no colour of its own

inline constexpr bool IsSystemColor(TColor color) {
    return (color & 0xFF000000) == 0xFF000000;
}

}  // namespace zudu::rich
