#pragma once

// The switches of the capture library. The entry points set them from the program's thread and
// the mouse hook reads them on its own, so each is atomic.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace zudu::capture {

struct CaptureSettings {
    std::atomic<bool> wordCapture{false};
    // A hook that is installed captures until told otherwise.
    std::atomic<bool> mouseCapture{true};
    std::atomic<std::int32_t> mouseDelayMs{500};
    std::atomic<std::int32_t> captureWindowWidth{0};

    std::chrono::milliseconds MouseDelay() const {
        return std::chrono::milliseconds(mouseDelayMs.load());
    }
};

// The one set of switches of the loaded library.
CaptureSettings& Settings();

}  // namespace zudu::capture
