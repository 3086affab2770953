// The construction steps of one side of a section: grading a slope in steps
// with berms until it meets the ground, the side ditch and platform at the
// foot of a cutting, the top ditch above it, the cross slope of the ground,
// the lining of a ditch and the areas of fill, cut, improved soil, topsoil
// and the shoulder layer.

#include <algorithm>
#include <cmath>

#include "CrossSectionDesigner.h"
#include "LineFit.h"
#include "arx/edoutput.h"

namespace {

// Caps the ground points fed to the straight-line fit in GroundCrossSlope; the fit arrays there
// hold one more than this because they are filled from index 1 up to n.
constexpr int kMaxFitPoints = 200;

// Rounding of the computed crossings: a slope that meets the ground at the
// search width counts as meeting it there, not as clipped.
constexpr double kWidthTolerance = 1e-6;

// The point where a slope of ratio m from `from` in `direction` reaches x.
PairXY ClipSlopeAt(const PairXY& from, double ratio, int direction, double x, double fallbackY) {
  // A ratio of zero is a vertical slope, which never reaches another x by the formula below, so
  // the point takes the caller's fallback height. Otherwise the drop is dx/ratio: from (10, 5)
  // with ratio 1.5, direction -1, x = 13 gives y = 5 − 3/1.5 = 3.
  if (ratio <= 1e-12) return {x, fallbackY};
  return {x, from.y + direction * (x - from.x) / ratio};
}

// The slope of the ground segment from a to b; flat when it is vertical.
double SegmentSlope(const PairXY& a, const PairXY& b) {
  const double dx = b.x - a.x;
  // A vertical ground segment counts as flat rather than dividing by zero.
  return dx != 0.0 ? (b.y - a.y) / dx : 0.0;
}

}  // namespace

// Each grade takes the berm (width and slope) of the grade after it, and the last grade gets none.
// For example, berm widths {2, 3, 4} become {3, 4, 0}. DesignSideWith places the cutting foot
// already beyond the first grade's platform, so that platform must not be laid again. Entries past
// the clamped count stay as copied.
SlopeGradeArrays ShiftedCuttingGrades(const SlopeGradeArrays& cutting) {
  SlopeGradeArrays shifted = cutting;
  const int n = std::clamp(cutting.count, 0, kMaxSlopeGrades);
  for (int i = 0; i < n; ++i) {
    shifted.bermWidth[i] = i + 1 < n ? cutting.bermWidth[i + 1] : 0.0;
    shifted.bermSlope[i] = i + 1 < n ? cutting.bermSlope[i + 1] : 0.0;
  }
  return shifted;
}

// Lining thickness t times the mean of the inner perimeter (two wetted sides h·k plus the bottom
// w) and the outer perimeter (sides (h+t)·k plus w plus a corner term per side). Here k = √(1+m²)
// turns depth into slope length. For h 0.6, w 0.4, m 1 and 1, t 0.3: 0.15 × (1.697 + 0.8 + 2.546 +
// 0.249) ≈ 0.794.
double DitchLiningArea(double depth, double bottomWidth, double ratio1, double ratio2, double thickness) {
  const double h = depth, w = bottomWidth, t = thickness;
  const double k1 = std::sqrt(1 + ratio1 * ratio1);
  const double k2 = std::sqrt(1 + ratio2 * ratio2);
  // A near-vertical wall (ratio ≤ 0.001) gets no corner term, which also keeps 1/m finite.
  auto corner = [t](double m) { return m > 0.001 ? t * std::tan(std::atan(1 / m) / 2) : 0.0; };
  return t / 2 * (h * k2 + h * k1 + w + w + (h + t) * k1 + (h + t) * k2 + corner(ratio1) + corner(ratio2));
}

double ShoulderLayerArea(double protectionWidth, double surfaceThickness, double slopeRatio) {
  // √10016/100 = √(1 + 0.04²), the length factor of a 4% cross slope, the same fall LowerFormation
  // gives the formation.
  const double k = std::sqrt(10016.0) / 100;
  const double p = protectionWidth, d = surfaceThickness;
  // A trapezoid of depth d whose parallel sides are p and p + d·m, each stretched by k. With p
  // 0.5, d 0.3, m 1.5: 0.3 × (0.951 + 0.500)/2 ≈ 0.218.
  return d * ((d * slopeRatio + p) * k + p * k) / 2;
}

// Every field returns to its default except formCode, which survives the reset.
void SideDesign::Reset() {
  const double keep = formCode;
  *this = SideDesign();
  formCode = keep;
}

// Return codes: -2 when the start lies beyond the search width or past the ground line, or when a
// grade is clipped at the search width. 0 when there are no grades or the last grade ends short of
// the ground. 1 when the ground is met within softLimit, and -1 when it is met beyond it. `out`
// holds only the points after `start`.
int CrossSectionDesigner::GradeSlope(int direction, const PairXY& start, const SlopeGradeArrays& grades,
                                     int groundStart, int groundCount, const PairXY* ground, double softLimit,
                                     std::vector<PairXY>& out, double searchWidth) {
  out.clear();
  if (start.x > searchWidth) return -2;
  if (ground == nullptr || groundCount < 1 || start.x > ground[groundCount - 1].x) {
    acutPrintf("\n路面超过地面线");
    return -2;
  }
  const int n = std::min(grades.count, kMaxSlopeGrades);
  if (n < 1) return 0;
  PairXY current = start;
  for (int i = 0; i < n; ++i) {
    const double m = grades.ratio[i];
    const double h = grades.height[i];
    PairXY hit;
    if (IntersectSlopeWithGround(groundStart, groundCount, ground, direction, m, current, h, hit) == 0) {
      // The tolerance lets a crossing exactly at the search width count as a crossing instead of a
      // clip.
      if (hit.x > searchWidth + kWidthTolerance) {
        out.push_back(ClipSlopeAt(current, m, direction, searchWidth, hit.y));
        return -2;
      }
      out.push_back(hit);
      return hit.x > softLimit ? -1 : 1;
    }
    // The last grade gets neither its end point nor a berm when it misses the ground, so `out`
    // ends at the previous berm.
    if (i == n - 1) return 0;
    // The ratio is horizontal run per unit height, and direction −1 grades down (fill), +1 up
    // (cut). From (6, 0), m 1.5, h 8, direction −1 gives (18, −8).
    const PairXY gradeEnd{current.x + m * h, current.y + direction * h};
    if (gradeEnd.x > searchWidth + kWidthTolerance) {
      out.push_back(ClipSlopeAt(current, m, direction, searchWidth, gradeEnd.y));
      return -2;
    }
    const double w = grades.bermWidth[i];
    // The berm slope is in percent, signed by direction: a width of 2 at 4 changes height by 0.08.
    const PairXY bermEnd{gradeEnd.x + w, gradeEnd.y + direction * w * grades.bermSlope[i] / 100};
    out.push_back(gradeEnd);
    if (bermEnd.x > searchWidth + kWidthTolerance) {
      // A berm clipped at the search width is kept flat at the grade end's height, whatever its
      // slope.
      out.push_back({searchWidth, gradeEnd.y});
      return -2;
    }
    // A berm that meets the ground returns 1 without comparing the hit with softLimit.
    if (IntersectSegmentWithGround(groundStart, groundCount, ground, gradeEnd, bermEnd, hit) == 0) {
      out.push_back(hit);
      return 1;
    }
    out.push_back(bermEnd);
    current = bermEnd;
  }
  return 0;
}

// Adds to the running totals and does not reset them. Segments flatter than 0.001 in height, or no
// steeper than 2 rise to 1 run (dx ≥ 0.5·dy), count as turf. Steeper ones count as retaining wall:
// dx 1, dy 1.5 is turf; dx 0.5, dy 2 is wall.
void AddSlopeLengths(const std::vector<PairXY>& points, size_t from, double& retainingWall, double& turf) {
  for (size_t i = from + 1; i < points.size(); ++i) {
    const double dx = std::fabs(points[i].x - points[i - 1].x);
    const double dy = std::fabs(points[i].y - points[i - 1].y);
    const double length = std::hypot(dx, dy);
    if (dy <= 0.001 || dx >= 0.5 * dy) turf += length;
    else retainingWall += length;
  }
}


int CrossSectionDesigner::BuildCutWithSideDitch(const SideDitchStandard& ditch, const PairXY& foot,
                                                const SlopeGradeArrays& cutting, int groundStart, int groundCount,
                                                const PairXY* ground, double softLimit, std::vector<PairXY>& design,
                                                double& formCode, double searchWidth, double& retainingWallLength,
                                                double& turfLength) {
  if (design.size() < 5) return -2;  // no roadbed template to start from
  // Anything already beyond the shoulder (index 4) is dropped, so a rebuilt cut never keeps an
  // earlier slope.
  design.resize(5);
  const PairXY shoulder = design[4];
  // Points p5 and p6 are the ditch bottom, and p7 is the ditch's outer edge back at shoulder
  // height. With shoulder x 5, depth 0.6, ratios 1 and bottom 0.4 they lie at x 5.6, 6.0 and 6.6.
  const PairXY p5{shoulder.x + ditch.depth * ditch.innerRatio, shoulder.y - ditch.depth};
  const PairXY p6{p5.x + ditch.bottomWidth, p5.y};
  const PairXY p7{p6.x + ditch.depth * ditch.outerRatio, shoulder.y};
  design.push_back(p5);
  design.push_back(p6);
  design.push_back(p7);
  design.push_back(foot);
  std::vector<PairXY> graded;
  const int result = GradeSlope(+1, foot, ShiftedCuttingGrades(cutting), groundStart, groundCount, ground,
                                softLimit, graded, searchWidth);
  design.insert(design.end(), graded.begin(), graded.end());
  // Counting starts at index 8, the foot, so the ditch sides add no slope length.
  AddSlopeLengths(design, 8, retainingWallLength, turfLength);
  formCode = kFormCut;
  return result;
}

int CrossSectionDesigner::PlaceTopDitch(const TopDitchStandard& ditch, int designCount, const PairXY* design,
                                        int groundCount, const PairXY* ground, int& count,
                                        PairXY out[kDrainageDitchPoints]) {
  count = 0;
  if (design == nullptr || designCount < 1) return -1;
  // The inner edge sits `offset` beyond where the design line ends, at the ground's height there.
  const double innerX = design[designCount - 1].x + ditch.offset;
  double innerY = 0.0;
  int index = 0;
  if (InterpolateOnPolyline(innerX, groundCount, ground, innerY, index) == 0) return -1;
  const PairXY innerBottom{innerX + ditch.depth * ditch.innerRatio, innerY - ditch.depth};
  const PairXY outerBottom{innerBottom.x + ditch.bottomWidth, innerBottom.y};
  double groundThere = 0.0;
  int outerIndex = 0;
  // No ditch when the ground at the outer bottom lies below that bottom.
  if (InterpolateOnPolyline(outerBottom.x, groundCount, ground, groundThere, outerIndex) == 0 ||
      groundThere < outerBottom.y)
    return -1;
  out[0] = {innerX, innerY};
  out[1] = innerBottom;
  out[2] = outerBottom;
  // The outer leg climbs 100 m at outerRatio run per unit rise. It must meet the ground more than
  // half a depth above the bottom to close the ditch. Otherwise the result is still 1 but with
  // count 2, which DesignSideWith treats as no top ditch, since it needs more than 3 points.
  const PairXY legEnd{outerBottom.x + 100 * ditch.outerRatio, outerBottom.y + 100};
  PairXY hit;
  if (IntersectSegmentWithGround(outerIndex, groundCount, ground, outerBottom, legEnd, hit) == 0 &&
      hit.y > outerBottom.y + ditch.depth / 2) {
    out[3] = hit;
    count = 4;
    return 1;
  }
  count = 2;
  return 1;
}

double CrossSectionDesigner::GroundCrossSlope(const PairXY& start, double endX, int groundCount,
                                              const PairXY* ground) {
  // A negative slope means no fit; DesignSideWith then places no top ditch.
  if (ground == nullptr || groundCount <= 0) return -1.0;
  int i = 0;
  while (i < groundCount && ground[i].x < start.x) ++i;
  if (i >= groundCount - 1) return -1.0;
  // The span starts one point before the first ground point at or past start.x (or at it, for the
  // first two). It runs to the first point at or past endX, capped at kMaxFitPoints.
  const int from = i <= 1 ? i : i - 1;
  int to = from;
  while (to < groundCount - 1 && ground[to].x < endX) ++to;
  to = std::min(to, from + kMaxFitPoints - 1);
  const int n = to - from + 1;
  // One point (the span lies within one ground segment): that segment's
  // slope, the segment that holds the start. Two points: the line through
  // them, which is their least-squares line. So a point added on the same
  // straight ground changes nothing.
  if (n == 1) {
    const int s = std::max(i - 1, 0);
    return SegmentSlope(ground[s], ground[s + 1]);
  }
  if (n == 2) return SegmentSlope(ground[from], ground[from + 1]);
  double x[kMaxFitPoints + 1], y[kMaxFitPoints + 1];
  for (int k = 1; k <= n; ++k) {
    x[k] = ground[from + k - 1].x;
    y[k] = ground[from + k - 1].y;
  }
  double a, b, sigA, sigB, chi2, q;
  // All points at one offset: no line to fit, the slope of flat ground.
  if (!FitStraightLine(x, y, n, nullptr, 0, a, b, sigA, sigB, chi2, q)) return 0.0;
  return b;
}

// Returns 1 when the formation needs no lowering or the lowered top meets a falling fill segment;
// otherwise 0. ImprovedSoilArea reads 0 as no fill.
int CrossSectionDesigner::LowerFormation(int direction, int designCount, const PairXY* design, double thickness,
                                         std::vector<PairXY>& out) {
  out.clear();
  if (design == nullptr || designCount <= 0) return thickness < 0.001 ? 1 : 0;
  if (thickness < 0.001) {
    out.assign(design, design + designCount);
    return 1;
  }
  if (designCount < 5) {  // no roadbed template to lower
    out.assign(design, design + designCount);
    return 0;
  }
  const double y0 = design[0].y;
  // The lowered template falls 4% outwards from the crown: y0 0, thickness 0.7, x 5 gives −0.9.
  for (int k = 0; k < 5; ++k) out.push_back({design[k].x, y0 - thickness - 0.04 * design[k].x});
  if (designCount == 5) return 0;
  if (direction < 0) {
    // The line through the lowered crown and the third template point is carried out to the design
    // line from the shoulder on. It is accepted only on a segment falling between p and q, within
    // 0.001. A −1 from IntersectSegments skips that segment.
    const PairXY a = out[0], b = out[3];
    for (int j = 4; j + 1 < designCount; ++j) {
      const PairXY& p = design[j];
      const PairXY& q = design[j + 1];
      double X = 0.0, Y = 0.0;
      if (BAS_DRAW_FUN::IntersectSegments(X, Y, a.x, a.y, b.x, b.y, p.x, p.y, q.x, q.y) == -1) continue;
      if (X >= p.x - 0.001 && X <= q.x + 0.001 && Y >= q.y - 0.001 && Y <= p.y + 0.001) {
        // The crossing replaces the lowered shoulder, and the design line beyond that segment
        // closes the outline.
        out[4] = {X, Y};
        out.insert(out.end(), design + j + 1, design + designCount);
        return 1;
      }
    }
  }
  // A cutting, or a fill whose slope the lowered formation does not reach:
  // the lowered top is closed by the design line from the real shoulder on.
  out.insert(out.end(), design + 4, design + designCount);
  return 0;
}

void CrossSectionDesigner::FillCutAreas(int direction, int designCount, const PairXY* design, int groundCount,
                                        const PairXY* ground, double thickness, double& fill, double& cut) {
  std::vector<PairXY> lowered;
  LowerFormation(direction, designCount, design, thickness, lowered);
  FillCutAreas(static_cast<int>(lowered.size()), lowered.data(), groundCount, ground, fill, cut);
}

double CrossSectionDesigner::ImprovedSoilArea(int direction, int designCount, const PairXY* design,
                                              int groundCount, const PairXY* ground, double surfaceThickness,
                                              double improvedThickness) {
  // The improved layer is the fill between the two lowered formations: f1 12.0 and f2 9.5 give
  // 2.5. When the deeper formation reaches no fill slope, f2 is 0 and the whole of f1 counts.
  auto fillBelow = [&](double thickness) {
    std::vector<PairXY> lowered;
    if (LowerFormation(direction, designCount, design, thickness, lowered) == 0) return 0.0;
    double fill = 0.0, cut = 0.0;
    FillCutAreas(static_cast<int>(lowered.size()), lowered.data(), groundCount, ground, fill, cut);
    return fill;
  };
  const double f1 = fillBelow(surfaceThickness);
  const double f2 = fillBelow(surfaceThickness + improvedThickness);
  return std::max(0.0, f1 - f2);
}

SideAreaResult CrossSectionDesigner::SideAreas(int designCount, const PairXY* design, int groundCount,
                                               const PairXY* ground, double surfaceThickness,
                                               double topsoilThickness, double improvedThickness,
                                               double protectionWidth, double searchWidth, int direction,
                                               const PairXY& start, const SlopeGradeArrays& grades) {
  SideAreaResult r;
  double fill = 0.0;
  // Fill and cut are taken below the surface layer.
  FillCutAreas(direction, designCount, design, groundCount, ground, surfaceThickness, fill, r.cut);
  if (fill > 0.0 && topsoilThickness > 0.0 && ground != nullptr && groundCount > 0 && designCount >= 5) {
    // Grade the slope again over the ground stripped of its topsoil.
    std::vector<PairXY> stripped(ground, ground + groundCount);
    for (PairXY& p : stripped) p.y -= topsoilThickness;
    double unused = 0.0;
    int index = 0;
    // Only the segment index is used, to start grading on the stripped ground; the interpolation's
    // result is ignored.
    InterpolateOnPolyline(start.x, groundCount, stripped.data(), unused, index);
    std::vector<PairXY> graded;
    const int result =
        GradeSlope(direction, start, grades, index, groundCount, stripped.data(), 100.0, graded, searchWidth);
    if (result == 1 || result == -2) {
      std::vector<PairXY> outline(design, design + 5);
      outline.insert(outline.end(), graded.begin(), graded.end());
      double strippedFill = 0.0, strippedCut = 0.0;
      FillCutAreas(direction, static_cast<int>(outline.size()), outline.data(), groundCount, stripped.data(),
                   surfaceThickness, strippedFill, strippedCut);
      // Topsoil is the extra fill that the same outline needs over ground lowered by the topsoil
      // thickness, floored at 0.
      r.topsoil = std::max(0.0, strippedFill - fill);
    }
  }
  if (fill > 0.0 && improvedThickness > 0.0)
    r.improvedSoil = ImprovedSoilArea(direction, designCount, design, groundCount, ground, surfaceThickness,
                                      improvedThickness);
  // A shoulder layer exists only on a fill (direction −1), sized with the first grade's ratio.
  if (direction < 0)
    r.shoulderLayer = ShoulderLayerArea(protectionWidth, surfaceThickness, grades.count > 0 ? grades.ratio[0] : 0.0);
  // The fill reported is net of improved soil and the shoulder layer, floored at 0.
  r.fill = std::max(0.0, fill - r.improvedSoil - r.shoulderLayer);
  return r;
}

void CrossSectionDesigner::SurfaceBeyondToe(int groundCount, const PairXY* ground, int designCount,
                                            const PairXY* design, std::vector<PairXY>& out) {
  out.clear();
  if (design != nullptr && designCount > 0) out.assign(design, design + designCount);
  if (ground == nullptr) return;
  // With no design line, every ground point is taken; otherwise only those strictly beyond its
  // last x.
  const double lastX = out.empty() ? -1e300 : out.back().x;
  for (int i = 0; i < groundCount; ++i)
    if (ground[i].x > lastX) out.push_back(ground[i]);
}

void CrossSectionDesigner::DitchAreas(int surfaceCount, const PairXY* surface, int ditchCount, const PairXY* ditch,
                                      double& fill, double& cut) {
  // A ditch that starts within 0.01 of the centreline, or an empty one, leaves fill and cut as
  // they were.
  if (ditch == nullptr || ditchCount < 1 || ditch[0].x < 0.01) return;
  FillCutAreas(ditchCount, ditch, surfaceCount, surface, fill, cut);
}
