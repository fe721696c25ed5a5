#include "platform/data/file_name_case.h"

#include <algorithm>
#include <string>

namespace zudu::data {
namespace {

bool EqualIgnoringAsciiCase(const std::string& left, const std::string& right) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace

std::filesystem::path ResolveFileNameCase(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error))
        return path;
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string wanted = path.filename().string();
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return path;
    // Several spellings may lie side by side; the smallest name is taken so that the choice does
    // not depend on the order the folder lists its entries in.
    std::filesystem::path match;
    for (const auto& entry : entries) {
        const auto name = entry.path().filename();
        if (EqualIgnoringAsciiCase(name.string(), wanted) && (match.empty() || name < match)) {
            match = name;
        }
    }
    if (match.empty())
        return path;
    return path.has_parent_path() ? path.parent_path() / match : match;
}

}  // namespace zudu::data
