/*
 * Before a one-shot look-up, brings an existing but stale corpus index up to date and reports the
 * result on debug output. Exceptions from opening or synchronising the index are reported rather
 * than thrown, so the look-up still runs.
 */
#include "tests/lookup/tools/corpus_refresh.h"

#include <exception>
#include <string>

#include "platform/text/error_text.h"
#include "platform/text/utf8.h"
#include "platform/win/debug_output.h"
#include "plugins/vesk/corpus_index.h"
#include "plugins/vesk/corpus_location.h"

namespace zudu::tools {

void BringCorpusIndexUpToDate(const std::filesystem::path& programFolder) {
    const auto location = vesk::CorpusLocationIn(programFolder);
    // Without an index the plug-in makes the first one while the look-up waits.
    std::error_code error;
    // With the error_code overload, a failed existence check does not throw; it simply counts as
    // no index.
    if (!std::filesystem::exists(location.IndexFile, error))
        return;
    try {
        vesk::CorpusIndex index(location.IndexFile);
        if (index.IsUpToDate(location.Folder))
            return;
        win::OutputDebugLine(u"企业语料已改变，正在更新索引");
        // Synchronise returns the number of files it read, which the next line reports.
        const int read = index.Synchronise(location.Folder);
        win::OutputDebugLine(u"企业语料索引已更新，读入文件数：" +
                             text::FromUtf8(std::to_string(read)));
    } catch (const std::exception& failure) {
        win::OutputDebugLine(u"企业语料索引未能更新，企业语料结果来自更新前的索引：" +
                             text::ErrorText(failure));
    }
}

}  // namespace zudu::tools
