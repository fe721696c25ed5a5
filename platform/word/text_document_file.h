#pragma once

// A plain text, HTML or XML file opened as a document: the text is decoded when it is opened and
// written back in the same encoding, with the line breaks the file used.

#include <filesystem>
#include <string>

namespace zudu::word {

class TextDocumentFile {
  public:
    // The text with every line break as U+000D. Throws WordError.
    std::u16string Load(const std::filesystem::path& file);
    // Writes the story text (paragraph marks become the file's line breaks).
    void Save(const std::filesystem::path& file, std::u16string_view storyText) const;

  private:
    std::string encoding_;
    bool byteOrderMark_ = false;
    std::u16string lineBreak_ = u"\r\n";
};

}  // namespace zudu::word
