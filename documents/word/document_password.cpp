#include "documents/word/document_password.h"

#include "platform/ini/ini_file.h"
#include "platform/win/program_folder.h"

namespace zudu {

std::u16string DocumentPassword() {
    static constexpr char16_t kEarlierVersionsPassword[] = u"plom4096";
    return ini::IniFile(win::ProgramFile("config.ini"))
        .ReadString(kDocumentPasswordSection, kDocumentPasswordKey, kEarlierVersionsPassword);
}

}  // namespace zudu
