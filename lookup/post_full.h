#pragma once

// One timed translation of the full-text walk: the translation runs through the engine bridge in
// a worker of its own (TPost_Full), and the walk waits for it at most a fixed time without
// letting messages run. The answer is not returned: it lies in the walk's own result lists
// (SharedResultLists(ResultChannel::FullText): WebTran for an online engine, Qiye for the corpus)
// when the call returns, apart from the look-up's lists, which a look-up may be filling meanwhile.
//
// Every attempt is a result generation of the walk's channel, begun when the attempt starts and
// closed when the wait ends: a worker that missed its wait runs on but writes nothing, so a late
// answer is never taken for the answer of a later attempt or sentence. A look-up is not touched.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/result_scope.h"
#include "lookup/done_event.h"
#include "lookup/engine_bridge.h"
#include "platform/data/sqlite_forward.h"

namespace zudu {

// The wait of the program's timed translation.
inline constexpr std::chrono::milliseconds kSentenceWait{10000};

class TPost_Full {
  public:
    TPost_Full() = default;

    void SetEngine(const std::u16string& engine) { FEngine = engine; }
    void SetText(const std::u16string& text) { FText = text; }
    void SetSrcLcid(std::int32_t value) { FSrcLcid = value; }
    void SetTarLcid(std::int32_t value) { FTarLcid = value; }
    // Stored; the bridge opens a connection of its own for the call.
    void SetDb(data::TASQLite3DB* db) { FDb = db; }
    void SetQuery(data::TASQLite3Query* query) { FQuery = query; }
    void SetScope(const ResultScope& scope) { scope_ = scope; }
    void CreateDoneEvent() { FDoneEvent = std::make_shared<DoneEvent>(); }

    // The thread body: translate, drop an engine-error answer, signal the event. An error of the
    // engine ends it without the signal.
    void Execute();

    std::int32_t FSrcLcid = 0;
    std::int32_t FTarLcid = 0;
    std::u16string FEngine;  // a display name of the full-text dialog, or "企业翻译"
    std::u16string FText;
    data::TASQLite3DB* FDb = nullptr;
    data::TASQLite3Query* FQuery = nullptr;
    std::shared_ptr<DoneEvent> FDoneEvent;

  private:
    ResultScope scope_ = ResultScope::Current(ResultChannel::FullText);
};

// Runs timed translations and keeps their workers: a worker that missed its wait is left to
// finish on its own; the runner waits for its remaining workers when it is destroyed.
class TimedTranslator {
  public:
    explicit TimedTranslator(std::chrono::milliseconds wait = kSentenceWait) : wait_(wait) {}
    ~TimedTranslator();
    TimedTranslator(const TimedTranslator&) = delete;
    TimedTranslator& operator=(const TimedTranslator&) = delete;

    void TranslateWithTimeout(const std::u16string& engine, const std::u16string& text,
                              data::TASQLite3DB* db, data::TASQLite3Query* query,
                              std::int32_t srcLcid, std::int32_t tarLcid);

  private:
    struct Worker {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Ended;
    };
    // Joins the workers that have ended.
    void ReapEnded();

    std::chrono::milliseconds wait_;
    std::vector<Worker> workers_;
};

// The program's timed translation, waiting at most kSentenceWait.
void TranslateWithTimeout(const std::u16string& engine, const std::u16string& text,
                          data::TASQLite3DB* db, data::TASQLite3Query* query, std::int32_t srcLcid,
                          std::int32_t tarLcid);

}  // namespace zudu
