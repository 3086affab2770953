// The curve table's rule that the plan and the sections share: each curve's
// transitions fit within it. On a polygon (0, 0) -> (1000, 0) -> (1000, 1000)
// -> (2000, 1000) each inner point turns a quarter turn (α = π/2), so a
// curve of radius R with transitions L1 = L2 = l is L = 2l + R(π/2 − l/R)
// = l + Rπ/2 long: l overlaps the curve when 2l > l + Rπ/2, that is when
// l > Rπ/2 (157.08 m for R = 100).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/CurveTableRule.h"

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<CurveTableRow> Polygon(double R1, double l1, double R2, double l2) {
  return {{0, 0, 0, 25000, 0}, {1000, 0, R1, l1, l1}, {1000, 1000, R2, l2, l2}, {2000, 1000, 0, 0, 0}};
}

TEST(CurveTableRule, TheFirstCurveWhoseTransitionsOverlapIsFound) {
  struct Case {
    const char* name;
    std::vector<CurveTableRow> rows;
    int curve;      // the first overlapping curve, -1 for none
    double length;  // its length L = l + Rπ/2
  };
  const Case cases[] = {
      {"transitions well within", Polygon(100, 50, 100, 50), -1, 0},
      {"just within on both", Polygon(100, 157, 100, 157), -1, 0},
      {"the second curve just over", Polygon(100, 157, 100, 158), 2, 158 + 50 * kPi},
      {"the first curve far over", Polygon(100, 200, 100, 50), 1, 200 + 50 * kPi},
      {"tens of kilometres", Polygon(1200, 90000, 1200, 50), 1, 90000 + 600 * kPi},
      // A curve without a radius ends the curves: what follows is no curve of the line.
      {"after a point without radius", Polygon(0, 0, 100, 200), -1, 0},
      {"two points only", {{0, 0, 0, 25000, 0}, {1000, 0, 0, 0, 0}}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double length = -1.0;
    EXPECT_EQ(FirstOverlappingCurve(c.rows.data(), static_cast<int>(c.rows.size()), length), c.curve);
    if (c.curve >= 0) {
      EXPECT_NEAR(length, c.length, 1e-6);
    }
  }
}

// A left turn is judged as a right one: the deflection's size counts.
TEST(CurveTableRule, ALeftTurnIsJudgedByItsSize) {
  const std::vector<CurveTableRow> left = {{0, 0, 0, 0, 0}, {1000, 0, 100, 158, 158}, {1000, -1000, 0, 0, 0}};
  double length = 0.0;
  EXPECT_EQ(FirstOverlappingCurve(left.data(), 3, length), 1);
  EXPECT_NEAR(length, 158 + 50 * kPi, 1e-6);
}

// A side line's table (左线曲线表, 右线曲线表) is one line, and each detour
// run (rows of kind 1) is the line of its own that the detour is built
// into, between the rows before and after it. The side line runs along N
// from (0, 0) through (1000, 0), a point without radius, then turns a
// quarter at (2000, 0) and back at (2000, 1000) (R = 100, L = l + 50π).
TEST(CurveTableRule, ASideTableIsOneLineAndEachDetourRunItsOwn) {
  auto side = [](double l2, double l3) {
    return std::vector<CurveTableRow>{{0, 0, 0, 25000, 0},
                                      {1000, 0, 0, 0, 0},
                                      {2000, 0, 100, l2, l2},
                                      {2000, 1000, 100, l3, l3},
                                      {3000, 1000, 0, 0, 0}};
  };
  struct Case {
    const char* name;
    std::vector<CurveTableRow> rows;
    std::vector<int> kinds;
    int curve;
    double length;
  };
  const Case cases[] = {
      {"a detour's curve over, behind a point without radius", side(200, 50), {0, 0, 1, 1, 0}, 2, 200 + 50 * kPi},
      {"a detour's second curve over", side(50, 158), {0, 0, 1, 1, 0}, 3, 158 + 50 * kPi},
      {"a detour's curves within", side(157, 157), {0, 0, 1, 1, 0}, -1, 0},
      // No detour: the line's curves end at the point without radius.
      {"no detour", side(200, 50), {0, 0, 0, 0, 0}, -1, 0},
      {"the second of two runs", side(200, 50), {1, 0, 1, 1, 0}, 2, 200 + 50 * kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double length = -1.0;
    EXPECT_EQ(FirstOverlappingSideCurve(c.rows.data(), c.kinds.data(), static_cast<int>(c.rows.size()), length),
              c.curve);
    if (c.curve >= 0) {
      EXPECT_NEAR(length, c.length, 1e-6);
    }
  }
}

TEST(CurveTableRule, TheRefusalNamesTableRowColumnsAndBothLengths) {
  const CurveTableRow row{1000, 0, 100, 200, 250.5};
  EXPECT_STREQ(OverlappingTransitionsFault("曲线表", "2", row, 357.0796).GetString(),
               "曲线表第2行“前缓和曲线”与“后缓和曲线”之和450.5大于曲线长357.080, 前后缓和曲线重叠");
}

}  // namespace
