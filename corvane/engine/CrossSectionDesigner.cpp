/*
 * Frees, replaces and sizes what a CrossSectionDesigner owns: standard tables, sections, alignment
 * models and the fixed-room break, grade-point and bridge-span arrays. FreeTables empties every
 * table, and DeleteModels deletes the three models with the side lines first. FreeAllLines runs
 * FreeTables on this designer and on each detour designer in use, but deletes only this designer's
 * models. The destructor also closes the shared terrain model, but only for a designer that is not
 * one of the module's own designers.
 */
#include "CrossSectionDesigner.h"

#include <algorithm>

#include "DesignerGlobals.h"
#include "TerrainModel.h"
#include "project/TechParams.h"
#include "arx/edoutput.h"

// Frees each of the nine side tables, so every one is left with no rows.
void SideStandards::Free() {
  limitWidth.Free();
  landWidening.Free();
  topsoil.Free();
  groundWidth.Free();
  embankmentSlopes.Free();
  cuttingSlopes.Free();
  sideDitch.Free();
  drainageDitch.Free();
  topDitch.Free();
}

// Every construction resets these globals, so building any designer, a command's temporary one
// included, changes the drawing factor for all of them.
CrossSectionDesigner::CrossSectionDesigner() {
  g_DrawingFactor = 5.0;
  g_LastMergedRange = sheet::Range();
}

namespace {

// The designers that live as long as the module. The terrain model outlives
// the commands' own designers but not necessarily these.
bool IsModuleDesigner(const CrossSectionDesigner* designer) {
  // Pointer range test: true when the designer lies inside one of the two detour arrays of
  // kMaxDetourDesigners entries.
  const auto within = [designer](const CrossSectionDesigner* array) {
    return designer >= array && designer < array + kMaxDetourDesigners;
  };
  return designer == &g_BaselineDesigner || within(g_LeftDetourDesigners) || within(g_RightDetourDesigners);
}

}  // namespace

// Tables go first, then the plan boundary, then the models; the terrain model is closed only by a
// designer outside the module's arrays, and only when one is loaded.
CrossSectionDesigner::~CrossSectionDesigner() {
  FreeTables();
  planBoundary.clear();
  DeleteModels();
  // A command's designer releases the terrain model its run loaded.
  if (!IsModuleDesigner(this) && g_TerrainModel.IsLoaded()) g_TerrainModel.Close();
}

void CrossSectionDesigner::FreeTables() {
  improvedFill.Free();
  excavationClass.Free();
  surfaceLayer.Free();
  shoulderProtection.Free();
  leftStandards.Free();
  rightStandards.Free();
  // The table store's fill/cut rows are freed here too, so the store holds no leftover rows from
  // this designer's last import.
  XLDataBase::FreeRows(xlDataBase.fillCuts, xlDataBase.fillCutCount);
  // clear alone keeps the vector's capacity; shrink_to_fit also gives back the memory of up to
  // kMaxSections records.
  sections.clear();
  sections.shrink_to_fit();
  quantities.Free();
  trackSegments.Free();
  bridges.Free();
  tunnels.Free();
  stations.Free();
  gradeTable.Free();
}

void CrossSectionDesigner::DeleteModels() {
  // The side lines refer to the baseline model; they go first.
  delete leftLine;
  leftLine = nullptr;
  delete rightLine;
  rightLine = nullptr;
  delete baseline;
  baseline = nullptr;
}

void CrossSectionDesigner::FreeAllLines() {
  FreeTables();
  // Detour designers lose only their tables here; their models stay, and only this designer's
  // models are deleted below.
  for (CrossSectionDesigner* d : DetourDesignersInUse())
    if (d != this) d->FreeTables();
  DeleteModels();
}

void CrossSectionDesigner::SetBaselineModel(AlignmentModel* model) {
  // Without this guard, passing in the model already held would delete it and then keep a dangling
  // pointer.
  if (model == baseline) return;
  delete baseline;
  baseline = model;
}

void CrossSectionDesigner::SetLeftLine(SideLineModel* model) {
  if (model == leftLine) return;
  delete leftLine;
  leftLine = model;
}

void CrossSectionDesigner::SetRightLine(SideLineModel* model) {
  if (model == rightLine) return;
  delete rightLine;
  rightLine = model;
}

// A refused count leaves the sections as they were. An accepted one clears first, so all `count`
// records are default-constructed; no old record survives, and 0 empties the sections.
int CrossSectionDesigner::AllocateSections(int count) {
  if (count < 0 || count > kMaxSections) {
    acutPrintf("\n横断面数%d超出范围(0---%d)，未分配横断面", count, kMaxSections);
    return 0;
  }
  sections.clear();
  sections.resize(static_cast<size_t>(count));
  return 1;
}

int CrossSectionDesigner::InsertSection(int index, const SectionRecord& record) {
  const int count = SectionCount();
  // An index equal to count is allowed; it appends after the last section.
  if (index < 0 || index > count) {
    acutPrintf("\n插入横断面的位置%d超出范围(0---%d)", index, count);
    return 0;
  }
  // A full designer refuses silently; the caller prints the message.
  if (count >= kMaxSections) return 0;  // the caller says what found no room
  // Copy first: `record` may be one of the sections that move.
  SectionRecord copy = record;
  sections.insert(sections.begin() + index, std::move(copy));
  return 1;
}

int CrossSectionDesigner::SetGradePoints(int count, const GradePoint* points, const char* tableName) {
  // A null array or a negative count is taken as no points, so 0 points are taken.
  if (count < 0 || points == nullptr) count = 0;
  if (count > kMaxGradePoints) {
    acutPrintf("\n%s有%d个变坡点，超过%d个，只取前%d个", tableName ? tableName : "坡度表", count, kMaxGradePoints,
               kMaxGradePoints);
    count = kMaxGradePoints;
  }
  // Copies min(count, kMaxGradePoints) points; with 600 given, 500 are copied and the message is
  // printed.
  std::copy(points, points + count, gradePoints);
  // Zeroes the slot after the last point only when there is room; a full table of 500 points has
  // no such slot.
  if (count < kMaxGradePoints) gradePoints[count] = GradePoint();
  gradePointCount = count;
  gradeTableName = tableName ? tableName : "坡度表";
  return count;
}

int CrossSectionDesigner::SetBreakTable(int count, const BreakRecord* records) {
  // A null array is accepted only with count 0, where copying zero records is harmless; any
  // refusal prints the same range message and leaves the table as it was.
  if (count < 0 || count > kMaxBreaks || (count > 0 && records == nullptr)) {
    acutPrintf("\n断链表有%d个断链，超出范围(0---%d)，未取用", count, kMaxBreaks);
    return 0;
  }
  std::copy(records, records + count, breaks);
  breakCount = count;
  return 1;
}

int CrossSectionDesigner::AddBridgeSpan(int spanCount, double spanLength) {
  // A negative count is refused too, so the index used below always lies in 0 .. kMaxBridgeSpans −
  // 1.
  if (bridgeSpanCount < 0 || bridgeSpanCount >= kMaxBridgeSpans) {
    acutPrintf("\n桥梁孔跨超过%d组，其余孔跨未计入", kMaxBridgeSpans);
    return 0;
  }
  bridgeSpans[bridgeSpanCount].count = spanCount;
  bridgeSpans[bridgeSpanCount].length = spanLength;
  ++bridgeSpanCount;
  return 1;
}

void CrossSectionDesigner::SetHalfSpacings() {
  if (lineKind == "单线") {
    halfDistance1 = TechSingleLineSpacing(0) / 2.0;
    halfDistance2 = TechSingleLineSpacing(1) / 2.0;
  } else {
    // Example: a double-line spacing of 9.0 with TechParam2() returning 4.0 gives (9.0 − 4.0) / 2
    // = 2.5.
    halfDistance1 = (TechDoubleLineSpacing(0) - TechParam2()) / 2.0;
    halfDistance2 = (TechDoubleLineSpacing(1) - TechParam2()) / 2.0;
  }
}
