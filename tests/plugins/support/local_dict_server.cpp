#include "tests/plugins/support/local_dict_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zudu::testing {

namespace fs = std::filesystem;

namespace {

// Binds a socket of 127.0.0.1 to a port the system chooses; returns it with the socket.
int BoundSocket(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot bind a test socket");
    port = ntohs(address.sin_port);
    return fd;
}

bool Accepts(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Runs a program without a shell; standard input from `input` when given, output to `log`.
pid_t Spawn(const std::vector<std::string>& arguments, const fs::path& input, const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!input.empty())
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int code = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (code != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string DictdProgram() {
    // Debian installs it under sbin, which an ordinary user's PATH may lack.
    for (const char* path : {"/usr/sbin/dictd", "/usr/local/sbin/dictd"})
        if (fs::exists(path))
            return path;
    return "dictd";
}

}  // namespace

std::uint16_t UnusedPort() {
    std::uint16_t port = 0;
    ::close(BoundSocket(port));
    return port;
}

LocalDictServer::LocalDictServer(const std::vector<DictDatabase>& databases) {
    std::string name = (fs::temp_directory_path() / "zudu-dictd-XXXXXX").string();
    if (!::mkdtemp(name.data()))
        throw std::runtime_error("cannot make a folder for dictd");
    folder_ = name;
    // dictd leaves root for an account of its own, which must still read the databases.
    ::chmod(folder_.c_str(), 0755);

    std::string config;
    for (const auto& database : databases) {
        const auto source = folder_ / (database.Name + ".txt");
        {
            std::ofstream out(source, std::ios::binary);
            out << "%h 00-database-short\n%d\n" << database.Description << "\n";
            for (const auto& entry : database.Entries) {
                // dictfmt keeps the headword as the first line of the definition.
                out << "%h " << entry.Headword << "\n%d\n";
                for (const auto& line : entry.Lines)
                    out << line << "\n";
            }
        }
        const auto base = (folder_ / database.Name).string();
        if (WaitFor(
                Spawn({"dictfmt", "--utf8", "--allchars", "-s", database.Description, "-p", base},
                      source, folder_ / "dictfmt.log")) != 0)
            throw std::runtime_error("dictfmt failed for " + database.Name);
        ::chmod((base + ".dict").c_str(), 0644);
        ::chmod((base + ".index").c_str(), 0644);
        config += "database " + database.Name + " { data \"" + base + ".dict\" index \"" + base +
                  ".index\" }\n";
    }
    std::ofstream(folder_ / "databases.conf") << config;

    // The port is free when chosen; another program may take it before dictd binds it. On a
    // machine busy with other tests dictd has also been seen to refuse its files for a moment,
    // so the tries are spread over several seconds.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (Start())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(250 * (attempt + 1)));
    }
    std::string log;
    {
        std::ifstream in(folder_ / "dictd.log");
        log.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    throw std::runtime_error("dictd did not start:\n" +
                             log.substr(log.size() > 2000 ? log.size() - 2000 : 0));
}

bool LocalDictServer::Start() {
    port_ = UnusedPort();
    const auto config = folder_ / "dictd.conf";
    {
        std::ofstream out(config);
        out << "global {\n  listen_to 127.0.0.1\n  port " << port_ << "\n}\n";
        std::ifstream databases(folder_ / "databases.conf");
        out << databases.rdbuf();
    }
    pid_ = Spawn({DictdProgram(), "-c", config.string(), "-d", "nodetach", "--locale", "C.UTF-8"},
                 {}, folder_ / "dictd.log");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Accepts(port_))
            return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Stop();
    return false;
}

void LocalDictServer::Stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        WaitFor(pid_);
        pid_ = -1;
    }
}

LocalDictServer::~LocalDictServer() {
    Stop();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

SilentServer::SilentServer() {
    fd_ = BoundSocket(port_);
    ::listen(fd_, 8);
}

SilentServer::~SilentServer() {
    ::close(fd_);
}

namespace {

bool SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const auto written = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

// Reads up to the end of the client's next command line.
bool ReadCommand(int fd) {
    std::string received;
    char chunk[512];
    while (received.find("\r\n") == std::string::npos) {
        const auto count = ::recv(fd, chunk, sizeof chunk, 0);
        if (count <= 0)
            return false;
        received.append(chunk, static_cast<std::size_t>(count));
    }
    return true;
}

}  // namespace

EndlessDefinitionServer::EndlessDefinitionServer() {
    fd_ = BoundSocket(port_);
    ::listen(fd_, 8);
    thread_ = std::thread([this] {
        for (;;) {
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return;  // the listening socket was shut down
            Serve(client);
            ::close(client);
        }
    });
}

EndlessDefinitionServer::~EndlessDefinitionServer() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
}

void EndlessDefinitionServer::Serve(int client) const {
    if (!SendAll(client, "220 endless <auth.mime> <1.2@endless>\r\n") || !ReadCommand(client) ||
        !SendAll(client, "250 ok\r\n") || !ReadCommand(client) ||
        !SendAll(client, "150 1 definitions retrieved\r\n151 \"cat\" endless \"Endless\"\r\n"))
        return;
    std::string lines;
    for (int i = 0; i < 1000; ++i)
        lines += "a sense of a definition that never ends\r\n";
    while (SendAll(client, lines)) {
    }
}

}  // namespace zudu::testing
