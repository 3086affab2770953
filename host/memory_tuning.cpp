// cadhost's memory. A run touches hundreds of megabytes, and each first touch
// of a page costs the kernel a fault and a page of zeros. By default the C
// library's allocator maps a block of 128 KiB or more apart and unmaps it when
// it is freed (raising that bound only as such blocks come and go), and gives
// the top of its heap back at 128 KiB free, so a run that makes and drops its
// large blocks again and again (a picture's rows, a table's records, a
// drawing's text) touches fresh pages each time. Here blocks of up to 32 MiB
// come from the heap, and the heap keeps up to 32 MiB free at its top: 3 in
// 10 fewer page faults over the demo's workflow, with the same peak.
//
// The allocator's huge pages (glibc's tunable glibc.malloc.hugetlb=1) are
// not asked for: where the system hands back free memory to a host in large
// blocks (a virtual machine with free page reporting), the first touch of a
// 2 MB page costs far more than the 512 small ones it replaces, and every
// large run measured slower with them. The allocator reads the tunable as a
// program starts, so a user whose machine gains by it sets it in
// GLIBC_TUNABLES.
#include "memory_tuning.h"

#include <malloc.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

constexpr int kHeapBlockBytes = 32 << 20;

}  // namespace

void tuneMemory() {
  if (kOwnAllocator) return;
  mallopt(M_MMAP_THRESHOLD, kHeapBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kHeapBlockBytes);
}
