#include "engine/platform/heap_policy.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void KeepFreedHeapForReuse() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, kKeptFreeHeapBytes);
    // Grow the heap a megabyte at a time rather than by each request's size.
    mallopt(M_TOP_PAD, 1 << 20);
#endif
}

}  // namespace engine
