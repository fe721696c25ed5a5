#include "platform/word/text_space.h"

#include <string>
#include <string_view>

namespace zudu::word {
namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// xml:space holds for the element it stands on and everything inside it.
bool PreservesSpace(pugi::xml_node node) {
    for (; node; node = node.parent()) {
        if (pugi::xml_attribute space = node.attribute("xml:space"))
            return std::string_view(space.value()) == "preserve";
    }
    return false;
}

class EdgeSpaceDropper : public pugi::xml_tree_walker {
  public:
    explicit EdgeSpaceDropper(const WordNames& names) : names_(names) {}

    bool for_each(pugi::xml_node& node) override {
        if (node.type() != pugi::node_element || !names_.Is(node, "t"))
            return true;
        pugi::xml_node text = node.first_child();
        if (!text || text.type() != pugi::node_pcdata)
            return true;
        const std::string_view value = text.value();
        if (value.empty() || (!IsXmlSpace(value.front()) && !IsXmlSpace(value.back())))
            return true;
        if (PreservesSpace(node))
            return true;
        std::size_t begin = 0;
        std::size_t end = value.size();
        while (begin < end && IsXmlSpace(value[begin]))
            ++begin;
        while (end > begin && IsXmlSpace(value[end - 1]))
            --end;
        text.set_value(std::string(value.substr(begin, end - begin)).c_str());
        return true;
    }

  private:
    const WordNames& names_;
};

}  // namespace

void DropUnpreservedEdgeSpace(pugi::xml_node root, const WordNames& names) {
    EdgeSpaceDropper dropper(names);
    root.traverse(dropper);
}

}  // namespace zudu::word
