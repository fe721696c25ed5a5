#include "platform/ini/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zudu::ini {
namespace {

namespace fs = std::filesystem;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The file a write lands in: the target of a symbolic link, else the name itself.
fs::path WriteTarget(const fs::path& fileName) {
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(fileName, error))) {
        fs::path target = fs::weakly_canonical(fileName, error);
        if (!error)
            return target;
    }
    return fileName;
}

// The permissions the written file gets: those of the existing file, or for a new file those
// that the user's file-creation mask gives (found by creating it empty, which a reader takes for
// an empty settings file, as it would the missing one).
std::optional<mode_t> TargetMode(const fs::path& target) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) {
        const bool readOnly = (status.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
        if (readOnly || !S_ISREG(status.st_mode))
            return std::nullopt;
        return status.st_mode & 07777;
    }
    FileDescriptor created(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (created.Get() < 0 || ::fstat(created.Get(), &status) != 0)
        return std::nullopt;
    return status.st_mode & 07777;
}

void SyncFolder(const fs::path& folder) {
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0)
        ::fsync(directory.Get());
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& fileName) {
    std::ifstream stream(fileName, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        return std::nullopt;
    return bytes;
}

bool ReplaceWholeFile(const std::filesystem::path& fileName, std::string_view bytes) {
    const fs::path target = WriteTarget(fileName);
    const auto mode = TargetMode(target);
    if (!mode)
        return false;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temporaryName = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor temporary(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (temporary.Get() < 0)
        return false;
    const bool written = ::fchmod(temporary.Get(), *mode) == 0 &&
                         WriteAll(temporary.Get(), bytes) && ::fsync(temporary.Get()) == 0;
    if (!temporary.Close() || !written || ::rename(temporaryName.c_str(), target.c_str()) != 0) {
        ::unlink(temporaryName.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace zudu::ini
