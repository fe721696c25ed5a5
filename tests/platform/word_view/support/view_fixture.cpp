#include "tests/platform/word_view/support/view_fixture.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QTest>
#include <map>

#include "platform/word/document.h"
#include "platform/word_view/document_canvas.h"
#include "platform/word_view/word_view.h"

namespace zudu::word_view::testing {
namespace {

// One QApplication for the whole test program, made before the first test.
class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "platform_word_view_tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { application_.reset(); }

  private:
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

void ViewTest::TearDown() {
    application_.reset();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ViewTest::OpenFixture(const std::string& fixture) {
    Open(folder_.CopyFixture(fixture));
}

void ViewTest::Open(const std::filesystem::path& file) {
    application_ = std::make_unique<word::Application>();
    view_ = CreateWordView(*application_);
    application_->Documents().Open(file);
    application_->SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_));
    view_->activateWindow();
    view_->canvas()->setFocus();
    Settle();
}

void ViewTest::Settle() {
    view_->canvas()->viewport()->repaint();
    QApplication::processEvents();
}

std::size_t ViewTest::PositionOf(std::u16string_view text) {
    std::size_t found = Document().MainStory().text().find(text);
    EXPECT_NE(found, std::u16string::npos);
    return found;
}

QPoint ViewTest::PointOf(std::size_t position, bool right) {
    QRect rect = view_->canvas()->CharacterRect(Document().MainStory(), position, true);
    EXPECT_FALSE(rect.isEmpty()) << "position " << position << " shows nowhere";
    Settle();
    rect = view_->canvas()->CharacterRect(Document().MainStory(), position);
    return QPoint(right ? rect.right() : rect.left() + 1, rect.center().y());
}

void ViewTest::Drag(QPoint from, QPoint to) {
    QWidget* target = view_->canvas()->viewport();
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(target, (from + to) / 2);
    QTest::mouseMove(target, to);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, to);
}

void ViewTest::Click(QPoint at, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(view_->canvas()->viewport(), Qt::LeftButton, modifiers, at);
}

void ViewTest::Key(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(view_->canvas(), static_cast<Qt::Key>(key), modifiers);
}

void ViewTest::Type(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(view_->canvas(), c.toLatin1());
        } else {
            // Chinese comes from an input method, committed a character at a time.
            QInputMethodEvent event;
            event.setCommitString(QString(c));
            QApplication::sendEvent(view_->canvas(), &event);
        }
    }
}

std::size_t ViewTest::Annotate(std::size_t start, std::size_t end, const std::u16string& note) {
    word::Selection& selection = Selection();
    Document().Range(static_cast<long>(start), static_cast<long>(end)).Select();
    selection.Font().Shading().SetBackgroundPatternColor(0xFF00FF);
    selection.Collapse(word::wdCollapseEnd);
    selection.TypeText(u"(" + note + u")");
    const long noteLength = static_cast<long>(note.size() + 2);
    selection.MoveLeft(word::wdCharacter, noteLength, word::wdExtend);
    selection.Font().SetHidden(true);
    selection.Font().SetColor(255);
    selection.Font().Shading().SetBackgroundPatternColor(word::kAutoColor);
    return end;
}

std::filesystem::path ViewTest::LongDocument(int count) {
    return word::testing::MakeDocx(folder_.File("long.docx"),
                                   "for i in range(" + std::to_string(count) +
                                       "):\n"
                                       "    d.add_paragraph('Paragraph %d of the long document, "
                                       "with words enough to wrap onto a second line when the "
                                       "window is narrow, and a few more words after them.' % "
                                       "(i + 1))\n");
}

QImage ViewTest::Screenshot(const std::string& name) {
    Settle();
    QImage image = view_->grab().toImage();
    QDir().mkpath(QStringLiteral(ZUDU_TEST_BINARY_DIR "/screenshots"));
    image.save(
        QString::fromStdString(std::string(ZUDU_TEST_BINARY_DIR "/screenshots/") + name + ".png"));
    return image;
}

QColor MainColour(const QImage& image, const QRect& rect) {
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.rect().contains(x, y)) {
                QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
                if (pixel != 0xFFFFFF) {
                    ++counts[pixel];
                }
            }
        }
    }
    if (counts.empty()) {
        return QColor();
    }
    auto most = std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor::fromRgb(most->first);
}

}  // namespace zudu::word_view::testing
