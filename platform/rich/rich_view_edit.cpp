#include "platform/rich/rich_view_edit.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace zudu::rich {

void TRichViewEdit::AddNL(const std::u16string& text, int styleNo, int paraNo,
                          const std::string& tag) {
    if (styleNo < 0 || styleNo >= style_->TextStyles.Count())
        throw std::out_of_range("text style " + std::to_string(styleNo) + " does not exist");
    RichItem item{text, styleNo, paraNo, tag, true};
    if (paraNo < 0) {
        item.FromNewLine = items_.empty();
        item.ParaNo = items_.empty() ? 0 : items_.back().ParaNo;
    }
    items_.push_back(std::move(item));
    formatted_ = false;
    ++revision_;
}

void TRichViewEdit::AddTextNL(const std::u16string& text, int styleNo, int firstParaNo,
                              int otherParaNo) {
    int paraNo = firstParaNo;
    size_t lineStart = 0;
    while (true) {
        const size_t lineEnd = text.find_first_of(u"\r\n", lineStart);
        AddNL(text.substr(lineStart, lineEnd - lineStart), styleNo, paraNo);
        if (lineEnd == std::u16string::npos)
            break;
        lineStart = lineEnd + 1;
        if (text[lineEnd] == u'\r' && lineStart < text.size() && text[lineStart] == u'\n')
            ++lineStart;
        paraNo = std::max(otherParaNo, 0);
    }
}

void TRichViewEdit::Clear() {
    items_.clear();
    formatted_ = false;
    ++revision_;
}

void TRichViewEdit::Format() {
    formatted_ = true;
    if (OnFormat)
        OnFormat();
}

const RichItem& TRichViewEdit::Item(int itemNo) const {
    if (itemNo < 0 || itemNo >= ItemCount())
        throw std::out_of_range("item " + std::to_string(itemNo) + " does not exist");
    return items_[itemNo];
}

int TRichViewEdit::ParagraphCount() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(),
                                          [](const RichItem& item) { return item.FromNewLine; }));
}

std::u16string TRichViewEdit::GetAllText() const {
    std::u16string text;
    for (const RichItem& item : items_) {
        if (item.FromNewLine && &item != &items_.front())
            text.append(u"\r\n");
        text.append(item.Text);
    }
    return text;
}

bool TRichViewEdit::IsJumpItem(int itemNo) const {
    const int styleNo = Item(itemNo).StyleNo;
    const auto& styles = style_->TextStyles;
    return styleNo >= 0 && styleNo < styles.Count() && styles[styleNo].Jump;
}

int TRichViewEdit::JumpsBefore(int itemNo) const {
    int count = 0;
    for (int before = 0; before < itemNo; ++before) {
        if (IsJumpItem(before))
            ++count;
    }
    return count;
}

int TRichViewEdit::GetJumpNo(int itemNo) const {
    return IsJumpItem(itemNo) ? JumpsBefore(itemNo) : -1;
}

int TRichViewEdit::GetJumpPointItemNo(int jumpNo) const {
    int seen = 0;
    for (int itemNo = 0; itemNo < ItemCount(); ++itemNo) {
        if (IsJumpItem(itemNo) && seen++ == jumpNo)
            return itemNo;
    }
    return -1;
}

int TRichViewEdit::JumpCount() const {
    return JumpsBefore(ItemCount());
}

void TRichViewEdit::ClickItem(int itemNo) {
    const int jumpNo = GetJumpNo(itemNo);
    if (jumpNo >= 0 && OnJump)
        OnJump(jumpNo, GetItemTag(itemNo));
}

}  // namespace zudu::rich
