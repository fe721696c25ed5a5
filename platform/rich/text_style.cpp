#include "platform/rich/text_style.h"

#include <tuple>

namespace zudu::rich {

bool TextStyle::IsEqual(const TextStyle& other) const {
    auto lookAndBehaviour = [](const TextStyle& s) {
        return std::tie(s.FontName, s.Charset, s.Size, s.Style, s.Color, s.HoverColor, s.Jump,
                        s.JumpCursor, s.Unicode);
    };
    return lookAndBehaviour(*this) == lookAndBehaviour(other);
}

}  // namespace zudu::rich
