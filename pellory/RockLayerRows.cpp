// Pairs of earthline records and the rows they give in a rock-layer table.

#include "RockLayerRows.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "PointForms.h"
#include "RecordPairs.h"
#include "StationIndex.h"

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

std::vector<RockLayerRow> BuildRockLayerRows(const earthline* records, int count, std::vector<RefusedPair>& refused,
                                             const RecordForm& form) {
  std::vector<RockLayerRow> rows;
  if (records == nullptr || count <= 0) return rows;
  rows.reserve(static_cast<size_t>(count));
  std::vector<bool> used(static_cast<size_t>(count), false);
  StationIndex index;  // by station and layer, made when a partner is not the next record
  bool indexed = false;
  earthline leftForm, rightForm;  // the pair's records in `form`
  for (int i = 0; i < count; ++i) {
    if (used[static_cast<size_t>(i)]) continue;
    used[static_cast<size_t>(i)] = true;
    const earthline& record = records[i];
    PairSide left, right;
    if (HasLeft(record)) left = {&record, i};
    if (HasRight(record)) right = {&record, i};
    if (left.record == nullptr && right.record == nullptr) continue;
    // A one-sided record's partner: the first later record of the same line
    // that holds the other side only (most often the next record).
    if (left.record == nullptr || right.record == nullptr) {
      const bool wantLeft = left.record == nullptr;
      auto fits = [&](int j) {
        const earthline& other = records[j];
        return j > i && !used[static_cast<size_t>(j)] && SameLine(record, other) &&
               (wantLeft ? HasLeft(other) && !HasRight(other) : HasRight(other) && !HasLeft(other));
      };
      int partner = i + 1 < count && fits(i + 1) ? i + 1 : -1;
      if (partner < 0) {
        if (!indexed) {
          for (int j = 0; j < count; ++j) index.Add(records[j].prefix, records[j].chainage, records[j].layer, j);
          indexed = true;
        }
        index.VisitNear(record.prefix, record.chainage, record.layer, [&](int j) {
          if ((partner < 0 || j < partner) && fits(j)) partner = j;
          return true;
        });
      }
      if (partner >= 0) {
        used[static_cast<size_t>(partner)] = true;
        (wantLeft ? left : right) = {&records[partner], partner};
      }
    }
    // The points in the table's form, from copies of the pair's records.
    const earthline* leftPoints = left.record;
    const earthline* rightPoints = right.record;
    if (form) {
      if (left.record != nullptr) {
        CopyCountedPoints(*left.record, leftForm);
        form(leftForm);
        leftPoints = &leftForm;
      }
      if (right.record == left.record) {
        rightPoints = leftPoints;
      } else if (right.record != nullptr) {
        CopyCountedPoints(*right.record, rightForm);
        form(rightForm);
        rightPoints = &rightForm;
      }
    }
    // An empty side is written with the head values of the side that has points.
    const PairSide& present = left.record != nullptr ? left : right;
    const SidePoints leftSide = PointsOf(leftPoints, true), rightSide = PointsOf(rightPoints, false);
    if (!leftSide.Fits() || !rightSide.Fits()) {
      refused.push_back({present.record, leftSide.count, rightSide.count, !leftSide.Fits(), !rightSide.Fits()});
      continue;
    }
    const double centreHeight = record.layer == 0 ? 0.0 : PairCentreHeight(leftPoints, rightPoints);
    AddRow(rows, left.record != nullptr ? left : present, true, leftSide, centreHeight);
    AddRow(rows, right.record != nullptr ? right : present, false, rightSide, centreHeight);
  }
  return rows;
}

namespace {

// The points of a record's side as a row holds them.
struct RowSide {
  const earthline* record;
  bool left;
  int Count() const { return std::clamp(left ? record->leftCount : record->rightCount, 0, kEarthPointsMax); }
  const EarthPoint* Points() const { return left ? record->left : record->right; }
  bool StartsAtCentre() const { return Count() > 0 && Points()[0].distance == 0.0; }
  // The first point may be a centre point the writer put in front: it lies
  // on the centre line, and the point after it (if any) does not.
  bool MayHaveCentrePoint() const { return StartsAtCentre() && (Count() == 1 || Points()[1].distance != 0.0); }
  bool CentreOnly() const { return Count() == 1 && StartsAtCentre(); }
  double FirstHeight() const { return Points()[0].height; }
};

// Takes the first point off a record's side.
void DropFirst(earthline& record, bool left) {
  const int n = RowSide{&record, left}.Count();
  EarthPoint* points = left ? record.left : record.right;
  std::copy(points + 1, points + n, points);
  points[n - 1] = EarthPoint{};
  (left ? record.leftCount : record.rightCount) = n - 1;
}

// A reading of a pair's rows: which sides start with the writer's centre point.
struct Reading {
  bool dropLeft = false, dropRight = false;
  bool operator==(const Reading&) const = default;
};

// The pair as the user entered it under a reading: the chosen sides' first
// points taken off.
void ApplyReading(earthline& left, earthline& right, const Reading& reading) {
  if (reading.dropLeft) DropFirst(left, true);
  if (reading.dropRight) DropFirst(right, false);
}

// Whether a side's first point is one the writer (or, under 高程, the
// palette) puts in front of a ground line's side: (0, 0), or the centre
// elevation followed by the points of a side entered as elevations.
bool GroundLineCentrePoint(const RowSide& side) {
  if (!side.MayHaveCentrePoint()) return false;
  const double h = side.FirstHeight();
  return h == 0.0 || (side.Count() > 1 && h == side.record->elevation);
}

// Whether the user rows are what the writer gives for the pair under a
// reading: each chosen side may start with the writer's point and that point
// is what the writer puts there for the points after it (on a rock layer the
// centre height v of what remains), and the sides are not both left empty.
bool UserRowsAllow(const earthline& left, const earthline& right, const Reading& reading) {
  earthline l = left, r = right;
  const RowSide ls{&l, true}, rs{&r, false};
  if (reading.dropLeft && !ls.MayHaveCentrePoint()) return false;
  if (reading.dropRight && !rs.MayHaveCentrePoint()) return false;
  if (left.layer == 0 && ((reading.dropLeft && !GroundLineCentrePoint(ls)) ||
                          (reading.dropRight && !GroundLineCentrePoint(rs))))
    return false;
  ApplyReading(l, r, reading);
  if (ls.Count() == 0 && rs.Count() == 0) return false;
  if (left.layer == 0) return true;
  const double v = PairCentreHeight(&l, &r);
  return (!reading.dropLeft || left.left[0].height == v) && (!reading.dropRight || right.right[0].height == v);
}

// The forms a design table may have been written in (PointForms.h), form f
// the one of FormBit(kForms[f][0], kForms[f][1]) == 1 << f.
constexpr int kForms[4][2] = {{kFromCentre, kHeightDifference},
                              {kFromPrevious, kHeightDifference},
                              {kFromCentre, kElevation},
                              {kFromPrevious, kElevation}};
static_assert(FormBit(kForms[3][0], kForms[3][1]) == 8u && FormBit(kForms[1][0], kForms[1][1]) == 2u);

bool SamePoints(const std::vector<EarthPoint>& row, const EarthPoint* points, int count) {
  if (count < 0 || row.size() != static_cast<size_t>(count)) return false;
  for (int k = 0; k < count; ++k)
    if (row[static_cast<size_t>(k)].distance != points[k].distance ||
        row[static_cast<size_t>(k)].height != points[k].height)
      return false;
  return true;
}

// The forms (bit f for kForms[f]) in which a store of the pair under the
// reading writes the design rows, to the last bit.
unsigned AgreeingForms(const earthline& left, const earthline& right, const Reading& reading,
                       const earthline& designLeft, const earthline& designRight) {
  earthline entered[2] = {left, right};
  ApplyReading(entered[0], entered[1], reading);
  unsigned forms = 0;
  for (unsigned f = 0; f < 4; ++f) {
    earthline converted[2] = {entered[0], entered[1]};
    for (earthline& record : converted) RecordToTableForm(record, kForms[f][0], kForms[f][1]);
    std::vector<RefusedPair> refused;
    const std::vector<RockLayerRow> rows = BuildRockLayerRows(converted, 2, refused);
    if (rows.size() == 2 && rows[0].left && !rows[1].left &&
        SamePoints(rows[0].points, designLeft.left, designLeft.leftCount) &&
        SamePoints(rows[1].points, designRight.right, designRight.rightCount))
      forms |= 1u << f;
  }
  return forms;
}

// The readings of a pair's rows in the order they are tried. On the ground
// line: both sides whose first point is the writer's; the left of them
// only; the right of them only; none. On a rock layer: every side whose
// first point may be the writer's; the empty sides (a centre point alone)
// only; none; the left side only; the right side only.
constexpr size_t kReadings = 5;
std::array<Reading, kReadings> ReadingsOf(const earthline& left, const earthline& right) {
  const RowSide l{&left, true}, r{&right, false};
  if (left.layer == 0) {
    const bool dropLeft = GroundLineCentrePoint(l), dropRight = GroundLineCentrePoint(r);
    const Reading none{false, false};
    return {Reading{dropLeft, dropRight}, Reading{dropLeft, false}, Reading{false, dropRight}, none, none};
  }
  return {Reading{l.MayHaveCentrePoint(), r.MayHaveCentrePoint()}, Reading{l.CentreOnly(), r.CentreOnly()},
          Reading{false, false}, Reading{true, false}, Reading{false, true}};
}

}  // namespace

unsigned RemoveCentrePoints(earthline& left, earthline& right, const earthline* designLeft,
                            const earthline* designRight) {
  const RowSide l{&left, true}, r{&right, false};
  // Rows the writer wrote start at the centre on both sides.
  if (!l.StartsAtCentre() || !r.StartsAtCentre()) return 0;
  const std::array<Reading, kReadings> readings = ReadingsOf(left, right);
  // With the design rows: the first reading that agrees with them in every
  // form that any reading agrees in, so that it is right whichever of those
  // forms the line was stored in; failing that, the first that agrees in one.
  if (designLeft != nullptr && designRight != nullptr) {
    std::array<unsigned, kReadings> forms{};
    unsigned any = 0;
    for (size_t i = 0; i < readings.size(); ++i) {
      // A reading equal to an earlier one agrees in the same forms, and the
      // earlier one is taken first.
      if (std::find(readings.begin(), readings.begin() + i, readings[i]) != readings.begin() + i) continue;
      if (UserRowsAllow(left, right, readings[i]))
        forms[i] = AgreeingForms(left, right, readings[i], *designLeft, *designRight);
      any |= forms[i];
    }
    if (any != 0) {
      size_t chosen = 0;
      while (chosen < forms.size() && forms[chosen] != any) ++chosen;
      if (chosen == forms.size()) chosen = 0;
      while (forms[chosen] == 0) ++chosen;
      ApplyReading(left, right, readings[chosen]);
      return forms[chosen];
    }
  }
  // Without them, or with design rows that no reading gives (rows another
  // program wrote): the user rows alone, the first reading (on a rock layer
  // failing that the empty sides); failing that, none.
  for (size_t i = 0; i < (left.layer == 0 ? 1u : 2u); ++i) {
    if (!(readings[i].dropLeft || readings[i].dropRight) || !UserRowsAllow(left, right, readings[i])) continue;
    ApplyReading(left, right, readings[i]);
    return 0;
  }
  return 0;
}

unsigned RemoveCentrePoints(EarthLineList& pairs, const EarthLineList* design) {
  const PairFinder designPairs = design != nullptr ? PairFinder(*design) : PairFinder();
  unsigned forms = kAllForms;
  for (INT_PTR i = 0; i + 1 < pairs.GetSize(); i += 2) {
    const earthline* designLeft = nullptr;
    const earthline* designRight = nullptr;
    if (design != nullptr) {
      const int at = designPairs.Find(pairs[i].prefix, pairs[i].chainage, pairs[i].layer, &pairs[i].detourNumber);
      if (at >= 0) {
        designLeft = &(*design)[at];
        designRight = &(*design)[at + 1];
      }
    }
    const unsigned pairForms = RemoveCentrePoints(pairs[i], pairs[i + 1], designLeft, designRight);
    pairs[i].forms = pairs[i + 1].forms = pairForms;
    forms &= pairForms;
  }
  return forms;
}
