#include "platform/word/web_page_style.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/text/utf8.h"
#include "platform/word/char_format.h"

namespace zudu::word {
namespace {

std::string CssColor(std::int32_t color) {
    auto value = static_cast<std::uint32_t>(color);
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", value & 0xFF, (value >> 8) & 0xFF,
                  (value >> 16) & 0xFF);
    return buffer;
}

// Tenths of a percent of the foreground over the background, as Word draws a shading pattern.
std::int32_t BlendColors(std::int32_t foreground, std::int32_t background, int tenths) {
    std::int32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int front = (foreground >> shift) & 0xFF;
        int back = (background >> shift) & 0xFF;
        result |= ((back * (1000 - tenths) + front * tenths) / 1000) << shift;
    }
    return result;
}

constexpr std::int32_t kBlack = 0x000000;
constexpr std::int32_t kWhite = 0xFFFFFF;

// The colour a shading shows, or auto when it shows none.
std::int32_t ShadingColor(const CharFormat& format) {
    std::int32_t front = format.foreground == kAutoColor ? kBlack : format.foreground;
    std::int32_t back = format.background;
    if (format.texture == wdTextureSolid) {
        return front;
    }
    if (format.texture > wdTextureNone && format.texture < wdTextureSolid) {
        return BlendColors(front, back == kAutoColor ? kWhite : back, format.texture);
    }
    // No pattern, or a line pattern the page cannot draw: the fill alone.
    return back;
}

// A toggle property (w:b, w:i, ...) is on when present without a false value.
bool IsOn(pugi::xml_node rPr, const WordNames& names, std::string_view local) {
    pugi::xml_node toggle = rPr.child(names.Q(local).c_str());
    if (!toggle) {
        return false;
    }
    std::string_view value = toggle.attribute(names.val.c_str()).value();
    return value != "0" && value != "false" && value != "off";
}

void Add(std::string& style, std::string_view declaration) {
    style.append(declaration);
    style.push_back(';');
}

void AddFonts(std::string& style, const CharFormat& format) {
    std::string families;
    for (const std::u16string* name : {&format.nameAscii, &format.nameOther}) {
        std::string safe = CssFontName(*name);
        if (safe.empty() || families.find("'" + safe + "'") != std::string::npos) {
            continue;
        }
        families += (families.empty() ? "'" : ",'") + safe + "'";
    }
    if (!families.empty()) {
        Add(style, "font-family:" + families);
    }
}

void AddTextDecoration(std::string& style, pugi::xml_node rPr, const WordNames& names) {
    std::string lines;
    pugi::xml_node underline = rPr.child(names.Q("u").c_str());
    std::string_view kind = underline.attribute(names.val.c_str()).value();
    if (underline && kind != "none") {
        lines += "underline";
    }
    if (IsOn(rPr, names, "strike") || IsOn(rPr, names, "dstrike")) {
        lines += lines.empty() ? "line-through" : " line-through";
    }
    if (!lines.empty()) {
        Add(style, "text-decoration:" + lines);
    }
}

void AddSize(std::string& style, pugi::xml_node rPr, const WordNames& names) {
    // Half-points; anything that is not a plain number is not shown.
    unsigned halfPoints = rPr.child(names.Q("sz").c_str()).attribute(names.val.c_str()).as_uint();
    if (halfPoints > 0 && halfPoints < 10000) {
        std::string points = std::to_string(halfPoints / 2) + (halfPoints % 2 ? ".5" : "");
        Add(style, "font-size:" + points + "pt");
    }
}

}  // namespace

std::string CssFontName(std::u16string_view name) {
    std::u16string safe;
    for (char16_t c : name) {
        if (c < 0x20 || c == 0x7F ||
            std::u16string_view(u"'\"\\;<>{}&").find(c) != std::u16string_view::npos) {
            continue;
        }
        safe.push_back(c);
    }
    return text::ToUtf8(safe);
}

std::string RunStyle(pugi::xml_node rPr, const WordNames& names) {
    CharFormat format = ReadCharFormat(rPr, names);
    std::string style;
    if (format.hidden) {
        Add(style, "display:none");
    }
    if (format.color != kAutoColor) {
        Add(style, "color:" + CssColor(format.color));
    }
    if (std::int32_t shading = ShadingColor(format); shading != kAutoColor) {
        Add(style, "background:" + CssColor(shading));
    }
    AddFonts(style, format);
    if (IsOn(rPr, names, "b")) {
        Add(style, "font-weight:bold");
    }
    if (IsOn(rPr, names, "i")) {
        Add(style, "font-style:italic");
    }
    AddTextDecoration(style, rPr, names);
    AddSize(style, rPr, names);
    if (format.borderLineStyle != wdLineStyleNone) {
        Add(style, "border:1px solid");
    }
    if (format.borderShadow) {
        Add(style, "box-shadow:1px 1px");
    }
    return style;
}

std::string ParagraphStyle(pugi::xml_node pPr, const WordNames& names) {
    std::string_view alignment =
        pPr.child(names.Q("jc").c_str()).attribute(names.val.c_str()).value();
    if (alignment == "center") {
        return "text-align:center;";
    }
    if (alignment == "right" || alignment == "end") {
        return "text-align:right;";
    }
    if (alignment == "both" || alignment == "distribute") {
        return "text-align:justify;";
    }
    return "";
}

}  // namespace zudu::word
