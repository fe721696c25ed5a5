#pragma once

// The help program's window: the user guide, one tab per language. The program's texts are
// Chinese whatever the desktop's language, so the Chinese guide is the first tab and the one shown.

#include <QTabWidget>
#include <memory>

namespace zudu::help {

std::unique_ptr<QTabWidget> MakeUserGuideWindow();

}  // namespace zudu::help
