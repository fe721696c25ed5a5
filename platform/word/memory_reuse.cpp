#include "platform/word/memory_reuse.h"

#include <malloc.h>

namespace zudu::word {
namespace {

// Blocks below this come from the heap and are reused after they are freed. It is the largest
// value the C library accepts on 64-bit systems; only a story's text reservation of a very long
// document lies above it, and of that only the pages written are ever taken.
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
// Free memory at the top of the heap is given back to the system only beyond this much: enough
// for what a long document (a 20 MB document part) takes while it is open.
constexpr int kFreeMemoryKept = 128 * 1024 * 1024;

}  // namespace

void KeepFreedMemoryForTheNextDocument() {
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kFreeMemoryKept);
}

}  // namespace zudu::word
