#include "platform/word/zip_package.h"

#include <libdeflate.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <system_error>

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
// field. The claimed size is checked against the file's before anything is allocated.
bool ReadStoredEntry(unzFile archive, std::uint64_t fileSize, ZipEntryRecord& record) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.compressed_size > fileSize) {
        return false;
    }
    if (unzOpenCurrentFile2(archive, nullptr, nullptr, 1) != UNZ_OK) {
        return false;
    }
    int localExtraSize = unzGetLocalExtrafield(archive, nullptr, 0);
    bool ok = localExtraSize >= 0;
    if (ok && localExtraSize > 0) {
        record.localExtra.resize(static_cast<std::size_t>(localExtraSize));
        ok = unzGetLocalExtrafield(archive, record.localExtra.data(),
                                   static_cast<unsigned>(localExtraSize)) == localExtraSize;
    }
    record.storedBytes.resize(static_cast<std::size_t>(info.compressed_size));
    std::size_t done = 0;
    while (ok && done < record.storedBytes.size()) {
        unsigned chunk = static_cast<unsigned>(
            std::min<std::size_t>(record.storedBytes.size() - done, 1u << 30));
        int read = unzReadCurrentFile(archive, record.storedBytes.data() + done, chunk);
        ok = read > 0;
        done += ok ? static_cast<std::size_t>(read) : 0;
    }
    return unzCloseCurrentFile(archive) == UNZ_OK && ok;
}

// The entry at the archive's current position, as the central directory and the local header
// describe it.
std::optional<PackagePart> ReadEntry(unzFile archive, std::uint64_t fileSize) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return std::nullopt;
    }
    PackagePart part;
    ZipEntryRecord record;
    part.name.resize(info.size_filename);
    record.centralExtra.resize(info.size_file_extra);
    record.comment.resize(info.size_file_comment);
    if (unzGetCurrentFileInfo64(archive, &info, part.name.data(), info.size_filename,
                                record.centralExtra.data(), info.size_file_extra,
                                record.comment.data(), info.size_file_comment) != UNZ_OK ||
        part.name.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    record.versionMadeBy = static_cast<std::uint16_t>(info.version);
    record.flags = static_cast<std::uint16_t>(info.flag);
    record.method = static_cast<std::uint16_t>(info.compression_method);
    record.dosTime = static_cast<std::uint32_t>(info.dosDate);
    record.crc = static_cast<std::uint32_t>(info.crc);
    record.size = info.uncompressed_size;
    record.internalAttributes = static_cast<std::uint16_t>(info.internal_fa);
    record.externalAttributes = static_cast<std::uint32_t>(info.external_fa);
    if (!ReadStoredEntry(archive, fileSize, record)) {
        return std::nullopt;
    }
    part.record = std::move(record);
    return part;
}

// Inflates an entry into exactly the size it declares, after checking that size against the
// bounds; data that would inflate to more fails instead of growing the buffer.
std::string Inflate(const PackagePart& part, const std::string& shownName) {
    const ZipEntryRecord& record = *part.record;
    auto fail = [&](const std::string& why) -> std::string {
        throw WordError(Damaged(shownName, "部件 " + part.name + " " + why));
    };
    if (record.flags & kFlagEncrypted) {
        fail("已加密");
    }
    if (record.size > kMaxPartSize ||
        (record.size > kRatioCheckedFrom &&
         record.size / kMaxInflateRatio > record.storedBytes.size())) {
        throw WordError("无法打开文件“" + shownName + "”：其部件 " + part.name + " 将占 " +
                        std::to_string(record.size >> 20) + " MB，超出文档所能容纳的大小。");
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

std::filesystem::path TemporaryBeside(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".saving-" + std::to_string(::getpid());
    return temporary;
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
ZipPackage ZipPackage::Read(const std::filesystem::path& file) {
    ZipPackage package;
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
    int status = unzGoToFirstFile(archive.file);
    for (; status == UNZ_OK; status = unzGoToNextFile(archive.file)) {
        std::optional<PackagePart> part = ReadEntry(archive.file, fileSize);
        if (!part) {
            throw WordError(Damaged(package.shownName_, "有一项无法读取"));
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
    std::filesystem::remove(temporary);
    zipFile archive = zipOpen64(temporary.c_str(), APPEND_STATUS_CREATE);
    if (!archive) {
        throw WordError("无法写入文件“" + file.filename().string() + "”。");
    }
    bool ok = true;
    for (const PackagePart& part : parts_) {
        ok = ok && WriteEntry(archive, part);
    }
    ok = zipClose(archive, archiveComment_.empty() ? nullptr : archiveComment_.c_str()) == ZIP_OK &&
         ok;
    if (!ok) {
        std::filesystem::remove(temporary);
        throw WordError("无法写入文件“" + file.filename().string() + "”（磁盘可能已满）。");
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
        part->content = Inflate(*part, shownName_);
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
