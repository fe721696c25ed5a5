#pragma once

// Passwords kept in settings files: never in the clear, but in the AES hex form of
// string_crypt.h. The key is the pass phrase of "config.ini" "LogIn" "PassPhrase"; without it, the
// phrase every earlier installation used, so the values they stored still open. An installation
// that sets a phrase of its own makes the passwords stored before unreadable: they are typed again.
//
// Wide text becomes 8-bit text in the program's code page before encryption and is read back from
// it after decryption.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ini/ini_file.h"

namespace zudu {

inline constexpr char kDefaultPasswordPassPhrase[] = "Diduv 1987.6.21";

std::string PasswordPassPhrase();

// The AES hex form of the password (key size code 0).
std::string EncryptPassword(std::u16string_view password);

// The password the hex form holds, up to its first zero character (the zero fill of the last
// block never reaches the caller). Throws the errors of AesDecryptFromHex for a damaged value.
std::u16string DecryptPassword(std::string_view hex);

// True when the value is a whole AES hex form of this key: a length field that fits the blocks
// after it, and nothing but zero bytes behind the text. A password typed by hand is practically
// never such a value, which lets a reader take older clear values as they are.
bool IsEncryptedPassword(std::string_view value);

// A password setting: decrypted when it holds the hex form, else the clear value an earlier
// version wrote; `defaultValue` when the key is missing.
std::u16string ReadPasswordSetting(const ini::ProfileFile& file, std::u16string_view section,
                                   std::u16string_view ident, std::u16string_view defaultValue);

// Writes the hex form; an empty password stays an empty value.
void WritePasswordSetting(ini::ProfileFile& file, std::u16string_view section,
                          std::u16string_view ident, std::u16string_view password);

// A file that holds passwords is for its owner's eyes only: created readable and writable by the
// owner alone when missing, and stripped of every group and other permission when present (an
// owner's own read-only setting stays). Failures are left to the write that follows.
void RestrictToOwner(const std::filesystem::path& fileName);

}  // namespace zudu
