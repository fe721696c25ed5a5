#pragma once

// The index of the corpus folder: every translation memory (.tmx) and termbase (.tbx) in it,
// kept in one SQLite file. Segments are searched through an FTS5 trigram index, which serves
// every script alike (Chinese has no blanks between words); terms through their folded form.
//
// The index follows the folder: Synchronise reads new and changed files again and forgets files
// that are gone, in one transaction, so that other connections go on reading the index as it was
// until the new one is complete. A file that cannot be read is reported once, recorded, and
// skipped until it changes; the other files are indexed. Several engine objects, in several
// threads, may use the same index file at once; one of them brings it up to date.

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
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

// Synchronise was asked to stop before it was done; the index is as it was before the call.
class IndexingStopped : public std::runtime_error {
  public:
    IndexingStopped() : std::runtime_error("indexing stopped") {}
};

class CorpusIndex {
  public:
    struct StoredFileState {
        std::int64_t Id;
        std::string Name;
        std::int64_t Size;
        std::int64_t Modified;
    };

    explicit CorpusIndex(const std::filesystem::path& indexFile);

    // True while no file has been indexed: there are no answers to give before the first index.
    bool IsEmpty();
    // True when the corpus files are those indexed, unchanged.
    bool IsUpToDate(const std::filesystem::path& folder);

    // Reads the corpus files that are new or changed since the last call; returns the number of
    // files read. When `stop` is raised meanwhile, IndexingStopped.
    int Synchronise(const std::filesystem::path& folder, const std::atomic<bool>* stop = nullptr);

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
    // How segments reach the text index: with their file, or all at once after every change.
    enum class TextIndexing { PerFile, Rebuilt };

    // A corpus file of the folder as it is now; `Name` is its path within the folder.
    struct FolderFile {
        std::filesystem::path Path;
        std::string Name;
        std::int64_t Size = 0;
        std::int64_t Modified = 0;
    };
    // Where the folder differs from the index: the indexed files that are gone or changed, and
    // the files to read (new or changed).
    struct FolderChanges {
        std::vector<std::int64_t> Forgotten;
        std::vector<FolderFile> Changed;
    };

    void UseWriteAheadLog();
    void CreateSchema();
    static std::vector<FolderFile> FolderFiles(const std::filesystem::path& folder);
    std::vector<StoredFileState> StoredFiles();
    // The folder compared with the indexed files by name, size and time of change.
    FolderChanges ChangesIn(const std::filesystem::path& folder);
    // The segments of a file, or of the whole corpus.
    std::int64_t SegmentCount(std::optional<std::int64_t> fileId = std::nullopt);
    void IndexFile(const std::filesystem::path& file, const std::string& name, std::int64_t size,
                   std::int64_t modified, TextIndexing indexing, const std::atomic<bool>* stop);
    void ForgetFile(std::int64_t fileId, TextIndexing indexing);
    std::unique_ptr<plugin::SqliteStatement> TermsByKeyStatement();
    std::vector<TermMatch> TermsByKey(plugin::SqliteStatement& select, std::u16string_view key,
                                      const std::string& srcLang, const std::string& tarLang);

    plugin::SqliteDatabase database_;
};

}  // namespace zudu::vesk
