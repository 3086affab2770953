// Pairs of earthline records and the rows they give in a rock-layer table.

#include "RockLayerRows.h"

#include <algorithm>
#include <cmath>

#include "RecordPairs.h"

namespace {

bool HasLeft(const earthline& r) { return r.leftCount > 0; }
bool HasRight(const earthline& r) { return r.rightCount > 0; }

CString Trimmed(CString text) {
  text.Trim();
  return text;
}

// The same station, layer and detour section.
bool SameLine(const earthline& a, const earthline& b) {
  return IsSameStation(a.prefix, a.chainage, b.prefix, b.chainage) && a.layer == b.layer &&
         Trimmed(a.detourNumber) == Trimmed(b.detourNumber);
}

// One side of a pair: the record it comes from (null for an empty side) and
// that record's position.
struct PairSide {
  const earthline* record = nullptr;
  int id = 0;
};

// The points of one side of a pair (none for an empty side) and whether its
// row needs the centre point in front of them.
struct SidePoints {
  const EarthPoint* points = nullptr;
  int count = 0;
  bool centre = true;
  bool Fits() const { return count + (centre ? 1 : 0) <= kEarthPointsMax; }
};

SidePoints PointsOf(const earthline* side, bool left) {
  SidePoints s;
  if (side == nullptr) return s;
  s.count = left ? side->leftCount : side->rightCount;
  s.points = left ? side->left : side->right;
  s.centre = s.count <= 0 || s.points[0].distance != 0.0;
  return s;
}

// Adds the row of one side of a pair; `head` gives the row its head values
// and `id`, `side` its points.
void AddRow(std::vector<RockLayerRow>& rows, const PairSide& head, bool left, const SidePoints& side,
            double centreHeight) {
  RockLayerRow row;
  row.id = head.id;
  row.record = head.record;
  row.left = left;
  row.points.reserve(static_cast<size_t>(std::max(side.count, 0)) + 1);
  if (side.centre) row.points.push_back({0.0, centreHeight});
  for (int k = 0; k < side.count; ++k) row.points.push_back(side.points[k]);
  rows.push_back(std::move(row));
}

}  // namespace

double PairCentreHeight(const earthline* leftRecord, const earthline* rightRecord) {
  const bool hasLeft = leftRecord != nullptr && HasLeft(*leftRecord);
  const bool hasRight = rightRecord != nullptr && HasRight(*rightRecord);
  if (!hasLeft && !hasRight) return 0.0;
  if (!hasRight) return leftRecord->left[0].height;
  if (!hasLeft) return rightRecord->right[0].height;
  const double d0 = leftRecord->left[0].distance, h0 = leftRecord->left[0].height;
  const double dR = rightRecord->right[0].distance, hR = rightRecord->right[0].height;
  const double nearer = std::fabs(d0) <= std::fabs(dR) ? h0 : hR;
  const double span = d0 + dR;
  if (span == 0.0) return nearer;
  const double v = h0 + (hR - h0) * d0 / span;
  return std::isfinite(v) ? v : nearer;
}

std::vector<RockLayerRow> BuildRockLayerRows(const earthline* records, int count, std::vector<RefusedPair>& refused) {
  std::vector<RockLayerRow> rows;
  if (records == nullptr || count <= 0) return rows;
  std::vector<bool> used(static_cast<size_t>(count), false);
  for (int i = 0; i < count; ++i) {
    if (used[static_cast<size_t>(i)]) continue;
    used[static_cast<size_t>(i)] = true;
    const earthline& record = records[i];
    PairSide left, right;
    if (HasLeft(record)) left = {&record, i};
    if (HasRight(record)) right = {&record, i};
    if (left.record == nullptr && right.record == nullptr) continue;
    // A one-sided record's partner: the first later record of the same line
    // that holds the other side only.
    for (int j = i + 1; j < count && (left.record == nullptr || right.record == nullptr); ++j) {
      const earthline& other = records[j];
      if (used[static_cast<size_t>(j)] || !SameLine(record, other)) continue;
      if (left.record == nullptr && HasLeft(other) && !HasRight(other)) {
        left = {&other, j};
        used[static_cast<size_t>(j)] = true;
      } else if (right.record == nullptr && HasRight(other) && !HasLeft(other)) {
        right = {&other, j};
        used[static_cast<size_t>(j)] = true;
      }
    }
    // An empty side is written with the head values of the side that has points.
    const PairSide& present = left.record != nullptr ? left : right;
    const SidePoints leftPoints = PointsOf(left.record, true), rightPoints = PointsOf(right.record, false);
    if (!leftPoints.Fits() || !rightPoints.Fits()) {
      refused.push_back({present.record, leftPoints.count, rightPoints.count, !leftPoints.Fits(), !rightPoints.Fits()});
      continue;
    }
    const double centreHeight = record.layer == 0 ? 0.0 : PairCentreHeight(left.record, right.record);
    AddRow(rows, left.record != nullptr ? left : present, true, leftPoints, centreHeight);
    AddRow(rows, right.record != nullptr ? right : present, false, rightPoints, centreHeight);
  }
  return rows;
}

namespace {

// The points of a record's side as a row holds them.
struct RowSide {
  earthline* record;
  bool left;
  int Count() const { return std::clamp(left ? record->leftCount : record->rightCount, 0, kEarthPointsMax); }
  EarthPoint* Points() const { return left ? record->left : record->right; }
  bool StartsAtCentre() const { return Count() > 0 && Points()[0].distance == 0.0; }
  // The first point may be a centre point the writer put in front: it lies
  // on the centre line, and the point after it (if any) does not.
  bool MayHaveCentrePoint() const { return StartsAtCentre() && (Count() == 1 || Points()[1].distance != 0.0); }
  bool CentreOnly() const { return Count() == 1 && StartsAtCentre(); }
  double FirstHeight() const { return Points()[0].height; }
  void DropFirst() {
    const int n = Count();
    std::copy(Points() + 1, Points() + n, Points());
    Points()[n - 1] = EarthPoint{};
    (left ? record->leftCount : record->rightCount) = n - 1;
  }
};

// Whether the rows of a rock-layer pair are what the writer gives for the
// pair with the first points of the chosen sides taken off: the sides left
// not both empty, and each chosen side's first point the centre height of
// what remains.
bool WriterCentrePoints(const earthline& left, const earthline& right, bool dropLeft, bool dropRight) {
  earthline l = left, r = right;
  RowSide ls{&l, true}, rs{&r, false};
  if (dropLeft) ls.DropFirst();
  if (dropRight) rs.DropFirst();
  if (ls.Count() == 0 && rs.Count() == 0) return false;
  const double v = PairCentreHeight(&l, &r);
  return (!dropLeft || left.left[0].height == v) && (!dropRight || right.right[0].height == v);
}

// Whether the design table says that a side's first point is the writer's:
// its second point's height is the user row's as it stands. A point the user
// entered on the centre line is, with 相对前点 and 高差, summed into the
// heights after it; the writer's centre point never is.
bool DesignShowsWriterPoint(const RowSide& user, const earthline* design) {
  if (design == nullptr || user.Count() < 2) return false;
  const int count = user.left ? design->leftCount : design->rightCount;
  const EarthPoint* points = user.left ? design->left : design->right;
  return count == user.Count() && points[1].height == user.Points()[1].height;
}

}  // namespace

void RemoveCentrePoints(earthline& left, earthline& right, const earthline* designLeft,
                        const earthline* designRight) {
  RowSide l{&left, true}, r{&right, false};
  // Rows the writer wrote start at the centre on both sides.
  if (!l.StartsAtCentre() || !r.StartsAtCentre()) return;
  bool dropLeft = false, dropRight = false;
  if (left.layer == 0) {
    auto centrePoint = [](const RowSide& side) {
      if (!side.MayHaveCentrePoint()) return false;
      const double h = side.FirstHeight();
      return h == 0.0 || (side.Count() > 1 && h == side.record->elevation);
    };
    dropLeft = centrePoint(l);
    dropRight = centrePoint(r);
    if (dropLeft && dropRight && l.Count() == 1 && r.Count() == 1) return;
  } else {
    // The readings tried in turn: every side that may start with the
    // writer's centre point; the empty sides alone; the sides the design
    // table shows with the writer's point (when a user's point on the centre
    // line on one side has the height the writer gave the other).
    const bool readings[3][2] = {{l.MayHaveCentrePoint(), r.MayHaveCentrePoint()},
                                 {l.CentreOnly(), r.CentreOnly()},
                                 {l.MayHaveCentrePoint() && DesignShowsWriterPoint(l, designLeft),
                                  r.MayHaveCentrePoint() && DesignShowsWriterPoint(r, designRight)}};
    bool found = false;
    for (const auto& reading : readings) {
      if (!(reading[0] || reading[1]) || !WriterCentrePoints(left, right, reading[0], reading[1])) continue;
      dropLeft = reading[0];
      dropRight = reading[1];
      found = true;
      break;
    }
    if (!found) return;
  }
  if (dropLeft) l.DropFirst();
  if (dropRight) r.DropFirst();
}

void RemoveCentrePoints(EarthLineList& pairs, const EarthLineList* design) {
  for (INT_PTR i = 0; i + 1 < pairs.GetSize(); i += 2) {
    const earthline* designLeft = nullptr;
    const earthline* designRight = nullptr;
    if (design != nullptr) {
      const int at = FindPair(*design, pairs[i].prefix, pairs[i].chainage, pairs[i].layer, &pairs[i].detourNumber);
      if (at >= 0) {
        designLeft = &(*design)[at];
        designRight = &(*design)[at + 1];
      }
    }
    RemoveCentrePoints(pairs[i], pairs[i + 1], designLeft, designRight);
  }
}
