#pragma once

// Where the corpus and its index are: the settings "folder" (the folder "corpus") and "index"
// ("vesk-corpus.sqlite") of section "Vesk" of config.ini in the program folder, relative paths
// taken from there. The plug-in and the command-line look-up find them alike.

#include <filesystem>

namespace zudu::vesk {

struct CorpusLocation {
    std::filesystem::path Folder;
    std::filesystem::path IndexFile;
};

CorpusLocation CorpusLocationIn(const std::filesystem::path& programFolder);

}  // namespace zudu::vesk
