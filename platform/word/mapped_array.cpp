#include "platform/word/mapped_array.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace zudu::word::mapped_memory {
namespace {

std::size_t WholePages(std::size_t bytes) {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace

void* Map(std::size_t bytes) {
    void* pages = ::mmap(nullptr, WholePages(bytes), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return pages;
}

void* Remap(void* pages, std::size_t oldBytes, std::size_t newBytes) {
    void* moved = ::mremap(pages, WholePages(oldBytes), WholePages(newBytes), MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return moved;
}

void Unmap(void* pages, std::size_t bytes) {
    ::munmap(pages, WholePages(bytes));
}

}  // namespace zudu::word::mapped_memory
