#include "server/ftp_settings.h"

#include "foundation/shared_state.h"
#include "foundation/text_routines.h"
#include "platform/data/client_data_set.h"
#include "platform/ini/ini_file.h"
#include "platform/text/code_page.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/win/message_box.h"
#include "platform/win/program_folder.h"
#include "server/secret_store.h"

namespace zudu {
namespace {

constexpr char16_t kSection[] = u"FTP";

bool IsPasswordKey(const std::u16string& key) {
    return text::AsciiUpperCase(key) == u"PASWORD";
}

ini::IniFile Settings() {
    return ini::IniFile(win::ProgramFile("config.ini"));
}

int PortNumber(const std::u16string& port) {
    try {
        return static_cast<int>(data::ParseInteger(port));
    } catch (const std::exception&) {
        throw EConvertError("'" + text::ToUtf8(port) + "' is not a valid integer value");
    }
}

}  // namespace

void WriteFtpSetting(const std::u16string& key, const std::u16string& value) {
    Settings().WriteString(kSection, key, IsPasswordKey(key) ? SealSecret(value) : value);
}

std::u16string ReadFtpSetting(const std::u16string& key) {
    const std::u16string value = Settings().ReadString(kSection, key, u"");
    return IsPasswordKey(key) ? OpenSecret(value) : value;
}

FtpAccount ReadFtpAccount() {
    FtpAccount account;
    account.Host = ReadFtpSetting(u"Host");
    account.UserName = ReadFtpSetting(u"UserName");
    account.Password = ReadFtpSetting(u"PasWord");
    if (!account.Host.empty())
        account.Port = PortNumber(Settings().ReadString(kSection, u"Port", u"21"));
    return account;
}

bool LoginWithAccount(net::FtpClient& client,
                      const std::function<void(const std::string& message)>& onFailure) {
    const FtpAccount account = ReadFtpAccount();
    if (account.Host.empty())
        return false;
    if (client.Connected()) {
        if (FtpTransferActive)
            client.Abort();
        client.Disconnect();
    }
    client.Username = account.UserName;
    client.Password = account.Password;
    client.Port = account.Port;
    client.Host = text::ToUtf8(account.Host);
    try {
        client.Connect();
        return true;
    } catch (const std::exception& error) {
        onFailure(error.what());
        return false;
    }
}

bool ConnectFtp(net::FtpClient& client) {
    return LoginWithAccount(client, [](const std::string&) {
        win::ShowMessageBox(text::FromUtf8("连不上服务器"), u"zudu");
    });
}

}  // namespace zudu
