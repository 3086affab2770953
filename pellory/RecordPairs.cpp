// The record list in left/right pairs.

#include "RecordPairs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "InputTexts.h"

namespace {

CString Trimmed(const CString& text) {
  CString t = text;
  t.Trim();
  return t;
}

// Detour numbers are compared with blanks trimmed, so " 3" and "3" are one place.
bool SamePlace(const earthline& a, const earthline& b) {
  return IsSameStation(a.prefix, a.chainage, b.prefix, b.chainage) && a.layer == b.layer &&
         Trimmed(a.detourNumber) == Trimmed(b.detourNumber);
}

// A count of zero or less means no points, so a record with none on either side is neither
// left-only nor right-only.
bool LeftOnly(const earthline& r) { return r.leftCount > 0 && r.rightCount <= 0; }
bool RightOnly(const earthline& r) { return r.rightCount > 0 && r.leftCount <= 0; }

}  // namespace

// Only the place and head values are copied; the points stay as a default earthline holds them.
earthline EmptyPartnerOf(const earthline& record) {
  earthline empty;
  empty.prefix = record.prefix;
  empty.detourNumber = record.detourNumber;
  empty.chainage = record.chainage;
  empty.elevation = record.elevation;
  empty.layer = record.layer;
  empty.rockType = record.rockType;
  return empty;
}

// Rebuilds the list so that each even index holds a left record and the next index holds its right
// partner. Each new record is first planned as a Step and copied only at the end. A two-sided
// record is split in two. A one-sided record takes the first later untaken record at the same
// place that holds only the other side, or else an empty partner.
void MakePairs(EarthLineList& list) {
  const int n = static_cast<int>(list.GetSize());
  // What each new record is: a record of the list as it is, one side of a
  // record holding both, or the empty partner of a record.
  enum class Take { kWhole, kLeftOf, kRightOf, kEmptyOf };
  struct Step {
    Take take;
    int from;
  };
  std::vector<Step> steps;
  steps.reserve(static_cast<size_t>(n) + 2);
  // A record taken as an earlier record's partner is skipped when the loop reaches it.
  std::vector<bool> taken(static_cast<size_t>(n), false);
  StationIndex index;  // by station and layer, made when a partner is not the next record
  bool indexed = false;
  for (int i = 0; i < n; ++i) {
    if (taken[static_cast<size_t>(i)]) continue;
    taken[static_cast<size_t>(i)] = true;
    const earthline& r = list[i];
    if (r.leftCount > 0 && r.rightCount > 0) {
      steps.push_back({Take::kLeftOf, i});
      steps.push_back({Take::kRightOf, i});
      continue;
    }
    // A record with no points on either side counts as a left and looks for a right-only partner.
    const bool right = RightOnly(r);
    auto fits = [&](int j) {
      return j > i && !taken[static_cast<size_t>(j)] && SamePlace(list[j], r) &&
             (right ? LeftOnly(list[j]) : RightOnly(list[j]));
    };
    // The first later record that fits: most often the next one.
    int partner = i + 1 < n && fits(i + 1) ? i + 1 : -1;
    if (partner < 0) {
      // The index covers the whole list and is built once, only when a next record fails to fit,
      // so an already paired list never builds it.
      if (!indexed) {
        for (int j = 0; j < n; ++j) index.Add(list[j].prefix, list[j].chainage, list[j].layer, j);
        indexed = true;
      }
      index.VisitNear(r.prefix, r.chainage, r.layer, [&](int j) {
        // The smallest fitting index is kept, whatever order VisitNear visits in.
        if ((partner < 0 || j < partner) && fits(j)) partner = j;
        return true;
      });
    }
    if (partner >= 0) taken[static_cast<size_t>(partner)] = true;
    const Step other = partner >= 0 ? Step{Take::kWhole, partner} : Step{Take::kEmptyOf, i};
    // A right-only record goes second: the list R@0, L@1 yields the steps Whole 1, Whole 0.
    steps.push_back(right ? other : Step{Take::kWhole, i});
    steps.push_back(right ? Step{Take::kWhole, i} : other);
  }
  // A list in pairs already stays as it is, without a copy.
  bool same = steps.size() == static_cast<size_t>(n);
  for (size_t k = 0; k < steps.size() && same; ++k)
    same = steps[k].take == Take::kWhole && steps[k].from == static_cast<int>(k);
  if (same) return;
  // The records are built in a separate vector because the steps read from the old list, and
  // writing in place would overwrite sources still needed.
  std::vector<earthline> paired(steps.size());
  for (size_t k = 0; k < steps.size(); ++k) {
    const earthline& from = list[steps[k].from];
    switch (steps[k].take) {
      case Take::kWhole: paired[k] = from; break;
      case Take::kLeftOf: paired[k] = from; paired[k].rightCount = 0; break;
      case Take::kRightOf: paired[k] = from; paired[k].leftCount = 0; break;
      case Take::kEmptyOf: paired[k] = EmptyPartnerOf(from); break;
    }
  }
  list.SetSize(static_cast<INT_PTR>(paired.size()));
  for (size_t k = 0; k < paired.size(); ++k) list[static_cast<INT_PTR>(k)] = std::move(paired[k]);
}

int FindPair(const EarthLineList& list, const CString& prefix, double chainage, int layer, const CString* detour) {
  // Only even indices, the pair heads, are scanned, so a trailing odd record never matches. A null
  // detour matches any detour number.
  const CString wanted = detour ? Trimmed(*detour) : CString();
  for (INT_PTR i = 0; i + 1 < list.GetSize(); i += 2) {
    const earthline& r = list[i];
    if (!IsSameStation(r.prefix, r.chainage, prefix, chainage) || r.layer != layer) continue;
    if (detour && Trimmed(r.detourNumber) != wanted) continue;
    return static_cast<int>(i);
  }
  return -1;
}

// The index is keyed by pair number (record index / 2); Find doubles the pair number back to the
// head's record index.
PairFinder::PairFinder(const EarthLineList& list) {
  m_heads.reserve(static_cast<size_t>(list.GetSize() / 2));
  for (INT_PTR i = 0; i + 1 < list.GetSize(); i += 2) Set(static_cast<int>(i), list[i]);
}

int PairFinder::Find(const CString& prefix, double chainage, int layer, const CString* detour) const {
  const CString wanted = detour ? Trimmed(*detour) : CString();
  int found = -1;
  m_index.VisitNear(prefix, chainage, layer, [&](int pair) {
    // Pairs that are not before the best match so far are passed over, so the lowest pair wins, as
    // in FindPair.
    if (found >= 0 && pair >= found) return true;
    const Head& h = m_heads[static_cast<size_t>(pair)];
    if (IsSameStation(h.prefix, h.chainage, prefix, chainage) && h.layer == layer && (!detour || h.detour == wanted))
      found = pair;
    return true;
  });
  return found < 0 ? -1 : 2 * found;
}

// Call this after a pair's head changes. The old key is removed before the new one is added, so
// the pair is no longer found under its old place.
void PairFinder::Set(int at, const earthline& left) {
  const size_t pair = static_cast<size_t>(at / 2);
  if (pair < m_heads.size()) {
    const Head& old = m_heads[pair];
    m_index.Remove(old.prefix, old.chainage, old.layer, static_cast<int>(pair));
  } else {
    m_heads.resize(pair + 1);
  }
  m_heads[pair] = {left.prefix, Trimmed(left.detourNumber), left.chainage, left.layer};
  m_index.Add(left.prefix, left.chainage, left.layer, static_cast<int>(pair));
}

int PairInsertIndex(const EarthLineList& list, double chainage, int layer) {
  // The key orders pairs by chainage, then layer, and a new pair goes after each pair within 0.001
  // of its key. Example: chainage 100, layer 2 gives 100.02, which stops before a pair at 100,
  // layer 3 (100.03).
  const double key = chainage + 0.01 * layer;
  INT_PTR i = 0;
  for (; i + 1 < list.GetSize(); i += 2)
    if (list[i].chainage + 0.01 * list[i].layer > key + 0.001) break;
  return static_cast<int>(i);
}

void InsertPair(EarthLineList& list, int at, const earthline& left, const earthline& right) {
  // The right record is inserted first and then the left at the same index, which leaves left at
  // `at` and right at at + 1.
  at = std::clamp(at, 0, static_cast<int>(list.GetSize()));
  list.InsertAt(at, right, 1);
  list.InsertAt(at, left, 1);
}

void SortPairs(EarthLineList& list, double layerWeight) {
  const int pairs = static_cast<int>(list.GetSize() / 2);
  std::vector<int> order(static_cast<size_t>(pairs));
  for (int p = 0; p < pairs; ++p) order[static_cast<size_t>(p)] = p;
  std::vector<double> keys(static_cast<size_t>(pairs));
  for (int p = 0; p < pairs; ++p) keys[static_cast<size_t>(p)] = list[2 * p].chainage + layerWeight * list[2 * p].layer;
  // The stable sort keeps pairs with equal keys in their order; order[p] names the old pair that
  // goes to place p.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
  // The pairs are moved in place, each cycle of the order with one pair
  // aside (an odd record stays last): no copy of the list.
  std::vector<bool> placed(static_cast<size_t>(pairs), false);
  // Example with order 2, 0, 1: pair 0 is set aside, place 0 takes pair 2, place 2 takes pair 1,
  // and the cycle returns to 0, so place 1 takes the saved pair 0.
  for (int start = 0; start < pairs; ++start) {
    if (placed[static_cast<size_t>(start)] || order[static_cast<size_t>(start)] == start) continue;
    earthline left = std::move(list[2 * start]), right = std::move(list[2 * start + 1]);
    int at = start;
    for (;;) {
      placed[static_cast<size_t>(at)] = true;
      const int from = order[static_cast<size_t>(at)];
      if (from == start) break;
      list[2 * at] = std::move(list[2 * from]);
      list[2 * at + 1] = std::move(list[2 * from + 1]);
      at = from;
    }
    list[2 * at] = std::move(left);
    list[2 * at + 1] = std::move(right);
  }
}

// Gives one station text per distinct station, in the order in which their pairs first appear.
void StationTexts(const EarthLineList& list, CStringArray& out) {
  out.RemoveAll();
  // Every record before a pair's first is looked up, whatever its layer.
  StationIndex earlier;
  for (INT_PTR i = 0; i < list.GetSize(); i += 2) {
    const earthline& r = list[i];
    bool seen = false;
    // Layer 0 is used for every key, so all layers of one station share it; the callback returns
    // false once a match is seen.
    earlier.VisitNear(r.prefix, r.chainage, 0, [&](int j) {
      seen = IsSameStation(list[j].prefix, list[j].chainage, r.prefix, r.chainage);
      return !seen;
    });
    if (!seen) out.Add(StationText(r.prefix, r.chainage));
    // Both records of a pair enter the index only after the check, so a pair never matches itself.
    for (INT_PTR j = i; j < i + 2 && j < list.GetSize(); ++j)
      earlier.Add(list[j].prefix, list[j].chainage, 0, static_cast<int>(j));
  }
}
