#include "ui/main_window/notification_window.h"

#include <QCoreApplication>
#include <QThread>

namespace zudu {

NotificationWindow& NotificationWindow::Instance() {
    // Never destroyed: workers that outlive the window may still call it while the process ends.
    static auto* instance = new NotificationWindow();
    return *instance;
}

void NotificationWindow::Attach(const void* owner, Handler handler) {
    owner_ = owner;
    handler_ = std::move(handler);
    attached_ = true;
}

void NotificationWindow::Detach(const void* owner) {
    if (owner != owner_)
        return;
    attached_ = false;
    owner_ = nullptr;
    handler_ = nullptr;
}

std::intptr_t NotificationWindow::Deliver(const win::WindowMessage& message) {
    if (!attached_ || !handler_)
        return 0;
    return handler_(message);
}

std::intptr_t NotificationWindow::Send(const win::WindowMessage& message) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!attached_ || application == nullptr)
        return 0;
    if (QThread::currentThread() == application->thread())
        return Deliver(message);
    std::intptr_t answer = 0;
    QMetaObject::invokeMethod(
        application, [&] { answer = Deliver(message); }, Qt::BlockingQueuedConnection);
    return answer;
}

}  // namespace zudu
