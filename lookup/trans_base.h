#pragma once

// The program's side of an engine object: the fields the program writes and reads, kept in
// program-owned strings and lists, and the operations of the plug-in's engine class. The plug-in's
// own object is created with it and destroyed with it; its results arrive through the host
// callbacks and land in FMeanSecs, FQiyeResults and the answer of Translate.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/shared_state.h"
#include "foundation/trans_records.h"
#include "plugins/zudu_engine_abi.h"

namespace zudu {

// A failure reported by a plug-in (its result code and message), raised as the error of the
// engine call.
class EngineError : public std::runtime_error {
  public:
    EngineError(std::int32_t code, std::u16string message);

    std::int32_t Code() const { return code_; }
    const std::u16string& Message() const { return message_; }

  private:
    std::int32_t code_;
    std::u16string message_;
};

// The database handles a translation call hands to its engine.
struct EngineDatabase {
    void* Connection = nullptr;  // the call's data module's dbMain
    void* Query = nullptr;       // and its qrTrans
};

class TTransBase {
  public:
    // Creates the engine object through the class (the class's create operation). Returns nullptr
    // when the class is not of this program's interface version or makes no object.
    static std::unique_ptr<TTransBase> Create(const ZuduEngineClass* engineClass);

    ~TTransBase();
    TTransBase(const TTransBase&) = delete;
    TTransBase& operator=(const TTransBase&) = delete;

    // Only the session id has a setter of its own; the program writes the other fields directly.
    void SetSessionId(const std::u16string& sessionId) { FSessionId = sessionId; }

    void Translate(void* reserved, const EngineDatabase& database, std::u16string& answer);
    void LookUp();
    bool SupportsPair(std::int32_t srcLcid, std::int32_t tarLcid);

    std::u16string FSessionId;
    std::u16string FEngineName;
    std::int32_t FSrcLcid = 0;
    std::int32_t FTarLcid = 0;
    std::u16string FText;
    PMeanSecArr FMeanSecs;
    TQiyeResultArr FQiyeResults;

  private:
    struct CallState;
    TTransBase(const ZuduEngineClass* engineClass, ZuduEngineObject* object);

    // Hands the input fields to the plug-in's object before every operation.
    void PublishFields();
    // Runs one operation of the class with the callbacks of `state` in place and raises its
    // failure.
    void Run(CallState& state, const std::function<std::int32_t()>& operation);

    const ZuduEngineClass* class_;
    ZuduEngineObject* object_;
};

}  // namespace zudu
