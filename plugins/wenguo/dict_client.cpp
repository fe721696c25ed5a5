#include "plugins/wenguo/dict_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/net/busy_answer.h"

namespace zudu::wenguo {

namespace {

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

class Socket {
  public:
    Socket(const DictServer& server, Clock::time_point requestDeadline);
    ~Socket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    void Send(const std::string& line);
    // One line without its CR LF.
    std::string ReadLine();

  private:
    void WaitFor(short events);
    bool TryConnect(const addrinfo& address, Clock::time_point deadline);

    int fd_ = -1;
    std::string buffer_;
    std::size_t received_ = 0;
    Clock::time_point deadline_;
    std::string where_;
};

Socket::Socket(const DictServer& server, Clock::time_point requestDeadline)
    : deadline_(requestDeadline), where_(server.Host + ":" + std::to_string(server.Port)) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int code =
        getaddrinfo(server.Host.c_str(), std::to_string(server.Port).c_str(), &hints, &found);
    if (code != 0)
        throw DictUnreachable("cannot resolve " + server.Host + ": " + gai_strerror(code));
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
    const auto connectDeadline = std::min(Clock::now() + server.ConnectTimeout, deadline_);
    for (const addrinfo* address = found; address; address = address->ai_next)
        if (TryConnect(*address, connectDeadline))
            return;
    throw DictUnreachable("cannot connect to " + where_);
}

bool Socket::TryConnect(const addrinfo& address, Clock::time_point deadline) {
    fd_ = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                   address.ai_protocol);
    if (fd_ < 0)
        return false;
    if (::connect(fd_, address.ai_addr, address.ai_addrlen) == 0)
        return true;
    if (errno == EINPROGRESS) {
        pollfd wait{fd_, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        if (::poll(&wait, 1, RemainingMs(deadline)) == 1 &&
            ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            return true;
    }
    ::close(fd_);
    fd_ = -1;
    return false;
}

void Socket::WaitFor(short events) {
    pollfd wait{fd_, events, 0};
    int ready;
    do {
        ready = ::poll(&wait, 1, RemainingMs(deadline_));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        throw DictError("no answer from " + where_ + " in time");
}

void Socket::Send(const std::string& line) {
    const std::string data = line + "\r\n";
    std::size_t sent = 0;
    while (sent < data.size()) {
        WaitFor(POLLOUT);
        const auto written = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            throw DictError("connection to " + where_ + " lost");
        if (written > 0)
            sent += static_cast<std::size_t>(written);
    }
}

std::string Socket::ReadLine() {
    // A line longer than this is no DICT line; the limit keeps a hostile peer from growing it.
    constexpr std::size_t kMaxLine = 1 << 20;
    for (;;) {
        const auto end = buffer_.find("\r\n");
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 2);
            return line;
        }
        if (buffer_.size() > kMaxLine)
            throw DictError("line too long from " + where_);
        WaitFor(POLLIN);
        char chunk[4096];
        const auto received = ::recv(fd_, chunk, sizeof chunk, 0);
        if (received == 0 || (received < 0 && errno != EAGAIN && errno != EINTR))
            throw DictError("connection to " + where_ + " closed");
        if (received > 0) {
            received_ += static_cast<std::size_t>(received);
            if (received_ > net::kMaxServerAnswerBytes)
                throw DictError("the answer of " + where_ + " is larger than " +
                                std::to_string(net::kMaxServerAnswerBytes >> 20) + " MB");
            buffer_.append(chunk, static_cast<std::size_t>(received));
        }
    }
}

int StatusOf(const std::string& line) {
    if (line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[0])) ||
        !std::isdigit(static_cast<unsigned char>(line[1])) ||
        !std::isdigit(static_cast<unsigned char>(line[2])))
        return 0;
    return std::stoi(line.substr(0, 3));
}

// A word as the server reads it: in double quotes, or in single quotes when it holds a double
// quote, or with every special character escaped when it holds both (servers differ in how they
// read escapes inside quotes, and all read these forms alike). Line breaks and other control
// characters cannot be part of a command and become blanks.
std::string Quoted(const std::string& word) {
    std::string clean;
    for (char c : word)
        clean += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    if (clean.find('"') == std::string::npos && clean.find('\\') == std::string::npos)
        return "\"" + clean + "\"";
    if (clean.find('\'') == std::string::npos && clean.find('\\') == std::string::npos)
        return "'" + clean + "'";
    std::string escaped;
    for (char c : clean) {
        if (c == '"' || c == '\'' || c == '\\' || c == ' ')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The fields of a "151 word database description" line; quoted fields lose their quotes.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i >= line.size())
            break;
        std::string field;
        if (line[i] == '"' || line[i] == '\'') {
            const char quote = line[i++];
            while (i < line.size() && line[i] != quote) {
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                field += line[i++];
            }
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ')
                field += line[i++];
        }
        fields.push_back(field);
    }
    return fields;
}

// The text of one definition, up to the line holding only "."; a doubled leading dot is
// un-stuffed.
std::string ReadText(const std::function<std::string()>& readLine) {
    std::string text;
    for (;;) {
        std::string line = readLine();
        if (line == ".")
            return text;
        if (line.rfind("..", 0) == 0)
            line.erase(0, 1);
        text += (text.empty() ? "" : "\n") + line;
    }
}

[[noreturn]] void Refused(const std::string& what, const std::string& line) {
    throw DictError(what + ": " + line);
}

}  // namespace

std::vector<DictDefinition> ReadDefinitions(const std::function<std::string()>& readLine,
                                            const std::string& database, const std::string& word) {
    std::vector<DictDefinition> definitions;
    for (;;) {
        const auto line = readLine();
        const int status = StatusOf(line);
        if (status == 150)
            continue;  // "n definitions retrieved"
        if (status == 151) {
            const auto fields = Fields(line.substr(3));
            DictDefinition definition;
            definition.Word = fields.size() > 0 ? fields[0] : word;
            definition.Database = fields.size() > 1 ? fields[1] : database;
            definition.DatabaseDescription = fields.size() > 2 ? fields[2] : definition.Database;
            definition.Text = ReadText(readLine);
            definitions.push_back(std::move(definition));
            continue;
        }
        if (status == 250 || status == 552)  // done; no match
            return definitions;
        if (status == 550)
            Refused("no such database on the server", database);
        Refused("DEFINE", line);
    }
}

bool IsDatabaseName(const std::string& name) {
    if (name.empty())
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '\'' || c == '\\' ||
            c == 0x7f)
            return false;
    return true;
}

std::vector<DictDefinition> Define(const DictServer& server, const std::string& database,
                                   const std::string& word) {
    if (!IsDatabaseName(database))
        throw DictError("not a database name: " + database);
    Socket socket(server, Clock::now() + server.RequestTimeout);
    const auto banner = socket.ReadLine();
    if (StatusOf(banner) != 220)
        Refused("the server refuses the connection", banner);

    socket.Send("CLIENT Lorvane");
    const auto client = socket.ReadLine();
    if (StatusOf(client) != 250)
        Refused("CLIENT", client);

    socket.Send("DEFINE " + database + " " + Quoted(word));
    auto definitions = ReadDefinitions([&socket] { return socket.ReadLine(); }, database, word);
    socket.Send("QUIT");
    return definitions;
}

}  // namespace zudu::wenguo
