#pragma once

// What an OLE compound file (the container of Word 97 documents) holds, as far as opening it
// needs to know before any converter is started.

#include <filesystem>

namespace zudu::word {

// True when the compound file is a password-encrypted Office Open XML package: it holds an
// "EncryptedPackage" or "EncryptionInfo" stream, whatever other streams it has. Such a file is
// neither a Word 97 document nor readable without its password.
bool IsEncryptedPackage(const std::filesystem::path& file);

}  // namespace zudu::word
