#pragma once

// "Let pending messages run" (Application.ProcessMessages): long walks on the user-interface
// thread call this between their steps. The user interface installs the real pump; without one
// the call does nothing, which is right for code that runs without a window.

#include <functional>

namespace zudu::win {

void SetMessagePump(std::function<void()> pump);
void ProcessMessages();

}  // namespace zudu::win
