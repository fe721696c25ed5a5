#pragma once

// Find and replace on the selection's story. The settings belong to the application and persist
// between searches, as Word's do.
//
// Choices where Word would ask or show something:
// - A selection that is not itself a match is searched first; with wdFindContinue the search
//   then goes on through the rest of the story. A selection that is a match (the one the search
//   before found, say) is searched past: forward from its end, backward before its start.
// - An insertion point is searched from: forward to the end of the story, backward to its start.
// - Wrap wdFindContinue goes on from the other end of the story; wdFindAsk has nobody to ask
//   and stops like wdFindStop.
// - Replace-all works on the whole story with wdFindContinue, otherwise on the selection when
//   it is not empty, otherwise from the insertion point to the end (or start) of the story.
// - Format, MatchByte, CorrectHangulEndings, MatchAllWordForms and MatchSoundsLike are kept and
//   read back but do not change what is found: the engine searches text, not formatting.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/word/find_pattern.h"

namespace zudu::word {

class Story;

// What a search works on: the selection, which a match becomes and a replacement is typed over.
class FindTarget {
  public:
    virtual ~FindTarget() = default;
    virtual Story* story() const = 0;
    virtual long Start() const = 0;
    virtual long End() const = 0;
    virtual void SetRange(Story* story, std::size_t start, std::size_t end) = 0;
    virtual void TypeText(std::u16string_view text) = 0;
    // Deletes the selection, or count characters after the insertion point.
    virtual long Delete(int unit, long count) = 0;
};

struct FindSettings {
    std::u16string text;
    std::u16string replacementText;
    bool forward = true;
    int wrap = 0;
    bool format = false;
    bool matchCase = false;
    bool matchWholeWord = false;
    bool matchByte = false;
    bool correctHangulEndings = false;
    bool matchAllWordForms = false;
    bool matchSoundsLike = false;
    bool matchWildcards = false;
    // The Find text last compiled, with the options it was compiled for: marking every
    // occurrence of a word searches thousands of times for the same text, so a text searched
    // for a second time, or over a long stretch, is compiled to machine code.
    struct Compiled {
        std::u16string text;
        FindOptions options;
        TextFinder finder;
        bool toMachineCode = false;
    };
    std::shared_ptr<const Compiled> compiled;
};

// Arguments of Execute; each one given also becomes the setting, as in Word.
struct FindExecuteArgs {
    std::optional<std::u16string> findText;
    std::optional<bool> matchCase;
    std::optional<bool> matchWholeWord;
    std::optional<bool> matchWildcards;
    std::optional<bool> forward;
    std::optional<int> wrap;
    std::optional<std::u16string> replaceWith;
    std::optional<int> replace;
};

class Replacement {
  public:
    explicit Replacement(FindSettings* settings) : settings_(settings) {}
    const std::u16string& Text() const { return settings_->replacementText; }
    void SetText(std::u16string_view text) { settings_->replacementText = text; }
    void ClearFormatting() {}

  private:
    FindSettings* settings_;
};

class Find {
  public:
    Find(FindSettings* settings, FindTarget* selection)
        : settings_(settings), selection_(selection) {}

    // Resets the formatting criteria; the engine has none beyond Format itself.
    void ClearFormatting() { settings_->format = false; }

    const std::u16string& Text() const { return settings_->text; }
    void SetText(std::u16string_view text) { settings_->text = text; }
    bool Forward() const { return settings_->forward; }
    void SetForward(bool value) { settings_->forward = value; }
    int Wrap() const { return settings_->wrap; }
    void SetWrap(int value) { settings_->wrap = value; }
    bool Format() const { return settings_->format; }
    void SetFormat(bool value) { settings_->format = value; }
    bool MatchCase() const { return settings_->matchCase; }
    void SetMatchCase(bool value) { settings_->matchCase = value; }
    bool MatchWholeWord() const { return settings_->matchWholeWord; }
    void SetMatchWholeWord(bool value) { settings_->matchWholeWord = value; }
    bool MatchByte() const { return settings_->matchByte; }
    void SetMatchByte(bool value) { settings_->matchByte = value; }
    bool CorrectHangulEndings() const { return settings_->correctHangulEndings; }
    void SetCorrectHangulEndings(bool value) { settings_->correctHangulEndings = value; }
    bool MatchAllWordForms() const { return settings_->matchAllWordForms; }
    void SetMatchAllWordForms(bool value) { settings_->matchAllWordForms = value; }
    bool MatchSoundsLike() const { return settings_->matchSoundsLike; }
    void SetMatchSoundsLike(bool value) { settings_->matchSoundsLike = value; }
    bool MatchWildcards() const { return settings_->matchWildcards; }
    void SetMatchWildcards(bool value) { settings_->matchWildcards = value; }

    word::Replacement Replacement() { return word::Replacement(settings_); }

    // True when something was found (and, with a replace, replaced). A found match becomes the
    // selection. A Find text Word would refuse raises WordError.
    bool Execute(const FindExecuteArgs& args = {});

  private:
    bool ReplaceAll();
    FindSettings* settings_;
    FindTarget* selection_;
};

}  // namespace zudu::word
