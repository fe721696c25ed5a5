#include "ui/dialogs/application_error.h"

#include <QGuiApplication>

#include "platform/text/error_text.h"
#include "platform/win/message_box.h"

namespace zudu::ui {

void ShowApplicationError(const std::exception& error) {
    win::ShowMessageBox(text::ErrorText(error),
                        QGuiApplication::applicationDisplayName().toStdU16String(),
                        win::MB_OK | win::MB_ICONERROR);
}

}  // namespace zudu::ui
