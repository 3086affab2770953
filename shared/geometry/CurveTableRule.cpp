// The curve table's rule (CurveTableRule.h).

#include "geometry/CurveTableRule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/BAS_DRAW_FUN.h"
#include "geometry/GeoFunctions.h"
#include "project/LineBounds.h"

int FirstOverlappingCurve(const CurveTableRow* rows, int n, double& curveLength) {
  curveLength = 0.0;
  // Fewer than three rows hold no curve between the start and the end point, so the result is -1
  // with a length of 0.
  if (rows == nullptr || n < 3) return -1;
  constexpr double kPi = std::numbers::pi;
  double before = 0.0;
  // The direction of the first leg, from row 0 to row 1; each turn below is taken against the leg
  // before it.
  DistanceAndDirection(rows[0].N, rows[0].E, rows[1].N, rows[1].E, before);
  for (int j = 1; j <= n - 2; ++j) {
    const CurveTableRow& c = rows[j];
    if (!(c.R > 0.0)) break;
    double after = 0.0;
    DistanceAndDirection(c.N, c.E, rows[j + 1].N, rows[j + 1].E, after);
    // Wraps the turn into −π..π so that a leg crossing the zero direction gives a small turn. For
    // example, before 6.11 and after 0.17 give −5.94, which becomes 0.34, about 20°.
    double turn = after - before;
    if (turn < -kPi) turn += 2.0 * kPi;
    if (turn > kPi) turn -= 2.0 * kPi;
    CurveTangents tangents{};
    // Only the size of the turn counts. It is handed over in degree-minute-second form, and
    // tangents.L receives the curve length from the radius and both transitions.
    BAS_DRAW_FUN::CurveTangentsAndLength(RadiansToDms(std::fabs(turn)), c.R, c.L1, c.L2, tangents);
    // For example, L = 180 with L1 = L2 = 100 gives 180 < 200, so curve j is reported.
    if (tangents.L < c.L1 + c.L2) {
      curveLength = tangents.L;
      return j;
    }
    before = after;
  }
  return -1;
}

int FirstOverlappingSideCurve(const CurveTableRow* rows, const int* kinds, int n, double& curveLength) {
  int curve = FirstOverlappingCurve(rows, n, curveLength);
  // The whole table is read as one line first; a curve found there, or no kinds, ends the search.
  if (curve >= 0 || kinds == nullptr) return curve;
  for (int i = 0; i < n; ++i) {
    if (kinds[i] != 1) continue;
    int last = i;
    while (last + 1 < n && kinds[last + 1] == 1) ++last;
    // The run's own line adds the row before it and the row after it, clipped at the table's ends.
    // With kinds {0,1,1,0,0}, i = 1 and last = 2 give rows 0..3, and a curve found at sub-index 1
    // is row 1.
    const int from = std::max(i - 1, 0);
    const int to = std::min(last + 1, n - 1);
    curve = FirstOverlappingCurve(rows + from, to - from + 1, curveLength);
    if (curve >= 0) return from + curve;
    // Skips the rest of the run; the loop's step moves past its last row.
    i = last;
  }
  curveLength = 0.0;
  return -1;
}

CString OverlappingTransitionsFault(const CString& table, const CString& row, const CurveTableRow& curve,
                                    double curveLength) {
  CString text;
  text.Format("%s第%s行“前缓和曲线”与“后缓和曲线”之和%s大于曲线长%.3f, 前后缓和曲线重叠", table.GetString(),
              row.GetString(), ShortestNumberText(curve.L1 + curve.L2).GetString(), curveLength);
  return text;
}
