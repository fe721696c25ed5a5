#include "platform/word/list_conversion.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "platform/word/document_context.h"
#include "platform/word/docx_file.h"
#include "platform/word/list_numbers.h"
#include "platform/word/story_edit.h"

namespace zudu::word {
namespace {

constexpr int kLevels = 9;

// Word's start values run from 0 to 32767; a file is outside input, and values at the edge of
// int would overflow the counters and make numbers of thousands of letters.
constexpr int kLargestStart = 32767;

int StartValue(pugi::xml_node element, const WordNames& names) {
    return std::clamp(element.attribute(names.val.c_str()).as_int(1), 0, kLargestStart);
}

struct Level {
    int start = 1;
    std::string format = "decimal";
    std::u16string text;
    std::string suffix = "tab";
    bool legal = false;
    pugi::xml_node indent;      // w:ind of the level's paragraph properties
    pugi::xml_node properties;  // w:rPr of the level
};

struct Numbering {
    std::map<std::string, std::array<Level, kLevels>> abstracts;
    std::map<std::string, std::string> abstractOfNum;
    std::map<std::string, std::map<int, int>> startOverrides;  // num -> level -> start
    // Paragraph styles: id -> (numId, level), with their base styles.
    std::map<std::string, std::pair<std::string, int>> styleNumbering;
    std::map<std::string, std::string> styleBase;
};

std::string Value(pugi::xml_node element, const WordNames& names) {
    return element.attribute(names.val.c_str()).value();
}

void ReadLevels(pugi::xml_node abstract, std::array<Level, kLevels>& levels,
                const WordNames& names) {
    const std::string lvlName = names.Q("lvl");
    for (pugi::xml_node lvl : abstract.children(lvlName.c_str())) {
        int index = lvl.attribute(names.Q("ilvl").c_str()).as_int(-1);
        if (index < 0 || index >= kLevels) {
            continue;
        }
        Level& level = levels[static_cast<std::size_t>(index)];
        if (pugi::xml_node start = lvl.child(names.Q("start").c_str())) {
            level.start = StartValue(start, names);
        }
        if (pugi::xml_node format = lvl.child(names.Q("numFmt").c_str())) {
            level.format = Value(format, names);
        }
        if (pugi::xml_node text = lvl.child(names.Q("lvlText").c_str())) {
            level.text = text::FromUtf8(Value(text, names));
        }
        if (pugi::xml_node suffix = lvl.child(names.Q("suff").c_str())) {
            level.suffix = Value(suffix, names);
        }
        if (pugi::xml_node pPr = lvl.child(names.pPr.c_str())) {
            level.indent = pPr.child(names.Q("ind").c_str());
        }
        level.properties = lvl.child(names.rPr.c_str());
        level.legal = static_cast<bool>(lvl.child(names.Q("isLgl").c_str()));
    }
}

void ReadNumbering(pugi::xml_node root, Numbering& numbering, const WordNames& names) {
    const std::string abstractNumName = names.Q("abstractNum");
    for (pugi::xml_node abstract : root.children(abstractNumName.c_str())) {
        std::string id = abstract.attribute(names.Q("abstractNumId").c_str()).value();
        ReadLevels(abstract, numbering.abstracts[id], names);
    }
    const std::string numName = names.Q("num");
    for (pugi::xml_node num : root.children(numName.c_str())) {
        std::string id = num.attribute(names.Q("numId").c_str()).value();
        numbering.abstractOfNum[id] = Value(num.child(names.Q("abstractNumId").c_str()), names);
        const std::string lvlOverrideName = names.Q("lvlOverride");
        for (pugi::xml_node override : num.children(lvlOverrideName.c_str())) {
            int level = override.attribute(names.Q("ilvl").c_str()).as_int(-1);
            if (pugi::xml_node start = override.child(names.Q("startOverride").c_str())) {
                numbering.startOverrides[id][level] = StartValue(start, names);
            }
        }
    }
}

void ReadStyles(pugi::xml_node root, Numbering& numbering, const WordNames& names) {
    const std::string styleName = names.Q("style");
    for (pugi::xml_node style : root.children(styleName.c_str())) {
        std::string id = style.attribute(names.Q("styleId").c_str()).value();
        if (pugi::xml_node based = style.child(names.Q("basedOn").c_str())) {
            numbering.styleBase[id] = Value(based, names);
        }
        pugi::xml_node numPr = style.child(names.pPr.c_str()).child(names.Q("numPr").c_str());
        if (numPr) {
            numbering.styleNumbering[id] = {
                Value(numPr.child(names.Q("numId").c_str()), names),
                numPr.child(names.Q("ilvl").c_str()).attribute(names.val.c_str()).as_int(0)};
        }
    }
}

// numId and level of a paragraph: its own numbering, else its style's (through base styles).
std::optional<std::pair<std::string, int>> ParagraphNumbering(pugi::xml_node paragraph,
                                                              const Numbering& numbering,
                                                              const WordNames& names,
                                                              bool& fromStyle) {
    pugi::xml_node pPr = paragraph.child(names.pPr.c_str());
    pugi::xml_node numPr = pPr.child(names.Q("numPr").c_str());
    fromStyle = false;
    if (numPr && numPr.child(names.Q("numId").c_str())) {
        return std::make_pair(
            Value(numPr.child(names.Q("numId").c_str()), names),
            numPr.child(names.Q("ilvl").c_str()).attribute(names.val.c_str()).as_int(0));
    }
    std::string style = Value(pPr.child(names.Q("pStyle").c_str()), names);
    for (int depth = 0; !style.empty() && depth < 20; ++depth) {
        auto found = numbering.styleNumbering.find(style);
        if (found != numbering.styleNumbering.end()) {
            fromStyle = true;
            int level = numPr ? numPr.child(names.Q("ilvl").c_str())
                                    .attribute(names.val.c_str())
                                    .as_int(found->second.second)
                              : found->second.second;
            return std::make_pair(found->second.first, level);
        }
        auto base = numbering.styleBase.find(style);
        style = base == numbering.styleBase.end() ? "" : base->second;
    }
    return std::nullopt;
}

std::u16string NumberText(const std::array<Level, kLevels>& levels, int level,
                          const std::array<int, kLevels>& counters) {
    std::vector<ListLevelNumber> numbers;
    for (int i = 0; i <= level; ++i) {
        numbers.push_back(
            {levels[static_cast<std::size_t>(i)].format, counters[static_cast<std::size_t>(i)]});
    }
    const Level& own = levels[static_cast<std::size_t>(level)];
    return ListNumberText(own.text, numbers, static_cast<std::size_t>(level), own.legal);
}

struct Conversion {
    pugi::xml_node paragraph;
    std::u16string text;
    const Level* level;
    bool fromStyle;
};

void Convert(const Conversion& conversion, const WordNames& names) {
    pugi::xml_node paragraph = conversion.paragraph;
    pugi::xml_node pPr = paragraph.child(names.pPr.c_str());
    if (!pPr) {
        pPr = paragraph.prepend_child(names.pPr.c_str());
    }
    pPr.remove_child(names.Q("numPr").c_str());
    if (conversion.fromStyle) {
        // The style would number the paragraph again; numId 0 switches it off.
        pugi::xml_node numPr = EnsureOrderedChild(pPr, names.Q("numPr"), names);
        numPr.append_child(names.Q("numId").c_str())
            .append_attribute(names.val.c_str())
            .set_value("0");
    }
    if (conversion.level->indent && !pPr.child(names.Q("ind").c_str())) {
        pugi::xml_node indent = EnsureOrderedChild(pPr, names.Q("ind"), names);
        for (pugi::xml_attribute attribute : conversion.level->indent.attributes()) {
            indent.append_copy(attribute);
        }
    }
    pugi::xml_node run = paragraph.insert_child_after(names.r.c_str(), pPr);
    if (conversion.level->properties) {
        run.append_copy(conversion.level->properties);
    }
    pugi::xml_node text = run.append_child(names.t.c_str());
    text.append_attribute("xml:space").set_value("preserve");
    text.text().set(text::ToUtf8(conversion.text).c_str());
    if (conversion.level->suffix == "tab") {
        run.append_child(names.tab.c_str());
    } else if (conversion.level->suffix == "space") {
        text.text().set(text::ToUtf8(conversion.text + u" ").c_str());
    }
}

// Walks the numbered paragraphs of the main story in order, counting their numbers. The levels
// handed to found live until finished has run.
void WalkListNumbers(
    DocumentContext& document,
    const std::function<void(std::size_t paragraphStart, pugi::xml_node paragraph,
                             std::u16string text, const Level& level, bool fromStyle)>& found,
    const std::function<void()>& finished = [] {}) {
    DocxFile* docx = document.docx();
    std::string numberingPart = docx->RelatedPart("/numbering");
    const std::string* numberingBytes =
        numberingPart.empty() ? nullptr : docx->PartBytes(numberingPart);
    if (!numberingBytes) {
        return;
    }
    pugi::xml_document numberingXml;
    // A numbering part that cannot be read (or that declares a document type, whose entities
    // are never expanded) numbers nothing.
    if (!ParsePartXml(numberingXml, *numberingBytes).empty()) {
        return;
    }
    Numbering numbering;
    WordNames numberingNames = WordNames::ForRoot(numberingXml.document_element());
    ReadNumbering(numberingXml.document_element(), numbering, numberingNames);
    pugi::xml_document stylesXml;
    std::string stylesPart = docx->RelatedPart("/styles");
    if (const std::string* styles = stylesPart.empty() ? nullptr : docx->PartBytes(stylesPart)) {
        if (ParsePartXml(stylesXml, *styles).empty()) {
            ReadStyles(stylesXml.document_element(), numbering,
                       WordNames::ForRoot(stylesXml.document_element()));
        }
    }

    Story& story = document.MainStory();
    const WordNames& names = story.names();
    std::map<std::string, std::array<int, kLevels>> counters;
    std::map<std::string, bool> numSeen;
    std::size_t paragraphStart = 0;
    for (const Segment& segment : story.segments()) {
        if (segment.kind != SegmentKind::ParagraphMark && segment.kind != SegmentKind::CellEnd) {
            continue;
        }
        std::size_t thisStart = paragraphStart;
        paragraphStart = segment.end();
        bool fromStyle = false;
        auto numbered = ParagraphNumbering(segment.paragraph, numbering, names, fromStyle);
        if (!numbered || numbered->first == "0" || numbered->second < 0 ||
            numbered->second >= kLevels) {
            continue;
        }
        auto abstractId = numbering.abstractOfNum.find(numbered->first);
        if (abstractId == numbering.abstractOfNum.end()) {
            continue;
        }
        auto abstract = numbering.abstracts.find(abstractId->second);
        if (abstract == numbering.abstracts.end()) {
            continue;
        }
        const auto& levels = abstract->second;
        int level = numbered->second;
        auto [counter, fresh] = counters.try_emplace(abstractId->second);
        if (fresh) {
            for (int i = 0; i < kLevels; ++i) {
                counter->second[static_cast<std::size_t>(i)] =
                    levels[static_cast<std::size_t>(i)].start - 1;
            }
        }
        if (!numSeen[numbered->first]) {
            numSeen[numbered->first] = true;
            for (const auto& [overridden, value] : numbering.startOverrides[numbered->first]) {
                if (overridden >= 0 && overridden < kLevels) {
                    counter->second[static_cast<std::size_t>(overridden)] = value - 1;
                }
            }
        }
        auto& count = counter->second;
        ++count[static_cast<std::size_t>(level)];
        for (int deeper = level + 1; deeper < kLevels; ++deeper) {
            count[static_cast<std::size_t>(deeper)] =
                levels[static_cast<std::size_t>(deeper)].start - 1;
        }
        found(thisStart, segment.paragraph, NumberText(levels, level, count),
              levels[static_cast<std::size_t>(level)], fromStyle);
    }
    finished();
}

}  // namespace

std::vector<ParagraphListNumber> ListNumbers(DocumentContext& document) {
    std::vector<ParagraphListNumber> numbers;
    WalkListNumbers(document, [&](std::size_t paragraphStart, pugi::xml_node, std::u16string text,
                                  const Level& level, bool) {
        std::u16string suffix = level.suffix == "tab"     ? u"\t"
                                : level.suffix == "space" ? u" "
                                                          : u"";
        ParagraphListNumber number{paragraphStart, std::move(text), std::move(suffix), {}, {}};
        // The numbering part may bind its own prefix: attributes go by their local names.
        for (pugi::xml_attribute attribute : level.indent.attributes()) {
            std::string_view side = LocalName(attribute.name());
            if (side == "left" || side == "start") {
                number.indentLeft = attribute.as_int();
            } else if (side == "hanging") {
                number.indentHanging = attribute.as_int();
            }
        }
        numbers.push_back(std::move(number));
    });
    return numbers;
}

void ConvertListNumbersToText(DocumentContext& document, std::size_t start, std::size_t end) {
    Story& story = document.MainStory();
    const WordNames& names = story.names();
    std::vector<std::pair<std::size_t, Conversion>> conversions;
    auto collect = [&](std::size_t paragraphStart, pugi::xml_node paragraph, std::u16string text,
                       const Level& level, bool fromStyle) {
        if (paragraphStart < start || paragraphStart >= std::max(end, start + 1)) {
            return;
        }
        conversions.push_back(
            {paragraphStart, Conversion{paragraph, std::move(text), &level, fromStyle}});
    };
    auto convert = [&] {
        for (const auto& [position, conversion] : conversions) {
            Convert(conversion, names);
        }
        if (conversions.empty()) {
            return;
        }
        std::size_t shift = 0;
        story.Rebuild();
        story.dirty = true;
        for (const auto& [position, conversion] : conversions) {
            std::size_t length =
                conversion.text.size() + (conversion.level->suffix == "nothing" ? 0 : 1);
            document.TextInserted(&story, position + shift, length);
            shift += length;
        }
    };
    WalkListNumbers(document, collect, convert);
}

}  // namespace zudu::word
