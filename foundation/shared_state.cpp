#include "foundation/shared_state.h"

#include "platform/win/debug_output.h"

namespace zudu {

std::u16string CurrentQuery;
TQiyeResultArr QiyeResults;
TWebTranResultArr WebTranResults;
PMeanSecArr MeanSecs;
TNowDictArr NowDicts;
std::vector<std::shared_ptr<AbandonableWorker>> LookupThreads;
bool LookupResultArrived = false;
std::u16string LookupResultText;
std::int32_t LookupResultKind = 0;
std::u16string SessionId;
std::int32_t KeepAliveTicks = 0;
std::atomic<void*> EngineLibrary{nullptr};
TTransBase* VeskDictionaryEngine = nullptr;
std::u16string DiagnosticLine;

TFileConvsFactory* CurrentDocument = nullptr;
bool SelectionPolling = false;
bool FullyTranslated = false;
bool StopFullText = false;
bool SampleDocumentLoaded = false;
std::u16string StatusUserText;

TFileManage* FileManager = nullptr;
TSearchSummaryArr SearchSummaries;
std::vector<std::int32_t> FullTextPages;
std::vector<std::int32_t> FileListPages;
std::int32_t SelectedFileId = 0;
std::u16string ErrorRecordName;
bool FtpTransferActive = false;
double FtpStartTime = 0;
double FtpSpeed = 0;
std::int32_t FtpExpectedSize = 0;

namespace {

std::atomic<ResultGeneration> lookupGeneration{0};
std::atomic<ResultGeneration> fullTextGeneration{0};

std::atomic<ResultGeneration>& GenerationOf(ResultChannel channel) {
    return channel == ResultChannel::Lookup ? lookupGeneration : fullTextGeneration;
}

}  // namespace

ResultLists SharedResultLists(ResultChannel channel) {
    if (channel == ResultChannel::Lookup)
        return {QiyeResults, WebTranResults, MeanSecs};
    // Read and written under the shared results' lock like the look-up's.
    static TQiyeResultArr qiye;
    static TWebTranResultArr webTran;
    static PMeanSecArr meanSecs;
    return {qiye, webTran, meanSecs};
}

void FindNowDict(const std::u16string& tag, std::u16string& text) {
    for (const TNowDict& pair : NowDicts) {
        if (pair.Tag == tag) {
            text = pair.Text;
            return;
        }
    }
}

std::recursive_mutex& SharedResultsMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

ResultGeneration BeginResultGeneration(ResultChannel channel) {
    std::lock_guard lock(SharedResultsMutex());
    return ++GenerationOf(channel);
}

ResultGeneration CurrentResultGeneration(ResultChannel channel) {
    return GenerationOf(channel).load();
}

void WriteDiagnosticLine(const std::u16string& line) {
    {
        std::lock_guard lock(SharedResultsMutex());
        DiagnosticLine = line;
    }
    win::OutputDebugLine(line);
}

}  // namespace zudu
