#include "platform/word/web_page.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <system_error>
#include <vector>

#include "platform/text/utf8.h"
#include "platform/word/docx_file.h"
#include "platform/word/picture_size.h"
#include "platform/word/web_page_style.h"
#include "platform/word/word_error.h"
#include "platform/word/zip_package.h"

namespace zudu::word {
namespace {

// A picture file of the page's folder; the extension keeps only letters and digits, since it
// comes from a part name inside the document.
std::string PictureFileName(int number, const std::string& mediaType) {
    std::string extension;
    for (char c : ExtensionOf(mediaType)) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            extension.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    char number_text[32];
    std::snprintf(number_text, sizeof number_text, "image%03d.", number);
    return number_text + (extension.empty() ? std::string("bin") : extension);
}

// The tables, rows and cells between the story's container and a paragraph, outermost first.
std::vector<pugi::xml_node> TableCellsAround(pugi::xml_node paragraph, pugi::xml_node container,
                                             const WordNames& names) {
    std::vector<pugi::xml_node> path;
    for (pugi::xml_node node = paragraph.parent(); node && node != container;
         node = node.parent()) {
        if (names.Is(node, "tbl") || names.Is(node, "tr") || names.Is(node, "tc")) {
            path.push_back(node);
        }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

pugi::xml_node EnclosingParagraph(pugi::xml_node node, const WordNames& names) {
    while (node && !names.Is(node, "p")) {
        node = node.parent();
    }
    return node;
}

class WebPageWriter {
  public:
    WebPageWriter(DocxFile& docx, const std::filesystem::path& file)
        : docx_(docx),
          folderName_(file.stem().string() + "_files"),
          folder_(file.parent_path() / folderName_) {}

    std::string Page(const Story& story, const std::u16string& title) {
        std::string page =
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
            EscapeHtml(title) +
            "</title>\n<style>\np { margin: 0 0 0.5em 0; white-space: pre-wrap; }\n"
            "table { border-collapse: collapse; }\ntd { border: 1px solid; vertical-align: top; "
            "}\n.text-box { border: 1px solid; padding: 0.3em; margin: 0.3em 0; }\n"
            "</style>\n</head>\n<body>\n";
        WriteStory(story, page);
        return page + "</body>\n</html>\n";
    }

    // Pictures go to disk before the page, so a page never points at a file not yet there.
    void WritePictures() const {
        if (pictures_.empty()) {
            return;
        }
        std::error_code error;
        std::filesystem::create_directories(folder_, error);
        if (error) {
            throw WordError("无法建立存放网页图片的文件夹“" + folder_.filename().string() + "”。");
        }
        for (const auto& [name, bytes] : pictures_) {
            WriteFileAtomically(folder_ / name, bytes);
        }
    }

  private:
    void WriteStory(const Story& story, std::string& out) {
        const WordNames& names = story.names();
        std::map<pugi::xml_node_struct*, std::vector<const FloatingShape*>> anchored;
        for (const FloatingShape& shape : story.floatingShapes()) {
            anchored[EnclosingParagraph(shape.element, names).internal_object()].push_back(&shape);
        }
        std::vector<pugi::xml_node> openCells;
        pugi::xml_node paragraph;
        pugi::xml_node run;
        bool paragraphEmpty = true;
        for (const Segment& segment : story.segments()) {
            if (segment.kind == SegmentKind::RowEnd) {
                continue;
            }
            if (segment.paragraph != paragraph) {
                paragraph = segment.paragraph;
                MoveIntoCells(TableCellsAround(paragraph, story.container(), names), openCells,
                              names, out);
                std::string style = ParagraphStyle(paragraph.child(names.pPr.c_str()), names);
                out += style.empty() ? "<p>" : "<p style=\"" + style + "\">";
                paragraphEmpty = true;
            }
            if (segment.IsMark()) {
                CloseRun(run, out);
                if (paragraphEmpty) {
                    out += "<br>";  // an empty paragraph keeps its line
                }
                out += "</p>\n";
                for (const FloatingShape* shape : anchored[paragraph.internal_object()]) {
                    WriteFloatingShape(*shape, names, out);
                }
                paragraph = {};
                continue;
            }
            paragraphEmpty = false;
            if (segment.run != run) {
                CloseRun(run, out);
                run = segment.run;
                std::string style = RunStyle(run.child(names.rPr.c_str()), names);
                out += style.empty() ? "<span>" : "<span style=\"" + style + "\">";
            }
            if (segment.kind == SegmentKind::Picture) {
                WritePicture(segment.node, out);
            } else {
                WriteCharacters(
                    std::u16string_view(story.text()).substr(segment.start, segment.length), out);
            }
        }
        CloseRun(run, out);
        MoveIntoCells({}, openCells, names, out);
    }

    static void CloseRun(pugi::xml_node& run, std::string& out) {
        if (run) {
            out += "</span>";
            run = {};
        }
    }

    // Closes the tables, rows and cells the next paragraph is not in and opens the ones it is.
    static void MoveIntoCells(const std::vector<pugi::xml_node>& wanted,
                              std::vector<pugi::xml_node>& open, const WordNames& names,
                              std::string& out) {
        std::size_t common = 0;
        while (common < open.size() && common < wanted.size() && open[common] == wanted[common]) {
            ++common;
        }
        while (open.size() > common) {
            pugi::xml_node node = open.back();
            out += names.Is(node, "tbl")  ? "</table>\n"
                   : names.Is(node, "tr") ? "</tr>\n"
                                          : "</td>\n";
            open.pop_back();
        }
        for (std::size_t i = common; i < wanted.size(); ++i) {
            pugi::xml_node node = wanted[i];
            if (names.Is(node, "tbl")) {
                out += "<table>\n";
            } else if (names.Is(node, "tr")) {
                out += "<tr>\n";
            } else {
                unsigned span = node.child(names.Q("tcPr").c_str())
                                    .child(names.Q("gridSpan").c_str())
                                    .attribute(names.val.c_str())
                                    .as_uint();
                out += span > 1 && span < 1000 ? "<td colspan=\"" + std::to_string(span) + "\">"
                                               : std::string("<td>");
            }
            open.push_back(node);
        }
    }

    static void WriteCharacters(std::u16string_view characters, std::string& out) {
        // Plain text is escaped in pieces, so a surrogate pair is never cut in two.
        std::size_t plainStart = 0;
        auto flushPlain = [&](std::size_t end) {
            out += EscapeHtml(characters.substr(plainStart, end - plainStart));
            plainStart = end + 1;
        };
        for (std::size_t i = 0; i < characters.size(); ++i) {
            char16_t c = characters[i];
            if (c != u'\v' && c != u'\f' && c != u'\x1E' && c != u'\x1F') {
                continue;
            }
            flushPlain(i);
            switch (c) {
                case u'\v':
                    out += "<br>";
                    break;
                case u'\f':
                    out += "<br style=\"page-break-before:always\">";
                    break;
                case u'\x1E':
                    out += "\u2011";  // a hyphen that does not break
                    break;
                default:
                    out += "&shy;";
            }
        }
        flushPlain(characters.size());
    }

    void WritePicture(pugi::xml_node element, std::string& out) {
        std::optional<ClipboardPicture> picture = docx_.PictureOf(element);
        if (!picture) {
            return;  // linked or missing: nothing to show
        }
        std::string name =
            PictureFileName(static_cast<int>(pictures_.size()) + 1, picture->mediaType);
        pictures_.emplace_back(name, std::move(picture->bytes));
        out += "<img src=\"" + EncodeUrlPath(folderName_) + "/" + name + "\" alt=\"\"";
        if (const auto shown = ShownExtentEmu(element)) {
            const std::int64_t width = shown->first / kEmuPerPixel;
            const std::int64_t height = shown->second / kEmuPerPixel;
            if (width > 0 && height > 0) {
                out += " width=\"" + std::to_string(width) + "\" height=\"" +
                       std::to_string(height) + "\"";
            }
        }
        out += ">";
    }

    void WriteFloatingShape(const FloatingShape& shape, const WordNames& names, std::string& out) {
        if (shape.textBox) {
            out += "<div class=\"text-box\">\n";
            WriteStory(Story(shape.textBox, names), out);
            out += "</div>\n";
        } else if (shape.type == msoPicture) {
            out += "<p>";
            WritePicture(shape.element, out);
            out += "</p>\n";
        }
    }

    DocxFile& docx_;
    std::string folderName_;
    std::filesystem::path folder_;
    std::vector<std::pair<std::string, std::string>> pictures_;
};

}  // namespace

std::string EscapeHtml(std::u16string_view text) {
    std::u16string kept;
    std::string out;
    auto flush = [&] {
        out += text::ToUtf8(kept);
        kept.clear();
    };
    for (char16_t c : text) {
        const char* entity = nullptr;
        switch (c) {
            case u'&':
                entity = "&amp;";
                break;
            case u'<':
                entity = "&lt;";
                break;
            case u'>':
                entity = "&gt;";
                break;
            case u'"':
                entity = "&quot;";
                break;
            case u'\'':
                entity = "&#39;";
                break;
            default:
                break;
        }
        if (entity) {
            flush();
            out += entity;
        } else if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0x7F) {
            continue;
        } else {
            kept.push_back(c);
        }
    }
    flush();
    return out;
}

std::string EncodeUrlPath(std::string_view utf8) {
    std::string out;
    for (char c : utf8) {
        auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        }
    }
    return out;
}

void WriteWebPage(DocxFile& docx, const Story& mainStory, const std::filesystem::path& file) {
    WebPageWriter writer(docx, file);
    std::string page = writer.Page(mainStory, text::FromUtf8(file.stem().string()));
    writer.WritePictures();
    WriteFileAtomically(file, page);
}

}  // namespace zudu::word
