#pragma once
// How cadhost has the C library's allocator use memory (see memory_tuning.cpp).

// Called first thing in main: blocks of up to 32 MiB come from the
// allocator's heap and go back to it when freed, where they are taken again
// without a fresh page being touched. Nothing for a build whose allocator is
// its own (the sanitizers').
void tuneMemory();
