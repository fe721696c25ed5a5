#include "platform/word/xml_names.h"

#include <cstring>

namespace zudu::word {

WordNames WordNames::ForRoot(pugi::xml_node root) {
    WordNames names;
    names.prefix_.assign(1, 'w');
    for (pugi::xml_attribute attribute : root.attributes()) {
        std::string_view name = attribute.name();
        std::string_view value = attribute.value();
        if (name.substr(0, 6) != "xmlns:") {
            continue;
        }
        if (value == kTransitionalWordNamespace || value == kStrictWordNamespace) {
            names.prefix_ = std::string(name.substr(6));
            names.strict_ = value == kStrictWordNamespace;
            break;
        }
    }
    names.Fill();
    return names;
}

WordNames WordNames::WithPrefix(std::string prefix) {
    WordNames names;
    names.prefix_ = std::move(prefix);
    names.Fill();
    return names;
}

void WordNames::Fill() {
    p = Q("p");
    r = Q("r");
    t = Q("t");
    tab = Q("tab");
    br = Q("br");
    cr = Q("cr");
    drawing = Q("drawing");
    pict = Q("pict");
    object = Q("object");
    rPr = Q("rPr");
    pPr = Q("pPr");
    tbl = Q("tbl");
    tr = Q("tr");
    tc = Q("tc");
    body = Q("body");
    txbxContent = Q("txbxContent");
    fldSimple = Q("fldSimple");
    fldChar = Q("fldChar");
    instrText = Q("instrText");
    del = Q("del");
    delText = Q("delText");
    sym = Q("sym");
    noBreakHyphen = Q("noBreakHyphen");
    softHyphen = Q("softHyphen");
    sdt = Q("sdt");
    sdtContent = Q("sdtContent");
    val = Q("val");
}

std::string WordNames::Q(std::string_view local) const {
    std::string name;
    name.reserve(prefix_.size() + 1 + local.size());
    name.append(prefix_);
    if (!prefix_.empty()) {
        name.push_back(':');
    }
    name.append(local.data(), local.size());
    return name;
}

bool WordNames::Is(pugi::xml_node node, std::string_view local) const {
    std::string_view name = node.name();
    if (prefix_.empty()) {
        return name == local;
    }
    return name.size() == prefix_.size() + 1 + local.size() &&
           name.substr(0, prefix_.size()) == prefix_ && name[prefix_.size()] == ':' &&
           name.substr(prefix_.size() + 1) == local;
}

std::string_view LocalName(std::string_view qualified) {
    std::size_t colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

bool HasLocalName(pugi::xml_node node, std::string_view local) {
    return node.type() == pugi::node_element && LocalName(node.name()) == local;
}

pugi::xml_node FindDescendantByLocalName(pugi::xml_node node, std::string_view local) {
    for (pugi::xml_node child : node.children()) {
        if (HasLocalName(child, local)) {
            return child;
        }
        if (pugi::xml_node found = FindDescendantByLocalName(child, local)) {
            return found;
        }
    }
    return {};
}

}  // namespace zudu::word
