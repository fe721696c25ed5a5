#include "ui/widgets/qt_message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSet>
#include <QThread>
#include <QTranslator>
#include <QWindow>
#include <memory>

#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"

namespace zudu::ui {
namespace {

QMessageBox::Icon BoxIcon(std::uint32_t flags) {
    switch (flags & win::kMessageBoxIconMask) {
        case win::MB_ICONERROR:
            return QMessageBox::Critical;
        case win::MB_ICONQUESTION:
            return QMessageBox::Question;
        case win::MB_ICONWARNING:
            return QMessageBox::Warning;
        case win::MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons BoxButtons(std::uint32_t flags) {
    switch (flags & win::kMessageBoxButtonMask) {
        case win::MB_OKCANCEL:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case win::MB_YESNOCANCEL:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case win::MB_YESNO:
            return QMessageBox::Yes | QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

int Answer(int button) {
    switch (button) {
        case QMessageBox::Yes:
            return win::IDYES;
        case QMessageBox::No:
            return win::IDNO;
        case QMessageBox::Cancel:
            return win::IDCANCEL;
        default:
            return win::IDOK;
    }
}

// The texts were written for Windows boxes, where "\r\n", "\n\r" and a lone "\r" all break the
// line; a Qt label breaks only on "\n".
QString BoxText(const std::u16string& text) {
    QString result = QString::fromStdU16String(text);
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// The room the title bar takes besides its caption: the window's icon and its buttons.
constexpr int kTitleBarAllowance = 120;

// A box sizes itself to its text, and the window manager elides a caption wider than the box: a
// short message under a long caption ("请确认已经安装了Office的WORD程序！") is widened to show its
// caption whole.
void FitCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int wanted =
        QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarAllowance;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The window a box belongs in front of: the dialog the user is in (the full-text dialog stays on
// top of the others), else the active window. The modal dialog counts even before the window
// manager has given it the focus. Of another box its owner counts, as that box may be answered,
// and gone, first; a box without an owner is taken as it is.
QWidget* FrontWindow() {
    QWidget* front = QApplication::activeModalWidget();
    if (front == nullptr)
        front = QApplication::activeWindow();
    while (qobject_cast<QMessageBox*>(front) != nullptr && front->parentWidget() != nullptr)
        front = front->parentWidget()->window();
    return front;
}

// Makes the box a transient of the front window, so that the window manager keeps it over that
// window, which may stay on top.
void PlaceInFront(QMessageBox& box, QWidget* front) {
    if (front == nullptr || front->windowHandle() == nullptr)
        return;
    box.winId();
    box.windowHandle()->setTransientParent(front->windowHandle());
}

int ShowOnThisThread(const win::MessageBoxRequest& request) {
    // A box owned by another box would go with it: it only stands in front of it.
    QWidget* front = FrontWindow();
    QMessageBox box(BoxIcon(request.flags), QString::fromStdU16String(request.caption),
                    BoxText(request.text), BoxButtons(request.flags),
                    qobject_cast<QMessageBox*>(front) != nullptr ? nullptr : front);
    FitCaption(box);
    PlaceInFront(box, front);
    return Answer(box.exec());
}

// A box that only informs, asked for by a worker, shown on the user-interface thread without
// holding the worker: the window thread may itself be waiting for that worker (the full-text walk
// waits for its sentence worker without letting messages run), and a worker that waited for the
// box would hold the walk for its whole time-out. While such a box is open, the same box again is
// not shown a second time, so a failing plug-in that every try reports leaves one box, not one per
// try. The box is modal to the application, as the boxes of the window's own thread are: shown
// while a dialog is open (the full-text dialog), a box without modality would be one of the
// windows that dialog blocks, and its 确定 would do nothing until the dialog closed. It stands in
// front of the front window without being its child, so it stays when that window goes.
void ShowLater(QCoreApplication* app, const win::MessageBoxRequest& request) {
    QMetaObject::invokeMethod(
        app,
        [request] {
            static QSet<QString> open;
            const QString key = QString::fromStdU16String(request.caption + u'\n' + request.text);
            if (open.contains(key))
                return;
            open.insert(key);
            auto* box =
                new QMessageBox(BoxIcon(request.flags), QString::fromStdU16String(request.caption),
                                BoxText(request.text), QMessageBox::Ok);
            FitCaption(*box);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::ApplicationModal);
            PlaceInFront(*box, FrontWindow());
            QObject::connect(box, &QObject::destroyed, [key] { open.remove(key); });
            box->show();
        },
        Qt::QueuedConnection);
}

class QtMessageBoxSink : public win::MessageBoxSink {
  public:
    int Show(const win::MessageBoxRequest& request) override {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr)
            return win::IDOK;
        if (QThread::currentThread() == app->thread())
            return ShowOnThisThread(request);
        if ((request.flags & win::kMessageBoxButtonMask) == win::MB_OK) {
            ShowLater(app, request);
            return win::IDOK;
        }
        int answer = win::IDOK;
        QMetaObject::invokeMethod(
            app, [&] { answer = ShowOnThisThread(request); }, Qt::BlockingQueuedConnection);
        return answer;
    }
};

// Qt's own texts (the buttons of a box, the open and save dialogs) read as a Chinese desktop's
// dialogs do: "确定", "取消", "是", "否". Installed once per application.
void InstallQtTranslations(QCoreApplication& app) {
    if (app.findChild<QTranslator*>(QStringLiteral("qtbase")) != nullptr)
        return;
    auto* translator = new QTranslator(&app);
    translator->setObjectName(QStringLiteral("qtbase"));
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

void InstallQtPlatform() {
    // The window is Chinese whatever the desktop's locale: numbers, dates and the names of file
    // types that Qt writes follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    if (QCoreApplication* app = QCoreApplication::instance())
        InstallQtTranslations(*app);
    win::SetMessageBoxSink(std::make_shared<QtMessageBoxSink>());
    win::SetMessagePump([] {
        QCoreApplication* app = QCoreApplication::instance();
        if (app != nullptr && QThread::currentThread() == app->thread())
            QCoreApplication::processEvents();
    });
}

}  // namespace zudu::ui
