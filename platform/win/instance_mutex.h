#pragma once

// The role of a named mutex that marks a running instance of the program. It is a lock file
// named after the mutex in the user's runtime folder ($XDG_RUNTIME_DIR, else the temporary
// folder), held with flock: the lock belongs to the open file, so it goes with the process that
// holds it, also when that process crashes, and a stale file never blocks the next start.

#include <filesystem>
#include <string>

namespace zudu::win {

class InstanceMutex {
  public:
    // Opens and locks the file of `name`. AlreadyExists() tells whether another holder has it.
    explicit InstanceMutex(const std::string& name);
    ~InstanceMutex();
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

    // The mutex is held by someone else (ERROR_ALREADY_EXISTS); this object holds nothing.
    bool AlreadyExists() const { return alreadyExists_; }
    // Gives up the lock; the destructor does it too.
    void Release();

    static std::filesystem::path LockFolder();

  private:
    int fd_ = -1;
    bool alreadyExists_ = false;
};

}  // namespace zudu::win
