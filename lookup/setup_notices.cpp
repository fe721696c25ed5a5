/*
 * Logs every not-set-up message, but shows the information box for a library only when that
 * message differs from the last one recorded for it. The record is one mutex-guarded map shared by
 * all callers, and the two Forget functions clear entries so that the next notice is shown again.
 */
#include "lookup/setup_notices.h"

#include <map>
#include <mutex>

#include "foundation/shared_state.h"
#include "platform/win/message_box.h"

namespace zudu {
namespace {

// Per library, the message the reader has been told. Several workers may ask at once.
struct ToldMessages {
    std::mutex mutex;
    std::map<std::u16string, std::u16string> told;
};

ToldMessages& Told() {
    static ToldMessages messages;
    return messages;
}

}  // namespace

void NoticeNotSetUp(const std::u16string& library, const std::u16string& message) {
    WriteDiagnosticLine(library + u": " + message);
    {
        std::lock_guard lock(Told().mutex);
        auto [entry, first] = Told().told.try_emplace(library, message);
        if (!first && entry->second == message)
            return;
        entry->second = message;
    }
    // The box is shown after the lock is released, so other workers asking at the same time are
    // not held while the reader answers it.
    win::ShowMessageBox(message, u"zudu", win::MB_OK | win::MB_ICONINFORMATION);
}

void ForgetNotSetUp(const std::u16string& library) {
    std::lock_guard lock(Told().mutex);
    Told().told.erase(library);
}

void ForgetAllNotSetUp() {
    std::lock_guard lock(Told().mutex);
    Told().told.clear();
}

}  // namespace zudu
