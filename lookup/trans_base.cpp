/*
 * Wraps a plug-in engine object behind a C ABI. Create checks the engine class and makes the
 * object, and the destructor hands it to the class's destroy when there is one. Translate, LookUp
 * and SupportsPair each build a CallState whose host callbacks append sections, senses and Qiye
 * results to the public lists, or set the answer. Run then publishes the input fields, attaches
 * the host, calls the operation and turns a failing code into EngineError. Nothing here clears
 * FMeanSecs or FQiyeResults between calls.
 */
#include "lookup/trans_base.h"

#include "platform/text/utf8.h"

namespace zudu {
namespace {

std::u16string FromAbi(ZuduText text) {
    // A null pointer or a zero length both give an empty string; otherwise exactly `length` units
    // are copied, so the plug-in's text need not be terminated.
    if (text.units == nullptr || text.length == 0)
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(text.units), text.length);
}

ZuduText ToAbi(const std::u16string& text) {
    // The result points into the string's own buffer, so it stays valid only while that field is
    // alive and unchanged; this is why PublishFields runs before every operation.
    return ZuduText{reinterpret_cast<const ZuduUnit*>(text.data()), text.size()};
}

}  // namespace

EngineError::EngineError(std::int32_t code, std::u16string message)
    : std::runtime_error(text::ToUtf8(message)), code_(code), message_(std::move(message)) {}

// What one operation's callbacks write into: the object's lists, the answer and the error.
struct TTransBase::CallState {
    TTransBase* self = nullptr;
    std::u16string* answer = nullptr;
    std::u16string error;
    ZuduEngineHost host{};

    explicit CallState(TTransBase* owner, std::u16string* answerTarget = nullptr)
        : self(owner), answer(answerTarget) {
        // Each callback gets this CallState back through the context and casts it, so the state
        // must outlive the operation; Run detaches the host before the state goes out of scope.
        host.context = this;
        host.set_answer = [](void* context, ZuduText value) {
            auto* state = static_cast<CallState*>(context);
            if (state->answer)
                *state->answer = FromAbi(value);
        };
        host.add_mean_section = [](void* context, ZuduText query, ZuduText partOfSpeech,
                                   std::int32_t number) {
            auto* state = static_cast<CallState*>(context);
            state->self->FMeanSecs.push_back(
                TMeanSec{FromAbi(query), FromAbi(partOfSpeech), number, {}});
        };
        host.add_word_mean = [](void* context, ZuduText senseText, ZuduText extraLine,
                                ZuduText spare, ZuduText senseKey, std::int32_t spareNumber) {
            auto* state = static_cast<CallState*>(context);
            // A sense that arrives before any section has no record to join and is dropped.
            if (state->self->FMeanSecs.empty())
                return;
            state->self->FMeanSecs.back().Senses.push_back(
                TWordMeanRec{FromAbi(senseText), FromAbi(extraLine), FromAbi(spare),
                             FromAbi(senseKey), spareNumber});
        };
        host.add_qiye_result = [](void* context, const ZuduText fields[13]) {
            auto* state = static_cast<CallState*>(context);
            state->self->FQiyeResults.push_back(TQiyeResultRec{
                FromAbi(fields[0]), FromAbi(fields[1]), FromAbi(fields[2]), FromAbi(fields[3]),
                FromAbi(fields[4]), FromAbi(fields[5]), FromAbi(fields[6]), FromAbi(fields[7]),
                FromAbi(fields[8]), FromAbi(fields[9]), FromAbi(fields[10]), FromAbi(fields[11]),
                FromAbi(fields[12])});
        };
        host.set_error = [](void* context, ZuduText message) {
            static_cast<CallState*>(context)->error = FromAbi(message);
        };
    }
};

std::unique_ptr<TTransBase> TTransBase::Create(const ZuduEngineClass* engineClass) {
    // The class must match the ABI version exactly, and its struct must be at least this program's
    // size so that every member read later exists; a class without create is also refused.
    if (engineClass == nullptr || engineClass->abi_version != ZUDU_ENGINE_ABI_VERSION ||
        engineClass->struct_size < sizeof(ZuduEngineClass) || engineClass->create == nullptr) {
        return nullptr;
    }
    ZuduEngineObject* object = engineClass->create();
    if (object == nullptr)
        return nullptr;
    return std::unique_ptr<TTransBase>(new TTransBase(engineClass, object));
}

TTransBase::TTransBase(const ZuduEngineClass* engineClass, ZuduEngineObject* object)
    : class_(engineClass), object_(object) {}

TTransBase::~TTransBase() {
    if (class_->destroy)
        class_->destroy(object_);
}

void TTransBase::PublishFields() {
    object_->session_id = ToAbi(FSessionId);
    object_->engine_name = ToAbi(FEngineName);
    object_->src_lcid = FSrcLcid;
    object_->tar_lcid = FTarLcid;
    object_->text = ToAbi(FText);
}

void TTransBase::Run(CallState& state, const std::function<std::int32_t()>& operation) {
    PublishFields();
    object_->host = &state.host;
    const std::int32_t code = operation();
    object_->host = nullptr;
    // Any code other than ZUDU_ENGINE_OK raises EngineError with the message the plug-in passed to
    // set_error, or an empty one if it passed none.
    if (code != ZUDU_ENGINE_OK)
        throw EngineError(code, state.error);
}

void TTransBase::Translate(void* reserved, const EngineDatabase& database, std::u16string& answer) {
    // Without a translate operation the call does nothing and `answer` keeps its old value.
    if (class_->translate == nullptr)
        return;
    CallState state(this, &answer);
    const ZuduTranslateArgs args{reserved, database.Connection, database.Query};
    Run(state, [&] { return class_->translate(object_, &args); });
}

void TTransBase::LookUp() {
    if (class_->look_up == nullptr)
        return;
    // No answer target is given, so an answer the plug-in sets during LookUp or SupportsPair is
    // discarded.
    CallState state(this);
    Run(state, [&] { return class_->look_up(object_); });
}

bool TTransBase::SupportsPair(std::int32_t srcLcid, std::int32_t tarLcid) {
    if (class_->supports_pair == nullptr)
        return false;
    CallState state(this);
    // Starting at 0 means a plug-in that succeeds without writing `supported` reports the pair as
    // unsupported; a failing code throws instead of returning false.
    std::int32_t supported = 0;
    Run(state, [&] { return class_->supports_pair(object_, srcLcid, tarLcid, &supported); });
    return supported != 0;
}

}  // namespace zudu
