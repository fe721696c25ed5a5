#pragma once

// A system library opened at its first use and kept for the life of the process (the handles and
// global state it hands out live as long), so an idle program maps neither it nor all it pulls in.

#include <dlfcn.h>

namespace zudu::win {

class LazyLibrary {
  public:
    explicit LazyLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }

    // The library's function of that name, or null when the library or the function is missing.
    template <typename Function>
    Function Bound(const char* name) const {
        return handle_ != nullptr ? reinterpret_cast<Function>(dlsym(handle_, name)) : nullptr;
    }

  private:
    void* handle_;
};

}  // namespace zudu::win
