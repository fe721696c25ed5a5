#include "plugins/haici/cedict_dictionary.h"

#include <map>

#include "platform/text/utf8.h"
#include "plugins/haici/english_key.h"

namespace zudu::haici {

namespace {

constexpr const char* kColumns = "e.traditional, e.simplified, e.pinyin, e.meanings, e.classifiers";

std::vector<std::u16string> SplitLines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

CedictDictionary::CedictDictionary(const std::filesystem::path& file)
    : database_(file, plugin::SqliteDatabase::Mode::ReadOnly),
      // The everyday reading first, as ranked when the file was built.
      byHeadword_(database_, std::string("SELECT ") + kColumns +
                                 " FROM entries e WHERE e.simplified = ?1 OR e.traditional = ?1"
                                 " ORDER BY e.reading_rank, e.id"),
      // The word as written, and the base words of an inflected or British form ("took" ->
      // "take", "colours" -> "color"), whose answers rank a step lower than the word's own.
      byEnglish_(database_, std::string("SELECT ") + kColumns +
                                " FROM english g JOIN entries e ON e.id = g.entry_id"
                                " WHERE g.key = ?1"
                                " OR g.key IN (SELECT f.key FROM english_forms f WHERE f.form = ?1)"
                                " GROUP BY e.id"
                                " ORDER BY MIN(g.rank + CASE WHEN g.key = ?1 THEN 0 ELSE 100 END),"
                                " length(e.simplified), e.id LIMIT ?2") {}

CedictDictionary& CedictDictionary::Shared(const std::filesystem::path& file) {
    static std::mutex openMutex;
    static std::map<std::filesystem::path, std::unique_ptr<CedictDictionary>> opened;
    std::lock_guard lock(openMutex);
    auto& dictionary = opened[file];
    if (!dictionary)
        dictionary = std::make_unique<CedictDictionary>(file);
    return *dictionary;
}

std::vector<CedictEntry> CedictDictionary::Collect(plugin::SqliteStatement& statement) {
    std::vector<CedictEntry> entries;
    while (statement.Step()) {
        entries.push_back(CedictEntry{statement.Text16(0), statement.Text16(1), statement.Text16(2),
                                      SplitLines(statement.Text16(3)), statement.Text16(4)});
    }
    statement.Reset();
    return entries;
}

std::vector<CedictEntry> CedictDictionary::ByHeadword(const std::u16string& headword) {
    std::lock_guard lock(mutex_);
    byHeadword_.Bind(1, headword);
    return Collect(byHeadword_);
}

std::vector<CedictEntry> CedictDictionary::ByEnglish(const std::u16string& english,
                                                     std::size_t limit) {
    const auto key = EnglishKey(text::ToUtf8(english));
    if (key.empty())
        return {};
    std::lock_guard lock(mutex_);
    byEnglish_.Bind(1, key).Bind(2, static_cast<std::int64_t>(limit));
    return Collect(byEnglish_);
}

}  // namespace zudu::haici
