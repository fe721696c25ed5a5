#include "platform/word/office_converter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/word/word_error.h"

extern char** environ;

namespace zudu::word {
namespace {

constexpr const char* kConverter = "soffice";

}  // namespace

bool OfficeConverterAvailable() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / kConverter;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::filesystem::path ConvertWithOffice(const std::filesystem::path& source,
                                        std::string_view format,
                                        const std::filesystem::path& folder) {
    // The file name goes to the converter as one argument of its own; no shell reads it.
    std::vector<std::string> arguments = {kConverter,          "--headless", "--convert-to",
                                          std::string(format), "--outdir",   folder.string(),
                                          source.string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, kConverter, nullptr, nullptr, argv.data(), environ) != 0) {
        throw WordError("The file \"" + source.filename().string() +
                        "\" cannot be converted: LibreOffice (the program \"soffice\") cannot be "
                        "started.");
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::string extension(format.substr(0, format.find(':')));
    std::filesystem::path result = folder / source.stem();
    result += "." + extension;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !std::filesystem::exists(result)) {
        throw WordError("The file \"" + source.filename().string() +
                        "\" cannot be converted by LibreOffice.");
    }
    return result;
}

ConversionFolder::ConversionFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zudu-convert-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        throw WordError("No folder for the document's conversion can be made.");
    }
    path_ = pattern;
}

ConversionFolder::~ConversionFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace zudu::word
