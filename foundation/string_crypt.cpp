#include "foundation/string_crypt.h"

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace zudu {
namespace {

constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kLengthFieldSize = 8;

int HexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

const EVP_CIPHER* CipherForKeySizeCode(int keySizeCode) {
    switch (keySizeCode) {
        case 0:
            return EVP_aes_128_ecb();
        case 1:
            return EVP_aes_192_ecb();
        case 2:
            return EVP_aes_256_ecb();
        default:
            return nullptr;
    }
}

std::string KeyBytes(std::string_view key, const EVP_CIPHER* cipher) {
    std::string bytes(key.substr(0, EVP_CIPHER_key_length(cipher)));
    bytes.resize(EVP_CIPHER_key_length(cipher), '\0');
    return bytes;
}

// Whole blocks through the cipher, without padding: the callers bring whole blocks.
std::string RunCipher(const EVP_CIPHER* cipher, std::string_view key, const std::string& blocks,
                      bool encrypt) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const std::string keyBytes = KeyBytes(key, cipher);
    std::string output(blocks.size() + kBlockSize, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    const bool ok = context &&
                    EVP_CipherInit_ex(context.get(), cipher, nullptr,
                                      reinterpret_cast<const unsigned char*>(keyBytes.data()),
                                      nullptr, encrypt ? 1 : 0) == 1 &&
                    EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1 &&
                    EVP_CipherUpdate(context.get(), out, &written,
                                     reinterpret_cast<const unsigned char*>(blocks.data()),
                                     static_cast<int>(blocks.size())) == 1 &&
                    EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) == 1;
    if (!ok)
        throw std::runtime_error("AES cipher failed");
    output.resize(written + finalWritten);
    return output;
}

}  // namespace

std::string BytesToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

std::string HexToBytes(std::string_view hex) {
    std::string bytes;
    bytes.reserve((hex.size() + 1) / 2);
    for (std::size_t position = 0; position < hex.size(); position += 2) {
        const std::string_view pair = hex.substr(position, 2);
        int value = 0;
        for (const char digit : pair) {
            const int digitValue = HexDigitValue(digit);
            if (digitValue < 0) {
                throw std::runtime_error("'0x" + std::string(pair) +
                                         "' is not a valid integer value");
            }
            value = value * 16 + digitValue;
        }
        bytes += static_cast<char>(value);
    }
    return bytes;
}

std::string AesEncryptToHex(std::string_view plain, std::string_view key, int keySizeCode) {
    std::string stored;
    auto length = static_cast<std::uint64_t>(plain.size());
    for (std::size_t index = 0; index < kLengthFieldSize; ++index, length >>= 8) {
        stored += static_cast<char>(length & 0xFF);
    }
    if (const EVP_CIPHER* cipher = CipherForKeySizeCode(keySizeCode)) {
        std::string blocks(plain);
        blocks.resize((plain.size() + kBlockSize - 1) / kBlockSize * kBlockSize, '\0');
        stored += RunCipher(cipher, key, blocks, true);
    }
    return BytesToHex(stored);
}

std::string AesDecryptFromHex(std::string_view hex, std::string_view key, int keySizeCode) {
    const std::string stored = HexToBytes(hex);
    if (stored.size() < kLengthFieldSize)
        throw std::runtime_error("Stream read error");
    // The length field is read past but not applied: the zero fill stays at the end.
    const EVP_CIPHER* cipher = CipherForKeySizeCode(keySizeCode);
    if (cipher == nullptr)
        return {};
    const std::string blocks = stored.substr(kLengthFieldSize);
    if (blocks.empty() || blocks.size() % kBlockSize != 0) {
        throw std::runtime_error("Invalid buffer size for decryption");
    }
    return RunCipher(cipher, key, blocks, false);
}

}  // namespace zudu
