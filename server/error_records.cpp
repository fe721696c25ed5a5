#include "server/error_records.h"

#include <stdexcept>
#include <vector>

#include "foundation/shared_state.h"
#include "platform/ini/atomic_file.h"
#include "platform/text/code_page.h"
#include "platform/win/program_folder.h"

namespace zudu {
namespace {

constexpr char kSeparator[] = "%*%";

std::filesystem::path ErrorFile() {
    return win::ProgramFile("Error.txt");
}

std::vector<std::string> LoadLines() {
    const auto bytes = ini::ReadWholeFile(ErrorFile());
    if (!bytes)
        throw std::runtime_error("Cannot open file \"" + ErrorFile().string() +
                                 "\". No such file or directory");
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes->size()) {
        size_t end = bytes->find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = bytes->size();
        lines.push_back(bytes->substr(start, end - start));
        if (end < bytes->size() && (*bytes)[end] == '\r' && end + 1 < bytes->size() &&
            (*bytes)[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

void SaveLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    if (!ini::ReplaceWholeFile(ErrorFile(), bytes))
        throw std::runtime_error("Cannot create file \"" + ErrorFile().string() + "\"");
}

}  // namespace

bool RemoveErrorRecord(const std::u16string& id, const std::u16string& name) {
    const std::string wantedId = text::WideToAnsi(id);
    const std::string wantedName = text::WideToAnsi(name);
    std::vector<std::string> kept;
    for (const std::string& line : LoadLines()) {
        const size_t separator = line.find(kSeparator);
        const bool matches = separator != std::string::npos &&
                             line.substr(0, separator) == wantedId &&
                             line.substr(separator + 3) == wantedName;
        if (!matches)
            kept.push_back(line);
    }
    SaveLines(kept);
    return false;
}

bool AddErrorRecord() {
    std::vector<std::string> lines = LoadLines();
    lines.push_back(std::to_string(SelectedFileId) + kSeparator +
                    text::WideToAnsi(ErrorRecordName));
    SaveLines(lines);
    return false;
}

}  // namespace zudu
