// The rows a rock-layer table receives for a record list: sides paired by
// station, layer and detour (not by their place in the list), empty sides
// written as a centre point, the centre height of a rock-layer pair, the
// pairs left out for a side too long for its row, and the centre points taken
// off again when the rows are read back.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PointForms.h"
#include "RockLayerRows.h"
#include "tables_support.h"

namespace {

using pellorytest::Points;
using pellorytest::Record;

// A row as the test compares it.
struct Row {
  int id;
  const char* side;  // "左" or "右"
  double chainage;
  int layer;
  std::string detour;
  Points points;
  // Points compared within 1e-12.
  bool operator==(const Row& o) const {
    if (id != o.id || std::string(side) != o.side || chainage != o.chainage || layer != o.layer ||
        detour != o.detour || points.size() != o.points.size())
      return false;
    for (size_t k = 0; k < points.size(); ++k)
      if (std::fabs(points[k].first - o.points[k].first) > 1e-12 ||
          std::fabs(points[k].second - o.points[k].second) > 1e-12)
        return false;
    return true;
  }
};

std::ostream& operator<<(std::ostream& out, const Row& r) {
  out << "{id " << r.id << " " << r.side << " " << r.chainage << " layer " << r.layer << " detour '" << r.detour
      << "' points";
  for (const auto& p : r.points) out << " (" << p.first << ", " << p.second << ")";
  return out << "}";
}

std::vector<Row> RowsOf(const std::vector<earthline>& records, std::vector<RefusedPair>& refused) {
  std::vector<Row> out;
  for (const RockLayerRow& r : BuildRockLayerRows(records.data(), static_cast<int>(records.size()), refused)) {
    Row row{r.id, r.left ? "左" : "右", r.record->chainage, r.record->layer, r.record->detourNumber.GetString(), {}};
    for (const EarthPoint& p : r.points) row.points.emplace_back(p.distance, p.height);
    out.push_back(row);
  }
  return out;
}

const Points kLeft = {{2.5, 0.3}, {5.0, -0.1}};
const Points kRight = {{3.0, 0.2}};
const Points kNone = {};

TEST(RockLayerRows, SidesArePairedByStationLayerAndDetour) {
  struct Case {
    const char* name;
    std::vector<earthline> records;
    std::vector<Row> rows;
  };
  const std::vector<Case> cases = {
      {"a left record and its right partner",
       {Record(100, 0, kLeft, kNone), Record(100, 0, kNone, kRight)},
       {{0, "左", 100, 0, "", {{0, 0}, {2.5, 0.3}, {5.0, -0.1}}}, {1, "右", 100, 0, "", {{0, 0}, {3.0, 0.2}}}}},
      // The empty right side is written as its centre point; the next station keeps its own rows.
      {"an empty right side",
       {Record(100, 0, kLeft, kNone), Record(100, 0, kNone, kNone), Record(120, 0, kLeft, kNone),
        Record(120, 0, kNone, kRight)},
       {{0, "左", 100, 0, "", {{0, 0}, {2.5, 0.3}, {5.0, -0.1}}},
        {0, "右", 100, 0, "", {{0, 0}}},
        {2, "左", 120, 0, "", {{0, 0}, {2.5, 0.3}, {5.0, -0.1}}},
        {3, "右", 120, 0, "", {{0, 0}, {3.0, 0.2}}}}},
      {"a right side without a left record",
       {Record(100, 0, kNone, kRight), Record(120, 0, kLeft, kNone)},
       {{0, "左", 100, 0, "", {{0, 0}}},
        {0, "右", 100, 0, "", {{0, 0}, {3.0, 0.2}}},
        {1, "左", 120, 0, "", {{0, 0}, {2.5, 0.3}, {5.0, -0.1}}},
        {1, "右", 120, 0, "", {{0, 0}}}}},
      {"a pair without points writes nothing", {Record(100, 0, kNone, kNone), Record(100, 0, kNone, kNone)}, {}},
      {"one record with both sides",
       {Record(100, 0, kLeft, kRight)},
       {{0, "左", 100, 0, "", {{0, 0}, {2.5, 0.3}, {5.0, -0.1}}}, {0, "右", 100, 0, "", {{0, 0}, {3.0, 0.2}}}}},
      {"partners apart in the list",
       {Record(100, 0, kLeft, kNone), Record(100, 1, kLeft, kNone), Record(100, 1, kNone, kRight),
        Record(100, 0, kNone, kRight)},
       {{0, "左", 100, 0, "", {{0, 0}, {2.5, 0.3}, {5.0, -0.1}}},
        {3, "右", 100, 0, "", {{0, 0}, {3.0, 0.2}}},
        // Rock layer 1: v = 0.3 + (0.2 − 0.3) × 2.5 / 5.5.
        {1, "左", 100, 1, "", {{0, 0.3 - 0.1 * 2.5 / 5.5}, {2.5, 0.3}, {5.0, -0.1}}},
        {2, "右", 100, 1, "", {{0, 0.3 - 0.1 * 2.5 / 5.5}, {3.0, 0.2}}}}},
      {"the right record first",
       {Record(100, 0, kNone, kRight), Record(100, 0, kLeft, kNone)},
       {{1, "左", 100, 0, "", {{0, 0}, {2.5, 0.3}, {5.0, -0.1}}}, {0, "右", 100, 0, "", {{0, 0}, {3.0, 0.2}}}}},
      {"detour sections apart",
       {Record(100, 0, kLeft, kNone, "1"), Record(100, 0, kNone, kRight, "2"), Record(100, 0, kNone, kRight, " 1 ")},
       {{0, "左", 100, 0, "1", {{0, 0}, {2.5, 0.3}, {5.0, -0.1}}},
        {2, "右", 100, 0, " 1 ", {{0, 0}, {3.0, 0.2}}},
        {1, "左", 100, 0, "2", {{0, 0}}},
        {1, "右", 100, 0, "2", {{0, 0}, {3.0, 0.2}}}}},
      // Chainages within 0.01 m are one station; 0.02 m apart are two.
      {"one station within 0.01 m",
       {Record(100, 0, kLeft, kNone), Record(100.005, 0, kNone, kRight)},
       {{0, "左", 100, 0, "", {{0, 0}, {2.5, 0.3}, {5.0, -0.1}}}, {1, "右", 100.005, 0, "", {{0, 0}, {3.0, 0.2}}}}},
      {"two stations 0.02 m apart",
       {Record(100, 0, kLeft, kNone), Record(100.02, 0, kNone, kRight)},
       {{0, "左", 100, 0, "", {{0, 0}, {2.5, 0.3}, {5.0, -0.1}}},
        {0, "右", 100, 0, "", {{0, 0}}},
        {1, "左", 100.02, 0, "", {{0, 0}}},
        {1, "右", 100.02, 0, "", {{0, 0}, {3.0, 0.2}}}}},
      // A first point exactly on the centre gets no centre point.
      {"first points on the centre",
       {Record(100, 0, {{0.0, 0.4}, {4.0, 0.1}}, kNone), Record(100, 0, kNone, {{0.0, 0.4}})},
       {{0, "左", 100, 0, "", {{0.0, 0.4}, {4.0, 0.1}}}, {1, "右", 100, 0, "", {{0.0, 0.4}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RefusedPair> refused;
    EXPECT_EQ(RowsOf(c.records, refused), c.rows);
    EXPECT_TRUE(refused.empty());
  }
}

TEST(RockLayerRows, CentreHeightOfARockLayerPair) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    Points left, right;  // first points of the two sides ({} for an empty side)
    double v;
  };
  const Case cases[] = {
      // 1 + (2 − 1) × 4 / (4 + 6)
      {"worked pair", {{4.0, 1.0}}, {{6.0, 2.0}}, 1.4},
      {"left first point on the centre", {{0.0, 1.2}}, {{6.0, 2.0}}, 1.2},
      {"right first point on the centre", {{4.0, 1.0}}, {{0.0, 2.0}}, 2.0},
      {"both on the centre", {{0.0, 1.2}}, {{0.0, 0.8}}, 1.2},
      {"distances that sum to 0", {{-2.0, 1.0}}, {{2.0, 3.0}}, 1.0},
      {"no left side", {}, {{6.0, 2.0}}, 2.0},
      {"no right side", {{4.0, 1.0}}, {}, 1.0},
      {"no side", {}, {}, 0.0},
      {"a distance that is no finite number", {{inf, 1.0}}, {{2.0, 3.0}}, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const earthline left = Record(100, 1, c.left, {});
    const earthline right = Record(100, 1, {}, c.right);
    const double v = PairCentreHeight(&left, &right);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(v, c.v, 1e-12);
  }
}

TEST(RockLayerRows, EachPairHasItsOwnCentreHeight) {
  // Pair 100 puts v = 1.4 before its left points; pair 120 starts on the
  // centre, so its right row takes its own left height 3.0, not 1.4.
  std::vector<RefusedPair> refused;
  const std::vector<Row> rows = RowsOf({Record(100, 1, {{4.0, 1.0}}, {}), Record(100, 1, {}, {{6.0, 2.0}}),
                                        Record(120, 1, {{0.0, 3.0}, {5.0, 2.5}}, {}), Record(120, 1, {}, {{5.0, 4.0}})},
                                       refused);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (Row{0, "左", 100, 1, "", {{0, 1.4}, {4.0, 1.0}}}));
  EXPECT_EQ(rows[1], (Row{1, "右", 100, 1, "", {{0, 1.4}, {6.0, 2.0}}}));
  EXPECT_EQ(rows[2], (Row{2, "左", 120, 1, "", {{0.0, 3.0}, {5.0, 2.5}}}));
  EXPECT_EQ(rows[3], (Row{3, "右", 120, 1, "", {{0, 3.0}, {5.0, 4.0}}}));
}

// A station and layer goes to the table with both its sides or not at all:
// a side too long for its row leaves its partner out too, and the pairs
// around it are written as they are.
TEST(RockLayerRows, ASideTooLongLeavesOutItsWholeStationAndLayer) {
  Points offCentre, fromCentre;
  for (int k = 0; k < 100; ++k) {
    offCentre.emplace_back(1.0 + k, -0.01 * k);
    fromCentre.emplace_back(1.0 * k, -0.01 * k);
  }
  const Points ninetyNine(offCentre.begin(), offCentre.end() - 1);
  struct Case {
    const char* name;
    Points left, right;          // the sides of station 100, layer 1
    int leftCount, rightCount;   // counts set on the records (-1: as filled)
    bool leftTooLong, rightTooLong;
    size_t leftRowPoints, rightRowPoints;  // points of the two rows when the pair is written
  };
  const Case cases[] = {
      {"100 points off the centre on the left", offCentre, kRight, -1, -1, true, false, 0, 0},
      {"100 points off the centre on the right", kLeft, offCentre, -1, -1, false, true, 0, 0},
      {"both sides too long", offCentre, offCentre, -1, -1, true, true, 0, 0},
      {"a count above what a record holds", fromCentre, kRight, 150, -1, true, false, 0, 0},
      {"100 points from the centre", fromCentre, kRight, -1, -1, false, false, 100, 2},
      {"99 points off the centre", ninetyNine, ninetyNine, -1, -1, false, false, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<earthline> records = {Record(80, 1, kLeft, {}),    Record(80, 1, {}, kRight),
                                      Record(100, 1, c.left, {}),  Record(100, 1, {}, c.right),
                                      Record(120, 1, kLeft, {}),   Record(120, 1, {}, kRight)};
    if (c.leftCount >= 0) records[2].leftCount = c.leftCount;
    if (c.rightCount >= 0) records[3].rightCount = c.rightCount;
    std::vector<RefusedPair> refused;
    const std::vector<Row> rows = RowsOf(records, refused);
    const bool leftOut = c.leftTooLong || c.rightTooLong;
    ASSERT_EQ(rows.size(), leftOut ? 4u : 6u);
    // The stations around it keep both their rows.
    EXPECT_EQ(rows.front().chainage, 80);
    EXPECT_EQ(rows.back().chainage, 120);
    EXPECT_EQ(rows[rows.size() - 2].chainage, 120);
    if (leftOut) {
      ASSERT_EQ(refused.size(), 1u);
      EXPECT_EQ(refused[0].record->chainage, 100);
      EXPECT_EQ(refused[0].record->layer, 1);
      EXPECT_EQ(refused[0].leftTooLong, c.leftTooLong);
      EXPECT_EQ(refused[0].rightTooLong, c.rightTooLong);
      EXPECT_EQ(refused[0].leftCount, records[2].leftCount);
      EXPECT_EQ(refused[0].rightCount, records[3].rightCount);
      for (const Row& row : rows) EXPECT_NE(row.chainage, 100);
    } else {
      EXPECT_TRUE(refused.empty());
      EXPECT_EQ(rows[2].points.size(), c.leftRowPoints);
      EXPECT_EQ(rows[3].points.size(), c.rightRowPoints);
    }
  }
}

}  // namespace

// ---- Reading the rows back ------------------------------------------------------------------

namespace {

// The records a table's rows give back, one per row as the reader gives
// them: a left row's record holds its left points only, a right row's its
// right points only.
std::vector<earthline> RecordsOfRows(const std::vector<RockLayerRow>& rows) {
  std::vector<earthline> out;
  for (const RockLayerRow& row : rows) {
    earthline r = *row.record;
    r.leftCount = r.rightCount = 0;
    std::vector<std::pair<double, double>> points;
    for (const EarthPoint& p : row.points) points.emplace_back(p.distance, p.height);
    pellorytest::SetSide(r, row.left, points);
    out.push_back(r);
  }
  return out;
}

// The points of every row, in order, compared exactly.
std::vector<Points> PointsOfRows(const std::vector<RockLayerRow>& rows) {
  std::vector<Points> out;
  for (const RockLayerRow& row : rows) {
    Points points;
    for (const EarthPoint& p : row.points) points.emplace_back(p.distance, p.height);
    out.push_back(points);
  }
  return out;
}

// A stored pair read back with RemoveCentrePoints: the left row's and the
// right row's points as they come back.
std::pair<Points, Points> ReadBack(int layer, const Points& left, const Points& right,
                                   const Points* designLeft = nullptr, const Points* designRight = nullptr) {
  earthline l = Record(0, layer, left, {}), r = Record(0, layer, {}, right);
  earthline dl = Record(0, layer, designLeft ? *designLeft : Points{}, {});
  earthline dr = Record(0, layer, {}, designRight ? *designRight : Points{});
  RemoveCentrePoints(l, r, designLeft ? &dl : nullptr, designRight ? &dr : nullptr);
  return {pellorytest::SideOf(l, true), pellorytest::SideOf(r, false)};
}

}  // namespace

// The rows of one pair as stored (centre elevation 100) and the sides they
// give back: the store's centre points come off, the user's own points on
// the centre line stay.
TEST(RockLayerRows, TheStoresCentrePointsComeOffWhenReadAndTheUsersStay) {
  struct Case {
    const char* name;
    int layer;
    Points left, right;  // the rows as stored
    Points readLeft, readRight;
  };
  const Case cases[] = {
      {"ground line: (0, 0) before points off the centre", 0,
       {{0, 0}, {2.5, 0.3}, {5, -0.1}}, {{0, 0}, {3, 0.2}}, {{2.5, 0.3}, {5, -0.1}}, {{3, 0.2}}},
      {"ground line entered as elevations: the centre elevation in front", 0,
       {{0, 100}, {2, 100.5}}, {{0, 100}, {3, 101}}, {{2, 100.5}}, {{3, 101}}},
      {"ground line: an empty side is its centre point alone", 0, {{0, 0}, {2, 0.5}}, {{0, 0}}, {{2, 0.5}}, {}},
      {"ground line of elevations: the empty side's (0, 0) too", 0, {{0, 100}, {2, 100.5}}, {{0, 0}}, {{2, 100.5}},
       {}},
      {"ground line: the user's point on the centre stays", 0, {{0, 0.4}, {4, 0.1}}, {{0, 0}, {3, 0.2}},
       {{0, 0.4}, {4, 0.1}}, {{3, 0.2}}},
      {"ground line: the user's single point at the centre elevation stays", 0, {{0, 0}, {2, 0.5}}, {{0, 100}},
       {{2, 0.5}}, {{0, 100}}},
      {"ground line: two points on the centre, the first is the user's", 0, {{0, 0}, {0, 0.5}, {3, 1}},
       {{0, 0}, {3, 0.2}}, {{0, 0}, {0, 0.5}, {3, 1}}, {{3, 0.2}}},
      {"centre points alone on both sides stay: no pair is emptied", 0, {{0, 0}}, {{0, 0}}, {{0, 0}}, {{0, 0}}},
      {"rows a store never writes (a side off the centre) stay", 0, {{2, 0.5}}, {{0, 0}, {3, 0.2}}, {{2, 0.5}},
       {{0, 0}, {3, 0.2}}},
      // v = 1 + (2 − 1) × 2 / (2 + 2) = 1.5 on both rows.
      {"rock layer: v of the points after it", 1, {{0, 1.5}, {2, 1}, {3, 0.5}}, {{0, 1.5}, {2, 2}},
       {{2, 1}, {3, 0.5}}, {{2, 2}}},
      // One side empty: v is the other side's first height, 1.
      {"rock layer: an empty side", 2, {{0, 1}, {4, 1}, {8, 0.5}}, {{0, 1}}, {{4, 1}, {8, 0.5}}, {}},
      {"rock layer: an empty left side", 1, {{0, -2}}, {{0, -2}, {3, -2}, {6, -2.5}}, {}, {{3, -2}, {6, -2.5}}},
      // The user's (0, 1.2) on the left: the right row got v = 1.2 in front.
      // The rows alone allow either side to be the user's: both stay.
      {"rock layer: a user's point on one side, without the design rows", 1, {{0, 1.2}, {4, 1}},
       {{0, 1.2}, {6, 2}}, {{0, 1.2}, {4, 1}}, {{0, 1.2}, {6, 2}}},
      {"rock layer: the user's points on both sides", 1, {{0, 1.2}, {4, 1}}, {{0, 1.2}, {6, 2}}, {{0, 1.2}, {4, 1}},
       {{0, 1.2}, {6, 2}}},
      {"rock layer: a first height other than v is the user's", 1, {{0, 1.3}, {4, 1}}, {{0, 1.3}, {6, 2}},
       {{0, 1.3}, {4, 1}}, {{0, 1.3}, {6, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [left, right] = ReadBack(c.layer, c.left, c.right);
    EXPECT_EQ(left, c.readLeft);
    EXPECT_EQ(right, c.readRight);
  }
  // With 相对前点 and 高差 the design rows tell the two apart: the user's
  // (0, 1.2) is summed into the height after it (1.2 + 1), the store's
  // centre point is not (2 stays 2).
  const Points designLeft = {{0, 1.2}, {4, 2.2}}, designRight = {{0, 1.2}, {6, 2}};
  const auto [left, right] = ReadBack(1, {{0, 1.2}, {4, 1}}, {{0, 1.2}, {6, 2}}, &designLeft, &designRight);
  EXPECT_EQ(left, (Points{{0, 1.2}, {4, 1}}));
  EXPECT_EQ(right, (Points{{6, 2}}));
}

namespace {

// The rows a store writes for a pair in one form: the user table's (the
// records as the palette gives them, RecordToUserTableForm) and the design
// table's (the records converted).
void StorePair(const std::vector<earthline>& records, int reference, int elevationType,
               std::vector<RockLayerRow>& user, std::vector<RockLayerRow>& design,
               std::vector<earthline>& storage) {
  storage = records;
  storage.insert(storage.end(), records.begin(), records.end());
  for (size_t i = 0; i < records.size(); ++i) {
    RecordToUserTableForm(storage[i], elevationType);
    RecordToTableForm(storage[records.size() + i], reference, elevationType);
  }
  std::vector<RefusedPair> refused;
  const int n = static_cast<int>(records.size());
  user = BuildRockLayerRows(storage.data(), n, refused);
  design = BuildRockLayerRows(storage.data() + n, n, refused);
}

std::string Text(const Points& points) {
  std::string text = "{";
  for (const auto& p : points) text += " (" + std::to_string(p.first) + ", " + std::to_string(p.second) + ")";
  return text + " }";
}

}  // namespace

// Records written (user rows as entered, design rows converted in one of
// the four forms), read back and written again give the same rows in both
// tables, and the records as entered but in the forms named, where the rows
// of both tables are those of other records too.
TEST(RockLayerRows, RowsReadBackAndWrittenAgainAreTheSameInEveryForm) {
  // The forms, in the order of `forms` below, as bits.
  constexpr unsigned kCentreDifference = 1, kPreviousDifference = 2, kCentreElevation = 4, kPreviousElevation = 8;
  constexpr unsigned kEveryForm = 15;
  struct Entered {
    const char* name;
    int layer;
    Points left, right;
    unsigned asEnteredIn;  // the forms in which the records come back as entered
  };
  const Entered entered[] = {
      {"ground line", 0, {{2.5, 0.3}, {5, -0.1}}, {{3, 0.2}}, kEveryForm},
      {"ground line with an empty right side", 0, {{2, 0.5}}, {}, kEveryForm},
      {"ground line with the user's point on the centre", 0, {{0, 0.4}, {4, 0.1}}, {{3, 0.2}}, kEveryForm},
      // The store's centre point of a ground line is (0, 0) in both tables:
      // a user's (0, 0) under 高差 is the same point in the same place. Under
      // 高程 it is the elevation 0, which the design rows hold as −100.
      {"ground line with the user's point (0, 0) on the centre", 0, {{0, 0}, {4, 0.1}}, {{3, 0.2}},
       kCentreElevation | kPreviousElevation},
      // Under 高程 the palette puts the centre elevation in front of the user
      // table's sides, and the design table's centre point is (0, 0): a
      // user's point at the centre elevation is that point in both tables.
      {"ground line with the user's point at the centre elevation", 0, {{0, 100}, {4, 100.1}}, {{3, 100.2}},
       kCentreDifference | kPreviousDifference},
      {"rock layer", 1, {{2, 1}, {3, 0.5}}, {{2, 2}}, kEveryForm},
      {"rock layer with an empty right side", 2, {{4, 1}, {8, 0.5}}, {}, kEveryForm},
      {"rock layer with an empty left side", 1, {}, {{3, -2}, {6, -2.5}}, kEveryForm},
      {"rock layer with the user's points on both sides", 1, {{0, 1.2}, {4, 1}}, {{0, 1.2}, {6, 2}}, kEveryForm},
      // Under 相对中桩 and 高差 the rows are also those of a left (4, 1) with
      // the user's (0, 1.2) alone on the right, which 相对前点 and 高差 give
      // too: the reading whose rows both forms give is taken, the same rows
      // whichever form the line was stored in.
      {"rock layer with the user's point on the left and an empty right side", 1, {{0, 1.2}, {4, 1}}, {},
       kPreviousDifference | kCentreElevation | kPreviousElevation},
      // Only the design rows of 相对前点 and 高差 tell the user's point from
      // the store's of the same height; in the other forms the right side
      // comes back with the store's centre point as its own, which the
      // conversion of those forms turns into the same rows.
      {"rock layer with the user's point on the left only", 1, {{0, 1.2}, {4, 1}}, {{6, 2}}, kPreviousDifference},
      // The user's (0, 1.5) is the height the store computes from the points
      // after it ((2, 1) and (2, 2): 1 + (2 − 1) × 2 / 4): the user rows
      // allow either side's first point to be the store's. Under 相对前点 and
      // 高差 the design rows tell (the user's 1.5 is summed into the left's
      // next height, 2.5); in the other forms the rows are those of the
      // records without it.
      {"rock layer with the user's point on the left at the centre height of the points after it", 1,
       {{0, 1.5}, {2, 1}}, {{2, 2}}, kPreviousDifference},
  };
  struct Form {
    const char* name;
    int reference, elevationType;
  };
  const Form forms[] = {{"相对中桩 高差", 0, 0}, {"相对前点 高差", 1, 0}, {"相对中桩 高程", 0, 1}, {"相对前点 高程", 1, 1}};
  for (const Entered& e : entered) {
    for (size_t fi = 0; fi < 4; ++fi) {
      const Form& f = forms[fi];
      SCOPED_TRACE(std::string(e.name) + ", " + f.name);
      const std::vector<earthline> records = {Record(0, e.layer, e.left, {}), Record(0, e.layer, {}, e.right)};
      std::vector<RockLayerRow> user, design;
      std::vector<earthline> storage;
      StorePair(records, f.reference, f.elevationType, user, design, storage);
      ASSERT_EQ(user.size(), 2u);
      ASSERT_EQ(design.size(), 2u);
      std::vector<earthline> readUser = RecordsOfRows(user), readDesign = RecordsOfRows(design);
      RemoveCentrePoints(readUser[0], readUser[1], &readDesign[0], &readDesign[1]);
      if ((e.asEnteredIn & (1u << fi)) != 0) {
        EXPECT_EQ(pellorytest::SideOf(readUser[0], true), e.left);
        EXPECT_EQ(pellorytest::SideOf(readUser[1], false), e.right);
      }
      std::vector<RockLayerRow> user2, design2;
      std::vector<earthline> storage2;
      StorePair(readUser, f.reference, f.elevationType, user2, design2, storage2);
      EXPECT_EQ(PointsOfRows(user2), PointsOfRows(user));
      EXPECT_EQ(PointsOfRows(design2), PointsOfRows(design));
    }
  }
}

// Every pair of small sides (empty, one point on or off the centre line, two
// points) with heights that meet the heights the store puts on the centre
// line (0, the centre elevation 100, equal heights on both sides), on the
// ground line and a rock layer, in every form: written, read back with the
// design rows and written again, both tables keep their rows. A reading
// that the design rows agree with in one form only (a rock layer's left
// (2, 0) and right (0, 1), which the rows of 相对中桩 高差 also give for a
// left (0, 1), (2, 0) and an empty right side) was taken before one they
// agree with in every form, and a store under 相对前点 summed the left
// heights.
TEST(RockLayerRows, EverySmallPairStoresTheSameRowsAgain) {
  const double heights[] = {0, 1, 1.5, 2, 100};
  std::vector<Points> sides = {{}};
  for (double a : heights) {
    sides.push_back({{0, a}});
    sides.push_back({{2, a}});
    for (double b : heights) {
      sides.push_back({{0, a}, {2, b}});
      sides.push_back({{2, a}, {2, b}});
    }
  }
  int failures = 0;
  for (int layer : {0, 1}) {
    for (const Points& leftSide : sides) {
      for (const Points& rightSide : sides) {
        if (leftSide.empty() && rightSide.empty()) continue;
        for (int reference : {kFromCentre, kFromPrevious}) {
          for (int elevationType : {kHeightDifference, kElevation}) {
            const std::vector<earthline> records = {Record(0, layer, leftSide, {}), Record(0, layer, {}, rightSide)};
            std::vector<RockLayerRow> user, design, user2, design2;
            std::vector<earthline> storage, storage2;
            StorePair(records, reference, elevationType, user, design, storage);
            std::vector<earthline> readUser = RecordsOfRows(user), readDesign = RecordsOfRows(design);
            ASSERT_EQ(readUser.size(), 2u);
            ASSERT_EQ(readDesign.size(), 2u);
            RemoveCentrePoints(readUser[0], readUser[1], &readDesign[0], &readDesign[1]);
            StorePair(readUser, reference, elevationType, user2, design2, storage2);
            if (PointsOfRows(user2) == PointsOfRows(user) && PointsOfRows(design2) == PointsOfRows(design)) continue;
            if (++failures <= 10)
              ADD_FAILURE() << "layer " << layer << ", reference " << reference << ", elevation type "
                            << elevationType << ": left " << Text(leftSide) << ", right " << Text(rightSide)
                            << " read back as " << Text(pellorytest::SideOf(readUser[0], true)) << ", "
                            << Text(pellorytest::SideOf(readUser[1], false));
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}
