#pragma once

// A real engine with a real document, shown in its view on the X server the tests run under.

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/word/application.h"
#include "tests/platform/word/support/word_fixtures.h"

namespace zudu::word_view {
class WordView;
}

namespace zudu::word_view::testing {

class ViewTest : public ::testing::Test {
  public:
    void TearDown() override;

    // Opens a copy of tests/data/docx/<fixture> (or a file already in the scratch folder) and
    // shows the application: the view comes up as a top-level window.
    void Open(const std::filesystem::path& file);
    void OpenFixture(const std::string& fixture);

    word::Document& Document() { return application_->ActiveDocument(); }
    word::Selection& Selection() { return application_->Selection(); }
    // Where the character at a main-story position shows, in the canvas's viewport.
    QPoint PointOf(std::size_t position, bool right = false);
    // The position of the first occurrence of text in the main story.
    std::size_t PositionOf(std::u16string_view text);
    void Drag(QPoint from, QPoint to);
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Type(const QString& text);
    // Lets the event loop run until the view has drawn what is pending.
    void Settle();
    // Marks [start, end) of the main story as the annotations do: shaded in the word colour, the
    // note "(" + note + ")" right behind it as red hidden text. Returns where the note begins.
    std::size_t Annotate(std::size_t start, std::size_t end, const std::u16string& note);
    // A document of python-docx with `count` numbered paragraphs "Paragraph N of the long
    // document ...", each long enough to wrap.
    std::filesystem::path LongDocument(int count);
    // Saves the window as build/tests/screenshots/<name>.png and returns the image.
    QImage Screenshot(const std::string& name);

    word::testing::ScratchFolder folder_;
    std::unique_ptr<word::Application> application_;
    WordView* view_ = nullptr;
};

// The colour that most pixels of the rectangle have, white left out; an invalid colour when the
// rectangle is all white.
QColor MainColour(const QImage& image, const QRect& rect);

}  // namespace zudu::word_view::testing
