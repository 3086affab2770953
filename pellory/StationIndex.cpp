// The index of records by station.

#include "StationIndex.h"

// Trimming and upper-casing the prefix lets " k1" and "K1" of one group share a Group; the group
// number stays a separate part of the key.
std::pair<std::string, int> StationIndex::Key(const CString& prefix, int group) {
  CString folded = prefix;
  folded.Trim();
  folded.MakeUpper();
  return {std::string(folded.GetString()), group};
}

// operator[] creates the Group on first use; a chainage that is no finite number goes to
// `unordered`, where every look-up visits it.
void StationIndex::Add(const CString& prefix, double chainage, int group, int position) {
  Group& g = m_keys[Key(prefix, group)];
  if (std::isfinite(chainage))
    g.byChainage.emplace(chainage, position);
  else
    g.unordered.push_back(position);
}

void StationIndex::Remove(const CString& prefix, double chainage, int group, int position) {
  const auto key = m_keys.find(Key(prefix, group));
  if (key == m_keys.end()) return;
  Group& g = key->second;
  if (!std::isfinite(chainage)) {
    std::erase(g.unordered, position);
    return;
  }
  // Only the first entry with this exact chainage and position is erased, so a record added twice
  // needs two removals.
  for (auto [it, end] = g.byChainage.equal_range(chainage); it != end; ++it)
    if (it->second == position) {
      g.byChainage.erase(it);
      return;
    }
}
