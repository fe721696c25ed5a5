#pragma once

// The routines that put a bilingual segment together in Word: the source and target shading and
// the three marks. Each works on the selection of the document's application. The colours come
// from "config.ini" at every call, so a change in the settings dialog shows at the next segment.

#include <exception>
#include <string>

namespace zudu::word {
class Application;
}

namespace zudu {

class SegmentWriter {
  public:
    explicit SegmentWriter(word::Application& application) : application_(application) {}

    // The selection gets the shading of [LabColor] "LabSrc" (default automatic) or "LabTar"
    // (default green) and collapses to its end. A failure is shown and the caller goes on.
    void FormatSourceSegment();
    void FormatTargetSegment();
    // Types a mark at the insertion point, which ends behind it. A failure of the open and close
    // marks is shown and the caller goes on; one of the middle mark reaches the caller.
    void TypeOpenMark();
    void TypeMiddleMark(const std::u16string& engineName);
    void TypeCloseMark();
    // Clears shading and borders of the selection and collapses it to its end. Failures reach
    // the caller.
    void ClearMarkFormatting();

    // Types the translation, shown (not hidden) with the target shading, and a blank behind it.
    void TypeTranslation(const std::u16string& translation);
    // Steps over the document's next character when it is a blank, so that the close mark takes
    // it into the segment.
    void StepOverFollowingBlank();

  private:
    void Shade(int texture, std::int32_t foreground, std::int32_t background);
    // Types the mark in the marks' font, selects it back and gives it the marks' formatting.
    void TypeMark(const std::u16string& mark, bool clearFormattingFirst);

    word::Application& application_;
};

}  // namespace zudu
