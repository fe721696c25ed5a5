#include "platform/win/message_pump.h"

#include <mutex>

namespace zudu::win {
namespace {

struct Pump {
    std::mutex mutex;
    std::function<void()> run;
};

Pump& InstalledPump() {
    static Pump pump;
    return pump;
}

}  // namespace

void SetMessagePump(std::function<void()> pump) {
    std::lock_guard lock(InstalledPump().mutex);
    InstalledPump().run = std::move(pump);
}

void ProcessMessages() {
    std::function<void()> run;
    {
        std::lock_guard lock(InstalledPump().mutex);
        run = InstalledPump().run;
    }
    if (run)
        run();
}

}  // namespace zudu::win
