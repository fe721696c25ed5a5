#pragma once

// Where a worker's results may still go. A worker belongs to one query (or one attempt of the
// full-text walk): the result generation that was current when it was made. Once a newer
// generation has begun, or the worker has been told to stop, whatever it would still write is
// dropped, so a late worker never changes the lists that a later query or attempt fills.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "foundation/shared_state.h"

namespace zudu {

class ResultScope {
  public:
    // The generation that is current now, with no stop flag: for calls made on behalf of whatever
    // runs at this moment.
    static ResultScope Current() { return ResultScope(CurrentResultGeneration()); }

    explicit ResultScope(ResultGeneration generation,
                         std::shared_ptr<const std::atomic<bool>> stopped = {})
        : generation_(generation), stopped_(std::move(stopped)) {}

    ResultGeneration Generation() const { return generation_; }

    bool IsCurrent() const {
        return generation_ == CurrentResultGeneration() && !(stopped_ && stopped_->load());
    }

    // The same scope, which after every write also runs `followUp` under the same lock, so that
    // nobody sees the lists between the two.
    ResultScope WithFollowUp(std::function<void()> followUp) const {
        ResultScope scope = *this;
        scope.followUp_ = std::move(followUp);
        return scope;
    }

    // Runs `write` under the shared results' lock while this scope is current; returns whether it
    // ran.
    template <typename Writer>
    bool Write(Writer&& write) const {
        std::lock_guard lock(SharedResultsMutex());
        if (!IsCurrent())
            return false;
        write();
        if (followUp_)
            followUp_();
        return true;
    }

  private:
    ResultGeneration generation_;
    std::shared_ptr<const std::atomic<bool>> stopped_;
    std::function<void()> followUp_;
};

}  // namespace zudu
