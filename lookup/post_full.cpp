#include "lookup/post_full.h"

#include <exception>

#include "foundation/shared_state.h"
#include "lookup/engine_bridge.h"

namespace zudu {

namespace {

void DropEngineErrorAnswers() {
    TWebTranResultArr& answers = SharedResultLists(ResultChannel::FullText).WebTran;
    if (!answers.empty() && IsErrorAnswer(answers.front().Translation))
        answers.clear();
}

}  // namespace

void TPost_Full::Execute() {
    // The filter runs together with the bridge's write, so that a wait that ends in between never
    // finds an error answer in the list; and once more for a call that wrote nothing.
    CallTranslateEngine(FEngine, FText, FSrcLcid, FTarLcid, {},
                        scope_.WithFollowUp(DropEngineErrorAnswers));
    scope_.Write(DropEngineErrorAnswers);
    if (FDoneEvent)
        FDoneEvent->Signal();
}

TimedTranslator::~TimedTranslator() {
    for (Worker& worker : workers_)
        worker.Thread.join();
}

void TimedTranslator::ReapEnded() {
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.Ended->load())
            return false;
        worker.Thread.join();
        return true;
    });
}

void TimedTranslator::TranslateWithTimeout(const std::u16string& engine, const std::u16string& text,
                                           data::TASQLite3DB* db, data::TASQLite3Query* query,
                                           std::int32_t srcLcid, std::int32_t tarLcid) {
    ReapEnded();
    try {
        auto worker = std::make_shared<TPost_Full>();
        worker->SetEngine(engine);
        worker->SetSrcLcid(srcLcid);
        worker->SetTarLcid(tarLcid);
        worker->SetText(text);
        worker->SetDb(db);
        worker->SetQuery(query);
        worker->CreateDoneEvent();
        worker->SetScope(
            ResultScope(ResultChannel::FullText, BeginResultGeneration(ResultChannel::FullText)));

        auto ended = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([worker, ended] {
            try {
                worker->Execute();
            } catch (...) {
                // An engine error ends the attempt; the wait then ends by its time-out.
            }
            ended->store(true);
        });
        workers_.push_back(Worker{std::move(thread), ended});
        worker->FDoneEvent->WaitFor(wait_);
    } catch (const std::exception&) {
        // The attempt simply has no answer.
    }
    // The attempt is over: whatever its worker still finds belongs to no attempt.
    BeginResultGeneration(ResultChannel::FullText);
}

void TranslateWithTimeout(const std::u16string& engine, const std::u16string& text,
                          data::TASQLite3DB* db, data::TASQLite3Query* query, std::int32_t srcLcid,
                          std::int32_t tarLcid) {
    // Lives for the whole run: workers that missed their wait may still be running at exit.
    static auto* translator = new TimedTranslator(kSentenceWait);
    translator->TranslateWithTimeout(engine, text, db, query, srcLcid, tarLcid);
}

}  // namespace zudu
