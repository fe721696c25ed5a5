/*
 * Builds a TMX memory as one XML string in memory and then writes it either as raw UTF-8 bytes or
 * as UTF-16 little-endian behind a byte-order mark. NumberedMemory makes its source segments from
 * the pattern, first number, step and digit count. It gives them, with generated Chinese
 * translations, to the same writer, always as UTF-8.
 */
#include "tests/plugins/support/tmx_writer.h"

#include <fstream>

#include "platform/text/utf8.h"

namespace zudu::testing {

namespace {

// Only '<' and '&' are replaced, while '>' and quotes stay as they are. Segment text only ever
// lands in element content here, never inside an attribute value.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '<')
            escaped += "&lt;";
        else if (c == '&')
            escaped += "&amp;";
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace

void WriteEnglishChineseTmx(const std::filesystem::path& file,
                            const std::vector<std::pair<std::string, std::string>>& units,
                            TmxEncoding encoding) {
    // The declaration names the same encoding the bytes are written in below, so a reader that
    // trusts the declaration decodes the file correctly.
    std::string xml = std::string("<?xml version=\"1.0\" encoding=\"") +
                      (encoding == TmxEncoding::Utf8 ? "UTF-8" : "UTF-16") +
                      "\"?>\n<tmx version=\"1.4\">\n<header creationtool=\"test\" "
                      "creationtoolversion=\"1\" datatype=\"plaintext\" segtype=\"sentence\" "
                      "adminlang=\"en\" srclang=\"en\" o-tmf=\"test\"/>\n<body>\n";
    // Every unit gets the same creator id and creation date. The first text of each pair is the
    // "en" variant and the second is the "zh-CN" variant.
    for (const auto& [english, chinese] : units)
        xml +=
            "<tu creationid=\"tester\" creationdate=\"20250102T030405Z\"><tuv xml:lang=\"en\">"
            "<seg>" +
            Escaped(english) + "</seg></tuv><tuv xml:lang=\"zh-CN\"><seg>" + Escaped(chinese) +
            "</seg></tuv></tu>\n";
    xml += "</body>\n</tmx>\n";

    // Binary mode keeps newlines as written. Truncation replaces any earlier memory in full, which
    // the tests rely on when they rewrite a file to simulate a change.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (encoding == TmxEncoding::Utf8) {
        out << xml;
        return;
    }
    // Writes the mark FF FE, then each UTF-16 code unit low byte first. For example, '<' (0x003C)
    // becomes 3C 00.
    out << '\xFF' << '\xFE';
    for (char16_t unit : text::FromUtf8(xml))
        out << static_cast<char>(unit & 0xFF) << static_cast<char>(unit >> 8);
}

// Pads with leading zeros only up to `digits`: number 7 with 3 digits gives "007", and 1000003
// with 7 digits stays as it is. The result replaces the first '#' of the pattern.
std::string NumberedMemory::Segment(int number) const {
    auto written = std::to_string(number);
    if (written.size() < static_cast<std::size_t>(digits))
        written.insert(0, static_cast<std::size_t>(digits) - written.size(), '0');
    const auto mark = pattern.find('#');
    return pattern.substr(0, mark) + written + pattern.substr(mark + 1);
}

// The i-th unit gets the number first + i * step. For example, first 1000003 and step 10 give
// 1000003, 1000013 and so on. The translation carries the number unpadded.
void NumberedMemory::WriteTo(const std::filesystem::path& file) const {
    std::vector<std::pair<std::string, std::string>> segments;
    segments.reserve(static_cast<std::size_t>(units));
    for (int i = 0; i < units; ++i)
        segments.emplace_back(Segment(first + i * step),
                              "第" + std::to_string(first + i * step) + "项。");
    // Uses the writer's default encoding, UTF-8.
    WriteEnglishChineseTmx(file, segments);
}

}  // namespace zudu::testing
