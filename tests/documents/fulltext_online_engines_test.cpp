// The full-text walk through the real online engine plug-ins, each against a fake of its service
// on 127.0.0.1: a document becomes bilingual segments with the services' translations, and an
// engine's error answer never lands in the document.

#include "tests/documents/fulltext_test_support.h"
#include "tests/plugins/online/support/fake_services.h"
#include "tests/plugins/online/support/online_program_folder.h"

namespace zudu::testing {
namespace {

struct WalkEngine {
    std::u16string displayName;  // as the full-text dialog offers it
    std::string library;
    std::function<std::string(FakeService&)> serve;  // starts the fake, gives the engine's section
    std::string translationOfHello;                  // what the fake answers for "Hello world."
};

const WalkEngine kWalkEngines[] = {
    {u"谷歌翻译", "TransGoogle",
     [](FakeService& service) {
         ServeGoogle(service, kGoogleKey);
         service.Start();
         return "[TransGoogle]\nUrl=" + service.BaseUrl() +
                "/language/translate/v2\nKey=" + kGoogleKey + "\n";
     },
     "[zh-CN] Hello world."},
    {u"百度翻译", "TransBaidu",
     [](FakeService& service) {
         ServeBaidu(service, kBaiduAppId, kBaiduSecret);
         service.Start();
         return "[TransBaidu]\nUrl=" + service.BaseUrl() +
                "/api/trans/vip/translate\nAppId=" + kBaiduAppId + "\nSecret=" + kBaiduSecret +
                "\n";
     },
     "[zh] Hello world."},
    {u"有道翻译", "TransYoudao",
     [](FakeService& service) {
         ServeYoudao(service, kYoudaoAppKey, kYoudaoSecret);
         service.Start();
         return "[TransYoudao]\nUrl=" + service.BaseUrl() + "/api\nAppKey=" + kYoudaoAppKey +
                "\nAppSecret=" + kYoudaoSecret + "\n";
     },
     "[zh-CHS] Hello world."},
    {u"网络中国", "TransWlzg",
     [](FakeService& service) {
         ServeLibreTranslate(service, "", LibreLanguagesOld());
         service.Start();
         return "[TransWlzg]\nUrl=" + service.BaseUrl() + "\n";
     },
     "[zh] Hello world."},
};

class FullTextOnlineTest : public FullTextTest {
  protected:
    // The build's real plug-in in place of the fake one.
    void InstallRealEngine(const std::string& library) {
        const std::string file = library + ".so";
        std::filesystem::copy_file(BuiltProgramFolder() / file, programFolder_.File(file),
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(FullTextOnlineTest, EachOnlineEngineTranslatesTheDocument) {
    for (const WalkEngine& engine : kWalkEngines) {
        SCOPED_TRACE(engine.library);
        InstallRealEngine(engine.library);
        FakeService service;
        SetConfig(engine.serve(service));
        OpenParagraphs({u"Hello world."});
        PlaceInsertionPoint(0);

        EXPECT_TRUE(Walk(std::chrono::milliseconds(5000), engine.displayName));

        EXPECT_EQ(Utf8(StoryText()), "{0>Hello world.<}" + Utf8(engine.displayName) + "{>" +
                                         engine.translationOfHello + " <0}\r");
    }
}

TEST_F(FullTextOnlineTest, AnEngineErrorNeverLandsInTheDocument) {
    InstallRealEngine("TransGoogle");
    FakeService service;
    ServeGoogle(service, kGoogleKey);
    service.Start();
    SetConfig("[TransGoogle]\nUrl=" + service.BaseUrl() + "/language/translate/v2\nKey=wrong\n");
    OpenParagraphs({u"Hello world."});
    PlaceInsertionPoint(0);

    Walk(std::chrono::milliseconds(5000));

    EXPECT_EQ(StoryText().find(u"翻译时发生错误"), std::u16string::npos) << Utf8(StoryText());
    EXPECT_FALSE(service.Requests().empty());
}

}  // namespace
}  // namespace zudu::testing
