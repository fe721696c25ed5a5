#include "ui/login/login_config.h"

#include "foundation/stored_password.h"
#include "platform/ini/ini_file.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/win/program_folder.h"

namespace zudu::ui {

namespace {

constexpr char16_t kSection[] = u"cfg";

std::filesystem::path ExecutablePath() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("zudu") : executable;
}

}  // namespace

std::filesystem::path LoginCfgPath() {
    return win::ProgramFile(ExecutablePath().filename().replace_extension(".Cfg"));
}

void LoadLoginCfg(const std::filesystem::path& file, TLoginCfg& cfg) {
    const ini::WideIniFile ini(file);
    cfg.LogUrl = ini.ReadString(kSection, u"logurl", kDefaultLogUrl);
    cfg.LastUser = ini.ReadString(kSection, u"lu", u"");
    cfg.MemPwd = ini.ReadBool(kSection, u"mp", false);
    cfg.UseInNet = ini.ReadBool(kSection, u"il", false);
    // Read last, so that a password that cannot be read back costs only itself: the switches
    // after it in the file are kept and written back as they were.
    const std::u16string saved = text::TrimWhiteAndControl(ini.ReadString(kSection, u"up", u""));
    if (!saved.empty())
        cfg.SavedPwd = DecryptPassword(text::ToUtf8(saved));
}

void SaveLoginCfg(const std::filesystem::path& file, const TLoginCfg& cfg) {
    RestrictToOwner(file);
    ini::WideIniFile ini(file);
    ini.WriteString(kSection, u"lu", cfg.LastUser);
    if (cfg.MemPwd)
        ini.WriteString(kSection, u"up", text::FromUtf8(EncryptPassword(cfg.SavedPwd)));
    ini.WriteBool(kSection, u"mp", cfg.MemPwd);
    ini.WriteBool(kSection, u"il", cfg.UseInNet);
}

}  // namespace zudu::ui
