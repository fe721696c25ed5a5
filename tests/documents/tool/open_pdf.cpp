// Opens a PDF document as the program does and holds it open until its standard input ends, so
// that a test can end this program as a user's desktop might (a signal, a kill) while the viewer
// shows the document.
//
//   open-pdf DOCUMENT
//
// Prints the viewer window's id in decimal, or 0 when the window did not come up, on a line of
// its own once the document is open. Exit status: 0 closed at the end of the input, 1 the
// document did not open, 2 a wrong command line.

#include <iostream>
#include <string>

#include "documents/file_convs_factory.h"
#include "documents/open_document.h"
#include "foundation/shared_state.h"
#include "platform/text/utf8.h"

int main(int argc, char** argv) {
    using namespace zudu;
    if (argc != 2) {
        std::cerr << "usage: open-pdf DOCUMENT\n";
        return 2;
    }
    OpenDocument(text::FromUtf8(argv[1]), 0);
    if (CurrentDocument == nullptr || CurrentDocument->FFile->FKind != kPdfKind)
        return 1;
    TFile& file = *CurrentDocument->FFile;
    std::cout << file.FViewerWnd << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    file.Close();
    delete CurrentDocument;
    CurrentDocument = nullptr;
    return 0;
}
