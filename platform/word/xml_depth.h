#pragma once

// How deep the elements of a part nest. The walks over a story follow the nesting of its XML, so
// a part nested without end (a file is outside input) would run them out of stack; the engine
// refuses such parts when it opens them. Real documents stay far below the limit: a table nested
// in a table adds four levels.

#include <cstddef>
#include <pugixml.hpp>

namespace zudu::word {

inline constexpr std::size_t kMaxElementDepth = 1000;

// Whether some node below `root` lies more than `limit` levels beneath it. Walks without
// recursion and stops at the first such node.
bool NestsDeeperThan(pugi::xml_node root, std::size_t limit);

// The same, handing every node it passes to visit(node) in document order, so that a job over
// every node of a long part shares the one walk.
template <typename Visit>
bool NestsDeeperThan(pugi::xml_node root, std::size_t limit, Visit&& visit) {
    pugi::xml_node node = root.first_child();
    std::size_t depth = 1;
    while (node) {
        if (depth > limit)
            return true;
        visit(node);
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
