#include "lookup/engine_bridge.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "foundation/data_module.h"
#include "lookup/engine_library.h"
#include "lookup/html_entities.h"
#include "lookup/setup_notices.h"
#include "lookup/trans_base.h"
#include "platform/text/code_page.h"
#include "platform/text/trim.h"

namespace zudu {
namespace {

constexpr std::u16string_view kCorpusLibrary = u"TransVesk";
constexpr std::u16string_view kPageAnswerLibrary = u"TransYahoo";

// The library this call loaded and its engine class. Each call keeps its own handle, whatever
// another thread loads meanwhile. A missing library has been reported by the load.
const ZuduEngineClass* LoadEngineClass(std::u16string& name) {
    return ResolveEngineClass(LoadEngineDll(name));
}

std::u16string QueryOf(const std::u16string& text) {
    std::u16string query = text::TrimWhiteAndControl(text);
    std::replace(query.begin(), query.end(), u'\t', u' ');
    return query;
}

std::u16string UpToFirstNul(const std::u16string& text) {
    return text.substr(0, text.find(u'\0'));
}

bool IsBlank(const std::u16string& text) {
    return text::TrimWhiteAndControl(text).empty();
}

// The kept "TransVesk" dictionary object serves one call at a time: a worker that is being
// stopped may still be inside it when the next look-up's worker wants it.
std::mutex& VeskDictionaryMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void CallTranslateEngine(std::u16string name, const std::u16string& text, std::int32_t srcLcid,
                         std::int32_t tarLcid, const PageLoader& pageLoader,
                         const ResultScope& scope) {
    const ZuduEngineClass* engineClass = LoadEngineClass(name);
    if (engineClass == nullptr)
        return;
    const std::unique_ptr<TTransBase> engine = TTransBase::Create(engineClass);
    if (!engine)
        return;
    TDataModule1 dataModule;
    WriteDiagnosticLine(u"启动" + name + u"引擎");

    const std::u16string query = QueryOf(text);
    engine->FEngineName = name;
    engine->FSrcLcid = srcLcid;
    engine->FTarLcid = tarLcid;
    engine->FText = UpToFirstNul(query);
    engine->SetSessionId(ReadSharedResults([] { return SessionId; }));

    std::u16string answer;
    if (engine->SupportsPair(srcLcid, tarLcid)) {
        engine->Translate(nullptr, EngineDatabase{&dataModule.dbMain, &dataModule.qrTrans}, answer);
    }

    if (name == kCorpusLibrary) {
        scope.Write([&](const ResultLists& lists) { lists.Qiye = engine->FQiyeResults; });
        return;
    }
    // The page engine answers with an address, or with its error when it cannot name a page.
    if (name == kPageAnswerLibrary && !IsBlank(answer) && !IsErrorAnswer(answer)) {
        if (!pageLoader)
            return;
        answer = text::SystemCodePageToWide(pageLoader(text::WideToSystemCodePage(answer)));
    }
    answer = DecodeHtmlEntities(answer);
    // The reason of a failure is kept in the log whatever the panes make of it: a busy service
    // is shown only as such there.
    if (IsErrorAnswer(answer))
        WriteDiagnosticLine(name + u": " + text::TrimWhiteAndControl(answer));
    if (!IsBlank(answer) && answer.find(u"&#") == std::u16string::npos) {
        scope.Write([&](const ResultLists& lists) {
            lists.WebTran.push_back(TWebTranResultRec{query, name, answer});
        });
    }
}

void CallDictionaryEngine(std::u16string name, const std::u16string& text, std::int32_t srcLcid,
                          std::int32_t tarLcid, const ResultScope& scope) {
    // A dictionary that gives no answer leaves no senses behind: the previous dictionary's would
    // otherwise be drawn a second time under this one's notification.
    scope.Write([](const ResultLists& lists) { lists.MeanSecs.clear(); });
    const ZuduEngineClass* engineClass = LoadEngineClass(name);
    if (engineClass == nullptr)
        return;

    std::unique_lock<std::mutex> veskLock;
    std::unique_ptr<TTransBase> ownEngine;
    TTransBase* engine = nullptr;
    if (name == kCorpusLibrary) {
        veskLock = std::unique_lock(VeskDictionaryMutex());
        if (VeskDictionaryEngine == nullptr) {
            // Kept for the rest of the run: the corpus dictionary keeps its state between calls.
            VeskDictionaryEngine = TTransBase::Create(engineClass).release();
        }
        engine = VeskDictionaryEngine;
        if (engine)
            engine->FMeanSecs.clear();
    } else {
        // Released when the call ends, an error included: its senses have been copied out by
        // then, and keeping every dictionary object for the rest of the run would leave engine
        // objects behind with each look-up for nothing.
        ownEngine = TTransBase::Create(engineClass);
        engine = ownEngine.get();
    }
    if (engine == nullptr)
        return;
    TDataModule1 dataModule;

    engine->FEngineName.clear();
    engine->FSrcLcid = srcLcid;
    engine->FTarLcid = tarLcid;
    const std::u16string query = text::TrimWhiteAndControl(text);
    WriteDiagnosticLine(u"准备查询：" + query);
    engine->FText = query;
    if (engine->SupportsPair(srcLcid, tarLcid)) {
        try {
            engine->LookUp();
            ForgetNotSetUp(name);
        } catch (const EngineError& error) {
            if (error.Code() != ZUDU_ENGINE_NOT_SET_UP)
                throw;
            // Not a failure of the look-up: the dictionary gives no senses until it is set up.
            engine->FMeanSecs.clear();
            NoticeNotSetUp(name, error.Message());
        }
    }
    scope.Write([&](const ResultLists& lists) { lists.MeanSecs = engine->FMeanSecs; });
}

}  // namespace zudu
