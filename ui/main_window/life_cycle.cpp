// The main window from start-up to shut-down: the sample document, the embedded document window,
// the capture library, the advertisement strip, the keep-alive and the close question.

#include <QApplication>
#include <QGuiApplication>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "capture/capture_messages.h"
#include "documents/file_convs_factory.h"
#include "documents/open_document.h"
#include "documents/word/document_password.h"
#include "documents/working_folder.h"
#include "foundation/lab_table.h"
#include "foundation/shared_state.h"
#include "lookup/capture_loader.h"
#include "lookup/engine_library.h"
#include "lookup/local_session.h"
#include "platform/ini/ini_file.h"
#include "platform/text/utf8.h"
#include "platform/win/error_box.h"
#include "platform/win/freed_memory.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/win/program_folder.h"
#include "platform/win/x_connection.h"
#include "platform/word/application.h"
#include "platform/word_view/word_view.h"
#include "server/file_manage.h"
#include "ui/dialogs/application_error.h"
#include "ui/dialogs/frm_start_wait.h"
#include "ui/main_window/current_document.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/lookup_messages.h"
#include "ui/widgets/advert_view.h"

namespace zudu {
namespace {

constexpr char16_t kSampleDocument[] = u"Test_Lorvan.doc";
constexpr std::chrono::milliseconds kStartUpSettled{1000};
// A container around another program's window is marked so that it is known as ours to free.
constexpr char kForeignContainer[] = "zuduForeignContainer";

std::u16string ConfigString(const std::u16string& section, const std::u16string& key) {
    return ini::IniFile(win::ProgramFile("config.ini")).ReadString(section, key, u"");
}

}  // namespace

void TFrmMain::FormCreate() {
    FClosing = false;
    std::unique_ptr<ui::TFrmStartWait> splash;
    std::optional<std::runtime_error> startUpError;
    try {
        splash = std::make_unique<ui::TFrmStartWait>();
        win::ProcessMessages();
        splash->show();
        win::ProcessMessages();
        FullyTranslated = false;
        SelectionPolling = true;
        SetStatusPanel(2, QString::fromStdU16String(StatusUserText));
        EmptyWorkingFolder();
        LoadSampleDocument(true);
        RequireCurrentFile().Show();
        EmbedViewerWindow(Panel1);
        if (InWordMode() && !SampleDocumentLoaded)
            RequireCurrentFile().Protect(DocumentPassword());
        FileManager = new TFileManage();
        ds_file = &FileManager->GetDataSet();
        KeepAliveTicks = 0;
        Timer3->start();
    } catch (const std::exception& error) {
        // Start-up stops at the failing step; the window opens with what was done, and the user
        // is told why it is not all there once the splash has gone.
        startUpError.emplace(error.what());
    }
    splash.reset();
    if (startUpError)
        ui::ShowApplicationError(*startUpError);
    LoadCaptureDll();
    const win::XConnection& x = win::XConnection::OfThisThread();
    if (x.Ok()) {
        MouseHookCaptureMsg = x.Intern(capture::kMouseHookCaptureMessageName);
        HighlightCaptureMsg = x.Intern(capture::kHighlightCaptureMessageName);
    }
    if (CaptureLibraryHandle != nullptr && SetMouseHook != nullptr)
        SetMouseHook(static_cast<CaptureWindow>(winId()));
    if (InPdfMode())
        Timer4->start();
    LoadAdvertPage();
    for (std::u16string engine : {u"TransBaidu", u"TransVesk", u"TransGoogle"})
        LoadEngineDll(engine);
    // Once the window has been drawn, what start-up dropped goes back to the system.
    QTimer::singleShot(kStartUpSettled, this, [] { win::ReturnFreedMemory(); });
}

void TFrmMain::LoadSampleDocument(bool newDocument) {
    ClearLabTable();
    EmptyWorkingFolder();
    const std::filesystem::path sample = win::ProgramFile(kSampleDocument);
    if (!std::filesystem::exists(sample))
        throw std::runtime_error("找不到示例文档“" + sample.string() + "”。");
    const std::filesystem::path copy = CopyIntoWorkingFolder(sample);
    if (newDocument) {
        OpenDocument(text::FromUtf8(copy.string()), 0);
    } else {
        TFile& file = RequireCurrentFile();
        if (!file.FWordApp)
            throw std::runtime_error("文档引擎没有运行。");
        file.FFileName = kSampleDocument;
        file.FDocument = &file.FWordApp->Documents().Open(copy, false);
    }
    SampleDocumentLoaded = true;
    btn_copyRead->setText(QStringLiteral("开始阅读"));
    SelectionPolling = false;
}

void TFrmMain::EmbedViewerWindow(QWidget* panel) {
    const TFile* file = CurrentFile();
    const QString caption =
        file != nullptr ? QString::fromStdU16String(file->FWindowCaption) : QString();
    QWidget* embedded = caption.isEmpty() ? nullptr : word_view::FindWordView(caption);
    win::WindowHandle handle = 0;
    if (embedded != nullptr) {
        // The document engine's view lives in this process: it becomes a child widget, which
        // also takes away its caption bar and system menu.
        embedded->setParent(panel, Qt::Widget);
        // A widget of this process draws in its window's native window; asking it for one of
        // its own would turn its siblings into native windows too.
        handle = embedded->window()->winId();
    } else if (!caption.isEmpty()) {
        handle = win::FindWindowByCaption(caption.toStdString());
        if (handle != 0) {
            win::RemoveWindowDecorations(handle);
            // Taken in only once the desktop's window manager has let go of it: one that still
            // held it would hide it again.
            win::TakeFromWindowManager(handle);
            QWindow* foreign = QWindow::fromWinId(handle);
            embedded = QWidget::createWindowContainer(foreign, panel);
            embedded->setProperty(kForeignContainer, true);
        }
    }
    if (embeddedWidget_ && embeddedWidget_ != embedded) {
        if (embeddedWidget_->property(kForeignContainer).toBool())
            embeddedWidget_->deleteLater();
        else
            embeddedWidget_->hide();
    }
    embeddedWidget_ = embedded;
    FEmbeddedWnd = handle;
    if (embedded != nullptr) {
        embedded->setGeometry(0, 0, panel->width(), panel->height());
        embedded->show();
    }
}

void TFrmMain::CloseCurrentDocument(TFile& file) {
    ReleaseForeignWindow();
    file.Close();
}

// A container hides the window it holds when it goes, by the window's id. Once the viewer has
// ended, its ids are free for the X server to hand out again, and the next viewer's window often
// gets the very same id: a container freed after that would hide the new document. So the
// container goes while its window still belongs to the viewer it was made for, and the X server
// has carried out its requests before the viewer is asked to end.
void TFrmMain::ReleaseForeignWindow() {
    if (!embeddedWidget_ || !embeddedWidget_->property(kForeignContainer).toBool())
        return;
    delete embeddedWidget_.data();
    FEmbeddedWnd = 0;
    QGuiApplication::sync();
}

void TFrmMain::Panel1Resize() {
    if (FEmbeddedWnd == 0 || !embeddedWidget_)
        return;
    try {
        embeddedWidget_->setGeometry(0, 0, Panel1->width(), Panel1->height());
    } catch (const std::exception& error) {
        win::ShowErrorBox(error);
    }
}

void TFrmMain::Timer3Timer() {
    try {
        webYahoo->setGeometry(1, webYahoo->y(), 0, 0);
        if (!InPdfMode())
            return;
        const QRect panel(0, 0, Panel1->width(), Panel1->height());
        if (embeddedWidget_ && FEmbeddedWnd == CurrentFile()->FViewerWnd) {
            if (embeddedWidget_->geometry() != panel)
                embeddedWidget_->setGeometry(panel);
        } else if (CurrentFile()->FViewerWnd != 0) {
            win::MoveWindow(CurrentFile()->FViewerWnd, 0, 0, panel.width(), panel.height());
        }
    } catch (const std::exception&) {
    }
}

void TFrmMain::Timer2Timer() {
    Timer2->stop();
    try {
        win::ProcessMessages();
        if (!SessionId.empty()) {
            ++KeepAliveTicks;
            if (KeepAliveTicks > 1200) {
                KeepLocalSession();
                KeepAliveTicks = 0;
            }
        }
    } catch (const std::exception&) {
    }
    Timer2->start();
}

void TFrmMain::FormShow() {
    std::u16string version;
    try {
        version = ConfigString(u"cfg", u"ver");
    } catch (const std::exception&) {
    }
    SetStatusPanel(1, QString::fromStdU16String(version));
}

void TFrmMain::LoadAdvertPage() {
    std::u16string address;
    try {
        address = ConfigString(u"guanggao", u"url");
        if (address.empty())
            address = text::FromUtf8(win::ProgramFile("Expand/ad.htm").string());
    } catch (const std::exception&) {
    }
    web_guanggao->Navigate(QString::fromStdU16String(address));
}

void TFrmMain::FormCloseQuery(bool& CanClose) {
    bool hasText = false;
    try {
        hasText = DocumentHasText();
    } catch (const std::exception&) {
        FClosing = true;
        return;
    }
    const std::u16string question =
        hasText ? u"您确认要退出程序吗？如果需要保存状态，请先点击保存按钮！"
                : u"您确认要退出程序吗?";
    if (win::ShowMessageBox(question, u"zudu", win::MB_YESNO | win::MB_ICONQUESTION) == win::IDNO) {
        CanClose = false;
        return;
    }
    FClosing = true;
}

void TFrmMain::FormClose() {
    DisconnectLookupMessages(*this);
    try {
        if (InWordMode())
            RequireCurrentFile().Unprotect(DocumentPassword());
        CloseCurrentDocument(RequireCurrentFile());
        delete CurrentDocument;
        CurrentDocument = nullptr;
    } catch (const std::exception&) {
    }
    EmptyWorkingFolder();
    ds_file = nullptr;
    // A request of the list that lets messages run may be waiting below this close: the list it
    // runs in then stays for the rest of the run, which is ending.
    if (FileManager != nullptr && !FileManager->WebXml().Executing())
        delete FileManager;
    FileManager = nullptr;
    if (CaptureLibraryHandle != nullptr && RemoveMouseHook != nullptr)
        RemoveMouseHook();
    FreeCaptureDll();
    QCoreApplication::quit();
}

}  // namespace zudu
