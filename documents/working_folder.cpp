#include "documents/working_folder.h"

#include <stdexcept>
#include <system_error>

#include "platform/win/program_folder.h"

namespace zudu {

std::filesystem::path WorkingFolder() {
    return win::ProgramFile("file");
}

void EmptyWorkingFolder() {
    std::error_code error;
    std::filesystem::directory_iterator entries(WorkingFolder(), error);
    if (error)
        return;
    for (const auto& entry : entries) {
        std::error_code ignored;
        if (!entry.is_directory(ignored))
            std::filesystem::remove(entry.path(), ignored);
    }
}

bool LiesInWorkingFolder(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(file, error).parent_path();
    return !error && std::filesystem::equivalent(folder, WorkingFolder(), error) && !error;
}

std::filesystem::path CopyIntoWorkingFolder(const std::filesystem::path& source) {
    std::error_code error;
    // A folder removed since the last run is made again; only one that cannot be made stops here.
    std::filesystem::create_directories(WorkingFolder(), error);
    if (error)
        throw std::runtime_error("无法建立工作文件夹“" + WorkingFolder().string() + "”。");
    std::filesystem::path target = WorkingFolder() / source.filename();
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::none);
    return target;
}

}  // namespace zudu
