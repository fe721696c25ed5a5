#pragma once

// Prints a look-up as it goes: every notification (code and label), each dictionary's senses with
// its notification and, at the end, the corpus hits and the engines' answers, one line each, in
// UTF-8.

#include <condition_variable>
#include <mutex>
#include <ostream>

#include "platform/win/window_messages.h"

namespace zudu::tools {

class PrintingWindow : public win::MessageWindow {
  public:
    explicit PrintingWindow(std::ostream& out) : out_(out) {}

    std::intptr_t Send(const win::WindowMessage& message) override;

    // Waits until the look-up reported its end (code 3) or the time ran out.
    bool WaitForEnd(std::chrono::milliseconds timeout);

  private:
    std::ostream& out_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool end_ = false;
};

// The senses of the dictionary that has just notified.
void PrintSenses(std::ostream& out);

// The corpus hits and the engines' answers as they stand.
void PrintResultLists(std::ostream& out);

}  // namespace zudu::tools
