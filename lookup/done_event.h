#pragma once

// A manual-reset event: once signalled, every wait on it returns at once. The look-up worker
// signals its end with one, the timed translation of the full-text walk its answer.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zudu {

class DoneEvent {
  public:
    void Signal();
    // True when signalled within `timeout`.
    bool WaitFor(std::chrono::milliseconds timeout);
    bool Signalled();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
};

}  // namespace zudu
