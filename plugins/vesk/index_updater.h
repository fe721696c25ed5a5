#pragma once

// Bringing the corpus index up to date without holding up the look-ups. A changed memory file may
// take seconds to index again; meanwhile the look-ups answer from the index as it stands (the
// update is one transaction, which other connections do not see until it is complete). Only the
// first index, before which there is no answer at all, is made while the look-up waits.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "plugins/vesk/corpus_index.h"

namespace zudu::vesk {

class IndexUpdater {
  public:
    IndexUpdater() = default;
    // Asks an update under way to stop (its transaction is rolled back) and waits for it.
    ~IndexUpdater();
    IndexUpdater(const IndexUpdater&) = delete;
    IndexUpdater& operator=(const IndexUpdater&) = delete;

    // The index of `indexFile`, ready to search: made now when it is empty, otherwise as it
    // stands, with an update started on a thread of its own when the folder has changed and none
    // is under way.
    std::unique_ptr<CorpusIndex> Open(const std::filesystem::path& indexFile,
                                      const std::filesystem::path& folder);

  private:
    void StartUpdate(const std::filesystem::path& indexFile, const std::filesystem::path& folder);

    // One writer at a time: the first index and the updates.
    std::mutex writing_;
    // Guards the thread and its state.
    std::mutex state_;
    std::thread update_;
    std::atomic<bool> updating_{false};
    std::atomic<bool> stop_{false};
};

}  // namespace zudu::vesk
