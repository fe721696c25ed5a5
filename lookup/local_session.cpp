#include "lookup/local_session.h"

#include "foundation/shared_state.h"
#include "foundation/stored_password.h"
#include "foundation/text_routines.h"
#include "platform/ini/ini_file.h"
#include "platform/net/http_client.h"
#include "platform/text/code_page.h"
#include "platform/win/program_folder.h"

namespace zudu {

namespace {

constexpr char16_t kDefaultUserName[] = u"pm";
constexpr char16_t kFactoryPassword[] = u"123";
constexpr char16_t kPasswordMask[] = u"***";

// The user agent the server has always seen from the program, blanks and all.
constexpr char kLocalServerUserAgent[] =
    "Mozilla/4.0   (compatible;   MSIE   6.0;   Windows   98;   Maxthon)";

ini::IniFile OpenConfig() {
    return ini::IniFile(win::ProgramFile("config.ini"));
}

std::u16string ReadBaseAddress(const ini::IniFile& config) {
    return config.ReadString(u"Url", u"VuzerivuRoot", u"");
}

net::HttpClient MakeClient(const LocalServerRequestSettings& settings) {
    net::HttpSettings http;
    http.ReadTimeout = settings.ReadTimeout;
    http.UserAgent = kLocalServerUserAgent;
    http.ContentEncoding = "UTF-8";
    http.AcceptEncoding = "UTF-8";
    return net::HttpClient(std::move(http));
}

// The address goes out as 8-bit text in the program's code page, as every address it builds.
std::string Get(net::HttpClient& client, const std::u16string& address) {
    return client.Get(text::WideToAnsi(address));
}

std::u16string Widen(const std::string& ascii) {
    return text::AnsiToWide(ascii);
}

std::u16string LoginAddress(const std::u16string& base, const std::u16string& user,
                            const std::u16string& encodedPassword) {
    return base + u"act=login&user_name=" + Widen(UrlEncodeUtf8Session(user)) + u"&password=" +
           encodedPassword;
}

}  // namespace

void LoginLocalServer(const std::u16string& user, const std::u16string& password,
                      const LocalServerRequestSettings& settings) {
    try {
        net::HttpClient client = MakeClient(settings);
        const ini::IniFile config = OpenConfig();
        std::u16string account = user;
        std::u16string secret = password;
        if (account.empty() && secret.empty()) {
            account = config.ReadString(u"LogIn", u"UserName", kDefaultUserName);
            secret = ReadPasswordSetting(
                config, u"LogIn", u"password",
                config.ReadString(u"LogIn", u"DefaultPassword", kFactoryPassword));
        }
        const std::u16string base = ReadBaseAddress(config);
        if (base.empty() || account.empty() || secret.empty())
            return;

        const std::u16string address =
            LoginAddress(base, account, Widen(UrlEncodeUtf8Session(secret)));
        // The debugger output is readable by anyone on the machine: the password stays out of it.
        WriteDiagnosticLine(u"登录URL：" + LoginAddress(base, account, kPasswordMask));
        SessionId = Widen(Get(client, address));
        if (SessionId == u"0")
            SessionId.clear();
    } catch (...) {
        // No session: the look-up simply goes without its corpus step.
    }
}

void KeepLocalSession(const LocalServerRequestSettings& settings) {
    try {
        net::HttpClient client = MakeClient(settings);
        const ini::IniFile config = OpenConfig();
        Get(client, ReadBaseAddress(config) + u"act=keep&session_id=" + SessionId);
    } catch (...) {
        // The session stays open on our side; the next period tries again.
    }
}

}  // namespace zudu
