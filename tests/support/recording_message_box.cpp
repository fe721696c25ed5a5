#include "tests/support/recording_message_box.h"

namespace zudu::testing {

class RecordingMessageBoxes::Sink : public win::MessageBoxSink {
  public:
    explicit Sink(int answer) : answer_(answer) {}

    int Show(const win::MessageBoxRequest& request) override {
        std::lock_guard lock(mutex_);
        shown_.push_back(request);
        return answer_;
    }

    mutable std::mutex mutex_;
    std::vector<win::MessageBoxRequest> shown_;
    int answer_;
};

RecordingMessageBoxes::RecordingMessageBoxes(int answer)
    : sink_(std::make_shared<Sink>(answer)), previous_(win::SetMessageBoxSink(sink_)) {}

RecordingMessageBoxes::~RecordingMessageBoxes() {
    win::SetMessageBoxSink(previous_);
}

std::vector<win::MessageBoxRequest> RecordingMessageBoxes::Shown() const {
    std::lock_guard lock(sink_->mutex_);
    return sink_->shown_;
}

void RecordingMessageBoxes::SetAnswer(int answer) {
    std::lock_guard lock(sink_->mutex_);
    sink_->answer_ = answer;
}

}  // namespace zudu::testing
