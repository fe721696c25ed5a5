// The help program that the Help menu starts.

#include <QApplication>

#include "help/user_guide_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const auto window = zudu::help::MakeUserGuideWindow();
    window->show();
    return application.exec();
}
