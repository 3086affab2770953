// The automatic design run (HDMDES): import of the scheme, the detour
// stretches, the design of every section of the baseline in chainage order
// (with a transition section let in where a detour's roadbeds separate or
// join), the detour sections of a double line, and the result files.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "CrossSectionDesigner.h"
#include "DesignerGlobals.h"
#include "ResultFileAccess.h"
#include "ResultFileSet.h"
#include "RepeatedMessages.h"
#include "RoadbedTypes.h"
#include "SectionBrowserHook.h"
#include "SectionReactorLists.h"
#include "SectionValues.h"
#include "StoredSections.h"
#include "TerrainModel.h"
#include "arx/edoutput.h"
#include "crt/format.h"
#include "crt/paths.h"
#include "mfc/app.h"
#include "project/ProjectLocation.h"
#include "project/TechParams.h"

// ---- Roadbed type names -----------------------------------------------------------------------------

void RoadbedTypeName(int type, CString& name) {
  static const char* const kNames[] = {"单线路基",
                                       "双线路基,左线并行",
                                       "双线路基,右线并行",
                                       "换边路基,三线并行",
                                       "左线绕行，路肩未分离",
                                       "左线绕行，路肩分离",
                                       "右线绕行，路肩未分离",
                                       "右线绕行，路肩分离",
                                       "左线绕行，三线并存",
                                       "右线绕行，三线并存"};
  name = type >= 0 && type < static_cast<int>(std::size(kNames)) ? kNames[type] : kNames[0];
}

// ---- The run --------------------------------------------------------------------------------------------

namespace {

// Once the run has written the design's files (sectionsDesigned is set), it
// takes their state however it ends: they are the design's, which SAVEFILE
// may write over. (A store overtaken by another program's clears
// sectionsDesigned: the files are that program's.)
class TakesWrittenFiles {
 public:
  explicit TakesWrittenFiles(CrossSectionDesigner& d) : m_d(d) { m_d.resultFiles.Forget(); }
  ~TakesWrittenFiles() {
    if (m_d.sectionsDesigned) m_d.resultFiles.Take();
  }
  TakesWrittenFiles(const TakesWrittenFiles&) = delete;
  TakesWrittenFiles& operator=(const TakesWrittenFiles&) = delete;

 private:
  CrossSectionDesigner& m_d;
};

}  // namespace

int CrossSectionDesigner::CmdAutoDesign(const AutoDesignOptions& options, int drawingFlag) {
  sectionsDesigned = 0;  // SAVEFILE saves only a design that ran to its end
  const TakesWrittenFiles written(*this);
  acutPrintf("正在导入数据.... ");
  if (!ImportDesignData(options)) return 0;
  acutPrintf("OK!\n");

  acutPrintf("计算绕行段里程分段数据.... ");
  ComputeDetourSegments();
  acutPrintf("OK!\n");
  // A section off its line's profile would be designed at elevation 0.
  if (!SectionsOnTheirProfiles()) return 0;

  const bool doubleLine = lineKind == "双线";
  // Every file of the design and 横断面数量表 are stored together, once all
  // are written (the 3D files too), before the sections are drawn: the
  // design is then stored whole, or, when anything cannot be written, the
  // last design stays, files and table.
  ResultFileSet files(schemeDatabasePath, false);
  if (!DesignLines(doubleLine)) return 0;
  sectionsDesigned = 1;

  // The land files of the main line and, for a double line, of the detours.
  {
    const StoredSectionsView stored(this, doubleLine);
    if (!WriteLandFile(*this, "ZdkData", false)) return 0;
    if (doubleLine && !WriteDetourLandFile("RXDZdkData", false)) return 0;
    if (!WriteLandFile(*this, "PMZTT", true)) return 0;
    if (doubleLine && !WriteDetourLandFile("RXDPMZTT", true)) return 0;
  }
  if (threeDData) {
    const StoredSectionsView stored(this, doubleLine);
    if (!SaveThreeDData()) return 0;
    acutPrintf("OK!\n");
  }
  if (!files.Commit()) {
    // Another program's later design took the files' place: this one is
    // stored nowhere, and SAVEFILE must not write it over that design.
    if (files.Superseded()) sectionsDesigned = 0;
    return 0;
  }

  if (drawRequest) {
    acutPrintf("正在绘制横断面.... ");
    drawnByDesignRun = 1;
    drawnByDrawCommand = 0;
    if (!DrawAllSections(drawingFlag)) return 0;
    acutPrintf("OK!\n");
    ReplaceSectionBrowser(*this);
    sectionsDrawn = 1;
  }
  return 1;
}

bool CrossSectionDesigner::ImportDesignData(const AutoDesignOptions& options) {
  if (!ReadProjectAndScheme()) return false;
  schemeDatabasePath = options.schemeDatabasePath.IsEmpty() ? SchemeDatabasePath() : options.schemeDatabasePath;
  lineKind = options.lineKind;
  if (options.reservedLineFlag) {
    reservedLineChoice = options.reservedLineChoice;
    if (options.reservedLineChoice == 1) lineKind = "单线";
    if (options.reservedLineChoice == 2) lineKind = "双线";
  }
  drawRequest = options.draw;
  if (options.draw) {
    scaleDenominator = options.scaleDenominator;
    sheetOrigin.x = options.originX;
    sheetOrigin.y = options.originY;
  }
  threeDData = options.threeD;

  // A line kind that is none of the three is never designed as one of them.
  if (lineKind != "单线" && lineKind != "双线" && lineKind != "预留二线") {
    CString text;
    text.Format("线路类型\"%s\"不是单线、双线或预留二线, 横断面设计未进行!", lineKind.GetString());
    AfxMessageBox(text);
    return false;
  }
  // The spacings of the lines and the step table come from the technical
  // parameters: without the whole file (missing, short or damaged) they would
  // be stale or zero, and the design does not go on.
  if (!ReadTechParams() || !TechParamsProblem().IsEmpty()) {
    AfxMessageBox(TechParamsProblem() + ", 横断面设计未进行!");
    return false;
  }
  // The import replaces the sections the drawn design lines were drawn
  // from (their rows may then hold other chainages, or none): the lines drawn
  // before hear nothing of the new design, whether it is drawn or not.
  DetachSectionReactors();
  if (!ReadSchemeAlignment(schemeDatabasePath, 1, 1)) return false;
  if (options.draw) {
    // The sections drawn before give way to the new design, but only once
    // there is one to draw: a failed import leaves the drawing as it was.
    EraseLayerByCommand("Hdm");
    if (scaleDenominator > 0.0) g_DrawingFactor = 1000.0 / scaleDenominator;
  }
  return true;
}

// ---- Sections on their profiles ----------------------------------------------------------------------------

namespace {

// The first section of `designer` among `sections` (indexes) that its
// profile gives no design elevation: why, or "".
CString FirstOffProfile(const CrossSectionDesigner& designer, const std::vector<int>& indexes, int& which) {
  for (int i : indexes) {
    const SectionRecord& r = designer.sections[static_cast<size_t>(i)];
    const CString off = designer.OffGradeLine(r.mileage, r.label);
    if (off.IsEmpty()) continue;
    which = i;
    return off;
  }
  return CString();
}

// The row of the fill/cut table that section `index` of `designer` was read
// from (from 1). A detour's sections are not its rows one for one: a
// section at a bridge's or a tunnel's end is doubled.
int TableRowOf(const CrossSectionDesigner& designer, int index) {
  const int row = designer.sections[static_cast<size_t>(index)].tableRow;
  return row > 0 ? row : index + 1;
}

}  // namespace

bool CrossSectionDesigner::SectionsOnTheirProfiles() const {
  std::vector<int> all(sections.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  int which = -1;
  CString off = FirstOffProfile(*this, all, which);
  CString text;
  if (!off.IsEmpty()) {
    text.Format("填挖表第%d行“加桩里程数”: %s, 没有设计高程, 横断面设计未进行!", TableRowOf(*this, which),
                off.GetString());
  } else {
    // A detour designs on its own profile only in its separated stretch; the
    // rest stands on the baseline's roadbed.
    for (int side : {-1, 1}) {
      const std::vector<CrossSectionDesigner*> detours = DetourDesignersInUse(side);
      for (size_t k = 0; k < detours.size() && text.IsEmpty(); ++k) {
        const CrossSectionDesigner& d = *detours[k];
        std::vector<int> own;
        for (int i = 0; i < d.SectionCount(); ++i) {
          const double ML = d.sections[static_cast<size_t>(i)].mileage;
          if (ML > d.segmentOnDetour.sml2 - 0.01 && ML < d.segmentOnDetour.eml2 + 0.01) own.push_back(i);
        }
        off = FirstOffProfile(d, own, which);
        if (!off.IsEmpty())
          text.Format("%s绕行段填挖表(绕行段%d)第%d行“加桩里程数”: %s, 没有设计高程, 横断面设计未进行!",
                      side < 0 ? "左线" : "右线", static_cast<int>(k), TableRowOf(d, which), off.GetString());
      }
    }
  }
  if (text.IsEmpty()) return true;
  AfxMessageBox(text);
  return false;
}

// ---- Every section of the baseline ------------------------------------------------------------------------

namespace {

// Whether the result file `name` can be written, found without changing it
// or reading it: it is opened for appending in binary mode (a file this makes
// is removed again). Otherwise the alert its writer would give: that of a
// pair ("无法打开CRSFORM文件!") when `ofPair`, else "无法打开<name>文件!".
bool ResultFileWritable(const char* name, bool ofPair) {
  const std::string path = platform::resolvePath(ResultFilePath(name).GetString());
  std::error_code error;
  const bool existed = std::filesystem::exists(path, error);
  FILE* fp = ofPair ? OpenResultFile(name, "ab") : OpenResultFileOrAlert(name, "ab");
  if (fp == nullptr) {
    if (ofPair) acedAlert("无法打开CRSFORM文件!");
    return false;
  }
  std::fclose(fp);
  if (!existed) std::filesystem::remove(path, error);
  return true;
}

// The same for the two files of a pair.
bool ResultFilesWritable(const char* first, const char* second) {
  return ResultFileWritable(first, true) && ResultFileWritable(second, true);
}

}  // namespace

bool CrossSectionDesigner::DesignResultFilesWritable(bool doubleLine) const {
  if (!ResultFilesWritable("HdmDetailArea", "HdmResultData")) return false;
  if (doubleLine && !ResultFilesWritable("HdmRXDResultData", "HdmRXDDetailArea")) return false;
  std::vector<const char*> others = {"ylex", "ZdkData", "PMZTT"};
  if (doubleLine) others.insert(others.end(), {"RXDZdkData", "RXDPMZTT"});
  for (const char* name : others)
    if (!ResultFileWritable(name, false)) return false;
  return true;
}

bool CrossSectionDesigner::WriteLineKindFile() const {
  FILE* fp = OpenResultFileOrAlert("ylex", "w");
  if (fp == nullptr) return false;
  std::fputs(lineKind.GetString(), fp);
  return CloseResultFile(fp, "ylex");
}

bool CrossSectionDesigner::DesignLines(bool doubleLine) {
  // The baseline and every detour are designed, and their values found to
  // be a line's, before anything is written: a design refused then leaves
  // ylex, the result files and 横断面数量表 of the last design as they were,
  // never the baseline's new files beside the detours' old ones.
  acutPrintf("正在自动设计横断面.... ");
  if (!DesignResultFilesWritable(doubleLine)) return false;
  if (!DesignBaselineSections()) return false;
  if (doubleLine) DesignDetourStretches();
  if (!SectionsHoldLineValues(*this, "基线")) return false;
  if (doubleLine && !DetourSectionsHoldLineValues()) return false;
  if (!WriteLineKindFile() || !WriteBaselineResults()) return false;
  acutPrintf("OK!\n");
  return !doubleLine || WriteDetourResultPair(false);
}

bool CrossSectionDesigner::DesignBaselineSections() {
  acedSetStatusBarProgressMeter("横断面自动设计", 0, 100);
  bool warned = false;
  int insertedAt = -1;  // the transition section let in last
  int transitions = 0;  // the transition sections let in so far
  // A ground elevation that is the terrain model's outside marker is no
  // ground: the section is designed as given, and said to stand on it.
  CString summary;
  summary.Format("有%%d个断面的地面高程是数字地面模型范围外的标记%0.1lf", TerrainModel::kOutsideElevation);
  RepeatedMessages offModel(summary.GetString());
  for (int i = 0; i < SectionCount(); ++i) {
    acedSetStatusBarProgressMeterPos(i * 100 / SectionCount());
    const double ML = sections[static_cast<size_t>(i)].mileage;
    const bool letIn = insertedAt >= 0 && i == insertedAt + 1;  // the copy of the section before
    if (sections[static_cast<size_t>(i)].groundElevation == TerrainModel::kOutsideElevation && !letIn) {
      CString text;
      text.Format("基线断面%s(里程%0.3lf)的地面高程是数字地面模型范围外的标记%0.1lf, 其设计不可靠",
                  sections[static_cast<size_t>(i)].label, ML, TerrainModel::kOutsideElevation);
      offModel.Add(text);
    }
    const int row = FindExcavationClassRow(ML);
    if (row >= 0 && !warned) {
      if (ExcavationSharesOverLimit(ExcavationShareSum(row))) {
        AfxMessageBox("挖方分类数据有误, 百分比超过100%, 请查错!");
        warned = true;
      }
    }

    int relation = 0, leftIndex = -1, rightIndex = -1, leftFlag = 0, rightFlag = 0;
    FindDetourAtChainage(ML, relation, leftIndex, rightIndex, leftFlag, rightFlag);
    sections[static_cast<size_t>(i)].lineRelation = relation;

    // Where the roadbeds separate (2 → 3) or join (3 → 2) a transition
    // section is let in: the separated section at the change is designed as
    // a transition and its copy after it as it is. The section let in is not
    // itself a change, so the insertion happens once per change.
    const int previous = i > 0 ? sections[static_cast<size_t>(i - 1)].lineRelation : -1;
    const bool change = (previous == 2 && relation == 3) || (previous == 3 && relation == 2);
    // A transition section that finds no room stops the design: the files
    // would otherwise hold a design without it, said to be whole.
    if (change && i - 1 != insertedAt) {
      if (!InsertSection(i + 1, sections[static_cast<size_t>(i)])) {
        acedRestoreStatusBar();
        CString text;
        text.Format("填挖表有%d行, 加上绕行段路基分离及合并处插入的过渡断面超过横断面数的上限%d个, 横断面设计未进行!",
                    SectionCount() - transitions, kMaxSections);
        AfxMessageBox(text);
        return false;
      }
      ++transitions;
      if (relation == 2) {
        // Joining again: the last separated section, designed afresh as a
        // transition.
        sections[static_cast<size_t>(i)] = sections[static_cast<size_t>(i - 1)];
      }
      sections[static_cast<size_t>(i)].lineRelation = relation = 2;
      insertedAt = i;
    }

    DesignSectionByRelation(i, relation, leftFlag, rightFlag, leftIndex, rightIndex);
    ApplyExcavationClasses(i);
  }
  acedRestoreStatusBar();
  return true;
}

bool CrossSectionDesigner::WriteBaselineResults() {
  FILE* area = nullptr;
  FILE* result = nullptr;
  if (!OpenResultFilePair("HdmDetailArea", area, "HdmResultData", result)) return false;
  // The counts keep their fixed width, as a count rewritten after the
  // records would have it.
  platform::printToFile(area, "%10d\n", SectionCount());
  platform::printToFile(result, "%10d\n", SectionCount());
  for (int i = 0; i < SectionCount(); ++i) {
    WriteSectionResult(i, result);
    WriteAreaRecord(i, area);
  }
  const bool resultOk = CloseResultFile(result, "HdmResultData");
  const bool areaOk = CloseResultFile(area, "HdmDetailArea");
  if (!resultOk || !areaOk) return false;
  const StoredSectionsView stored(this, false);
  SaveQuantityTable();
  return true;
}

void CrossSectionDesigner::DesignSectionByRelation(int index, int relation, int leftFlag, int rightFlag,
                                                   int leftIndex, int rightIndex) {
  if (index < 0 || index >= SectionCount()) return;
  const SectionRecord& r = sections[static_cast<size_t>(index)];
  const double leftOffset = r.leftLineOffset;
  const double rightOffset = r.rightLineOffset;
  switch (relation) {
    case 0:
      DesignSingleSection(index, 1, 0.0, 0.0);
      break;
    case 1:
      DesignSingleSection(index, 1, leftOffset, rightOffset);
      break;
    case 2:
      DesignDoubleSection(index, 0, leftOffset, rightOffset, leftFlag, rightFlag, leftIndex, rightIndex);
      break;
    default:
      if (leftFlag)
        DesignSingleSection(index, 1, 0.0, rightOffset);
      else
        DesignSingleSection(index, 1, leftOffset, 0.0);
      break;
  }
}

// ---- The detour sections ---------------------------------------------------------------------------------

void CrossSectionDesigner::DesignDetourStretches() {
  for (CrossSectionDesigner* d : DetourDesignersInUse()) {
    // The separated stretch on the detour's own line: the rest of the
    // detour stands on the baseline's roadbed and is designed with it.
    const double from = d->segmentOnDetour.sml2 - 0.01;
    const double to = d->segmentOnDetour.eml2 + 0.01;
    for (int k = 0; k < d->SectionCount(); ++k) {
      const double ML = d->sections[static_cast<size_t>(k)].mileage;
      if (ML <= from || ML >= to) continue;
      d->DesignSingleSection(k, 1, 0.0, 0.0);
      d->ApplyExcavationClasses(k);
    }
  }
}
