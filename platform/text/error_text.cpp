#include "platform/text/error_text.h"

#include "platform/text/utf8.h"

namespace zudu::text {

std::u16string ErrorText(const std::exception& error) {
    return FromUtf8(error.what());
}

}  // namespace zudu::text
