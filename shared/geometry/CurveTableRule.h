#pragma once
// The rule both the plan and the cross-sections hold a line's curve table
// (曲线表) to before they build the line from it: every curve's entering and
// leaving transitions fit within the curve. Transitions longer together than
// the curve (L1 + L2 > L, "前后缓和曲线重叠") lay out no line: the curve's key
// points run backwards and, for transitions of tens of kilometres, the
// clothoid's series give tangents of astronomic length, so that a line
// walked mark by mark would never end. A table that breaks the rule is
// refused by both, naming the table, the row and the columns.

#include "mfc/cstring.h"

// One row of a curve table as the rule reads it: the intersection point's
// coordinates N and E, the radius and the entering and leaving transitions.
struct CurveTableRow {
  double N = 0.0;
  double E = 0.0;
  double R = 0.0;
  double L1 = 0.0;
  double L2 = 0.0;
};

// The first curve of a line whose transitions overlap: `rows` are its
// intersection points in order (the start point, the curves, the end point;
// the start's and the end's radius and transitions are not read). The
// deflection of curve j is the turn from the leg before it to the leg after
// it. Its index (1 .. n − 2) and its length L in `curveLength`, or -1 when
// every curve fits. A curve with a radius of 0 or less ends the curves, as
// the line is built.
int FirstOverlappingCurve(const CurveTableRow* rows, int n, double& curveLength);

// The same for a side line's table (左线曲线表, 右线曲线表), whose `kinds`
// are the rows' 交点属性: the table read as one line, and each detour run
// (consecutive rows of kind 1) read as the line of its own it is built
// into, between the rows before and after it, on whose legs its start and
// end points lie (so a point without radius elsewhere hides none of its
// curves). The row's index and the curve's length, or -1.
int FirstOverlappingSideCurve(const CurveTableRow* rows, const int* kinds, int n, double& curveLength);

// "<table>第<row>行“前缓和曲线”与“后缓和曲线”之和<L1 + L2>大于曲线长<L>,
// 前后缓和曲线重叠": the refusal of such a curve's row.
CString OverlappingTransitionsFault(const CString& table, const CString& row, const CurveTableRow& curve,
                                    double curveLength);
