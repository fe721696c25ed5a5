#pragma once

// A document written as a web page: one UTF-8 HTML file, and beside it a folder "<name>_files"
// with the pictures the page shows, referenced by relative address. Formatting the engine models
// (hidden text, colours, shading, fonts, borders) becomes inline CSS, together with bold,
// italic, underline, strike-through, size and paragraph alignment; tables stay tables and the
// text of each text box follows the paragraph that anchors it.

#include <filesystem>
#include <string>

#include "platform/word/story.h"

namespace zudu::word {

class DocxFile;

// Writes the page (through a temporary file and a rename) after its pictures. Throws WordError
// when a file cannot be written.
void WriteWebPage(DocxFile& docx, const Story& mainStory, const std::filesystem::path& file);

// The HTML form of text: every character that could start markup or end an attribute value is
// an entity, characters HTML cannot carry are dropped.
std::string EscapeHtml(std::u16string_view text);

// A relative address for a file name: UTF-8 with everything but unreserved characters
// percent-encoded, so spaces, '#', '?' and '%' in a document's name cannot change its meaning.
std::string EncodeUrlPath(std::string_view utf8);

}  // namespace zudu::word
