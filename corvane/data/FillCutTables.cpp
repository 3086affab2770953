// The fill/cut tables (填挖表 and lineName + 绕行段填挖表): one section per
// row, filled with the row's station and design values, then the ground lines
// and rock layers of the same stations and the structure code of each
// section.

#include <cstdlib>

#include "CrossSectionDesigner.h"
#include "SectionTables.h"
#include "TableNumbers.h"
#include "arx/edoutput.h"
#include "mfc/app.h"
#include "project/GbkText.h"

namespace {

// Fills `record` from the current fill/cut row, the row `numbers` is on; the
// mileage comes through the break table given.
// The station and ground of a row are needed; the design values may be empty
// (0), never text; each is a value a real line has (LineBounds.h).
void FillFromRow(CAdoRecordSet& recordSet, TableNumbers& numbers, SectionRecord& record, int breakCount,
                 const BreakRecord* breaks) {
  const std::string prefix = StationPrefix(RowTextByName(recordSet, "加桩里程冠号").GetString());
  CopyTextBounded(record.prefix, sizeof record.prefix, prefix.c_str(), kChainPrefixGbkMax);
  record.chainage = numbers.NeededLineByName(recordSet, "加桩里程数", LineValue::Chainage);
  ChainageText3Decimals(CString(record.prefix), record.chainage, record.label, sizeof record.label);
  record.mileage = BreakTableChainageToMileage(record.label, breakCount, breaks);
  record.groundElevation = numbers.NeededLineByName(recordSet, "地面高程", LineValue::Elevation);
  record.shoulderDesignElevation = numbers.OptionalLineByName(recordSet, "路肩设计高程", LineValue::Elevation);
  record.centreFillHeight = numbers.OptionalLineByName(recordSet, "中心填挖高度", LineValue::Height);
  record.curveWidening = numbers.OptionalLineByName(recordSet, "曲线加宽", LineValue::Offset);
  record.rightCurveWidening = numbers.OptionalLineByName(recordSet, "右曲线加宽", LineValue::Offset);
  record.leftLineOffset = numbers.OptionalLineByName(recordSet, "左线间距", LineValue::Offset);
  record.rightLineOffset = numbers.OptionalLineByName(recordSet, "右线间距", LineValue::Offset);
  record.separationWidth = numbers.OptionalLineByName(recordSet, "路肩分离限宽", LineValue::Offset);
  record.sectionInfo = std::atoi(RowTextByName(recordSet, "断面信息").GetString());
  record.tableRow = numbers.Row();
}

// Builds the sections of `target` from the rows of the open record set of
// `tableName`. False when there are no rows, more than a designer holds, or
// the table is refused (a station or ground missing or no number).
bool SectionsFromFillCutRows(CAdoRecordSet& recordSet, const CString& tableName, CrossSectionDesigner& target,
                             int breakCount, const BreakRecord* breaks) {
  const long rows = recordSet.CountRecords();
  if (rows < 1) {
    acutPrintf("填挖表没有记录!\n");
    return false;
  }
  TableNumbers numbers(tableName);
  if (!numbers.RequireColumns(recordSet, {"加桩里程数", "地面高程"})) return false;
  if (!WithinSectionLimit(tableName, rows)) return false;
  if (!target.AllocateSections(static_cast<int>(rows))) return false;
  target.InitSectionRecords();
  recordSet.MoveFirst();
  int filled = 0;
  while (filled < rows && !recordSet.IsEOF() && !numbers.Refused()) {
    numbers.SetRow(filled + 1);
    FillFromRow(recordSet, numbers, target.sections[static_cast<size_t>(filled)], breakCount, breaks);
    ++filled;
    if (!recordSet.MoveNext()) break;
  }
  if (numbers.Refused()) {
    target.sections.clear();
    return false;
  }
  target.sections.resize(static_cast<size_t>(filled));
  return filled > 0;
}

}  // namespace

bool WithinSectionLimit(const CString& tableName, long rows) {
  if (rows <= CrossSectionDesigner::kMaxSections) return true;
  CString text;
  text.Format("%s有%ld行, 超过横断面数的上限%d行, 不能读入!", tableName.GetString(), rows,
              CrossSectionDesigner::kMaxSections);
  AfxMessageBox(text);
  return false;
}

namespace {

void CloseTable(CrossSectionDesigner& designer) { designer.CloseSchemeTable(); }

// Names, on the command line, the sections that neither the ground-line nor
// the rock-layer table gave a ground line (a station of the fill/cut table
// beyond the line's end, where no ground line is laid): their count, the
// first and the last. They are designed over no ground.
void NameSectionsWithoutGroundLine(const std::vector<SectionRecord>& sections, const CString& fillCutTable,
                                   const CString& groundTable) {
  int count = 0;
  const SectionRecord* first = nullptr;
  const SectionRecord* last = nullptr;
  for (const SectionRecord& r : sections) {
    const bool ground = !r.groundBlocks.empty() && (r.groundBlocks[0].leftCount > 0 || r.groundBlocks[0].rightCount > 0);
    if (ground) continue;
    ++count;
    if (first == nullptr) first = &r;
    last = &r;
  }
  if (count == 0) return;
  acutPrintf("\n%s中有%d个桩号在%s中没有地面线(%s～%s), 其横断面按没有地面线设计\n", fillCutTable.GetString(), count,
             groundTable.GetString(), first->label, last->label);
}

// Doubles every section at a bridge or tunnel start or end: at a start the
// copy after it is inside the structure, at an end the first of the pair is.
// A copy that finds no room refuses the table, named `label` in a message
// box, and false: a design without it would leave the structure's end out.
bool DoubleStructureBoundaries(CrossSectionDesigner& target, const CString& label) {
  int doubled = 0;
  for (int i = 0; i < target.SectionCount();) {
    const int code = target.sections[static_cast<size_t>(i)].leftCode;
    const bool start = code == kBridgeStart || code == kTunnelStart;
    const bool end = code == kBridgeEnd || code == kTunnelEnd;
    if (!start && !end) {
      ++i;
      continue;
    }
    const bool bridge = code == kBridgeStart || code == kBridgeEnd;
    if (!target.InsertSection(i + 1, target.sections[static_cast<size_t>(i)])) {
      CString text;
      text.Format("%s有%d行, 加上桥梁和隧道起终点重复的断面超过横断面数的上限%d个, 不能读入!", label.GetString(),
                  target.SectionCount() - doubled, CrossSectionDesigner::kMaxSections);
      AfxMessageBox(text);
      return false;
    }
    ++doubled;
    const int inside = bridge ? kBridgeInside : kTunnelInside;
    target.sections[static_cast<size_t>(start ? i + 1 : i)].leftCode = inside;
    i += 2;
  }
  return true;
}

}  // namespace

int CrossSectionDesigner::ReadBaselineSectionTables() {
  if (!OpenSchemeTable("填挖表", false)) return 0;
  const bool built = SectionsFromFillCutRows(recordSet, "填挖表", *this, breakCount, breaks);
  CloseTable(*this);
  if (!built) return 0;

  const CString groundTable = "横断面地面线表";
  if (!OpenSchemeTable(groundTable, false)) return 0;
  const int groundRows = ReadGroundLineRows(recordSet, groundTable, SectionTableLayout{0, false}, false, sections);
  CloseTable(*this);
  if (groundRows < 0) return 0;

  const CString rockTable = "横断面岩层线表";
  if (OpenSchemeTable(rockTable, false)) {
    const int rockRows = ReadRockLayerRows(recordSet, rockTable, SectionTableLayout{0, true}, sections);
    CloseTable(*this);
    if (rockRows < 0) return 0;
  }

  NameSectionsWithoutGroundLine(sections, "填挖表", groundTable);
  for (SectionRecord& record : sections) record.leftCode = ClassifyChainage(record.mileage);
  return 1;
}

int CrossSectionDesigner::ReadDetourFillCutTables(CString lineName, int detourNumber, CrossSectionDesigner* target) {
  if (target == nullptr) return 0;
  // The detour's chainages belong to its own line.
  const int count = target->baseline != nullptr ? target->baseline->breakCount : target->breakCount;
  const BreakRecord* table = target->baseline != nullptr ? target->baseline->breaks : target->breaks;

  if (!OpenDetourTable(lineName + "绕行段填挖表", detourNumber, false)) return 0;
  const bool built = SectionsFromFillCutRows(recordSet, lineName + "绕行段填挖表", *target, count, table);
  CloseTable(*this);
  if (!built) return 0;

  const CString groundTable = lineName + "绕行段横断面地面线表";
  if (!OpenDetourTable(groundTable, detourNumber, false)) return 0;
  const long groundRows = recordSet.CountRecords();
  if (groundRows / 2 < 1) {
    CloseTable(*this);
    return 0;
  }
  const int read = ReadGroundLineRows(recordSet, groundTable, SectionTableLayout{1, false}, true, target->sections);
  CloseTable(*this);
  if (read < 0) return 0;

  const CString rockTable = lineName + "绕行段横断面岩层线表";
  if (OpenDetourTable(rockTable, detourNumber, false)) {
    const int rockRows = ReadRockLayerRows(recordSet, rockTable, SectionTableLayout{1, true}, target->sections);
    CloseTable(*this);
    if (rockRows < 0) return 0;
  }

  NameSectionsWithoutGroundLine(target->sections, lineName + "绕行段填挖表", groundTable);
  for (SectionRecord& record : target->sections) record.leftCode = target->ClassifyChainage(record.mileage);
  CString label;
  label.Format("%s绕行段填挖表(绕行段%d)", lineName.GetString(), detourNumber);
  return DoubleStructureBoundaries(*target, label) ? 1 : 0;
}

int CrossSectionDesigner::ReadFillCutStations(CString tableName, int detourNumber, int breakCount,
                                              const BreakRecord* breaks, std::vector<SectionRecord>& stations) {
  stations.clear();
  const int opened = detourNumber < 0 ? OpenSchemeTable(tableName, false) : OpenDetourTable(tableName, detourNumber, false);
  if (!opened) return 0;
  TableNumbers numbers(tableName);
  const long rows = recordSet.CountRecords();
  bool ok = rows > 0 && rows <= kMaxSections && numbers.RequireColumns(recordSet, {"加桩里程数", "地面高程"});
  if (ok) {
    stations.resize(static_cast<size_t>(rows));
    recordSet.MoveFirst();
    int filled = 0;
    while (filled < rows && !recordSet.IsEOF() && !numbers.Refused()) {
      numbers.SetRow(filled + 1);
      FillFromRow(recordSet, numbers, stations[static_cast<size_t>(filled)], breakCount, breaks);
      ++filled;
      if (!recordSet.MoveNext()) break;
    }
    stations.resize(static_cast<size_t>(filled));
    ok = !numbers.Refused();
  }
  CloseTable(*this);
  if (!ok) stations.clear();
  return ok ? 1 : 0;
}
