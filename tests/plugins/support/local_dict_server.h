#pragma once

// A real DICT server for the tests: Debian's dictd, started on a free port of 127.0.0.1 with
// databases made by dictfmt from the entries the test gives, and stopped with the object.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace zudu::testing {

struct DictDatabase {
    struct Entry {
        std::string Headword;
        std::vector<std::string> Lines;  // the definition, after the headword line
    };
    std::string Name;
    std::string Description;
    std::vector<Entry> Entries;
};

class LocalDictServer {
  public:
    explicit LocalDictServer(const std::vector<DictDatabase>& databases);
    ~LocalDictServer();
    LocalDictServer(const LocalDictServer&) = delete;
    LocalDictServer& operator=(const LocalDictServer&) = delete;

    std::uint16_t Port() const { return port_; }

  private:
    bool Start();
    void Stop();

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

// A port of 127.0.0.1 on which nothing listens.
std::uint16_t UnusedPort();

// A listening socket that takes connections and never says a word: a server that hangs.
class SilentServer {
  public:
    SilentServer();
    ~SilentServer();
    std::uint16_t Port() const { return port_; }

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// A server that speaks DICT up to a definition of the word and then sends that definition's
// lines for ever, as fast as the client takes them.
class EndlessDefinitionServer {
  public:
    EndlessDefinitionServer();
    ~EndlessDefinitionServer();
    std::uint16_t Port() const { return port_; }

  private:
    void Serve(int client) const;

    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace zudu::testing
