// The OpenSSL entry points the program calls, bound to libcrypto only at the first call.
//
// Hashes and ciphers serve document protection, stored passwords and the online engines'
// signatures, none of which an idle program needs; linked at start, libcrypto's relocations alone
// cost more than a MiB of resident memory. These definitions take the place of the library's own
// at link time and load "libcrypto.so.3" when the first of them is called. Without the library
// every call fails the way OpenSSL reports a failure (0 or no object).

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <type_traits>
#include <utility>

#include "platform/win/lazy_library.h"

namespace {

template <typename Function>
Function Bound(const char* name) {
    static const zudu::win::LazyLibrary library("libcrypto.so.3");
    return library.Bound<Function>(name);
}

template <typename Result, typename... Params, typename... Args>
Result Call(Result (*function)(Params...), Args&&... args) {
    if (function != nullptr)
        return function(std::forward<Args>(args)...);
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}

}  // namespace

// Binds the function of the same name once, then forwards the arguments to it.
#define ZUDU_FORWARD(name, ...)                              \
    static const auto bound = Bound<decltype(&name)>(#name); \
    return Call(bound __VA_OPT__(, ) __VA_ARGS__)

extern "C" {

EVP_CIPHER_CTX* EVP_CIPHER_CTX_new(void) {
    ZUDU_FORWARD(EVP_CIPHER_CTX_new);
}
void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX* context) {
    ZUDU_FORWARD(EVP_CIPHER_CTX_free, context);
}
int EVP_CIPHER_CTX_ctrl(EVP_CIPHER_CTX* context, int type, int arg, void* pointer) {
    ZUDU_FORWARD(EVP_CIPHER_CTX_ctrl, context, type, arg, pointer);
}
int EVP_CIPHER_CTX_set_padding(EVP_CIPHER_CTX* context, int padding) {
    ZUDU_FORWARD(EVP_CIPHER_CTX_set_padding, context, padding);
}
int EVP_CIPHER_get_key_length(const EVP_CIPHER* cipher) {
    ZUDU_FORWARD(EVP_CIPHER_get_key_length, cipher);
}
int EVP_CipherInit_ex(EVP_CIPHER_CTX* context, const EVP_CIPHER* cipher, ENGINE* engine,
                      const unsigned char* key, const unsigned char* iv, int encrypt) {
    ZUDU_FORWARD(EVP_CipherInit_ex, context, cipher, engine, key, iv, encrypt);
}
int EVP_CipherUpdate(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength,
                     const unsigned char* in, int inLength) {
    ZUDU_FORWARD(EVP_CipherUpdate, context, out, outLength, in, inLength);
}
int EVP_CipherFinal_ex(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength) {
    ZUDU_FORWARD(EVP_CipherFinal_ex, context, out, outLength);
}
int EVP_EncryptInit_ex(EVP_CIPHER_CTX* context, const EVP_CIPHER* cipher, ENGINE* engine,
                       const unsigned char* key, const unsigned char* iv) {
    ZUDU_FORWARD(EVP_EncryptInit_ex, context, cipher, engine, key, iv);
}
int EVP_EncryptUpdate(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength,
                      const unsigned char* in, int inLength) {
    ZUDU_FORWARD(EVP_EncryptUpdate, context, out, outLength, in, inLength);
}
int EVP_EncryptFinal_ex(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength) {
    ZUDU_FORWARD(EVP_EncryptFinal_ex, context, out, outLength);
}
int EVP_DecryptInit_ex(EVP_CIPHER_CTX* context, const EVP_CIPHER* cipher, ENGINE* engine,
                       const unsigned char* key, const unsigned char* iv) {
    ZUDU_FORWARD(EVP_DecryptInit_ex, context, cipher, engine, key, iv);
}
int EVP_DecryptUpdate(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength,
                      const unsigned char* in, int inLength) {
    ZUDU_FORWARD(EVP_DecryptUpdate, context, out, outLength, in, inLength);
}
int EVP_DecryptFinal_ex(EVP_CIPHER_CTX* context, unsigned char* out, int* outLength) {
    ZUDU_FORWARD(EVP_DecryptFinal_ex, context, out, outLength);
}
int EVP_EncodeBlock(unsigned char* to, const unsigned char* from, int length) {
    ZUDU_FORWARD(EVP_EncodeBlock, to, from, length);
}
int EVP_DecodeBlock(unsigned char* to, const unsigned char* from, int length) {
    ZUDU_FORWARD(EVP_DecodeBlock, to, from, length);
}
EVP_MD_CTX* EVP_MD_CTX_new(void) {
    ZUDU_FORWARD(EVP_MD_CTX_new);
}
void EVP_MD_CTX_free(EVP_MD_CTX* context) {
    ZUDU_FORWARD(EVP_MD_CTX_free, context);
}
int EVP_DigestInit_ex(EVP_MD_CTX* context, const EVP_MD* digest, ENGINE* engine) {
    ZUDU_FORWARD(EVP_DigestInit_ex, context, digest, engine);
}
int EVP_DigestUpdate(EVP_MD_CTX* context, const void* data, size_t count) {
    ZUDU_FORWARD(EVP_DigestUpdate, context, data, count);
}
int EVP_DigestFinal_ex(EVP_MD_CTX* context, unsigned char* out, unsigned int* outLength) {
    ZUDU_FORWARD(EVP_DigestFinal_ex, context, out, outLength);
}
int EVP_Digest(const void* data, size_t count, unsigned char* out, unsigned int* outLength,
               const EVP_MD* digest, ENGINE* engine) {
    ZUDU_FORWARD(EVP_Digest, data, count, out, outLength, digest, engine);
}
const EVP_CIPHER* EVP_aes_128_ecb(void) {
    ZUDU_FORWARD(EVP_aes_128_ecb);
}
const EVP_CIPHER* EVP_aes_192_ecb(void) {
    ZUDU_FORWARD(EVP_aes_192_ecb);
}
const EVP_CIPHER* EVP_aes_256_ecb(void) {
    ZUDU_FORWARD(EVP_aes_256_ecb);
}
const EVP_CIPHER* EVP_aes_256_gcm(void) {
    ZUDU_FORWARD(EVP_aes_256_gcm);
}
const EVP_MD* EVP_md5(void) {
    ZUDU_FORWARD(EVP_md5);
}
const EVP_MD* EVP_sha1(void) {
    ZUDU_FORWARD(EVP_sha1);
}
const EVP_MD* EVP_sha256(void) {
    ZUDU_FORWARD(EVP_sha256);
}
const EVP_MD* EVP_sha384(void) {
    ZUDU_FORWARD(EVP_sha384);
}
const EVP_MD* EVP_sha512(void) {
    ZUDU_FORWARD(EVP_sha512);
}
int RAND_bytes(unsigned char* buffer, int count) {
    ZUDU_FORWARD(RAND_bytes, buffer, count);
}

}  // extern "C"
