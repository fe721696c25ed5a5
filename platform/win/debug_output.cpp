#include "platform/win/debug_output.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/text/utf8.h"

namespace zudu::win {

void OutputDebugLine(std::u16string_view line) {
    static std::mutex outputMutex;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);

    std::string text = text::ToUtf8(line);
    // One diagnostic is one line, whatever the text holds.
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    std::lock_guard lock(outputMutex);
    std::fprintf(stderr, "%s.%03d zudu: %s\n", stamp, static_cast<int>(millis), text.c_str());
    std::fflush(stderr);
}

}  // namespace zudu::win
