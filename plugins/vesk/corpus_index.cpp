#include "plugins/vesk/corpus_index.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/text/error_text.h"
#include "platform/text/utf8.h"
#include "plugins/support/plugin_folder.h"
#include "plugins/vesk/match_rate.h"
#include "plugins/vesk/segment_candidates.h"
#include "plugins/vesk/tbx_reader.h"
#include "plugins/vesk/text_fold.h"
#include "plugins/vesk/tmx_reader.h"
#include "plugins/vesk/xml_text.h"

namespace zudu::vesk {

namespace fs = std::filesystem;
using plugin::SqliteStatement;

namespace {

// Raised whenever the tables below change; an index of another version is rebuilt.
constexpr int kSchemaVersion = 2;

// The match rate costs the product of the two lengths: candidates are compared best-ranked
// first until this many character pairs have been compared, so that a query of thousands of
// characters against long segments ends in a fraction of a second; sentences of ordinary length
// never reach it.
constexpr std::size_t kComparedPairs = 100'000'000;
// Term candidates in a query: spans of at most this many words (or CJK characters) and units.
constexpr std::size_t kTermWords = 8;
constexpr std::size_t kTermUnits = 64;

std::string LowerExtension(const fs::path& path) {
    auto extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool IsMemoryFile(const fs::path& path) {
    return LowerExtension(path) == ".tmx";
}

bool IsCorpusFile(const fs::path& path) {
    return IsMemoryFile(path) || LowerExtension(path) == ".tbx";
}

std::string TermKey(std::u16string_view text) {
    return text::ToUtf8(Folded(text));
}

// The start and end of every word of the query: runs of letters and digits, and each CJK
// character on its own.
std::vector<std::pair<std::size_t, std::size_t>> Words(const std::u16string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> words;
    std::size_t i = 0;
    auto isSeparator = [](char16_t c) {
        return c == u' ' || (c < 0x80 && !std::isalnum(static_cast<unsigned char>(c)) &&
                             c != u'-' && c != u'\'');
    };
    while (i < text.size()) {
        if (isSeparator(text[i])) {
            ++i;
        } else if (IsIdeographic(text[i])) {
            const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size();
            words.emplace_back(i, i + (pair ? 2 : 1));
            i += pair ? 2 : 1;
        } else {
            const std::size_t start = i;
            while (i < text.size() && !isSeparator(text[i]) && !IsIdeographic(text[i]))
                ++i;
            words.emplace_back(start, i);
        }
    }
    return words;
}

// holds_folded(text, folded): whether the folded form of a segment holds the folded query. The
// search of queries too short for the trigram index, with the case folded as everywhere else in
// the corpus (SQLite's lower() folds ASCII letters only).
void HoldsFolded(sqlite3_context* context, int, sqlite3_value** arguments) {
    const auto textOf = [](sqlite3_value* value) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return text::FromUtf8(std::string_view(
            bytes ? bytes : "", bytes ? static_cast<std::size_t>(sqlite3_value_bytes(value)) : 0));
    };
    const auto folded = textOf(arguments[1]);
    sqlite3_result_int(context, Folded(textOf(arguments[0])).find(folded) != std::u16string::npos);
}

}  // namespace

CorpusIndex::CorpusIndex(const fs::path& indexFile)
    : database_(indexFile, plugin::SqliteDatabase::Mode::ReadWrite) {
    UseWriteAheadLog();
    database_.Execute("PRAGMA synchronous = NORMAL; PRAGMA cache_size = -65536;");
    if (sqlite3_create_function_v2(database_.Handle(), "holds_folded", 2,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, HoldsFolded,
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error("SQLite: cannot add holds_folded");
    CreateSchema();
}

// A new index file is switched to the write-ahead log once (the mode stays with the file). The
// switch needs the file to itself, and SQLite reports a busy file at once instead of waiting for
// it: engine objects of several threads that open a new index together take turns here.
void CorpusIndex::UseWriteAheadLog() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        std::string mode;
        const auto readMode = [](void* into, int, char** values, char**) {
            *static_cast<std::string*>(into) = values[0] ? values[0] : "";
            return 0;
        };
        const int status =
            sqlite3_exec(database_.Handle(), "PRAGMA journal_mode = WAL", readMode, &mode, nullptr);
        if (status == SQLITE_OK && mode == "wal")
            return;
        if (status == SQLITE_OK || (status != SQLITE_BUSY && status != SQLITE_LOCKED))
            throw std::runtime_error("SQLite: the index cannot use a write-ahead log: " +
                                     std::string(sqlite3_errmsg(database_.Handle())));
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("SQLite: database is locked");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void CorpusIndex::CreateSchema() {
    SqliteStatement version(database_, "PRAGMA user_version");
    auto storedVersion = [&] {
        version.Step();
        const auto stored = version.Integer(0);
        version.Reset();
        return stored;
    };
    if (storedVersion() == kSchemaVersion)
        return;
    database_.Execute("BEGIN IMMEDIATE");
    try {
        if (storedVersion() != kSchemaVersion) {
            database_.Execute(R"(
                DROP TABLE IF EXISTS variants_fts;
                DROP TABLE IF EXISTS variants_vocab;
                DROP TABLE IF EXISTS variants;
                DROP TABLE IF EXISTS units;
                DROP TABLE IF EXISTS terms;
                DROP TABLE IF EXISTS files;
                CREATE TABLE files (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,
                    size INTEGER NOT NULL, modified INTEGER NOT NULL, problem TEXT);
                CREATE TABLE units (id INTEGER PRIMARY KEY, file_id INTEGER NOT NULL,
                    author TEXT, date TEXT, industry TEXT);
                CREATE INDEX units_by_file ON units (file_id);
                CREATE TABLE variants (id INTEGER PRIMARY KEY, unit_id INTEGER NOT NULL,
                    lang TEXT NOT NULL, text TEXT NOT NULL);
                CREATE INDEX variants_by_unit ON variants (unit_id, lang);
                CREATE VIRTUAL TABLE variants_fts USING fts5 (text, content = 'variants',
                    content_rowid = 'id', tokenize = 'trigram');
                CREATE TABLE terms (id INTEGER PRIMARY KEY, file_id INTEGER NOT NULL,
                    entry INTEGER NOT NULL, lang TEXT NOT NULL, term TEXT NOT NULL,
                    term_key TEXT NOT NULL, author TEXT, date TEXT, industry TEXT,
                    definition TEXT);
                CREATE INDEX terms_by_key ON terms (lang, term_key);
                CREATE INDEX terms_by_entry ON terms (file_id, entry, lang);
                CREATE INDEX terms_by_file ON terms (file_id);)");
            database_.Execute("PRAGMA user_version = " + std::to_string(kSchemaVersion));
        }
        database_.Execute("COMMIT");
    } catch (...) {
        database_.Execute("ROLLBACK");
        throw;
    }
}

std::vector<CorpusIndex::StoredFileState> CorpusIndex::StoredFiles() {
    SqliteStatement select(database_, "SELECT id, name, size, modified FROM files");
    std::vector<StoredFileState> files;
    while (select.Step())
        files.push_back({select.Integer(0), select.Text(1), select.Integer(2), select.Integer(3)});
    return files;
}

std::vector<CorpusIndex::FolderFile> CorpusIndex::FolderFiles(const fs::path& folder) {
    std::vector<FolderFile> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error) || !IsCorpusFile(it->path()))
            continue;
        const auto modified = it->last_write_time(error).time_since_epoch().count();
        files.push_back({it->path(), fs::relative(it->path(), folder, error).generic_string(),
                         static_cast<std::int64_t>(it->file_size(error)),
                         static_cast<std::int64_t>(modified)});
    }
    return files;
}

CorpusIndex::FolderChanges CorpusIndex::ChangesIn(const fs::path& folder) {
    auto present = FolderFiles(folder);
    const auto stored = StoredFiles();
    std::map<std::string, const StoredFileState*> byName;
    for (const auto& file : stored)
        byName[file.Name] = &file;
    FolderChanges changes;
    std::set<std::string> presentNames;
    for (auto& file : present) {
        presentNames.insert(file.Name);
        const auto found = byName.find(file.Name);
        if (found != byName.end() && found->second->Size == file.Size &&
            found->second->Modified == file.Modified)
            continue;
        if (found != byName.end())
            changes.Forgotten.push_back(found->second->Id);
        changes.Changed.push_back(std::move(file));
    }
    for (const auto& file : stored)
        if (!presentNames.count(file.Name))
            changes.Forgotten.push_back(file.Id);
    return changes;
}

bool CorpusIndex::IsEmpty() {
    return StoredFiles().empty();
}

bool CorpusIndex::IsUpToDate(const fs::path& folder) {
    const auto changes = ChangesIn(folder);
    return changes.Forgotten.empty() && changes.Changed.empty();
}

std::int64_t CorpusIndex::SegmentCount(std::optional<std::int64_t> fileId) {
    const char* const ofFile =
        "SELECT count(*) FROM variants v JOIN units u ON u.id = v.unit_id WHERE u.file_id = ?1";
    SqliteStatement count(database_, fileId ? ofFile : "SELECT count(*) FROM variants");
    if (fileId)
        count.Bind(1, *fileId);
    count.Step();
    return count.Integer(0);
}

int CorpusIndex::Synchronise(const fs::path& folder, const std::atomic<bool>* stop) {
    // Most calls find nothing to do, and need no write lock to see it.
    if (IsUpToDate(folder))
        return 0;

    database_.Execute("BEGIN IMMEDIATE");
    int read = 0;
    try {
        // Read again under the lock: another object may have done the work meanwhile.
        const auto [forgotten, changed] = ChangesIn(folder);

        // Taking segments out of the text index one by one costs more than putting them in: when
        // a good share of the corpus changes, the text index is made anew from the segments, so
        // that bringing the index up to date never takes longer than making it did.
        std::int64_t forgottenSegments = 0;
        for (const auto fileId : forgotten)
            forgottenSegments += SegmentCount(fileId);
        TextIndexing indexing = TextIndexing::PerFile;
        if (forgottenSegments > 0) {
            const std::int64_t allSegments = SegmentCount();
            if (forgottenSegments * 4 >= allSegments)
                indexing = TextIndexing::Rebuilt;
            if (forgottenSegments == allSegments) {
                // Every segment goes: emptied whole, which SQLite does at once, not row by row.
                database_.Execute("DELETE FROM variants; DELETE FROM units;");
            }
        }
        for (const auto fileId : forgotten)
            ForgetFile(fileId, indexing);
        for (const FolderFile& file : changed) {
            IndexFile(file.Path, file.Name, file.Size, file.Modified, indexing, stop);
            ++read;
        }
        if (indexing == TextIndexing::Rebuilt)
            database_.Execute("INSERT INTO variants_fts (variants_fts) VALUES ('rebuild')");
        database_.Execute("COMMIT");
    } catch (...) {
        database_.Execute("ROLLBACK");
        throw;
    }
    return read;
}

void CorpusIndex::ForgetFile(std::int64_t fileId, TextIndexing indexing) {
    if (indexing == TextIndexing::PerFile) {
        SqliteStatement forgetText(
            database_,
            "INSERT INTO variants_fts (variants_fts, rowid, text) SELECT 'delete', v.id, v.text"
            " FROM variants v JOIN units u ON u.id = v.unit_id WHERE u.file_id = ?1");
        forgetText.Bind(1, fileId).Run();
    }
    for (const char* sql :
         {"DELETE FROM variants WHERE unit_id IN (SELECT id FROM units WHERE file_id = ?1)",
          "DELETE FROM units WHERE file_id = ?1", "DELETE FROM terms WHERE file_id = ?1",
          "DELETE FROM files WHERE id = ?1"}) {
        SqliteStatement statement(database_, sql);
        statement.Bind(1, fileId).Run();
    }
}

void CorpusIndex::IndexFile(const fs::path& file, const std::string& name, std::int64_t size,
                            std::int64_t modified, TextIndexing indexing,
                            const std::atomic<bool>* stop) {
    const auto checkStop = [stop] {
        if (stop != nullptr && stop->load())
            throw IndexingStopped();
    };
    checkStop();
    SqliteStatement addFile(database_,
                            "INSERT INTO files (name, size, modified) VALUES (?1, ?2, ?3)");
    addFile.Bind(1, name).Bind(2, size).Bind(3, modified).Run();
    const auto fileId = database_.LastInsertRowId();

    database_.Execute("SAVEPOINT corpus_file");
    try {
        if (IsMemoryFile(file)) {
            SqliteStatement addUnit(
                database_,
                "INSERT INTO units (file_id, author, date, industry) VALUES (?1, ?2, ?3, ?4)");
            SqliteStatement addVariant(
                database_, "INSERT INTO variants (unit_id, lang, text) VALUES (?1, ?2, ?3)");
            ReadTmx(file, [&](const TranslationUnit& unit) {
                checkStop();
                addUnit.Bind(1, fileId)
                    .Bind(2, unit.About.Author)
                    .Bind(3, unit.About.Date)
                    .Bind(4, unit.About.Industry)
                    .Run();
                const auto unitId = database_.LastInsertRowId();
                for (const auto& variant : unit.Variants)
                    addVariant.Bind(1, unitId)
                        .Bind(2, variant.Language)
                        .Bind(3, variant.Text)
                        .Run();
            });
            // The text index takes the whole file in one statement, several times faster than
            // segment by segment.
            if (indexing == TextIndexing::PerFile) {
                SqliteStatement addText(database_,
                                        "INSERT INTO variants_fts (rowid, text) SELECT v.id, v.text"
                                        " FROM variants v JOIN units u ON u.id = v.unit_id"
                                        " WHERE u.file_id = ?1");
                addText.Bind(1, fileId).Run();
            }
        } else {
            SqliteStatement addTerm(database_,
                                    "INSERT INTO terms (file_id, entry, lang, term, term_key, "
                                    "author, date, industry, definition) VALUES "
                                    "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
            std::int64_t entryNumber = 0;
            ReadTbx(file, [&](const TermEntry& entry) {
                checkStop();
                ++entryNumber;
                for (const auto& term : entry.Terms)
                    addTerm.Bind(1, fileId)
                        .Bind(2, entryNumber)
                        .Bind(3, term.Language)
                        .Bind(4, term.Text)
                        .Bind(5, TermKey(text::FromUtf8(term.Text)))
                        .Bind(6, term.About.Author)
                        .Bind(7, term.About.Date)
                        .Bind(8, term.About.Industry)
                        .Bind(9, entry.Definition)
                        .Run();
            });
        }
        database_.Execute("RELEASE corpus_file");
    } catch (const CorpusFileError& error) {
        // Whatever the file gave before its fault is taken back; the file stays recorded with
        // its problem, so it is not read again until it changes.
        database_.Execute("ROLLBACK TO corpus_file; RELEASE corpus_file");
        SqliteStatement problem(database_, "UPDATE files SET problem = ?2 WHERE id = ?1");
        problem.Bind(1, fileId).Bind(2, std::string(error.what())).Run();
        plugin::Diagnostic(u"企业语料文件无法读取，已跳过：" + text::FromUtf8(name) + u"（" +
                           text::ErrorText(error) + u"）");
    }
}

std::vector<SentenceMatch> CorpusIndex::Sentences(const std::u16string& query,
                                                  const std::string& srcLang,
                                                  const std::string& tarLang, std::size_t limit,
                                                  int minimumRate, bool concordance) {
    const auto folded = Folded(query);
    if (folded.empty())
        return {};
    SqliteStatement pair(database_,
                         "SELECT s.text, t.text, u.author, u.date, u.industry FROM variants s"
                         " JOIN variants t ON t.unit_id = s.unit_id AND t.lang = ?3"
                         " JOIN units u ON u.id = s.unit_id WHERE s.id = ?1 AND s.lang = ?2"
                         " ORDER BY t.id");
    std::vector<SentenceMatch> matches;
    std::size_t comparedPairs = 0;
    for (const auto candidate : SegmentCandidates(database_, folded, srcLang, concordance)) {
        if (comparedPairs >= kComparedPairs)
            break;
        pair.Bind(1, candidate).Bind(2, srcLang).Bind(3, tarLang);
        while (pair.Step()) {
            SentenceMatch match{pair.Text16(0), pair.Text16(1), 0,
                                Provenance{pair.Text(2), pair.Text(3), pair.Text(4)}};
            const auto segment = Folded(match.Source);
            const bool holds = concordance && segment.find(folded) != std::u16string::npos;
            // Lengths alone may already rule a segment out: the distance is at least their
            // difference.
            const auto longer = std::max(segment.size(), folded.size());
            const auto shorter = std::min(segment.size(), folded.size());
            if (!holds && (longer - shorter) * 100 > longer * (100 - std::max(0, minimumRate)))
                continue;
            comparedPairs += segment.size() * folded.size();
            // A segment that holds the query is shown whatever its rate.
            const auto rate = holds ? std::optional<int>(MatchRate(folded, segment))
                                    : MatchRateOfAtLeast(folded, segment, minimumRate);
            if (!rate)
                continue;
            match.Rate = *rate;
            matches.push_back(std::move(match));
        }
        pair.Reset();
    }
    std::stable_sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
        return a.Rate != b.Rate ? a.Rate > b.Rate : a.Source.size() < b.Source.size();
    });
    if (matches.size() > limit)
        matches.resize(limit);
    return matches;
}

std::unique_ptr<SqliteStatement> CorpusIndex::TermsByKeyStatement() {
    return std::make_unique<SqliteStatement>(
        database_,
        "SELECT s.term, t.term, t.definition, t.author, t.date, t.industry FROM terms s"
        " JOIN terms t ON t.file_id = s.file_id AND t.entry = s.entry AND t.lang = ?3"
        " WHERE s.lang = ?2 AND s.term_key = ?1 ORDER BY s.file_id, s.entry, t.id");
}

std::vector<TermMatch> CorpusIndex::TermsByKey(SqliteStatement& select, std::u16string_view key,
                                               const std::string& srcLang,
                                               const std::string& tarLang) {
    select.Bind(1, TermKey(key)).Bind(2, srcLang).Bind(3, tarLang);
    std::vector<TermMatch> matches;
    while (select.Step())
        matches.push_back({select.Text16(0), select.Text16(1), select.Text16(2),
                           Provenance{select.Text(3), select.Text(4), select.Text(5)}});
    select.Reset();
    return matches;
}

std::vector<TermMatch> CorpusIndex::TermsEqual(const std::u16string& query,
                                               const std::string& srcLang,
                                               const std::string& tarLang) {
    return TermsByKey(*TermsByKeyStatement(), query, srcLang, tarLang);
}

std::vector<TermMatch> CorpusIndex::TermsIn(const std::u16string& query, const std::string& srcLang,
                                            const std::string& tarLang, std::size_t limit) {
    const auto words = Words(query);
    const auto select = TermsByKeyStatement();
    std::vector<TermMatch> matches;
    std::set<std::pair<std::u16string, std::u16string>> seen;
    for (std::size_t first = 0; first < words.size(); ++first) {
        for (std::size_t last = first; last < words.size() && last - first < kTermWords; ++last) {
            const auto begin = words[first].first;
            const auto end = words[last].second;
            if (end - begin > kTermUnits)
                break;
            for (auto& match :
                 TermsByKey(*select, std::u16string_view(query).substr(begin, end - begin), srcLang,
                            tarLang)) {
                if (seen.insert({match.Source, match.Target}).second)
                    matches.push_back(std::move(match));
                if (matches.size() >= limit)
                    return matches;
            }
        }
    }
    return matches;
}

}  // namespace zudu::vesk
