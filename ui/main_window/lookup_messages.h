#pragma once

// How the main window hears from the look-up workers and from the capture library: the workers'
// notifications arrive through the process's notification window, the capture library's
// registered messages as X11 client messages to the window.

namespace zudu {

class TFrmMain;

// From now on notifications go to the window's WMLookupDone and capture messages to its WndProc.
void ConnectLookupMessages(TFrmMain& window);

// The window takes nothing more: running look-up workers are stopped, and a notification that is
// still on its way reaches nothing. Safe to call more than once.
void DisconnectLookupMessages(const TFrmMain& window);

}  // namespace zudu
