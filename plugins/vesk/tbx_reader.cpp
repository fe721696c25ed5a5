#include "plugins/vesk/tbx_reader.h"

#include <vector>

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

// A data category given directly under `node` (or in a group under it, groups nesting to any
// depth), in either style.
std::string Category(const pugi::xml_node& node, std::string_view category) {
    std::vector<pugi::xml_node> pending;
    PushChildren(node, pending, ChildNodes::Elements);
    while (!pending.empty()) {
        const auto child = pending.back();
        pending.pop_back();
        const auto name = LocalName(child);
        if (name == category ||
            (name == "descrip" && child.attribute("type").value() == category)) {
            auto text = CollapsedText(child.text().get());
            if (!text.empty())
                return text;
        } else if (name == "descripGrp") {
            PushChildren(child, pending, ChildNodes::Elements);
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

// The terms under a language section, each with the transaction nearest to it: its own term
// section's first, then its language's, then the entry's. The walk goes down once and hands each
// level's transaction to the levels below it, so that a section of many terms or of deep
// nesting is read in time linear in its size.
void CollectTerms(const pugi::xml_node& section, const Provenance& entryAbout,
                  const std::string& language, TermEntry& result) {
    std::vector<Provenance> abouts{entryAbout};
    struct Pending {
        pugi::xml_node Node;
        std::size_t About;  // of the level above the node, in `abouts`
    };
    std::vector<Pending> pending;
    const auto enter = [&](const pugi::xml_node& node, std::size_t inherited) {
        Provenance own;
        std::size_t about = inherited;
        if (ReadTransaction(node, own)) {
            abouts.push_back(std::move(own));
            about = abouts.size() - 1;
        }
        // Last first, as PushChildren puts them, so that they come off in document order.
        for (auto child = node.last_child(); child; child = child.previous_sibling())
            if (child.type() == pugi::node_element)
                pending.push_back({child, about});
    };
    enter(section, 0);
    while (!pending.empty()) {
        const auto [node, about] = pending.back();
        pending.pop_back();
        if (LocalName(node) != "term") {
            enter(node, about);
            continue;
        }
        auto text = CollapsedText(node.text().get());
        if (!text.empty())
            result.Terms.push_back({language, std::move(text), abouts[about]});
    }
}

TermEntry ReadEntry(const pugi::xml_node& entry) {
    TermEntry result;
    result.Id = entry.attribute("id").value();
    const auto industry = Category(entry, "subjectField");
    result.Definition = Category(entry, "definition");
    Provenance entryAbout;
    ReadTransaction(entry, entryAbout);
    for (auto section : entry.children()) {
        if (section.type() != pugi::node_element || !IsLanguageSection(LocalName(section)))
            continue;
        const auto language = CorpusLanguage(LanguageTag(section));
        if (result.Definition.empty())
            result.Definition = Category(section, "definition");
        CollectTerms(section, entryAbout, language, result);
    }
    for (auto& term : result.Terms)
        term.About.Industry = industry;
    return result;
}

void FindEntries(const pugi::xml_node& text, const std::function<void(const TermEntry&)>& entry) {
    std::vector<pugi::xml_node> pending;
    PushChildren(text, pending, ChildNodes::Elements);
    while (!pending.empty()) {
        const auto node = pending.back();
        pending.pop_back();
        if (!IsEntry(LocalName(node))) {
            PushChildren(node, pending, ChildNodes::Elements);
            continue;
        }
        const auto read = ReadEntry(node);
        if (!read.Terms.empty())
            entry(read);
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
