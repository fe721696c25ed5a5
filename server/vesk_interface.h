#pragma once

// The client of the platform's full-text search script: builds the search address, posts it,
// waits for the reply while letting pending messages run, and turns the JSON reply into the hit
// addresses it returns, the shared search summaries and the shared page list.

#include <functional>
#include <string>
#include <vector>

#include "server/web_service.h"

namespace zudu {

class TVeskInterface {
  public:
    TVeskInterface();

    // The hit addresses, each followed by CR LF; empty for a blank query, no hits or a failure.
    // Never throws.
    void Search(const std::u16string& query, const std::u16string& page,
                const std::u16string& language, const std::u16string& industry,
                const std::u16string& usage, std::u16string& result);

    // The reply handler of Search.
    void OnSearchResponse(const std::string& replyText);

    bool FDone = true;
    std::function<void()> FOnDone;
    std::u16string FBaseUrl;
    std::vector<std::u16string> FResultList;
    TWebService FService;

  private:
    void ReadHits(const std::string& replyText);
};

}  // namespace zudu
