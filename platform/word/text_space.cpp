#include "platform/word/text_space.h"

#include <cstring>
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

}  // namespace

void DropUnpreservedEdgeSpace(pugi::xml_node node, const WordNames& names) {
    const std::string_view value = node.value();
    if (value.empty() || (!IsXmlSpace(value.front()) && !IsXmlSpace(value.back())))
        return;
    const pugi::xml_node element = node.parent();
    if (std::strcmp(element.name(), names.t.c_str()) != 0 || element.first_child() != node ||
        PreservesSpace(element))
        return;
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end && IsXmlSpace(value[begin]))
        ++begin;
    while (end > begin && IsXmlSpace(value[end - 1]))
        --end;
    node.set_value(std::string(value.substr(begin, end - begin)).c_str());
}

}  // namespace zudu::word
