#pragma once

// How the main window hears from the look-up workers: their notifications arrive through the
// process's notification window, which outlives the form.

#include <functional>

#include "platform/win/window_messages.h"

namespace zudu {

class TFrmMain;

// Runs on the user-interface thread for each notification that a look-up is done.
using LookupDoneHandler = std::function<void(const win::WindowMessage&)>;

// From now on the workers' notifications go to `onLookupDone` (the window's WMLookupDone).
void ConnectLookupMessages(const TFrmMain& window, LookupDoneHandler onLookupDone);

// The window takes nothing more: running look-up workers are stopped, and a notification that is
// still on its way reaches nothing. Safe to call more than once.
void DisconnectLookupMessages(const TFrmMain& window);

}  // namespace zudu
