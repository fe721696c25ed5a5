#pragma once

// A window that receives the look-up worker's notifications: it records each one together with
// what the shared lists held at that moment, as the main window would draw it, and can run a
// test's action while the worker waits for it.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/shared_state.h"
#include "platform/win/window_messages.h"

namespace zudu::testing {

struct RecordedNotification {
    std::int32_t Kind = -1;
    std::u16string Label;
    bool Arrived = false;
    TWebTranResultArr WebTranResults;
    PMeanSecArr MeanSecs;
    TQiyeResultArr QiyeResults;
};

class RecordingWindow : public win::MessageWindow {
  public:
    std::intptr_t Send(const win::WindowMessage& message) override;

    std::vector<RecordedNotification> Notifications() const;
    std::vector<std::int32_t> Kinds() const;
    std::vector<std::u16string> Labels() const;
    std::vector<std::uint32_t> Messages() const;

    // Waits (at most 10 s) for a notification of this kind.
    bool WaitForKind(std::int32_t kind);

    // Runs inside every notification, on the worker's thread, while the worker waits.
    void OnNotification(std::function<void(const RecordedNotification&)> action);

  private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<RecordedNotification> notifications_;
    std::vector<std::uint32_t> messages_;
    std::function<void(const RecordedNotification&)> action_;
};

// Starts a new query as the main window does: a new result generation, the lists emptied.
void ResetLookupState();

}  // namespace zudu::testing
