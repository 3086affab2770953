#pragma once
// How cadhost has the C library's allocator use memory (see memory_tuning.cpp).

#include <string>

// The value of GLIBC_TUNABLES that asks the allocator for huge pages, given
// the one in the environment now (null when unset): "" when nothing is to
// change (the setting is there already, with whatever value a user gave it).
std::string tunablesWithHugePages(const char* current);

// Called first thing in main: starts cadhost again with the tunables above
// when the environment lacks them (the allocator reads them only as a
// program starts). Returns only when cadhost is to go on as it is (the
// setting is there, the build's own allocator takes no such setting, or the
// start failed).
void tuneMemory(char** argv);
