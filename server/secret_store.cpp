#include "server/secret_store.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "foundation/string_crypt.h"
#include "platform/text/utf8.h"

namespace zudu {
namespace {

constexpr char16_t kMark[] = u"sealed:";
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

std::filesystem::path KeyFile() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "zudu" / "secret.key";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "/tmp") / ".config" / "zudu" / "secret.key";
}

std::string ReadKey(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string key(kKeySize, '\0');
    const ssize_t got = ::read(fd, key.data(), key.size());
    ::close(fd);
    return got == static_cast<ssize_t>(kKeySize) ? key : std::string();
}

// The user's key; made (readable by the user alone) when `create` is set and none exists.
std::string UserKey(bool create) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const std::filesystem::path file = KeyFile();
    std::string key = ReadKey(file);
    if (!key.empty() || !create)
        return key;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    key.assign(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1)
        throw SecretStoreError("No random bytes for a new key");
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        key = ReadKey(file);  // another process made it first
        if (key.empty())
            throw SecretStoreError("Cannot make the key file " + file.string());
        return key;
    }
    const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(kKeySize);
    ::close(fd);
    if (!written)
        throw SecretStoreError("Cannot write the key file " + file.string());
    return key;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

}  // namespace

std::u16string SealSecret(const std::u16string& plain) {
    if (plain.empty())
        return {};
    const std::string key = UserKey(true);
    const std::string message = text::ToUtf8(plain);
    std::string nonce(kNonceSize, '\0');
    if (RAND_bytes(Bytes(nonce), kNonceSize) != 1)
        throw SecretStoreError("No random bytes for a nonce");
    std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> context(EVP_CIPHER_CTX_new());
    std::string sealed(message.size(), '\0');
    std::string tag(kTagSize, '\0');
    int length = 0;
    int finalLength = 0;
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) !=
            1 ||
        EVP_EncryptUpdate(context.get(), Bytes(sealed), &length, Bytes(message),
                          static_cast<int>(message.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), Bytes(sealed) + length, &finalLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, Bytes(tag)) != 1)
        throw SecretStoreError("Cannot seal the secret");
    return kMark + text::FromUtf8(BytesToHex(nonce + sealed + tag));
}

std::u16string OpenSecret(const std::u16string& stored) {
    if (!stored.starts_with(kMark))
        return stored;
    std::string bytes;
    try {
        bytes = HexToBytes(text::ToUtf8(stored.substr(std::char_traits<char16_t>::length(kMark))));
    } catch (const std::exception&) {
        throw SecretStoreError("The sealed secret is damaged");
    }
    if (bytes.size() < kNonceSize + kTagSize)
        throw SecretStoreError("The sealed secret is damaged");
    const std::string key = UserKey(false);
    if (key.empty())
        throw SecretStoreError("The key of the sealed secret is missing");
    const std::string nonce = bytes.substr(0, kNonceSize);
    std::string tag = bytes.substr(bytes.size() - kTagSize);
    const std::string sealed = bytes.substr(kNonceSize, bytes.size() - kNonceSize - kTagSize);
    std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> context(EVP_CIPHER_CTX_new());
    std::string message(sealed.size(), '\0');
    int length = 0;
    int finalLength = 0;
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, Bytes(key), Bytes(nonce)) !=
            1 ||
        EVP_DecryptUpdate(context.get(), Bytes(message), &length, Bytes(sealed),
                          static_cast<int>(sealed.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, Bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(context.get(), Bytes(message) + length, &finalLength) != 1)
        throw SecretStoreError("The sealed secret cannot be opened with this user's key");
    return text::FromUtf8(message);
}

}  // namespace zudu
