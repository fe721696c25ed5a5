#pragma once

// One call of a plug-in through the program's engine bridge, as a look-up makes it.

#include <cstdint>
#include <optional>
#include <string>

#include "lookup/engine_bridge.h"

namespace zudu::testing {

// The answer the engine's call recorded in WebTranResults; none when it recorded nothing.
std::optional<std::u16string> TranslateOnce(const std::string& library, const std::u16string& text,
                                            std::int32_t src = 1033, std::int32_t tar = 2052,
                                            const PageLoader& pageLoader = {});

// "翻译时发生错误: ..." as the online engines answer a failure.
bool IsErrorAnswer(const std::optional<std::u16string>& answer);
// ... and a busy service's.
bool IsBusyAnswer(const std::optional<std::u16string>& answer);

}  // namespace zudu::testing
