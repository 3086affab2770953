// The station of an earthline record.

#include "earthline.h"

#include <algorithm>
#include <cmath>

// Chainage is compared first, so prefixes are trimmed and compared only for chainages within the
// tolerance. For example, 40.26 and 40.265 can match, while 40.26 and 40.28 never do, whatever
// their prefixes.
bool IsSameStation(const CString& prefixA, double chainageA, const CString& prefixB, double chainageB) {
  if (std::fabs(chainageA - chainageB) >= kSameStationTolerance) return false;
  CString a = prefixA, b = prefixB;
  a.Trim();
  b.Trim();
  return a.CompareNoCase(b.GetString()) == 0;
}

void CopyCountedPoints(const earthline& from, earthline& to) {
  to.prefix = from.prefix;
  to.detourNumber = from.detourNumber;
  to.chainage = from.chainage;
  to.elevation = from.elevation;
  to.leftCount = from.leftCount;
  to.rightCount = from.rightCount;
  to.layer = from.layer;
  to.rockType = from.rockType;
  to.forms = from.forms;
  // A negative count copies no points, and a count above kEarthPointsMax copies only the 100
  // points each array holds.
  std::copy_n(from.left, std::clamp(from.leftCount, 0, kEarthPointsMax), to.left);
  std::copy_n(from.right, std::clamp(from.rightCount, 0, kEarthPointsMax), to.right);
}
