#pragma once

// Numbers the automation surface speaks, with the values its callers pass.

#include <cstdint>

namespace zudu::word {

// Colours are 0x00BBGGRR; automatic is its own value.
inline constexpr std::int32_t kAutoColor = static_cast<std::int32_t>(0xFF000000u);
// What a property of a range reads when the range mixes several values.
inline constexpr std::int32_t kUndefined = 9999999;

enum Unit : int {
    wdCharacter = 1,
    wdWord = 2,
    wdSentence = 3,
    wdParagraph = 4,
    wdLine = 5,
    wdStory = 6,
};

enum MovementType : int { wdMove = 0, wdExtend = 1 };

enum ProtectionType : int {
    wdNoProtection = -1,
    wdAllowOnlyRevisions = 0,
    wdAllowOnlyComments = 1,
    wdAllowOnlyFormFields = 2,
    wdAllowOnlyReading = 3,
};

enum FindWrap : int { wdFindStop = 0, wdFindContinue = 1, wdFindAsk = 2 };
enum ReplaceKind : int { wdReplaceNone = 0, wdReplaceOne = 1, wdReplaceAll = 2 };

inline constexpr int wdTextureNone = 0;
inline constexpr int wdTextureSolid = 1000;
inline constexpr int wdLineStyleNone = 0;
inline constexpr int wdLineStyleSingle = 1;

inline constexpr int wdFieldEmpty = -1;
inline constexpr int wdFieldTOC = 13;

inline constexpr int msoAutoShape = 1;
inline constexpr int msoPicture = 13;
inline constexpr int msoTextBox = 17;

inline constexpr int wdInlineShapePicture = 3;

inline constexpr int wdFormatDocument = 0;
inline constexpr int wdFormatHTML = 8;
inline constexpr int wdFormatFilteredHTML = 10;

inline constexpr int wdPrintView = 3;
inline constexpr int wdWebView = 6;

}  // namespace zudu::word
