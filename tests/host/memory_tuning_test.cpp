// The tunables cadhost starts itself with: the allocator's huge pages added to
// what the environment holds, unless the environment names that setting
// already (with any value a user gave it).
#include <gtest/gtest.h>

#include "memory_tuning.h"

namespace {

TEST(MemoryTuning, HugePagesAddedToTheTunablesUnlessNamed) {
  struct Case {
    const char* current;  // null: GLIBC_TUNABLES unset
    const char* expected;  // "": started as it is
  };
  const Case cases[] = {
      {nullptr, "glibc.malloc.hugetlb=1"},
      {"", "glibc.malloc.hugetlb=1"},
      {"glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
      {"glibc.malloc.hugetlbx=1", "glibc.malloc.hugetlbx=1:glibc.malloc.hugetlb=1"},
      {"glibc.malloc.hugetlb=1", ""},
      {"glibc.malloc.hugetlb=0", ""},
      {"glibc.malloc.check=3:glibc.malloc.hugetlb=2:glibc.malloc.tcache_count=0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current ? c.current : "(unset)");
    EXPECT_EQ(tunablesWithHugePages(c.current), c.expected);
  }
}

}  // namespace
