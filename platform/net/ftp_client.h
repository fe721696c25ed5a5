#pragma once

// An FTP client in the role of Indy's TIdFTP: one control connection that logs in once and then
// lists, fetches, sends and makes folders, with work events while data moves.
//
// - Connect() logs in with Username and Password; every later command runs on that connection
//   (libcurl keeps it open between commands). Disconnect() sends QUIT and closes it.
// - Data connections are passive (the client connects to the server): an active connection, in
//   which the server connects back, fails behind the firewalls and address translation of most
//   desktops.
// - Remote paths are relative to the folder the login starts in; a leading "/" names that folder.
//   Their text reaches the server in RemoteEncoding (code page 936 by default, as the platform's
//   server expects; UTF-8 for servers that use it).
// - ResponseTimeout bounds every wait for the server (a reply on the control connection, or data
//   on the data connection), so a server that stops answering fails the command instead of holding
//   the caller for ever. ConnectTimeout bounds making a connection.
// - A command that does not succeed throws FtpError with a message a person can read: what went
//   wrong in Chinese, as every text of the window, then in brackets the client library's own words
//   where they add something (the server's reply code, the time waited). The password is never
//   part of a message, a status text or an address.
//
// Events fire on the thread that runs the command: OnWorkBegin (mode and the number of bytes the
// transfer will move, 0 when unknown), OnWork (bytes moved so far) for every piece, OnWorkEnd,
// OnStatus (connection steps) and OnDisconnected.
//
// Thread safety: one client belongs to one thread, except Abort() and the Abandon flag, which any
// thread may use.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zudu::net {

class FtpError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class WorkMode { Read, Write };
enum class RemoteEncoding { Ansi936, Utf8 };

class FtpClient {
  public:
    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    std::string Host;
    int Port = 21;
    std::u16string Username;
    std::u16string Password;
    RemoteEncoding Encoding = RemoteEncoding::Ansi936;
    std::chrono::milliseconds ConnectTimeout{std::chrono::seconds(30)};
    std::chrono::milliseconds ResponseTimeout{std::chrono::seconds(60)};

    std::function<void(WorkMode mode, std::int64_t workCountMax)> OnWorkBegin;
    std::function<void(WorkMode mode, std::int64_t workCount)> OnWork;
    std::function<void(WorkMode mode)> OnWorkEnd;
    std::function<void(const std::u16string& statusText)> OnStatus;
    std::function<void()> OnDisconnected;
    // Raised by another thread to give up: the command under way, the log-in included, ends
    // within about a second even while the server is silent, and every later command fails at
    // once; each with FtpError. Unlike Abort(), it stays raised.
    std::shared_ptr<const std::atomic<bool>> Abandon;

    void Connect();
    bool Connected() const { return connected_; }
    // Sends QUIT and closes the connection; nothing happens when not connected.
    void Disconnect();
    // Ends the transfer under way at its next piece; it then throws FtpError.
    void Abort();

    // The current remote folder for MakeDir, Put and List with relative names.
    void ChangeDir(const std::u16string& folder);
    const std::u16string& CurrentDir() const { return currentDir_; }
    void MakeDir(const std::u16string& folder);
    // The names in the folder (NLST).
    std::vector<std::u16string> List(const std::u16string& folder = {});

    // Fetches the remote file into the local file. Without `resume` an existing local file is
    // replaced when `overwrite` is set and refused otherwise; with `resume` the local file is
    // continued from its size (created when missing). A local path that is a symbolic link is
    // refused, so a download never writes through a link to somewhere else.
    void Get(const std::u16string& remotePath, const std::filesystem::path& localPath,
             bool overwrite, bool resume);
    // Sends the local file under the remote name (the local file's name when empty), appending
    // to the remote file when `append` is set.
    void Put(const std::filesystem::path& localPath, const std::u16string& remoteName, bool append);

  private:
    struct Session;
    std::string RemoteUrl(const std::u16string& path, bool folder) const;
    std::u16string Resolve(const std::u16string& path) const;
    void Status(const char* text);
    // The kept handle (a CURL*) made ready for one command on the open connection.
    void* Prepare(const std::string& url);
    // Performs the prepared command; throws FtpError when it fails.
    void Run(void* handle);
    long ResponseSeconds() const;
    bool Abandoned() const { return Abandon && Abandon->load(); }
    // Throws FtpError when the caller has given up.
    void ThrowIfAbandoned() const;

    std::unique_ptr<Session> session_;
    std::u16string currentDir_ = u"/";
    bool connected_ = false;
    std::atomic<bool> abort_{false};
};

}  // namespace zudu::net
