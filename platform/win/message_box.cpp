#include "platform/win/message_box.h"

#include <mutex>

#include "platform/win/debug_output.h"

namespace zudu::win {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<MessageBoxSink>& InstalledSink() {
    static std::shared_ptr<MessageBoxSink> sink;
    return sink;
}

int DefaultAnswer(std::uint32_t flags) {
    switch (flags & kMessageBoxButtonMask) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        default:
            return IDOK;
    }
}

}  // namespace

std::shared_ptr<MessageBoxSink> SetMessageBoxSink(std::shared_ptr<MessageBoxSink> sink) {
    std::lock_guard lock(SinkMutex());
    std::swap(InstalledSink(), sink);
    return sink;
}

int ShowMessageBox(const std::u16string& text, const std::u16string& caption, std::uint32_t flags) {
    std::shared_ptr<MessageBoxSink> sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = InstalledSink();
    }
    if (sink)
        return sink->Show(MessageBoxRequest{caption, text, flags});
    OutputDebugLine(u"[" + caption + u"] " + text);
    return DefaultAnswer(flags);
}

}  // namespace zudu::win
