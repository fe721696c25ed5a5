#include "foundation/stored_password.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "foundation/string_crypt.h"
#include "platform/text/code_page.h"
#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

using testing::TempProgramFolder;

class StoredPasswordTest : public ::testing::Test {
  protected:
    ini::IniFile Config() const { return ini::IniFile(folder_.File("config.ini")); }

    TempProgramFolder folder_;
};

TEST_F(StoredPasswordTest, EncryptionUsesTheEarlierInstallationsKeyByDefault) {
    const std::string hex = EncryptPassword(u"口令 pw");
    EXPECT_EQ(hex, AesEncryptToHex(text::WideToAnsi(u"口令 pw"), "Diduv 1987.6.21", 0));
    EXPECT_EQ(DecryptPassword(hex), u"口令 pw");
}

TEST_F(StoredPasswordTest, AnInstallationsOwnPassPhraseReplacesTheKey) {
    Config().WriteString(u"LogIn", u"PassPhrase", u"our own phrase");
    const std::string hex = EncryptPassword(u"secret");
    EXPECT_EQ(hex, AesEncryptToHex("secret", "our own phrase", 0));
    EXPECT_EQ(DecryptPassword(hex), u"secret");
}

TEST_F(StoredPasswordTest, OnlyWholeHexFormsOfThisKeyCountAsEncrypted) {
    const std::string hex = EncryptPassword(u"0123456789abcdef0");  // two blocks
    EXPECT_TRUE(IsEncryptedPassword(hex));
    const std::string lower = [&] {
        std::string text = hex;
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }();
    EXPECT_TRUE(IsEncryptedPassword(lower));
    for (const std::string& clear :
         {std::string(), std::string("123"), std::string("s3cret"), hex.substr(0, hex.size() - 2),
          hex + "00", std::string(48, '0'), AesEncryptToHex("secret", "another key", 0),
          std::string(hex).replace(0, 2, "40")}) {
        EXPECT_FALSE(IsEncryptedPassword(clear)) << clear;
    }
}

TEST_F(StoredPasswordTest, ASettingIsWrittenEncryptedAndClearValuesOfEarlierVersionsStillRead) {
    ini::IniFile config = Config();
    WritePasswordSetting(config, u"LogIn", u"password", u"s3cret");
    const std::u16string stored = config.ReadString(u"LogIn", u"password", u"");
    EXPECT_EQ(stored.find(u"s3cret"), std::u16string::npos);
    EXPECT_EQ(ReadPasswordSetting(config, u"LogIn", u"password", u"dflt"), u"s3cret");

    config.WriteString(u"LogIn", u"password", u"typed by hand");
    EXPECT_EQ(ReadPasswordSetting(config, u"LogIn", u"password", u"dflt"), u"typed by hand");

    WritePasswordSetting(config, u"LogIn", u"password", u"");
    EXPECT_TRUE(config.ValueExists(u"LogIn", u"password"));
    EXPECT_EQ(ReadPasswordSetting(config, u"LogIn", u"password", u"dflt"), u"");
    config.DeleteKey(u"LogIn", u"password");
    EXPECT_EQ(ReadPasswordSetting(config, u"LogIn", u"password", u"dflt"), u"dflt");
}

TEST_F(StoredPasswordTest, AFileThatHoldsPasswordsIsReadableByItsOwnerOnly) {
    namespace fs = std::filesystem;
    const fs::path config = folder_.File("config.ini");
    fs::permissions(config, fs::perms(0644));
    RestrictToOwner(config);
    EXPECT_EQ(fs::status(config).permissions(), fs::perms(0600));

    const fs::path fresh = folder_.File("fresh.Cfg");
    RestrictToOwner(fresh);
    ASSERT_TRUE(fs::exists(fresh));
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0600));

    fs::permissions(config, fs::perms(0444));
    RestrictToOwner(config);
    EXPECT_EQ(fs::status(config).permissions(), fs::perms(0400));
}

}  // namespace
}  // namespace zudu
