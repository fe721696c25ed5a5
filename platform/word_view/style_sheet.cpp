#include "platform/word_view/style_sheet.h"

#include <QColor>
#include <QFont>
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/word/document.h"
#include "platform/word/docx_file.h"

namespace zudu::word_view {
namespace {

// Word measures in twentieths of a point; the view draws at 96 pixels to the inch.
qreal TwipsToPixels(double twips) {
    return twips / 15.0;
}

// Toggle properties: <w:b/> is on, w:val "0", "false" or "off" turns it off.
bool ToggleValue(pugi::xml_node element, const word::WordNames& names) {
    std::string_view value = element.attribute(names.val.c_str()).value();
    return !(value == "0" || value == "false" || value == "off" || value == "none");
}

std::optional<QColor> HexColor(std::string_view hex) {
    if (hex.size() != 6) {
        return std::nullopt;
    }
    QColor color(QString::fromLatin1("#") + QString::fromLatin1(hex.data(), 6));
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

std::optional<QColor> HighlightColor(std::string_view name) {
    static const std::array<std::pair<std::string_view, const char*>, 16> kColors = {{
        {"yellow", "#ffff00"},
        {"green", "#00ff00"},
        {"cyan", "#00ffff"},
        {"magenta", "#ff00ff"},
        {"blue", "#0000ff"},
        {"red", "#ff0000"},
        {"darkBlue", "#000080"},
        {"darkCyan", "#008080"},
        {"darkGreen", "#008000"},
        {"darkMagenta", "#800080"},
        {"darkRed", "#800000"},
        {"darkYellow", "#808000"},
        {"darkGray", "#808080"},
        {"lightGray", "#c0c0c0"},
        {"black", "#000000"},
        {"white", "#ffffff"},
    }};
    for (const auto& [known, color] : kColors) {
        if (known == name) {
            return QColor(color);
        }
    }
    return std::nullopt;
}

// The fill of a w:shd: a solid pattern shows its pattern colour, anything else its fill.
std::optional<QColor> ShadingColor(pugi::xml_node shd, const word::WordNames& names) {
    if (!shd) {
        return std::nullopt;
    }
    std::string_view pattern = shd.attribute(names.val.c_str()).value();
    if (pattern == "solid") {
        return HexColor(shd.attribute(names.Q("color").c_str()).value());
    }
    return HexColor(shd.attribute(names.Q("fill").c_str()).value());
}

void ApplyRunProperties(QTextCharFormat& format, pugi::xml_node rPr, const word::WordNames& names) {
    if (!rPr) {
        return;
    }
    for (pugi::xml_node property : rPr.children()) {
        std::string_view local = word::LocalName(property.name());
        std::string_view value = property.attribute(names.val.c_str()).value();
        if (local == "rFonts") {
            QStringList families = format.fontFamilies().toStringList();
            families.resize(2);
            const char* latin = property.attribute(names.Q("ascii").c_str()).value();
            const char* eastAsia = property.attribute(names.Q("eastAsia").c_str()).value();
            if (*latin) {
                families[0] = QString::fromUtf8(latin);
            }
            if (*eastAsia) {
                families[1] = QString::fromUtf8(eastAsia);
            }
            format.setFontFamilies(families);
        } else if (local == "b") {
            format.setFontWeight(ToggleValue(property, names) ? QFont::Bold : QFont::Normal);
        } else if (local == "i") {
            format.setFontItalic(ToggleValue(property, names));
        } else if (local == "u") {
            format.setFontUnderline(!value.empty() && value != "none");
        } else if (local == "strike" || local == "dstrike") {
            format.setFontStrikeOut(ToggleValue(property, names));
        } else if (local == "sz") {
            if (int halfPoints = property.attribute(names.val.c_str()).as_int(); halfPoints > 0) {
                format.setFontPointSize(std::min(halfPoints, 3276) / 2.0);
            }
        } else if (local == "color") {
            if (auto color = HexColor(value)) {
                format.setForeground(*color);
            } else if (value == "auto") {
                format.clearForeground();
            }
        } else if (local == "highlight") {
            if (auto color = HighlightColor(value)) {
                format.setBackground(*color);
            }
        } else if (local == "shd") {
            if (auto color = ShadingColor(property, names)) {
                format.setBackground(*color);
            } else {
                format.clearBackground();
            }
        } else if (local == "vanish") {
            format.setProperty(kHiddenProperty, ToggleValue(property, names));
        } else if (local == "bdr") {
            format.setProperty(kCharBorderProperty,
                               !value.empty() && value != "none" && value != "nil");
        } else if (local == "vertAlign") {
            format.setVerticalAlignment(value == "superscript" ? QTextCharFormat::AlignSuperScript
                                        : value == "subscript" ? QTextCharFormat::AlignSubScript
                                                               : QTextCharFormat::AlignNormal);
        }
    }
}

void ApplyParagraphProperties(QTextBlockFormat& format, pugi::xml_node pPr,
                              const word::WordNames& names) {
    if (!pPr) {
        return;
    }
    auto twips = [&](pugi::xml_node element, const char* local) -> std::optional<qreal> {
        pugi::xml_attribute attribute = element.attribute(names.Q(local).c_str());
        if (!attribute) {
            return std::nullopt;
        }
        return TwipsToPixels(std::clamp(attribute.as_double(), -31680.0, 31680.0));
    };
    if (pugi::xml_node jc = pPr.child(names.Q("jc").c_str())) {
        std::string_view value = jc.attribute(names.val.c_str()).value();
        format.setAlignment(value == "center"                          ? Qt::AlignHCenter
                            : value == "right" || value == "end"       ? Qt::AlignRight
                            : value == "both" || value == "distribute" ? Qt::AlignJustify
                                                                       : Qt::AlignLeft);
    }
    if (pugi::xml_node ind = pPr.child(names.Q("ind").c_str())) {
        if (auto left = twips(ind, "left").has_value() ? twips(ind, "left") : twips(ind, "start")) {
            format.setLeftMargin(std::max<qreal>(0, *left));
        }
        if (auto right =
                twips(ind, "right").has_value() ? twips(ind, "right") : twips(ind, "end")) {
            format.setRightMargin(std::max<qreal>(0, *right));
        }
        if (auto first = twips(ind, "firstLine")) {
            format.setTextIndent(*first);
        }
        if (auto hanging = twips(ind, "hanging")) {
            format.setTextIndent(-*hanging);
        }
    }
    if (pugi::xml_node spacing = pPr.child(names.Q("spacing").c_str())) {
        if (auto before = twips(spacing, "before")) {
            format.setTopMargin(std::max<qreal>(0, *before));
        }
        if (auto after = twips(spacing, "after")) {
            format.setBottomMargin(std::max<qreal>(0, *after));
        }
        pugi::xml_attribute line = spacing.attribute(names.Q("line").c_str());
        std::string_view rule = spacing.attribute(names.Q("lineRule").c_str()).value();
        if (line && (rule.empty() || rule == "auto") && line.as_int() > 0) {
            format.setLineHeight(std::clamp(line.as_int() * 100.0 / 240.0, 50.0, 500.0),
                                 QTextBlockFormat::ProportionalHeight);
        }
    }
    if (auto color = ShadingColor(pPr.child(names.Q("shd").c_str()), names)) {
        format.setBackground(*color);
    }
}

}  // namespace

StyleSheet::StyleSheet(word::Document& document)
    : documentNames_(document.MainStory().names()), names_(word::WordNames::WithPrefix("w")) {
    word::DocxFile* docx = document.docx();
    std::string part = docx ? docx->RelatedPart("/styles") : std::string();
    const std::string* bytes = part.empty() ? nullptr : docx->PartBytes(part);
    if (!bytes || !word::ParsePartXml(xml_, *bytes).empty()) {
        return;
    }
    pugi::xml_node root = xml_.document_element();
    names_ = word::WordNames::ForRoot(root);
    pugi::xml_node defaults = root.child(names_.Q("docDefaults").c_str());
    defaultRunProperties_ =
        defaults.child(names_.Q("rPrDefault").c_str()).child(names_.rPr.c_str());
    defaultParagraphProperties_ =
        defaults.child(names_.Q("pPrDefault").c_str()).child(names_.pPr.c_str());
    const std::string styleId = names_.Q("styleId");
    // The name outlives the loop: the range holds on to it.
    const std::string styleName = names_.Q("style");
    for (pugi::xml_node style : root.children(styleName.c_str())) {
        std::string id = style.attribute(styleId.c_str()).value();
        styles_[id] =
            Style{style.child(names_.pPr.c_str()), style.child(names_.rPr.c_str()),
                  style.child(names_.Q("tblPr").c_str()),
                  style.child(names_.Q("basedOn").c_str()).attribute(names_.val.c_str()).value()};
        std::string_view type = style.attribute(names_.Q("type").c_str()).value();
        if (type == "paragraph" && style.attribute(names_.Q("default").c_str()).as_bool()) {
            defaultParagraphStyle_ = id;
        }
    }
}

template <typename Apply>
void StyleSheet::ApplyStyle(const std::string& id, Apply apply, int depth) const {
    auto found = styles_.find(id);
    // A chain of base styles longer than Word allows is a loop in a damaged file.
    if (found == styles_.end() || depth > 20) {
        return;
    }
    ApplyStyle(found->second.basedOn, apply, depth + 1);
    apply(found->second);
}

namespace {

// The first border side of a w:tblBorders that is drawn: its colour (black for "auto").
std::optional<QColor> DrawnBorder(pugi::xml_node borders, const word::WordNames& names) {
    for (pugi::xml_node side : borders.children()) {
        std::string_view style = side.attribute(names.val.c_str()).value();
        if (!style.empty() && style != "none" && style != "nil") {
            return HexColor(side.attribute(names.Q("color").c_str()).value()).value_or(Qt::black);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QColor> StyleSheet::TableBorderColor(pugi::xml_node table) const {
    pugi::xml_node tblPr = table.child(documentNames_.Q("tblPr").c_str());
    if (pugi::xml_node own = tblPr.child(documentNames_.Q("tblBorders").c_str())) {
        return DrawnBorder(own, documentNames_);
    }
    std::optional<QColor> color;
    std::string id = tblPr.child(documentNames_.Q("tblStyle").c_str())
                         .attribute(documentNames_.val.c_str())
                         .value();
    ApplyStyle(id, [&](const Style& style) {
        if (pugi::xml_node borders = style.tblPr.child(names_.Q("tblBorders").c_str())) {
            color = DrawnBorder(borders, names_);
        }
    });
    return color;
}

std::string StyleSheet::ParagraphStyleOf(pugi::xml_node pPr) const {
    std::string id =
        pPr.child(documentNames_.Q("pStyle").c_str()).attribute(documentNames_.val.c_str()).value();
    return id.empty() ? defaultParagraphStyle_ : id;
}

QTextCharFormat StyleSheet::RunFormat(pugi::xml_node run, pugi::xml_node paragraph) const {
    QTextCharFormat format;
    format.setFontFamilies(QStringList{QString(), QString()});
    // Word's size when nothing names one is 10 points; a text file opens in its normal template,
    // whose Chinese text is 10.5 points (the size called 五号).
    format.setFontPointSize(styles_.empty() ? 10.5 : 10);
    ApplyRunProperties(format, defaultRunProperties_, names_);
    const word::WordNames& names = documentNames_;
    pugi::xml_node pPr = paragraph.child(names.pPr.c_str());
    ApplyStyle(ParagraphStyleOf(pPr),
               [&](const Style& style) { ApplyRunProperties(format, style.rPr, names_); });
    pugi::xml_node rPr = run ? run.child(names.rPr.c_str()) : pPr.child(names.rPr.c_str());
    std::string runStyle =
        rPr.child(names.Q("rStyle").c_str()).attribute(names.val.c_str()).value();
    if (!runStyle.empty()) {
        ApplyStyle(runStyle,
                   [&](const Style& style) { ApplyRunProperties(format, style.rPr, names_); });
    }
    ApplyRunProperties(format, rPr, names);
    return format;
}

QTextBlockFormat StyleSheet::ParagraphFormat(pugi::xml_node paragraph) const {
    QTextBlockFormat format;
    ApplyParagraphProperties(format, defaultParagraphProperties_, names_);
    pugi::xml_node pPr = paragraph.child(documentNames_.pPr.c_str());
    ApplyStyle(ParagraphStyleOf(pPr),
               [&](const Style& style) { ApplyParagraphProperties(format, style.pPr, names_); });
    ApplyParagraphProperties(format, pPr, documentNames_);
    return format;
}

}  // namespace zudu::word_view
