#pragma once

// The C++ side of an engine plug-in: an engine is a class derived from Engine, and
// ZUDU_EXPORT_ENGINE(Class) makes the library's TransClass export for it. The plumbing of the
// interface (objects, UTF-16 strings, the host's callbacks, failure codes) lives here once, so an
// engine only says what it answers.
//
// An engine reports a failure by throwing: EngineFailure carries the text the program shows
// (EngineNotSetUp when a setting or server is missing), any other std::exception its what()
// (UTF-8). Nothing is thrown across the interface.

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "plugins/zudu_engine_abi.h"

namespace zudu::plugin {

class EngineFailure : public std::runtime_error {
  public:
    explicit EngineFailure(std::u16string message);
    const std::u16string& Message() const { return message_; }

  private:
    std::u16string message_;
};

// The engine lacks a setting or server it needs; the message says which (ZUDU_ENGINE_NOT_SET_UP).
class EngineNotSetUp : public EngineFailure {
  public:
    using EngineFailure::EngineFailure;
};

// The object's input fields, copied at the start of an operation.
struct Request {
    std::u16string SessionId;
    std::u16string EngineName;
    std::int32_t SrcLcid = 0;
    std::int32_t TarLcid = 0;
    std::u16string Text;
};

// The thirteen fields of a corpus hit, in the order the program reads them.
struct CorpusHit {
    std::u16string Query, Kind, SrcSentence, TarSentence, MatchRate, Industry, Author, Date;
    std::u16string TermSrc, TermTar, TermIndustry, TermAuthor, TermDate;
};

// Hands results to the program through the host's callbacks.
class Results {
  public:
    explicit Results(const ZuduEngineHost* host) : host_(host) {}

    void SetAnswer(std::u16string_view answer) const;
    void AddMeanSection(std::u16string_view query, std::u16string_view partOfSpeech,
                        std::int32_t number) const;
    void AddWordMean(std::u16string_view senseText, std::u16string_view extraLine,
                     std::u16string_view senseKey) const;
    void AddCorpusHit(const CorpusHit& hit) const;
    void SetError(std::u16string_view message) const;
    // A dictionary's failure as the reader sees it in the dictionary pane: a section whose
    // heading is the message and which has no senses, so nothing of it can be clicked into the
    // document. The message also goes to the diagnostic line.
    void AddErrorSection(std::u16string_view query, std::u16string_view message) const;

  private:
    const ZuduEngineHost* host_;
};

class Engine {
  public:
    virtual ~Engine() = default;

    virtual bool SupportsPair(std::int32_t srcLcid, std::int32_t tarLcid) = 0;
    // Engines that only look up or only translate keep the other's default, which fails.
    virtual void Translate(const Request& request, const Results& results);
    virtual void LookUp(const Request& request, const Results& results);
};

using EngineFactory = std::unique_ptr<Engine> (*)();

// The object the program holds: the interface's part first, then the engine.
ZuduEngineObject* CreateObject(const ZuduEngineClass* engineClass, EngineFactory factory);
std::int32_t TranslateObject(ZuduEngineObject* object, const ZuduTranslateArgs* args);
std::int32_t LookUpObject(ZuduEngineObject* object);
std::int32_t SupportsPairObject(ZuduEngineObject* object, std::int32_t srcLcid,
                                std::int32_t tarLcid, std::int32_t* supported);
void DestroyObject(ZuduEngineObject* object);

template <typename EngineType>
const ZuduEngineClass* EngineClassOf() {
    static const ZuduEngineClass engineClass = {
        ZUDU_ENGINE_ABI_VERSION,
        sizeof(ZuduEngineClass),
        [] {
            return CreateObject(EngineClassOf<EngineType>(), []() -> std::unique_ptr<Engine> {
                return std::make_unique<EngineType>();
            });
        },
        TranslateObject,
        LookUpObject,
        SupportsPairObject,
        DestroyObject,
    };
    return &engineClass;
}

std::u16string ToString(ZuduText text);
ZuduText ToZuduText(std::u16string_view text);

}  // namespace zudu::plugin

#define ZUDU_EXPORT_ENGINE(EngineType)                                                          \
    extern "C" __attribute__((visibility("default"))) const ZuduEngineClass* TransClass(void) { \
        return ::zudu::plugin::EngineClassOf<EngineType>();                                     \
    }
