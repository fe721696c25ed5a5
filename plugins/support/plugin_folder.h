#pragma once

// Where a plug-in finds its files: the folder its own library was loaded from (the program
// folder), and its section of the program's "config.ini" there.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zudu::plugin {

std::filesystem::path PluginFolder();

// One engine's section of "config.ini" in the plug-in's folder, read anew at every call.
class EngineSettings {
  public:
    explicit EngineSettings(std::u16string section);

    std::u16string String(std::u16string_view key, std::u16string_view defaultValue) const;
    std::int32_t Integer(std::u16string_view key, std::int32_t defaultValue) const;
    std::chrono::milliseconds Milliseconds(std::u16string_view key,
                                           std::chrono::milliseconds defaultValue) const;
    // A file or folder setting: relative paths are taken from the plug-in's folder.
    std::filesystem::path Path(std::u16string_view key, std::u16string_view defaultValue) const;

  private:
    std::u16string section_;
};

// One diagnostic line of the engine on standard error, as the program writes its own.
void Diagnostic(std::u16string_view line);

}  // namespace zudu::plugin
