#pragma once

// Documents with text boxes for the full-text walk's tests: a real document that Word wrote, its
// text box copied as often as needed and given the texts of the test.

#include <string>
#include <vector>

namespace zudu::word {
class Application;
}

namespace zudu::testing {

// A python-docx body that opens the text-box document, puts each of `boxTexts` (Python string
// literals) into a text box of its own, in that order, and adds the main-text paragraph. With a
// picture, the picture stands in place of every "#" in a box's text.
std::string TextBoxesDocument(const std::vector<std::string>& boxTexts,
                              const std::string& mainText = "Main one.",
                              const std::string& picture = "");
std::string TextBoxDocument(const std::string& boxText, const std::string& mainText = "Main one.",
                            const std::string& picture = "");

// A segment as the text-box step writes it: a paragraph of its own.
std::string BoxSegment(const std::string& source, const std::string& translation,
                       const std::string& name = "谷歌翻译");

// The text of a text box, counted from 0 among the document's text boxes, as the engine reads it.
std::u16string TextBoxText(word::Application& application, int box);

}  // namespace zudu::testing
