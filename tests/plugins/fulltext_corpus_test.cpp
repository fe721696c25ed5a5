// The full-text walk over a real document with the real corpus engine and the shipped sample
// memory: sentences the memory knows take its translations, the others go to the chosen engine
// (the fake of the online engines' tests), also when the corpus finds only terms in them.

#include <filesystem>

#include "tests/documents/fulltext_test_support.h"

namespace zudu::testing {
namespace {

namespace fs = std::filesystem;

std::string Segment(const std::string& source, const std::string& translation,
                    const std::string& name) {
    return "{0>" + source + "<}" + name + "{>" + translation + " <0}";
}

class CorpusFullTextTest : public FullTextTest {
  protected:
    void SetUp() override {
        FullTextTest::SetUp();
        fs::copy_file(BuiltProgramFolder() / "TransVesk.so", programFolder_.File("TransVesk.so"),
                      fs::copy_options::overwrite_existing);
        fs::create_directories(programFolder_.File("corpus"));
        for (const auto& entry : fs::directory_iterator(BuiltProgramFolder() / "corpus"))
            fs::copy_file(entry.path(), programFolder_.File("corpus") / entry.path().filename());
    }
};

TEST_F(CorpusFullTextTest, SentencesOfTheMemoryTakeItsTranslations) {
    OpenParagraphs(
        {u"Open the document you want to translate. Save the document before you "
         u"close it.",
         u"The document is long."});
    PlaceInsertionPoint(0);

    ASSERT_TRUE(Walk());

    EXPECT_EQ(
        Utf8(StoryText()),
        Segment("Open the document you want to translate. ", "打开要翻译的文档。", "企业翻译") +
            Segment("Save the document before you close it.", "关闭文档前请先保存。", "企业翻译") +
            "\r" + Segment("The document is long.", "T(The document is long.)", "谷歌翻译") + "\r");
    EXPECT_TRUE(FullyTranslated);
    EXPECT_TRUE(boxes_.Shown().empty());
}

}  // namespace
}  // namespace zudu::testing
