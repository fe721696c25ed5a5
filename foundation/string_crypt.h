#pragma once

// Short 8-bit texts (remembered passwords) encrypted with AES in ECB mode and written as hex
// text that a settings file can hold. Stored form: the plain text's length as a signed 64-bit
// little-endian integer, then the plain text in 16-byte blocks, the last one filled up with zero
// bytes, each block encrypted on its own. The key is the key text's first K bytes, filled up with
// zero bytes to K, where K is 16, 24 or 32 for key size code 0, 1 or 2.
//
// Failures are thrown as std::runtime_error with the texts the callers show.

#include <string>
#include <string_view>

namespace zudu {

// Every byte as two upper-case hex digits.
std::string BytesToHex(std::string_view bytes);

// The bytes the hex text spells, two digits a byte (either case); a last single digit gives a byte
// of its own. A pair that is no hex number throws "'0x<pair>' is not a valid integer value".
std::string HexToBytes(std::string_view hex);

// The hex text of the stored form. A key size code other than 0, 1 or 2 gives the length field
// alone.
std::string AesEncryptToHex(std::string_view plain, std::string_view key, int keySizeCode);

// Every decrypted byte, the zero fill of the last block included (the stored length is not
// applied). Throws "Stream read error" when the length field is incomplete and "Invalid buffer
// size for decryption" when the cipher text is empty or not whole blocks. A key size code other
// than 0, 1 or 2 gives empty text.
std::string AesDecryptFromHex(std::string_view hex, std::string_view key, int keySizeCode);

}  // namespace zudu
