#include "documents/fulltext/word_segments.h"

#include "documents/fulltext/fulltext_text.h"
#include "documents/range_text.h"
#include "platform/ini/ini_file.h"
#include "platform/win/error_box.h"
#include "platform/win/program_folder.h"
#include "platform/word/application.h"

namespace zudu {
namespace {

constexpr std::int32_t kAutomatic = word::kAutoColor;
constexpr std::int32_t kGreen = 0x00FF00;
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::u16string_view kMarkFont = u"Times New Roman";

std::int32_t ConfiguredColour(std::u16string_view key, std::int32_t fallback) {
    return ini::IniFile(win::ProgramFile("config.ini")).ReadInteger(u"LabColor", key, fallback);
}

bool CompatibilityMode() {
    return ini::IniFile(win::ProgramFile("config.ini")).ReadBool(u"Other", u"jianrong", false);
}

// Routines whose failure the user sees, while the segment is still completed.
template <typename Step>
void ShowingFailure(Step&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        win::ShowErrorBox(error);
    }
}

}  // namespace

void SegmentWriter::Shade(int texture, std::int32_t foreground, std::int32_t background) {
    word::Selection& selection = application_.Selection();
    word::Font font = selection.Font();
    word::Shading shading = font.Shading();
    shading.SetTexture(texture);
    shading.SetForegroundPatternColor(foreground);
    shading.SetBackgroundPatternColor(background);
    word::Borders borders = font.Borders();
    borders.Item(1).SetLineStyle(word::wdLineStyleNone);
    borders.SetShadow(false);
    word::Options& options = application_.Options();
    options.DefaultBorderLineStyle = word::wdLineStyleSingle;
    options.DefaultBorderLineWidth = 4;
    options.DefaultBorderColor = kAutomatic;
    selection.MoveRight(word::wdCharacter, 1);
}

void SegmentWriter::FormatSourceSegment() {
    ShowingFailure([this] {
        Shade(word::wdTextureSolid, ConfiguredColour(u"LabSrc", kAutomatic), kAutomatic);
    });
}

void SegmentWriter::FormatTargetSegment() {
    ShowingFailure(
        [this] { Shade(word::wdTextureSolid, ConfiguredColour(u"LabTar", kGreen), kAutomatic); });
}

void SegmentWriter::ClearMarkFormatting() {
    Shade(word::wdTextureNone, kAutomatic, kWhite);
}

void SegmentWriter::TypeMark(const std::u16string& mark, bool clearFormattingFirst) {
    word::Selection& selection = application_.Selection();
    word::Font font = selection.Font();
    font.SetNameAscii(kMarkFont);
    font.SetNameOther(kMarkFont);
    if (clearFormattingFirst)
        selection.ClearFormatting();
    selection.TypeText(mark);
    // The whole mark is selected back, whatever the length of the name in it.
    selection.MoveLeft(word::wdCharacter, static_cast<long>(mark.size()), word::wdExtend);
    selection.Font().SetColor(kAutomatic);
    ClearMarkFormatting();
}

void SegmentWriter::TypeOpenMark() {
    ShowingFailure([this] { TypeMark(std::u16string(kOpenMark), false); });
}

void SegmentWriter::TypeMiddleMark(const std::u16string& engineName) {
    const std::u16string mark =
        std::u16string(kMiddleMarkStart) + engineName + std::u16string(kMiddleMarkEnd);
    // The mark is typed as it is: the system code page it has always passed through is UTF-8 on
    // Linux and keeps every character of the name.
    TypeMark(mark, false);
}

void SegmentWriter::TypeCloseMark() {
    ShowingFailure([this] { TypeMark(std::u16string(kCloseMark), CompatibilityMode()); });
}

void SegmentWriter::TypeTranslation(const std::u16string& translation) {
    word::Selection& selection = application_.Selection();
    selection.TypeText(translation);
    selection.MoveLeft(word::wdCharacter, static_cast<long>(translation.size()), word::wdExtend);
    selection.Font().SetHidden(false);
    FormatTargetSegment();
    selection.TypeText(u" ");
}

void SegmentWriter::StepOverFollowingBlank() {
    word::Selection& selection = application_.Selection();
    selection.MoveRight(word::wdCharacter, 1, word::wdExtend);
    // A hidden character there is no blank to step over.
    const std::u16string next = TextWithHidden(selection.Range());
    selection.MoveLeft(word::wdCharacter, 1, word::wdExtend);
    if (next == u" ")
        selection.MoveRight(word::wdCharacter, 1);
}

}  // namespace zudu
