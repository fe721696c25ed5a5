// The PDF viewer that the program starts to show a PDF document, with the file's quoted full path
// as its whole command line. The program finds the viewer's window by its caption, embeds it, and
// ends the viewer by asking that window to close.

#include <QApplication>
#include <string>
#include <vector>

#include "platform/win/pdf_viewer_name.h"
#include "viewer/command_line.h"
#include "viewer/focus_when_embedded.h"
#include "viewer/viewer_window.h"

int main(int argc, char* argv[]) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string documentPath = zudu::viewer::DocumentPathFromArguments(arguments);

    // Qt would take arguments such as "-style" or "-display" for itself; the command line is the
    // file's path and nothing else, so Qt sees none of it.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    // Qt takes the class of its windows' WM_CLASS from the application name.
    QApplication::setApplicationName(QString::fromLatin1(zudu::win::kPdfViewerWindowClass));

    zudu::viewer::FocusWhenEmbedded focusWhenEmbedded;
    zudu::viewer::ViewerWindow window(documentPath);
    window.show();
    return application.exec();
}
