// Whether the scheme's tables cover its line: 断链表 reaching the end of the
// line that 曲线表 lays out, 坡度表 from the line's start to its end. A
// station beyond the break table's end has chainages no break sets, and one
// off the profile no design elevation: a fill/cut table would get 0 there and
// the design a section of a cut down to the datum. Each import refuses such a
// table before anything is built from it.

#include <algorithm>

#include "SchemeImportRows.h"
#include "mfc/app.h"

namespace {

// The allowance of an end: the break table's end may fall this much short of
// the line's computed end, as a typed chainage rounds it.
constexpr double kEndAllowance = 0.01;

CString ChainageLabel(const char* prefix, double chainage) {
  char text[kChainageTextSize] = {};
  ChainageText3Decimals(prefix, chainage, text, sizeof text);
  return text;
}

// The chainage text of a mileage through a break table.
CString LabelOfMileage(double mileage, int count, const BreakRecord* breaks) {
  char prefix[kChainPrefixSize] = {};
  const double chainage = BreakTableMileageToChainage(mileage, prefix, count, breaks, sizeof prefix);
  return ChainageLabel(prefix, chainage);
}

void Refuse(const CString& text) { AfxMessageBox(text + ", 该表不能读入!"); }

}  // namespace

bool BreaksReachLineEnd(const AlignmentModel& line, int count, const BreakRecord* breaks, const char* tableName) {
  count = std::clamp(count, 0, CrossSectionDesigner::kMaxBreaks);
  if (count < 1 || breaks == nullptr) return true;  // the reader has said why there are none
  // The mileage of the last break: the walk of the break table.
  double mileage = breaks[0].before + breaks[0].length;
  for (int i = 1; i < count; ++i) mileage += breaks[i].before - (breaks[i - 1].before + breaks[i - 1].length);
  const double end = line.EndMileage();
  if (mileage >= end - kEndAllowance) return true;
  const BreakRecord& last = breaks[count - 1];
  CString text;
  text.Format("%s第%d行“等号左里程数”的线路终点%s在曲线表所定的线路终点%s之前, 断链表没有到达线路终点", tableName,
              count, ChainageLabel(last.prefixBefore, last.before).GetString(),
              LabelOfMileage(end, count, breaks).GetString());
  Refuse(text);
  return false;
}

bool ProfileCoversLine(const XLDataBase& reader, const AlignmentModel& line, const MileageOfChainage& mileage,
                       const char* tableName) {
  const int count = reader.grades != nullptr ? std::max(reader.gradeCount, 0) : 0;
  if (count < 1) return true;  // the reader has said why there are none
  const double start = line.StartMileage();
  const double end = line.EndMileage();
  // The reach of a design elevation beyond the profile's ends, as the
  // designer allows it (CrossSectionDesigner::OnGradeLine).
  const GradeRow& first = reader.grades[0];
  const GradeRow& last = reader.grades[count - 1];
  const CString firstText = ChainageLabel(first.prefix, first.chainage);
  const CString lastText = ChainageLabel(last.prefix, last.chainage);
  CString text;
  if (mileage(firstText.GetString()) - 0.001 > start) {
    text.Format("%s第1行“变坡点里程数”的%s在线路起点%s之后, %s没有覆盖线路起点", tableName, firstText.GetString(),
                LabelOfMileage(start, line.breakCount, line.breaks).GetString(), tableName);
  } else if (mileage(lastText.GetString()) + 0.01 < end) {
    text.Format("%s第%d行“变坡点里程数”的%s在线路终点%s之前, %s没有覆盖到线路终点", tableName, count,
                lastText.GetString(), LabelOfMileage(end, line.breakCount, line.breaks).GetString(), tableName);
  }
  if (text.IsEmpty()) return true;
  Refuse(text);
  return false;
}
