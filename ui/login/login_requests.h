#pragma once

// The two requests of a platform login and the tests of their replies. The replies are only
// tested: nothing of them is kept.

#include <string>
#include <string_view>

namespace zudu::ui {

// "in" + host for the intranet names, else the host as it is.
std::u16string LoginHost(std::u16string_view host, bool useInNet);

// The first request, to the log-in server: its reply names the platform host.
std::u16string FirstLoginUrl(std::u16string_view host, std::u16string_view user,
                             std::u16string_view password);

// The second request, to the platform host.
std::u16string SecondLoginUrl(std::u16string_view host, std::u16string_view user,
                              std::u16string_view password);

// A first reply that is blank, or that reads exactly "no user" or "false" in any letter case,
// refuses the login. Anything else ("false" with a line break after it, too) is the platform host.
bool RefusesLogin(std::u16string_view firstReply);

// True when one of the reply's ":"-separated items is "SessionId=<value>" with a value that is
// not empty; the name's letter case does not count and only ":" separates items.
bool HasSessionId(std::u16string_view reply);

}  // namespace zudu::ui
