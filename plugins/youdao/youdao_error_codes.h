#pragma once

// What the "errorCode" of a Youdao answer means, in the service's own words, so that a reader
// sees "应用ID无效" rather than a bare number.

#include <string>

namespace zudu::plugin::web {

// "应用ID无效 (错误码 108)"; "错误码 <code>" for a code the table does not know.
std::string YoudaoErrorText(const std::string& code);

}  // namespace zudu::plugin::web
