// Chainage ranges of the commands' dialogs and bodies: one rule for a range
// on a line.

#include "ChainageRanges.h"

#include <utility>

#include "CrossSectionDesigner.h"
#include "GroundLines.h"
#include "mfc/app.h"

LineChainages LineOfBreakTable(const std::vector<BreakRecord>& breaks) {
  LineChainages line;
  if (breaks.empty()) return line;
  line.breakCount = static_cast<int>(breaks.size());
  // The result points into the vector's storage and holds only while that vector lives unchanged.
  line.breaks = breaks.data();
  // The mileage runs from the first break's chainage ahead and grows by the
  // chainage between each break and the next.
  line.first = breaks.front().before + breaks.front().length;
  line.last = line.first;
  // For example, breaks (before 1000, length 0), (1500, 20) and (3000, 0) give a first mileage of
  // 1000 and a last of 1000 + 500 + 1480 = 2980.
  for (size_t i = 1; i < breaks.size(); ++i)
    line.last += breaks[i].before - (breaks[i - 1].before + breaks[i - 1].length);
  return line;
}

LineChainages LineChainagesOf(const CrossSectionDesigner& line) {
  LineChainages c;
  c.breakCount = LineBreakCount(line);
  c.breaks = LineBreaks(line);
  // Without an alignment the ends stay at ±HUGE_VAL, so any range meets the line.
  if (line.baseline != nullptr) {
    c.first = line.baseline->StartMileage();
    c.last = line.baseline->EndMileage();
  }
  return c;
}

RangeOnLine FindRangeOnLine(const CString& startText, const CString& endText, const LineChainages& line,
                            RangeReading reading) {
  RangeOnLine r;
  CString text[2] = {startText, endText};
  const char* names[2] = {"起始里程", "终止里程"};
  // Both texts are read before any place is checked, so a text that is no chainage is reported
  // ahead of one with no place.
  for (int i = 0; i < 2; ++i) {
    text[i].Trim();
    if (reading.emptyIsEnd && text[i].IsEmpty()) continue;
    // A text of more digits than a double holds reads, as no finite chainage.
    double value = 0.0;
    if (!ChainageTextValue(text[i].GetString(), value) || !std::isfinite(value)) {
      r.finding = RangeFinding::kNotChainage;
      r.problem = CString(names[i]) + "\"" + text[i] + "\"不是里程";
      return r;
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (text[i].IsEmpty() || ChainageHasPlace(text[i].GetString(), line.breakCount, line.breaks)) continue;
    r.finding = RangeFinding::kNoPlace;
    r.problem = CString(names[i]) + text[i] + "在线路上没有其位置";
    return r;
  }
  // An empty text takes the line's end on its own side.
  auto mileage = [&](const CString& t, double end) {
    return t.IsEmpty() ? end : BreakTableChainageToMileage(t.GetString(), line.breakCount, line.breaks);
  };
  r.start = mileage(text[0], line.first);
  r.end = mileage(text[1], line.last);
  if (r.start > r.end && reading.eitherOrder) std::swap(r.start, r.end);
  if (r.start > r.end) {
    r.finding = RangeFinding::kBackwards;
    r.problem.Format("起始里程%s在终止里程%s之后", text[0].GetString(), text[1].GetString());
  } else if (r.end < line.first - 0.01 || r.start > line.last + 0.01) {
    r.finding = RangeFinding::kOffLine;
    r.problem.Format("里程范围%s～%s不在线路上", text[0].IsEmpty() ? "起点" : text[0].GetString(),
                     text[1].IsEmpty() ? "终点" : text[1].GetString());
  }
  return r;
}

bool CheckedChainageRange(const CString& startText, const CString& endText, const LineChainages& line,
                          double& start, double& end) {
  // Empty texts stand for the ends and a reversed range is refused; start and end are left
  // untouched on failure.
  const RangeOnLine r = FindRangeOnLine(startText, endText, line, kGroundLineRange);
  if (r.finding != RangeFinding::kOnLine) {
    AfxMessageBox(r.problem + "!");
    return false;
  }
  start = r.start;
  end = r.end;
  return true;
}


