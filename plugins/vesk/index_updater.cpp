#include "plugins/vesk/index_updater.h"

#include "platform/text/error_text.h"
#include "plugins/support/plugin_folder.h"

namespace zudu::vesk {

namespace fs = std::filesystem;

IndexUpdater::~IndexUpdater() {
    stop_ = true;
    std::lock_guard lock(state_);
    if (update_.joinable())
        update_.join();
}

std::unique_ptr<CorpusIndex> IndexUpdater::Open(const fs::path& indexFile, const fs::path& folder) {
    auto index = std::make_unique<CorpusIndex>(indexFile);
    if (index->IsEmpty()) {
        std::lock_guard lock(writing_);
        index->Synchronise(folder);
    } else if (!updating_ && !index->IsUpToDate(folder)) {
        StartUpdate(indexFile, folder);
    }
    return index;
}

void IndexUpdater::StartUpdate(const fs::path& indexFile, const fs::path& folder) {
    std::lock_guard lock(state_);
    if (updating_ || stop_)
        return;
    if (update_.joinable())
        update_.join();  // the last update, which has ended
    updating_ = true;
    update_ = std::thread([this, indexFile, folder] {
        try {
            std::lock_guard writing(writing_);
            CorpusIndex(indexFile).Synchronise(folder, &stop_);
        } catch (const IndexingStopped&) {
            // The program is closing; the next start brings the index up to date.
        } catch (const std::exception& error) {
            plugin::Diagnostic(u"企业语料索引更新失败：" + text::ErrorText(error));
        }
        updating_ = false;
    });
}

}  // namespace zudu::vesk
