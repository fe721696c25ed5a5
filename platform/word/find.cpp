#include "platform/word/find.h"

#include "platform/word/find_pattern.h"
#include "platform/word/story.h"
#include "platform/word/story_edit.h"
#include "platform/word/word_constants.h"
#include "platform/word/word_error.h"

namespace zudu::word {
namespace {

void TakeArguments(FindSettings& settings, const FindExecuteArgs& args) {
    if (args.findText) {
        settings.text = *args.findText;
    }
    if (args.replaceWith) {
        settings.replacementText = *args.replaceWith;
    }
    settings.matchCase = args.matchCase.value_or(settings.matchCase);
    settings.matchWholeWord = args.matchWholeWord.value_or(settings.matchWholeWord);
    settings.matchWildcards = args.matchWildcards.value_or(settings.matchWildcards);
    settings.forward = args.forward.value_or(settings.forward);
    settings.wrap = args.wrap.value_or(settings.wrap);
}

FindOptions OptionsOf(const FindSettings& settings) {
    return FindOptions{settings.matchCase, settings.matchWholeWord, settings.matchWildcards,
                       settings.forward};
}

// A search over this many characters or more pays for compiling the Find text to machine code.
constexpr std::size_t kLongSearch = 65536;

const TextFinder& FinderFor(FindSettings& settings, std::size_t searchLength) {
    FindOptions options = OptionsOf(settings);
    const auto* last = settings.compiled.get();
    const bool same = last && last->text == settings.text &&
                      last->options.matchCase == options.matchCase &&
                      last->options.matchWholeWord == options.matchWholeWord &&
                      last->options.matchWildcards == options.matchWildcards &&
                      last->options.forward == options.forward;
    if (!same || !last->toMachineCode) {
        const bool toMachineCode = same || searchLength >= kLongSearch;
        settings.compiled = std::make_shared<const FindSettings::Compiled>(FindSettings::Compiled{
            settings.text, options, TextFinder(settings.text, options, toMachineCode),
            toMachineCode});
    }
    return settings.compiled->finder;
}

// How much text before a search's start the search is given: enough for any test of what stands
// before a match (a word boundary looks one character back, a surrogate pair two).
constexpr std::size_t kTextBeforeSearch = 64;

// A forward search of [from, to) that reads the story only from a little before `from`, so that
// searching on behind an edit does not gather the whole story into one piece each time.
std::optional<TextMatch> FindForward(const TextFinder& finder, const Story& story, std::size_t from,
                                     std::size_t to) {
    const std::size_t base = from > kTextBeforeSearch ? from - kTextBeforeSearch : 0;
    std::optional<TextMatch> match = finder.Find(story.TextFrom(base), from - base, to - base);
    if (match) {
        match->start += base;
        match->end += base;
        for (CapturedGroup& group : match->groups) {
            group.start += base;
            group.end += base;
        }
    }
    return match;
}

}  // namespace

bool Find::Execute(const FindExecuteArgs& args) {
    TakeArguments(*settings_, args);
    int replace = args.replace.value_or(wdReplaceNone);
    if (settings_->text.empty()) {
        return false;
    }
    if (replace == wdReplaceAll) {
        return ReplaceAll();
    }
    Story& story = *selection_->story();
    std::size_t length = story.length();
    std::size_t start = static_cast<std::size_t>(selection_->Start());
    std::size_t end = static_cast<std::size_t>(selection_->End());
    try {
        const TextFinder& finder = FinderFor(*settings_, settings_->forward ? length - end : start);
        std::optional<TextMatch> match;
        bool searched = false;
        if (start < end) {
            // A selection that is not itself a match is searched first; one that is (the match
            // of the search before, say) is searched past.
            std::optional<TextMatch> inside = settings_->forward
                                                  ? FindForward(finder, story, start, end)
                                                  : finder.Find(story.text(), start, end);
            bool selectionIsAMatch = inside && inside->start == start && inside->end == end;
            if (!selectionIsAMatch) {
                match = inside;
                searched = true;
            }
        }
        if (!match && !(searched && settings_->wrap != wdFindContinue)) {
            match = settings_->forward ? FindForward(finder, story, end, length)
                                       : finder.Find(story.text(), 0, start);
        }
        if (!match && settings_->wrap == wdFindContinue) {
            match = finder.Find(story.text(), 0, length);
        }
        if (!match) {
            return false;
        }
        if (replace == wdReplaceOne) {
            std::u16string replacement = ExpandReplacement(settings_->replacementText, story.text(),
                                                           *match, settings_->matchWildcards);
            selection_->SetRange(&story, match->start, match->end);
            selection_->TypeText(replacement);
            std::size_t after = static_cast<std::size_t>(selection_->End());
            selection_->SetRange(&story, match->start, after);
            return true;
        }
        selection_->SetRange(&story, match->start, match->end);
        return true;
    } catch (const FindPatternError& error) {
        throw WordError(error.what());
    }
}

bool Find::ReplaceAll() {
    Story& story = *selection_->story();
    std::size_t start = static_cast<std::size_t>(selection_->Start());
    std::size_t end = static_cast<std::size_t>(selection_->End());
    std::size_t from = 0, to = story.length();
    if (settings_->wrap != wdFindContinue) {
        if (start < end) {
            from = start;
            to = end;
        } else if (settings_->forward) {
            from = start;
        } else {
            to = start;
        }
    }
    std::vector<TextMatch> matches;
    try {
        const TextFinder& finder = FinderFor(*settings_, to - from);
        matches = finder.FindAll(story.text(), from, to);
    } catch (const FindPatternError& error) {
        throw WordError(error.what());
    }
    if (matches.empty()) {
        return false;
    }
    // The texts are worked out on the unchanged story; the replacing runs from the last match
    // back to the first, so the earlier positions stay valid.
    std::vector<std::u16string> replacements;
    try {
        for (const TextMatch& match : matches) {
            replacements.push_back(ExpandReplacement(settings_->replacementText, story.text(),
                                                     match, settings_->matchWildcards));
        }
    } catch (const FindPatternError& error) {
        throw WordError(error.what());
    }
    long selectionStart = selection_->Start(), selectionEnd = selection_->End();
    for (std::size_t i = matches.size(); i-- > 0;) {
        const TextMatch& match = matches[i];
        selection_->SetRange(&story, match.start, match.end);
        if (replacements[i].empty()) {
            selection_->Delete(wdCharacter, 1);
        } else {
            selection_->TypeText(replacements[i]);
        }
        long change =
            static_cast<long>(replacements[i].size()) - static_cast<long>(match.end - match.start);
        if (static_cast<long>(match.start) < selectionStart) {
            selectionStart += change;
        }
        if (static_cast<long>(match.start) < selectionEnd) {
            selectionEnd += change;
        }
    }
    selection_->SetRange(&story, static_cast<std::size_t>(std::max(0L, selectionStart)),
                         static_cast<std::size_t>(std::max(0L, selectionEnd)));
    return true;
}

}  // namespace zudu::word
