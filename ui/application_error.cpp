#include "ui/application_error.h"

#include "platform/text/utf8.h"
#include "platform/win/message_box.h"

namespace zudu {

void ShowApplicationError(const std::exception& error) {
    win::ShowMessageBox(text::FromUtf8(error.what()), u"zudu", win::MB_OK | win::MB_ICONERROR);
}

}  // namespace zudu
