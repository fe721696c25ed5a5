#pragma once

// UTF-16 text as the bytes of a file or a conversion buffer, in either byte order.

#include <string>
#include <string_view>

namespace zudu::text {

// Two bytes a unit; a lone byte left at the end (a file cut off mid-unit) gives U+FFFD.
std::u16string DecodeUtf16Bytes(std::string_view bytes, bool littleEndian);
std::string EncodeUtf16Bytes(std::u16string_view text, bool littleEndian);

}  // namespace zudu::text
