#include "ui/main_window/lookup_messages.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>

#include "foundation/shared_state.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/notification_window.h"

namespace zudu {
namespace {

// Hands the capture library's client messages for the window to its WndProc. Qt still handles
// every message after it, as the inherited window procedure would.
class CaptureMessageFilter : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit CaptureMessageFilter(TFrmMain& window) : QObject(&window), window_(&window) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || window_.isNull())
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->format != 32 || client->window != static_cast<xcb_window_t>(window_->winId()))
            return false;
        window_->WndProc(win::WindowMessage{client->type, client->data.data32[0],
                                            static_cast<std::intptr_t>(client->data.data32[1])});
        return false;
    }

  private:
    QPointer<TFrmMain> window_;
};

}  // namespace

void ConnectLookupMessages(TFrmMain& window) {
    new CaptureMessageFilter(window);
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
