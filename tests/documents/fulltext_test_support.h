#pragma once

// The full-text walk's tests: a Word document opened as the program opens it, fake engine
// plug-ins in the test's program folder (their behaviour written into "fake_engines.ini"), and
// timed tries with a short wait so that an engine slower than the wait costs the test little.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "documents/fulltext/fulltext_walk.h"
#include "documents/word/word_file.h"
#include "foundation/shared_state.h"
#include "lookup/post_full.h"
#include "platform/text/utf8.h"
#include "platform/win/message_pump.h"
#include "platform/word/application.h"
#include "tests/documents/support/word_documents.h"
#include "tests/support/recording_message_box.h"

namespace zudu::testing {

inline constexpr std::int32_t kEnglish = 1033;
inline constexpr std::int32_t kChinese = 2052;
inline const std::u16string kGoogle = u"谷歌翻译";

class FullTextTest : public WordDocumentTest {
  protected:
    void SetUp() override {
        for (const char* engine : {"TransGoogle", "TransVesk", "TransBaidu"}) {
            std::filesystem::copy_file(std::filesystem::path(ZUDU_TEST_BINARY_DIR) / "plugins" /
                                           (std::string(engine) + ".so"),
                                       programFolder_.File(std::string(engine) + ".so"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        StopFullText = false;
        FullyTranslated = false;
        // By default the corpus knows nothing and the engine answers every sentence.
        SetBehaviour("[TransGoogle]\nanswer=T({query})\n");
    }

    void TearDown() override { StopFullText = false; }

    void SetBehaviour(const std::string& ini) const {
        programFolder_.WriteFile("fake_engines.ini", ini);
    }
    void SetConfig(const std::string& ini) const { programFolder_.WriteFile("config.ini", ini); }

    // The texts each library was asked to translate, in order.
    std::vector<std::string> Asked(const std::string& library) const {
        std::vector<std::string> texts;
        std::istringstream log(programFolder_.ReadFile("fake_engine_calls.log"));
        const std::string prefix = library + " translate ";
        for (std::string line; std::getline(log, line);) {
            if (line.rfind(prefix, 0) == 0)
                texts.push_back(line.substr(line.find(" text=") + 6));
        }
        return texts;
    }

    word::Application& App() { return *Current().FWordApp; }
    word::Selection& Sel() { return App().Selection(); }

    void PlaceInsertionPoint(long position) {
        App().ActiveDocument().Range(position, position).Select();
    }
    // Places the insertion point at the start of the first occurrence of `text` in the main text.
    void PlaceAt(const std::u16string& text) {
        const auto at = StoryText().find(text);
        ASSERT_NE(at, std::u16string::npos);
        PlaceInsertionPoint(static_cast<long>(at));
    }

    // The walk with tries that wait at most `wait`.
    bool Walk(std::chrono::milliseconds wait = std::chrono::milliseconds(3000),
              const std::u16string& engine = kGoogle) {
        translator_ = std::make_unique<TimedTranslator>(wait);
        TimedTranslator* translator = translator_.get();
        return FullTextWalk(App(),
                            [translator](const std::u16string& name, const std::u16string& text,
                                         data::TASQLite3DB* db, data::TASQLite3Query* query,
                                         std::int32_t src, std::int32_t tar) {
                                translator->TranslateWithTimeout(name, text, db, query, src, tar);
                            })
            .TranslateAll(engine, kEnglish, kChinese);
    }

    // A small PNG in the scratch folder, for python-docx to put into a document.
    std::string PicturePath(const std::string& name = "picture.png", int width = 6) {
        QImage image(width, 4, QImage::Format_RGB32);
        image.fill(qRgb(200, 30, 40));
        const std::filesystem::path path = scratch_.File(name);
        image.save(QString::fromStdString(path.string()), "PNG");
        return path.string();
    }

    // The pictures saved into the working folder.
    std::vector<std::filesystem::path> WorkingFolderPictures() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(programFolder_.File("file")))
            files.push_back(entry.path());
        return files;
    }

    // While the walk lets messages run, the pictures saved into the working folder disappear, as
    // if something removed them between the walk's steps.
    void RemovePicturesWhileTheWalkRuns() {
        win::SetMessagePump([this] {
            for (const auto& picture : WorkingFolderPictures())
                std::filesystem::remove(picture);
        });
    }

    RecordingMessageBoxes boxes_;
    std::unique_ptr<TimedTranslator> translator_;
};

inline std::string Utf8(const std::u16string& text) {
    return text::ToUtf8(text);
}

// The paragraph texts python-docx reads.
inline std::vector<std::string> ParagraphTexts(const nlohmann::json& document) {
    std::vector<std::string> texts;
    for (const auto& paragraph : document["paragraphs"])
        texts.push_back(paragraph["text"].get<std::string>());
    return texts;
}

// The runs of all paragraphs, in order, as one list.
inline std::vector<nlohmann::json> AllRuns(const nlohmann::json& document) {
    std::vector<nlohmann::json> runs;
    for (const auto& paragraph : document["paragraphs"]) {
        for (const auto& run : paragraph["runs"])
            runs.push_back(run);
    }
    return runs;
}

}  // namespace zudu::testing
