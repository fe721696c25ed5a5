#include "platform/word/xml_depth.h"

namespace zudu::word {

bool NestsDeeperThan(pugi::xml_node root, std::size_t limit) {
    pugi::xml_node node = root.first_child();
    std::size_t depth = 1;
    while (node) {
        if (depth > limit)
            return true;
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            ++depth;
            continue;
        }
        while (!node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == root)
                return false;
        }
        node = node.next_sibling();
    }
    return false;
}

}  // namespace zudu::word
