#include "plugins/vesk/tmx_reader.h"

#include <strings.h>

#include <array>
#include <vector>

#include "plugins/vesk/corpus_language.h"
#include "plugins/vesk/xml_text.h"

namespace zudu::vesk {

namespace {

bool IsInlineCode(std::string_view name) {
    for (std::string_view code : {"bpt", "ept", "it", "ph", "ut"})
        if (name == code)
            return true;
    return false;
}

// The text of the segment, in document order, without its inline codes.
void AppendSegmentText(const pugi::xml_node& segment, std::string& text) {
    std::vector<pugi::xml_node> pending;
    PushChildren(segment, pending, ChildNodes::All);
    while (!pending.empty()) {
        const auto node = pending.back();
        pending.pop_back();
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
        else if (node.type() == pugi::node_element && !IsInlineCode(LocalName(node)))
            PushChildren(node, pending, ChildNodes::All);
    }
}

// The field of work of a unit: a property whose type names one, the header's otherwise.
std::string Industry(const pugi::xml_node& node) {
    static constexpr std::array<const char*, 6> kTypes = {"x-industry", "x-domain", "x-subject",
                                                          "industry",   "domain",   "subject"};
    for (auto prop : node.children("prop"))
        for (const char* type : kTypes)
            if (strcasecmp(prop.attribute("type").value(), type) == 0)
                return CollapsedText(prop.text().get());
    return {};
}

Provenance ProvenanceOf(const pugi::xml_node& unit, const Provenance& header) {
    Provenance about;
    about.Author = unit.attribute("changeid").value();
    if (about.Author.empty())
        about.Author = unit.attribute("creationid").value();
    std::string date = unit.attribute("changedate").value();
    if (date.empty())
        date = unit.attribute("creationdate").value();
    about.Date = ReadableDate(date);
    about.Industry = Industry(unit);
    if (about.Author.empty())
        about.Author = header.Author;
    if (about.Date.empty())
        about.Date = header.Date;
    if (about.Industry.empty())
        about.Industry = header.Industry;
    return about;
}

}  // namespace

void ReadTmx(const std::filesystem::path& file,
             const std::function<void(const TranslationUnit&)>& unit) {
    const auto document = LoadXml(file);
    const auto tmx = document.document_element();
    if (LocalName(tmx) != "tmx")
        throw CorpusFileError("not a TMX file (root element " + std::string(tmx.name()) + ")");
    const auto header = Child(tmx, "header");
    const Provenance headerAbout = ProvenanceOf(header, Provenance{});

    for (auto tu : Child(tmx, "body").children("tu")) {
        TranslationUnit translation;
        translation.About = ProvenanceOf(tu, headerAbout);
        for (auto tuv : tu.children("tuv")) {
            std::string text;
            AppendSegmentText(tuv.child("seg"), text);
            if (text.find_first_not_of(" \t\r\n") == std::string::npos)
                continue;
            translation.Variants.push_back({CorpusLanguage(LanguageTag(tuv)), std::move(text)});
        }
        if (translation.Variants.size() >= 2)
            unit(translation);
    }
}

}  // namespace zudu::vesk
