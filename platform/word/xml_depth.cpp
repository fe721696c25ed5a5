#include "platform/word/xml_depth.h"

namespace zudu::word {

bool NestsDeeperThan(pugi::xml_node root, std::size_t limit) {
    return NestsDeeperThan(root, limit, [](pugi::xml_node) {});
}

}  // namespace zudu::word
