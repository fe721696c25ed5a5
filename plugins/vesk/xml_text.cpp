#include "plugins/vesk/xml_text.h"

#include <cctype>

namespace zudu::vesk {

pugi::xml_document LoadXml(const std::filesystem::path& file) {
    pugi::xml_document document;
    // No DTD is read and no outside entity is fetched: the files are data, never instructions.
    // Blanks between inline codes are text ("<ept/> <bpt/>"), so white-space-only text is kept.
    const auto result = document.load_file(
        file.c_str(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_auto);
    if (!result)
        throw CorpusFileError(std::string(result.description()) + " at byte " +
                              std::to_string(result.offset));
    if (!document.document_element())
        throw CorpusFileError("no root element");
    return document;
}

std::string_view LocalName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName) {
    for (auto child : node.children())
        if (child.type() == pugi::node_element && LocalName(child) == localName)
            return child;
    return {};
}

void PushChildren(const pugi::xml_node& node, std::vector<pugi::xml_node>& pending,
                  ChildNodes which) {
    for (auto child = node.last_child(); child; child = child.previous_sibling())
        if (which == ChildNodes::All || child.type() == pugi::node_element)
            pending.push_back(child);
}

std::string LanguageTag(const pugi::xml_node& node) {
    if (auto attribute = node.attribute("xml:lang"))
        return attribute.value();
    return node.attribute("lang").value();
}

std::string CollapsedText(std::string_view text) {
    std::string collapsed;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = true;
            continue;
        }
        if (blank && !collapsed.empty())
            collapsed += ' ';
        blank = false;
        collapsed += c;
    }
    return collapsed;
}

std::string ReadableDate(std::string_view date) {
    auto digitsAt = [&](std::size_t at, std::size_t count) {
        if (date.size() < at + count)
            return false;
        for (std::size_t i = at; i < at + count; ++i)
            if (!std::isdigit(static_cast<unsigned char>(date[i])))
                return false;
        return true;
    };
    // The compact form of TMX: YYYYMMDDThhmmssZ.
    if (date.size() >= 15 && digitsAt(0, 8) && date[8] == 'T' && digitsAt(9, 6))
        return std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" +
               std::string(date.substr(6, 2)) + " " + std::string(date.substr(9, 2)) + ":" +
               std::string(date.substr(11, 2)) + ":" + std::string(date.substr(13, 2));
    // ISO 8601: YYYY-MM-DD, with a time after "T" or a blank.
    if (digitsAt(0, 4) && date.size() >= 10 && date[4] == '-' && date[7] == '-') {
        std::string readable(date.substr(0, 10));
        if (date.size() >= 19 && (date[10] == 'T' || date[10] == ' ') && digitsAt(11, 2))
            readable += " " + std::string(date.substr(11, 8));
        return readable;
    }
    return std::string(date);
}

}  // namespace zudu::vesk
