/*
 * MainWindowTest gives each test a fresh program folder holding the built sample document and
 * Expand pictures, recorded message boxes and its own TDataModule1 installed as the global
 * DataModule1. Window() makes the main window lazily, so tests can write config.ini first.
 * TearDown closes it through FormClose and frees the globals before the folder goes. The lock
 * helpers compare five indicators and compare the button picture by hashing pixels.
 */
#include "tests/ui/support/main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QFileDialog>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include "documents/file_convs_factory.h"
#include "foundation/shared_state.h"
#include "platform/word/application.h"
#include "platform/word/document.h"
#include "ui/main_window/current_document.h"

namespace zudu::testing {

namespace fs = std::filesystem;

void MainWindowTest::SetUp() {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    programFolder_ = std::make_unique<TempProgramFolder>();
    const fs::path built = BuiltProgramFolder();
    fs::copy_file(built / "Test_Lorvan.doc", programFolder_->File("Test_Lorvan.doc"));
    fs::copy(built / "Expand", programFolder_->File("Expand"), fs::copy_options::recursive);
    // The recorder is constructed with win::IDYES.
    boxes_ = std::make_unique<RecordingMessageBoxes>(win::IDYES);
    dataModule_ = std::make_unique<TDataModule1>();
    // The global points into this fixture, so TearDown nulls it before dataModule_ is freed.
    DataModule1 = dataModule_.get();
}

void MainWindowTest::TearDown() {
    if (window_) {
        // FormClose runs the window's own close handling before the object is destroyed.
        window_->FormClose();
        window_.reset();
    }
    // CurrentDocument is a global raw pointer deleted here; it stays null if no document was made,
    // and deleting null does nothing.
    delete CurrentDocument;
    CurrentDocument = nullptr;
    DataModule1 = nullptr;
    dataModule_.reset();
    boxes_.reset();
    programFolder_.reset();
}

TFrmMain& MainWindowTest::Window() {
    if (!window_) {
        window_ = std::make_unique<TFrmMain>();
        window_->resize(1280, 860);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    return *window_;
}

void MainWindowTest::AnswerNextFileDialog(const QString& path) {
    // A zero-delay single shot fires only once the event loop runs. That happens inside the modal
    // dialog the caller's next action opens, so the answer must be queued right before that
    // action.
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no file dialog is open";
            return;
        }
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // accept is called through the meta-object system, as a queued button press would call it.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

std::vector<win::MessageBoxRequest> MainWindowTest::BoxesOf(const std::function<void()>& action) {
    // Only the tail added by the action is returned. For example, 2 boxes before and 3 after gives
    // just the third.
    const std::size_t before = boxes_->Shown().size();
    action();
    const auto shown = boxes_->Shown();
    return {shown.begin() + static_cast<std::ptrdiff_t>(before), shown.end()};
}

void MainWindowTest::SaveScreenshot(const std::string& name) {
    // The half-second wait lets pending paints finish before the grab.
    QTest::qWait(500);
    // The window as it draws itself: the window tests share one X server, and the screen's pixels
    // would show whatever other test's window stands on top. A window of another program embedded
    // in it (the PDF viewer) draws only on the screen, so its part comes from there.
    QPixmap picture = window_->grab();
    QPainter painter(&picture);
    for (QWidget* child : window_->findChildren<QWidget*>()) {
        // QWindowContainer is the widget that holds a foreign native window; every other child is
        // already in grab().
        if (!child->isVisible() ||
            qstrcmp(child->metaObject()->className(), "QWindowContainer") != 0)
            continue;
        const QPixmap foreign = window_->screen()->grabWindow(child->winId());
        painter.drawPixmap(child->mapTo(window_.get(), QPoint(0, 0)), foreign);
    }
    painter.end();
    picture.save(QString::fromStdString(std::string(ZUDU_TEST_BINARY_DIR) + "/" + name + ".png"));
}

void MainWindowTest::SaveWidgetScreenshot(QWidget& widget, const std::string& name) {
    widget.grab().save(
        QString::fromStdString(std::string(ZUDU_TEST_BINARY_DIR) + "/" + name + ".png"));
}

bool MainWindowTest::ShowsOnScreen(QWidget& window) {
    const QImage own = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = window.mapToGlobal(QPoint(0, 0));
    const QImage shown = window.screen()
                             ->grabWindow(0, at.x(), at.y(), window.width(), window.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    // Pixel-exact equality: any covering window, or any difference in drawing, gives false.
    return own == shown;
}

std::string MainWindowTest::DocxText(const fs::path& file) {
    return word::testing::RunPython(
        "import docx, sys\n"
        "print('\\n'.join(p.text for p in docx.Document(sys.argv[1]).paragraphs), end='')\n",
        {file.string()});
}

void MainWindowTest::Open(const fs::path& file) {
    AnswerNextFileDialog(QString::fromStdString(file.string()));
    QTest::mouseClick(Window().btn_OpenFile, Qt::LeftButton);
}

bool MainWindowTest::Protected() {
    return CurrentFile()->FWordApp->ActiveDocument().ProtectionType() != word::wdNoProtection;
}

LockPlaces MainWindowTest::Places() {
    TFrmMain& window = Window();
    return {Protected(), SelectionPolling, window.btn_lock->text(),
            window.N12->property("ImageIndex").toInt(), ImageBytes(window.btn_lock->icon())};
}

void MainWindowTest::ExpectAgreeing(bool locked, const char* when) {
    const LockPlaces places = Places();
    EXPECT_EQ(places.protection, locked) << when;
    EXPECT_EQ(places.polling, locked) << when;
    EXPECT_EQ(places.caption, locked ? QStringLiteral("解锁") : QStringLiteral("锁定")) << when;
    // The menu item's image index is 7 when locked and 8 when unlocked.
    EXPECT_EQ(places.menuImage, locked ? 7 : 8) << when;
    EXPECT_EQ(places.pictureKey, ExpectedPicture(locked)) << when;
}

qint64 MainWindowTest::ExpectedPicture(bool locked) const {
    QPixmap picture(QString::fromStdString(
        programFolder_->File(locked ? "Expand/lock.bmp" : "Expand/unlock.bmp").string()));
    // The picture is loaded from the program folder's bitmap, with magenta masked out as
    // see-through.
    picture.setMask(picture.createMaskFromColor(QColor(255, 0, 255)));
    return ImageBytes(QIcon(picture));
}

qint64 MainWindowTest::ImageBytes(const QIcon& icon) {
    // Both icons are taken at 16 px and converted to ARGB32 before hashing. Equal pictures then
    // give equal keys whatever format they came from.
    const QImage image = icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
    return static_cast<qint64>(qHashBits(image.constBits(), image.sizeInBytes()));
}

}  // namespace zudu::testing
