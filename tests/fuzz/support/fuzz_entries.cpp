#include "tests/fuzz/support/fuzz_entries.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "foundation/shared_state.h"
#include "platform/data/client_data_set.h"
#include "platform/ini/profile_document.h"
#include "platform/ini/profile_integer.h"
#include "platform/net/html_element_text.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"
#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/find_pattern.h"
#include "platform/word/range.h"
#include "platform/word/word_error.h"
#include "platform/word/zip_package.h"
#include "plugins/baidu/baidu_dictionary.h"
#include "plugins/vesk/tbx_reader.h"
#include "plugins/vesk/tmx_reader.h"
#include "plugins/vesk/xml_text.h"
#include "plugins/web/json_answer.h"
#include "plugins/web/translation_error.h"
#include "plugins/wenguo/dict_client.h"
#include "server/vesk_interface.h"
#include "server/web_xml_for_dm.h"

namespace zudu::fuzz {
namespace {

std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

std::u16string Units(std::string_view bytes) {
    std::u16string units;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                       static_cast<unsigned char>(bytes[at + 1]) << 8);
    }
    return units;
}

// A folder of this process's own for the files an input becomes, removed when it ends.
struct OwnFolder {
    OwnFolder()
        : path(std::filesystem::temp_directory_path() /
               ("zudu-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~OwnFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

const std::filesystem::path& ScratchFolder() {
    static const OwnFolder folder;
    return folder.path;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Opens the file as a document; what opens is read and saved under another name.
void OpenReadAndSave(const std::filesystem::path& file) {
    word::Application application;
    try {
        word::Document& document = application.Documents().Open(file);
        (void)document.Range().Text();
        (void)document.Range().Sentences().Count();
        document.Range().ListFormat().ConvertNumbersToText();
        document.SaveAs(ScratchFolder() / "saved.docx", word::wdFormatDocument);
        if (std::getenv("ZUDU_FUZZ_SHOW")) {
            std::fprintf(stderr, "%s\n", text::ToUtf8(document.Range().Text()).c_str());
        }
    } catch (const word::WordError&) {
        // The engine's error for a file it cannot open or write: what bad input must give.
    }
}

// The first match of the search compiled to machine code, which must be the one the interpreter
// found: a compiled search never fails where the interpreted one completes.
void RequireSameCompiledMatch(std::u16string_view pattern, const word::FindOptions& options,
                              std::u16string_view text,
                              const std::optional<word::TextMatch>& found) {
    std::optional<word::TextMatch> compiled;
    try {
        compiled = word::TextFinder(pattern, options, true).Find(text, 0, text.size());
    } catch (const word::FindPatternError&) {
        std::abort();
    }
    if (compiled.has_value() != found.has_value() ||
        (found && (compiled->start != found->start || compiled->end != found->end))) {
        std::abort();
    }
}

// Runs `work` on a thread of its own with a stack of `stackBytes`, and waits for it.
void RunWithStack(std::size_t stackBytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    const auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    const int started =
        pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work));
    pthread_attr_destroy(&attributes);
    if (started != 0)
        throw std::runtime_error("cannot start a thread");
    pthread_join(thread, nullptr);
}

// Small for a thread, yet several times what the readers need.
constexpr std::size_t kReaderStack = 128 * 1024;

template <typename Reader, typename Record>
void ReadCorpusFile(const std::uint8_t* data, std::size_t size, const char* name, Reader reader) {
    const std::filesystem::path file = ScratchFolder() / name;
    WriteFile(file, Bytes(data, size));
    RunWithStack(kReaderStack, [&] {
        try {
            std::size_t records = 0;
            reader(file, [&records](const Record&) { ++records; });
        } catch (const vesk::CorpusFileError&) {
            // A file that is not well-formed, or of another kind.
        }
    });
}

}  // namespace

void DocumentOpen(const std::uint8_t* data, std::size_t size) {
    std::filesystem::path file = ScratchFolder() / "input.docx";
    WriteFile(file, Bytes(data, size));
    // Word 97 and RTF inputs would each start an office process: without a converter on the
    // PATH they stop at the engine's error that names it.
    const char* path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    ::setenv("PATH", "", 1);
    OpenReadAndSave(file);
    ::setenv("PATH", savedPath.c_str(), 1);
}

void PageText(const std::uint8_t* data, std::size_t size) {
    std::string_view input = Bytes(data, size);
    std::size_t lineEnd = input.find('\n');
    std::string_view id = input.substr(0, lineEnd);
    std::string_view html = lineEnd == std::string_view::npos ? "" : input.substr(lineEnd + 1);
    (void)net::HtmlElementTextById(html, id);
}

void IniReaders(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    constexpr ini::FileEncoding kEncodings[] = {ini::FileEncoding::CodePage936,
                                                ini::FileEncoding::Utf8, ini::FileEncoding::Utf16Le,
                                                ini::FileEncoding::Utf16Be};
    ini::ProfileDocument document(Bytes(data + 1, size - 1), kEncodings[data[0] % 4], u"\r\n");
    for (const std::u16string& section : document.SectionNames()) {
        for (const std::u16string& key : document.KeyNames(section)) {
            if (auto value = document.Value(section, key)) {
                (void)ini::ParseIntegerValue(*value);
            }
        }
    }
    std::vector<std::u16string> sections = document.SectionNames();
    std::u16string section = sections.empty() ? u"Added" : sections.front();
    document.SetValue(section, u"Key", u"value");
    (void)document.Bytes();
    document.RemoveKey(section, u"Key");
    document.RemoveSection(section);
    document.Reencode(ini::FileEncoding::Utf8);
    (void)document.Bytes();
}

void CodePages(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = Bytes(data, size);
    (void)text::WideToAnsi(text::AnsiToWide(bytes));
    (void)text::AnsiToWide(text::WideToAnsi(Units(bytes)));
}

void WordFind(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    word::FindOptions options;
    options.matchCase = data[0] & 1;
    options.matchWholeWord = data[0] & 2;
    options.matchWildcards = data[0] & 4;
    options.forward = !(data[0] & 8);
    std::u16string units = Units(Bytes(data + 1, size - 1));
    std::size_t separator = units.find(u'\0');
    std::u16string pattern = units.substr(0, separator);
    std::u16string text = separator == std::u16string::npos ? u"" : units.substr(separator + 1);
    try {
        word::TextFinder finder(pattern, options);
        const std::optional<word::TextMatch> found = finder.Find(text, 0, text.size());
        if (data[0] & 16) {
            RequireSameCompiledMatch(pattern, options, text, found);
        }
        for (const word::TextMatch& match : finder.FindAll(text, 0, text.size())) {
            (void)word::ExpandReplacement(u"\\1^&^p", text, match, options.matchWildcards);
        }
    } catch (const word::FindPatternError&) {
        // A Find text Word would refuse.
    }
    (void)word::EscapeWildcardText(pattern);
}

void ListNumbers(const std::uint8_t* data, std::size_t size) {
    constexpr std::string_view kNamespaces =
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    std::string body;
    for (int list = 1; list <= 3; ++list) {
        for (int level = 0; level < 9; ++level) {
            body += "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + std::to_string(level) +
                    "\"/><w:numId w:val=\"" + std::to_string(list) +
                    "\"/></w:numPr></w:pPr><w:r><w:t>item</w:t></w:r></w:p>";
        }
    }
    word::ZipPackage package;
    package.Put("[Content_Types].xml",
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/"
                "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
                "ContentType=\"application/xml\"/></Types>");
    package.Put("_rels/.rels",
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats."
                "org/officeDocument/2006/relationships/officeDocument\" "
                "Target=\"word/document.xml\"/></Relationships>");
    package.Put("word/_rels/document.xml.rels",
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats."
                "org/officeDocument/2006/relationships/numbering\" "
                "Target=\"numbering.xml\"/></Relationships>");
    package.Put("word/document.xml", "<w:document " + std::string(kNamespaces) + "><w:body>" +
                                         body + "</w:body></w:document>");
    package.Put("word/numbering.xml", std::string(Bytes(data, size)));
    std::filesystem::path file = ScratchFolder() / "numbered.docx";
    package.Write(file);
    OpenReadAndSave(file);
}

void PlatformReplies(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    const std::string reply(Bytes(data + 1, size - 1));
    if (data[0] % 2 == 0) {
        TWebXmlForDm web;
        try {
            web.ParseResponse(reply);
        } catch (const EWebXmlError&) {
        } catch (const data::DataSetError&) {
        }
        for (const auto& set : web.FDataSets) {
            for (set->First(); !set->Eof(); set->Next()) {
                for (int field = 0; field < set->FieldCount(); ++field) {
                    (void)set->AsString(field);
                }
            }
        }
    } else {
        TVeskInterface search;
        search.OnSearchResponse(reply);
        SearchSummaries.clear();
    }
}

void TmxReader(const std::uint8_t* data, std::size_t size) {
    ReadCorpusFile<decltype(&vesk::ReadTmx), vesk::TranslationUnit>(data, size, "memory.tmx",
                                                                    &vesk::ReadTmx);
}

void TbxReader(const std::uint8_t* data, std::size_t size) {
    ReadCorpusFile<decltype(&vesk::ReadTbx), vesk::TermEntry>(data, size, "termbase.tbx",
                                                              &vesk::ReadTbx);
}

void DictAnswers(const std::uint8_t* data, std::size_t size) {
    const std::string_view answer = Bytes(data, size);
    std::size_t at = 0;
    const auto readLine = [&]() -> std::string {
        const std::size_t end = answer.find("\r\n", at);
        if (end == std::string_view::npos)
            throw wenguo::DictError("connection closed");
        std::string line(answer.substr(at, end - at));
        at = end + 2;
        return line;
    };
    try {
        for (const auto& definition : wenguo::ReadDefinitions(readLine, "*", "word"))
            (void)definition.Text.size();
    } catch (const wenguo::DictError&) {
        // A refusal, or an answer cut short.
    }
}

void EngineAnswers(const std::uint8_t* data, std::size_t size) {
    net::HttpResponse response;
    response.Code = 400;
    response.StatusLine = "HTTP/1.1 400 Bad Request";
    response.Body = std::string(Bytes(data, size));
    (void)plugin::web::ErrorMessageOf(response, "/error/message");
    (void)plugin::web::ErrorMessageOf(response, "/error_msg");
    try {
        const nlohmann::json answer = plugin::web::ParseJsonAnswer(response.Body);
        for (const char* pointer :
             {"/data/translations/0/translatedText", "/translatedText", "/errorCode"})
            (void)plugin::web::JsonText(answer, pointer);
        try {
            (void)plugin::web::JoinedLines(answer, "/trans_result", "/dst");
        } catch (const plugin::web::TranslationError&) {
        }
        try {
            (void)plugin::web::JoinedLines(answer, "/translation", "");
        } catch (const plugin::web::TranslationError&) {
        }
        plugin::web::AddBaiduSenses(answer, u"word", plugin::Results(nullptr));
    } catch (const plugin::web::TranslationError&) {
        // An answer that is no JSON, or cut short.
    }
}

}  // namespace zudu::fuzz
