#pragma once

// The translation of one sentence in the full-text walk (main text and text boxes alike): the
// enterprise corpus first, then up to three tries of the engine the user chose. Every try is one
// timed call of the sentence worker, whose answer lies in the shared result lists afterwards.
//
// A try's worker writes only while its try lasts (each try is a result generation of its own),
// so an answer that comes after its wait is never taken for a later try or sentence.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/data/sqlite_forward.h"

namespace zudu {

// One timed try, shaped like TranslateWithTimeout: engine, text, connection, query, source and
// target language identifiers. Its answer lies in the walk's own result lists afterwards.
using TimedTry =
    std::function<void(const std::u16string&, const std::u16string&, data::TASQLite3DB*,
                       data::TASQLite3Query*, std::int32_t, std::int32_t)>;

// The program's timed try: TranslateWithTimeout with its full wait.
TimedTry ProgramTimedTry();

struct SentenceAnswer {
    std::u16string Translation;
    std::u16string EngineName;  // for the middle mark: "企业翻译" or the chosen engine's name
};

class SentenceTranslator {
  public:
    SentenceTranslator(std::u16string engine, data::TASQLite3DB* db, data::TASQLite3Query* query,
                       std::int32_t srcLcid, std::int32_t tarLcid, TimedTry timedTry);

    const std::u16string& Engine() const { return engine_; }
    data::TASQLite3DB* Db() const { return db_; }
    data::TASQLite3Query* Query() const { return query_; }
    std::int32_t SrcLcid() const { return srcLcid_; }
    std::int32_t TarLcid() const { return tarLcid_; }

    // Nothing when neither the corpus nor any of the three engine tries gave a translation.
    std::optional<SentenceAnswer> Translate(const std::u16string& source);

  private:
    void Try(const std::u16string& engine, const std::u16string& source);

    std::u16string engine_;
    data::TASQLite3DB* db_;
    data::TASQLite3Query* query_;
    std::int32_t srcLcid_;
    std::int32_t tarLcid_;
    TimedTry timedTry_;
};

// Empties the walk's result lists (its WebTran and Qiye), as the walk does before every sentence.
void ForgetSentenceResults();

}  // namespace zudu
