#include "server/vesk_interface.h"

#include <nlohmann/json.hpp>

#include "foundation/shared_state.h"
#include "foundation/text_routines.h"
#include "platform/ini/ini_file.h"
#include "platform/text/utf8.h"
#include "platform/win/message_pump.h"
#include "platform/win/program_folder.h"
#include "server/list_bounds.h"

namespace zudu {
namespace {

std::u16string TrimBlanks(const std::u16string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] <= u' ')
        ++begin;
    while (end > begin && text[end - 1] <= u' ')
        --end;
    return text.substr(begin, end - begin);
}

std::string StringMember(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

TVeskInterface::TVeskInterface() : FBaseUrl(u"http://127.0.0.1/search/") {}

void TVeskInterface::Search(const std::u16string& query, const std::u16string& page,
                            const std::u16string& language, const std::u16string& industry,
                            const std::u16string& usage, std::u16string& result) {
    result.clear();
    FResultList.clear();
    FDone = false;
    try {
        if (TrimBlanks(query).empty())
            return;
        const std::string address =
            text::ToUtf8(FBaseUrl) + "qelvor_ftr.php?do=query&query=" + UrlEncodeUtf8Search(query) +
            "&page=" + text::ToUtf8(page) + "&language=" + UrlEncodeUtf8Search(language) +
            "&industry=" + UrlEncodeUtf8Search(industry) + "&usage=" + UrlEncodeUtf8Search(usage);
        WriteDiagnosticLine(text::FromUtf8("全文检索URL：" + address));
        FService.Post(address, [this](const std::string& reply) { OnSearchResponse(reply); });
        if (FOnDone)
            return;
        while (!FDone) {
            FService.DeliverReply(std::chrono::milliseconds(100));
            win::ProcessMessages();
        }
        for (const std::u16string& hit : FResultList)
            result += hit + u"\r\n";
    } catch (const std::exception&) {
        // A search that fails finds nothing.
    }
}

void TVeskInterface::ReadHits(const std::string& replyText) {
    const nlohmann::json reply = nlohmann::json::parse(replyText);
    if (!reply.is_object())
        return;
    const auto ok = reply.find("RESULT");
    const auto total = reply.find("total");
    const auto items = reply.find("items");
    if (ok == reply.end() || !ok->is_boolean() || !ok->get<bool>())
        return;
    if (total == reply.end() || !total->is_number_integer() || total->get<long long>() <= 0)
        return;
    if (items == reply.end() || !items->is_array())
        return;  // a count without hits finds nothing
    // A count beyond any real search is held (list_bounds.h).
    const long long count = std::min<long long>(total->get<long long>(), kMostListedHits);
    const std::u16string prefix =
        ini::IniFile(win::ProgramFile("config.ini")).ReadString(u"SearchFile", u"FUrl", u"");
    FullTextPages.clear();
    const int pages = ListedPageCount(count, 10);
    for (int p = 1; p <= pages; ++p)
        FullTextPages.push_back(p);
    for (long long j = 0; j < count && j < static_cast<long long>(items->size()); ++j) {
        const nlohmann::json& item = (*items)[j];
        const std::string url = item.is_object() ? StringMember(item, "url") : std::string();
        if (url.empty())
            break;
        const std::u16string address = text::FromUtf8(url);
        FResultList.push_back(address);
        SearchSummaries.push_back(
            {StripPrefix(address, prefix),
             text::FromUtf8(item.is_object() ? StringMember(item, "summary") : std::string())});
    }
}

void TVeskInterface::OnSearchResponse(const std::string& replyText) {
    try {
        ReadHits(replyText);
    } catch (const std::exception&) {
        // A reply that is not the expected JSON gives no hits.
    }
    FDone = true;
    if (FOnDone)
        FOnDone();
}

}  // namespace zudu
