#include "platform/word/text_document_file.h"

#include <fstream>
#include <sstream>

#include "platform/word/word_error.h"
#include "platform/word/zip_package.h"

namespace zudu::word {

std::u16string TextDocumentFile::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw WordError("无法打开文件“" + file.filename().string() + "”。");
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    DecodedTextFile decoded = DecodeTextFile(bytes.str());
    format_ = decoded.format;
    return std::move(decoded.text);
}

void TextDocumentFile::Save(const std::filesystem::path& file,
                            std::u16string_view storyText) const {
    if (!storyText.empty() && storyText.back() == u'\r') {
        storyText.remove_suffix(1);
    }
    std::u16string text;
    text.reserve(storyText.size());
    for (char16_t c : storyText) {
        if (c != u'\a' && c != u'\x01') {
            text += c;
        }
    }
    WriteFileAtomically(file, EncodeTextFile(text, format_));
}

}  // namespace zudu::word
