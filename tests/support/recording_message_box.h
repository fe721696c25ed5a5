#pragma once

// A message-box sink for tests: records every box and answers with a preset answer. Installed for
// the lifetime of the object.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/message_box.h"

namespace zudu::testing {

class RecordingMessageBoxes {
  public:
    explicit RecordingMessageBoxes(int answer = win::IDOK);
    ~RecordingMessageBoxes();

    std::vector<win::MessageBoxRequest> Shown() const;
    void SetAnswer(int answer);

  private:
    class Sink;
    std::shared_ptr<Sink> sink_;
    std::shared_ptr<win::MessageBoxSink> previous_;
};

}  // namespace zudu::testing
