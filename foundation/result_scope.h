#pragma once

// Where a worker's results may still go. A worker belongs to one query (or one attempt of the
// full-text walk): the result generation of its channel that was current when it was made. Once
// a newer generation of that channel has begun, or the worker has been told to stop, whatever it
// would still write is dropped, so a late worker never changes the lists that a later query or
// attempt fills.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "foundation/shared_state.h"

namespace zudu {

class ResultScope {
  public:
    // The generation that is current now, with no stop flag: for calls made on behalf of whatever
    // runs at this moment.
    static ResultScope Current(ResultChannel channel = ResultChannel::Lookup) {
        return ResultScope(channel, CurrentResultGeneration(channel));
    }

    ResultScope(ResultChannel channel, ResultGeneration generation,
                std::shared_ptr<const std::atomic<bool>> stopped = {})
        : channel_(channel), generation_(generation), stopped_(std::move(stopped)) {}

    ResultChannel Channel() const { return channel_; }
    ResultGeneration Generation() const { return generation_; }

    bool IsCurrent() const {
        return generation_ == CurrentResultGeneration(channel_) && !(stopped_ && stopped_->load());
    }

    // The same scope, which after every write also runs `followUp` under the same lock, so that
    // nobody sees the lists between the two.
    ResultScope WithFollowUp(std::function<void()> followUp) const {
        ResultScope scope = *this;
        scope.followUp_ = std::move(followUp);
        return scope;
    }

    // Runs `write` under the shared results' lock while this scope is current; returns whether it
    // ran. A writer that takes the ResultLists gets those of the scope's channel.
    template <typename Writer>
    bool Write(Writer&& write) const {
        std::lock_guard lock(SharedResultsMutex());
        if (!IsCurrent())
            return false;
        if constexpr (std::is_invocable_v<Writer, const ResultLists&>)
            write(SharedResultLists(channel_));
        else
            write();
        if (followUp_)
            followUp_();
        return true;
    }

  private:
    ResultChannel channel_;
    ResultGeneration generation_;
    std::shared_ptr<const std::atomic<bool>> stopped_;
    std::function<void()> followUp_;
};

}  // namespace zudu
