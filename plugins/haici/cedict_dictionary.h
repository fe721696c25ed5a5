#pragma once

// The CC-CEDICT dictionary file built at build time: entries found by their Chinese headword
// (simplified or traditional) or by an English word of their meanings. One read-only connection
// serves every engine object of the library; look-ups take turns on it.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plugins/support/sqlite_database.h"

namespace zudu::haici {

// English words of many meanings ("light", "to put") would fill the pane; the best come first.
constexpr std::size_t kMostEnglishAnswers = 30;

struct CedictEntry {
    std::u16string Traditional;
    std::u16string Simplified;
    std::u16string Pinyin;  // with tone marks
    std::vector<std::u16string> Meanings;
    std::u16string Classifiers;  // "只|隻[zhī], 条|條[tiáo]", empty when none
};

class CedictDictionary {
  public:
    explicit CedictDictionary(const std::filesystem::path& file);

    // The dictionary of `file`, opened on first use and kept for the life of the library.
    static CedictDictionary& Shared(const std::filesystem::path& file);

    std::vector<CedictEntry> ByHeadword(const std::u16string& headword);
    // Entries one of whose meanings is the English word or phrase, best first.
    std::vector<CedictEntry> ByEnglish(const std::u16string& english, std::size_t limit);

  private:
    std::vector<CedictEntry> Collect(plugin::SqliteStatement& statement);

    std::mutex mutex_;
    plugin::SqliteDatabase database_;
    plugin::SqliteStatement byHeadword_;
    plugin::SqliteStatement byEnglish_;
};

}  // namespace zudu::haici
