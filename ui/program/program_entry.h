#pragma once

// The program from its start to its end: one instance at a time, the login, the data module and
// the main window, then the message loop.

class QApplication;

namespace zudu {

// The name of the application, of its main window and of the single-instance lock.
inline constexpr char kApplicationTitle[] = "zudu";

// Runs the program in `app` and returns the process's exit code. Message boxes and the message
// pump are those installed before the call.
int RunProgram(QApplication& app);

}  // namespace zudu
