#pragma once

// An OPC package (a zip file) held in memory as its parts' bytes, in the order the file had them.
// Parts the engine does not change are written back with exactly the bytes they were read with.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zudu::word {

struct PackagePart {
    std::string name;
    std::string bytes;
    // Kept as the file had it: some writers store pictures uncompressed.
    bool compressed = true;
};

class ZipPackage {
  public:
    // Throws WordError naming the file when it is not a readable zip archive.
    static ZipPackage Read(const std::filesystem::path& file);
    // Writes into a temporary file beside the target and renames it over the target, so a failed
    // save leaves the old file as it was.
    void Write(const std::filesystem::path& file) const;

    const PackagePart* Find(std::string_view name) const;
    std::string* Bytes(std::string_view name);
    void Put(std::string name, std::string bytes);
    const std::vector<PackagePart>& parts() const { return parts_; }

  private:
    std::vector<PackagePart> parts_;
};

// True when the file starts like a zip archive.
bool LooksLikeZip(const std::string& firstBytes);

// Writes the bytes through a temporary file and a rename.
void WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes);

}  // namespace zudu::word
