/*
 * Tests password storage. EncryptPassword converts a password to the ANSI code page, adds check
 * zeros and encrypts it to hex under the default pass phrase. DecryptPassword reverses this and
 * refuses values that do not decrypt to a valid form. Settings are written encrypted to an ini
 * file and read back through the pass phrase the file names, while clear values from earlier
 * versions are read as they stand. RestrictToOwner limits a password file to its owner.
 */
#include "foundation/stored_password.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

#include "foundation/string_crypt.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"
#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

using testing::TempProgramFolder;

class StoredPasswordTest : public ::testing::Test {
  protected:
    // Opens config.ini in the temporary program folder anew on each call.
    ini::IniFile Config() const { return ini::IniFile(folder_.File("config.ini")); }

    TempProgramFolder folder_;
};

TEST_F(StoredPasswordTest, EncryptionUsesTheEarlierInstallationsKeyByDefault) {
    const std::string hex = EncryptPassword(u"口令 pw");
    // Any reader of the stored form that ends the text at its first zero byte finds the password.
    const std::string plain = AesDecryptFromHex(hex, "Diduv 1987.6.21", 0);
    EXPECT_EQ(plain.substr(0, plain.find('\0')), text::WideToAnsi(u"口令 pw"));
    EXPECT_EQ(DecryptPassword(hex), u"口令 pw");
}

TEST_F(StoredPasswordTest, APasswordIsFollowedByCheckZerosUpToWholeBlocks) {
    struct Case {
        std::u16string password;
        std::size_t hexDigits;
    };
    // Sizes are 16 length digits plus 32 digits per block. The 8-byte "12345678" plus its check
    // zeros fills one block (48 digits), while the 9-byte "123456789" needs a second block (80
    // digits), so the check takes exactly 8 zero bytes.
    for (const Case& c : {Case{u"a", 48}, Case{u"12345678", 48}, Case{u"123456789", 80},
                          Case{u"0123456789abcdef", 80}, Case{u"口令口令口令口令", 80}}) {
        const std::string hex = EncryptPassword(c.password);
        EXPECT_EQ(hex.size(), c.hexDigits) << text::WideToAnsi(c.password);
        const std::string plain = AesDecryptFromHex(hex, kDefaultPasswordPassPhrase, 0);
        const std::string ansi = text::WideToAnsi(c.password);
        EXPECT_EQ(plain.substr(0, ansi.size()), ansi);
        EXPECT_GE(plain.size() - ansi.size(), kPasswordCheckZeros);
        EXPECT_EQ(plain.find_first_not_of('\0', ansi.size()), std::string::npos);
        EXPECT_EQ(DecryptPassword(hex), c.password);
    }
    // An empty password yields the length field alone, 16 zero digits.
    EXPECT_EQ(EncryptPassword(u""), std::string(16, '0'));
}

// Earlier versions encrypted without check zeros. For example, the 16-byte "0123456789abcdef"
// fills a block with no zero at all, and it must still decrypt.
TEST_F(StoredPasswordTest, ValuesEarlierVersionsWroteStillRead) {
    for (const std::u16string& password :
         {std::u16string(u"s"), std::u16string(u"secret"), std::u16string(u"123456789012345"),
          std::u16string(u"0123456789abcdef"), std::u16string(u"口令口令口令口令"),
          std::u16string(u"0123456789abcdef0")}) {
        const std::string earlier =
            AesEncryptToHex(text::WideToAnsi(password), kDefaultPasswordPassPhrase, 0);
        EXPECT_EQ(DecryptPassword(earlier), password) << earlier;
    }
}

// A value remembered under one pass phrase and read after the phrase has changed: never a
// password, whatever its length, until the phrase it was written with is back.
TEST_F(StoredPasswordTest, AValueWrittenUnderAnotherPassPhraseIsNeverAPassword) {
    // A fixed seed keeps the random passwords reproducible; each character lies in the printable
    // range from '!' to '~'.
    std::mt19937 random(28);
    std::vector<std::u16string> passwords = {u"s3cret", u"0123456789abcdef", u"口令口令口令口令",
                                             u"0123456789abcdef0123456789abcdef", u"口令 pw"};
    for (std::size_t length = 1; length <= 40; ++length) {
        std::u16string password;
        for (std::size_t index = 0; index < length; ++index)
            password += static_cast<char16_t>(u'!' + random() % 94);
        passwords.push_back(password);
    }
    ini::IniFile config = Config();
    for (const std::u16string& password : passwords) {
        // Deleting PassPhrase makes the write use the default phrase. Setting another phrase
        // afterwards makes every read below use that phrase instead.
        config.DeleteKey(u"LogIn", u"PassPhrase");
        WritePasswordSetting(config, u"LogIn", u"password", password);
        const std::string hex = text::ToUtf8(config.ReadString(u"LogIn", u"password", u""));
        config.WriteString(u"LogIn", u"PassPhrase", u"our own phrase");
        const std::string shown = text::WideToAnsi(password);
        // The value still has the shape of an encrypted password, but it does not decrypt to a
        // valid form under the current phrase.
        EXPECT_TRUE(HasPasswordHexForm(hex)) << shown;
        EXPECT_FALSE(IsEncryptedPassword(hex)) << shown;
        EXPECT_EQ(TryDecryptPassword(hex), std::nullopt) << shown;
        try {
            DecryptPassword(hex);
            ADD_FAILURE() << "read under another phrase: " << shown;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), kUnreadablePasswordMessage);
        }
        // Neither the digits nor what the other phrase makes of them are handed on.
        EXPECT_EQ(ReadPasswordSetting(config, u"LogIn", u"password", u"dflt"), u"") << shown;
        EXPECT_TRUE(HoldsUnreadablePassword(config, u"LogIn", u"password")) << shown;

        // Removing the phrase restores the default, and the same stored digits then read back as
        // the original password.
        config.DeleteKey(u"LogIn", u"PassPhrase");
        EXPECT_EQ(ReadPasswordSetting(config, u"LogIn", u"password", u"dflt"), password) << shown;
        EXPECT_FALSE(HoldsUnreadablePassword(config, u"LogIn", u"password")) << shown;
    }
}

TEST_F(StoredPasswordTest, OnlyWholeHexFormsOfThisKeyCountAsEncrypted) {
    // The 17 bytes plus check zeros need two blocks.
    const std::string hex = EncryptPassword(u"0123456789abcdef0");  // two blocks
    EXPECT_TRUE(IsEncryptedPassword(hex));
    const std::string lower = [&] {
        std::string text = hex;
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }();
    EXPECT_TRUE(IsEncryptedPassword(lower));
    // Rejected forms: empty, short, clear text, one byte cut, one byte added, all zeros of the
    // right length, text encrypted under another key, and a changed length field.
    for (const std::string& clear :
         {std::string(), std::string("123"), std::string("s3cret"), hex.substr(0, hex.size() - 2),
          hex + "00", std::string(48, '0'), AesEncryptToHex("secret", "another key", 0),
          std::string(hex).replace(0, 2, "40")}) {
        EXPECT_FALSE(IsEncryptedPassword(clear)) << clear;
    }
}

// The stored value must not contain the clear password. A value typed by hand is returned
// unchanged, an empty password is stored and reads back as empty, and only a missing key yields
// the default.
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
    // Starting from 0644, the group and other read bits are removed. A file that does not exist
    // yet is created with 0600.
    fs::permissions(config, fs::perms(0644));
    RestrictToOwner(config);
    EXPECT_EQ(fs::status(config).permissions(), fs::perms(0600));

    const fs::path fresh = folder_.File("fresh.Cfg");
    RestrictToOwner(fresh);
    ASSERT_TRUE(fs::exists(fresh));
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms(0600));

    // A read-only file becomes 0400, so the owner gains no write bit it did not already have.
    fs::permissions(config, fs::perms(0444));
    RestrictToOwner(config);
    EXPECT_EQ(fs::status(config).permissions(), fs::perms(0400));
}

}  // namespace
}  // namespace zudu
