#pragma once

// The application's standard error report: an error that a handler leaves unhandled is shown to
// the user with its text, and the program goes on.

#include <exception>

namespace zudu {

void ShowApplicationError(const std::exception& error);

// Runs `handler`; an error it raises is reported as above.
template <typename Handler>
void RunReportingErrors(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowApplicationError(error);
    }
}

}  // namespace zudu
