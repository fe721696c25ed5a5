#pragma once

// The text rules of the full-text translation: how a sentence read from Word becomes the text sent
// for translation, how the bilingual segment marks are recognised, and the two full-stop tests.
//
// A bilingual segment reads {0>source<}name{>translation <0}; other tools read the same marks, so
// they are never changed.

#include <string>
#include <string_view>

namespace zudu {

inline constexpr char16_t kParagraphMark = u'\r';
inline constexpr std::u16string_view kCellEnd = u"\r\a";
// Word's text shows an inline picture as this one character.
inline constexpr char16_t kPicturePlaceholder = u'\x0001';
// A paragraph that holds nothing but a picture.
inline constexpr std::u16string_view kLonePictureParagraph = u"\x0001\r";

inline constexpr std::u16string_view kOpenMark = u"{0>";
inline constexpr std::u16string_view kMiddleMarkStart = u"<}";
inline constexpr std::u16string_view kMiddleMarkEnd = u"{>";
inline constexpr std::u16string_view kCloseMark = u"<0}";

// The names that go into the middle mark of a corpus hit.
inline constexpr std::u16string_view kCorpusEngineName = u"企业翻译";

// The trim of the walk: white space and control characters at both ends, so paragraph marks
// and picture placeholders go too.
std::u16string TrimSentence(std::u16string_view text);

// The text-box trim: the same, except that picture placeholders stay, since a box's source is
// typed back with each of its saved pictures in place of a placeholder. Empty when the sentence
// holds nothing but white space, control characters and pictures.
std::u16string TrimBoxSentence(std::u16string_view text);

// True when the text contains any of the four marks.
bool HoldsSegmentMarks(std::u16string_view text);

// Every occurrence of `mark` taken out of `text`.
std::u16string RemoveAll(std::u16string text, std::u16string_view mark);

// The text sent for translation in the main text, from the trimmed sentence: pictures become
// blanks; a sentence that holds an old segment sends only its marked source; stray open marks go.
std::u16string PrepareWalkSource(std::u16string source);

// The main text's full-stop test: the source ends with ".", "!", "。" or "！".
bool EndsLikeSentence(std::u16string_view source);
// The text boxes' full-stop test: one of those four stands anywhere in the source.
bool HoldsSentenceEnd(std::u16string_view source);

}  // namespace zudu
