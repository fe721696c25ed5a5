#pragma once

// The test program's one QApplication (see qt_environment.cpp), and the suites that need an X
// server of their own for it.

namespace zudu::testing {

// Marks a suite whose tests own the PRIMARY selection or give windows the input focus. On the
// display every test shares they would meet other programs' highlights and focus changes, so a
// run of such suites alone (as CTest runs one test per process) gets an X server of its own.
// Returns true, to be kept in a namespace-scope constant of the suite's file.
bool RunOnOwnDisplay(const char* suiteName);

// Marks a suite whose windows must behave as on a translator's desktop, where a window manager
// decides focus, stacking and placement: its tests run on an X server of their own with openbox.
// Returns true, as RunOnOwnDisplay does.
bool RunOnOwnDesktop(const char* suiteName);

}  // namespace zudu::testing
