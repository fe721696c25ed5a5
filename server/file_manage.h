#pragma once

// The remote list of platform jobs (the table FileTable) behind the document-list pane: runs
// statements through the database interface, keeps the last result as the pane's data set, finds
// a job's file names by its id, and writes a page of jobs into a rich-text pane as entries with a
// download link, followed by a row of page links.

#include <string>

#include "platform/data/client_data_set.h"
#include "platform/rich/rich_view_edit.h"
#include "platform/rich/rv_style.h"
#include "server/web_xml_for_dm.h"

namespace zudu {

// Tags of the links the list draws; the number follows the colon.
inline constexpr char kDownloadLinkTag[] = "下载原译文id:";
inline constexpr char kPageLinkTag[] = "页数:";

class TFileManage {
  public:
    data::ClientDataSet& GetDataSet() { return FFileSet; }

    // Runs one statement (8-bit text, code page 936) and replaces the data set with its first
    // result; `recordCount` receives the number of records. Errors of the interface pass on,
    // leaving the data set closed.
    void Query(const std::string& sql, int& recordCount);
    // The integer in column cnt of the current record, held within the range of an int.
    int GetCount() const;
    // The translated (true) or source (false) file name of the job; `fileName` keeps the
    // caller's value when the job is not found.
    void GetFileName(int id, bool translated, std::u16string& fileName);
    // Writes the data set's jobs and the page links into the pane, `page` marked as current. The
    // row shows a window of kPageLinksShown pages around `page` (list_bounds.h).
    void RenderFileList(rich::TRichViewEdit& view, rich::TRVStyle& style, int page);

    TWebXmlForDm& WebXml() { return FWebXml; }

  private:
    void RenderEntries(rich::TRichViewEdit& view, rich::TRVStyle& style);

    data::ClientDataSet FFileSet;
    TWebXmlForDm FWebXml;
};

}  // namespace zudu
