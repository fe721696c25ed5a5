#include "plugins/support/engine_plugin.h"

#include <functional>
#include <new>

#include "platform/text/error_text.h"
#include "platform/text/utf8.h"
#include "plugins/support/plugin_folder.h"

namespace zudu::plugin {

namespace {

struct PluginObject {
    ZuduEngineObject base;  // first: the program sees only this part
    std::unique_ptr<Engine> engine;
};

PluginObject* Owner(ZuduEngineObject* object) {
    return reinterpret_cast<PluginObject*>(object);
}

Request RequestOf(const ZuduEngineObject& object) {
    return Request{ToString(object.session_id), ToString(object.engine_name), object.src_lcid,
                   object.tar_lcid, ToString(object.text)};
}

// Runs one operation; every failure becomes the host's error message and a failure code.
std::int32_t Guarded(ZuduEngineObject* object, const std::function<void(Engine&)>& operation) {
    Results results(object ? object->host : nullptr);
    try {
        if (!object)
            throw EngineFailure(u"no engine object");
        operation(*Owner(object)->engine);
        return ZUDU_ENGINE_OK;
    } catch (const EngineNotSetUp& missing) {
        results.SetError(missing.Message());
        return ZUDU_ENGINE_NOT_SET_UP;
    } catch (const EngineFailure& failure) {
        results.SetError(failure.Message());
    } catch (const std::exception& error) {
        results.SetError(text::ErrorText(error));
    } catch (...) {
        results.SetError(u"unknown engine error");
    }
    return ZUDU_ENGINE_FAILED;
}

}  // namespace

EngineFailure::EngineFailure(std::u16string message)
    : std::runtime_error(text::ToUtf8(message)), message_(std::move(message)) {}

std::u16string ToString(ZuduText text) {
    if (!text.units || text.length == 0)
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(text.units), text.length);
}

ZuduText ToZuduText(std::u16string_view text) {
    return ZuduText{reinterpret_cast<const ZuduUnit*>(text.data()), text.size()};
}

void Results::SetAnswer(std::u16string_view answer) const {
    if (host_ && host_->set_answer)
        host_->set_answer(host_->context, ToZuduText(answer));
}

void Results::AddMeanSection(std::u16string_view query, std::u16string_view partOfSpeech,
                             std::int32_t number) const {
    if (host_ && host_->add_mean_section)
        host_->add_mean_section(host_->context, ToZuduText(query), ToZuduText(partOfSpeech),
                                number);
}

void Results::AddWordMean(std::u16string_view senseText, std::u16string_view extraLine,
                          std::u16string_view senseKey) const {
    if (host_ && host_->add_word_mean)
        host_->add_word_mean(host_->context, ToZuduText(senseText), ToZuduText(extraLine),
                             ToZuduText(u""), ToZuduText(senseKey), 0);
}

void Results::AddCorpusHit(const CorpusHit& hit) const {
    if (!host_ || !host_->add_qiye_result)
        return;
    const std::array<ZuduText, 13> fields = {
        ToZuduText(hit.Query),       ToZuduText(hit.Kind),         ToZuduText(hit.SrcSentence),
        ToZuduText(hit.TarSentence), ToZuduText(hit.MatchRate),    ToZuduText(hit.Industry),
        ToZuduText(hit.Author),      ToZuduText(hit.Date),         ToZuduText(hit.TermSrc),
        ToZuduText(hit.TermTar),     ToZuduText(hit.TermIndustry), ToZuduText(hit.TermAuthor),
        ToZuduText(hit.TermDate)};
    host_->add_qiye_result(host_->context, fields.data());
}

void Results::SetError(std::u16string_view message) const {
    if (host_ && host_->set_error)
        host_->set_error(host_->context, ToZuduText(message));
}

void Results::AddErrorSection(std::u16string_view query, std::u16string_view message) const {
    Diagnostic(message);
    // The pane draws a dictionary answer whose first section counts anything but 0.
    AddMeanSection(query, message, 1);
}

void Engine::Translate(const Request&, const Results&) {
    throw EngineFailure(u"this engine does not translate");
}

void Engine::LookUp(const Request&, const Results&) {
    throw EngineFailure(u"this engine has no dictionary");
}

ZuduEngineObject* CreateObject(const ZuduEngineClass* engineClass, EngineFactory factory) {
    try {
        auto* object = new PluginObject{};
        object->base.engine_class = engineClass;
        object->engine = factory();
        return &object->base;
    } catch (...) {
        return nullptr;
    }
}

std::int32_t TranslateObject(ZuduEngineObject* object, const ZuduTranslateArgs*) {
    return Guarded(object, [object](Engine& engine) {
        engine.Translate(RequestOf(*object), Results(object->host));
    });
}

std::int32_t LookUpObject(ZuduEngineObject* object) {
    return Guarded(object, [object](Engine& engine) {
        engine.LookUp(RequestOf(*object), Results(object->host));
    });
}

std::int32_t SupportsPairObject(ZuduEngineObject* object, std::int32_t srcLcid,
                                std::int32_t tarLcid, std::int32_t* supported) {
    return Guarded(object, [&](Engine& engine) {
        const bool served = engine.SupportsPair(srcLcid, tarLcid);
        if (supported)
            *supported = served ? 1 : 0;
    });
}

void DestroyObject(ZuduEngineObject* object) {
    delete Owner(object);
}

}  // namespace zudu::plugin
