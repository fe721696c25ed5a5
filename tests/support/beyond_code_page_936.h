#pragma once

// Texts a translator meets that code page 936 cannot hold whole: each has a character that the
// code page would turn into '?'. The paths that only carry text within the program must give
// every one of them back as it was.

#include <string>
#include <vector>

namespace zudu::testing {

struct TextBeyondCodePage936 {
    const char* name;  // a test name: letters only
    std::u16string text;
};

inline const std::vector<TextBeyondCodePage936>& TextsBeyondCodePage936() {
    static const std::vector<TextBeyondCodePage936> texts = {
        {"Korean", u"안녕하세요 세계"},
        // Cyrillic letters are in the code page; the Russian quotation marks are not.
        {"Russian", u"«Съешь ещё»"},
        {"GermanSharpS", u"Straße"},
        {"IWithDiaeresis", u"naïve café"},
        {"Emoji", u"表情 😀 测试"},
    };
    return texts;
}

}  // namespace zudu::testing
