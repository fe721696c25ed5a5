#include "lookup/done_event.h"

namespace zudu {

void DoneEvent::Signal() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    changed_.notify_all();
}

bool DoneEvent::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return signalled_; });
}

bool DoneEvent::Signalled() {
    std::lock_guard lock(mutex_);
    return signalled_;
}

}  // namespace zudu
