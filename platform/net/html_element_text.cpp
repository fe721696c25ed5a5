#include "platform/net/html_element_text.h"

#include <gumbo.h>

#include <memory>

namespace zudu::net {
namespace {

using GumboDocument = std::unique_ptr<GumboOutput, void (*)(GumboOutput*)>;

GumboDocument Parse(std::string_view html) {
    return GumboDocument(
        gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()),
        [](GumboOutput* output) { gumbo_destroy_output(&kGumboDefaultOptions, output); });
}

bool HasId(const GumboElement& element, std::string_view id) {
    const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, "id");
    return attribute != nullptr && id == attribute->value;
}

const GumboNode* FindById(const GumboNode* node, std::string_view id) {
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE &&
        node->type != GUMBO_NODE_DOCUMENT) {
        return nullptr;
    }
    if (node->type != GUMBO_NODE_DOCUMENT && HasId(node->v.element, id))
        return node;
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        if (const GumboNode* found =
                FindById(static_cast<const GumboNode*>(children.data[i]), id)) {
            return found;
        }
    }
    return nullptr;
}

void AppendText(const GumboNode* node, std::string& text) {
    switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            text += node->v.text.text;
            return;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboTag tag = node->v.element.tag;
            if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE)
                return;
            if (tag == GUMBO_TAG_BR) {
                text += "\r\n";
                return;
            }
            const GumboVector& children = node->v.element.children;
            for (unsigned int i = 0; i < children.length; ++i) {
                AppendText(static_cast<const GumboNode*>(children.data[i]), text);
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace

std::optional<std::string> HtmlElementTextById(std::string_view html, std::string_view id) {
    const GumboDocument document = Parse(html);
    const GumboNode* element = FindById(document->document, id);
    if (element == nullptr)
        return std::nullopt;
    std::string text;
    AppendText(element, text);
    return text;
}

}  // namespace zudu::net
