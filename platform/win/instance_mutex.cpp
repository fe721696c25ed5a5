#include "platform/win/instance_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace zudu::win {

std::filesystem::path InstanceMutex::LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0' && std::filesystem::is_directory(runtime))
        return runtime;
    return std::filesystem::temp_directory_path();
}

InstanceMutex::InstanceMutex(const std::string& name) {
    // In the shared temporary folder the user's id keeps two users' instances apart.
    const std::string fileName = name + "-" + std::to_string(::getuid()) + ".lock";
    fd_ = ::open((LockFolder() / fileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return;  // nothing to lock with: like a mutex that could be created, the program runs
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        alreadyExists_ = true;
        Release();
    }
}

InstanceMutex::~InstanceMutex() {
    Release();
}

void InstanceMutex::Release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace zudu::win
