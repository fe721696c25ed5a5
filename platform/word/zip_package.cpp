#include "platform/word/zip_package.h"

#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/word/word_error.h"

namespace zudu::word {
namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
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
        throw WordError("The file \"" + shownName.filename().string() + "\" cannot be written (" +
                        error.message() + ").");
    }
}

}  // namespace

bool LooksLikeZip(const std::string& firstBytes) {
    // A local file header, or the end record of an archive without entries.
    return firstBytes.size() >= 4 && (firstBytes.compare(0, 4, "PK\x03\x04") == 0 ||
                                      firstBytes.compare(0, 4, "PK\x05\x06") == 0);
}

ZipPackage ZipPackage::Read(const std::filesystem::path& file) {
    int errorCode = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &errorCode));
    if (!archive) {
        throw WordError("The file \"" + file.filename().string() +
                        "\" is damaged and cannot be opened (" + ZipErrorText(errorCode) + ").");
    }
    ZipPackage package;
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
            throw WordError("The file \"" + file.filename().string() +
                            "\" is damaged and cannot be opened.");
        }
        PackagePart part;
        part.name = stat.name;
        part.compressed = !(stat.valid & ZIP_STAT_COMP_METHOD) || stat.comp_method != ZIP_CM_STORE;
        part.bytes.resize(static_cast<std::size_t>(stat.size));
        zip_file_t* entry = zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0);
        zip_int64_t read = entry ? zip_fread(entry, part.bytes.data(), stat.size) : -1;
        if (entry) {
            zip_fclose(entry);
        }
        if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
            throw WordError("The file \"" + file.filename().string() +
                            "\" is damaged and cannot be opened (part " + part.name +
                            " cannot be read).");
        }
        package.parts_.push_back(std::move(part));
    }
    return package;
}

void ZipPackage::Write(const std::filesystem::path& file) const {
    std::filesystem::path target = RealTarget(file);
    std::filesystem::path temporary = TemporaryBeside(target);
    std::filesystem::remove(temporary);
    int errorCode = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_EXCL, &errorCode);
    if (!archive) {
        throw WordError("The file \"" + file.filename().string() + "\" cannot be written (" +
                        ZipErrorText(errorCode) + ").");
    }
    auto fail = [&](const std::string& what) {
        zip_discard(archive);
        std::filesystem::remove(temporary);
        throw WordError("The file \"" + file.filename().string() + "\" cannot be written (" + what +
                        ").");
    };
    for (const PackagePart& part : parts_) {
        zip_source_t* source = zip_source_buffer(archive, part.bytes.data(), part.bytes.size(), 0);
        if (!source) {
            fail(zip_strerror(archive));
        }
        zip_int64_t index = zip_file_add(archive, part.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            fail(zip_strerror(archive));
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 part.compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) {
        fail(zip_strerror(archive));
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

std::string* ZipPackage::Bytes(std::string_view name) {
    for (PackagePart& part : parts_) {
        if (part.name == name) {
            return &part.bytes;
        }
    }
    return nullptr;
}

void ZipPackage::Put(std::string name, std::string bytes) {
    if (std::string* existing = Bytes(name)) {
        *existing = std::move(bytes);
        return;
    }
    parts_.push_back({std::move(name), std::move(bytes), true});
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
            throw WordError("The file \"" + file.filename().string() + "\" cannot be written.");
        }
    }
    ReplaceWith(temporary, target, file);
}

}  // namespace zudu::word
