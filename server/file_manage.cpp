#include "server/file_manage.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "foundation/rich_styles.h"
#include "foundation/shared_state.h"
#include "foundation/text_routines.h"
#include "platform/text/code_page.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "server/list_bounds.h"

namespace zudu {
namespace {

constexpr int kPlainStyle = 0;
constexpr int kInfoStyle = 1;
constexpr int kNewParagraph = 0;

std::u16string Wide(const char* utf8) {
    return text::FromUtf8(utf8);
}

std::u16string Column(const data::ClientDataSet& set, const char* name) {
    return set.AsString(set.FieldByName(name));
}

void AddEmptyParagraph(rich::TRichViewEdit& view, int styleNo) {
    view.AddNL(u"", styleNo, kNewParagraph);
}

// The first and last page of the row: kPageLinksShown pages with the current one fifth from the
// left where the pages allow it (a current page outside 1..pages gives the nearest end's window).
std::pair<int, int> PageLinkWindow(int current, int pages) {
    const int first = std::max(1, std::min(current - 4, pages - kPageLinksShown + 1));
    return {first, std::min(pages, first + kPageLinksShown - 1)};
}

}  // namespace

void TFileManage::Query(const std::string& sql, int& recordCount) {
    FWebXml.FSqls.clear();
    FWebXml.FSqls.push_back(text::SystemCodePageToWide(sql));
    FFileSet.Close();
    FWebXml.Execute();
    if (FWebXml.FDataSets.empty())
        throw std::out_of_range("List index out of bounds (0)");
    FFileSet.CopyFrom(*FWebXml.FDataSets.front());
    recordCount = FFileSet.RecordCount();
}

int TFileManage::GetCount() const {
    const std::int64_t count = FFileSet.AsInteger(FFileSet.FieldByName("cnt"));
    return static_cast<int>(std::clamp<std::int64_t>(count, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

void TFileManage::GetFileName(int id, bool translated, std::u16string& fileName) {
    FWebXml.FSqls.clear();
    FWebXml.FSqls.push_back(u"Select * from FileTable where id='" +
                            text::AnsiToWide(std::to_string(id)) + u"' ");
    FWebXml.Execute();
    if (FWebXml.FDataSets.empty())
        throw std::out_of_range("List index out of bounds (0)");
    data::ClientDataSet& found = *FWebXml.FDataSets.front();
    if (found.RecordCount() == 0)
        return;
    found.First();
    fileName = Column(found, translated ? "TarName" : "SrcName");
}

void TFileManage::RenderEntries(rich::TRichViewEdit& view, rich::TRVStyle& style) {
    const int linkStyle = GetHighlightStyleNo(kPlainStyle, style, false, true, true);
    int number = 1;
    for (FFileSet.First(); !FFileSet.Eof(); FFileSet.Next(), ++number) {
        const std::u16string id =
            text::AnsiToWide(std::to_string(FFileSet.AsInteger(FFileSet.FieldByName("id"))));
        AddHighlightedText(CurrentQuery,
                           text::AnsiToWide(std::to_string(number)) + u". " +
                               Column(FFileSet, "SrcName") + u"---" + Column(FFileSet, "TarName"),
                           view, style);
        view.AddNL(Wide("原文语言：") + LcidToLanguageName(Column(FFileSet, "SrcLanguage")) + u" " +
                       Wide("译文语言：") + LcidToLanguageName(Column(FFileSet, "TarLanguage")),
                   kInfoStyle, kNewParagraph);
        view.AddNL(Wide("行业：") + Column(FFileSet, "Calling") + u" " + Wide("  用途：") +
                       Column(FFileSet, "Purpose") + Wide("  创建时间：") +
                       Column(FFileSet, "SubmitTime"),
                   kInfoStyle, kNewParagraph);
        const std::u16string summary = GetSearchSummary(id);
        if (text::TrimWhiteAndControl(summary) != Wide("摘要：")) {
            AddEmptyParagraph(view, kPlainStyle);
            AddHighlightedText(CurrentQuery, summary, view, style);
        }
        AddEmptyParagraph(view, kPlainStyle);
        view.Add(Wide("下载原译文"), linkStyle, kDownloadLinkTag + text::WideToSystemCodePage(id));
        AddEmptyParagraph(view, kInfoStyle);
        AddEmptyParagraph(view, kInfoStyle);
    }
}

void TFileManage::RenderFileList(rich::TRichViewEdit& view, rich::TRVStyle& style, int page) {
    if (!FFileSet.Active())
        return;  // nothing was asked yet
    try {
        FFileSet.First();
        for (int i = 0; i < style.TextStyles.Count(); ++i)
            style.TextStyles[i].Unicode = true;
        RenderEntries(view, style);
        AddEmptyParagraph(view, kInfoStyle);
        AddEmptyParagraph(view, kInfoStyle);
        const int pages = static_cast<int>(FullTextPages.size() + FileListPages.size());
        const auto [first, last] = PageLinkWindow(page, pages);
        for (int p = first; p <= last; ++p) {
            const int linkStyle = GetHighlightStyleNo(kPlainStyle, style, p == page, true, true);
            const std::string number = std::to_string(p);
            view.Add(text::AnsiToWide(number), linkStyle, kPageLinkTag + number);
            view.Add(u"   ", kInfoStyle);
        }
        FFileSet.First();
        view.Format();
    } catch (const std::exception&) {
        // The list ends where the first bad record or missing column stopped it; nothing is
        // shown for it.
    }
}

}  // namespace zudu
