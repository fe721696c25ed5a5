#include "server/ftp_sock.h"

#include "foundation/shared_state.h"
#include "platform/ini/ini_file.h"
#include "platform/text/code_page.h"
#include "platform/text/error_text.h"
#include "platform/text/utf8.h"
#include "platform/win/debug_output.h"
#include "platform/win/message_box.h"
#include "platform/win/program_folder.h"
#include "server/error_records.h"
#include "server/ftp_settings.h"

namespace zudu {
namespace {

constexpr char kLoginFailed[] = "登录失败";

void Debug(const std::string& utf8) {
    win::OutputDebugLine(text::FromUtf8(utf8));
}

std::u16string Wide(const char* utf8) {
    return text::FromUtf8(utf8);
}

std::u16string Decimal(int number) {
    return text::AnsiToWide(std::to_string(number));
}

std::filesystem::path LocalPath(const std::u16string& path) {
    return std::filesystem::path(text::ToUtf8(path));
}

int UpdateVersion(const char* fileName) {
    return ini::IniFile(win::ProgramFile(fileName)).ReadInteger(u"UPDATE_CONFIG", u"ver", -1);
}

}  // namespace

bool IsPlainFileName(const std::u16string& name) {
    if (name.empty() || name == u"." || name == u"..")
        return false;
    for (const char16_t c : name)
        if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}

std::u16string ExtractFileExt(const std::u16string& name) {
    const size_t dot = name.find_last_of(u".\\/:");
    if (dot == std::u16string::npos || name[dot] != u'.')
        return {};
    return name.substr(dot);
}

TFtpSock::~TFtpSock() {
    WaitFor();
}

void TFtpSock::EnsureFtp() {
    if (!FFtp)
        FFtp = std::make_unique<net::FtpClient>();
    FFtp->Abandon = FCancel;
}

void TFtpSock::Resume() {
    if (!FThread.joinable())
        FThread = std::thread([this] { Execute(); });
}

void TFtpSock::WaitFor() {
    if (FThread.joinable())
        FThread.join();
}

void TFtpSock::FreeFtp() {
    if (!FFtp)
        return;
    try {
        if (FFtp->Connected())
            FFtp->Disconnect();
    } catch (...) {
    }
    FFtp.reset();
}

bool TFtpSock::Connect(net::FtpClient& client) {
    return LoginWithAccount(client, [this](const std::string& message) {
        // A log-in the user gave up has not failed: there is nothing to tell.
        if (FCancel->load())
            return;
        if (FOnLoginFailure)
            FOnLoginFailure(text::FromUtf8(message));
        else
            win::ShowMessageBox(text::FromUtf8(message), u"zudu");
    });
}

void TFtpSock::Execute() {
    try {
        if (FCheckUpdate) {
            CheckUpdate();
        } else {
            Debug("进行登陆");
            EnsureFtp();
            if (!Connect(*FFtp)) {
                Debug(kLoginFailed);
                FResultText = Wide(kLoginFailed);
            } else {
                try {
                    if (FUpload) {
                        Debug("执行上传函数");
                        UploadFiles();
                    }
                    if (FDownload) {
                        Debug("执行下载函数登陆");
                        DownloadFiles();
                    }
                    if (FResume) {
                        Debug("删除续传记录");
                        RemoveErrorRecord(Decimal(FFileId), ErrorRecordName);
                    }
                } catch (const std::exception& error) {
                    Debug(std::string("出错190行：") + error.what());
                    FResultText = text::ErrorText(error);
                }
            }
        }
    } catch (const std::exception&) {
        FResultText = Wide(kLoginFailed);
    }
    if (FCancel->load() && !FResultText.empty()) {
        FResultText = Wide(kTransferCancelled);
    } else if (FResultText.empty() && FFtp) {
        // After work that succeeded, the worker's own log-out is no news: the last word the
        // user sees stays the transfer's.
        FFtp->OnStatus = nullptr;
        FFtp->OnDisconnected = nullptr;
    }
    FreeFtp();
    FTerminated = true;
    if (FOnTerminated)
        FOnTerminated();
}

bool TFtpSock::DownloadOne(const char* remoteFolder, const std::u16string& name,
                           const std::u16string& folder, const char* errorLine,
                           const char* failure) {
    const std::u16string remote = u"/" + Decimal(FFileId) + Wide(remoteFolder) + name;
    const std::filesystem::path local = LocalPath(folder) / LocalPath(name);
    try {
        if (!IsPlainFileName(name))
            throw net::FtpError("Refused a file name that is not a plain name: " +
                                text::ToUtf8(name));
        std::error_code error;
        std::filesystem::create_directories(LocalPath(folder), error);
        Debug("下载：" + text::ToUtf8(remote) + " -> " + local.string());
        FFtp->Get(remote, local, !FResume, FResume);
        return true;
    } catch (const std::exception& error) {
        Debug(std::string(errorLine) + error.what());
        FResultText = Wide(failure);
        return false;
    }
}

void TFtpSock::DownloadFiles() {
    if (!FSrcName.empty()) {
        Debug("下载原稿");
        ErrorRecordName = ExtractFileExt(FSrcName);
        if (!DownloadOne("/Src/", FSrcName, FSrcLocalDir, "出错啦581行：", "原稿下载失败 "))
            return;
    }
    if (!FTarName.empty()) {
        ErrorRecordName = ExtractFileExt(FTarName);
        DownloadOne("/Tar/", FTarName, FTarLocalDir, "出错啦571行：", "译稿下载失败");
    }
}

void TFtpSock::EnterJobFolder(const std::u16string& folder) {
    FFtp->ChangeDir(u"/");
    try {
        FFtp->MakeDir(u"/" + Decimal(FFileId));
    } catch (const std::exception&) {
    }
    FFtp->ChangeDir(u"/");
    try {
        FFtp->MakeDir(folder);
    } catch (const std::exception&) {
    }
    FFtp->ChangeDir(folder);
}

void TFtpSock::UploadFiles() {
    const std::u16string srcFolder = u"/" + Decimal(FFileId) + u"/Src";
    const std::u16string tarFolder = u"/" + Decimal(FFileId) + u"/Tar";
    // A failed change of folder outside the ignored steps leaves this routine for Execute().
    const auto put = [this](const std::u16string& local, const std::u16string& remote,
                            const char* failure) {
        try {
            FFtp->Put(LocalPath(local), remote, FResume);
            return true;
        } catch (const net::FtpError&) {
            FResultText = Wide(failure);
            return false;
        }
    };
    if (!FSrcName.empty()) {
        EnterJobFolder(srcFolder);
        if (!put(FSrcName, FSrcLocalDir, "原文上传失败"))
            return;
    }
    if (!FTarName.empty()) {
        EnterJobFolder(tarFolder);
        if (!put(FTarName, FTarLocalDir, "译文上传失败"))
            return;
    }
    if (!FSrcTxtName.empty()) {
        FFtp->ChangeDir(u"/");
        try {
            FFtp->ChangeDir(srcFolder);
        } catch (const std::exception&) {
        }
        if (!put(FSrcTxtName, FSrcTxtPath, "原文TXT上传失败"))
            return;
    }
    if (!FTarTxtName.empty()) {
        try {
            FFtp->ChangeDir(tarFolder);
        } catch (const std::exception&) {
        }
        try {
            FFtp->Put(LocalPath(FTarTxtName), FTarTxtPath, FResume);
        } catch (const net::FtpError& error) {
            std::error_code ignored;
            if (!FResume && std::filesystem::exists(LocalPath(FTarTxtPath), ignored))
                AddErrorRecord();
            FResultText = Wide("译文TXT上传失败") + text::ErrorText(error);
        }
    }
}

void TFtpSock::CheckUpdate() {
    FCheckUpdate = false;
    const int localVersion = UpdateVersion("update.ini");
    EnsureFtp();
    FFtp->Host = FUpdateHost;
    FFtp->Username = text::AnsiToWide(FUpdateUser);
    FFtp->Password = text::AnsiToWide(FUpdatePassword);
    FFtp->Port = static_cast<int>(std::stoi(FUpdatePort));
    try {
        FFtp->Connect();
        FFtp->Get(u"yw/update_rilo.ini", win::ProgramFile("update_wl.ini"), true, false);
    } catch (...) {
        FFtp->Disconnect();
        throw;
    }
    FFtp->Disconnect();
    FCheckUpdate = UpdateVersion("update_wl.ini") > localVersion;
}

}  // namespace zudu
