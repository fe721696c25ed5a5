#pragma once

// The v3 signature of Youdao's text translation API: SHA-256 of app key + input + salt + current
// time + app secret, where the input is the text itself up to 20 characters and, for a longer
// text, its first 10 characters, its length in characters and its last 10 characters. Characters
// are Unicode code points, as the service counts them.

#include <string>
#include <string_view>

namespace zudu::plugin::web {

// The input part of the signature for `text` (UTF-8).
std::string YoudaoSignatureInput(std::string_view text);

std::string YoudaoSignature(std::string_view appKey, std::string_view text, std::string_view salt,
                            std::string_view currentTime, std::string_view appSecret);

}  // namespace zudu::plugin::web
