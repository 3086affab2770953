// The drainage ditch (排水沟) beyond the toe of a fill: a berm falling
// outwards from the slope at the ditch's cross slope, then the trapezoidal
// ditch whose outer top lies on the ground.

#include <algorithm>
#include <cmath>

#include "CrossSectionDesigner.h"

int CrossSectionDesigner::DrainageDitchOutline(const PairXY& outerTop, double depth, double bottomWidth,
                                               double innerRatio, double outerRatio, double rise,
                                               const PairXY& first, const PairXY& second,
                                               PairXY out[kDrainageDitchPoints]) {
  const PairXY outerBottom{outerTop.x - depth * outerRatio, outerTop.y - depth};
  const PairXY innerBottom{outerBottom.x - bottomWidth, outerBottom.y};
  const PairXY innerTop{innerBottom.x - depth * innerRatio, outerTop.y};
  // The berm: y = innerTop.y + rise × (innerTop.x − x), met with the line
  // through the surface segment.
  int n = 0;
  const double sx = second.x - first.x, sy = second.y - first.y;
  const double den = sy + rise * sx;  // zero when the berm runs parallel to the segment
  bool crossed = false;
  PairXY crossing;
  if (std::fabs(den) > 1e-12) {
    const double u = (innerTop.y + rise * (innerTop.x - first.x) - first.y) / den;
    crossing = {first.x + u * sx, first.y + u * sy};
    crossed = crossing.x < innerTop.x;  // a berm has to run inwards from the ditch
  }
  if (!crossed) {
    out[n++] = second;
  } else if (crossing.y >= first.y) {
    out[n++] = first;
  } else if (crossing.y > second.y) {
    out[n++] = crossing;
  } else {
    out[n++] = second;
    out[n++] = crossing;
  }
  out[n++] = innerTop;
  out[n++] = innerBottom;
  out[n++] = outerBottom;
  out[n++] = outerTop;
  return n;
}

namespace {

// Where the line of the slope leg from `inner` outwards through `outer` meets
// the ground beyond `inner`: 0 nowhere (or a leg of no length, or one running
// inwards); 1 below the leg's inner end; 2 at or above it (1 mm allowance: a
// flat berm met by rising ground at its own level). A vertical leg meets the
// ground straight below (or above) its inner end.
int LegMeetsGround(const PairXY& inner, const PairXY& outer, int groundCount, const PairXY* ground,
                   PairXY& crossing) {
  const double dx = outer.x - inner.x, dy = outer.y - inner.y;
  if (dx < -1e-9) return 0;
  if (dx <= 1e-9) {
    if (std::fabs(dy) <= 1e-9) return 0;
    int index = 0;
    if (CrossSectionDesigner::InterpolateOnPolyline(inner.x, groundCount, ground, crossing.y, index) != 1) return 0;
    crossing.x = inner.x;
  } else {
    // The first crossing outwards of the inner end, searched up to the far
    // side of the section.
    const double k = std::max(1.0, (1000.0 - inner.x) / dx);
    if (CrossSectionDesigner::IntersectLineWithPolyline(inner.x, inner.y, k * dx, k * dy, 0.0, 0.0, ground,
                                                        groundCount, crossing) == 0)
      return 0;
  }
  return crossing.y >= inner.y - 0.001 ? 2 : 1;
}

}  // namespace

int CrossSectionDesigner::PlaceDrainageDitch(double ditchLevel, double referenceElevation,
                                             const DrainageDitchStandard& ditch, int designCount, const PairXY* design,
                                             int groundCount, const PairXY* ground, int& count,
                                             PairXY out[kDrainageDitchPoints]) {
  count = 0;
  if (design == nullptr || ground == nullptr || designCount < 6 || groundCount < 2) return 0;
  // The slope's last leg, from its start (leg[0]) outwards to the toe (leg[1]).
  const PairXY* leg = design + designCount - 2;
  PairXY crossing;
  const int met = LegMeetsGround(leg[0], leg[1], groundCount, ground, crossing);
  if (met == 0) return 0;
  if (met == 2) {
    // The ground rises to the last leg's line at or above the leg's start:
    // the fill ends on a berm at ground level. A line of the formation and
    // one grade is too low for a ditch beside it; a longer one tries the leg
    // one berm up (through the fourth- and third-last points), and keeps its
    // slope without a ditch when that leg does not meet the ground below it.
    if (designCount < 7) return 3;
    leg = design + designCount - 4;
    if (LegMeetsGround(leg[0], leg[1], groundCount, ground, crossing) != 1) return 0;
  }
  const PairXY& start = leg[0];
  if (crossing.y >= start.y - 0.001) {
    // The ground at or above the leg's start: no room for a ditch above the
    // ditch level.
    if (crossing.y + referenceElevation >= ditchLevel) return 3;
  } else {
    const double slope = GroundCrossSlope(start, crossing.x, groundCount, ground);
    if (!(slope >= -0.04)) return 4;  // the ground falls away: no ditch
  }
  const double topWidth = ditch.depth * (ditch.innerRatio + ditch.outerRatio) + ditch.bottomWidth;
  const double outerX = crossing.x + ditch.distance + topWidth;
  double outerY = 0.0;
  int index = 0;
  if (InterpolateOnPolyline(outerX, groundCount, ground, outerY, index) == 0) return 0;
  count = DrainageDitchOutline({outerX, outerY}, ditch.depth, ditch.bottomWidth, ditch.innerRatio,
                               ditch.outerRatio, ditch.crossSlope, leg[0], leg[1], out);
  return 1;
}
