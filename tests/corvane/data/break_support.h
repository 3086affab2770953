#pragma once
// A row of a chainage-break table for the tests: `before` with its prefix,
// the break's length and the prefix after it.

#include "project/BreakTable.h"

namespace break_test {

inline BreakRecord Break(double before, double length, const char* prefixBefore, const char* prefixAfter) {
  BreakRecord r;
  r.before = before;
  r.length = length;
  SetBreakPrefixes(r, prefixBefore, prefixAfter);
  return r;
}

}  // namespace break_test
