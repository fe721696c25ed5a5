#include "platform/word/zip_package.h"

#include <libdeflate.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "platform/word/word_error.h"

namespace zudu::word {
namespace {

// Changed parts are compressed at a level that favours speed: a save rewrites at most the few
// parts the engine changed, and the document part of a long document is megabytes.
constexpr int kDeflateLevel = 1;

constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
constexpr std::uint16_t kFlagUtf8Name = 0x0800;
constexpr short kZip64ExtraField = 0x0001;

struct Unzipper {
    unzFile file;
    ~Unzipper() { unzClose(file); }
};

// An archive without entries is its end record alone, which the reader does not look for at the
// very start of a file.
bool IsEmptyArchive(const std::filesystem::path& file, std::uint64_t fileSize) {
    constexpr std::size_t kEndRecordSize = 22;
    if (fileSize != kEndRecordSize) {
        return false;
    }
    std::string bytes(kEndRecordSize, '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return in && bytes.compare(0, 4, "PK\x05\x06") == 0 &&
           bytes.find_first_not_of('\0', 4) == std::string::npos;
}

std::string Damaged(const std::string& shownName, const std::string& why) {
    return "文件“" + shownName + "”已损坏，无法打开（" + why + "）。";
}

// Reads the stored (still compressed) bytes of the archive's current entry with its local extra
// field. The claimed size is checked against the file's before anything is allocated. The bytes
// are read from the file directly, at the place the archive reader finds them: the reader itself
// goes by the 32-bit sizes and would read far past an entry whose size stands in a zip64 field.
bool ReadStoredEntry(unzFile archive, std::istream& bytes, std::uint64_t fileSize,
                     std::uint64_t compressedSize, ZipEntryRecord& record) {
    if (compressedSize > fileSize || unzOpenCurrentFile2(archive, nullptr, nullptr, 1) != UNZ_OK) {
        return false;
    }
    int localExtraSize = unzGetLocalExtrafield(archive, nullptr, 0);
    bool ok = localExtraSize >= 0;
    if (ok && localExtraSize > 0) {
        record.localExtra.resize(static_cast<std::size_t>(localExtraSize));
        ok = unzGetLocalExtrafield(archive, record.localExtra.data(),
                                   static_cast<unsigned>(localExtraSize)) == localExtraSize;
    }
    const std::uint64_t start = unzGetCurrentFileZStreamPos64(archive);
    ok = unzCloseCurrentFile(archive) == UNZ_OK && ok && start <= fileSize &&
         compressedSize <= fileSize - start;
    if (ok) {
        record.storedBytes.resize(static_cast<std::size_t>(compressedSize));
        bytes.clear();
        bytes.seekg(static_cast<std::streamoff>(start));
        bytes.read(record.storedBytes.data(), static_cast<std::streamsize>(compressedSize));
        ok = static_cast<bool>(bytes);
    }
    return ok;
}

std::uint64_t LittleEndian(std::string_view bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

// A size field of 0xFFFFFFFF stands for the value the zip64 extra field gives, which holds the
// inflated size and then the stored size, each only where its field stands for it (Info-ZIP's
// "zip -fz" writes such entries). The archive reader leaves them as 0xFFFFFFFF.
void TakeZip64Sizes(std::string_view extra, std::uint64_t& size, std::uint64_t& compressedSize) {
    constexpr std::uint64_t kInZip64Field = 0xFFFFFFFFu;
    while (extra.size() >= 4) {
        const std::uint64_t id = LittleEndian(extra.substr(0, 2));
        const std::size_t length = static_cast<std::size_t>(LittleEndian(extra.substr(2, 2)));
        std::string_view data = extra.substr(4, length);
        extra.remove_prefix(std::min(extra.size(), 4 + length));
        if (id != static_cast<std::uint16_t>(kZip64ExtraField)) {
            continue;
        }
        for (std::uint64_t* value : {&size, &compressedSize}) {
            if (*value == kInZip64Field && data.size() >= 8) {
                *value = LittleEndian(data.substr(0, 8));
                data.remove_prefix(8);
            }
        }
        return;
    }
}

// The central directory's record of the entry at the archive's current position, its sizes
// taken from the zip64 extra field where that holds them.
struct CentralEntry {
    unz_file_info64 info{};
    std::string name;
    std::string extra;
    std::string comment;
    std::uint64_t size = 0;
    std::uint64_t storedSize = 0;
};

std::optional<CentralEntry> ReadCentralEntry(unzFile archive) {
    CentralEntry entry;
    unz_file_info64& info = entry.info;
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return std::nullopt;
    }
    entry.name.resize(info.size_filename);
    entry.extra.resize(info.size_file_extra);
    entry.comment.resize(info.size_file_comment);
    if (unzGetCurrentFileInfo64(archive, &info, entry.name.data(), info.size_filename,
                                entry.extra.data(), info.size_file_extra, entry.comment.data(),
                                info.size_file_comment) != UNZ_OK) {
        return std::nullopt;
    }
    entry.size = info.uncompressed_size;
    entry.storedSize = info.compressed_size;
    TakeZip64Sizes(entry.extra, entry.size, entry.storedSize);
    return entry;
}

// The entry at the archive's current position, as the central directory and the local header
// describe it.
std::optional<PackagePart> ReadEntry(unzFile archive, std::istream& bytes, std::uint64_t fileSize) {
    std::optional<CentralEntry> entry = ReadCentralEntry(archive);
    if (!entry || entry->name.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    const unz_file_info64& info = entry->info;
    PackagePart part;
    ZipEntryRecord record;
    part.name = std::move(entry->name);
    record.centralExtra = std::move(entry->extra);
    record.comment = std::move(entry->comment);
    record.size = entry->size;
    const std::uint64_t compressedSize = entry->storedSize;
    record.versionMadeBy = static_cast<std::uint16_t>(info.version);
    record.flags = static_cast<std::uint16_t>(info.flag);
    record.method = static_cast<std::uint16_t>(info.compression_method);
    record.dosTime = static_cast<std::uint32_t>(info.dosDate);
    record.crc = static_cast<std::uint32_t>(info.crc);
    record.internalAttributes = static_cast<std::uint16_t>(info.internal_fa);
    record.externalAttributes = static_cast<std::uint32_t>(info.external_fa);
    if (!ReadStoredEntry(archive, bytes, fileSize, compressedSize, record)) {
        return std::nullopt;
    }
    part.record = std::move(record);
    return part;
}

enum class Bound { kKept, kSize, kRatio };

// Which bound a part of `size` bytes stored in `storedSize` bytes breaks.
Bound BoundBroken(std::uint64_t size, std::uint64_t storedSize, const PartBounds& bounds) {
    if (size > bounds.maxSize) {
        return Bound::kSize;
    }
    if (size > bounds.ratioCheckedFrom && size / bounds.maxRatio > storedSize) {
        return Bound::kRatio;
    }
    return Bound::kKept;
}

// Inflates an entry into exactly the size it declares, after checking that size against the
// bounds; data that would inflate to more fails instead of growing the buffer.
std::string Inflate(const PackagePart& part, const std::string& shownName,
                    const PartBounds& bounds) {
    const ZipEntryRecord& record = *part.record;
    auto fail = [&](const std::string& why) -> std::string {
        throw WordError(Damaged(shownName, "部件 " + part.name + " " + why));
    };
    if (record.flags & kFlagEncrypted) {
        fail("已加密");
    }
    switch (BoundBroken(record.size, record.storedBytes.size(), bounds)) {
        case Bound::kSize:
            throw WordError("无法打开文件“" + shownName + "”：其部件 " + part.name + " 将占 " +
                            std::to_string(record.size >> 20) + " MB，超出文档所能容纳的大小。");
        case Bound::kRatio:
            throw WordError("无法打开文件“" + shownName + "”：其部件 " + part.name +
                            " 的压缩比超过 " + std::to_string(bounds.maxRatio) +
                            " 倍，超出文档所允许的压缩比。");
        case Bound::kKept:
            break;
    }
    std::string content;
    if (record.method == 0) {
        content = record.storedBytes;
        if (content.size() != record.size) {
            fail("大小不对");
        }
    } else if (record.method == 8) {
        content.resize(static_cast<std::size_t>(record.size));
        libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
        if (!decompressor) {
            throw std::bad_alloc();
        }
        libdeflate_result result = libdeflate_deflate_decompress(
            decompressor, record.storedBytes.data(), record.storedBytes.size(), content.data(),
            content.size(), nullptr);
        libdeflate_free_decompressor(decompressor);
        if (result != LIBDEFLATE_SUCCESS) {
            fail("无法解压");
        }
    } else {
        fail("使用了压缩方法 " + std::to_string(record.method));
    }
    if (libdeflate_crc32(0, content.data(), content.size()) != record.crc) {
        fail("校验和不符");
    }
    return content;
}

std::string Deflate(const std::string& content) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(kDeflateLevel);
    if (!compressor) {
        throw std::bad_alloc();
    }
    // The bound is about the size of the content; left uninitialised, only the pages the
    // compressed bytes fill are ever touched.
    const std::size_t bound = libdeflate_deflate_compress_bound(compressor, content.size());
    std::unique_ptr<char[]> out(new char[bound]);
    std::size_t size =
        libdeflate_deflate_compress(compressor, content.data(), content.size(), out.get(), bound);
    libdeflate_free_compressor(compressor);
    return std::string(out.get(), size);
}

std::uint32_t DosTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    auto field = [](int value, int shift) { return static_cast<std::uint32_t>(value) << shift; };
    return field(local.tm_year - 80, 25) | field(local.tm_mon + 1, 21) | field(local.tm_mday, 16) |
           field(local.tm_hour, 11) | field(local.tm_min, 5) | field(local.tm_sec / 2, 0);
}

// A zip64 field gives sizes and offsets of the old file; the writer adds its own where needed.
std::string WithoutZip64Field(std::string extra) {
    int size = static_cast<int>(extra.size());
    if (size > 0) {
        zipRemoveExtraInfoBlock(extra.data(), &size, kZip64ExtraField);
        extra.resize(static_cast<std::size_t>(size));
    }
    return extra;
}

// Opens an entry under the old entry's name bytes, times, attributes and extra fields (a new
// part's own when it has none). raw: the bytes written are already compressed (or stored), and
// the entry's flags stay as they were.
bool OpenEntry(zipFile out, const PackagePart& part, const ZipEntryRecord& meta,
               std::uint16_t method, bool raw, bool zip64) {
    std::string localExtra = WithoutZip64Field(meta.localExtra);
    std::string centralExtra = WithoutZip64Field(meta.centralExtra);
    zip_fileinfo info{};
    info.dosDate = meta.dosTime;
    info.internal_fa = meta.internalAttributes;
    info.external_fa = meta.externalAttributes;
    return zipOpenNewFileInZip4_64(out, part.name.c_str(), &info, localExtra.data(),
                                   static_cast<uInt>(localExtra.size()), centralExtra.data(),
                                   static_cast<uInt>(centralExtra.size()),
                                   meta.comment.empty() ? nullptr : meta.comment.c_str(), method,
                                   raw ? 0 : kDeflateLevel, raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                   Z_DEFAULT_STRATEGY, nullptr, 0, meta.versionMadeBy,
                                   meta.flags & ~kFlagDataDescriptor, zip64 ? 1 : 0) == ZIP_OK;
}

bool WriteBytes(zipFile out, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        unsigned chunk =
            static_cast<unsigned>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (zipWriteInFileInZip(out, bytes.data() + done, chunk) != ZIP_OK) {
            return false;
        }
        done += chunk;
    }
    return true;
}

// A produced part is compressed by the archive writer as the producer hands out its bytes, so the
// whole content never exists at once; the writer works out its checksum and sizes.
bool WriteProducedEntry(zipFile out, const PackagePart& part, const ZipEntryRecord& meta) {
    const std::uint16_t method = meta.method == 0 ? 0 : 8;
    if (!OpenEntry(out, part, meta, method, false, false)) {
        return false;
    }
    bool ok = true;
    part.producer([&](std::string_view bytes) { ok = ok && WriteBytes(out, bytes); });
    return zipCloseFileInZip(out) == ZIP_OK && ok;
}

// Writes one entry: an unchanged one as the file stored it, a changed or new one deflated anew
// under the old entry's name bytes, times, attributes and extra fields.
bool WriteEntry(zipFile out, const PackagePart& part) {
    ZipEntryRecord fresh;
    fresh.dosTime = DosTimeNow();
    bool ascii = std::all_of(part.name.begin(), part.name.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    fresh.flags = ascii ? 0 : kFlagUtf8Name;
    const ZipEntryRecord& meta = part.record ? *part.record : fresh;
    if (part.producer) {
        return WriteProducedEntry(out, part, meta);
    }
    std::uint32_t crc = meta.crc;
    std::uint64_t size = meta.size;
    std::uint16_t method = meta.method;
    std::string deflated;
    const std::string* stored = &meta.storedBytes;
    if (part.changed || !part.record) {
        const std::string& content = *part.content;
        crc = static_cast<std::uint32_t>(libdeflate_crc32(0, content.data(), content.size()));
        size = content.size();
        // Some writers store pictures uncompressed; a changed part keeps its entry's method.
        method = meta.method == 0 ? 0 : 8;
        deflated = method == 0 ? std::string() : Deflate(content);
        stored = method == 0 ? &content : &deflated;
    }
    const bool zip64 = size >= 0xFFFFFFFFu || stored->size() >= 0xFFFFFFFFu;
    if (!OpenEntry(out, part, meta, method, true, zip64)) {
        return false;
    }
    const bool ok = WriteBytes(out, *stored);
    return zipCloseFileInZipRaw64(out, size, crc) == ZIP_OK && ok;
}

// Reads the written archive's directory as an open will read it: a part the engine wrote anew
// that an open would refuse fails the save, since the file would then never open again.
void CheckWrittenParts(const std::filesystem::path& written, const std::vector<PackagePart>& parts,
                       const PartBounds& bounds, const std::string& shownName) {
    std::unordered_set<std::string_view> writtenAnew;
    for (const PackagePart& part : parts) {
        if (part.changed || !part.record) {
            writtenAnew.insert(part.name);
        }
    }
    if (writtenAnew.empty()) {
        return;
    }
    Unzipper archive{unzOpen64(written.c_str())};
    int status = archive.file ? unzGoToFirstFile(archive.file) : UNZ_BADZIPFILE;
    for (; status == UNZ_OK; status = unzGoToNextFile(archive.file)) {
        const std::optional<CentralEntry> entry = ReadCentralEntry(archive.file);
        if (!entry || !writtenAnew.contains(entry->name)) {
            continue;
        }
        const std::string& name = entry->name;
        const std::uint64_t size = entry->size;
        switch (BoundBroken(size, entry->storedSize, bounds)) {
            case Bound::kSize:
                throw WordError("无法保存文件“" + shownName + "”：其部件 " + name + " 将占 " +
                                std::to_string(size >> 20) + " MB，超过文档的上限 " +
                                std::to_string(bounds.maxSize >> 20) +
                                " MB，保存后将无法再打开；文件保持原样。");
            case Bound::kRatio:
                throw WordError("无法保存文件“" + shownName + "”：其部件 " + name +
                                " 的压缩比将超过 " + std::to_string(bounds.maxRatio) +
                                " 倍，保存后将无法再打开；文件保持原样。");
            case Bound::kKept:
                break;
        }
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        throw WordError("无法保存文件“" + shownName + "”：写出的文件无法读回；文件保持原样。");
    }
}

// A link is written through, so the file it points to gets the new content.
std::filesystem::path RealTarget(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::is_symlink(file, error)) {
        std::filesystem::path resolved = std::filesystem::canonical(file, error);
        if (!error) {
            return resolved;
        }
    }
    return file;
}

constexpr std::string_view kSavingSuffix = ".saving-";

std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += std::string(kSavingSuffix) + std::to_string(::getpid());
    return temporary;
}

// A save that a signal ended (a file size limit, a kill) leaves its temporary file beside the
// file; the next save of that file removes those of processes that no longer run. A save going
// on in another process keeps its own.
void RemoveLeftoverTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + std::string(kSavingSuffix);
    const std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const std::string_view digits =
            std::string_view(name).substr(std::min(name.size(), prefix.size()));
        if (name.compare(0, prefix.size(), prefix) != 0 || digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(),
                         [](char c) { return c >= '0' && c <= '9'; }) ||
            !entry.is_regular_file(error)) {
            continue;
        }
        const pid_t owner = static_cast<pid_t>(std::stol(std::string(digits)));
        if (owner == ::getpid() || (::kill(owner, 0) != 0 && errno == ESRCH)) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

// Puts the finished temporary file in the target's place, with the target's permissions.
void ReplaceWith(const std::filesystem::path& temporary, const std::filesystem::path& target,
                 const std::filesystem::path& shownName) {
    std::error_code error;
    std::filesystem::file_status old = std::filesystem::status(target, error);
    if (!error && std::filesystem::exists(old)) {
        std::filesystem::permissions(temporary, old.permissions(), error);
    }
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary);
        throw WordError("无法写入文件“" + shownName.filename().string() + "”（" + error.message() +
                        "）。");
    }
}

}  // namespace

bool LooksLikeZip(const std::string& firstBytes) {
    // A local file header, or the end record of an archive without entries.
    return firstBytes.size() >= 4 && (firstBytes.compare(0, 4, "PK\x03\x04") == 0 ||
                                      firstBytes.compare(0, 4, "PK\x05\x06") == 0);
}

// Entries are checked as they are read (their checksums when inflated), not by a strict check of
// the whole archive: Word and every other reader accept local-header times that differ from the
// central directory's and bytes after the end record, and so must we.
ZipPackage ZipPackage::Read(const std::filesystem::path& file, const PartBounds& bounds) {
    ZipPackage package;
    package.bounds_ = bounds;
    package.shownName_ = file.filename().string();
    std::error_code error;
    std::uint64_t fileSize = std::filesystem::file_size(file, error);
    Unzipper archive{error ? nullptr : unzOpen64(file.c_str())};
    if (!archive.file && !error && IsEmptyArchive(file, fileSize)) {
        return package;
    }
    if (!archive.file) {
        throw WordError(Damaged(package.shownName_, "它不是可读的 zip 压缩包"));
    }
    unz_global_info64 global;
    if (unzGetGlobalInfo64(archive.file, &global) != UNZ_OK) {
        throw WordError(Damaged(package.shownName_, "无法读取其目录"));
    }
    if (global.size_comment > 0) {
        package.archiveComment_.resize(global.size_comment);
        unzGetGlobalComment(archive.file, package.archiveComment_.data(), global.size_comment);
    }
    std::unordered_set<std::string> names;
    std::ifstream bytes(file, std::ios::binary);
    int status = unzGoToFirstFile(archive.file);
    for (; status == UNZ_OK; status = unzGoToNextFile(archive.file)) {
        std::optional<PackagePart> part = ReadEntry(archive.file, bytes, fileSize);
        if (!part) {
            throw WordError(Damaged(package.shownName_, "有一项无法读取"));
        }
        // Readers disagree on which of two entries of one name is the part (this engine took
        // the first, others take the last), so an edit would reach only some of them.
        if (!names.insert(part->name).second) {
            throw WordError("文件“" + package.shownName_ + "”已损坏，无法打开（其中有两个名为 " +
                            part->name + " 的部件）。");
        }
        package.parts_.push_back(std::move(*part));
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) {
        throw WordError(Damaged(package.shownName_, "无法读取其目录"));
    }
    return package;
}

void ZipPackage::Write(const std::filesystem::path& file) const {
    std::filesystem::path target = RealTarget(file);
    std::filesystem::path temporary = TemporaryBeside(target);
    RemoveLeftoverTemporaries(target);
    zipFile archive = zipOpen64(temporary.c_str(), APPEND_STATUS_CREATE);
    if (!archive) {
        throw WordError("无法写入文件“" + file.filename().string() + "”。");
    }
    // Whatever ends the save (memory running out included), the temporary file goes.
    try {
        bool ok = true;
        for (const PackagePart& part : parts_) {
            ok = ok && WriteEntry(archive, part);
        }
        ok = zipClose(std::exchange(archive, nullptr),
                      archiveComment_.empty() ? nullptr : archiveComment_.c_str()) == ZIP_OK &&
             ok;
        if (!ok) {
            throw WordError("无法写入文件“" + file.filename().string() + "”（磁盘可能已满）。");
        }
        CheckWrittenParts(temporary, parts_, bounds_, file.filename().string());
    } catch (...) {
        if (archive) {
            zipClose(archive, nullptr);
        }
        std::filesystem::remove(temporary);
        throw;
    }
    ReplaceWith(temporary, target, file);
}

const PackagePart* ZipPackage::Find(std::string_view name) const {
    for (const PackagePart& part : parts_) {
        if (part.name == name) {
            return &part;
        }
    }
    return nullptr;
}

bool ZipPackage::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

const std::string* ZipPackage::Content(std::string_view name) const {
    const PackagePart* part = Find(name);
    if (!part) {
        return nullptr;
    }
    if (part->producer) {
        std::string produced;
        part->producer([&](std::string_view bytes) { produced.append(bytes); });
        part->content = std::move(produced);
    } else if (!part->content) {
        part->content = Inflate(*part, shownName_, bounds_);
    }
    return &*part->content;
}

PackagePart& ZipPackage::Changed(std::string name) {
    if (const PackagePart* existing = Find(name)) {
        PackagePart& part = const_cast<PackagePart&>(*existing);
        part.changed = true;
        return part;
    }
    PackagePart& part = parts_.emplace_back();
    part.name = std::move(name);
    part.changed = true;
    return part;
}

void ZipPackage::Put(std::string name, std::string bytes) {
    PackagePart& part = Changed(std::move(name));
    part.content = std::move(bytes);
    part.producer = nullptr;
}

void ZipPackage::PutProduced(std::string name, PartProducer producer) {
    PackagePart& part = Changed(std::move(name));
    part.content.reset();
    part.producer = std::move(producer);
}

std::optional<std::string> ZipPackage::TakeContent(std::string_view name) {
    const std::string* content = Content(name);
    if (!content) {
        return std::nullopt;
    }
    const PackagePart& part = *Find(name);
    if (!part.record || part.changed) {
        return *content;
    }
    std::string taken = std::move(*part.content);
    part.content.reset();
    return taken;
}

std::vector<std::string> ZipPackage::Names() const {
    std::vector<std::string> names;
    for (const PackagePart& part : parts_) {
        names.push_back(part.name);
    }
    return names;
}

void WriteFileAtomically(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::path target = RealTarget(file);
    std::filesystem::path temporary = TemporaryBeside(target);
    RemoveLeftoverTemporaries(target);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary);
            throw WordError("无法写入文件“" + file.filename().string() + "”。");
        }
    }
    ReplaceWith(temporary, target, file);
}

}  // namespace zudu::word
