#pragma once

// The translation services as the fakes play them: each implements the service's documented
// request and answer on a FakeService and checks the key or signature as the service does.

#include <string>
#include <vector>

#include "tests/plugins/online/support/fake_service.h"

namespace zudu::testing {

// Cloud Translation v2: POST /language/translate/v2, key in "X-Goog-Api-Key" or "key".
void ServeGoogle(FakeService& service, const std::string& key);

// General text translation: POST /api/trans/vip/translate, MD5 signature; "dict=0" adds the
// dictionary resource for the words it knows ("dict=1" and no "dict" leave it out).
void ServeBaidu(FakeService& service, const std::string& appId, const std::string& secret);

// Text translation: POST /api, v3 SHA-256 signature over the shortened input.
void ServeYoudao(FakeService& service, const std::string& appKey, const std::string& secret);

// LibreTranslate: GET /languages, POST /translate; a key is required when `apiKey` is not empty.
struct LibreLanguage {
    std::string code;
    std::vector<std::string> targets;
};
void ServeLibreTranslate(FakeService& service, const std::string& apiKey,
                         const std::vector<LibreLanguage>& languages);
// What a current server with Chinese, English and Japanese models lists (old codes "zh", "zt").
std::vector<LibreLanguage> LibreLanguagesOld();
// The same with the codes of newer servers ("zh-Hans", "zh-Hant").
std::vector<LibreLanguage> LibreLanguagesNew();

// The page of a translation: GET /page?text=&from=&to= with the text in element "result".
void ServeYahooPages(FakeService& service);

}  // namespace zudu::testing
