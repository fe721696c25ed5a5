#pragma once

// A client of the DICT protocol (RFC 2229) for one look-up: connect, DEFINE, QUIT. Every step
// is bounded: the connection by its own time-out, the whole exchange by the request time-out and
// what the server may send by a size no real answer reaches, so an absent, stalled or endless
// server ends the look-up with an error instead of holding it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zudu::wenguo {

class DictError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// No server could be reached where the settings point: the name does not resolve, or nothing
// accepts the connection.
class DictUnreachable : public DictError {
  public:
    using DictError::DictError;
};

struct DictDefinition {
    std::string Word;
    std::string Database;
    std::string DatabaseDescription;
    std::string Text;  // the definition's lines, "\n" between them
};

struct DictServer {
    std::string Host;
    std::uint16_t Port = 2628;
    std::chrono::milliseconds ConnectTimeout{3000};
    std::chrono::milliseconds RequestTimeout{8000};
};

// The definitions of `word` in `database` ("*" for every database, "!" for the first that has
// one); none when the server finds no match. No server to connect to raises DictUnreachable; an
// unknown database, a refused command, a lost or silent connection raise DictError.
std::vector<DictDefinition> Define(const DictServer& server, const std::string& database,
                                   const std::string& word);

// The server's answer to DEFINE, read line by line (each without its CR LF) from `readLine`, which
// raises DictError when the connection ends. A refusal raises DictError.
std::vector<DictDefinition> ReadDefinitions(const std::function<std::string()>& readLine,
                                            const std::string& database, const std::string& word);

// True for a database name the protocol can carry as an atom.
bool IsDatabaseName(const std::string& name);

}  // namespace zudu::wenguo
