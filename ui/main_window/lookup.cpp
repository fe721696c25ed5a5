// Starting look-ups: polling the selection of the locked document, the query box's button, and
// the capture library's notifications while a PDF document is shown.

#include <QComboBox>
#include <QCursor>
#include <QTextEdit>
#include <QTimer>

#include "capture/capture_messages.h"
#include "documents/file_convs_factory.h"
#include "documents/range_text.h"
#include "foundation/shared_state.h"
#include "lookup/capture_loader.h"
#include "lookup/engine_switches.h"
#include "lookup/language_directions.h"
#include "lookup/post_thread.h"
#include "lookup/web_result.h"
#include "platform/text/code_page.h"
#include "platform/text/error_text.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/win/foreground_window.h"
#include "platform/win/message_pump.h"
#include "platform/win/windows.h"
#include "platform/word/application.h"
#include "platform/word/range.h"
#include "platform/word/selection.h"
#include "ui/dialogs/application_error.h"
#include "ui/main_window/current_document.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/notification_window.h"
#include "ui/widgets/rich_view_edit.h"
#include "ui/widgets/wrap_mode.h"

namespace zudu {
namespace {

constexpr char16_t kPdfViewerClassMark[] = u"Afx:400000:8";

// Whether the capture library's entry point can be called: the library must still be loaded, as
// its entry-point variables keep their values once it is freed.
template <typename EntryPoint>
bool Callable(EntryPoint entryPoint) {
    return CaptureLibraryHandle != nullptr && entryPoint != nullptr;
}

// Puts the text into the query box, which may have to wrap it anywhere.
void SetQueryBoxText(TFrmMain& window, const std::u16string& text) {
    ui::FitWrapMode(*window.Me_Src, ui::HasOverlongWord(text));
    window.Me_Src->setPlainText(QString::fromStdU16String(text));
}

std::u16string QueryBoxText(const TFrmMain& window) {
    return window.Me_Src->toPlainText().toStdU16String();
}

// The page a page-answering engine names, read on the worker's thread: the scrape is a plain
// HTTP fetch and touches no widget, so it needs nothing of the window, which may be gone by then.
std::string FetchResultPage(const std::string& url) {
    std::u16string text;
    ScrapeWebResult(url, text, ConfiguredScrapeTimeout());
    return text::WideToSystemCodePage(text);
}

// Starts a new query in the shared state: from now on no worker of an older query writes into
// the lists, and the lists are empty.
void BeginQuery(const std::u16string& query) {
    BeginResultGeneration(ResultChannel::Lookup);
    ReadSharedResults([&] {
        CurrentQuery = query;
        QiyeResults.clear();
        WebTranResults.clear();
        MeanSecs.clear();
        NowDicts.clear();
    });
}

}  // namespace

void TFrmMain::Timer1Timer() {
    Timer1->stop();
    try {
        if (SelectionPolling) {
            TFile* file = CurrentFile();
            if (file == nullptr)
                throw std::runtime_error("没有打开的文档。");
            if (file->FKind != kPdfKind) {
                win::ProcessMessages();
                // Letting messages run may have closed or replaced the document.
                file = CurrentFile();
                if (file == nullptr || !file->FWordApp)
                    throw std::runtime_error("没有打开的文档。");
                const std::u16string selection =
                    // The hidden word notes are answers already, not part of the question.
                    text::TrimWhiteAndControl(
                        TextWithoutHidden(file->FWordApp->Selection().Range()));
                win::ProcessMessages();
                if (!FClosing && !selection.empty() &&
                    selection != text::TrimWhiteAndControl(FLastSelection)) {
                    StartLookup(selection);
                    FLastSelection = selection;
                }
            }
        }
    } catch (const std::exception& error) {
        WriteDiagnosticLine(u"出错啦！[819]" + text::ErrorText(error));
    }
    if (!FClosing)
        Timer1->start();
}

void TFrmMain::btn_searchClick() {
    const std::u16string text = text::TrimWhiteAndControl(QueryBoxText(*this));
    if (text.empty())
        return;
    ui::RunReportingErrors([&] { StartLookup(text); });
}

void TFrmMain::Me_SrcChange() {}

void TFrmMain::StartLookup(const std::u16string& text) {
    // The query is what the box holds once the text is in it, so that the panes compare the
    // answers with exactly the text the worker asks about.
    SetQueryBoxText(*this, text);
    BeginQuery(QueryBoxText(*this));
    win::ProcessMessages();

    rve_e->Clear();
    WriteDiagnosticLine(u"开始清空线程池");
    for (const std::shared_ptr<AbandonableWorker>& worker : LookupThreads) {
        if (!worker)
            continue;
        win::ProcessMessages();
        worker->Abandon();
        win::ProcessMessages();
    }
    LookupThreads.clear();
    win::ProcessMessages();

    rve_t->Clear();
    rve_e->Clear();
    rve_f->Clear();
    win::ProcessMessages();

    const auto formatPanes = [this] {
        rve_t->Format();
        rve_e->Format();
        rve_f->Format();
    };
    const auto addMessage = [](rich::TRichViewEdit& pane, const std::u16string& message) {
        pane.AddTextNL(message, 4, -1, 0);
    };
    if (!AnyDictEnabled() && !AnyTranslateEnabled()) {
        addMessage(*rve_t, u"没有启用任何词典");
        addMessage(*rve_e, u"没有启用任何翻译引擎");
        formatPanes();
        return;
    }
    if (!AnyDictEnabled())
        addMessage(*rve_t, u"没有启用任何词典");
    if (!AnyTranslateEnabled())
        addMessage(*rve_e, u"没有启用任何翻译引擎");
    formatPanes();
    win::ProcessMessages();

    ReadSharedResults([] { LookupResultArrived = false; });
    WriteDiagnosticLine(u"开始执行查询");
    win::ProcessMessages();

    std::int32_t source = 0;
    std::int32_t target = 0;
    GetLanguagePairLcids(cmb_Lan->currentText().toStdU16String(), source, target);
    StartLookupThread(u"谷歌翻译", QueryBoxText(*this), source, target, u"1");
    win::ProcessMessages();
}

void TFrmMain::StartLookupThread(const std::u16string& label, const std::u16string& text,
                                 std::int32_t srcLcid, std::int32_t tarLcid,
                                 const std::u16string& extra) {
    try {
        const std::shared_ptr<PostThread> worker = PostThread::Create();
        // The workers notify the process's notification window, never this object itself: a
        // worker may outlive the window.
        worker->FWindow = &NotificationWindow::Instance();
        worker->SetLabel(label);
        worker->SetSrcLcid(srcLcid);
        worker->SetTarLcid(tarLcid);
        worker->SetText(text);
        worker->SetExtra(extra);
        // Handed over and never called by the worker.
        worker->FFileListCallback = [] {};
        worker->FSearchCallback = [] {};
        worker->FResultCallback = [] {};
        worker->FPageLoader = FetchResultPage;
        worker->LoadSettings();
        worker->Resume();
        LookupThreads.push_back(worker);
    } catch (...) {
        // A worker that cannot start leaves the panes as they are.
    }
}

void TFrmMain::FetchWebPage(const std::string& url, std::string& result) {
    result = FetchResultPage(url);
}

bool TFrmMain::WndProc(const win::WindowMessage& message) {
    if (MouseHookCaptureMsg != 0 && message.Message == MouseHookCaptureMsg) {
        ui::RunReportingErrors([this] { HandleMouseCapture(); });
        return true;
    }
    if (HighlightCaptureMsg != 0 && message.Message == HighlightCaptureMsg) {
        if (Timer4->isActive())
            HandleHighlightCapture(message.WParam);
        return true;
    }
    return false;
}

void TFrmMain::HandleHighlightCapture(std::uintptr_t wParam) {
    if ((wParam & capture::kHighlightKindMask) != capture::kHighlightKindText)
        return;
    try {
        const QPoint cursor = QCursor::pos();
        const CaptureWindow underCursor =
            Callable(GetRealWindow) ? GetRealWindow(cursor.x(), cursor.y()) : 0;
        const std::u16string className =
            text::FromUtf8(win::WindowClassName(win::ForegroundWindow()).substr(0, 255));
        std::u16string highlighted;
        if (!Callable(GetHighlightText) || !TakeHighlightText(underCursor, highlighted))
            return;
        WriteDiagnosticLine(u"获得划词：" + highlighted);
        WriteDiagnosticLine(u"ClassName：" + className);
        if (!highlighted.empty() && className.find(kPdfViewerClassMark) != std::u16string::npos) {
            SetQueryBoxText(*this, highlighted);
            btn_searchClick();
        }
    } catch (...) {
        // A capture of a window that has gone, or of text that cannot be read, starts nothing.
    }
}

void TFrmMain::HandleMouseCapture() {
    if (!Callable(GetWordEnableCap) || !Callable(GetRealWindow) || !Callable(GetWord) ||
        !Callable(MouseEnableCap))
        return;
    std::string buffer(4096, '\0');
    GetWordEnableCap(1);
    const QPoint cursor = QCursor::pos();
    const CaptureWindow window = GetRealWindow(cursor.x(), cursor.y());
    std::int32_t length = -1;
    GetWord(window, cursor.x(), cursor.y(), buffer.data(), static_cast<std::int32_t>(buffer.size()),
            &length);
    GetWordEnableCap(0);
    MouseEnableCap(0);
}

void TFrmMain::Timer4Timer() {
    if (Callable(MouseEnableCap))
        MouseEnableCap(1);
}

}  // namespace zudu
