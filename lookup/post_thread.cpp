#include "lookup/post_thread.h"

#include <array>
#include <exception>
#include <thread>

#include "foundation/data_module.h"
#include "lookup/engine_switches.h"
#include "lookup/trans_base.h"
#include "platform/data/sqlite_db.h"
#include "platform/data/sqlite_query.h"
#include "platform/text/error_text.h"

namespace zudu {
namespace {

struct DictionaryStep {
    bool PostThread::*Switch;
    std::u16string_view Label;
    std::u16string_view Library;
    std::u16string_view DiagnosticLine;
    std::u16string_view ErrorMark;
};

constexpr std::array<DictionaryStep, 4> kDictionarySteps{{
    {&PostThread::FDictBaidu, u"百度词典", u"TransBaidu", u"开始执行百度词典查询",
     u"出错啦！[104]"},
    {&PostThread::FDictVesk, u"Vesk词典", u"TransVesk", u"开始执行Vesk词典查询", u"出错啦！[151]"},
    {&PostThread::FDictHaici, u"海词词典", u"TransHaici", u"开始执行海词词典查询",
     u"出错啦！[151]"},
    {&PostThread::FDictWenguo, u"文国词典", u"TransWenguo", u"开始执行文国词典查询",
     u"出错啦！[151]"},
}};

struct EngineStep {
    bool PostThread::*Switch;
    std::u16string_view Label;
    std::u16string_view Library;
    std::u16string_view DiagnosticLine;
    std::u16string_view ErrorMark;
    bool UsesPageLoader;
};

// The Wlzg step has always announced itself with the Youdao step's line and error mark.
constexpr std::array<EngineStep, 5> kEngineSteps{{
    {&PostThread::FGoogle, u"谷歌翻译", u"TransGoogle", u"开始执行谷歌翻译查询", u"出错啦！[170]",
     false},
    {&PostThread::FBaidu, u"百度翻译", u"TransBaidu", u"开始执行百度翻译查询", u"出错啦！[201]",
     false},
    {&PostThread::FYoudao, u"有道翻译", u"TransYoudao", u"开始执行有道翻译查询", u"出错啦！[246]",
     false},
    {&PostThread::FWlzg, u"网络中国翻译", u"TransWlzg", u"开始执行有道翻译查询", u"出错啦！[246]",
     false},
    {&PostThread::FYahoo, u"雅虎翻译", u"TransYahoo", u"开始执行雅虎翻译查询", u"出错啦！[232]",
     true},
}};

struct SwitchKey {
    bool PostThread::*Switch;
    std::u16string_view Section;
    std::u16string_view Key;
};

constexpr std::array<SwitchKey, 10> kSwitchKeys{{
    {&PostThread::FDictBaidu, u"Dict", u"baidu"},
    {&PostThread::FDictVesk, u"Dict", u"qelvor"},
    {&PostThread::FDictHaici, u"Dict", u"haici"},
    {&PostThread::FDictWenguo, u"Dict", u"wenguo"},
    {&PostThread::FQiye, u"Translate", u"qiye"},
    {&PostThread::FGoogle, u"Translate", u"google"},
    {&PostThread::FBaidu, u"Translate", u"baidu"},
    {&PostThread::FYoudao, u"Translate", u"youdao"},
    {&PostThread::FWlzg, u"Translate", u"wlzg"},
    {&PostThread::FYahoo, u"Translate", u"yahoo"},
}};

std::u16string MessageOf(const std::exception& error) {
    if (const auto* engineError = dynamic_cast<const EngineError*>(&error)) {
        return engineError->Message();
    }
    return text::ErrorText(error);
}

}  // namespace

std::shared_ptr<PostThread> PostThread::Create() {
    return std::shared_ptr<PostThread>(new PostThread());
}

PostThread::PostThread()
    : stopped_(std::make_shared<std::atomic<bool>>(false)),
      scope_(ResultChannel::Lookup, CurrentResultGeneration(ResultChannel::Lookup), stopped_) {}

PostThread::~PostThread() = default;

void PostThread::LoadSettings() {
    FDatabase = std::make_unique<data::TASQLite3DB>();
    FQuery = std::make_unique<data::TASQLite3Query>(FDatabase.get());
    OpenSqliteDb(*FDatabase, "newxjq.dat", "ANSI");

    const EngineSwitchFile settings;
    for (const SwitchKey& key : kSwitchKeys)
        this->*key.Switch = settings.IsOn(key.Section, key.Key);
}

void PostThread::Resume() {
    std::thread([self = shared_from_this()] { self->Execute(); }).detach();
}

void PostThread::Abandon() {
    stopped_->store(true);
}

bool PostThread::WaitFor(std::chrono::milliseconds timeout) {
    return terminated_.WaitFor(timeout);
}

bool PostThread::Terminated() {
    return terminated_.Signalled();
}

void PostThread::MarkTerminated() {
    FQuery.reset();
    FDatabase.reset();
    terminated_.Signal();
}

void PostThread::Notify(std::int32_t code) {
    const bool current = scope_.Write([&] {
        LookupResultArrived = true;
        LookupResultText = FLabel;
        LookupResultKind = code;
    });
    if (current)
        win::SendMessage(FWindow, win::WM_CHILDACTIVATE, 0, 0);
}

void PostThread::RunStep(std::u16string_view errorMark, const std::function<void()>& step) {
    if (Abandoned())
        return;
    try {
        step();
    } catch (const std::exception& error) {
        WriteDiagnosticLine(std::u16string(errorMark) + MessageOf(error));
    }
}

void PostThread::RunDictionarySteps() {
    for (const DictionaryStep& step : kDictionarySteps) {
        if (!(this->*step.Switch))
            continue;
        RunStep(step.ErrorMark, [&] {
            FLabel = step.Label;
            if (FText.size() < kDictionaryQueryLimit) {
                WriteDiagnosticLine(std::u16string(step.DiagnosticLine));
                CallDictionaryEngine(std::u16string(step.Library), FText, FSrcLcid, FTarLcid,
                                     scope_);
            }
            Notify(0);
        });
    }
}

void PostThread::RunCorpusStep() {
    const bool sessionOpen = !ReadSharedResults([] { return SessionId; }).empty();
    if (!sessionOpen || !FQiye)
        return;
    RunStep(u"出错啦！[138]", [&] {
        FLabel = u"企业语料";
        WriteDiagnosticLine(u"开始执行企业语料查询");
        CallTranslateEngine(u"TransVesk", FText, FSrcLcid, FTarLcid, {}, scope_);
        Notify(1);
    });
}

void PostThread::RunEngineSteps() {
    for (const EngineStep& step : kEngineSteps) {
        if (!(this->*step.Switch))
            continue;
        RunStep(step.ErrorMark, [&] {
            FLabel = step.Label;
            WriteDiagnosticLine(std::u16string(step.DiagnosticLine));
            CallTranslateEngine(std::u16string(step.Library), FText, FSrcLcid, FTarLcid,
                                step.UsesPageLoader ? FPageLoader : PageLoader{}, scope_);
            if (step.UsesPageLoader)
                WriteDiagnosticLine(u"进入临界区");
            Notify(1);
        });
    }
}

void PostThread::Execute() {
    try {
        WriteDiagnosticLine(FLabel + u" 线程开始工作");
        RunDictionarySteps();
        Notify(2);
        RunCorpusStep();
        RunEngineSteps();
        Notify(3);
    } catch (...) {
        // An error outside the usual kind ends the run without the closing notification.
    }
    MarkTerminated();
}

}  // namespace zudu
