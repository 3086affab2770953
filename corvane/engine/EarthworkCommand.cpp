// The body of CALTSF: the earthwork quantities of the last design, computed
// on a designer built for the command from the scheme and the result files,
// written to tsfjsb (baseline) and rxdtsfjsb (detour sections) and to the
// roadbed quantity sheet.
//
// The result files hold neither the sections' chainage labels nor their
// excavation-class areas: the labels are made again from the mileages
// through each line's break table, and the class areas from each line's
// 挖方分类 rows and the cut areas read back. The scheme's alignment and
// structures are imported before the results are read, so that the
// sections at the structures' ends can be added to them.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "ChainageRanges.h"
#include "CrossSectionDesigner.h"
#include "DesignerGlobals.h"
#include "QuantitySheet.h"
#include "ResultFileAccess.h"
#include "ResultFileSet.h"
#include "arx/edoutput.h"
#include "crt/format.h"
#include "mfc/app.h"
#include "project/ProjectLocation.h"

namespace {

// The detour designers in use of one side, with their indices.
std::vector<std::pair<int, CrossSectionDesigner*>> Detours(int side) {
  std::vector<std::pair<int, CrossSectionDesigner*>> out;
  for (CrossSectionDesigner* d : DetourDesignersInUse(side)) out.emplace_back(static_cast<int>(out.size()), d);
  return out;
}

bool HasSectionIn(const CrossSectionDesigner& d, double start, double end) {
  for (const SectionRecord& s : d.sections)
    if (s.mileage >= start - 0.01 && s.mileage <= end + 0.01) return true;
  return false;
}

// One line's part of a range run: the designer, its side and index among
// the detours (0 and 0 for the baseline), and the range on its own chainage.
struct RangeJob {
  CrossSectionDesigner* designer;
  int side;
  int index;
  double start;
  double end;
};

// The lines of a range run, each with its range, or false with a message when
// the range cannot be computed (the one rule of ChainageRanges.h): a text
// that is no chainage, a start after the end on a chosen line that holds both
// ends, or no chosen line with a section in the range (when no line has a
// place for an end, that end is named). Each line judges the texts on its own
// chainages: the baseline through the baseline's break table, a detour
// section through its own, so that a range typed on a detour's chainage is
// taken by that detour alone. Nothing has been written then: a range that is
// no range would replace the quantities kept so far by none.
bool RangeJobs(CrossSectionDesigner& d, const EarthworkChoice& choice, std::vector<RangeJob>& jobs) {
  CString start = choice.startText, end = choice.endText;
  start.Trim();
  end.Trim();
  std::vector<RangeJob> lines;
  if (choice.lines & EarthworkChoice::kBaseline) lines.push_back({&d, 0, 0, 0.0, 0.0});
  for (int side : {-1, 1}) {
    if (!(choice.lines & (side < 0 ? EarthworkChoice::kLeftDetours : EarthworkChoice::kRightDetours))) continue;
    for (const auto& [index, detour] : Detours(side)) lines.push_back({detour, side, index, 0.0, 0.0});
  }
  std::vector<LineChainages> chainages;
  for (const RangeJob& line : lines) chainages.push_back(LineChainagesOf(*line.designer));
  auto takes = [&](size_t i, const RangeOnLine& r) {
    return r.finding == RangeFinding::kOnLine && HasSectionIn(*lines[i].designer, r.start, r.end);
  };
  std::vector<RangeOnLine> findings;
  const CString problem =
      RangeOverLines(start, end, chainages, takes, "里程范围" + start + "～" + end + "内没有横断面", findings);
  if (!problem.IsEmpty()) {
    AfxMessageBox(problem + ", 土石方数量未计算!");
    return false;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!takes(i, findings[i])) continue;
    jobs.push_back(lines[i]);
    jobs.back().start = findings[i].start;
    jobs.back().end = findings[i].end;
  }
  return true;
}

// The baseline's file and sheet rows over [start, end].
void BaselineQuantities(CrossSectionDesigner& d, double start, double end) {
  d.WriteEarthworkTable(start, end);
  acutPrintf("\n土石方数量计算完毕,开始填写数据........................!");
  d.SummarizeEarthwork(start, end);
}

// A detour's block and sheet rows over [start, end].
void DetourQuantities(CrossSectionDesigner& d, FILE* file, int side, int index, double start, double end) {
  d.WriteEarthworkRows(file, side, index, start, end);
  if (d.SectionCount() > 0) d.SummarizeEarthwork(start, end);
}

// Every line's sections at the ends of its structures, before anything is
// written: a line that cannot hold them (the section limit) would have its
// quantities computed without them. False with a message naming the line.
bool AddEveryStructureEndSection(CrossSectionDesigner& d) {
  std::vector<std::pair<CString, CrossSectionDesigner*>> lines = {{"基线", &d}};
  for (int side : {-1, 1}) {
    for (const auto& [index, detour] : Detours(side)) {
      CString name;
      name.Format("%s绕行段%d", side < 0 ? "左线" : "右线", index);
      lines.emplace_back(name, detour);
    }
  }
  for (const auto& [name, line] : lines) {
    if (line->AddStructureEndSections()) continue;
    CString text;
    text.Format("%s有%d个横断面, 加上桥梁、隧道和车站起终点处的断面超过横断面数的上限%d个, 土石方数量未计算!",
                name.GetString(), line->SectionCount(), CrossSectionDesigner::kMaxSections);
    AfxMessageBox(text);
    return false;
  }
  return true;
}

}  // namespace

int CrossSectionDesigner::CmdEarthworkToExcel(const EarthworkChoice& choice) {
  if (!ReadProjectAndScheme()) return 0;
  // The results of one design, stored with 横断面数量表, or none.
  ResultSetRead set;
  if (!set.Begin(SchemeDatabasePath())) return 0;
  if (!ReadLineKindFile(lineKind)) {
    AfxMessageBox("请先进行横断面设计!");
    return 0;
  }
  // The alignment, structures and standards first, then the results.
  if (!ReadSchemeAlignment(SchemeDatabasePath(), 0, 0) || !ReadSectionResults() || !ReadSectionAreas() ||
      !set.Unchanged()) {
    FreeAllLines();
    return 0;
  }
  // Each section read back named by its row of the fill/cut tables, as it
  // was designed (its mileage alone names a section at a chain break by the
  // other side). Its excavation classes are those the area files hold, as
  // the design classed them.
  RestoreSectionStations();

  std::vector<RangeJob> jobs;
  if (!choice.wholeLine && !RangeJobs(*this, choice, jobs)) {
    FreeAllLines();
    return 0;
  }
  if (!AddEveryStructureEndSection(*this)) {
    FreeAllLines();
    return 0;
  }

  FILE* detourFile = OpenResultFile("rxdtsfjsb", "w+");
  if (detourFile == nullptr) {
    AfxMessageBox("请写文件出错!");
    FreeAllLines();
    return 0;
  }
  g_ExcelRow = 3;
  OpenQuantitySheet();

  if (choice.wholeLine) {
    if (SectionCount() > 0) BaselineQuantities(*this, sections.front().mileage, sections.back().mileage);
    platform::printToFile(detourFile, "%d %d\n", static_cast<int>(Detours(-1).size()), static_cast<int>(Detours(1).size()));
    for (int side : {-1, 1}) {
      for (const auto& [index, d] : Detours(side)) {
        const double start = d->SectionCount() > 0 ? d->sections.front().mileage : 0.0;
        const double end = d->SectionCount() > 0 ? d->sections.back().mileage : 0.0;
        DetourQuantities(*d, detourFile, side, index, start, end);
      }
    }
  } else {
    for (const RangeJob& job : jobs) {
      if (job.designer == this) {
        BaselineQuantities(*this, job.start, job.end);
      } else {
        DetourQuantities(*job.designer, detourFile, job.side, job.index, job.start, job.end);
      }
    }
  }

  CloseResultFile(detourFile, "rxdtsfjsb");
  SetExcelInteractive(1);
  FreeAllLines();
  return 1;
}
