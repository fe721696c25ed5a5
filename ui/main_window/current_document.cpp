#include "ui/main_window/current_document.h"

#include <stdexcept>

#include "documents/file_convs_factory.h"
#include "documents/range_text.h"
#include "foundation/shared_state.h"
#include "platform/text/trim.h"
#include "platform/word/application.h"
#include "platform/word/document.h"

namespace zudu {

TFile* CurrentFile() {
    return CurrentDocument != nullptr ? CurrentDocument->FFile.get() : nullptr;
}

TFile& RequireCurrentFile() {
    TFile* file = CurrentFile();
    if (file == nullptr)
        throw std::runtime_error("没有打开的文档。");
    return *file;
}

bool InWordMode() {
    const TFile* file = CurrentFile();
    return file != nullptr && file->FKind == kWordKind;
}

bool InPdfMode() {
    const TFile* file = CurrentFile();
    return file != nullptr && file->FKind == kPdfKind;
}

bool DocumentProtected(const TFile& file) {
    return file.FKind == kWordKind && file.FWordApp &&
           file.FWordApp->ActiveDocument().ProtectionType() != word::wdNoProtection;
}

bool DocumentHasText() {
    if (!InWordMode())
        return false;
    TFile& file = RequireCurrentFile();
    if (!file.FWordApp)
        throw std::runtime_error("文档引擎没有运行。");
    // Hidden notes are content too, whether the window shows them or not.
    return !text::TrimWhiteAndControl(TextWithHidden(file.FWordApp->ActiveDocument().Range()))
                .empty();
}

}  // namespace zudu
