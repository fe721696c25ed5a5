#include "platform/word/picture_size.h"

#include <cstdint>
#include <cstdlib>

#include "platform/word/xml_names.h"

namespace zudu::word {
namespace {

// A file's number beyond any page (1,000 inches) is not taken as a size.
constexpr std::int64_t kLargestEmu = 1000LL * 914400;

std::int64_t AttributeAsEmu(pugi::xml_node element, const char* name) {
    const long long value = element.attribute(name).as_llong(0);
    return value > 0 && value <= kLargestEmu ? value : 0;
}

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::optional<std::pair<int, int>> JpegSize(std::string_view bytes) {
    std::size_t at = 2;
    while (at + 9 < bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) {
            return std::nullopt;
        }
        unsigned char marker = static_cast<unsigned char>(bytes[at + 1]);
        std::uint32_t length = BigEndian(bytes, at + 2, 2);
        bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            return std::make_pair(static_cast<int>(BigEndian(bytes, at + 7, 2)),
                                  static_cast<int>(BigEndian(bytes, at + 5, 2)));
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::pair<int, int>> PicturePixelSize(std::string_view bytes) {
    if (bytes.size() >= 24 && bytes.substr(0, 8) == "\x89PNG\r\n\x1a\n") {
        return std::make_pair(static_cast<int>(BigEndian(bytes, 16, 4)),
                              static_cast<int>(BigEndian(bytes, 20, 4)));
    }
    if (bytes.size() >= 26 && bytes.substr(0, 2) == "BM") {
        auto width = static_cast<std::int32_t>(LittleEndian(bytes, 18, 4));
        auto height = static_cast<std::int32_t>(LittleEndian(bytes, 22, 4));
        return std::make_pair(std::abs(width), std::abs(height));
    }
    if (bytes.size() >= 10 && bytes.substr(0, 3) == "GIF") {
        return std::make_pair(static_cast<int>(LittleEndian(bytes, 6, 2)),
                              static_cast<int>(LittleEndian(bytes, 8, 2)));
    }
    if (bytes.size() >= 4 && bytes.substr(0, 2) == "\xFF\xD8") {
        return JpegSize(bytes);
    }
    return std::nullopt;
}

std::optional<std::pair<std::int64_t, std::int64_t>> ShownExtentEmu(pugi::xml_node element) {
    const pugi::xml_node extent = FindDescendantByLocalName(element, "extent");
    const std::int64_t cx = AttributeAsEmu(extent, "cx");
    const std::int64_t cy = AttributeAsEmu(extent, "cy");
    if (cx == 0 || cy == 0)
        return std::nullopt;
    return std::make_pair(cx, cy);
}

}  // namespace zudu::word
