/*
 * Builds the caption from the text after the path's last slash, or the whole path when there is
 * none.
 */
#include "viewer/window_caption.h"

namespace zudu::viewer {

std::string DocumentWindowCaption(std::string_view path) {
    const auto slash = path.rfind('/');
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return name + " - Foxit Reader 1.3 - [" + name + "]";
}

}  // namespace zudu::viewer
