#include "plugins/vesk/tbx_reader.h"

#include "plugins/vesk/corpus_language.h"
#include "plugins/vesk/xml_text.h"

namespace zudu::vesk {

namespace {

bool IsEntry(std::string_view name) {
    return name == "conceptEntry" || name == "termEntry";
}

bool IsLanguageSection(std::string_view name) {
    return name == "langSec" || name == "langSet";
}

// A data category given directly under `node` (or in a group directly under it), in either
// style.
std::string Category(const pugi::xml_node& node, std::string_view category) {
    for (auto child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const auto name = LocalName(child);
        if (name == category || (name == "descrip" && child.attribute("type").value() == category))
            return CollapsedText(child.text().get());
        if (name == "descripGrp") {
            auto inner = Category(child, category);
            if (!inner.empty())
                return inner;
        }
    }
    return {};
}

// The last transaction directly under `node`: who and when.
bool ReadTransaction(const pugi::xml_node& node, Provenance& about) {
    bool found = false;
    for (auto group : node.children()) {
        if (group.type() != pugi::node_element || LocalName(group) != "transacGrp")
            continue;
        for (auto part : group.children()) {
            const auto name = LocalName(part);
            if (name == "transacNote" || name == "responsibility")
                about.Author = CollapsedText(part.text().get());
            else if (name == "date")
                about.Date = ReadableDate(CollapsedText(part.text().get()));
        }
        found = true;
    }
    return found;
}

// The transaction nearest to a term: its own term section first, then its language, then the
// entry.
Provenance TermProvenance(const pugi::xml_node& term, const pugi::xml_node& entry) {
    Provenance about;
    for (auto node = term.parent(); node; node = node.parent()) {
        if (ReadTransaction(node, about) || node == entry)
            break;
    }
    return about;
}

void CollectTerms(const pugi::xml_node& node, const pugi::xml_node& entry,
                  const std::string& language, TermEntry& result) {
    for (auto child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (LocalName(child) == "term") {
            auto text = CollapsedText(child.text().get());
            if (!text.empty())
                result.Terms.push_back({language, std::move(text), TermProvenance(child, entry)});
        } else {
            CollectTerms(child, entry, language, result);
        }
    }
}

TermEntry ReadEntry(const pugi::xml_node& entry) {
    TermEntry result;
    result.Id = entry.attribute("id").value();
    const auto industry = Category(entry, "subjectField");
    result.Definition = Category(entry, "definition");
    for (auto section : entry.children()) {
        if (section.type() != pugi::node_element || !IsLanguageSection(LocalName(section)))
            continue;
        const auto language = CorpusLanguage(LanguageTag(section));
        if (result.Definition.empty())
            result.Definition = Category(section, "definition");
        CollectTerms(section, entry, language, result);
    }
    for (auto& term : result.Terms)
        term.About.Industry = industry;
    return result;
}

void FindEntries(const pugi::xml_node& node, const std::function<void(const TermEntry&)>& entry) {
    for (auto child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (IsEntry(LocalName(child))) {
            const auto read = ReadEntry(child);
            if (!read.Terms.empty())
                entry(read);
        } else {
            FindEntries(child, entry);
        }
    }
}

}  // namespace

void ReadTbx(const std::filesystem::path& file,
             const std::function<void(const TermEntry&)>& entry) {
    const auto document = LoadXml(file);
    const auto root = document.document_element();
    const auto rootName = LocalName(root);
    if (rootName != "tbx" && rootName != "martif")
        throw CorpusFileError("not a TBX file (root element " + std::string(rootName) + ")");
    FindEntries(Child(root, "text"), entry);
}

}  // namespace zudu::vesk
