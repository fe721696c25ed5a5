#pragma once

// An OPC package (a zip file) held in memory as its entries, in the order the file had them.
// An entry the engine does not change is written back exactly as it was read: its compressed
// bytes, name bytes, extra fields, times and attributes. Its content is only inflated when the
// engine reads it, and then within bounds, so that a zip bomb fails with an error.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zudu::word {

// The largest content a part may inflate to, and the largest ratio of inflated to stored size a
// part above kRatioCheckedFrom may have. Real documents stay far below both; a zip bomb does not.
inline constexpr std::uint64_t kMaxPartSize = 512ull << 20;
inline constexpr std::uint64_t kMaxInflateRatio = 500;
inline constexpr std::uint64_t kRatioCheckedFrom = 16ull << 20;

// The bounds a package holds its parts to, both when it reads them and when it writes them, so
// that every file the engine saves it can open again.
struct PartBounds {
    std::uint64_t maxSize = kMaxPartSize;
    std::uint64_t maxRatio = kMaxInflateRatio;
    std::uint64_t ratioCheckedFrom = kRatioCheckedFrom;
};

// How the file stored an entry.
struct ZipEntryRecord {
    std::uint16_t versionMadeBy = 20;
    std::uint16_t flags = 0;
    std::uint16_t method = 8;  // 0 stored, 8 deflated
    std::uint32_t dosTime = 0;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::string localExtra;
    std::string centralExtra;
    std::string comment;
    std::string storedBytes;  // as the file holds them (deflated or stored)
};

// Receives a part's bytes piece by piece as they are written.
using PartSink = std::function<void(std::string_view bytes)>;
// Writes a part's whole content into the sink it is given, each time the part is written.
using PartProducer = std::function<void(const PartSink&)>;

struct PackagePart {
    // The entry's name bytes as the file has them: they are what readers of the file go by.
    std::string name;
    // Set for an entry read from the file; empty for a part the engine added.
    std::optional<ZipEntryRecord> record;
    // The content, once read or replaced.
    mutable std::optional<std::string> content;
    // Set for a part whose content is produced afresh whenever it is written (a parsed tree the
    // engine edits): its bytes are compressed as they come and never held whole.
    PartProducer producer;
    bool changed = false;
};

class ZipPackage {
  public:
    // Throws WordError naming the file when it is not a readable zip archive.
    static ZipPackage Read(const std::filesystem::path& file, const PartBounds& bounds = {});
    // Writes into a temporary file beside the target and renames it over the target, so a failed
    // save leaves the old file as it was. A part the engine wrote beyond the bounds fails the
    // save. Temporary files that earlier saves of the target left behind are removed.
    void Write(const std::filesystem::path& file) const;

    bool Has(std::string_view name) const;
    // The part's content, inflated and checked on first use; nullptr when there is no such part.
    // Throws WordError when the part is damaged or inflates beyond the bounds. A produced part is
    // produced afresh at each call.
    const std::string* Content(std::string_view name) const;
    void Put(std::string name, std::string bytes);
    // From now on the part's content is what the producer writes, at every save.
    void PutProduced(std::string name, PartProducer producer);
    // Hands over the content of an unchanged part instead of keeping it (it is inflated again
    // when asked for); nullopt when there is no such part.
    std::optional<std::string> TakeContent(std::string_view name);
    std::vector<std::string> Names() const;
    const PackagePart* Find(std::string_view name) const;

  private:
    // The part of that name (added when there is none), marked as changed.
    PackagePart& Changed(std::string name);

    std::vector<PackagePart> parts_;
    PartBounds bounds_;
    std::string shownName_;
    std::string archiveComment_;
};

// True when the file starts like a zip archive.
bool LooksLikeZip(const std::string& firstBytes);

// Writes the bytes through a temporary file and a rename; temporary files that earlier saves of
// the file left behind are removed.
void WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes);

}  // namespace zudu::word
