#include "ui/dialogs/frm_config.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "foundation/stored_password.h"
#include "platform/ini/ini_file.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/temp_program_folder.h"
#include "tests/ui/window_testing/qt_application.h"
#include "ui/dialogs/color_box.h"

namespace zudu::ui {
namespace {

namespace fs = std::filesystem;
using testing::RecordingMessageBoxes;
using testing::TempProgramFolder;

struct Key {
    const char16_t* section;
    const char16_t* key;
    const char* control;
};

// The twenty keys in the order they are saved.
const Key kKeys[] = {
    {u"LabColor", u"LabWord", "cbx_labWord"}, {u"LabColor", u"LabPara", "cbx_labPara"},
    {u"LabColor", u"LabSrc", "cbx_LabSrc"},   {u"LabColor", u"LabTar", "cbx_Labtar"},
    {u"LogIn", u"UserName", "edt_UserName"},  {u"LogIn", u"password", "edt_password"},
    {u"Translate", u"baidu", "chk_baidu"},    {u"Translate", u"google", "chk_google"},
    {u"Translate", u"yahoo", "chk_yahoo"},    {u"Translate", u"worldlingo", "chk_worldlingo"},
    {u"Translate", u"xiamen", "chk_xiamen"},  {u"Translate", u"qiye", "chk_qiye"},
    {u"Dict", u"baidu", "chk_baidudict"},     {u"Dict", u"qelvor", "chk_qelvordict"},
    {u"Dict", u"haici", "chk_haicidict"},     {u"Dict", u"qiye", "chk_qiyedict"},
    {u"Dict", u"wenguo", "chk_wenguodict"},   {u"Translate", u"youdao", "chk_youdao"},
    {u"Translate", u"wlzg", "chk_wlzg"},      {u"Other", u"jianrong", "chk_jianrong"},
};

class FrmConfigTest : public ::testing::Test {
  protected:
    void WriteConfig(const std::u16string& text) {
        folder_.WriteFile("config.ini", text::WideToAnsi(text));
    }
    ini::IniFile Config() const { return ini::IniFile(folder_.File("config.ini")); }

    std::unique_ptr<TFrmConfig> Open() {
        auto dialog = std::make_unique<TFrmConfig>();
        testing::ShowActive(dialog.get());
        return dialog;
    }

    template <typename Widget>
    static Widget* Find(QWidget* dialog, const char* name) {
        return testing::Child<Widget>(dialog, name);
    }

    static std::int32_t Color(QWidget* dialog, const char* name) {
        return Find<ColorBox>(dialog, name)->Selected();
    }

    static void Save(QWidget* dialog) {
        QTest::mouseClick(Find<QPushButton>(dialog, "Button1"), Qt::LeftButton);
    }

    TempProgramFolder folder_;
    RecordingMessageBoxes boxes_;
};

TEST_F(FrmConfigTest, WithoutKeysEverySwitchIsOnAndSavingWritesEveryDefaultButTheLogin) {
    auto dialog = Open();
    testing::SaveScreenshot(dialog.get(), QStringLiteral("settings_dialog"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("程序设置"));
    EXPECT_EQ(dialog->size(), QSize(462, 388));
    EXPECT_EQ(Find<QComboBox>(dialog.get(), "cbx_labWord")->currentText(),
              QStringLiteral("Fuchsia"));
    EXPECT_EQ(Find<QComboBox>(dialog.get(), "cbx_LabSrc")->currentText(),
              QStringLiteral("ScrollBar"));
    EXPECT_EQ(Find<QComboBox>(dialog.get(), "cbx_labPara")->currentText(), QStringLiteral("Lime"));
    Save(dialog.get());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());

    // The login keys stay unset, so that the local server's login keeps its own defaults.
    const ini::IniFile config = Config();
    std::vector<std::u16string> values;
    for (const Key& key : kKeys) {
        const bool login = std::u16string_view(key.section) == u"LogIn";
        EXPECT_EQ(config.ValueExists(key.section, key.key), !login) << key.control;
        values.push_back(config.ReadString(key.section, key.key, u"?"));
    }
    EXPECT_EQ(values, (std::vector<std::u16string>{
                          u"16711935", u"65280", u"-16777216", u"65280", u"?", u"?", u"1",
                          u"1",        u"1",     u"1",         u"1",     u"1", u"1", u"1",
                          u"1",        u"1",     u"1",         u"1",     u"1", u"0"}));
    EXPECT_EQ(fs::status(folder_.File("config.ini")).permissions(), fs::perms(0600));
}

TEST_F(FrmConfigTest, EveryKeyLoadsIntoItsControlAndSavesBack) {
    std::u16string text =
        u"[LabColor]\r\nLabWord=255\r\nLabPara=0x800000\r\nLabSrc=16711680\r\n"
        u"LabTar=-16777211\r\n[LogIn]\r\nUserName=读者\r\npassword=s3cret\r\n";
    // Each switch the other way round from its default.
    for (const char16_t* section : {u"Translate", u"Dict", u"Other"}) {
        text += u"[" + std::u16string(section) + u"]\r\n";
        for (const Key& key : kKeys) {
            if (std::string_view(key.control).starts_with("chk") &&
                std::u16string_view(key.section) == section) {
                text += std::u16string(key.key) +
                        (std::u16string_view(key.key) == u"jianrong" ? u"=1\r\n" : u"=0\r\n");
            }
        }
    }
    WriteConfig(text);
    auto dialog = Open();
    EXPECT_EQ(Color(dialog.get(), "cbx_labWord"), 0x0000FF);
    EXPECT_EQ(Color(dialog.get(), "cbx_labPara"), 0x800000);
    EXPECT_EQ(Color(dialog.get(), "cbx_LabSrc"), 0xFF0000);
    EXPECT_EQ(Find<QComboBox>(dialog.get(), "cbx_Labtar")->currentText(), QStringLiteral("Window"));
    EXPECT_EQ(Find<QLineEdit>(dialog.get(), "edt_UserName")->text(), QStringLiteral("读者"));
    EXPECT_EQ(Find<QLineEdit>(dialog.get(), "edt_password")->text(), QStringLiteral("s3cret"));
    EXPECT_EQ(Find<QLineEdit>(dialog.get(), "edt_password")->displayText(),
              QStringLiteral("******"));
    for (const Key& key : kKeys) {
        if (std::string_view(key.control).starts_with("chk")) {
            EXPECT_EQ(Find<QCheckBox>(dialog.get(), key.control)->isChecked(),
                      std::string_view(key.control) == "chk_jianrong")
                << key.control;
        }
    }
    Save(dialog.get());

    const ini::IniFile config = Config();
    EXPECT_EQ(config.ReadString(u"LabColor", u"LabWord", u""), u"255");
    EXPECT_EQ(config.ReadString(u"LabColor", u"LabPara", u""), u"8388608");
    EXPECT_EQ(config.ReadString(u"LabColor", u"LabSrc", u""), u"16711680");
    EXPECT_EQ(config.ReadString(u"LabColor", u"LabTar", u""), u"-16777211");
    EXPECT_EQ(config.ReadString(u"LogIn", u"UserName", u""), u"读者");
    // The password no longer lies in the file in the clear, and its readers still get it.
    const std::u16string stored = config.ReadString(u"LogIn", u"password", u"");
    EXPECT_TRUE(IsEncryptedPassword(text::ToUtf8(stored)));
    EXPECT_EQ(ReadPasswordSetting(config, u"LogIn", u"password", u""), u"s3cret");
    for (const Key& key : kKeys) {
        if (std::string_view(key.control).starts_with("chk")) {
            EXPECT_EQ(config.ReadString(key.section, key.key, u""),
                      std::string_view(key.control) == "chk_jianrong" ? u"1" : u"0")
                << key.control;
        }
    }
}

TEST_F(FrmConfigTest, HiddenSwitchesAndOutOfSightControlsKeepTheirStoredValues) {
    WriteConfig(u"[Translate]\r\nxiamen=0\r\n[LogIn]\r\nUserName=pm\r\n");
    auto dialog = Open();
    for (const char* hidden : {"chk_worldlingo", "chk_xiamen", "chk_qiyedict"})
        EXPECT_TRUE(Find<QCheckBox>(dialog.get(), hidden)->isHidden()) << hidden;
    const QRect client = dialog->rect();
    for (const char* outside :
         {"edt_UserName", "edt_password", "ListBox1", "ListBox2", "Button2"}) {
        auto* widget = Find<QWidget>(dialog.get(), outside);
        EXPECT_FALSE(widget->isHidden()) << outside;
        EXPECT_FALSE(
            client.intersects(QRect(widget->mapTo(dialog.get(), QPoint(0, 0)), widget->size())))
            << outside;
    }
    Save(dialog.get());
    EXPECT_EQ(Config().ReadString(u"Translate", u"xiamen", u""), u"0");
    EXPECT_EQ(Config().ReadString(u"LogIn", u"UserName", u""), u"pm");
}

TEST_F(FrmConfigTest, UnreadableValuesFallBackAndAnUnlistedColourIsKept) {
    WriteConfig(
        u"[LabColor]\r\nLabWord=123456\r\nLabPara=green\r\nLabTar=0x123456\r\n"
        u"[Translate]\r\ngoogle=yes\r\n");
    auto dialog = Open();
    EXPECT_EQ(Find<QComboBox>(dialog.get(), "cbx_labWord")->currentIndex(), -1);
    EXPECT_EQ(Color(dialog.get(), "cbx_labPara"), 0x00FF00);
    EXPECT_TRUE(Find<QCheckBox>(dialog.get(), "chk_google")->isChecked());
    // A colour chosen from the list replaces the unlisted one.
    Find<ColorBox>(dialog.get(), "cbx_Labtar")->setCurrentIndex(0);
    Save(dialog.get());
    EXPECT_EQ(Config().ReadString(u"LabColor", u"LabWord", u""), u"123456");
    EXPECT_EQ(Config().ReadString(u"LabColor", u"LabTar", u""), u"0");
}

TEST_F(FrmConfigTest, ALoginKeyIsWrittenWhenStoredOrTyped) {
    WriteConfig(u"[LogIn]\r\npassword=\r\n");
    auto dialog = Open();
    Find<QLineEdit>(dialog.get(), "edt_UserName")->setText(QStringLiteral("读者"));
    Save(dialog.get());
    EXPECT_EQ(Config().ReadString(u"LogIn", u"UserName", u"?"), u"读者");
    EXPECT_TRUE(Config().ValueExists(u"LogIn", u"password"));
    EXPECT_EQ(Config().ReadString(u"LogIn", u"password", u"?"), u"");
}

TEST_F(FrmConfigTest, APasswordOfAnotherPassPhraseShowsEmptyAndStaysUnlessRetyped) {
    WriteConfig(u"[LogIn]\r\nUserName=pm\r\n");
    {
        ini::IniFile config = Config();
        WritePasswordSetting(config, u"LogIn", u"password", u"0123456789abcdef");
        config.WriteString(u"LogIn", u"PassPhrase", u"our own phrase");
    }
    const std::u16string stored = Config().ReadString(u"LogIn", u"password", u"");
    auto dialog = Open();
    EXPECT_TRUE(Find<QLineEdit>(dialog.get(), "edt_password")->text().isEmpty());
    Save(dialog.get());
    EXPECT_EQ(Config().ReadString(u"LogIn", u"password", u""), stored);
    Config().DeleteKey(u"LogIn", u"PassPhrase");
    EXPECT_EQ(ReadPasswordSetting(Config(), u"LogIn", u"password", u""), u"0123456789abcdef");

    Config().WriteString(u"LogIn", u"PassPhrase", u"our own phrase");
    auto again = Open();
    Find<QLineEdit>(again.get(), "edt_password")->setText(QStringLiteral("typed again"));
    Save(again.get());
    EXPECT_EQ(ReadPasswordSetting(Config(), u"LogIn", u"password", u""), u"typed again");
}

TEST_F(FrmConfigTest, ChangesReachTheFileOnlyThroughSave) {
    const std::string before = folder_.ReadFile("config.ini");
    auto dialog = Open();
    QTest::mouseClick(Find<QCheckBox>(dialog.get(), "chk_google"), Qt::LeftButton);
    dialog->close();
    EXPECT_EQ(folder_.ReadFile("config.ini"), before);

    auto again = Open();
    QTest::mouseClick(Find<QCheckBox>(again.get(), "chk_google"), Qt::LeftButton);
    Find<ColorBox>(again.get(), "cbx_Labtar")->SetSelected(0x0000FF);
    Save(again.get());
    EXPECT_EQ(Config().ReadString(u"Translate", u"google", u""), u"0");
    EXPECT_EQ(Config().ReadString(u"LabColor", u"LabTar", u""), u"255");
}

TEST_F(FrmConfigTest, AFileThatCannotBeWrittenIsReportedAndTheWindowStaysOpen) {
    fs::permissions(folder_.File("config.ini"), fs::perms(0444));
    auto dialog = Open();
    Save(dialog.get());
    const auto shown = boxes_.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              u"Unable to write to " + text::FromUtf8(folder_.File("config.ini").string()));
    EXPECT_TRUE(dialog->isVisible());
}

QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

TEST_F(FrmConfigTest, TheEngineOrderListsMoveAndReorderTheirItems) {
    auto dialog = Open();
    auto* available = Find<QListWidget>(dialog.get(), "ListBox1");
    auto* chosen = Find<QListWidget>(dialog.get(), "ListBox2");
    const auto press = [&](const char* button) {
        Find<QPushButton>(dialog.get(), button)->click();
    };
    EXPECT_EQ(TFrmConfig::SelectedIndexOf(available), -1);
    press("Button2");  // nothing selected: nothing moves
    EXPECT_EQ(available->count(), 6);
    EXPECT_EQ(chosen->count(), 0);

    for (int row : {1, 0, 1}) {  // 百度翻译, 谷歌翻译, 企业语料翻译
        available->setCurrentRow(row);
        press("Button2");
    }
    EXPECT_EQ(Items(chosen), (QStringList{u"百度翻译"_qs, u"谷歌翻译"_qs, u"企业语料翻译"_qs}));
    EXPECT_EQ(Items(available),
              (QStringList{u"雅虎翻译"_qs, u"WorldLingo翻译"_qs, u"厦门大学翻译"_qs}));

    chosen->setCurrentRow(0);
    press("Button5");  // up, already first
    EXPECT_EQ(Items(chosen), (QStringList{u"百度翻译"_qs, u"谷歌翻译"_qs, u"企业语料翻译"_qs}));
    press("Button6");  // down
    EXPECT_EQ(Items(chosen), (QStringList{u"谷歌翻译"_qs, u"百度翻译"_qs, u"企业语料翻译"_qs}));
    EXPECT_EQ(TFrmConfig::SelectedIndexOf(chosen), 1);
    press("Button7");  // to the bottom
    EXPECT_EQ(Items(chosen), (QStringList{u"谷歌翻译"_qs, u"企业语料翻译"_qs, u"百度翻译"_qs}));
    EXPECT_EQ(TFrmConfig::SelectedIndexOf(chosen), 2);
    press("Button6");  // down, already last
    EXPECT_EQ(TFrmConfig::SelectedIndexOf(chosen), 2);
    EXPECT_EQ(Items(chosen), (QStringList{u"谷歌翻译"_qs, u"企业语料翻译"_qs, u"百度翻译"_qs}));
    press("Button4");  // to the top
    EXPECT_EQ(Items(chosen), (QStringList{u"百度翻译"_qs, u"谷歌翻译"_qs, u"企业语料翻译"_qs}));
    EXPECT_EQ(TFrmConfig::SelectedIndexOf(chosen), 0);
    chosen->setCurrentRow(1);
    press("Button5");  // up
    EXPECT_EQ(Items(chosen), (QStringList{u"谷歌翻译"_qs, u"百度翻译"_qs, u"企业语料翻译"_qs}));

    chosen->setCurrentRow(2);
    press("Button3");  // back
    EXPECT_EQ(Items(chosen), (QStringList{u"谷歌翻译"_qs, u"百度翻译"_qs}));
    EXPECT_EQ(Items(available).last(), QStringLiteral("企业语料翻译"));

    // The lists lie out of sight, so no pointer reaches them: their double clicks are sent.
    available->setCurrentRow(0);
    emit available->itemDoubleClicked(available->item(0));
    EXPECT_EQ(Items(chosen).last(), QStringLiteral("雅虎翻译"));
    chosen->setCurrentRow(0);
    emit chosen->itemDoubleClicked(chosen->item(0));
    EXPECT_EQ(Items(available).last(), QStringLiteral("谷歌翻译"));
}

}  // namespace
}  // namespace zudu::ui
