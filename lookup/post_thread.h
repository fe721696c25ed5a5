#pragma once

// The look-up worker: one per look-up. It asks the switched-on dictionaries, the enterprise
// corpus and the online engines one after the other through the engine bridge, and after every
// step notifies the window that owns the look-up (message 34, waiting until the window has
// handled it). The notification's content lies in LookupResultArrived, LookupResultText (the
// step's label) and LookupResultKind (the code):
//   0  a dictionary step finished (also when the query was too long to be looked up)
//   1  a corpus or engine step finished
//   2  the dictionary phase is over
//   3  the look-up is over
//
// Stopping: Abandon() takes effect at once. A worker that is inside a plug-in call finishes that
// call, but from then on writes no result, sends no notification and starts no further step. The
// worker also belongs to the result generation that was current when it was created: the window
// raises the generation (BeginResultGeneration) for each new query before it empties the lists,
// so a worker of an older query never writes into the lists of a newer one. A notification that
// was already on its way to the window when the new query began arrives after it: the window's
// handler then finds LookupResultArrived cleared by the new query and draws nothing, or, once the
// new worker has notified, draws the new query's lists. Since the new worker may be writing at
// that moment, the handler reads the lists and the three values through ReadSharedResults.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/result_scope.h"
#include "foundation/shared_state.h"
#include "lookup/done_event.h"
#include "lookup/engine_bridge.h"
#include "platform/data/sqlite_forward.h"
#include "platform/win/window_messages.h"

namespace zudu {

class PostThread : public AbandonableWorker, public std::enable_shared_from_this<PostThread> {
  public:
    // A query shorter than this (in UTF-16 units) is looked up in the dictionaries.
    static constexpr std::size_t kDictionaryQueryLimit = 20;

    // Created suspended, in the result generation that is current now.
    static std::shared_ptr<PostThread> Create();
    ~PostThread() override;

    void SetLabel(const std::u16string& text) { FLabel = text; }
    void SetSrcLcid(std::int32_t value) { FSrcLcid = value; }
    void SetText(const std::u16string& text) { FText = text; }
    void SetTarLcid(std::int32_t value) { FTarLcid = value; }
    void SetExtra(const std::u16string& text) { FExtra = text; }

    // Opens the worker's own database connection and reads the ten switches from "config.ini".
    // Runs on the creator's thread, before Resume.
    void LoadSettings();

    // Starts the run on a thread of its own. The thread keeps the worker alive until it ends.
    void Resume();

    void Abandon() override;
    bool Abandoned() const { return stopped_->load(); }

    // Whether the run has ended; waits up to `timeout` for it.
    bool WaitFor(std::chrono::milliseconds timeout);
    bool Terminated();

    // The run itself; Resume runs it on the worker's thread.
    void Execute();

    // Written directly by the creator.
    win::MessageWindow* FWindow = nullptr;
    PageLoader FPageLoader;
    std::function<void()> FFileListCallback;  // stored, never called
    std::function<void()> FSearchCallback;    // stored, never called
    std::function<void()> FResultCallback;    // stored, never called

    std::u16string FLabel;
    std::int32_t FSrcLcid = 0;
    std::u16string FText;
    std::int32_t FTarLcid = 0;
    std::u16string FExtra;  // not read by the worker

    bool FBaidu = true;
    bool FGoogle = true;
    bool FYahoo = true;
    bool FQiye = true;
    bool FDictBaidu = true;
    bool FDictVesk = true;
    bool FDictHaici = true;
    bool FYoudao = true;
    bool FWlzg = true;
    bool FDictWenguo = true;

  private:
    PostThread();

    // Publishes the three notification values and sends message 34 to FWindow, waiting for the
    // window; nothing at all once the worker no longer belongs to the current look-up.
    void Notify(std::int32_t code);
    // Runs one step; an error of the usual kind is logged with the step's error mark and ends only
    // that step.
    void RunStep(std::u16string_view errorMark, const std::function<void()>& step);
    void RunDictionarySteps();
    void RunCorpusStep();
    void RunEngineSteps();
    void MarkTerminated();

    std::shared_ptr<std::atomic<bool>> stopped_;
    ResultScope scope_;
    std::unique_ptr<data::TASQLite3DB> FDatabase;
    std::unique_ptr<data::TASQLite3Query> FQuery;

    DoneEvent terminated_;
};

}  // namespace zudu
