#pragma once

// The character formatting the automation surface reads and writes, and its mapping onto a run's
// (or a paragraph mark's) w:rPr. Only the properties below are modelled; every other child and
// attribute of w:rPr is left as the document had it.

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "platform/word/word_constants.h"
#include "platform/word/xml_names.h"

namespace zudu::word {

struct CharFormat {
    bool hidden = false;
    std::int32_t color = kAutoColor;
    std::u16string nameAscii;
    std::u16string nameOther;
    std::int32_t texture = wdTextureNone;
    std::int32_t foreground = kAutoColor;
    std::int32_t background = kAutoColor;
    std::int32_t borderLineStyle = wdLineStyleNone;
    bool borderShadow = false;
};

// A change of formatting: only the properties that hold a value are set. clearAll first drops
// all direct character formatting.
struct FontChange {
    bool clearAll = false;
    std::optional<bool> hidden;
    std::optional<std::int32_t> color;
    std::optional<std::u16string> nameAscii;
    std::optional<std::u16string> nameOther;
    std::optional<std::int32_t> texture;
    std::optional<std::int32_t> foreground;
    std::optional<std::int32_t> background;
    std::optional<std::int32_t> borderLineStyle;
    std::optional<bool> borderShadow;

    bool Empty() const;
    // Later changes win over earlier ones.
    void Merge(const FontChange& later);
};

// How a new character border is drawn (the application's default border options).
struct BorderDefaults {
    int lineWidth = 4;  // eighths of a point
    std::int32_t color = kAutoColor;
};

// The format after the change.
CharFormat WithChange(CharFormat format, const FontChange& change);

// rPr may be empty: everything then reads as its default.
CharFormat ReadCharFormat(pugi::xml_node rPr, const WordNames& names);

// Applies the change to the w:rPr child of owner (a w:r, or a w:pPr for a paragraph mark),
// creating or removing that child as needed.
void ApplyFontChange(pugi::xml_node owner, const FontChange& change, const WordNames& names,
                     const BorderDefaults& borders);

// Word colour number <-> "RRGGBB" / "auto".
std::string ColorToHex(std::int32_t color);
std::int32_t ColorFromHex(std::string_view hex);

// Adds child (by qualified name) to an element whose children follow a fixed schema order,
// at the place that order gives it; returns the existing child when there is one.
pugi::xml_node EnsureOrderedChild(pugi::xml_node parent, const std::string& qualifiedName,
                                  const WordNames& names);

}  // namespace zudu::word
