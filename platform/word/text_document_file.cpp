#include "platform/word/text_document_file.h"

#include <fstream>
#include <sstream>

#include "platform/text/utf8.h"
#include "platform/word/word_error.h"
#include "platform/word/zip_package.h"

namespace zudu::word {

std::u16string TextDocumentFile::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw WordError("The file \"" + file.filename().string() + "\" cannot be opened.");
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string content = bytes.str();
    byteOrderMark_ = content.rfind("\xEF\xBB\xBF", 0) == 0;
    if (byteOrderMark_) {
        content.erase(0, 3);
    }
    encoding_ = "UTF-8";
    lineBreak_ = content.find("\r\n") != std::string::npos ? u"\r\n" : u"\n";
    std::u16string text = text::FromUtf8(content);
    std::u16string marks;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            continue;
        }
        marks += text[i] == u'\n' ? u'\r' : text[i];
    }
    return marks;
}

void TextDocumentFile::Save(const std::filesystem::path& file,
                            std::u16string_view storyText) const {
    std::u16string text;
    std::u16string_view body = storyText;
    if (!body.empty() && body.back() == u'\r') {
        body.remove_suffix(1);
    }
    for (char16_t c : body) {
        if (c == u'\r') {
            text += lineBreak_;
        } else if (c != u'\a') {
            text += c;
        }
    }
    std::string bytes = (byteOrderMark_ ? "\xEF\xBB\xBF" : "") + text::ToUtf8(text);
    WriteFileAtomically(file, bytes);
}

}  // namespace zudu::word
