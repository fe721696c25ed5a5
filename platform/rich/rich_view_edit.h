#pragma once

// A rich-text pane as the program fills it: paragraphs of text items, each item with the number
// of a text style of the pane's style set and a string tag. An item whose style is a jump is a
// link: a click on it reports its jump number (links counted from 0 in item order) and its tag.
// The pane holds content only; a view draws it after Format() and reports clicks back through
// ClickItem(). Used on the user-interface thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rich/rv_style.h"

namespace zudu::rich {

struct RichItem {
    std::u16string Text;
    int StyleNo = 0;
    int ParaNo = 0;           // paragraph style of the paragraph the item belongs to
    std::string Tag;          // 8-bit text that the pane keeps with the item
    bool FromNewLine = true;  // the item starts a new paragraph
};

class TRichViewEdit {
  public:
    using JumpHandler = std::function<void(int jumpNo, const std::string& tag)>;

    // The pane refers to `style` for as long as it lives.
    explicit TRichViewEdit(TRVStyle& style) : style_(&style) {}

    TRVStyle& Style() const { return *style_; }

    // Adds a text item in text style `styleNo`. A `paraNo` of -1 continues the last paragraph;
    // 0 or more starts a new paragraph with that paragraph style. The first item of an empty pane
    // always starts a paragraph. Throws std::out_of_range for a style the set does not have.
    void AddNL(const std::u16string& text, int styleNo, int paraNo, const std::string& tag = {});

    // Adds a text item to the last paragraph.
    void Add(const std::u16string& text, int styleNo, const std::string& tag = {}) {
        AddNL(text, styleNo, -1, tag);
    }

    // Adds a text that may hold line breaks (CR LF, LF or CR) as one block: its first line as by
    // AddNL with `firstParaNo`, every further line as a new paragraph with `otherParaNo` (paragraph
    // style 0 when negative).
    void AddTextNL(const std::u16string& text, int styleNo, int firstParaNo, int otherParaNo);

    void Clear();

    // Goes up with every change of the content, so that a view can tell whether it still shows
    // what the pane holds.
    std::uint64_t Revision() const { return revision_; }

    // Marks the content as complete, so that a view can draw it (OnFormat tells the view).
    void Format();
    bool Formatted() const { return formatted_; }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    int ItemCount() const { return static_cast<int>(items_.size()); }
    // These throw std::out_of_range for an item number outside 0 .. ItemCount-1.
    const RichItem& Item(int itemNo) const;
    const std::u16string& GetItemText(int itemNo) const { return Item(itemNo).Text; }
    int GetItemStyle(int itemNo) const { return Item(itemNo).StyleNo; }
    const std::string& GetItemTag(int itemNo) const { return Item(itemNo).Tag; }
    bool IsFromNewLine(int itemNo) const { return Item(itemNo).FromNewLine; }

    int ParagraphCount() const;
    // The text of every paragraph, joined by CR LF.
    std::u16string GetAllText() const;

    // Whether the item's text style is a jump (the item is a link).
    bool IsJumpItem(int itemNo) const;
    // The jump number of a link item; -1 for an item that is no link.
    int GetJumpNo(int itemNo) const;
    // The item of a jump number; -1 when there is no such link.
    int GetJumpPointItemNo(int jumpNo) const;
    // How many links the pane holds.
    int JumpCount() const;

    // The user clicked the item: a link reports its jump number and tag to OnJump.
    void ClickItem(int itemNo);

    JumpHandler OnJump;
    std::function<void()> OnFormat;

  private:
    // How many of the items before itemNo are links.
    int JumpsBefore(int itemNo) const;

    TRVStyle* style_;
    std::vector<RichItem> items_;
    bool formatted_ = false;
    std::uint64_t revision_ = 0;
    bool readOnly_ = false;
};

}  // namespace zudu::rich
