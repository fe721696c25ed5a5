#pragma once

// The FTP account in "config.ini" section "FTP" (keys "Host", "UserName", "PasWord", "Port"),
// and the connection test of the account dialog. The password is kept sealed (secret_store.h).

#include <functional>
#include <string>

#include "platform/net/ftp_client.h"

namespace zudu {

void WriteFtpSetting(const std::u16string& key, const std::u16string& value);
// The value, empty when missing; the password comes back opened.
std::u16string ReadFtpSetting(const std::u16string& key);

// The account of the "FTP" section with "Port" defaulting to "21". Throws EConvertError for a
// port that is no number.
struct FtpAccount {
    std::u16string Host;
    std::u16string UserName;
    std::u16string Password;
    int Port = 21;
};
FtpAccount ReadFtpAccount();

// Logs the client in with the stored account. False at once for an empty host; a client that
// is connected is first stopped (its transfer aborted when one is under way) and logged out.
// A failed connection is reported through `onFailure` with the client's message.
bool LoginWithAccount(net::FtpClient& client,
                      const std::function<void(const std::string& message)>& onFailure);

// The account dialog's test: as above, showing "连不上服务器" when the connection fails.
bool ConnectFtp(net::FtpClient& client);

}  // namespace zudu
