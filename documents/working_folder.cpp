#include "documents/working_folder.h"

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

std::filesystem::path CopyIntoWorkingFolder(const std::filesystem::path& source) {
    const std::filesystem::path target = WorkingFolder() / source.filename();
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::none);
    return target;
}

}  // namespace zudu
