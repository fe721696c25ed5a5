#pragma once

// What a run and a paragraph look like: the document defaults, the paragraph style and the
// character style (each through the styles they are based on) and the direct formatting, in
// that order, as Qt text formats.

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>

#include "platform/word/xml_names.h"

namespace zudu::word {
class Document;
}

namespace zudu::word_view {

// Properties of QTextCharFormat that Qt has no name for.
enum : int {
    kHiddenProperty = QTextFormat::UserProperty + 1,
    kCharBorderProperty,
};

class StyleSheet {
  public:
    // Reads the styles part of the document; a text document has none.
    explicit StyleSheet(word::Document& document);

    // The run's format; run may be empty (a paragraph's mark, or a list number).
    QTextCharFormat RunFormat(pugi::xml_node run, pugi::xml_node paragraph) const;
    QTextBlockFormat ParagraphFormat(pugi::xml_node paragraph) const;
    // The colour of the table's borders, from its own properties or its style's; nothing when
    // it has none (a table without a style shows none, as in Word).
    std::optional<QColor> TableBorderColor(pugi::xml_node table) const;

  private:
    struct Style {
        pugi::xml_node pPr;
        pugi::xml_node rPr;
        pugi::xml_node tblPr;
        std::string basedOn;
    };
    // The paragraph's style, or the default paragraph style.
    std::string ParagraphStyleOf(pugi::xml_node pPr) const;
    // Applies a style's properties (its base styles' first) for the part that read picks.
    template <typename Apply>
    void ApplyStyle(const std::string& id, Apply apply, int depth = 0) const;

    const word::WordNames& documentNames_;
    pugi::xml_document xml_;
    word::WordNames names_;
    std::unordered_map<std::string, Style> styles_;
    pugi::xml_node defaultRunProperties_;
    pugi::xml_node defaultParagraphProperties_;
    std::string defaultParagraphStyle_;
};

}  // namespace zudu::word_view
