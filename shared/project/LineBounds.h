#pragma once
// The bounds of the values a real railway line has: what a command accepts
// from a table, a file or a computation before it writes anything from it.
//
// A value that reads as a number may still be no value of a line: 1e308 as a
// chainage, an elevation of 1e300, an infinite radius. Carried on, such a
// value overflows a count, turns into "inf" in a result file or designs a
// section of 10,000 m². Each reader checks the values it takes against these
// bounds and refuses the table with a message naming the table, the row and
// the column (LineValueRefusal). The manual's table of bounds
// (docs/values.md) is this table.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "mfc/cstring.h"

enum class LineValue {
  Chainage,    // a chainage or a continuous mileage, m
  Elevation,   // a ground or design elevation, m
  Radius,      // a curve radius (0: none), m
  Length,      // a length along the line (a structure, a transition, a curve), or a
               // thickness or a ditch's depth or bottom width, m
  Offset,      // a distance across the line (a width, an offset from the centre line), m
  Coordinate,  // a plane coordinate N or E, m
  Height,      // a height difference (fill, cut, a layer below the ground), m
  Angle,       // an angle or a bearing in degrees (or packed d.mmss), at most a turn either way
  VerticalRadius,  // a vertical curve's radius (0: none; negative: its tangent length), m
  SlopeRatio,  // a slope or ditch wall ratio, the m of 1:m (horizontal per unit height)
  Percentage,  // a share in per cent (of a cut's excavation classes)
  CrossSlope,  // a cross slope in per cent (a berm's, the ground beside a drainage ditch), either way
  GradeCount,  // the number of grades of a slope: a slope row holds kMaxSlopeGrades
  DitchType,   // a drainage ditch's type: 1 a ditch, 0 none, -1 no ditch at all
};

// A slope row holds at most this many grades; a table with a larger count (or
// a negative one) is refused.
inline constexpr int kMaxSlopeGrades = 30;

struct LineValueBounds {
  double min;
  double max;
  const char* name;  // how the message names the kind of value
};

// The bounds of each kind: finite and within [min, max].
inline const LineValueBounds& BoundsOf(LineValue kind) {
  static const LineValueBounds bounds[] = {
      {-1.0e7, 1.0e7, "里程"},      // Chainage: 10,000 km either way
      {-1000.0, 9000.0, "高程"},    // Elevation: below the Dead Sea to above Everest
      {0.0, 1.0e6, "半径"},         // Radius
      {0.0, 1.0e6, "长度"},         // Length: 1,000 km
      {-1.0e4, 1.0e4, "距离"},      // Offset: 10 km to either side
      {-1.0e8, 1.0e8, "坐标"},      // Coordinate: projected coordinates with zone prefix
      {-1.0e4, 1.0e4, "高差"},      // Height
      {-360.0, 360.0, "角度"},      // Angle
      {-1.0e6, 1.0e6, "竖曲线半径"},  // VerticalRadius: as Radius, or a tangent length as its negative
      {0.0, 100.0, "坡率"},         // SlopeRatio: a vertical wall to 1:100
      {0.0, 100.0, "百分比"},       // Percentage
      {-100.0, 100.0, "横坡"},      // CrossSlope: 45° either way
      {0.0, kMaxSlopeGrades, "边坡级数"},  // GradeCount
      {-1.0, 1.0, "水沟类型"},      // DitchType
  };
  return bounds[static_cast<int>(kind)];
}

// Whether `value` is finite and within the bounds of its kind.
inline bool WithinLineBounds(LineValue kind, double value) {
  const LineValueBounds& b = BoundsOf(kind);
  return std::isfinite(value) && value >= b.min && value <= b.max;
}

// The value as "%g" writes it when those six significant digits give it
// back, else with the fewest more that do ("9000.001", not the bound 9000
// itself; "-1000000.5", not "-1e+06"): a message that refuses a value shows
// it with the digits that show why.
inline CString ShortestNumberText(double value) {
  char text[64];
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (!std::isfinite(value) || std::strtod(text, nullptr) == value) break;
  }
  return CString(text);
}

// "“<column>”的值<value>不是线路可有的<kind>(应在<min>～<max>之间)": what is
// wrong with a value, for a message that names its place in its own words.
inline CString LineValueFault(const CString& column, LineValue kind, double value) {
  const LineValueBounds& b = BoundsOf(kind);
  CString text;
  text.Format("“%s”的值%s不是线路可有的%s(应在%s～%s之间)", column.GetString(),
              ShortestNumberText(value).GetString(), b.name, ShortestNumberText(b.min).GetString(),
              ShortestNumberText(b.max).GetString());
  return text;
}

// "<table>第<row>行“<column>”的值<value>不是线路可有的<kind>(应在<min>～<max>之间)":
// the message that refuses a value, `row` as the reader counts its rows (the
// row's ID, or its chainage text where that names it better).
inline CString LineValueRefusal(const CString& table, const CString& row, const CString& column, LineValue kind,
                                double value) {
  CString text;
  text.Format("%s第%s行", table.GetString(), row.GetString());
  return text + LineValueFault(column, kind, value);
}
