#pragma once

// Reading the corpus files' XML: the document from a file in any of XML's encodings (UTF-8 or
// UTF-16 of either byte order, with or without a byte-order mark), and the helpers both readers
// share.

#include <filesystem>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zudu::vesk {

// A corpus file that is no well-formed XML; what() says where.
class CorpusFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

pugi::xml_document LoadXml(const std::filesystem::path& file);

// An element's name without its namespace prefix.
std::string_view LocalName(const pugi::xml_node& node);

// The first child element of that local name.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName);

// Which children of a node a walk goes on to.
enum class ChildNodes { Elements, All };

// Puts the children of `node` on a walk's own stack, last first, so that they come off it in
// document order. A corpus file is outside input, and its elements may nest far deeper than the
// thread's stack would let a recursive walk go: the readers' walks keep their own stack.
void PushChildren(const pugi::xml_node& node, std::vector<pugi::xml_node>& pending,
                  ChildNodes which);

// The value of the attribute "xml:lang", else "lang".
std::string LanguageTag(const pugi::xml_node& node);

// The text inside the element with runs of white space made one blank and no blank at the ends.
std::string CollapsedText(std::string_view text);

// A date of the files ("20020312T163530Z", "2019-01-01", "2019-01-01T10:00:00Z") as
// "2002-03-12 16:35:30" or "2019-01-01"; other text unchanged.
std::string ReadableDate(std::string_view date);

}  // namespace zudu::vesk
