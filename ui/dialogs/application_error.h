#pragma once

// The application's report of an unexpected error: its text in a box with the application's
// title and the error icon. The dialogs that let such an error pass on to the user call this.

#include <exception>

namespace zudu::ui {

void ShowApplicationError(const std::exception& error);

// Runs `handler`; an error it raises is reported as above, and the program goes on.
template <typename Handler>
void RunReportingErrors(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowApplicationError(error);
    }
}

}  // namespace zudu::ui
