#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/word/memory_reuse.h"
#include "platform/word_view/word_view.h"
#include "ui/program/program_entry.h"
#include "ui/widgets/font_language.h"
#include "ui/widgets/qt_message_box.h"

int main(int argc, char** argv) {
    // A desktop program needs a display; say so plainly rather than let the toolkit abort.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0') &&
        std::getenv("QT_QPA_PLATFORM") == nullptr) {
        std::fputs(
            "zudu: no display found (DISPLAY is not set). Start the program inside a "
            "desktop session, or under a virtual X server, e.g. xvfb-run -a.\n",
            stderr);
        return 1;
    }
    // Documents and the PDF viewer are embedded as X11 windows; under Wayland that takes XWayland.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && display != nullptr && *display != '\0')
        setenv("QT_QPA_PLATFORM", "xcb", 0);
    zudu::word::KeepFreedMemoryForTheNextDocument();
    zudu::ui::ChooseFontsForProgramLanguage();
    QApplication app(argc, argv);
    zudu::ui::InstallQtPlatform();
    zudu::word_view::InstallWordViews();
    return zudu::RunProgram(app);
}
