#include "ui/main_window/lookup_messages.h"

#include <utility>

#include "foundation/shared_state.h"
#include "ui/main_window/notification_window.h"

namespace zudu {

void ConnectLookupMessages(const TFrmMain& window, LookupDoneHandler onLookupDone) {
    auto handler = [onLookupDone = std::move(onLookupDone)](const win::WindowMessage& message) {
        if (message.Message == win::WM_CHILDACTIVATE)
            onLookupDone(message);
        return std::intptr_t{0};
    };
    NotificationWindow::Instance().Attach(&window, std::move(handler));
}

void DisconnectLookupMessages(const TFrmMain& window) {
    NotificationWindow::Instance().Detach(&window);
    for (const std::shared_ptr<AbandonableWorker>& worker : LookupThreads) {
        if (worker)
            worker->Abandon();
    }
}

}  // namespace zudu
