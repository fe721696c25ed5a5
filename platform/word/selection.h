#pragma once

// The selection of a document window: a range of one story with an active end, moved and typed
// into as Word's Selection is.
//
// Lines: the engine lays out no lines of its own, so a line is a paragraph. HomeKey and EndKey
// with wdLine go to the start of the paragraph and to the place before its mark; the view shows
// every paragraph with the same meaning of "line" for these keys.
//
// An insertion point never stands behind the story's last paragraph mark, nor between the two
// characters of a cell or row end; moving by one character steps over such a pair at once.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/word/char_format.h"
#include "platform/word/find.h"
#include "platform/word/font.h"
#include "platform/word/range.h"
#include "platform/word/word_constants.h"

namespace zudu::word {

class DocumentContext;
class Story;

class Selection final : public FindTarget {
  public:
    explicit Selection(DocumentContext* document);

    long Start() const override { return static_cast<long>(start_); }
    long End() const override { return static_cast<long>(end_); }
    void SetStart(long start);
    void SetEnd(long end);
    // Hidden text is in it only while the window shows hidden text.
    std::u16string Text() const;

    word::Range Range() const;
    word::Font Font();
    word::Find Find();
    word::Sentences Sentences() const;
    word::Paragraphs Paragraphs() const;
    word::Fields Fields() const;
    word::InlineShapes InlineShapes() const;

    // Moves return how far they moved, in units.
    long HomeKey(int unit = wdLine, int extend = wdMove);
    long EndKey(int unit = wdLine, int extend = wdMove);
    long MoveRight(int unit = wdCharacter, long count = 1, int extend = wdMove);
    long MoveLeft(int unit = wdCharacter, long count = 1, int extend = wdMove);
    // Collapse to the start (wdCollapseStart = 1) or end (0).
    void Collapse(int direction = 1);

    void TypeText(std::u16string_view text) override;
    void TypeParagraph();
    void TypeBackspace();
    // Deletes the selection, or count characters after the insertion point.
    long Delete(int unit = wdCharacter, long count = 1) override;
    // Pastes the clipboard: a picture becomes an inline picture, text is typed.
    void PasteAndFormat(int type = 0);
    // Removes the character formatting of the selection; on an insertion point, of what is typed
    // next.
    void ClearFormatting();
    void Copy() const;

    // Engine side.
    Story* story() const override { return story_; }
    void SetRange(Story* story, std::size_t start, std::size_t end) override;
    // A selection made from anchor to active (either may come first), as a drag makes it; moves
    // with extend then move the active end.
    void SetAnchorAndActive(Story* story, std::size_t anchor, std::size_t active);
    std::size_t ActivePosition() const { return endActive_ ? end_ : start_; }
    std::size_t AnchorPosition() const { return endActive_ ? start_ : end_; }
    void AfterInsert(Story* story, std::size_t pos, std::size_t count);
    void AfterDelete(Story* story, std::size_t start, std::size_t end, std::size_t removed);
    bool Collapsed() const { return start_ == end_; }

  private:
    long Move(int unit, long count, int extend, bool forward);
    std::size_t NextPosition(std::size_t pos, std::size_t limit) const;
    std::size_t PreviousPosition(std::size_t pos) const;
    std::size_t CaretLimit() const;
    std::size_t StepTarget(int unit, std::size_t pos, bool right, std::size_t limit) const;
    void PlaceActiveEnd(std::size_t active, bool extend);
    void ReplaceSelection(std::u16string_view text);
    void CollapseTo(std::size_t pos);
    static void RequireKeyUnit(int unit, std::string_view key);
    // Moves the active end (extend) or the insertion point to target; 1 when anything moved.
    long MoveKeyTo(std::size_t target, int extend);

    DocumentContext* document_;
    Story* story_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool endActive_ = true;
    FontChange pending_;
};

inline constexpr int wdCollapseEnd = 0;
inline constexpr int wdCollapseStart = 1;

}  // namespace zudu::word
