// The last design of the scheme read back from the result files, as the
// drawing commands do in a session that has not designed it. HdmResultData
// holds a section's mileage but not the station it was designed at: its
// chainage label, prefix and number, and the shoulder design elevation and
// separation width of its fill/cut row. They come again from the row of the
// line's fill/cut table at the section's mileage, when that row still holds
// what the section was designed from (the table may have been computed again
// since); the detours' stretches come
// from the head lines of HdmRXDResultData, as they were designed (the
// separation widths that found them are not in the files). So the files that
// SAVEFILE writes from a design read back are those the design run wrote.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CrossSectionDesigner.h"
#include "DesignerGlobals.h"
#include "RepeatedMessages.h"
#include "ResultFileAccess.h"
#include "ResultFileSet.h"
#include "SectionReactorLists.h"
#include "arx/edoutput.h"
#include "mfc/app.h"
#include "project/ProjectLocation.h"

namespace {

// Rows of a fill/cut table closer than this in mileage are one station.
constexpr double kRowTolerance = 0.001;

// The row of `rows` (sorted by mileage) nearest to `mileage`, within the
// tolerance; the first of equals in table order. Null when there is none.
const SectionRecord* RowAt(const std::vector<const SectionRecord*>& rows, double mileage) {
  auto it = std::lower_bound(rows.begin(), rows.end(), mileage - kRowTolerance,
                             [](const SectionRecord* r, double m) { return r->mileage < m; });
  const SectionRecord* best = nullptr;
  for (; it != rows.end() && (*it)->mileage < mileage + kRowTolerance; ++it)
    if (best == nullptr || std::fabs((*it)->mileage - mileage) < std::fabs(best->mileage - mileage)) best = *it;
  return best;
}

// The values of a result record that came from the section's fill/cut row
// are stored to 0.001: a row whose values differ by more is not the row the
// section was designed from.
constexpr double kStoredAgreement = 0.001 + 1e-9;

// The first value that section `r` (as read back) took from its fill/cut row
// and that `row` now gives otherwise: "" when the row is the one it was
// designed from, else the column with both values. The ground elevation is
// compared only where the design took it from the row (`groundFromRow`: the
// baseline; a detour's section takes it from its ground-line table).
CString RowDisagreement(const SectionRecord& r, const SectionRecord& row, bool groundFromRow) {
  struct Column {
    const char* name;
    double SectionRecord::*value;
  };
  static const Column kColumns[] = {
      {"中心填挖高度", &SectionRecord::centreFillHeight}, {"地面高程", &SectionRecord::groundElevation},
      {"左线间距", &SectionRecord::leftLineOffset},       {"右线间距", &SectionRecord::rightLineOffset},
      {"曲线加宽", &SectionRecord::curveWidening},        {"右曲线加宽", &SectionRecord::rightCurveWidening},
  };
  CString text;
  for (const Column& c : kColumns) {
    if (!groundFromRow && c.value == &SectionRecord::groundElevation) continue;
    const double designed = r.*c.value;
    const double now = row.*c.value;
    if (std::fabs(designed - now) <= kStoredAgreement) continue;
    text.Format("“%s”现为%0.3lf, 设计时为%0.3lf", c.name, now, designed);
    break;
  }
  return text;
}

// What the read-back of one line's stations found.
struct StationsTaken {
  int missing = 0;  // sections without a row at their mileage
  std::string firstMissing;
  int changed = 0;  // sections whose row is no longer the one they were designed from
};

// Gives every section of `d` the station of its row of `table` among
// `stations`, when that row is the one the section was designed from. A
// section without one, or whose row now holds other values (the table was
// computed again since the design: CALTWB after a change of 坡度表, say),
// keeps the label made from its mileage and takes as its shoulder design
// elevation the design elevation its record gives (ground elevation plus
// centre fill height). The section's design elevation, which its drawing
// prints, is that shoulder design elevation. Each changed row is named on
// the command line (the first few).
StationsTaken TakeStations(CrossSectionDesigner& d, const std::vector<SectionRecord>& stations, const CString& table,
                           bool groundFromRow) {
  std::vector<const SectionRecord*> rows;
  rows.reserve(stations.size());
  for (const SectionRecord& s : stations) rows.push_back(&s);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SectionRecord* a, const SectionRecord* b) { return a->mileage < b->mileage; });
  StationsTaken taken;
  for (SectionRecord& r : d.sections) {
    const SectionRecord* row = RowAt(rows, r.mileage);
    CString disagreement;
    if (row != nullptr) disagreement = RowDisagreement(r, *row, groundFromRow);
    if (row == nullptr || !disagreement.IsEmpty()) {
      if (row == nullptr && taken.missing++ == 0) taken.firstMissing = r.label;
      // The first few are named here; Report gives their count.
      if (row != nullptr && taken.changed++ < RepeatedMessages::kShown)
        acutPrintf("\n%s第%d行(%s)%s", table.GetString(), row->tableRow, row->label, disagreement.GetString());
      r.designElevation = r.shoulderDesignElevation = r.groundElevation + r.centreFillHeight;
      continue;
    }
    std::copy(std::begin(row->label), std::end(row->label), std::begin(r.label));
    std::copy(std::begin(row->prefix), std::end(row->prefix), std::begin(r.prefix));
    r.chainage = row->chainage;
    r.designElevation = r.shoulderDesignElevation = row->shoulderDesignElevation;
    r.separationWidth = row->separationWidth;
    r.sectionInfo = row->sectionInfo;
    r.tableRow = row->tableRow;
  }
  return taken;
}

void Report(const CString& table, const StationsTaken& taken) {
  if (taken.missing > 0)
    acutPrintf("\n%s中没有%d个断面的桩号(如%s), 其路肩设计高程取地面高程加中心填挖高度", table.GetString(),
               taken.missing, taken.firstMissing.c_str());
  if (taken.changed > 0)
    acutPrintf("\n%s在横断面设计之后已改变: 有%d个断面的行与设计时不同, 其桩号取自里程, 路肩设计高程取地面高程加"
               "中心填挖高度; 请重新设计横断面",
               table.GetString(), taken.changed);
}

void RestoreDesignElevations(CrossSectionDesigner& d) {
  for (SectionRecord& r : d.sections) r.designElevation = r.groundElevation + r.centreFillHeight;
}

}  // namespace

void CrossSectionDesigner::RestoreSectionStations() {
  // Labels from the mileages first: a line whose table cannot be read keeps
  // these.
  RestoreSectionLabels();
  for (CrossSectionDesigner* detour : DetourDesignersInUse()) detour->RestoreSectionLabels();
  // The records hold no design elevation: until a table row gives the one
  // a section was designed at, the nearest is its ground plus fill height.
  RestoreDesignElevations(*this);
  for (CrossSectionDesigner* detour : DetourDesignersInUse()) RestoreDesignElevations(*detour);

  std::vector<SectionRecord> stations;
  ReadFillCutStations("填挖表", -1, breakCount, breaks, stations);
  Report("填挖表", TakeStations(*this, stations, "填挖表", true));
  for (int side : {-1, 1}) {
    const CString table = CString(side < 0 ? "左线" : "右线") + "绕行段填挖表";
    const std::vector<CrossSectionDesigner*> detours = DetourDesignersInUse(side);
    for (size_t i = 0; i < detours.size(); ++i) {
      CrossSectionDesigner& d = *detours[i];
      // A detour's stations are chainages of its own line.
      const bool own = d.baseline != nullptr;
      ReadFillCutStations(table, static_cast<int>(i), own ? d.baseline->breakCount : d.breakCount,
                          own ? d.baseline->breaks : d.breaks, stations);
      Report(table, TakeStations(d, stations, table, false));
    }
  }
}

int CrossSectionDesigner::ReadLastDesign() {
  sectionsDesigned = 0;  // a design read in part is no design to save
  if (!ReadProjectAndScheme()) return 0;
  // The files are read only as the one design they are stored as, with
  // 横断面数量表 (a design a killed command stored and left half in place is
  // put in place first); and the design read is kept only when no other
  // program stored another while they were read.
  ResultSetRead set;
  if (!set.Begin(SchemeDatabasePath())) return 0;
  // The state is taken before the files are read: a file another program
  // rewrites while they are read then shows as changed to SAVEFILE, never
  // the other way round.
  resultFiles.Take();
  if (!ReadLineKindFile(lineKind)) {
    AfxMessageBox("请先进行横断面设计!");
    return 0;
  }
  // The sections read replace those the lines drawn before were drawn from.
  DetachSectionReactors();
  if (!ReadSchemeAlignment(SchemeDatabasePath(), 0, 0) || !ReadSectionResults() || !ReadSectionAreas()) return 0;
  if (!set.Unchanged()) return 0;
  RestoreSectionStations();
  RestoreShoulderFillHeights();
  for (CrossSectionDesigner* detour : DetourDesignersInUse()) detour->RestoreShoulderFillHeights();
  // A design read back is a design: SAVEFILE keeps what is re-designed on it.
  sectionsDesigned = 1;
  return 1;
}
