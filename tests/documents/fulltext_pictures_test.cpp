// Inline pictures of the full-text walk: saved as bitmap files in the working folder, put back
// through the clipboard.

#include <QImage>
#include <fstream>
#include <regex>
#include <set>

#include "documents/fulltext/word_inline_pictures.h"
#include "tests/documents/fulltext_test_support.h"

namespace zudu::testing {
namespace {

using word::testing::ReadBytes;

class FullTextPicturesTest : public FullTextTest {
  protected:
    InlinePictures Pictures() { return InlinePictures(App()); }
    // A bitmap file in the working folder, as the walk saves one.
    std::string SavedBitmap(const std::string& name, int width) {
        QImage image(width, 3, QImage::Format_RGB32);
        image.fill(qRgb(10, 120, 240));
        const std::filesystem::path path = programFolder_.File("file") / name;
        image.save(QString::fromStdString(path.string()), "BMP");
        return path.string();
    }
};

TEST_F(FullTextPicturesTest, PictureNamesAreTheTimeAndNeverCollide) {
    const std::filesystem::path folder = programFolder_.File("file");
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        const std::filesystem::path path = NewPictureFilePath(folder);
        EXPECT_EQ(path.parent_path(), folder);
        std::ofstream(path).put('x');
        names.insert(path.filename().string());
    }
    EXPECT_EQ(names.size(), 50u);
    for (const std::string& name : names)
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{8,9}(_\d+)?\.bmp)"))) << name;
}

TEST_F(FullTextPicturesTest, SentenceWithoutPicturesSavesNothing) {
    OpenParagraphs({u"No pictures here."});
    App().ActiveDocument().Range(0, 17).Select();
    TArrBit pictures{"left over"};

    Pictures().SaveInlinePictures(pictures);

    EXPECT_TRUE(pictures.empty());
    EXPECT_TRUE(WorkingFolderPictures().empty());
}

TEST_F(FullTextPicturesTest, SavedPictureIsABitmapOfThePicture) {
    OpenNew(
        "p = d.add_paragraph('A ')\n"
        "p.add_run().add_picture(r'" +
        PicturePath("wide.png", 9) + "')\n");
    App().ActiveDocument().Range(0, 3).Select();
    TArrBit pictures;

    Pictures().SaveInlinePictures(pictures);

    ASSERT_EQ(pictures.size(), 1u);
    QImage saved;
    ASSERT_TRUE(saved.load(QString::fromStdString(pictures[0]), "BMP"));
    EXPECT_EQ(saved.width(), 9);
    EXPECT_EQ(saved.pixel(1, 1), qRgb(200, 30, 40));
}

TEST_F(FullTextPicturesTest, PictureInAnotherFormatIsSavedAsABitmap) {
    QImage photo(8, 5, QImage::Format_RGB32);
    photo.fill(qRgb(0, 0, 255));
    const std::filesystem::path jpeg = scratch_.File("photo.jpg");
    ASSERT_TRUE(photo.save(QString::fromStdString(jpeg.string()), "JPEG"));
    OpenNew(
        "p = d.add_paragraph('A ')\n"
        "p.add_run().add_picture(r'" +
        jpeg.string() + "')\n");
    App().ActiveDocument().Range(0, 3).Select();
    TArrBit pictures;

    Pictures().SaveInlinePictures(pictures);

    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(ReadBytes(pictures[0]).substr(0, 2), "BM");
    QImage saved(QString::fromStdString(pictures[0]), "BMP");
    EXPECT_EQ(saved.size(), QSize(8, 5));
}

TEST_F(FullTextPicturesTest, BitmapFileGoesOnTheClipboardAsABitmap) {
    OpenParagraphs({u"Text."});
    Pictures().CopyBitmapFileToClipboard(SavedBitmap("one.bmp", 4));

    const auto picture = App().clipboard().Picture();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->mediaType, "image/bmp");
    EXPECT_EQ(picture->bytes.substr(0, 2), "BM");
    EXPECT_THROW(Pictures().CopyBitmapFileToClipboard(
                     (programFolder_.File("file") / "missing.bmp").string()),
                 std::exception);
}

TEST_F(FullTextPicturesTest, SourceIsRetypedWithItsPicturesAndSelected) {
    OpenParagraphs({u"X"});
    App().ActiveDocument().Range(0, 0).Select();
    Pictures().RestoreInlinePictures(u"word\x01second", {SavedBitmap("a.bmp", 4)});

    EXPECT_EQ(StoryText(), u"word\x01secondX\r");
    EXPECT_EQ(Sel().Start(), 0);
    EXPECT_EQ(Sel().End(), 11);
    EXPECT_EQ(Sel().InlineShapes().Count(), 1);
}

TEST_F(FullTextPicturesTest, MorePlaceholdersThanPicturesLoseNoText) {
    OpenParagraphs({u"X"});
    App().ActiveDocument().Range(0, 0).Select();
    Pictures().RestoreInlinePictures(
        u"a\x01"
        u"b\x01"
        u"c",
        {SavedBitmap("a.bmp", 4)});

    // The extra placeholder types nothing; only what was typed is selected.
    EXPECT_EQ(StoryText(),
              u"a\x01"
              u"bcX\r");
    EXPECT_EQ(Sel().Start(), 0);
    EXPECT_EQ(Sel().End(), 4);
}

TEST_F(FullTextPicturesTest, PasteStepSkipsMissingFiles) {
    OpenParagraphs({u"X"});
    App().ActiveDocument().Range(0, 0).Select();
    InlinePictures(App()).PastePictures({SavedBitmap("a.bmp", 4),
                                         (programFolder_.File("file") / "gone.bmp").string(),
                                         SavedBitmap("b.bmp", 5)});

    EXPECT_EQ(StoryText(), u"\x01\x01X\r");
}

}  // namespace
}  // namespace zudu::testing
