#pragma once

// The bridge to the engine plug-ins: one translation (online engine or enterprise corpus) or one
// dictionary look-up, run in the calling thread. The results go into the shared lists of the
// scope's channel (the look-up's are WebTranResults, QiyeResults and MeanSecs) as far as `scope`
// is still current. Errors of the engine pass to the caller (EngineError from a plug-in's failure
// code).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/result_scope.h"

namespace zudu {

// The translation text that marks an engine's failure in its answer.
inline constexpr std::u16string_view kEngineErrorAnswer = u"翻译时发生错误";

// Whether an engine's answer reports its failure.
inline bool IsErrorAnswer(std::u16string_view answer) {
    return answer.find(kEngineErrorAnswer) != std::u16string_view::npos;
}

// Fetches the page at an address and returns the text it holds as the answer; both 8-bit text
// in the system code page (UTF-8). The look-up hands the main window's page fetch to the Yahoo
// step.
using PageLoader = std::function<std::string(const std::string& address)>;

// Translates `text` with the named engine (a library base name or a display name of the full-text
// dialog). A usable answer is appended to WebTranResults; the "TransVesk" corpus replaces
// QiyeResults with its hits instead. A "TransYahoo" answer is the address of a page, read through
// `pageLoader`; without one that engine gives no answer.
void CallTranslateEngine(std::u16string name, const std::u16string& text, std::int32_t srcLcid,
                         std::int32_t tarLcid, const PageLoader& pageLoader = {},
                         const ResultScope& scope = ResultScope::Current());

// Looks `text` up in the named dictionary; its senses replace MeanSecs.
void CallDictionaryEngine(std::u16string name, const std::u16string& text, std::int32_t srcLcid,
                          std::int32_t tarLcid, const ResultScope& scope = ResultScope::Current());

}  // namespace zudu
