#pragma once

// The FTP transfer worker: a thread that logs in once with the "FTP" account and then, as
// switched on, uploads a job's files, downloads them, and removes the job's resume record; or,
// in its update-check mode, compares the local "update.ini" version with the server's copy.
//
// Made idle; the caller sets its inputs (EnsureFtp() first, for the event setters), then calls
// Resume(). It runs Execute() once and marks itself terminated at the end, which is what the
// caller waits for before it reads FResultText (empty on success, else the text to show).
//
// The server keeps one folder per job, named by the job id, with "Src" and "Tar" under it. File
// names come from the platform's database: a name that is not a plain file name (a path, "..",
// an empty name) is refused, so a download never lands outside the chosen local folder.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "platform/net/ftp_client.h"

namespace zudu {

class TFtpSock {
  public:
    TFtpSock() = default;
    ~TFtpSock();
    TFtpSock(const TFtpSock&) = delete;
    TFtpSock& operator=(const TFtpSock&) = delete;

    void SetSrcName(const std::u16string& name) { FSrcName = name; }
    void SetSrcLocalDir(const std::u16string& folder) { FSrcLocalDir = folder; }
    void SetTarName(const std::u16string& name) { FTarName = name; }
    void SetTarLocalDir(const std::u16string& folder) { FTarLocalDir = folder; }
    void SetResume(bool resume) { FResume = resume; }
    void SetFileId(int id) { FFileId = id; }
    void SetDownload(bool download) { FDownload = download; }
    void SetListBox(void* listBox) { FListBox = listBox; }

    void EnsureFtp();
    net::FtpClient* Ftp() { return FFtp.get(); }
    void SetOnWork(decltype(net::FtpClient::OnWork) handler) { FFtp->OnWork = std::move(handler); }
    void SetOnWorkBegin(decltype(net::FtpClient::OnWorkBegin) handler) {
        FFtp->OnWorkBegin = std::move(handler);
    }
    void SetOnWorkEnd(decltype(net::FtpClient::OnWorkEnd) handler) {
        FFtp->OnWorkEnd = std::move(handler);
    }
    void SetOnStatus(decltype(net::FtpClient::OnStatus) handler) {
        FFtp->OnStatus = std::move(handler);
    }
    void SetOnDisconnected(decltype(net::FtpClient::OnDisconnected) handler) {
        FFtp->OnDisconnected = std::move(handler);
    }

    // Starts the thread.
    void Resume();
    // Gives the work up, from any thread: the transfer or log-in under way ends within about a
    // second and nothing further is done; FResultText then reads kTransferCancelled (unless the
    // work was already done).
    void Cancel() { FCancel->store(true); }
    bool Terminated() const { return FTerminated.load(); }
    // Called on the worker's thread once Terminated() reads true, so that a caller can wait for
    // the end instead of asking again and again.
    void SetOnTerminated(std::function<void()> handler) { FOnTerminated = std::move(handler); }
    // Takes over the telling of a failed log-in: called on the worker's thread with the client's
    // reason, instead of a message box there. A window that shows the reason itself can then
    // show it in front, before the worker's "登录失败" and not beside it.
    void SetOnLoginFailure(std::function<void(const std::u16string& reason)> handler) {
        FOnLoginFailure = std::move(handler);
    }
    // Waits for the thread to end (after Terminated() it ends at once).
    void WaitFor();

    // The thread's body, also callable directly on the caller's thread.
    void Execute();

    bool Connect(net::FtpClient& client);
    void UploadFiles();
    void DownloadFiles();
    void CheckUpdate();
    void FreeFtp();

    std::u16string FResultText;

    // Fields no setter reaches: the upload's text copies, the upload switch and the update check.
    std::u16string FSrcTxtName, FSrcTxtPath, FTarTxtName, FTarTxtPath;
    bool FUpload = false;
    bool FCheckUpdate = false;
    std::string FUpdateHost, FUpdateUser, FUpdatePassword, FUpdatePort;

  private:
    // One download into folder/name; false (with FResultText set) when it failed.
    bool DownloadOne(const char* remoteFolder, const std::u16string& name,
                     const std::u16string& folder, const char* errorLine, const char* failure);
    // Makes the job's folder and the given subfolder (when missing) and changes into it.
    void EnterJobFolder(const std::u16string& folder);

    std::u16string FSrcName, FSrcLocalDir, FTarName, FTarLocalDir;
    bool FResume = false;
    bool FDownload = false;
    int FFileId = 0;
    void* FListBox = nullptr;
    std::unique_ptr<net::FtpClient> FFtp;
    std::shared_ptr<std::atomic<bool>> FCancel = std::make_shared<std::atomic<bool>>(false);
    std::thread FThread;
    std::atomic<bool> FTerminated{false};
    std::function<void()> FOnTerminated;
    std::function<void(const std::u16string&)> FOnLoginFailure;
};

// The result text of a worker whose work was given up (TFtpSock::Cancel).
inline constexpr char kTransferCancelled[] = "传输已取消";

// Whether a name from outside can be used as one file's name in a chosen folder: not empty, no
// folder separator of either kind, not "." or "..", no control character.
bool IsPlainFileName(const std::u16string& name);

// The extension with its dot ("" when none), as the resume records name a file.
std::u16string ExtractFileExt(const std::u16string& name);

}  // namespace zudu
