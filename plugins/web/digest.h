#pragma once

// The digests the services sign their requests with, as lower-case hexadecimal text.

#include <string>
#include <string_view>

namespace zudu::plugin::web {

std::string Md5Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);

}  // namespace zudu::plugin::web
