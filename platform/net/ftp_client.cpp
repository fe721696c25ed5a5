#include "platform/net/ftp_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/text/code_page.h"
#include "platform/text/utf8.h"

namespace zudu::net {
namespace {

// What a transfer or log-in given up by the user ends with.
constexpr const char* kCancelled = "传输已取消";

// The failure of a command as the user reads it: what went wrong in the program's language,
// then the client library's own words, which carry the server's reply code or the time waited.
std::string CommandFailure(CURLcode code, const char* libraryText) {
    const char* what = "FTP 传输失败";
    switch (code) {
        case CURLE_LOGIN_DENIED:
            what = "FTP 服务器拒绝登录，请检查用户名和密码";
            break;
        case CURLE_OPERATION_TIMEDOUT:
            what = "FTP 服务器没有在限定时间内应答";
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            what = "找不到 FTP 服务器";
            break;
        case CURLE_COULDNT_CONNECT:
            what = "连不上 FTP 服务器";
            break;
        case CURLE_REMOTE_FILE_NOT_FOUND:
            // The library's words only say the same again.
            return "FTP 服务器上没有这个文件或文件夹";
        case CURLE_REMOTE_ACCESS_DENIED:
            what = "FTP 服务器拒绝访问";
            break;
        case CURLE_QUOTE_ERROR:
            what = "FTP 服务器拒绝执行命令";
            break;
        case CURLE_UPLOAD_FAILED:
            what = "FTP 服务器拒绝接收文件";
            break;
        case CURLE_BAD_DOWNLOAD_RESUME:
            what = "无法续传文件";
            break;
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_ACCEPT_TIMEOUT:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_PORT_FAILED:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_WEIRD_PASV_REPLY:
            what = "无法建立 FTP 数据连接";
            break;
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            what = "与 FTP 服务器的连接中断";
            break;
        case CURLE_WEIRD_SERVER_REPLY:
            what = "FTP 服务器的应答无法识别";
            break;
        default:
            break;
    }
    return std::string(what) + "（" + libraryText + "）";
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A file descriptor that closes itself.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle& operator=(FileHandle&& other) noexcept {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
        return *this;
    }
    int Get() const { return fd_; }
    bool Open() const { return fd_ >= 0; }
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

std::string PercentEncode(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : bytes) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
    return what + path.string() + "（" + std::strerror(errno) + "）";
}

}  // namespace

// What one command's callbacks share with the client.
struct FtpClient::Session {
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    // The transfer under way.
    FtpClient* client = nullptr;
    WorkMode mode = WorkMode::Read;
    bool begun = false;
    std::int64_t moved = 0;
    FileHandle file;
    std::filesystem::path
        openPath;  // opened at the first byte, so a failure before it leaves nothing
    int openFlags = 0;
    std::string listing;
    bool collectListing = false;
    bool localError = false;
    std::string localErrorText;

    ~Session() {
        if (easy)
            curl_easy_cleanup(easy);
    }

    void Begin(std::int64_t expected) {
        if (begun)
            return;
        begun = true;
        if (client->OnWorkBegin)
            client->OnWorkBegin(mode, expected < 0 ? 0 : expected);
    }

    void End() {
        if (begun && client->OnWorkEnd)
            client->OnWorkEnd(mode);
        begun = false;
    }

    void Moved(size_t bytes) {
        moved += static_cast<std::int64_t>(bytes);
        if (client->OnWork)
            client->OnWork(mode, moved);
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto& self = *static_cast<Session*>(user);
        const size_t bytes = size * count;
        if (self.collectListing) {
            self.listing.append(data, bytes);
            return bytes;
        }
        if (!self.file.Open()) {
            self.file = FileHandle(::open(self.openPath.c_str(), self.openFlags, 0644));
            if (!self.file.Open()) {
                self.localError = true;
                self.localErrorText = ErrnoText("无法写入文件 ", self.openPath);
                return 0;
            }
        }
        curl_off_t expected = -1;
        curl_easy_getinfo(self.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        self.Begin(expected);
        for (size_t written = 0; written < bytes;) {
            const ssize_t step = ::write(self.file.Get(), data + written, bytes - written);
            if (step < 0) {
                if (errno == EINTR)
                    continue;
                self.localError = true;
                self.localErrorText = ErrnoText("无法写入文件 ", self.openPath);
                return 0;
            }
            written += static_cast<size_t>(step);
        }
        self.Moved(bytes);
        return bytes;
    }

    static size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
        auto& self = *static_cast<Session*>(user);
        ssize_t got;
        do
            got = ::read(self.file.Get(), buffer, size * count);
        while (got < 0 && errno == EINTR);
        if (got < 0)
            return CURL_READFUNC_ABORT;
        self.Moved(static_cast<size_t>(got));
        return static_cast<size_t>(got);
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto& self = *static_cast<Session*>(user);
        return self.client->abort_.load() || self.client->Abandoned() ? 1 : 0;
    }
};

FtpClient::FtpClient() : session_(std::make_unique<Session>()) {
    InitCurlOnce();
    session_->client = this;
}

FtpClient::~FtpClient() {
    Disconnect();
}

void FtpClient::Status(const char* text) {
    if (OnStatus)
        OnStatus(text::FromUtf8(text));
}

std::u16string FtpClient::Resolve(const std::u16string& path) const {
    std::u16string full = path.starts_with(u'/') ? path : currentDir_ + u"/" + path;
    std::u16string clean;
    for (const char16_t c : full)
        if (!(c == u'/' && !clean.empty() && clean.back() == u'/'))
            clean.push_back(c);
    return clean.empty() ? u"/" : clean;
}

std::string FtpClient::RemoteUrl(const std::u16string& path, bool folder) const {
    const std::string host = Host.find(':') != std::string::npos ? "[" + Host + "]" : Host;
    std::string url = "ftp://" + host + ":" + std::to_string(Port) + "/%2F";
    const std::u16string full = Resolve(path);
    size_t start = 1;
    while (start <= full.size()) {
        size_t end = full.find(u'/', start);
        if (end == std::u16string::npos)
            end = full.size();
        const std::u16string segment = full.substr(start, end - start);
        if (!segment.empty()) {
            const std::string bytes = Encoding == RemoteEncoding::Utf8 ? text::ToUtf8(segment)
                                                                       : text::WideToAnsi(segment);
            url += PercentEncode(bytes) + "/";
        }
        start = end + 1;
    }
    if (!folder && url.back() == '/')
        url.pop_back();
    return url;
}

void FtpClient::ThrowIfAbandoned() const {
    if (Abandoned())
        throw FtpError(kCancelled);
}

void FtpClient::Connect() {
    abort_ = false;
    ThrowIfAbandoned();
    Status("正在连接服务器.");
    currentDir_.assign(1, u'/');
    if (Host.empty())
        throw FtpError("没有设置 FTP 服务器的地址");
    if (!session_->easy)
        session_->easy = curl_easy_init();
    if (!session_->easy)
        throw FtpError("内存不足，无法连接 FTP 服务器");
    connected_ = false;
    CURL* easy = session_->easy;
    curl_easy_reset(easy);
    session_->errorText[0] = 0;
    const auto credential = [this](const std::u16string& text) {
        return Encoding == RemoteEncoding::Utf8 ? text::ToUtf8(text) : text::WideToAnsi(text);
    };
    const std::string user = credential(Username);
    const std::string password = credential(Password);
    curl_easy_setopt(easy, CURLOPT_URL,
                     ("ftp://" + (Host.find(':') != std::string::npos ? "[" + Host + "]" : Host) +
                      ":" + std::to_string(Port) + "/")
                         .c_str());
    curl_easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, session_->errorText);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, ResponseSeconds());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    // The progress report, for the log-in and every command after it: it comes also while the
    // connection waits for the server.
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Session::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, session_.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(easy);
    if (code == CURLE_ABORTED_BY_CALLBACK)
        throw FtpError(kCancelled);
    if (code != CURLE_OK)
        throw FtpError(CommandFailure(
            code, session_->errorText[0] ? session_->errorText : curl_easy_strerror(code)));
    connected_ = true;
    Status("已连接服务器.");
}

void FtpClient::Disconnect() {
    if (!session_ || !session_->easy)
        return;
    const bool wasConnected = connected_;
    if (wasConnected)
        Status("正在断开连接.");
    // Cleaning up the handle closes its connection, sending QUIT first.
    curl_easy_cleanup(session_->easy);
    session_->easy = nullptr;
    connected_ = false;
    if (wasConnected && OnDisconnected)
        OnDisconnected();
}

void FtpClient::Abort() {
    abort_ = true;
}

void* FtpClient::Prepare(const std::string& url) {
    if (!connected_ || !session_->easy)
        throw FtpError("没有连接 FTP 服务器");
    ThrowIfAbandoned();
    abort_ = false;
    CURL* easy = session_->easy;
    // Options of the previous command are set back one by one: a reset would forget the
    // log-in, while the connection stays in the handle's cache either way.
    curl_easy_setopt(easy, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(easy, CURLOPT_APPEND, 0L);
    curl_easy_setopt(easy, CURLOPT_DIRLISTONLY, 0L);
    curl_easy_setopt(easy, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(easy, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(0));
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Session::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, session_.get());
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Session::OnRead);
    curl_easy_setopt(easy, CURLOPT_READDATA, session_.get());
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
    // A data connection that moves nothing for the response time-out counts as a stopped server.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, ResponseSeconds());
    session_->errorText[0] = 0;
    session_->begun = false;
    session_->moved = 0;
    session_->localError = false;
    session_->collectListing = false;
    session_->listing.clear();
    session_->file.Close();
    return easy;
}

long FtpClient::ResponseSeconds() const {
    return std::max<long>(1, static_cast<long>((ResponseTimeout.count() + 999) / 1000));
}

void FtpClient::Run(void* handle) {
    CURL* easy = static_cast<CURL*>(handle);
    const CURLcode code = curl_easy_perform(easy);
    session_->End();
    session_->file.Close();
    if (session_->localError)
        throw FtpError(session_->localErrorText);
    if (code == CURLE_OK)
        return;
    if (code == CURLE_ABORTED_BY_CALLBACK)
        throw FtpError("传输已中止");
    throw FtpError(CommandFailure(
        code, session_->errorText[0] ? session_->errorText : curl_easy_strerror(code)));
}

void FtpClient::ChangeDir(const std::u16string& folder) {
    const std::u16string target = Resolve(folder);
    void* easy = Prepare(RemoteUrl(target, true));
    curl_easy_setopt(static_cast<CURL*>(easy), CURLOPT_NOBODY, 1L);
    Run(easy);
    currentDir_ = target;
}

void FtpClient::MakeDir(const std::u16string& folder) {
    const std::u16string target = Resolve(folder);
    void* easy = Prepare(RemoteUrl(u"/", true));
    const std::string bytes =
        Encoding == RemoteEncoding::Utf8 ? text::ToUtf8(target) : text::WideToAnsi(target);
    if (bytes.find_first_of("\r\n") != std::string::npos)
        throw FtpError("文件夹名不能含有换行");
    curl_slist* commands = curl_slist_append(nullptr, ("MKD " + bytes).c_str());
    curl_easy_setopt(static_cast<CURL*>(easy), CURLOPT_QUOTE, commands);
    curl_easy_setopt(static_cast<CURL*>(easy), CURLOPT_NOBODY, 1L);
    try {
        Run(easy);
    } catch (...) {
        curl_easy_setopt(static_cast<CURL*>(easy), CURLOPT_QUOTE, nullptr);
        curl_slist_free_all(commands);
        throw;
    }
    curl_easy_setopt(static_cast<CURL*>(easy), CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(commands);
}

std::vector<std::u16string> FtpClient::List(const std::u16string& folder) {
    void* easy = Prepare(RemoteUrl(folder.empty() ? currentDir_ : folder, true));
    curl_easy_setopt(static_cast<CURL*>(easy), CURLOPT_DIRLISTONLY, 1L);
    session_->collectListing = true;
    Run(easy);
    std::vector<std::u16string> names;
    size_t start = 0;
    const std::string& listing = session_->listing;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos)
            end = listing.size();
        std::string line = listing.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            names.push_back(Encoding == RemoteEncoding::Utf8 ? text::FromUtf8(line)
                                                             : text::AnsiToWide(line));
        start = end + 1;
    }
    return names;
}

void FtpClient::Get(const std::u16string& remotePath, const std::filesystem::path& localPath,
                    bool overwrite, bool resume) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_symlink(localPath, error))
        throw FtpError("不经符号链接写入文件：" + localPath.string());
    if (!resume && !overwrite && fs::exists(localPath, error))
        throw FtpError("文件已经存在：" + localPath.string());
    // The file is written under a name of its own until it is whole, so the chosen name never
    // holds half a file; an interrupted download stays there for a resume.
    fs::path partial = localPath;
    partial += ".part";
    if (fs::is_symlink(partial, error))
        throw FtpError("不经符号链接写入文件：" + partial.string());
    fs::path written = partial;
    curl_off_t offset = 0;
    if (resume) {
        if (!fs::exists(partial, error) && fs::exists(localPath, error))
            written = localPath;  // an older partial file kept under the name itself
        const auto size = fs::file_size(written, error);
        offset = error ? 0 : static_cast<curl_off_t>(size);
    }
    void* easy = Prepare(RemoteUrl(remotePath, false));
    curl_easy_setopt(static_cast<CURL*>(easy), CURLOPT_RESUME_FROM_LARGE, offset);
    session_->mode = WorkMode::Read;
    session_->openPath = written;
    session_->openFlags =
        O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (resume ? O_APPEND : O_TRUNC);
    Run(easy);
    if (!session_->begun && session_->moved == 0) {
        // An empty file (or nothing left to resume) still ends as a file.
        FileHandle file(::open(written.c_str(), session_->openFlags, 0644));
        if (!file.Open())
            throw FtpError(ErrnoText("无法写入文件 ", written));
    }
    if (written != localPath) {
        fs::rename(written, localPath, error);
        if (error)
            throw FtpError("无法把 " + written.string() + " 改名为 " + localPath.string() + "（" +
                           error.message() + "）");
    }
}

void FtpClient::Put(const std::filesystem::path& localPath, const std::u16string& remoteName,
                    bool append) {
    FileHandle file(::open(localPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Open())
        throw FtpError(ErrnoText("无法读取文件 ", localPath));
    struct stat info {};
    ::fstat(file.Get(), &info);
    const std::u16string name =
        remoteName.empty() ? text::FromUtf8(localPath.filename().string()) : remoteName;
    void* easy = Prepare(RemoteUrl(name, false));
    curl_easy_setopt(static_cast<CURL*>(easy), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(static_cast<CURL*>(easy), CURLOPT_APPEND, append ? 1L : 0L);
    curl_easy_setopt(static_cast<CURL*>(easy), CURLOPT_INFILESIZE_LARGE,
                     static_cast<curl_off_t>(info.st_size));
    session_->mode = WorkMode::Write;
    session_->file = std::move(file);
    session_->Begin(info.st_size);
    Run(easy);
}

}  // namespace zudu::net
