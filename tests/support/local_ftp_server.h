#pragma once

// A real FTP server (pyftpdlib) on 127.0.0.1 for tests, serving a folder to one account. It runs
// as a process of its own, so a test can stop it answering (SIGSTOP) or cut it off (SIGKILL).

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace zudu::testing {

struct FtpServerOptions {
    std::string User = "translator";
    std::string Password = "s3cret-pass";
    std::string Encoding = "utf8";  // of the names on the control connection
    int WriteLimit = 0;             // bytes a second on a data connection; 0 for no limit
};

class LocalFtpServer {
  public:
    LocalFtpServer(std::filesystem::path root, FtpServerOptions options = {});
    ~LocalFtpServer();
    LocalFtpServer(const LocalFtpServer&) = delete;
    LocalFtpServer& operator=(const LocalFtpServer&) = delete;

    int Port() const { return port_; }
    const FtpServerOptions& Options() const { return options_; }
    void Pause();  // the server stops answering
    void Kill();   // the server goes away at once

  private:
    FtpServerOptions options_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace zudu::testing
