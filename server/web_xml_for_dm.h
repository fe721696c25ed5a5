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
    std::vector<std::unique_ptr<data::ClientDataSet>> FDataSets;

    void Execute();
    std::string GetUrl() const;

    // The request document for the statements, as posted (before form encoding).
    static std::string BuildRequestDocument(const std::vector<std::u16string>& sqls);
    // Reads a reply into FDataSets under the reply rules; throws as Execute() does.
    void ParseResponse(const std::string& replyText);

  private:
    void EnsureRequest();
    std::unique_ptr<net::HttpClient> FHttpRequest;
};

}  // namespace zudu
