#include "server/document_search.h"

#include <algorithm>

#include "foundation/shared_state.h"
#include "foundation/text_routines.h"
#include "platform/data/client_data_set.h"
#include "platform/ini/ini_file.h"
#include "platform/text/code_page.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/win/program_folder.h"
#include "server/file_manage.h"
#include "server/jiekou_gonfig.h"
#include "server/list_bounds.h"
#include "server/sql_literal.h"
#include "server/vesk_interface.h"

namespace zudu {
namespace {

constexpr int kNoHitStyle = 4;
constexpr int kPageSize = 10;

std::u16string Decimal(long long number) {
    return text::AnsiToWide(std::to_string(number));
}

std::u16string TextCondition(const std::u16string& query) {
    const std::u16string anywhere = SqlStringLiteral(u"%" + query + u"%", u'"');
    const std::u16string atTheEnd = SqlStringLiteral(u"%" + query, u'"');
    return u"(f.SrcName like " + anywhere + u" or f.TarName like " + anywhere +
           u" or f.Calling like " + atTheEnd + u" or f.Purpose like " + atTheEnd + u")";
}

std::u16string IdCondition(const std::vector<std::u16string>& hits, const std::u16string& prefix) {
    std::u16string ids;
    for (const std::u16string& hit : hits)
        ids += u" or f.id = " + SqlStringLiteral(StripPrefix(hit, prefix), u'\'') + u" ";
    if (ids.starts_with(u" or"))
        ids.erase(1, 2);
    return ids.empty() ? ids : u" (" + ids + u")";
}

std::u16string LanguageConditions(const std::u16string& sourceName,
                                  const std::u16string& targetName) {
    std::u16string conditions;
    const std::u16string source = text::TrimWhiteAndControl(sourceName);
    const std::u16string target = text::TrimWhiteAndControl(targetName);
    if (!source.empty())
        conditions +=
            u" and f.SrcLanguage = " + SqlStringLiteral(LanguageNameToLcid(source), u'\'');
    if (!target.empty())
        conditions +=
            u" and f.TarLanguage = " + SqlStringLiteral(LanguageNameToLcid(target), u'\'');
    return conditions;
}

}  // namespace

bool TagNumber(const std::string& tag, int& number) {
    const size_t colon = tag.find(':');
    if (colon == std::string::npos)
        return false;
    try {
        number =
            static_cast<int>(data::ParseInteger(text::SystemCodePageToWide(tag.substr(colon + 1))));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void FullTextSearch(const std::u16string& baseUrl, const std::u16string& query, std::u16string page,
                    const std::u16string& language, const std::u16string& industry,
                    const std::u16string& usage, std::vector<std::u16string>& hits) {
    try {
        TVeskInterface search;
        search.FBaseUrl = baseUrl;
        if (page == u"0")
            page = u"1";
        std::u16string found;
        search.Search(query, page, language, industry, usage, found);
        hits.clear();
        size_t start = 0;
        while (start < found.size()) {
            size_t end = found.find(u"\r\n", start);
            if (end == std::u16string::npos)
                end = found.size();
            hits.push_back(found.substr(start, end - start));
            start = end + 2;
        }
    } catch (const std::exception& error) {
        WriteDiagnosticLine(text::FromUtf8(std::string("出错啦！[1513]") + error.what()));
    }
}

void SearchFiles(const std::u16string& query, const std::u16string& sourceLanguageName,
                 const std::u16string& targetLanguageName, const std::u16string& page,
                 const std::u16string& columns, bool plain, rich::TRichViewEdit& pane) {
    SearchSummaries.clear();
    const ini::IniFile settings(win::ProgramFile("config.ini"));
    const std::u16string searchUrl = settings.ReadString(u"SearchFile", u"SUrl", u"");
    const std::u16string hitPrefix = settings.ReadString(u"SearchFile", u"FUrl", u"");
    JiekouGonfig.Url = text::ToUtf8(settings.ReadString(u"SearchFile", u"EUrl", u""));
    FileManager->GetDataSet().Close();

    const std::u16string head = u"select " + columns + u" from FileTable f where ";
    std::u16string condition;
    const std::u16string q = text::TrimWhiteAndControl(query);
    if (!q.empty()) {
        if (plain) {
            condition = TextCondition(q);
        } else {
            const std::u16string language =
                LanguageNameToLcid(text::TrimWhiteAndControl(sourceLanguageName)) + u"." +
                LanguageNameToLcid(text::TrimWhiteAndControl(targetLanguageName));
            std::vector<std::u16string> hits;
            FullTextSearch(searchUrl, q, page, language, u"", u"", hits);
            if (hits.empty()) {
                pane.AddNL(text::FromUtf8("暂无与“") + CurrentQuery + text::FromUtf8("”相符的文档"),
                           kNoHitStyle, 0);
                pane.Format();
                return;
            }
            condition = IdCondition(hits, hitPrefix);
        }
    }
    if (plain) {
        std::u16string languages = LanguageConditions(sourceLanguageName, targetLanguageName);
        // Without a text condition the first language condition follows "where" directly.
        if (condition.empty() && languages.starts_with(u" and"))
            languages.erase(1, 3);
        condition += languages;
    }
    const long long pageNumber = data::ParseInteger(page);
    if (plain && pageNumber > 0)
        condition += u" order by SubmitTime desc  LIMIT " + Decimal((pageNumber - 1) * kPageSize) +
                     u"," + Decimal(kPageSize);
    else
        condition += u" order by SubmitTime desc";

    if (plain || pageNumber > 0) {
        int records = 0;
        FileManager->Query(text::WideToSystemCodePage(head + condition), records);
    }
    if (plain && pageNumber == 0) {
        const int count = FileManager->GetCount();
        if (count <= 0)
            return;
        const int pages = ListedPageCount(count, kPageSize);
        FileListPages.clear();
        for (int i = 0; i < pages; ++i)
            FileListPages.push_back(static_cast<int>(FullTextPages.size()) + i + 1);
    }
}

}  // namespace zudu
