#pragma once

// One text style of a style set: how the text items that refer to it look, and whether they are
// links ("jumps") that report a click.

#include <cstdint>
#include <string>

#include "platform/rich/colors.h"

namespace zudu::rich {

// Font style flags; combine them with |.
enum TFontStyle : std::uint8_t {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
using TFontStyles = std::uint8_t;

// Character sets of the fonts.
inline constexpr int ANSI_CHARSET = 0;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int GB2312_CHARSET = 134;

// Mouse cursors a style can ask for over links.
inline constexpr int crDefault = 0;
inline constexpr int crUpArrow = -10;
inline constexpr int crHelp = -20;
inline constexpr int crHandPoint = -21;

inline constexpr int kDefaultFontSize = 10;

struct TextStyle {
    std::u16string StyleName = u"Font Style";
    std::u16string FontName = u"Arial";
    int Charset = DEFAULT_CHARSET;
    int Size = kDefaultFontSize;  // points
    TFontStyles Style = 0;
    TColor Color = clBlack;
    TColor HoverColor = clNone;  // colour of a link under the mouse; clNone keeps Color
    bool Jump = false;
    int JumpCursor = crHandPoint;
    bool Standard = true;  // one of the set's own styles, not one added while the program runs
    bool Unicode = true;   // items hold UTF-16 text

    // Takes over every property of `source`.
    void Assign(const TextStyle& source) { *this = source; }

    // Equal in every property that decides how text looks or behaves. The name and Standard
    // describe the style's place in its set, so two styles that differ only there are equal.
    bool IsEqual(const TextStyle& other) const;

    bool HasStyle(TFontStyle flag) const { return (Style & flag) != 0; }
};

}  // namespace zudu::rich
