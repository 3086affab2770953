#pragma once
// The chainage ranges the commands take from their dialogs: the ground lines
// of CALTWB and CALHDMDMX, the earthwork of CALTSF, the lines DRAWHDM and
// PRINTHDM draw. One rule judges a range on a line; each dialog applies it at
// its OK to the scheme's break tables, and each command again to the lines it
// has loaded, before anything is drawn or written.
//
// A range is two chainage texts. Each must read as a chainage ("abc" and
// "DK1e400" do not) and name a place of the line: a chainage inside a short
// chain (DK28+400 where DK28+356.42 = DK28+500) or with a prefix the line
// lacks (XK30+000) names none, and converted it would stand for its own
// number, somewhere else on the line. The start must not lie after the end,
// and the range must meet the line between its ends.

#include <cmath>
#include <vector>

#include "SideLineRows.h"
#include "mfc/cstring.h"
#include "project/BreakTable.h"

class CrossSectionDesigner;

// A line a range is typed on: its break table and the mileages of its ends.
struct LineChainages {
  int breakCount = 0;  // 0: no table; chainages are taken as mileages
  const BreakRecord* breaks = nullptr;
  double first = -HUGE_VAL;
  double last = HUGE_VAL;
};

// A line from its break table alone: its ends are where the table's first
// break and its last lie (the walk of the continuous mileage).
LineChainages LineOfBreakTable(const std::vector<BreakRecord>& breaks);
// The line of a designer: the break table its chainages go through
// (LineBreakCount) and the ends of its alignment (none without one).
LineChainages LineChainagesOf(const CrossSectionDesigner& line);

// Where a range stands on one line.
enum class RangeFinding {
  kOnLine,       // both ends are chainages of the line, in order, and the range meets the line
  kNotChainage,  // a text does not read as a chainage
  kNoPlace,      // a text reads but names no place of the line
  kBackwards,    // the start lies after the end
  kOffLine,      // the range lies wholly before the line's start or after its end
};

struct RangeOnLine {
  RangeFinding finding = RangeFinding::kOnLine;
  double start = 0.0;  // the ends' mileages, once both have places
  double end = 0.0;
  // What is wrong, in the commands' words without their ending:
  // 起始里程"abc"不是里程 / 起始里程XK30+000在线路上没有其位置 /
  // 起始里程DK2+000在终止里程DK1+000之后 / 里程范围DK1+000～DK2+000不在线路上.
  CString problem;
};

// How a command reads the two texts of its range.
struct RangeReading {
  bool emptyIsEnd = true;    // an empty text stands for the line's start or end (else it is no chainage)
  bool eitherOrder = false;  // a range given the wrong way round is taken the right way round (else refused)
};
// CALTWB's and CALHDMDMX's ground lines; CALTSF's earthwork; DRAWHDM's lines.
inline constexpr RangeReading kGroundLineRange{true, false};
inline constexpr RangeReading kEarthworkRange{false, false};
inline constexpr RangeReading kDrawingRange{true, true};

// Judges the range `startText`～`endText` on `line`, read as `reading` says.
// Shows no message (the conversion's own messages about a chainage at several
// places or a prefix that disagrees across a break still show).
RangeOnLine FindRangeOnLine(const CString& startText, const CString& endText, const LineChainages& line,
                            RangeReading reading);

// The range on a line, or false after a message box of its problem (ending
// "!"). Empty texts stand for the line's ends.
bool CheckedChainageRange(const CString& startText, const CString& endText, const LineChainages& line,
                          double& start, double& end);

// A range typed for several lines at once (CALTSF's baseline and detours),
// each line judging it on its own chainages: `findings` gets each line's, and
// the result is "" when at least one line takes it (`takes`), else the
// problem: a text that is no chainage, a range that runs backwards on a line
// that holds both its ends, or, when no line takes it, `noneTakes` if it lies
// on some line (missing its sections), else the first line's problem if an
// end has no place on it, else `noneTakes`.
template <class Takes>
CString RangeOverLines(const CString& startText, const CString& endText, const std::vector<LineChainages>& lines,
                       Takes takes, const CString& noneTakes, std::vector<RangeOnLine>& findings) {
  findings.clear();
  bool taken = false, onSomeLine = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    findings.push_back(FindRangeOnLine(startText, endText, lines[i], kEarthworkRange));
    const RangeOnLine& r = findings.back();
    if (r.finding == RangeFinding::kNotChainage || r.finding == RangeFinding::kBackwards) return r.problem;
    if (r.finding == RangeFinding::kOnLine) onSomeLine = true;
    if (takes(i, r)) taken = true;
  }
  if (taken) return CString();
  if (onSomeLine || findings.empty() || findings.front().finding != RangeFinding::kNoPlace) return noneTakes;
  return findings.front().problem;
}

// The break table of detour section `section` (编号, from 0) of a side line,
// as its own line is built (the design run) and judged (the dialogs): from
// its 左线断链表 or 右线断链表 rows, or the side line's detour points made
// of them. The first run of points with that number, from where it leaves
// the baseline (its chainage after the first point) to where it rejoins it
// (the next point); the line has room for these two only (a third point of
// the number is none of its breaks). Empty when no point has the number.
constexpr int kDetourBreaks = 2;
template <class Point>
std::vector<BreakRecord> DetourBreakTable(const Point* points, int count, int section) {
  std::vector<BreakRecord> table;
  if (points == nullptr) return table;
  for (int i = 0; i < count && static_cast<int>(table.size()) < kDetourBreaks; ++i) {
    if (points[i].number != section) {
      if (!table.empty()) break;  // the run of the section's points has ended
      continue;
    }
    BreakRecord r;
    r.before = points[i].before;
    r.length = points[i].after - points[i].before;
    SetBreakPrefixes(r, points[i].prefixBefore.GetString(), points[i].prefixAfter.GetString());
    table.push_back(r);
  }
  return table;
}
