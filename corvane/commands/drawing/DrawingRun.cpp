// The drawing run of DRAWHDM (custom entities with reactors) and PRINTHDM
// (plain entities for printing) on the baseline designer, with the choices
// of the drawing dialog.
//
// What is drawn is the design the baseline designer holds: the one HDMDES
// made in this session, with the re-designs of edited sections, which SAVEFILE
// would write. When it holds none (the module was loaded again since), the
// last design is read back first (ReadLastDesign). Reading the files while a
// design is held would drop the re-designs not yet saved; it is done only
// when SAVEFILE found that another program has written the files since the
// design was made or read, and could not save it.

#include <utility>
#include <vector>

#include "ChainageRanges.h"
#include "CrossSectionDesigner.h"
#include "DesignerGlobals.h"
#include "EarthworkRows.h"
#include "SectionBrowserHook.h"
#include "SectionDrawingChoice.h"
#include "SectionReactorLists.h"
#include "arx/edoutput.h"
#include "mfc/app.h"

namespace {

bool HoldsDesign(const CrossSectionDesigner& d) {
  return d.baseline != nullptr && d.SectionCount() > 0 && d.sectionsDesigned != 0;
}

// One line chosen with its range: its designer (null for a detour the design
// does not have), its side (0 the baseline) and index, and the range once
// judged (mileages on its own line).
struct ChosenLine {
  CrossSectionDesigner* designer;
  int side;
  int index;
  CString startText;
  CString endText;
  double start = 0.0;
  double end = 0.0;
};

// The lines chosen in the dialog, each range judged on its own line before
// anything is drawn: a text that is no chainage or names no place of the
// line, a range that runs backwards or lies off the line refuses the run,
// with the message that names the line. A chosen detour the design does not
// have is named and left out.
bool ChosenLines(CrossSectionDesigner& base, const SectionDrawingChoice& choice, std::vector<ChosenLine>& lines) {
  if (choice.baseline) lines.push_back({&base, 0, 0, choice.baselineStart, choice.baselineEnd});
  if (base.lineKind == "双线") {
    if (choice.leftDetour)
      lines.push_back({DetourDesigner(-1, choice.leftIndex), -1, choice.leftIndex, choice.leftStart, choice.leftEnd});
    if (choice.rightDetour)
      lines.push_back(
          {DetourDesigner(1, choice.rightIndex), 1, choice.rightIndex, choice.rightStart, choice.rightEnd});
  }
  std::vector<ChosenLine> drawn;
  for (ChosenLine& line : lines) {
    if (line.side != 0 && (line.designer == nullptr || line.designer->SectionCount() == 0)) {
      acutPrintf("\n没有%s的横断面\n", DetourLineName(line.side, line.index).GetString());
      continue;
    }
    const RangeOnLine r = FindRangeOnLine(line.startText, line.endText, LineChainagesOf(*line.designer), kDrawingRange);
    if (r.finding != RangeFinding::kOnLine) {
      AfxMessageBox((line.side == 0 ? CString() : DetourLineName(line.side, line.index) + ": ") + r.problem + "!");
      return false;
    }
    line.start = r.start;
    line.end = r.end;
    drawn.push_back(line);
  }
  lines = std::move(drawn);
  return true;
}

// One chosen detour over its range, on its sheet beside the origin.
void DrawChosenDetour(CrossSectionDesigner& base, const ChosenLine& line, const SectionDrawingChoice& choice,
                      int flag) {
  const CrossSectionDesigner& d = *line.designer;
  const double y = choice.originY + (line.side < 0 ? 500.0 : -500.0) * g_DrawingFactor;
  base.DrawDetourSectionsInRange(DetourDesignerArray(line.side), line.index, line.start, line.end,
                                 d.segmentOnDetour.sml2, d.segmentOnDetour.eml2, line.side < 0 ? "左" : "右",
                                 choice.originX, y, flag);
}

}  // namespace

int CrossSectionDesigner::CmdDrawSections(const SectionDrawingChoice& choice, int flag) {
  if (!(choice.scaleDenominator > 0.0)) {
    AfxMessageBox("绘图比例必须大于0!");
    return 0;
  }
  // A design whose files another program has written since (SAVEFILE found
  // them changed) gives way to the one in the files.
  if (HoldsDesign(*this) && resultFiles.Outdated())
    acutPrintf("\n结果文件已被其他程序改写, 从结果文件重新读入横断面设计\n");
  if ((!HoldsDesign(*this) || resultFiles.Outdated()) && !ReadLastDesign()) return 0;
  std::vector<ChosenLine> lines;
  if (!choice.drawAll && !ChosenLines(*this, choice, lines)) return 0;
  // The lines drawn before give up their reactors to the new drawing; a
  // printing run makes none and leaves them.
  if (flag != 0) DetachSectionReactors();
  g_DrawingFactor = 1000.0 / choice.scaleDenominator;
  scaleDenominator = choice.scaleDenominator;
  sheetOrigin = AcGePoint3d(choice.originX, choice.originY, 0.0);
  drawnByDesignRun = 0;
  drawnByDrawCommand = 1;

  acutPrintf("\n正在生成图形,请稍候...");
  if (choice.drawAll) {
    DrawAllSections(flag);
  } else {
    PrepareSectionSheet();
    for (const ChosenLine& line : lines) {
      if (line.side == 0)
        DrawBaseSections(line.start, line.end, flag);
      else
        DrawChosenDetour(*this, line, choice, flag);
    }
  }
  sectionsDrawn = 1;
  ReplaceSectionBrowser(*this);
  if (flag == 0) AfxMessageBox("横断面图绘制完成！");
  return 1;
}
