#pragma once

// How the main window hears from the look-up workers: their notifications arrive through the
// process's notification window, which outlives the form.

namespace zudu {

class TFrmMain;

// From now on the workers' notifications go to the window's WMLookupDone.
void ConnectLookupMessages(TFrmMain& window);

// The window takes nothing more: running look-up workers are stopped, and a notification that is
// still on its way reaches nothing. Safe to call more than once.
void DisconnectLookupMessages(const TFrmMain& window);

}  // namespace zudu
