#include "tests/plugins/online/support/engine_calls.h"

#include <gtest/gtest.h>

#include "foundation/shared_state.h"
#include "platform/text/utf8.h"
#include "tests/lookup/support/recording_window.h"

namespace zudu::testing {

std::optional<std::u16string> TranslateOnce(const std::string& library, const std::u16string& text,
                                            std::int32_t src, std::int32_t tar,
                                            const PageLoader& pageLoader) {
    ResetLookupState();
    CallTranslateEngine(text::FromUtf8(library), text, src, tar, pageLoader);
    if (WebTranResults.empty())
        return std::nullopt;
    EXPECT_EQ(WebTranResults.size(), 1u);
    EXPECT_EQ(WebTranResults[0].Engine, text::FromUtf8(library));
    return WebTranResults[0].Translation;
}

bool IsErrorAnswer(const std::optional<std::u16string>& answer) {
    return answer && answer->rfind(u"翻译时发生错误: ", 0) == 0;
}

bool IsBusyAnswer(const std::optional<std::u16string>& answer) {
    return answer && answer->find(u"翻译时发生错误: 翻译服务器繁忙") != std::u16string::npos;
}

}  // namespace zudu::testing
