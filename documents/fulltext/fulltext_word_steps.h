#pragma once

// Small Word steps that the full-text walk and its text-box step repeat: placing the selection,
// taking the sentence at the insertion point, and the wildcard searches for segment parts.

#include <string>
#include <string_view>

namespace zudu::word {
class Application;
}

namespace zudu {

// The wildcard patterns of the segment parts.
inline constexpr std::u16string_view kOpenMarkPattern = u"\\{0\\>";
inline constexpr std::u16string_view kOldTailPattern = u"\\<\\}*\\<0\\}";
inline constexpr std::u16string_view kMarkedSourcePattern = u"\\{0*\\<\\}";
inline constexpr std::u16string_view kWholeSegmentPattern = u"\\{0*\\<0\\}";
inline constexpr std::u16string_view kTranslationPartPattern = u"\\{\\>*\\<0\\}";

// ActiveDocument.Range(start, end).Select(): always in the main text.
void SelectRange(word::Application& application, long start, long end);

// Selection.Sentences.Item(1).Select().
void SelectFirstSentence(word::Application& application);

// A wildcard search from the selection with every other option off; a match becomes the
// selection.
bool FindSegmentPart(word::Application& application, std::u16string_view pattern, bool forward,
                     int wrap);

// Removes every whole segment from the story of the selection.
void DeleteAllSegments(word::Application& application);

}  // namespace zudu
