#include "plugins/support/plugin_folder.h"

#include <dlfcn.h>

#include "platform/ini/ini_file.h"
#include "platform/text/utf8.h"
#include "platform/win/debug_output.h"

namespace zudu::plugin {

std::filesystem::path PluginFolder() {
    // This function is linked into every plug-in, so its address names the plug-in's own file.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&PluginFolder), &info) == 0 || !info.dli_fname)
        return std::filesystem::current_path();
    return std::filesystem::absolute(info.dli_fname).parent_path();
}

EngineSettings::EngineSettings(std::u16string section) : section_(std::move(section)) {}

std::u16string EngineSettings::String(std::u16string_view key,
                                      std::u16string_view defaultValue) const {
    return ini::IniFile(PluginFolder() / "config.ini").ReadString(section_, key, defaultValue);
}

std::int32_t EngineSettings::Integer(std::u16string_view key, std::int32_t defaultValue) const {
    return ini::IniFile(PluginFolder() / "config.ini").ReadInteger(section_, key, defaultValue);
}

std::chrono::milliseconds EngineSettings::Milliseconds(
    std::u16string_view key, std::chrono::milliseconds defaultValue) const {
    const auto value = Integer(key, static_cast<std::int32_t>(defaultValue.count()));
    return value > 0 ? std::chrono::milliseconds(value) : defaultValue;
}

std::filesystem::path EngineSettings::Path(std::u16string_view key,
                                           std::u16string_view defaultValue) const {
    const std::filesystem::path path(text::ToUtf8(String(key, defaultValue)));
    return path.is_absolute() ? path : PluginFolder() / path;
}

void Diagnostic(std::u16string_view line) {
    win::OutputDebugLine(line);
}

}  // namespace zudu::plugin
