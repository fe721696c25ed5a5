// The exported entry points of the capture library (capture_api.h).

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "capture/capture_api.h"
#include "capture/capture_settings.h"
#include "capture/mouse_hook.h"
#include "capture/primary_selection.h"
#include "capture/window_at_point.h"
#include "platform/text/utf8.h"

namespace {

using zudu::capture::Settings;

CaptureBool ToBool(bool value) {
    return value ? 1 : 0;
}

// The longest prefix of `utf8` that fits in `room` bytes without cutting a character.
std::size_t WholeCharacterPrefix(const std::string& utf8, std::size_t room) {
    if (utf8.size() <= room)
        return utf8.size();
    std::size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

}  // namespace

extern "C" {

CaptureWindow GetRealWindow(int32_t x, int32_t y) {
    zudu::win::XConnection connection;
    if (!connection.Ok())
        return 0;
    return zudu::capture::WindowAtPoint(connection, x, y);
}

CaptureBool GetWord(CaptureWindow, int32_t, int32_t, char* buffer, int32_t bufferSize,
                    int32_t* length) {
    if (length != nullptr)
        *length = 0;
    if (buffer == nullptr || bufferSize <= 0)
        return 0;
    buffer[0] = '\0';
    if (!Settings().wordCapture)
        return 0;
    const auto text = zudu::capture::ReadPrimarySelection();
    if (!text)
        return 0;
    const std::string utf8 = zudu::text::ToUtf8(*text);
    const std::size_t size = WholeCharacterPrefix(utf8, static_cast<std::size_t>(bufferSize) - 1);
    std::memcpy(buffer, utf8.data(), size);
    buffer[size] = '\0';
    if (length != nullptr)
        *length = static_cast<int32_t>(size);
    return 1;
}

CaptureBool GetRectWord(void) {
    return 0;
}

int32_t SetCapWndWidth(int32_t width) {
    return Settings().captureWindowWidth.exchange(width);
}

CaptureBool GetWordEnableCap(CaptureBool enable) {
    return ToBool(Settings().wordCapture.exchange(enable != 0));
}

CaptureBool GetWordIsCapEnable(void) {
    return ToBool(Settings().wordCapture);
}

CaptureBool SetMouseHook(CaptureWindow window) {
    return ToBool(zudu::capture::TheMouseHook().Start(window));
}

CaptureBool RemoveMouseHook(void) {
    return ToBool(zudu::capture::TheMouseHook().Stop());
}

CaptureBool MouseEnableCap(CaptureBool enable) {
    return ToBool(Settings().mouseCapture.exchange(enable != 0));
}

int32_t MouseSetDelay(int32_t milliseconds) {
    return Settings().mouseDelayMs.exchange(std::max<int32_t>(milliseconds, 0));
}

CaptureBool GetHighlightText(CaptureWindow, char16_t** text) {
    if (text == nullptr)
        return 0;
    const auto highlighted = zudu::capture::ReadPrimarySelection();
    if (!highlighted)
        return 0;
    auto* copy = static_cast<char16_t*>(std::malloc((highlighted->size() + 1) * sizeof(char16_t)));
    if (copy == nullptr)
        return 0;
    std::copy(highlighted->begin(), highlighted->end(), copy);
    copy[highlighted->size()] = u'\0';
    *text = copy;
    return 1;
}

void FreeHighlightText(char16_t* text) {
    std::free(text);
}

}  // extern "C"
