#include "foundation/stored_password.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <exception>

#include "foundation/string_crypt.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"
#include "platform/win/program_folder.h"

namespace zudu {

namespace {

constexpr int kKeySizeCode = 0;  // a 128-bit key
constexpr std::size_t kLengthFieldDigits = 16;
constexpr std::size_t kBlockDigits = 32;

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

}  // namespace

std::string PasswordPassPhrase() {
    const ini::IniFile config(win::ProgramFile("config.ini"));
    const std::u16string phrase =
        config.ReadString(u"LogIn", u"PassPhrase", text::AnsiToWide(kDefaultPasswordPassPhrase));
    return text::WideToAnsi(phrase);
}

std::string EncryptPassword(std::u16string_view password) {
    return AesEncryptToHex(text::WideToAnsi(password), PasswordPassPhrase(), kKeySizeCode);
}

std::u16string DecryptPassword(std::string_view hex) {
    std::string plain = AesDecryptFromHex(hex, PasswordPassPhrase(), kKeySizeCode);
    if (const auto zero = plain.find('\0'); zero != std::string::npos)
        plain.resize(zero);
    return text::AnsiToWide(plain);
}

bool IsEncryptedPassword(std::string_view value) {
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
    if (length == 0 || length > blockBytes || length + 16 <= blockBytes)
        return false;
    try {
        const std::string plain = AesDecryptFromHex(value, PasswordPassPhrase(), kKeySizeCode);
        return plain.find_first_not_of('\0', length) == std::string::npos;
    } catch (const std::exception&) {
        return false;
    }
}

std::u16string ReadPasswordSetting(const ini::ProfileFile& file, std::u16string_view section,
                                   std::u16string_view ident, std::u16string_view defaultValue) {
    const std::u16string stored = file.ReadString(section, ident, defaultValue);
    const std::string ascii = text::ToUtf8(stored);
    return IsEncryptedPassword(ascii) ? DecryptPassword(ascii) : stored;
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
