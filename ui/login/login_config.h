#pragma once

// The login dialog's own settings: an INI file beside the executable, named like it with the
// extension ".Cfg", section "cfg".

#include <filesystem>
#include <string>

namespace zudu::ui {

struct TLoginCfg {
    std::u16string LogUrl;    // "logurl": the log-in server's host, never written
    std::u16string LastUser;  // "lu"
    std::u16string SavedPwd;  // "up", stored encrypted; empty when none
    bool MemPwd = false;      // "mp"
    bool UseInNet = false;    // "il": the intranet host names ("in" + host)
};

// The log-in host when the file names none. The maker's server is not ours to name: without
// "logurl" a login fails as for an unreachable server, and the command-line switch logs in.
inline constexpr char16_t kDefaultLogUrl[] = u"";

// The executable's path with its extension replaced by ".Cfg" ("zudu" gives "zudu.Cfg"), in the
// program folder.
std::filesystem::path LoginCfgPath();

// Reads the keys into `cfg`. A remembered password that cannot be decrypted throws with every
// other key already read and the password left empty.
void LoadLoginCfg(const std::filesystem::path& file, TLoginCfg& cfg);

// Writes "lu", "up" (only while the password is to be remembered: an earlier value otherwise
// stays), "mp" and "il". Throws ini::IniWriteError when the file cannot be written. The file is
// kept readable by its owner only, as it may hold a password.
void SaveLoginCfg(const std::filesystem::path& file, const TLoginCfg& cfg);

}  // namespace zudu::ui
