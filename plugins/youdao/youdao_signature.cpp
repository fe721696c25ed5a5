#include "plugins/youdao/youdao_signature.h"

#include <vector>

#include "plugins/web/digest.h"

namespace zudu::plugin::web {

namespace {

// Where each code point of well-formed UTF-8 starts.
std::vector<std::size_t> CodePointStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    return starts;
}

}  // namespace

std::string YoudaoSignatureInput(std::string_view text) {
    const std::vector<std::size_t> starts = CodePointStarts(text);
    const std::size_t length = starts.size();
    if (length <= 20)
        return std::string(text);
    return std::string(text.substr(0, starts[10])) + std::to_string(length) +
           std::string(text.substr(starts[length - 10]));
}

std::string YoudaoSignature(std::string_view appKey, std::string_view text, std::string_view salt,
                            std::string_view currentTime, std::string_view appSecret) {
    std::string signed_;
    signed_.append(appKey).append(YoudaoSignatureInput(text)).append(salt);
    signed_.append(currentTime).append(appSecret);
    return Sha256Hex(signed_);
}

}  // namespace zudu::plugin::web
