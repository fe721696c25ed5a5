#include "foundation/stored_password.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <stdexcept>

#include "foundation/string_crypt.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"
#include "platform/win/program_folder.h"

namespace zudu {

namespace {

constexpr int kKeySizeCode = 0;  // a 128-bit key
constexpr std::size_t kLengthFieldDigits = 16;
constexpr std::size_t kBlockBytes = 16;
constexpr std::size_t kBlockDigits = 2 * kBlockBytes;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::uint64_t StoredLength(std::string_view hex) {
    const std::string field = HexToBytes(hex.substr(0, kLengthFieldDigits));
    std::uint64_t length = 0;
    for (std::size_t index = field.size(); index-- > 0;)
        length = (length << 8) | static_cast<unsigned char>(field[index]);
    return length;
}

// Whole characters of the code page and no control characters: what a keyboard puts into the
// password box, and what a few bytes decrypted under another key seldom are.
bool IsTypedText(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return text::WideToAnsi(text::AnsiToWide(text)) == text;
}

std::string DecryptedBytes(std::string_view hex) {
    return AesDecryptFromHex(hex, PasswordPassPhrase(), kKeySizeCode);
}

// The password's bytes when `plain`, the value decrypted under this pass phrase, holds one: text,
// then nothing but zero bytes. The check zeros make a value written now certain; one written
// before it has only its zero fill (none when the password fills whole blocks), and its text must
// look typed as well.
std::optional<std::string> PasswordBytes(std::string_view hex, const std::string& plain) {
    std::string password = plain.substr(0, plain.find('\0'));
    if (password.empty() || plain.find_first_not_of('\0', password.size()) != std::string::npos)
        return std::nullopt;
    const bool checkZeros = plain.size() - password.size() >= kPasswordCheckZeros;
    const bool earlierForm = password.size() == StoredLength(hex) && IsTypedText(password);
    if (!checkZeros && !earlierForm)
        return std::nullopt;
    return password;
}

}  // namespace

std::string PasswordPassPhrase() {
    const ini::IniFile config(win::ProgramFile("config.ini"));
    const std::u16string phrase =
        config.ReadString(u"LogIn", u"PassPhrase", text::AnsiToWide(kDefaultPasswordPassPhrase));
    return text::WideToAnsi(phrase);
}

std::string EncryptPassword(std::u16string_view password) {
    std::string plain = text::WideToAnsi(password);
    if (!plain.empty()) {
        const std::size_t withCheck = plain.size() + kPasswordCheckZeros;
        plain.resize((withCheck + kBlockBytes - 1) / kBlockBytes * kBlockBytes, '\0');
    }
    return AesEncryptToHex(plain, PasswordPassPhrase(), kKeySizeCode);
}

std::u16string DecryptPassword(std::string_view hex) {
    // A damaged value fails with the decryption's own error before the phrase is judged.
    const std::string plain = DecryptedBytes(hex);
    const std::optional<std::string> password =
        HasPasswordHexForm(hex) ? PasswordBytes(hex, plain) : std::nullopt;
    if (!password)
        throw std::runtime_error(kUnreadablePasswordMessage);
    return text::AnsiToWide(*password);
}

std::optional<std::u16string> TryDecryptPassword(std::string_view hex) {
    if (!HasPasswordHexForm(hex))
        return std::nullopt;
    try {
        if (const std::optional<std::string> password = PasswordBytes(hex, DecryptedBytes(hex)))
            return text::AnsiToWide(*password);
    } catch (const std::exception&) {
        // Damaged: no password either.
    }
    return std::nullopt;
}

bool HasPasswordHexForm(std::string_view value) {
    if (value.size() < kLengthFieldDigits + kBlockDigits ||
        (value.size() - kLengthFieldDigits) % kBlockDigits != 0) {
        return false;
    }
    for (const char c : value) {
        if (!IsHexDigit(c))
            return false;
    }
    const std::uint64_t blockBytes = (value.size() - kLengthFieldDigits) / 2;
    const std::uint64_t length = StoredLength(value);
    return length != 0 && length <= blockBytes && length + kBlockBytes > blockBytes;
}

bool IsEncryptedPassword(std::string_view value) {
    return TryDecryptPassword(value).has_value();
}

std::u16string ReadPasswordSetting(const ini::ProfileFile& file, std::u16string_view section,
                                   std::u16string_view ident, std::u16string_view defaultValue) {
    std::u16string stored = file.ReadString(section, ident, defaultValue);
    const std::string ascii = text::ToUtf8(stored);
    if (!HasPasswordHexForm(ascii))
        return stored;
    return TryDecryptPassword(ascii).value_or(std::u16string());
}

bool HoldsUnreadablePassword(const ini::ProfileFile& file, std::u16string_view section,
                             std::u16string_view ident) {
    const std::string ascii = text::ToUtf8(file.ReadString(section, ident, u""));
    return HasPasswordHexForm(ascii) && !TryDecryptPassword(ascii);
}

void WritePasswordSetting(ini::ProfileFile& file, std::u16string_view section,
                          std::u16string_view ident, std::u16string_view password) {
    file.WriteString(
        section, ident,
        password.empty() ? std::u16string() : text::FromUtf8(EncryptPassword(password)));
}

void RestrictToOwner(const std::filesystem::path& fileName) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(fileName, error)) {
        const int created = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (created >= 0)
            ::close(created);
        return;
    }
    fs::permissions(fileName, fs::perms::group_all | fs::perms::others_all,
                    fs::perm_options::remove, error);
}

}  // namespace zudu
