#pragma once

// The program's shared state: the open document, the lists in which look-up and sentence workers
// leave their results for the main window, the values that travel with every look-up
// notification, the local dictionary server session, the flags that couple the full-text
// translation with the main window, and the state of the document-list pane.
//
// The variables are read and written directly. What crosses threads is kept safe by two rules:
// - Writers of the result lists on worker threads hold a result generation of their channel and
//   write only through their ResultScope (result_scope.h): a new query raises the look-up's
//   generation, every attempt of the full-text walk the walk's, so a worker of an earlier query
//   or sentence never changes what a later one fills, and neither kind of worker cuts the other
//   short.
//   Readers on the user-interface thread read while the current writer waits for them (inside its
//   blocking notification), or through ReadSharedResults() after they have raised the generation.
// - Diagnostic lines are written through WriteDiagnosticLine(), from any thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/trans_records.h"

namespace zudu {

class TFileConvsFactory;
class TFileManage;
class TTransBase;

struct TWebTranResultRec {
    std::u16string Query;        // the text that was sent to the engine
    std::u16string Engine;       // the plug-in library base name that answered, e.g. "TransGoogle"
    std::u16string Translation;  // the engine's answer, entities decoded
};
using TWebTranResultArr = std::vector<TWebTranResultRec>;

struct TNowDict {
    std::u16string Tag;   // the tag of a link drawn in a result pane
    std::u16string Text;  // the text that a click on that link writes into the document
};
using TNowDictArr = std::vector<TNowDict>;

struct TSearchSummaryRec {
    std::u16string Key;
    std::u16string Summary;
};
using TSearchSummaryArr = std::vector<TSearchSummaryRec>;

// A look-up worker as the shared list of them sees it: it can be told to stop at once. A stopped
// worker may finish the plug-in call it is in, but then writes nothing and notifies nothing.
class AbandonableWorker {
  public:
    virtual ~AbandonableWorker() = default;
    virtual void Abandon() = 0;
};

// --- The look-up ---
extern std::u16string CurrentQuery;
extern TQiyeResultArr QiyeResults;
extern TWebTranResultArr WebTranResults;
extern PMeanSecArr MeanSecs;
extern TNowDictArr NowDicts;
extern std::vector<std::shared_ptr<AbandonableWorker>> LookupThreads;
extern bool LookupResultArrived;
extern std::u16string LookupResultText;
extern std::int32_t LookupResultKind;
extern std::u16string SessionId;
extern std::int32_t KeepAliveTicks;
extern std::atomic<void*> EngineLibrary;  // handle of the most recent plug-in load
extern TTransBase* VeskDictionaryEngine;  // the kept "TransVesk" dictionary object
extern std::u16string DiagnosticLine;

// --- The open document and the full-text translation ---
extern TFileConvsFactory* CurrentDocument;
extern bool SelectionPolling;
extern bool FullyTranslated;
extern bool StopFullText;
extern bool SampleDocumentLoaded;
extern std::u16string StatusUserText;

// --- The document-list pane ---
extern TFileManage* FileManager;
extern TSearchSummaryArr SearchSummaries;
extern std::vector<std::int32_t> FullTextPages;
extern std::vector<std::int32_t> FileListPages;
extern std::int32_t SelectedFileId;
extern std::u16string ErrorRecordName;
extern bool FtpTransferActive;
extern double FtpStartTime;
extern std::int32_t FtpExpectedSize;
extern double FtpSpeed;  // KB/s of the transfer under way

// Stores the tag's text of the first pair in NowDicts with exactly that tag into `text`; leaves
// `text` alone when no pair has it.
void FindNowDict(const std::u16string& tag, std::u16string& text);

// --- Sharing between threads ---

using ResultGeneration = std::uint64_t;

// Who fills a set of result lists. The look-up fills the lists the main window draws
// (QiyeResults, WebTranResults, MeanSecs). The full-text walk's tries fill lists of their own: a
// look-up still running while the walk goes on then neither hands the walk its answers nor loses
// its own results to the walk's.
enum class ResultChannel { Lookup, FullText };

struct ResultLists {
    TQiyeResultArr& Qiye;
    TWebTranResultArr& WebTran;
    PMeanSecArr& MeanSecs;
};
ResultLists SharedResultLists(ResultChannel channel);

// Starts a new generation of the channel's result lists and returns it: every writer of an older
// one is from now on ignored. Called by a new query (the look-up's channel) and by each attempt
// of the full-text walk (the walk's).
ResultGeneration BeginResultGeneration(ResultChannel channel = ResultChannel::Lookup);
ResultGeneration CurrentResultGeneration(ResultChannel channel = ResultChannel::Lookup);

// The lock that guards the result lists, the notification values and DiagnosticLine. It is
// recursive, so a writer may write a diagnostic line while it holds it.
std::recursive_mutex& SharedResultsMutex();

// Runs `read` under the lock.
template <typename Read>
auto ReadSharedResults(Read&& read) {
    std::lock_guard lock(SharedResultsMutex());
    return read();
}

// Stores the line in DiagnosticLine and writes it to the debugger output.
void WriteDiagnosticLine(const std::u16string& line);

}  // namespace zudu
