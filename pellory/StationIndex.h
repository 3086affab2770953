#pragma once
// Records found by their station without stepping through the whole list.
//
// Two records are of one station (IsSameStation) when their trimmed prefixes
// are equal without ASCII case and their chainages differ by less than
// kSameStationTolerance. The index keeps each record's position under its
// prefix so folded and a group number (the layer, or any number the caller
// groups by), ordered by chainage; a look-up visits the positions whose
// chainage lies within twice the tolerance, a superset of the records of the
// same station, which the caller checks exactly (IsSameStation and whatever
// else it compares). A look-up over n records takes log n plus the few
// records near the station. A chainage that is no finite number is compared
// with every record of its prefix and group (IsSameStation gives no answer
// by distance for it), and such records are visited by every look-up.

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "earthline.h"
#include "mfc/cstring.h"

class StationIndex {
 public:
  // Adds the record at `position` (any number the caller finds it by again).
  void Add(const CString& prefix, double chainage, int group, int position);
  // Takes out the record added with these values.
  void Remove(const CString& prefix, double chainage, int group, int position);
  // Calls visit(position) for each record added under this prefix and group
  // whose chainage is near this one (in no particular order); stops when
  // visit returns false.
  template <class Visit>
  void VisitNear(const CString& prefix, double chainage, int group, Visit visit) const {
    const auto key = m_keys.find(Key(prefix, group));
    if (key == m_keys.end()) return;
    const Group& g = key->second;
    for (int position : g.unordered)
      if (!visit(position)) return;
    const bool finite = std::isfinite(chainage);
    const double reach = 2.0 * kSameStationTolerance;
    auto it = finite ? g.byChainage.lower_bound(chainage - reach) : g.byChainage.begin();
    for (; it != g.byChainage.end() && (!finite || it->first <= chainage + reach); ++it)
      if (!visit(it->second)) return;
  }

 private:
  struct Group {
    std::multimap<double, int> byChainage;  // finite chainages
    std::vector<int> unordered;             // chainages that are no finite number
  };
  static std::pair<std::string, int> Key(const CString& prefix, int group);
  std::map<std::pair<std::string, int>, Group> m_keys;
};
