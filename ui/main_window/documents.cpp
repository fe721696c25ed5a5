// The document commands of the main window: lock and unlock, new, open, save and exit, with their
// menu items; settings, help and About; the hidden copy-reading button.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "documents/file_convs_factory.h"
#include "documents/open_document.h"
#include "documents/paragraph_marks_removal.h"
#include "documents/word/document_password.h"
#include "documents/working_folder.h"
#include "foundation/lab_table.h"
#include "foundation/shared_state.h"
#include "platform/text/utf8.h"
#include "platform/win/error_box.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/win/program_folder.h"
#include "platform/win/start_program.h"
#include "platform/word/application.h"
#include "ui/dialogs/application_error.h"
#include "ui/dialogs/frm_config.h"
#include "ui/dialogs/tf_about.h"
#include "ui/main_window/current_document.h"
#include "ui/main_window/frm_main.h"
#include "ui/widgets/file_dialog_filter.h"
#include "ui/widgets/rich_view_edit.h"

namespace zudu {
namespace {

constexpr char16_t kReplaceQuestion[] =
    u"程序要关闭当前文档，如需保存稿件状态，请先点击'保存'按钮\n\r您是否要继续？";
constexpr char16_t kOverwriteQuestion[] = u"您要保存的文件名已经存在，您是否要覆盖？";
constexpr char16_t kHelpProgram[] = u"zudu工具帮助";

bool AskYesNo(const std::u16string& question) {
    return win::ShowMessageBox(question, u"zudu", win::MB_YESNO | win::MB_ICONQUESTION) ==
           win::IDYES;
}

std::filesystem::path PathOf(const QString& name) {
    return std::filesystem::path(name.toStdString());
}

// No back-end opens files of this kind: the user is told which kind that is.
std::string UnsupportedTypeMessage(const std::filesystem::path& chosen) {
    const std::string fileName = chosen.filename().string();
    const std::u16string extension = PathExtension(text::FromUtf8(fileName));
    if (extension.empty())
        return "无法打开没有扩展名的文件“" + fileName + "”：程序只能按扩展名识别文档的类型。";
    return "无法打开“" + text::ToUtf8(extension) + "”类型的文件“" + fileName + "”。";
}

}  // namespace

// --- Lock ---

void TFrmMain::btn_lockClick() {
    if (InPdfMode())
        return;
    RequireCurrentFile();
    SetLockState(!CaptionSaysLocked());
}

void TFrmMain::N12Click() {
    btn_lockClick();
}

// --- New document ---

void TFrmMain::btn_NewDocClick() {
    // The command ends unlocked: the picture for that is made sure of before anything changes.
    const QIcon unlockedPicture = CaptionSaysLocked() ? LockButtonPicture(false) : QIcon();
    if (InWordMode() && DocumentHasText() && AskYesNo(kReplaceQuestion))
        LoadBlankDocument();
    if (InPdfMode())
        LoadBlankDocument();
    if (CaptionSaysLocked()) {
        RequireCurrentFile();
        ApplyLockState(false, unlockedPicture);
    }
}

void TFrmMain::N5Click() {
    btn_NewDocClick();
}

void TFrmMain::LoadBlankDocument() {
    ReloadSample(QStringLiteral("正在装载空白文档，请稍后......"), true);
}

void TFrmMain::ReloadSample(const QString& status, bool clearFullyTranslated) {
    Timer3->stop();
    try {
        SetStatusPanel(0, status);
        win::ProcessMessages();
        if (InWordMode()) {
            TFile& file = RequireCurrentFile();
            file.Unprotect(DocumentPassword());
            // The working copy is saved before the sample replaces it in the same engine, whose
            // view stays embedded.
            file.FWordApp->ActiveDocument().Close(true);
            win::ProcessMessages();
            LoadSampleDocument(false);
            EmbedViewerWindow(Panel1);
        }
        if (InPdfMode()) {
            CloseCurrentDocument(RequireCurrentFile());
            win::ProcessMessages();
            LoadSampleDocument(true);
            win::ProcessMessages();
            EmbedViewerWindow(Panel1);
        }
        SelectionPolling = false;
    } catch (const std::exception&) {
        // The final steps below run all the same.
    }
    if (clearFullyTranslated)
        FullyTranslated = false;
    try {
        RequireCurrentFile().Show();
    } catch (const std::exception&) {
    }
    Timer3->start();
    SetStatusPanel(0, QString());
}

// --- Open ---

void TFrmMain::btn_OpenFileClick() {
    QWidget* const queryControls[] = {cmb_Lan, btn_search, rve_t, rve_e};
    for (QWidget* control : queryControls)
        control->setEnabled(false);
    try {
        bool hasText = false;
        try {
            hasText = DocumentHasText();
        } catch (const std::exception&) {
        }
        if (!hasText || AskYesNo(kReplaceQuestion))
            OpenChosenDocument();
    } catch (const std::exception& error) {
        ui::ShowApplicationError(error);
    }
    for (QWidget* control : queryControls)
        control->setEnabled(true);
}

void TFrmMain::N2Click() {
    btn_OpenFileClick();
}

void TFrmMain::OpenChosenDocument() {
    QFileDialog* dialog = OpenDialog();
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const std::filesystem::path chosen = PathOf(dialog->selectedFiles().first());
    // The working folder is emptied before the copy is made: a file in it would be lost.
    if (LiesInWorkingFolder(chosen)) {
        win::ShowMessageBox(u"“" + text::FromUtf8(chosen.filename().string()) +
                                u"”位于程序的工作文件夹中，打开文档时该文件夹会被清空。\n"
                                u"请先把它复制到其他文件夹，再从那里打开。",
                            u"zudu", win::MB_ICONWARNING);
        return;
    }
    // The open ends locked, or on the unlocked sample when it fails: both pictures are made sure
    // of before the current document is closed.
    const QIcon lockedPicture = LockButtonPicture(true);
    const QIcon unlockedPicture = LockButtonPicture(false);
    SetStatusPanel(0, QStringLiteral("正在重新装载稿件，请稍后......"));
    win::ProcessMessages();
    if (InWordMode())
        RequireCurrentFile().Unprotect(DocumentPassword());
    if (TFile* file = CurrentFile())
        CloseCurrentDocument(*file);
    Timer1->stop();
    Timer3->stop();
    try {
        EmptyWorkingFolder();
        const std::filesystem::path copy = CopyIntoWorkingFolder(chosen);
        OpenDocument(text::FromUtf8(copy.string()), 0);
        if (CurrentFile() == nullptr)
            throw std::runtime_error(UnsupportedTypeMessage(chosen));
        TFile& file = RequireCurrentFile();
        if (file.FKind.empty())
            throw std::runtime_error("文档“" + chosen.filename().string() + "”无法打开。");
        if (InWordMode()) {
            Timer4->stop();
            file.DisableCommandBars();
            ApplyLockState(true, lockedPicture);
            Timer1->start();
        } else {
            // Nothing in a PDF is locked, and the lock button says so.
            ApplyLockState(false, unlockedPicture);
        }
        ClearLabTable();
        file.Show();
        EmbedViewerWindow(Panel1);
        if (InPdfMode())
            Timer4->start();
        FullyTranslated = false;
    } catch (const std::exception& error) {
        win::ShowErrorBox(error, win::MB_ICONERROR);
        try {
            LoadSampleDocument(true);
            ApplyLockState(false, unlockedPicture);
            // The sample is shown and embedded as at start, so the window never stays empty.
            RequireCurrentFile().Show();
            EmbedViewerWindow(Panel1);
        } catch (const std::exception&) {
        }
    }
    Timer1->start();
    Timer3->start();
    SetStatusPanel(0, QString());
}

// --- Save ---

void TFrmMain::btn_saveClick() {
    try {
        if (InPdfMode() || !DocumentHasText())
            return;
        const std::u16string extension = PathExtension(RequireCurrentFile().FFileName);
        QFileDialog* dialog = SaveDialog();
        dialog->setNameFilter(ui::FileDialogFilter(u"支持文档|*" + extension));
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return;
        std::u16string target = dialog->selectedFiles().first().toStdU16String();
        if (PathExtension(target).empty())
            target += extension;
        if (std::filesystem::exists(PathOf(QString::fromStdU16String(target)))) {
            if (AskYesNo(kOverwriteQuestion))
                SaveDocumentCopy(text::ToUtf8(target));
        } else {
            SaveDocumentCopy(text::ToUtf8(target));
        }
    } catch (const std::exception&) {
    }
}

void TFrmMain::N7Click() {
    btn_saveClick();
}

void TFrmMain::SaveDocumentCopy(const std::string& target) {
    const std::u16string title = QApplication::applicationName().toStdU16String();
    try {
        TFile& file = RequireCurrentFile();
        file.Save();
        const std::filesystem::path workingCopy =
            WorkingFolder() / std::filesystem::path(text::ToUtf8(file.FFileName)).filename();
        std::error_code error;
        std::filesystem::copy_file(workingCopy, target,
                                   std::filesystem::copy_options::overwrite_existing, error);
        win::ShowMessageBox(error ? u"保存失败！" : u"保存成功！", title);
    } catch (const std::exception&) {
        win::ShowMessageBox(u"保存失败！", title);
    }
}

// --- Exit, settings, help, About ---

void TFrmMain::Button1Click() {
    close();
}

void TFrmMain::N3Click() {
    close();
}

void TFrmMain::N14Click() {
    close();
}

void TFrmMain::N8Click() {
    ui::TFrmConfig dialog(this);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.exec();
}

void TFrmMain::N10Click() {
    const std::filesystem::path program = win::ProgramFile(text::ToUtf8(kHelpProgram));
    if (std::filesystem::exists(program))
        win::StartProgram(program, {});
}

void TFrmMain::N11Click() {
    ui::TfAbout dialog(this);
    dialog.exec();
}

// --- Copy reading ---

void TFrmMain::SpeedButton1Click() {
    SelectionPolling = false;
    TFile& file = RequireCurrentFile();
    file.Unprotect(DocumentPassword());
    RemoveParagraphMarks();
    file.Protect(DocumentPassword());
    SelectionPolling = false;
}

void TFrmMain::LoadDefaultReader() {
    ReloadSample(QStringLiteral("正在装载默认阅读器，请稍后......"), false);
    btn_copyRead->setText(QStringLiteral("开始阅读"));
}

}  // namespace zudu
