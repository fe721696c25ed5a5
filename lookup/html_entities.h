#pragma once

// The decoding of numeric character references in engine answers.

#include <string>

namespace zudu {

// Decodes references "&#" + four or five characters + ";" whose characters read as an integer
// (decimal with an optional sign, or hexadecimal after "$") into the UTF-16 unit of that number.
// Every other reference (three digits or fewer, "&#x..." forms, five digits without ";") is left
// as it stands, so the caller can tell an answer that still holds "&#" from a clean one.
std::u16string DecodeHtmlEntities(const std::u16string& text);

}  // namespace zudu
