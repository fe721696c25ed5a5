#pragma once

// Secrets that must be kept in a settings file (the FTP password) are stored sealed: encrypted
// with AES-256-GCM under a key of the user's own, a random key made on first use and kept in a
// file only the user can read ($XDG_CONFIG_HOME/zudu/secret.key, else ~/.config/zudu/secret.key).
// A sealed value reads "sealed:" and hex text; a value without that mark (written by hand or by
// an older version) opens as it stands. The empty text stays empty.

#include <stdexcept>
#include <string>

namespace zudu {

class SecretStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::u16string SealSecret(const std::u16string& plain);
// Throws SecretStoreError when a sealed value cannot be opened (another user's key, damage).
std::u16string OpenSecret(const std::u16string& stored);

}  // namespace zudu
