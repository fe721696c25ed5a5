#pragma once

// The program names its files without regard to letter case ("newxjq.dat" for the shipped
// "NewXJQ.dat"), as the file systems it was first written for do. On a case-sensitive file system
// the name is matched against the folder's entries instead.

#include <filesystem>

namespace zudu::data {

// `path` itself when it exists or when its folder holds no entry whose name equals its file name
// apart from ASCII letter case; otherwise the folder's entry of that name
// (the smallest, when several spellings exist).
std::filesystem::path ResolveFileNameCase(const std::filesystem::path& path);

}  // namespace zudu::data
