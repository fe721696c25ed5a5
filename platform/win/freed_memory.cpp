#include "platform/win/freed_memory.h"

#include <malloc.h>

namespace zudu::win {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace zudu::win
