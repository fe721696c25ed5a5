#include "platform/word/compound_file.h"

#include <fstream>
#include <string>
#include <string_view>

namespace zudu::word {
namespace {

// Directory entries are 128 bytes and start on 128-byte boundaries of the file (the header and
// every sector size are multiples of 128): a name of up to 31 UTF-16 units, its size in bytes
// with the terminating zero, then the entry's type.
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kNameSizeAt = 64;
constexpr std::size_t kTypeAt = 66;
constexpr unsigned char kStreamType = 2;

bool IsStreamNamed(std::string_view entry, std::u16string_view name) {
    std::size_t nameBytes =
        static_cast<unsigned char>(entry[kNameSizeAt]) |
        static_cast<std::size_t>(static_cast<unsigned char>(entry[kNameSizeAt + 1])) << 8;
    if (static_cast<unsigned char>(entry[kTypeAt]) != kStreamType ||
        nameBytes != 2 * (name.size() + 1)) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(entry[2 * i]) |
                                              static_cast<unsigned char>(entry[2 * i + 1]) << 8);
        if (unit != name[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsEncryptedPackage(const std::filesystem::path& file) {
    // The encryption streams decide, whatever else the file holds: an encrypted package may
    // carry a decoy "WordDocument" stream, which would send it to the converter as a Word 97
    // file.
    std::ifstream in(file, std::ios::binary);
    std::string chunk(kEntrySize * 8192, '\0');
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        std::size_t read = static_cast<std::size_t>(in.gcount());
        for (std::size_t at = 0; at + kEntrySize <= read; at += kEntrySize) {
            std::string_view entry(chunk.data() + at, kEntrySize);
            if (IsStreamNamed(entry, u"EncryptedPackage") ||
                IsStreamNamed(entry, u"EncryptionInfo")) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace zudu::word
