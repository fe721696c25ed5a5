#pragma once

// Runs SQL statements on the platform's remote database through its script "dbinterface.php":
// the statements travel as CDATA in an XML document posted as a form field, and the reply XML
// carries one result per statement, either rows with column descriptions or a single integer.
// Every result becomes an in-memory data set, in reply order.
//
// Calling order: clear FSqls, add the statements, Execute(), read FDataSets by index. A failed
// call (no connection, an error reply, a reply that is not the expected XML) throws and leaves
// the data sets of the last good reply in place; a reply that breaks partway keeps the data sets
// of the results before the broken one.
//
// The request runs on a thread of its own while the calling thread lets pending messages run
// (platform/win/message_pump.h), so a window that waits for the script stays usable; and it is
// bounded: a script that does not connect, falls silent or trickles its reply fails the call with
// net::HttpTimeoutError.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/client_data_set.h"
#include "platform/net/http_client.h"

namespace pugi {
class xml_node;
}

namespace zudu {

// A reply the interface could not use: not its XML, or an error the script reported.
class EWebXmlError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TWebXmlForDm {
  public:
    std::string FLastError;
    std::vector<std::u16string> FSqls;
    // Bounds of one request: making the connection, the script's longest silence, the whole
    // exchange.
    std::chrono::milliseconds ConnectTimeout{std::chrono::seconds(10)};
    std::chrono::milliseconds ReadTimeout{std::chrono::seconds(30)};
    std::chrono::milliseconds TotalTimeout{std::chrono::seconds(60)};
    std::vector<std::unique_ptr<data::ClientDataSet>> FDataSets;

    void Execute();
    std::string GetUrl() const;
    // Whether a call of Execute() is under way (it lets messages run while it waits).
    bool Executing() const { return executing_ > 0; }

    // The request document for the statements, as posted (before form encoding).
    static std::string BuildRequestDocument(const std::vector<std::u16string>& sqls);
    // Reads a reply into FDataSets under the reply rules; throws as Execute() does. A reply that
    // is not the interface's XML is quoted in the error by its first lines only.
    void ParseResponse(const std::string& replyText);

  private:
    int executing_ = 0;
};

}  // namespace zudu
