#pragma once

// A plain text, HTML or XML file opened as a document: decoded when it is opened and written
// back in the same encoding, with the line breaks the file used.

#include <filesystem>
#include <string>

#include "platform/word/text_file.h"

namespace zudu::word {

class TextDocumentFile {
  public:
    // The text with every line break as U+000D. Throws WordError.
    std::u16string Load(const std::filesystem::path& file);
    // Writes the story text: its last paragraph mark ends the story, not a line, and characters
    // that only stand for structure (cell ends, pictures) are left out.
    void Save(const std::filesystem::path& file, std::u16string_view storyText) const;

  private:
    TextFileFormat format_;
};

}  // namespace zudu::word
