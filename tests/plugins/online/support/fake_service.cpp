#include "tests/plugins/online/support/fake_service.h"

#include <map>

namespace zudu::testing {

FakeService::FakeService() = default;

FakeService::~FakeService() {
    slowRelease_.Open();
    server_.Stop();
}

FakeService::Handler FakeService::Wrapped(Handler answer, bool modeApplies) {
    return
        [this, answer, modeApplies](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(
                    {request.method, request.path, request.params, request.headers, request.body});
            }
            const FakeMode mode = mode_.load();
            if (mode == FakeMode::SlowSidePath && !modeApplies)
                slowRelease_.WaitOpen();
            switch (modeApplies ? mode : FakeMode::Good) {
                case FakeMode::BusyOnce:
                    if (busyAnswers_++ > 0)
                        break;
                    [[fallthrough]];
                case FakeMode::Busy:
                    response.set_header("Retry-After", "1");
                    AnswerJson(response, R"({"error": "Too many requests"})", 429);
                    return;
                case FakeMode::BusyLong:
                    response.set_header("Retry-After", "3600");
                    AnswerJson(response, R"({"error": "Too many requests"})", 429);
                    return;
                case FakeMode::Unavailable:
                    AnswerJson(response, R"({"error": "Service unavailable"})", 503);
                    return;
                case FakeMode::Slow:
                    slowRelease_.WaitOpen();
                    break;
                case FakeMode::Cut:
                    response.set_content_provider(
                        4096, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                            sink.write(R"({"data": {"transl)", 17);
                            return false;  // the connection goes down mid-answer
                        });
                    return;
                case FakeMode::Endless:
                    response.set_chunked_content_provider(
                        "application/json", [](size_t, httplib::DataSink& sink) {
                            const std::string chunk(64 * 1024, ' ');
                            return sink.write(chunk.data(), chunk.size());
                        });
                    return;
                case FakeMode::Good:
                case FakeMode::SlowSidePath:
                    break;
            }
            answer(request, response);
        };
}

void FakeService::Post(const std::string& path, Handler answer) {
    server_.Server().Post(path, Wrapped(std::move(answer), true));
}

void FakeService::Get(const std::string& path, Handler answer, bool modeApplies) {
    server_.Server().Get(path, Wrapped(std::move(answer), modeApplies));
}

std::vector<ReceivedRequest> FakeService::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<ReceivedRequest> FakeService::Requests(const std::string& path) const {
    std::vector<ReceivedRequest> matching;
    for (const ReceivedRequest& request : Requests())
        if (request.path == path)
            matching.push_back(request);
    return matching;
}

std::string FakeTranslation(const std::string& text, const std::string& target) {
    static const std::map<std::pair<std::string, std::string>, std::string> known = {
        {{"apple", "zh"}, "苹果"},
        {{"苹果", "en"}, "apple"},
        {{"good morning", "zh"}, "早上好"},
    };
    // Services name the two Chinese scripts differently; the fakes' table uses "zh".
    const std::string language =
        target.rfind("zh", 0) == 0 && target != "zh-TW" && target != "zh-CHT" && target != "zh-Hant"
            ? "zh"
            : target;
    const auto found = known.find({text, language});
    return found != known.end() ? found->second : "[" + target + "] " + text;
}

std::string HexDigest(const EVP_MD* algorithm, const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, algorithm, nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

void AnswerJson(httplib::Response& response, const std::string& body, int status) {
    response.status = status;
    response.set_content(body, "application/json; charset=utf-8");
}

}  // namespace zudu::testing
