#include "tests/platform/word/benchmark/report_document.h"

#include <string>

#include "platform/word/zip_package.h"

namespace zudu::word::benchmarking {
namespace {

// A sentence of about 174 characters with one "engine" in it, and in every 700th paragraph
// one "appendix" (a word that occurs a few times only).
std::string Paragraph(int number) {
    return "Paragraph " + std::to_string(number) +
           " of the long report explains how the translation engine keeps every "
           "sentence in place. The reader checks each line twice, and the notes stay "
           "hidden until asked for" +
           (number % 700 == 0 ? " in the appendix." : ".");
}

// A paragraph of four runs with the formatting Word writes on each (fonts, sizes, colour,
// language): about 800 bytes of XML for 174 characters of text.
std::string RichParagraph(int number) {
    std::string text = Paragraph(number);
    std::string xml =
        "<w:p w:rsidR=\"00A1B2C3\" w:rsidRDefault=\"00A1B2C3\" w:rsidP=\"00D4E5F6\"><w:pPr>"
        "<w:spacing w:after=\"120\" w:line=\"276\" w:lineRule=\"auto\"/><w:ind "
        "w:firstLine=\"420\"/><w:jc w:val=\"both\"/></w:pPr>";
    const std::size_t quarter = text.size() / 4;
    for (std::size_t part = 0; part < 4; ++part) {
        std::size_t from = part * quarter;
        std::size_t to = part == 3 ? text.size() : from + quarter;
        xml +=
            "<w:r w:rsidRPr=\"00A1B2C3\"><w:rPr><w:rFonts w:ascii=\"Times New Roman\" "
            "w:hAnsi=\"Times New Roman\" w:eastAsia=\"SimSun\"/><w:color w:val=\"1F3864\"/>"
            "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"en-GB\"/></w:rPr>"
            "<w:t xml:space=\"preserve\">" +
            text.substr(from, to - from) + "</w:t></w:r>";
    }
    return xml + "</w:p>";
}

std::string PlainParagraph(const std::string& text) {
    return "<w:p w:rsidR=\"00A1B2C3\" w:rsidRDefault=\"00A1B2C3\"><w:pPr><w:spacing "
           "w:after=\"120\"/></w:pPr><w:r><w:t>" +
           text + "</w:t></w:r></w:p>";
}

// The sentences of all paragraphs, one space between them.
std::string OneParagraph(int paragraphs) {
    std::string text;
    for (int i = 0; i < paragraphs; ++i) {
        text += (i == 0 ? "" : " ") + Paragraph(i);
    }
    return PlainParagraph(text);
}

}  // namespace

void WriteReportDocument(const std::filesystem::path& path, int paragraphs, bool rich,
                         bool oneParagraph) {
    std::string body;
    if (oneParagraph) {
        body = OneParagraph(paragraphs);
    } else {
        for (int i = 0; i < paragraphs; ++i) {
            body += rich ? RichParagraph(i) : PlainParagraph(Paragraph(i));
        }
    }
    ZipPackage package;
    package.Put("[Content_Types].xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Types "
                "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
                "Extension=\"rels\" ContentType=\"application/"
                "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
                "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
                "ContentType=\"application/"
                "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    package.Put(
        "_rels/.rels",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
        "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    package.Put(
        "word/document.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
            body + "<w:sectPr/></w:body></w:document>");
    package.Write(path);
}

}  // namespace zudu::word::benchmarking
