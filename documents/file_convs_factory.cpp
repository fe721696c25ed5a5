#include "documents/file_convs_factory.h"

#include <array>
#include <exception>

#include "documents/pdf/pdf_file.h"
#include "documents/word/word_file.h"
#include "platform/text/trim.h"

namespace zudu {

TFileConvsFactory::~TFileConvsFactory() {
    FFile.reset();
}

void TFileConvsFactory::SetFile(std::unique_ptr<TFile> file) {
    FFile = std::move(file);
}

TWordFactory::TWordFactory() {
    SetFile(std::make_unique<TWordFile>());
}

TExcelFactory::TExcelFactory() {
    SetFile(std::make_unique<TWordFile>());
}

TPptFactory::TPptFactory() {
    SetFile(std::make_unique<TWordFile>());
}

TPdfFactory::TPdfFactory() {
    SetFile(std::make_unique<TPdfFile>());
}

std::unique_ptr<TFileConvsFactory> CreateFileFactory(const std::u16string& extension) {
    try {
        // Only the letters a to z change.
        const std::u16string upper = text::AsciiUpperCase(extension);
        static constexpr std::array<const char16_t*, 6> kWordExtensions = {
            u".DOC", u".TXT", u".XML", u".HTML", u".HTM", u".DOCX"};
        for (const char16_t* word : kWordExtensions) {
            if (upper == word)
                return std::make_unique<TWordFactory>();
        }
        if (upper == u".XLS")
            return std::make_unique<TExcelFactory>();
        if (upper == u".PPT")
            return std::make_unique<TPptFactory>();
        if (upper == u".PDF")
            return std::make_unique<TPdfFactory>();
    } catch (const std::exception&) {
        // A factory that cannot be made is no factory.
    }
    return nullptr;
}

}  // namespace zudu
