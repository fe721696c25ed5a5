#include "documents/word/word_file.h"

#include <exception>
#include <filesystem>

#include "platform/text/utf8.h"
#include "platform/win/error_box.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/win/program_folder.h"
#include "platform/word/application.h"
#include "platform/word/word_error.h"

namespace zudu {
namespace {

std::filesystem::path FilePath(const std::u16string& path) {
    return std::filesystem::path(text::ToUtf8(path));
}

}  // namespace

std::unique_ptr<word::Application> TWordFile::CreateWordApplication() {
    return std::make_unique<word::Application>();
}

word::Application& TWordFile::WordApp() {
    if (!FWordApp)
        throw word::WordError("文档引擎没有运行。");
    return *FWordApp;
}

word::Selection& TWordFile::Selection() {
    return WordApp().Selection();
}

void TWordFile::Open() {
    win::ProcessMessages();
    try {
        FWordApp = CreateWordApplication();
        win::ProcessMessages();
    } catch (const std::exception&) {
        win::ShowMessageBox(kWordMissingMessage, u"zudu", win::MB_OK);
    }
    win::ProcessMessages();
    FDocument = &WordApp().Documents().Open(FilePath(FFilePath + FFileName), false);
    win::ProcessMessages();
    FVersion = WordApp().Version();
    FWindowCaption = WordApp().ActiveWindow().Caption() + u" - Microsoft Word";
    FKind = kWordKind;
}

void TWordFile::Close() {
    try {
        win::ProcessMessages();
        if (FDocument == nullptr)
            throw word::WordError("没有打开的文档。");
        FDocument->Close(true);
        win::ProcessMessages();
        win::ProcessMessages();
        WordApp().Quit(false);
        // The document belongs to the application: both go together.
        FDocument = nullptr;
        FWordApp.reset();
    } catch (const std::exception&) {
        // Closing happens on the way to another document or out of the program; a failure here
        // has nobody left to tell.
    }
}

void TWordFile::Show() {
    WordApp().SetVisible(true);
}

void TWordFile::Protect(const std::u16string& password) {
    try {
        WordApp().ActiveDocument().Protect(word::wdAllowOnlyReading, false, password, false, false);
    } catch (const std::exception&) {
        // Already protected (or no document): it stays as it is.
    }
}

bool TWordFile::Unprotect(const std::u16string& password) {
    try {
        word::Document& document = WordApp().ActiveDocument();
        if (document.ProtectionType() != word::wdNoProtection)
            document.Unprotect(password);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TWordFile::Save() {
    WordApp().ActiveDocument().Save();
}

void TWordFile::SaveAs(const std::u16string& folder, const std::u16string& fileName) {
    WordApp().ChangeFileOpenDirectory(FilePath(folder));
    WordApp().ActiveDocument().SaveAs(FilePath(fileName), word::wdFormatDocument);
}

void TWordFile::SaveAsWebView() {
    WordApp().ChangeFileOpenDirectory(win::ProgramFile("file"));
    WordApp().ActiveDocument().SaveAs(FilePath(WordApp().Windows().Item(1).Caption() + u".htm"),
                                      word::wdFormatHTML);
    WordApp().ActiveWindow().View().SetType(word::wdWebView);
}

void TWordFile::CollapseSelection() {
    try {
        const long position = Selection().Range().Start();
        WordApp().ActiveDocument().Range(position, position).Select();
    } catch (const std::exception& error) {
        win::ShowErrorBox(error);
    }
}

}  // namespace zudu
