#pragma once

// The completion list under a file dialog's name box is a window of its own. When Enter in the
// name box accepts the dialog while the list is showing, Qt hides the dialog but leaves the list
// on the screen, over whatever the command then shows, until the next click somewhere.

class QFileDialog;

namespace zudu::ui {

// Has the dialog's completion lists close whenever the dialog does.
void CloseCompletionWithDialog(QFileDialog& dialog);

}  // namespace zudu::ui
