#pragma once

// The message boxes and the message pump of the core, shown and run by Qt: a box is a
// QMessageBox on the user-interface thread (a worker waits for the answer to a question, but not
// for a box that only informs), and "let pending
// messages run" processes Qt's pending events.

namespace zudu::ui {

// Installs both for the running QApplication, with Qt's own texts in Chinese and the Chinese
// locale as the default one.
void InstallQtPlatform();

}  // namespace zudu::ui
