#include "ui/main_window/lookup_messages.h"

#include "foundation/shared_state.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/notification_window.h"

namespace zudu {

void ConnectLookupMessages(TFrmMain& window) {
    NotificationWindow::Instance().Attach(
        &window, [&window](const win::WindowMessage& message) -> std::intptr_t {
            if (message.Message == win::WM_CHILDACTIVATE)
                window.WMLookupDone(message);
            return 0;
        });
}

void DisconnectLookupMessages(const TFrmMain& window) {
    NotificationWindow::Instance().Detach(&window);
    for (const std::shared_ptr<AbandonableWorker>& worker : LookupThreads) {
        if (worker)
            worker->Abandon();
    }
}

}  // namespace zudu
