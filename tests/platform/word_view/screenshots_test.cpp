// Real documents as the view shows them, saved as pictures into the build folder.

#include "platform/word/document.h"
#include "platform/word_view/word_view.h"
#include "tests/platform/word_view/support/view_fixture.h"

namespace zudu::word_view::testing {
namespace {

class DocumentScreenshots : public ViewTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DocumentScreenshots, ShowsTheDocument) {
    OpenFixture(GetParam());
    QImage image = Screenshot(std::string("fixture-") + GetParam());
    EXPECT_FALSE(image.isNull());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DocumentScreenshots,
                         ::testing::Values("mammoth-tables.docx", "mammoth-text-box.docx",
                                           "mammoth-tiny-picture.docx", "mammoth-simple-list.docx",
                                           "pydocx-test.docx",
                                           "pydocx-shp-inline-shape-access.docx",
                                           "made-shaded-paragraph.docx", "poi-Bug54771b.docx",
                                           "pydocx-tbl-2x2-table.docx"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace zudu::word_view::testing
