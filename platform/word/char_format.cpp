#include "platform/word/char_format.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/text/utf8.h"

namespace zudu::word {
namespace {

// Schema order of the children of w:rPr and of w:pPr; Word rejects a file whose children are out
// of order, so new children go where the schema puts them.
constexpr std::array<std::string_view, 40> kRunPropertyOrder = {"rStyle",
                                                                "rFonts",
                                                                "b",
                                                                "bCs",
                                                                "i",
                                                                "iCs",
                                                                "caps",
                                                                "smallCaps",
                                                                "strike",
                                                                "dstrike",
                                                                "outline",
                                                                "shadow",
                                                                "emboss",
                                                                "imprint",
                                                                "noProof",
                                                                "snapToGrid",
                                                                "vanish",
                                                                "webHidden",
                                                                "color",
                                                                "spacing",
                                                                "w",
                                                                "kern",
                                                                "position",
                                                                "sz",
                                                                "szCs",
                                                                "highlight",
                                                                "u",
                                                                "effect",
                                                                "bdr",
                                                                "shd",
                                                                "fitText",
                                                                "vertAlign",
                                                                "rtl",
                                                                "cs",
                                                                "em",
                                                                "lang",
                                                                "eastAsianLayout",
                                                                "specVanish",
                                                                "oMath",
                                                                "rPrChange"};

constexpr std::array<std::string_view, 37> kParagraphPropertyOrder = {"pStyle",
                                                                      "keepNext",
                                                                      "keepLines",
                                                                      "pageBreakBefore",
                                                                      "framePr",
                                                                      "widowControl",
                                                                      "numPr",
                                                                      "suppressLineNumbers",
                                                                      "pBdr",
                                                                      "shd",
                                                                      "tabs",
                                                                      "suppressAutoHyphens",
                                                                      "kinsoku",
                                                                      "wordWrap",
                                                                      "overflowPunct",
                                                                      "topLinePunct",
                                                                      "autoSpaceDE",
                                                                      "autoSpaceDN",
                                                                      "bidi",
                                                                      "adjustRightInd",
                                                                      "snapToGrid",
                                                                      "spacing",
                                                                      "ind",
                                                                      "contextualSpacing",
                                                                      "mirrorIndents",
                                                                      "suppressOverlap",
                                                                      "jc",
                                                                      "textDirection",
                                                                      "textAlignment",
                                                                      "textboxTightWrap",
                                                                      "outlineLvl",
                                                                      "divId",
                                                                      "cnfStyle",
                                                                      "rPr",
                                                                      "sectPr",
                                                                      "pPrChange",
                                                                      ""};

template <std::size_t N>
int OrderIndex(const std::array<std::string_view, N>& order, std::string_view local) {
    for (std::size_t i = 0; i < N; ++i) {
        if (order[i] == local) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SchemaIndex(std::string_view parentLocal, std::string_view local) {
    if (parentLocal == "pPr") {
        return OrderIndex(kParagraphPropertyOrder, local);
    }
    return OrderIndex(kRunPropertyOrder, local);
}

bool OnOffValue(pugi::xml_node element, const WordNames& names) {
    if (!element) {
        return false;
    }
    pugi::xml_attribute value = element.attribute(names.val.c_str());
    if (!value) {
        return true;
    }
    std::string_view text = value.value();
    return !(text == "0" || text == "false" || text == "off");
}

// Texture numbers are tenths of a percent; the file speaks of named percentages.
constexpr std::array<std::pair<int, std::string_view>, 25> kTextures = {{
    {0, "clear"},   {1000, "solid"}, {50, "pct5"},   {100, "pct10"}, {125, "pct12"},
    {150, "pct15"}, {200, "pct20"},  {250, "pct25"}, {300, "pct30"}, {350, "pct35"},
    {375, "pct37"}, {400, "pct40"},  {450, "pct45"}, {500, "pct50"}, {550, "pct55"},
    {600, "pct60"}, {625, "pct62"},  {650, "pct65"}, {700, "pct70"}, {750, "pct75"},
    {800, "pct80"}, {850, "pct85"},  {875, "pct87"}, {900, "pct90"}, {950, "pct95"},
}};

int TextureFromName(std::string_view name) {
    if (name == "nil") {
        return wdTextureNone;
    }
    for (const auto& [number, text] : kTextures) {
        if (text == name) {
            return number;
        }
    }
    return wdTextureNone;
}

std::string_view TextureName(int texture) {
    for (const auto& [number, text] : kTextures) {
        if (number == texture) {
            return text;
        }
    }
    return "clear";
}

std::string_view LineStyleName(int lineStyle) {
    switch (lineStyle) {
        case 2:
            return "dotted";
        case 3:
            return "dashSmallGap";
        case 4:
            return "dashed";
        case 5:
            return "dotDash";
        case 6:
            return "dotDotDash";
        case 7:
            return "double";
        case 8:
            return "triple";
        default:
            return "single";
    }
}

int LineStyleFromName(std::string_view name) {
    if (name.empty() || name == "none" || name == "nil") {
        return wdLineStyleNone;
    }
    for (int style = 2; style <= 8; ++style) {
        if (LineStyleName(style) == name) {
            return style;
        }
    }
    return wdLineStyleSingle;
}

void SetAttribute(pugi::xml_node element, const std::string& name, std::string_view value) {
    pugi::xml_attribute attribute = element.attribute(name.c_str());
    if (!attribute) {
        attribute = element.append_attribute(name.c_str());
    }
    attribute.set_value(std::string(value).c_str());
}

void RemoveAttributes(pugi::xml_node element, const WordNames& names,
                      std::initializer_list<std::string_view> locals) {
    for (std::string_view local : locals) {
        element.remove_attribute(names.Q(local).c_str());
    }
}

void ApplyShading(pugi::xml_node rPr, const FontChange& change, const WordNames& names) {
    if (!change.texture && !change.foreground && !change.background) {
        return;
    }
    std::string shdName = names.Q("shd");
    bool existed = static_cast<bool>(rPr.child(shdName.c_str()));
    pugi::xml_node shd = EnsureOrderedChild(rPr, shdName, names);
    if (!existed) {
        SetAttribute(shd, names.val, "clear");
        SetAttribute(shd, names.Q("color"), "auto");
        SetAttribute(shd, names.Q("fill"), "auto");
    }
    if (change.texture) {
        SetAttribute(shd, names.val, TextureName(*change.texture));
    }
    if (change.foreground) {
        // A theme colour would override the explicit one.
        RemoveAttributes(shd, names, {"themeColor", "themeTint", "themeShade"});
        SetAttribute(shd, names.Q("color"), ColorToHex(*change.foreground));
    }
    if (change.background) {
        RemoveAttributes(shd, names, {"themeFill", "themeFillTint", "themeFillShade"});
        SetAttribute(shd, names.Q("fill"), ColorToHex(*change.background));
    }
}

void ApplyBorder(pugi::xml_node rPr, const FontChange& change, const WordNames& names,
                 const BorderDefaults& defaults) {
    std::string bdrName = names.Q("bdr");
    if (change.borderLineStyle) {
        if (*change.borderLineStyle == wdLineStyleNone) {
            rPr.remove_child(bdrName.c_str());
        } else {
            pugi::xml_node bdr = EnsureOrderedChild(rPr, bdrName, names);
            SetAttribute(bdr, names.val, LineStyleName(*change.borderLineStyle));
            if (!bdr.attribute(names.Q("sz").c_str())) {
                SetAttribute(bdr, names.Q("sz"), std::to_string(defaults.lineWidth));
                SetAttribute(bdr, names.Q("space"), "0");
                SetAttribute(bdr, names.Q("color"), ColorToHex(defaults.color));
            }
        }
    }
    if (change.borderShadow) {
        pugi::xml_node bdr = rPr.child(bdrName.c_str());
        if (bdr) {
            if (*change.borderShadow) {
                SetAttribute(bdr, names.Q("shadow"), "1");
            } else {
                bdr.remove_attribute(names.Q("shadow").c_str());
            }
        }
    }
}

void ApplyFontName(pugi::xml_node rPr, const std::u16string& name, std::string_view attribute,
                   std::string_view themeAttribute, const WordNames& names) {
    pugi::xml_node fonts = EnsureOrderedChild(rPr, names.Q("rFonts"), names);
    fonts.remove_attribute(names.Q(themeAttribute).c_str());
    SetAttribute(fonts, names.Q(attribute), text::ToUtf8(name));
}

}  // namespace

bool FontChange::Empty() const {
    return !clearAll && !hidden && !color && !nameAscii && !nameOther && !texture && !foreground &&
           !background && !borderLineStyle && !borderShadow;
}

void FontChange::Merge(const FontChange& later) {
    if (later.clearAll) {
        *this = FontChange{};
        clearAll = true;
    }
    auto take = [](auto& mine, const auto& theirs) {
        if (theirs) {
            mine = theirs;
        }
    };
    take(hidden, later.hidden);
    take(color, later.color);
    take(nameAscii, later.nameAscii);
    take(nameOther, later.nameOther);
    take(texture, later.texture);
    take(foreground, later.foreground);
    take(background, later.background);
    take(borderLineStyle, later.borderLineStyle);
    take(borderShadow, later.borderShadow);
}

CharFormat WithChange(CharFormat format, const FontChange& change) {
    if (change.clearAll) {
        format = CharFormat{};
    }
    format.hidden = change.hidden.value_or(format.hidden);
    format.color = change.color.value_or(format.color);
    format.nameAscii = change.nameAscii.value_or(format.nameAscii);
    format.nameOther = change.nameOther.value_or(format.nameOther);
    format.texture = change.texture.value_or(format.texture);
    format.foreground = change.foreground.value_or(format.foreground);
    format.background = change.background.value_or(format.background);
    format.borderLineStyle = change.borderLineStyle.value_or(format.borderLineStyle);
    format.borderShadow = change.borderShadow.value_or(format.borderShadow);
    if (format.borderLineStyle == wdLineStyleNone) {
        format.borderShadow = false;
    }
    return format;
}

std::string ColorToHex(std::int32_t color) {
    if (color == kAutoColor) {
        return "auto";
    }
    auto value = static_cast<std::uint32_t>(color);
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF,
                  (value >> 16) & 0xFF);
    return buffer;
}

std::int32_t ColorFromHex(std::string_view hex) {
    if (hex.size() != 6) {
        return kAutoColor;
    }
    std::uint32_t rgb = 0;
    for (char c : hex) {
        rgb <<= 4;
        if (c >= '0' && c <= '9') {
            rgb |= static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            rgb |= static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            rgb |= static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return kAutoColor;
        }
    }
    std::uint32_t red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return static_cast<std::int32_t>(red | (green << 8) | (blue << 16));
}

pugi::xml_node EnsureOrderedChild(pugi::xml_node parent, const std::string& qualifiedName,
                                  const WordNames& names) {
    if (pugi::xml_node existing = parent.child(qualifiedName.c_str())) {
        return existing;
    }
    std::string_view parentLocal = LocalName(parent.name());
    int wanted = SchemaIndex(parentLocal, LocalName(qualifiedName));
    for (pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        int index = SchemaIndex(parentLocal, LocalName(child.name()));
        if (wanted >= 0 && index > wanted) {
            return parent.insert_child_before(qualifiedName.c_str(), child);
        }
    }
    return parent.append_child(qualifiedName.c_str());
}

CharFormat ReadCharFormat(pugi::xml_node rPr, const WordNames& names) {
    CharFormat format;
    if (!rPr) {
        return format;
    }
    format.hidden = OnOffValue(rPr.child(names.Q("vanish").c_str()), names);
    if (pugi::xml_node color = rPr.child(names.Q("color").c_str())) {
        format.color = ColorFromHex(color.attribute(names.val.c_str()).value());
    }
    if (pugi::xml_node fonts = rPr.child(names.Q("rFonts").c_str())) {
        format.nameAscii = text::FromUtf8(fonts.attribute(names.Q("ascii").c_str()).value());
        format.nameOther = text::FromUtf8(fonts.attribute(names.Q("hAnsi").c_str()).value());
    }
    if (pugi::xml_node shd = rPr.child(names.Q("shd").c_str())) {
        format.texture = TextureFromName(shd.attribute(names.val.c_str()).value());
        format.foreground = ColorFromHex(shd.attribute(names.Q("color").c_str()).value());
        format.background = ColorFromHex(shd.attribute(names.Q("fill").c_str()).value());
    }
    if (pugi::xml_node bdr = rPr.child(names.Q("bdr").c_str())) {
        format.borderLineStyle = LineStyleFromName(bdr.attribute(names.val.c_str()).value());
        std::string_view shadow = bdr.attribute(names.Q("shadow").c_str()).value();
        format.borderShadow = shadow == "1" || shadow == "true" || shadow == "on";
    }
    return format;
}

void ApplyFontChange(pugi::xml_node owner, const FontChange& change, const WordNames& names,
                     const BorderDefaults& borders) {
    if (change.Empty()) {
        return;
    }
    pugi::xml_node rPr = owner.child(names.rPr.c_str());
    if (change.clearAll && rPr) {
        // Revision marks on the properties are history, not formatting: keep them.
        for (pugi::xml_node child = rPr.first_child(); child;) {
            pugi::xml_node next = child.next_sibling();
            std::string_view local = LocalName(child.name());
            if (local != "rPrChange" && local != "ins" && local != "del" && local != "moveFrom" &&
                local != "moveTo") {
                rPr.remove_child(child);
            }
            child = next;
        }
    }
    if (!rPr) {
        if (names.Is(owner, "pPr")) {
            rPr = EnsureOrderedChild(owner, names.rPr, names);
        } else {
            rPr = owner.prepend_child(names.rPr.c_str());
        }
    }
    if (change.hidden) {
        if (*change.hidden) {
            pugi::xml_node vanish = EnsureOrderedChild(rPr, names.Q("vanish"), names);
            vanish.remove_attribute(names.val.c_str());
        } else {
            rPr.remove_child(names.Q("vanish").c_str());
        }
    }
    if (change.color) {
        pugi::xml_node color = EnsureOrderedChild(rPr, names.Q("color"), names);
        RemoveAttributes(color, names, {"themeColor", "themeTint", "themeShade"});
        SetAttribute(color, names.val, ColorToHex(*change.color));
    }
    if (change.nameAscii) {
        ApplyFontName(rPr, *change.nameAscii, "ascii", "asciiTheme", names);
    }
    if (change.nameOther) {
        ApplyFontName(rPr, *change.nameOther, "hAnsi", "hAnsiTheme", names);
    }
    ApplyShading(rPr, change, names);
    ApplyBorder(rPr, change, names, borders);
    if (!rPr.first_child() && !names.Is(owner, "pPr")) {
        owner.remove_child(rPr);
    }
}

}  // namespace zudu::word
