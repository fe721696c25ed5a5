/*
 * Tests the hex and AES helpers. Encryption writes a 16-digit little-endian length field, then ECB
 * blocks of the plaintext zero-filled to whole blocks. Key size codes 0, 1 and 2 select 16-, 24-
 * and 32-byte keys, which are cut or zero-filled to that length. Decryption keeps the zero fill,
 * ignores the length field, and fails with fixed messages on malformed hex.
 */
#include "foundation/string_crypt.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <stdexcept>

namespace zudu {
namespace {

// Runs the operation and returns the text of its runtime_error, or "(no error)", so tests can
// compare exact error messages.
std::string ErrorTextOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

// The bytes 0, 1, 2, ... count - 1: the keys of the standard's example vectors.
std::string CountingBytes(int count) {
    std::string bytes;
    for (int value = 0; value < count; ++value)
        bytes += static_cast<char>(value);
    return bytes;
}

const std::string kExamplePlainText = HexToBytes("00112233445566778899AABBCCDDEEFF");

struct StandardVector {
    int keySizeCode;
    int keyLength;
    const char* cipherHex;
};

class AesStandardVectors : public ::testing::TestWithParam<StandardVector> {};

TEST_P(AesStandardVectors, EncryptsAndDecryptsTheExampleBlock) {
    const auto& vector = GetParam();
    const std::string key = CountingBytes(vector.keyLength);
    const std::string hex = AesEncryptToHex(kExamplePlainText, key, vector.keySizeCode);
    // A length of 16 is written as the byte 0x10 followed by seven zero bytes.
    EXPECT_EQ(hex, std::string("1000000000000000") + vector.cipherHex);
    EXPECT_EQ(AesDecryptFromHex(hex, key, vector.keySizeCode), kExamplePlainText);
}

INSTANTIATE_TEST_SUITE_P(
    Fips197, AesStandardVectors,
    ::testing::Values(StandardVector{0, 16, "69C4E0D86A7B0430D8CDB78070B4C55A"},
                      StandardVector{1, 24, "DDA97CA4864CDFE06EAF70A0EC0D7191"},
                      StandardVector{2, 32, "8EA2B7CA516745BFEAFC49904B496089"}));

TEST(BytesToHex, EveryByteGivesTwoUpperCaseDigits) {
    EXPECT_EQ(BytesToHex(""), "");
    EXPECT_EQ(BytesToHex(std::string("\x00\x0f\xab\xff", 4)), "000FABFF");
}

TEST(HexToBytes, ReadsPairsInEitherCase) {
    struct Case {
        const char* hex;
        std::string bytes;
    };
    for (const Case& c : {Case{"", ""}, Case{"00ff", std::string("\x00\xff", 2)},
                          Case{"AbCd", "\xab\xcd"}, Case{"ABC", "\xab\x0c"}, Case{"7", "\x07"}}) {
        EXPECT_EQ(HexToBytes(c.hex), c.bytes) << c.hex;
    }
}

TEST(HexToBytes, PairThatIsNoNumberFailsWithTheConversionError) {
    struct Case {
        const char* hex;
        const char* error;
    };
    // Each pair is parsed with a 0x prefix, so the error quotes it; in "ABz" the lone last digit
    // "z" is quoted.
    for (const Case& c : {Case{"0G", "'0x0G' is not a valid integer value"},
                          Case{"00 1", "'0x 1' is not a valid integer value"},
                          Case{"12-1", "'0x-1' is not a valid integer value"},
                          Case{"ABz", "'0xz' is not a valid integer value"}}) {
        EXPECT_EQ(ErrorTextOf([&] { HexToBytes(c.hex); }), c.error) << c.hex;
    }
}

TEST(AesEncryptToHex, LengthFieldAndWholeBlocks) {
    EXPECT_EQ(AesEncryptToHex("", "key", 0), "0000000000000000");
    struct Case {
        std::size_t plainLength;
        std::size_t hexLength;
    };
    // Lengths 1 to 16 take one block (16 + 32 = 48 digits) and 17 to 32 take two (80 digits). A
    // 300-byte text takes 19 blocks, because 300 / 16 rounds up to 19.
    for (const Case& c : {Case{1, 48}, Case{3, 48}, Case{16, 48}, Case{17, 80}, Case{32, 80},
                          Case{300, 16 + 32 * 19}}) {
        const std::string hex = AesEncryptToHex(std::string(c.plainLength, 'p'), "key", 0);
        EXPECT_EQ(hex.size(), c.hexLength) << c.plainLength;
    }
    EXPECT_EQ(AesEncryptToHex("abc", "key", 0).substr(0, 16), "0300000000000000");
    // 300 is 0x012C, written low byte first as 2C 01.
    EXPECT_EQ(AesEncryptToHex(std::string(300, 'p'), "key", 0).substr(0, 16), "2C01000000000000");
}

TEST(AesEncryptToHex, ElectronicCodebook) {
    const std::string block = "sixteen byte blk";
    const std::string hex = AesEncryptToHex(block + block, "key", 1);
    EXPECT_EQ(hex, AesEncryptToHex(block + block, "key", 1));
    // ECB encrypts equal plaintext blocks to equal ciphertext, so digits 16 to 47 repeat at 48 to
    // 79.
    EXPECT_EQ(hex.substr(16, 32), hex.substr(48, 32));
}

TEST(AesEncryptToHex, LastBlockIsFilledWithZeroBytes) {
    const std::string key = "0123456789abcdef";
    const std::string whole = AesEncryptToHex(std::string("abc") + std::string(13, '\0'), key, 0);
    EXPECT_EQ(AesEncryptToHex("abc", key, 0).substr(16), whole.substr(16));
}

TEST(AesKey, LongKeysAreCutAndShortKeysFilledWithZeroBytes) {
    struct Case {
        int code;
        std::size_t length;
    };
    for (const Case& c : {Case{0, 16}, Case{1, 24}, Case{2, 32}}) {
        // Bytes 1 to 39, which is longer than any key size.
        const std::string key = CountingBytes(40).substr(1);
        EXPECT_EQ(AesEncryptToHex("secret", key, c.code),
                  AesEncryptToHex("secret", key.substr(0, c.length), c.code));
        EXPECT_EQ(AesEncryptToHex("secret", "short", c.code),
                  AesEncryptToHex("secret", "short" + std::string(c.length - 5, '\0'), c.code));
        // Dropping the last key byte changes the result, so the full key length takes part.
        EXPECT_NE(AesEncryptToHex("secret", key.substr(0, c.length), c.code),
                  AesEncryptToHex("secret", key.substr(0, c.length - 1), c.code));
    }
}

TEST(AesKey, UnknownKeySizeCodeGivesTheLengthFieldAloneAndDecryptsToNothing) {
    for (const int code : {-1, 3, 100}) {
        EXPECT_EQ(AesEncryptToHex("abc", "key", code), "0300000000000000");
        // With an unknown code, decryption yields an empty string even for valid input.
        EXPECT_EQ(AesDecryptFromHex(AesEncryptToHex("abc", "key", 0), "key", code), "");
    }
}

TEST(AesDecryptFromHex, KeepsTheZeroFillOfTheLastBlock) {
    const std::string hex = AesEncryptToHex("pwd", "pass phrase", 0);
    EXPECT_EQ(AesDecryptFromHex(hex, "pass phrase", 0), std::string("pwd") + std::string(13, '\0'));
}

TEST(AesDecryptFromHex, AcceptsLowerCaseAndIgnoresTheLengthField) {
    const std::string hex = AesEncryptToHex("password", "k", 2);
    std::string lower;
    for (const char digit : hex)
        lower += static_cast<char>(std::tolower(digit));
    const std::string wrongLength = "FF00000000000000" + hex.substr(16);
    const std::string expected = std::string("password") + std::string(8, '\0');
    EXPECT_EQ(AesDecryptFromHex(lower, "k", 2), expected);
    EXPECT_EQ(AesDecryptFromHex(wrongLength, "k", 2), expected);
}

TEST(AesDecryptFromHex, WrongKeyGivesOtherBytesWithoutError) {
    const std::string hex = AesEncryptToHex(std::string(20, 'x'), "right", 0);
    const std::string decrypted = AesDecryptFromHex(hex, "wrong", 0);
    // 20 bytes are zero-filled to two blocks, so 32 bytes come back.
    EXPECT_EQ(decrypted.size(), 32u);
    EXPECT_NE(decrypted.substr(0, 20), std::string(20, 'x'));
}

TEST(AesDecryptFromHex, MalformedInputFails) {
    const std::string oneBlock = AesEncryptToHex("x", "k", 0);
    struct Case {
        std::string hex;
        const char* error;
    };
    // Fewer than 16 digits cannot hold the length field. A field with no block, or digits that are
    // not whole blocks, give the buffer-size error.
    for (const Case& c :
         {Case{"", "Stream read error"}, Case{"00112233445566", "Stream read error"},
          Case{"0000000000000000", "Invalid buffer size for decryption"},
          Case{oneBlock + "00", "Invalid buffer size for decryption"},
          Case{oneBlock.substr(0, oneBlock.size() - 2), "Invalid buffer size for decryption"},
          Case{"00000000000000000G", "'0x0G' is not a valid integer value"}}) {
        EXPECT_EQ(ErrorTextOf([&] { AesDecryptFromHex(c.hex, "k", 0); }), c.error) << c.hex;
    }
}

}  // namespace
}  // namespace zudu
