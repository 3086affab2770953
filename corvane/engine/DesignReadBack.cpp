// The last design of the scheme read back from the result files, as the
// drawing commands do in a session that has not designed it. HdmResultData
// holds a section's mileage but not the station it was designed at: its
// chainage label, prefix and number, and the shoulder design elevation and
// separation width of its fill/cut row. They come again from the row of the
// line's fill/cut table at the section's mileage; the detours' stretches come
// from the head lines of HdmRXDResultData, as they were designed (the
// separation widths that found them are not in the files). So the files that
// SAVEFILE writes from a design read back are those the design run wrote.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CrossSectionDesigner.h"
#include "DesignerGlobals.h"
#include "ResultFileAccess.h"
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

// Gives every section of `d` the station of its row among `stations`. A
// section without one keeps the label made from its mileage and takes as its
// shoulder design elevation the design elevation its record gives (ground
// elevation plus centre fill height); their count is returned, the first of
// them in `first`.
int TakeStations(CrossSectionDesigner& d, const std::vector<SectionRecord>& stations, std::string& first) {
  std::vector<const SectionRecord*> rows;
  rows.reserve(stations.size());
  for (const SectionRecord& s : stations) rows.push_back(&s);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SectionRecord* a, const SectionRecord* b) { return a->mileage < b->mileage; });
  int missing = 0;
  for (SectionRecord& r : d.sections) {
    const SectionRecord* row = RowAt(rows, r.mileage);
    if (row == nullptr) {
      if (missing++ == 0) first = r.label;
      r.shoulderDesignElevation = r.groundElevation + r.centreFillHeight;
      continue;
    }
    std::copy(std::begin(row->label), std::end(row->label), std::begin(r.label));
    std::copy(std::begin(row->prefix), std::end(row->prefix), std::begin(r.prefix));
    r.chainage = row->chainage;
    r.shoulderDesignElevation = row->shoulderDesignElevation;
    r.separationWidth = row->separationWidth;
    r.sectionInfo = row->sectionInfo;
  }
  return missing;
}

void ReportMissing(const CString& table, int missing, const std::string& first) {
  if (missing == 0) return;
  acutPrintf("\n%s中没有%d个断面的桩号(如%s), 其路肩设计高程取地面高程加中心填挖高度", table.GetString(), missing,
             first.c_str());
}

}  // namespace

void CrossSectionDesigner::RestoreSectionStations() {
  // Labels from the mileages first: a line whose table cannot be read keeps
  // these.
  RestoreSectionLabels();
  for (CrossSectionDesigner* detour : DetourDesignersInUse()) detour->RestoreSectionLabels();

  std::vector<SectionRecord> stations;
  std::string first;
  ReadFillCutStations("填挖表", -1, breakCount, breaks, stations);
  ReportMissing("填挖表", TakeStations(*this, stations, first), first);
  for (int side : {-1, 1}) {
    const CString table = CString(side < 0 ? "左线" : "右线") + "绕行段填挖表";
    const std::vector<CrossSectionDesigner*> detours = DetourDesignersInUse(side);
    for (size_t i = 0; i < detours.size(); ++i) {
      CrossSectionDesigner& d = *detours[i];
      // A detour's stations are chainages of its own line.
      const bool own = d.baseline != nullptr;
      ReadFillCutStations(table, static_cast<int>(i), own ? d.baseline->breakCount : d.breakCount,
                          own ? d.baseline->breaks : d.breaks, stations);
      ReportMissing(table, TakeStations(d, stations, first), first);
    }
  }
}

int CrossSectionDesigner::ReadLastDesign() {
  if (!ReadProjectAndScheme()) return 0;
  if (!ReadLineKindFile(lineKind)) {
    AfxMessageBox("请先进行横断面设计!");
    return 0;
  }
  // The sections read replace those the lines drawn before were drawn from.
  DetachSectionReactors();
  if (!ReadSchemeAlignment(SchemeDatabasePath(), 0, 0) || !ReadSectionResults() || !ReadSectionAreas()) return 0;
  RestoreSectionStations();
  RestoreShoulderFillHeights();
  for (CrossSectionDesigner* detour : DetourDesignersInUse()) detour->RestoreShoulderFillHeights();
  // A design read back is a design: SAVEFILE keeps what is re-designed on it.
  sectionsDesigned = 1;
  return 1;
}
