// cadhost's memory. A run touches hundreds of megabytes for the first time
// (drawings, tables, pictures), and each first touch of a 4 KB page costs
// the kernel a fault. The C library's allocator can back its heap and its
// large blocks with 2 MB pages where the system gives them on request (its
// tunable glibc.malloc.hugetlb=1): one fault then serves what took 512. The
// allocator reads its tunables only as a program starts, from the environment,
// so cadhost starts itself once more with the tunable set when it is not;
// nothing is for a user to set up. A sanitizer build has an allocator of its
// own and is left as it is.
#include "memory_tuning.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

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

constexpr std::string_view kHugePages = "glibc.malloc.hugetlb";

}  // namespace

std::string tunablesWithHugePages(const char* current) {
  const std::string_view now = current ? current : "";
  // Tunables are "name=value" items joined by ':'.
  for (size_t at = 0; at <= now.size();) {
    size_t end = now.find(':', at);
    if (end == std::string_view::npos) end = now.size();
    const std::string_view item = now.substr(at, end - at);
    if (item.substr(0, item.find('=')) == kHugePages) return "";
    at = end + 1;
  }
  std::string tunables(now);
  if (!tunables.empty()) tunables += ':';
  tunables += kHugePages;
  tunables += "=1";
  return tunables;
}

void tuneMemory(char** argv) {
  if (kOwnAllocator || !argv || !argv[0]) return;
  const char* current = std::getenv("GLIBC_TUNABLES");
  const bool wasSet = current != nullptr;
  const std::string before = wasSet ? current : "";
  const std::string tunables = tunablesWithHugePages(current);
  if (tunables.empty()) return;
  if (setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0) return;
  execv("/proc/self/exe", argv);
  // Not started again: go on as it is, with the environment as it was.
  if (wasSet) setenv("GLIBC_TUNABLES", before.c_str(), 1);
  else unsetenv("GLIBC_TUNABLES");
}
