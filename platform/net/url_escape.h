#pragma once

// Making an address fit to be sent. Addresses are built by pasting values into a format, and some
// values come from outside (a session id a server handed out, a page address from a reply). A
// blank, a line break or any other control character in the request line would end the line early
// and let the value add headers or a second request, so those bytes (and bytes above 0x7F, which
// have no meaning in an address) are sent percent-encoded instead. Every other character stays as
// it is: the caller decides what a reserved character means.

#include <string>
#include <string_view>

namespace zudu::net {

std::string EscapeUnsafeUrlBytes(std::string_view url);

}  // namespace zudu::net
