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

}  // namespace zudu::word
