#include "documents/open_document.h"

#include <exception>
#include <memory>

#include "documents/file_convs_factory.h"
#include "foundation/shared_state.h"
#include "platform/text/error_text.h"

namespace zudu {
namespace {

constexpr char16_t kFolderSeparator = u'/';

}  // namespace

std::u16string PathExtension(const std::u16string& path) {
    const auto dot = path.rfind(u'.');
    const auto separator = path.rfind(kFolderSeparator);
    if (dot == std::u16string::npos || (separator != std::u16string::npos && dot < separator))
        return {};
    return path.substr(dot);
}

void OpenDocument(const std::u16string& path, std::int32_t mode) {
    delete CurrentDocument;
    CurrentDocument = nullptr;
    CurrentDocument = CreateFileFactory(PathExtension(path)).release();
    if (CurrentDocument == nullptr)
        return;
    try {
        TFile& file = *CurrentDocument->FFile;
        const auto separator = path.rfind(kFolderSeparator);
        const auto nameStart = separator == std::u16string::npos ? 0 : separator + 1;
        file.FFileName = path.substr(nameStart);
        file.FFilePath = path.substr(0, nameStart);
        file.FOpenFlag = mode;
        file.Open();
        if (file.FKind == kWordKind)
            file.DisableCommandBars();
    } catch (const std::exception& error) {
        // The caller learns of a failed open from FKind; the reason goes to the diagnostic line,
        // where a caller without windows (the annotation program) can still tell it.
        WriteDiagnosticLine(text::ErrorText(error));
    } catch (...) {
    }
}

}  // namespace zudu
