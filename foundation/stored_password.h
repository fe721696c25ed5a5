#pragma once

// Passwords kept in settings files: never in the clear, but in the AES hex form of
// string_crypt.h. The key is the pass phrase of "config.ini" "LogIn" "PassPhrase"; without it, the
// phrase every earlier installation used, so the values they stored still open. An installation
// that sets a phrase of its own makes the passwords stored before unreadable: they are typed again.
//
// AES in ECB mode tells no wrong key: decrypting under another phrase gives unrelated bytes and no
// error. So the password is followed by at least kPasswordCheckZeros zero bytes (more of the zero
// fill every reader already ends the text at), and a value that does not decrypt to text followed
// by nothing but zeros is not read. Values written before carry only the zero fill of their last
// block, and none when the password fills whole blocks: their text must then also be text a
// keyboard gives, whole characters of the code page without control characters.
//
// Wide text becomes 8-bit text in the program's code page before encryption and is read back from
// it after decryption.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini/ini_file.h"

namespace zudu {

inline constexpr char kDefaultPasswordPassPhrase[] = "Diduv 1987.6.21";
inline constexpr std::size_t kPasswordCheckZeros = 8;
inline constexpr char kUnreadablePasswordMessage[] =
    "记住的密码无法用当前的密码短语读出，请重新输入密码。";

std::string PasswordPassPhrase();

// The AES hex form (key size code 0) of the password followed by zero bytes up to whole blocks,
// at least kPasswordCheckZeros of them; the length field counts them. An empty password gives the
// length field alone.
std::string EncryptPassword(std::u16string_view password);

// The password the hex form holds (the zero bytes behind it never reach the caller). Throws the
// errors of AesDecryptFromHex for a damaged value, and kUnreadablePasswordMessage for a value that
// this installation's pass phrase does not read.
std::u16string DecryptPassword(std::string_view hex);

// The password, or nothing when the value is no hex form that this pass phrase reads.
std::optional<std::u16string> TryDecryptPassword(std::string_view hex);

// True when the value has the shape of the hex form, whatever key wrote it: hex digits only, a
// length field that fits the blocks after it. A password typed by hand is practically never such a
// value, which lets a reader take older clear values as they are.
bool HasPasswordHexForm(std::string_view value);

// True when the value is a whole hex form that this key reads.
bool IsEncryptedPassword(std::string_view value);

// A password setting: decrypted when it holds the hex form, else the clear value an earlier
// version wrote; `defaultValue` when the key is missing. A hex form that this pass phrase does not
// read gives an empty password: neither its digits nor what another key makes of them are a
// password to send.
std::u16string ReadPasswordSetting(const ini::ProfileFile& file, std::u16string_view section,
                                   std::u16string_view ident, std::u16string_view defaultValue);

// True when the setting holds a hex form that this pass phrase does not read (one written under
// another phrase): a window that shows the password empty then leaves the stored value alone.
bool HoldsUnreadablePassword(const ini::ProfileFile& file, std::u16string_view section,
                             std::u16string_view ident);

// Writes the hex form; an empty password stays an empty value.
void WritePasswordSetting(ini::ProfileFile& file, std::u16string_view section,
                          std::u16string_view ident, std::u16string_view password);

// A file that holds passwords is for its owner's eyes only: created readable and writable by the
// owner alone when missing, and stripped of every group and other permission when present (an
// owner's own read-only setting stays). Failures are left to the write that follows.
void RestrictToOwner(const std::filesystem::path& fileName);

}  // namespace zudu
