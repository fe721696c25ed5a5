#include "platform/net/html_element_text.h"

#include <gumbo.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/net/html_nesting.h"

namespace zudu::net {
namespace {

using GumboDocument = std::unique_ptr<GumboOutput, void (*)(GumboOutput*)>;

GumboVector* MutableChildrenOf(GumboNode* node) {
    switch (node->type) {
        case GUMBO_NODE_DOCUMENT:
            return &node->v.document.children;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            return &node->v.element.children;
        default:
            return nullptr;
    }
}

// Gumbo frees a tree by recursion, one level of stack per level of nesting, which a page nested a
// few hundred thousand levels deep overflows. Every node is made a child of the document first,
// so that the tree it frees is one level deep. Gumbo's vectors were allocated with the default
// options' allocator, which is malloc.
void FlattenForDestruction(GumboOutput* output) {
    std::vector<GumboNode*> nodes;
    std::vector<GumboNode*> pending{output->document};
    while (!pending.empty()) {
        GumboNode* node = pending.back();
        pending.pop_back();
        GumboVector* children = MutableChildrenOf(node);
        if (children == nullptr)
            continue;
        for (unsigned int i = 0; i < children->length; ++i) {
            auto* child = static_cast<GumboNode*>(children->data[i]);
            nodes.push_back(child);
            pending.push_back(child);
        }
        children->length = 0;
    }
    GumboVector& top = output->document->v.document.children;
    void** flat =
        static_cast<void**>(std::malloc(std::max<std::size_t>(nodes.size(), 1) * sizeof(void*)));
    if (flat == nullptr)
        throw std::bad_alloc();
    std::copy(nodes.begin(), nodes.end(), flat);
    std::free(top.data);
    top.data = flat;
    top.length = top.capacity = static_cast<unsigned int>(nodes.size());
}

// Gumbo keeps, with every parse error, a copy of the stack of open elements: a page that leaves
// a few hundred thousand elements open would take gigabytes for errors that nobody reads.
const GumboOptions& ParseOptions() {
    static const GumboOptions options = [] {
        GumboOptions withoutErrors = kGumboDefaultOptions;
        withoutErrors.max_errors = 0;
        return withoutErrors;
    }();
    return options;
}

void Destroy(GumboOutput* output) {
    try {
        FlattenForDestruction(output);
    } catch (const std::bad_alloc&) {
        // Freed as it stands; only a very deep page could then overflow the stack.
    }
    gumbo_destroy_output(&ParseOptions(), output);
}

// The tree keeps pointers into `html`, which must outlive it.
GumboDocument Parse(std::string_view html) {
    return GumboDocument(gumbo_parse_with_options(&ParseOptions(), html.data(), html.size()),
                         Destroy);
}

bool HasId(const GumboElement& element, std::string_view id) {
    const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, "id");
    return attribute != nullptr && id == attribute->value;
}

const GumboVector* ChildrenOf(const GumboNode* node) {
    return MutableChildrenOf(const_cast<GumboNode*>(node));
}

// Both walks keep their own stack of nodes to visit: a page is outside input, and its elements
// may nest far deeper than the thread's stack would let a recursive walk go.
const GumboNode* FindById(const GumboNode* root, std::string_view id) {
    std::vector<const GumboNode*> pending{root};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        const GumboVector* children = ChildrenOf(node);
        if (children == nullptr)
            continue;
        if (node->type != GUMBO_NODE_DOCUMENT && HasId(node->v.element, id))
            return node;
        // In reverse, so that the first child is visited first: document order.
        for (unsigned int i = children->length; i-- > 0;)
            pending.push_back(static_cast<const GumboNode*>(children->data[i]));
    }
    return nullptr;
}

void AppendText(const GumboNode* root, std::string& text) {
    std::vector<const GumboNode*> pending{root};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        switch (node->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_WHITESPACE:
                text += node->v.text.text;
                break;
            case GUMBO_NODE_ELEMENT:
            case GUMBO_NODE_TEMPLATE: {
                const GumboTag tag = node->v.element.tag;
                if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE)
                    break;
                if (tag == GUMBO_TAG_BR) {
                    text += "\r\n";
                    break;
                }
                const GumboVector& children = node->v.element.children;
                for (unsigned int i = children.length; i-- > 0;)
                    pending.push_back(static_cast<const GumboNode*>(children.data[i]));
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace

std::optional<std::string> HtmlElementTextById(std::string_view html, std::string_view id) {
    const std::string bounded = WithBoundedNesting(html);
    const GumboDocument document = Parse(bounded);
    const GumboNode* element = FindById(document->document, id);
    if (element == nullptr)
        return std::nullopt;
    std::string text;
    AppendText(element, text);
    return text;
}

}  // namespace zudu::net
