#include "platform/word/clipboard.h"

namespace zudu::word {

void InProcessClipboard::SetPicture(ClipboardPicture picture) {
    text_.reset();
    picture_ = std::move(picture);
}

void InProcessClipboard::SetText(std::u16string text) {
    picture_.reset();
    text_ = std::move(text);
}

}  // namespace zudu::word
