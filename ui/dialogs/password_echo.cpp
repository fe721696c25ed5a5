#include "ui/dialogs/password_echo.h"

#include <QLineEdit>

namespace zudu::ui {

void EchoPasswordAsStars(QLineEdit& edit) {
    edit.setEchoMode(QLineEdit::Password);
    // The style sheet names the mask by its code point: 42 is "*".
    edit.setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

}  // namespace zudu::ui
