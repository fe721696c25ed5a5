// The document-list pane: its searches, its page and download links, and the progress of the
// FTP workers that fetch a job's files.

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProgressBar>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include "foundation/shared_state.h"
#include "foundation/text_routines.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"
#include "platform/win/message_box.h"
#include "platform/win/program_folder.h"
#include "platform/win/start_program.h"
#include "server/document_search.h"
#include "server/file_manage.h"
#include "server/ftp_sock.h"
#include "ui/dialogs/application_error.h"
#include "ui/dialogs/frm_ftp.h"
#include "ui/dialogs/frm_wait.h"
#include "ui/dialogs/select_dir_form.h"
#include "ui/main_window/frm_main.h"
#include "ui/widgets/rich_view_edit.h"

namespace zudu {
namespace {

namespace fs = std::filesystem;

// The worker being waited for, and the lock the window holds while one runs.
TFtpSock* FtpWorker = nullptr;
// Recursive, so if events run inside the wait loop start a second download on the window's thread,
// that call locks again instead of blocking the thread that already holds the lock.
std::recursive_mutex FtpLock;

// DownloadJobFiles compares a worker's whole result text with this. On a match it opens the FTP
// account dialog.
constexpr char kLoginFailed[] = "登录失败";

// Current time as fractional days since the system clock's epoch. For example, 1.5 hours is
// 0.0625. FtpWork subtracts FtpStartTime from it to time a transfer.
double NowAsDays() {
    using namespace std::chrono;
    return duration<double, std::ratio<86400>>(system_clock::now().time_since_epoch()).count();
}

// A number as decimal UTF-16 text, for example 42 gives u"42". It names the job's folder under the
// chosen directory.
std::u16string Decimal(long long number) {
    return text::AnsiToWide(std::to_string(number));
}

// Runs `update` on the window's thread: the workers' events arrive on theirs.
void OnWindowThread(TFrmMain* window, std::function<void()> update) {
    // On another thread the update is queued and runs later, so every caller captures its values
    // by copy and not by reference.
    if (QThread::currentThread() == window->thread())
        update();
    else
        QMetaObject::invokeMethod(window, std::move(update), Qt::QueuedConnection);
}

}  // namespace

// Forwards to the free search function, which renders into rve_f. A null FileManager means there
// is no list to render into.
void TFrmMain::SearchFiles(const std::u16string& query, const std::u16string& sourceLanguageName,
                           const std::u16string& targetLanguageName, const std::u16string& page,
                           const std::u16string& columns, bool plain) {
    if (FileManager == nullptr)
        return;  // start-up stopped before the list was made
    zudu::SearchFiles(query, sourceLanguageName, targetLanguageName, page, columns, plain, *rve_f);
}

void TFrmMain::FullTextSearch(const std::u16string& baseUrl, const std::u16string& query,
                              const std::u16string& page, const std::u16string& language,
                              const std::u16string& industry, const std::u16string& usage,
                              std::vector<std::u16string>& hits) {
    zudu::FullTextSearch(baseUrl, query, page, language, industry, usage, hits);
}

// Renders page 1 of the file list into rve_f. The view is cleared before and redrawn after.
void TFrmMain::ShowFileListPage() {
    if (FileManager == nullptr)
        return;
    rve_f->Clear();
    FileManager->RenderFileList(*rve_f, rvs, 1);
    rve_f->Redraw();
}

// Handles a click on a link in the file list. A number in the item's tag becomes SelectedFileId. A
// page link runs the search again for that page; the download link fetches the job's files. Errors
// are shown only while the list still exists, and the window repaints on every path.
void TFrmMain::rve_fJump(int id) {
    try {
        const int itemNo = rve_f->GetJumpPointItemNo(id);
        if (itemNo >= 0 && FileManager != nullptr) {
            const std::string tag = rve_f->GetItemTag(itemNo);
            int number = 0;
            // When TagNumber fails, SelectedFileId is kept and number stays 0, which is then what
            // RenderFileList gets.
            if (TagNumber(tag, number))
                SelectedFileId = number;
            if (tag.find(kPageLinkTag) != std::string::npos) {
                // The shown page is the text after the first colon. With no colon, find gives
                // npos, npos + 1 wraps to 0, and the whole tag is used.
                const std::string shown = tag.substr(tag.find(':') + 1);
                std::u16string page = text::SystemCodePageToWide(shown);
                // The result of MapPageNumber becomes the plain flag of the search.
                const bool plain = MapPageNumber(page);
                // The query is the current text of the query box, with empty language names and
                // "f.*" as the columns.
                SearchFiles(Me_Src->toPlainText().toStdU16String(), u"", u"", page, u"f.*", plain);
                if (FileManager == nullptr)
                    return;  // the window was closed while the search waited
                rve_f->Clear();
                FileManager->RenderFileList(*rve_f, rvs, number);
                rve_f->Redraw();
            } else if (tag.find("下载原译文") != std::string::npos) {
                DownloadJobFiles();
            }
        }
    } catch (const std::exception& error) {
        // An error raised after the window was closed during a wait is dropped without a box.
        if (FileManager != nullptr)
            ui::ShowApplicationError(error);
    }
    repaint();
}

// Gives the wait window the main window, its progress bar, and a reader of the status panels by
// index. The wait window can then follow the transfer while the main window is hidden.
ui::TFrmWait::Mirror TFrmMain::WaitMirror() {
    return {this, ProgressBar1, [this](int panel) { return StatusPanel(panel); }};
}

// Builds one FTP worker, wires its events to the Ftp* handlers, and fills in either the source or
// the target name and directory. It runs the worker, then spins a local event loop until the
// worker terminates. It returns FResultText, where an empty result means success. FtpLock is held
// for the whole run, and FtpWorker points at the worker so the wait window's cancel can reach it.
std::u16string TFrmMain::RunDownloadWorker(bool source, const std::u16string& name,
                                           const std::u16string& directory,
                                           std::u16string& loginFailure) {
    std::lock_guard lock(FtpLock);
    auto worker = std::make_unique<TFtpSock>();
    // Cleared again before the unique_ptr destroys the worker at return, so FtpWorker never points
    // at a freed worker.
    FtpWorker = worker.get();
    worker->EnsureFtp();
    worker->SetOnWork([this](net::WorkMode mode, std::int64_t count) { FtpWork(mode, count); });
    worker->SetOnDisconnected([this] { FtpDisconnected(); });
    worker->SetOnStatus([this](const std::u16string& status) { FtpStatus(status); });
    worker->SetOnWorkBegin(
        [this](net::WorkMode mode, std::int64_t max) { FtpWorkBegin(mode, max); });
    worker->SetOnWorkEnd([this](net::WorkMode mode) { FtpWorkEnd(mode); });
    // Read only after the worker has ended, so the two threads never touch it at once.
    worker->SetOnLoginFailure(
        [&loginFailure](const std::u16string& reason) { loginFailure = reason; });
    worker->SetResume(false);
    if (source) {
        worker->SetSrcName(name);
        worker->SetSrcLocalDir(directory);
    } else {
        worker->SetTarName(name);
        worker->SetTarLocalDir(directory);
    }
    worker->SetDownload(true);
    worker->SetFileId(SelectedFileId);
    worker->SetListBox(DirectoryListBox);
    // The window's messages run while the transfer goes on; the worker's end stops the wait.
    QEventLoop transfer;
    // Queued to the loop's own thread. If the worker ends between the check below and exec, the
    // posted quit still runs inside exec and ends it.
    worker->SetOnTerminated([&transfer] {
        QMetaObject::invokeMethod(&transfer, &QEventLoop::quit, Qt::QueuedConnection);
    });
    worker->Resume();
    // When the worker has already ended, there is no loop to enter. The quit posted to it is
    // discarded with the loop object.
    if (!worker->Terminated())
        transfer.exec();
    // Joins the worker's thread, so FResultText and loginFailure are complete before they are
    // read.
    worker->WaitFor();
    // Progress events still queued for the window belong to this worker: let them run now.
    QCoreApplication::processEvents();
    FtpWorker = nullptr;
    return worker->FResultText;
}

// Asks for a folder, starting at the program folder. The source and target files are saved under
// folder/<id>/Src and folder/<id>/Tar. The target is fetched only when the source step returns
// true. While a source downloads, the main window is hidden behind a wait window. On success the
// user is offered the folder.
void TFrmMain::DownloadJobFiles() {
    ui::TSelectDirForm picker;
    picker.SetPath(QString::fromStdString(win::ProgramFolder().string()));
    if (picker.exec() != QDialog::Accepted)
        return;
    const QString chosen = picker.Path();
    if (chosen.isEmpty())
        return;
    // A slash is added only when missing. For example, "/home/u/out" becomes "/home/u/out/", and
    // with id 42 the source goes to "/home/u/out/42/Src".
    const std::u16string folder = (chosen.endsWith('/') ? chosen : chosen + '/').toStdU16String();
    const std::u16string id = Decimal(SelectedFileId);
    std::unique_ptr<ui::TFrmWait> wait;

    // A box of this handler is not hidden behind the wait window, which stays on top otherwise.
    const auto box = [&wait](const std::u16string& message, const std::u16string& caption,
                             std::uint32_t flags) {
        // Both flag changes are skipped when no wait window exists, for example when the source
        // file already existed.
        if (wait)
            wait->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        const int answer = win::ShowMessageBox(message, caption, flags);
        if (wait) {
            wait->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            wait->show();
        }
        return answer;
    };
    // The window comes back as the user left it: maximised stays maximised.
    const auto showMain = [this, &wait] {
        wait.reset();
        show();
    };
    bool cancelled = false;

    // Fetches one file; false when the handler ends here.
    const auto fetch = [&](bool source, const std::u16string& name) {
        // For example, folder "/tmp/dl/", id "42" and source name "a.doc" give directory
        // "/tmp/dl/42/Src" and path "/tmp/dl/42/Src/a.doc".
        const std::u16string part = source ? u"/Src" : u"/Tar";
        const std::u16string directory = folder + id + part;
        const std::u16string path = directory + u"/" + name;
        std::error_code error;
        // An existing file is not fetched again. The user is told, and true is returned so the
        // target step still runs. A filesystem error counts as "not there".
        if (IsPlainFileName(name) && fs::exists(fs::path(text::ToUtf8(path)), error)) {
            box(text::FromUtf8(source ? "原文 " : "译文 ") + path + text::FromUtf8(" 已经存在！"),
                u"zudu", win::MB_OK);
            return true;
        }
        // Failures are reported through error and not thrown. A directory that could not be made
        // shows up later in the worker's result.
        fs::create_directories(fs::path(text::ToUtf8(directory)), error);
        // The main window is hidden and a wait window made only for the source. The target reuses
        // that wait window if it exists; if the source already existed, the target runs with the
        // main window still shown.
        if (source) {
            hide();
            wait = std::make_unique<ui::TFrmWait>(WaitMirror());
            // Sets the flag and cancels the running worker through FtpWorker. The flag lives in
            // this function's frame, which outlives the wait window's use of it.
            connect(wait.get(), &ui::TFrmWait::CancelRequested, this, [&cancelled] {
                cancelled = true;
                if (FtpWorker != nullptr)
                    FtpWorker->Cancel();
            });
            wait->show();
        }
        std::u16string loginFailure;
        const std::u16string result = RunDownloadWorker(source, name, directory, loginFailure);
        // A transfer the user gave up ends the download without a word about failure.
        if (cancelled || result == text::FromUtf8(kTransferCancelled)) {
            SetStatusPanel(0, QString::fromUtf8(kTransferCancelled));
            return false;
        }
        // An empty result is a finished transfer.
        if (result.empty())
            return true;
        // The client's reason first, then the outcome: one box after the other, each in front.
        if (!loginFailure.empty())
            box(loginFailure, u"zudu", win::MB_OK);
        box(result, u"zudu", win::MB_OK);
        // Before the modal account dialog opens, the wait window of a source download is closed
        // and the main window brought back.
        if (result == text::FromUtf8(kLoginFailed)) {
            if (source)
                showMain();
            ui::TFrmFtp account;
            account.exec();
        }
        return false;
    };

    // The names come from the database while the window's messages run: the window may have
    // been closed by then, and the list with it.
    std::u16string sourceName;
    // The name fetched with false is downloaded as the source, and the name fetched with true as
    // the target.
    FileManager->GetFileName(SelectedFileId, false, sourceName);
    if (FileManager == nullptr)
        return;
    bool finished = fetch(true, sourceName);
    if (finished) {
        std::u16string targetName;
        FileManager->GetFileName(SelectedFileId, true, targetName);
        if (FileManager == nullptr)
            return;
        finished = fetch(false, targetName);
    }
    // Reached on success and on every failure after the first fetch, so the main window is always
    // restored here.
    showMain();
    if (!finished)
        return;
    // Only Yes opens the job's folder with xdg-open. No and Cancel just close the box.
    const int answer = win::ShowMessageBox(
        text::FromUtf8("文件下载完毕，是否打开文件所在文件夹？\r\r注：文件目录为【") + folder + id +
            text::FromUtf8("】"),
        text::FromUtf8("提示"), win::MB_YESNOCANCEL | win::MB_ICONINFORMATION);
    if (answer == win::IDYES)
        win::StartProgram("/usr/bin/xdg-open", {text::ToUtf8(folder + id)});
}

// Starts timing and sizes the progress bar. A maximum below 1 falls back on FtpExpectedSize.
// Larger values are capped at the int range, so 5368709120 becomes 2147483647.
void TFrmMain::FtpWorkBegin(net::WorkMode, std::int64_t workCountMax) {
    OnWindowThread(this, [this, workCountMax] {
        FtpTransferActive = true;
        FtpStartTime = NowAsDays();
        ProgressBar1->setMaximum(
            workCountMax >= 1 ? static_cast<int>(std::min<std::int64_t>(workCountMax, 0x7FFFFFFF))
                              : FtpExpectedSize);
        FtpSpeed = 0;
    });
}

// Speed is the bytes so far divided by the elapsed seconds, in KB/s. When less than a millisecond
// has passed, the previous speed is kept.
void TFrmMain::FtpWork(net::WorkMode mode, std::int64_t workCount) {
    OnWindowThread(this, [this, mode, workCount] {
        // The elapsed time of day, to the millisecond.
        const double elapsedDays = NowAsDays() - FtpStartTime;
        // For example, 0.5 s elapsed is about 0.00000579 days, which truncates to 500 ms and gives
        // 0.5 s. With 51200 bytes that is 50 KB / 0.5 = 100 KB/s.
        const double wholeDay = elapsedDays - static_cast<long long>(elapsedDays);
        const double seconds = static_cast<long long>(wholeDay * 86400000.0) / 1000.0;
        if (seconds > 0)
            FtpSpeed = static_cast<double>(workCount) / 1024 / seconds;
        char speed[64];
        std::snprintf(speed, sizeof speed, "%.2f KB/s", FtpSpeed);
        SetStatusPanel(0, QString::fromLatin1(mode == net::WorkMode::Read ? "Download speed "
                                                                          : "Uploade speed ") +
                              QString::fromLatin1(speed));
        ProgressBar1->setValue(static_cast<int>(std::min<std::int64_t>(workCount, 0x7FFFFFFF)));
    });
}

// Resets the progress, expected size, active flag and speed, so the next FtpWorkBegin starts from
// zero and falls back on a fresh FtpExpectedSize.
void TFrmMain::FtpWorkEnd(net::WorkMode) {
    OnWindowThread(this, [this] {
        SetStatusPanel(0, QStringLiteral("传输完成."));
        FtpExpectedSize = 0;
        FtpTransferActive = false;
        ProgressBar1->setValue(0);
        FtpSpeed = 0;
    });
}

// statusText is copied into the lambda, because the reference may be gone before a queued update
// runs.
void TFrmMain::FtpStatus(const std::u16string& statusText) {
    OnWindowThread(
        this, [this, statusText] { SetStatusPanel(0, QString::fromStdU16String(statusText)); });
}

void TFrmMain::FtpDisconnected() {
    OnWindowThread(this, [this] { SetStatusPanel(0, QStringLiteral("服务器断开")); });
}

}  // namespace zudu
