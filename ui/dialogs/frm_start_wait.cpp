#include "ui/dialogs/frm_start_wait.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "ui/dialogs/artwork.h"

namespace zudu::ui {

namespace {

constexpr int kFrameWidth = 2;  // what a windows-panel frame draws
const QSize kPictureSize(570, 203);

}  // namespace

// A splash-screen window is never listed in the task bar and gets no title bar from the window
// manager; the raised panel frame drawn here stands in for the dialog frame.
TFrmStartWait::TFrmStartWait() : QFrame(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmStartWait"));
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    setLineWidth(kFrameWidth);
    setFixedSize(kClientWidth + 2 * kFrameWidth, kClientHeight + 2 * kFrameWidth);
    setFont(QFont(QStringLiteral("Tahoma")));

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("cxImage1"));
    image->setGeometry(kFrameWidth, kFrameWidth, kClientWidth, kClientHeight);
    image->setAlignment(Qt::AlignCenter);
    image->setAutoFillBackground(true);
    QPalette palette = image->palette();
    palette.setColor(QPalette::Window, Qt::white);
    image->setPalette(palette);
    image->setPixmap(ProductPicture(kPictureSize));

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace zudu::ui
