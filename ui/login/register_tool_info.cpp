#include "ui/login/register_tool_info.h"

#include <QGuiApplication>
#include <cstdlib>

#include "platform/ini/ini_file.h"
#include "platform/text/utf8.h"

namespace zudu::ui {

namespace {

std::u16string LowerAscii(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return text;
}

void WriteWhereDifferent(ini::IniFile& record, const std::u16string& section,
                         std::u16string_view name, const std::u16string& value) {
    if (LowerAscii(record.ReadString(section, name, u"")) == LowerAscii(value))
        return;
    try {
        record.WriteString(section, name, value);
    } catch (const ini::IniWriteError&) {
        // A record that cannot be written is no reason to stop the program.
    }
}

}  // namespace

std::filesystem::path ToolRecordFile() {
    std::filesystem::path root;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        root = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        root = std::filesystem::path(home) / ".config";
    else
        return {};
    return root / "qelvor" / "Tools.ini";
}

void RecordToolInfo(const TExeInfo& info, const std::filesystem::path& recordFile) {
    std::error_code error;
    if (recordFile.empty() || info.ExeName.empty())
        return;
    std::filesystem::create_directories(recordFile.parent_path(), error);
    if (error)
        return;
    ini::IniFile record(recordFile);
    WriteWhereDifferent(record, info.ExeName, u"title", info.AppTitle);
    WriteWhereDifferent(record, info.ExeName, u"path", info.ExePath);
}

void RegisterToolInfo() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    RecordToolInfo({text::FromUtf8(executable.stem().string()),
                    QGuiApplication::applicationDisplayName().toStdU16String(),
                    text::FromUtf8(executable.string())},
                   ToolRecordFile());
}

}  // namespace zudu::ui
