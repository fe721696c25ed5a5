#pragma once

// Fakes of the platform's two web scripts on 127.0.0.1, answering from a real SQLite database of
// jobs (the table FileTable, with a summary column for the search):
// - "/dbinterface.php" runs the statements of a posted "cmd" document and answers in the
//   interface's XML (column descriptions, rows, or the number of changed rows; "err" on failure);
// - "/search/qelvor_ftr.php" answers the full-text search in its JSON: hits for the jobs whose
//   names or summary contain the query, ten a page.
// Either can be told to answer a fixed body instead (bad XML, an HTML error page, broken JSON).

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/net/support/local_http_server.h"

namespace zudu::testing {

class PlatformFakes {
  public:
    explicit PlatformFakes(const std::filesystem::path& databaseFile);
    ~PlatformFakes();

    // Runs SQL on the fake's database (for setting up jobs).
    void Exec(const std::string& sql);
    // Adds a job with the usual columns; returns its id.
    int AddJob(const std::string& srcName, const std::string& tarName, const std::string& calling,
               const std::string& purpose, const std::string& submitTime,
               const std::string& summary = {}, const std::string& srcLanguage = "2052",
               const std::string& tarLanguage = "1033");

    std::string InterfaceUrl() const { return server_.BaseUrl() + "/dbinterface.php"; }
    std::string SearchBase() const { return server_.BaseUrl() + "/search/"; }
    // The hit address prefix the search answers with ("FUrl").
    std::string HitPrefix() const { return "http://files.example/"; }

    void SetInterfaceReply(std::optional<std::string> body, int status = 200);
    void SetSearchReply(std::optional<std::string> body, int status = 200);

    std::vector<std::string> ReceivedStatements() const;
    std::vector<std::string> ReceivedDocuments() const;  // the "cmd" field as it came
    std::vector<RecordedRequest> Requests() const { return server_.Requests(); }

  private:
    std::string Answer(const std::string& document);
    std::string Search(const std::string& query, int page);

    sqlite3* db_ = nullptr;
    LocalHttpServer server_;
    mutable std::mutex mutex_;
    std::optional<std::string> interfaceReply_, searchReply_;
    int interfaceStatus_ = 200, searchStatus_ = 200;
    std::vector<std::string> statements_, documents_;
};

}  // namespace zudu::testing
