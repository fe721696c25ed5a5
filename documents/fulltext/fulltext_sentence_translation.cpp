#include "documents/fulltext/fulltext_sentence_translation.h"

#include <utility>

#include "documents/fulltext/fulltext_text.h"
#include "foundation/shared_state.h"
#include "lookup/post_full.h"
#include "platform/win/message_pump.h"

namespace zudu {
namespace {

constexpr int kEngineTries = 3;

// The target sentence of the first corpus hit that has one. A corpus answer of term hits only
// (terms of the termbase found in the sentence) holds no translation of the sentence: taking it
// would write an empty translation, so the engine is asked instead.
std::optional<std::u16string> FirstCorpusTarget() {
    return ReadSharedResults([]() -> std::optional<std::u16string> {
        for (const auto& hit : SharedResultLists(ResultChannel::FullText).Qiye)
            if (!hit.TarSentence.empty())
                return hit.TarSentence;
        return std::nullopt;
    });
}

std::optional<std::u16string> FirstEngineTranslation() {
    return ReadSharedResults([]() -> std::optional<std::u16string> {
        const TWebTranResultArr& answers = SharedResultLists(ResultChannel::FullText).WebTran;
        if (answers.empty())
            return std::nullopt;
        return answers.front().Translation;
    });
}

}  // namespace

TimedTry ProgramTimedTry() {
    return [](const std::u16string& engine, const std::u16string& text, data::TASQLite3DB* db,
              data::TASQLite3Query* query, std::int32_t srcLcid, std::int32_t tarLcid) {
        TranslateWithTimeout(engine, text, db, query, srcLcid, tarLcid);
    };
}

void ForgetSentenceResults() {
    ReadSharedResults([] {
        const ResultLists lists = SharedResultLists(ResultChannel::FullText);
        lists.WebTran.clear();
        lists.Qiye.clear();
    });
}

SentenceTranslator::SentenceTranslator(std::u16string engine, data::TASQLite3DB* db,
                                       data::TASQLite3Query* query, std::int32_t srcLcid,
                                       std::int32_t tarLcid, TimedTry timedTry)
    : engine_(std::move(engine)),
      db_(db),
      query_(query),
      srcLcid_(srcLcid),
      tarLcid_(tarLcid),
      timedTry_(std::move(timedTry)) {}

void SentenceTranslator::Try(const std::u16string& engine, const std::u16string& source) {
    win::ProcessMessages();
    timedTry_(engine, source, db_, query_, srcLcid_, tarLcid_);
    win::ProcessMessages();
}

std::optional<SentenceAnswer> SentenceTranslator::Translate(const std::u16string& source) {
    const std::u16string corpus(kCorpusEngineName);
    Try(corpus, source);
    if (std::optional<std::u16string> target = FirstCorpusTarget())
        return SentenceAnswer{std::move(*target), corpus};

    for (int tries = 0; tries < kEngineTries; ++tries) {
        Try(engine_, source);
        if (std::optional<std::u16string> translation = FirstEngineTranslation())
            return SentenceAnswer{std::move(*translation), engine_};
    }
    return std::nullopt;
}

}  // namespace zudu
