#pragma once

// The index of the corpus folder: every translation memory (.tmx) and termbase (.tbx) in it,
// kept in one SQLite file. Segments are searched through an FTS5 trigram index, which serves
// every script alike (Chinese has no blanks between words); terms through their folded form.
//
// The index follows the folder: Synchronise reads new and changed files again and forgets files
// that are gone. A file that cannot be read is reported once, recorded, and skipped until it
// changes; the other files are indexed. Several engine objects, in several threads, may use the
// same index file at once; one of them brings it up to date while the others wait.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plugins/support/sqlite_database.h"
#include "plugins/vesk/corpus_records.h"

namespace zudu::vesk {

struct SentenceMatch {
    std::u16string Source;
    std::u16string Target;
    int Rate = 0;
    Provenance About;
};

struct TermMatch {
    std::u16string Source;
    std::u16string Target;
    std::u16string Definition;
    Provenance About;  // of the target term
};

class CorpusIndex {
  public:
    explicit CorpusIndex(const std::filesystem::path& indexFile);

    // Reads the corpus files that are new or changed since the last call; returns the number of
    // files read.
    int Synchronise(const std::filesystem::path& folder);

    // Segments of `srcLang` like the query (a match rate of at least `minimumRate`), and with
    // `concordance` also those that hold it, with their translations in `tarLang`: best first,
    // at most `limit`.
    std::vector<SentenceMatch> Sentences(const std::u16string& query, const std::string& srcLang,
                                         const std::string& tarLang, std::size_t limit,
                                         int minimumRate, bool concordance);

    // Terms of `srcLang` that occur in the query, with their `tarLang` terms.
    std::vector<TermMatch> TermsIn(const std::u16string& query, const std::string& srcLang,
                                   const std::string& tarLang, std::size_t limit);

    // Terms of `srcLang` that are the query, with their `tarLang` terms, entry by entry.
    std::vector<TermMatch> TermsEqual(const std::u16string& query, const std::string& srcLang,
                                      const std::string& tarLang);

  private:
    struct StoredFile;
    void CreateSchema();
    std::vector<StoredFile> StoredFiles();
    void IndexFile(const std::filesystem::path& file, const std::string& name, std::int64_t size,
                   std::int64_t modified);
    void ForgetFile(std::int64_t fileId);
    // The segments most like the folded query, best first (any language); with `concordance`
    // those that hold it whole come first.
    std::vector<std::int64_t> Candidates(const std::u16string& folded, bool concordance);
    std::unique_ptr<plugin::SqliteStatement> TermsByKeyStatement();
    std::vector<TermMatch> TermsByKey(plugin::SqliteStatement& select, std::u16string_view key,
                                      const std::string& srcLang, const std::string& tarLang);

    plugin::SqliteDatabase database_;
};

}  // namespace zudu::vesk
