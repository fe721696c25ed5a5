#pragma once

// The session with the local dictionary server that serves the enterprise corpus: the login that
// fills SessionId and the keep-alive that the main window sends about every ten minutes. Both are
// plain GET requests on the calling thread; neither reports anything to the user.
//
// Settings in "config.ini" of the program folder:
//   "LogIn" "UserName"        account name when the caller gives none (default "pm")
//   "LogIn" "password"        account password when the caller gives none (default: the value of
//                             "LogIn" "DefaultPassword"); stored encrypted (stored_password.h),
//                             a clear value written by an earlier version reads as it is
//   "LogIn" "DefaultPassword" the account's factory password (default "123"); kept as a setting so
//                             that an installation can change it without a new build
//   "Url" "VuzerivuRoot"      the server's base address, to which the request text is appended

#include <chrono>
#include <string>

namespace zudu {

struct LocalServerRequestSettings {
    std::chrono::milliseconds ReadTimeout{10000};
};

// Logs in with the given account, or with the account of "config.ini" when both are empty, and
// keeps the server's reply in SessionId ("0", the refusal, leaves it empty). On any failure
// SessionId keeps its value.
void LoginLocalServer(const std::u16string& user, const std::u16string& password,
                      const LocalServerRequestSettings& settings = {});

// Tells the server that the session in SessionId is still in use. The reply is ignored and a
// failure is swallowed: the session id stays.
void KeepLocalSession(const LocalServerRequestSettings& settings = {});

}  // namespace zudu
