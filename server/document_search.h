#pragma once

// The searches of the document-list pane: the plain search over file names, industry and usage,
// and the full-text mode, in which the search service names the jobs. Both fill the data set of
// FileManager and the page lists; only the full-text mode's no-hit text is drawn into the pane.
//
// The query is outside text: it reaches the statement only as the inside of a quoted literal
// (sql_literal.h), and so do the keys the search service answers with.

#include <string>
#include <vector>

#include "platform/rich/rich_view_edit.h"

namespace zudu {

// Builds and runs the statement. `page` is decimal text ("0" asks a plain search for its count,
// through a column list that yields "cnt"); `languageNames` are names as LanguageNameToLcid
// knows them. Errors of the database interface pass to the caller.
void SearchFiles(const std::u16string& query, const std::u16string& sourceLanguageName,
                 const std::u16string& targetLanguageName, const std::u16string& page,
                 const std::u16string& columns, bool plain, rich::TRichViewEdit& pane);

// One full-text search; `hits` receives the hit addresses (it keeps what it had when the search
// fails, which is written to the diagnostic output).
void FullTextSearch(const std::u16string& baseUrl, const std::u16string& query, std::u16string page,
                    const std::u16string& language, const std::u16string& industry,
                    const std::u16string& usage, std::vector<std::u16string>& hits);

// The number after the first ":" of a link tag; nothing when there is none.
bool TagNumber(const std::string& tag, int& number);

}  // namespace zudu
