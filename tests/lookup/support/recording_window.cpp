/*
 * Implements the test window and the reset between tests. Each Send snapshots the shared look-up
 * results under their own mutex and records the message code. It then runs the test's action
 * outside the window's lock, stores the snapshot and wakes WaitForKind. ResetLookupState clears
 * that same shared state.
 */
#include "tests/lookup/support/recording_window.h"

#include <algorithm>
#include <chrono>

#include "lookup/trans_base.h"

namespace zudu::testing {

std::intptr_t RecordingWindow::Send(const win::WindowMessage& message) {
    RecordedNotification notification;
    {
        // Copying under SharedResultsMutex keeps the recorded lists consistent with what the
        // worker had published at this notification.
        std::lock_guard lock(SharedResultsMutex());
        notification = RecordedNotification{LookupResultKind, LookupResultText, LookupResultArrived,
                                            WebTranResults,   MeanSecs,         QiyeResults};
    }
    // The action is copied under mutex_ but called without it, so the action can call
    // Notifications or OnNotification without deadlocking.
    std::function<void(const RecordedNotification&)> action;
    {
        std::lock_guard lock(mutex_);
        messages_.push_back(message.Message);
        action = action_;
    }
    if (action)
        action(notification);
    {
        std::lock_guard lock(mutex_);
        // The snapshot is stored only after the action returns, so WaitForKind sees a kind only
        // once that notification's action has finished.
        notifications_.push_back(std::move(notification));
    }
    arrived_.notify_all();
    return 0;
}

std::vector<RecordedNotification> RecordingWindow::Notifications() const {
    std::lock_guard lock(mutex_);
    return notifications_;
}

std::vector<std::int32_t> RecordingWindow::Kinds() const {
    std::vector<std::int32_t> kinds;
    // Notifications() returns a copy, so this loop holds no lock.
    for (const RecordedNotification& notification : Notifications()) {
        kinds.push_back(notification.Kind);
    }
    return kinds;
}

std::vector<std::u16string> RecordingWindow::Labels() const {
    std::vector<std::u16string> labels;
    for (const RecordedNotification& notification : Notifications()) {
        labels.push_back(notification.Label);
    }
    return labels;
}

std::vector<std::uint32_t> RecordingWindow::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

bool RecordingWindow::WaitForKind(std::int32_t kind) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before the first wait and after each wake-up. A kind recorded
    // before the call returns true at once; otherwise the result is false after 10 s.
    return arrived_.wait_for(lock, std::chrono::seconds(10), [&] {
        return std::any_of(notifications_.begin(), notifications_.end(),
                           [&](const RecordedNotification& n) { return n.Kind == kind; });
    });
}

void RecordingWindow::OnNotification(std::function<void(const RecordedNotification&)> action) {
    std::lock_guard lock(mutex_);
    action_ = std::move(action);
}

void ResetLookupState() {
    BeginResultGeneration();
    // The new generation is begun first; then the lists, flag, text, kind and session are emptied
    // together under the shared mutex.
    std::lock_guard lock(SharedResultsMutex());
    QiyeResults.clear();
    WebTranResults.clear();
    MeanSecs.clear();
    LookupResultArrived = false;
    LookupResultText.clear();
    LookupResultKind = 0;
    SessionId.clear();
    // The kept corpus dictionary belongs to the previous test's plug-in copy.
    delete VeskDictionaryEngine;
    // Nulled after the delete so the pointer never refers to freed memory.
    VeskDictionaryEngine = nullptr;
}

}  // namespace zudu::testing
