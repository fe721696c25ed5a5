#pragma once

// The names of the two registered messages that the capture library sends to the window handed
// to SetMouseHook, and the mark in the highlight message's wParam.

#include <cstdint>

namespace zudu::capture {

inline constexpr char kMouseHookCaptureMessageName[] =
    "MOUSEHOOK_CAPTUREOK_MSG-{00000000-0000-0000-0000-000000000000}";
inline constexpr char kHighlightCaptureMessageName[] =
    "HIGHLIGHT_CAPTUREOK_MSG_KEMO_V1-{00000000-0000-0000-0000-000000000000}";

// The top four bits of the highlight message's wParam: 2 for text highlighted with the mouse.
inline constexpr std::uint32_t kHighlightKindMask = 0xF0000000;
inline constexpr std::uint32_t kHighlightKindText = 0x20000000;

}  // namespace zudu::capture
