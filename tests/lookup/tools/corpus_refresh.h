#pragma once

// A one-shot look-up answers from the corpus as its folder is now. The plug-in brings a stale
// index up to date on a thread of its own and answers from the old one meanwhile, which is right
// for a window that stays open; a process that ends after one look-up would stop that update
// every time and never see the new index. So the tool brings the index up to date first and
// waits for it; when it cannot (another program holds the index), it says that the corpus hits
// come from the old index.

#include <filesystem>

namespace zudu::tools {

void BringCorpusIndexUpToDate(const std::filesystem::path& programFolder);

}  // namespace zudu::tools
