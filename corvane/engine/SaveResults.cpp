// The save run of SAVEFILE: the results of the last design written again
// from the baseline designer and the detour designers, then the point
// files, the 3D section files and the bridge-base file, stored with
// 横断面数量表 as one set; never over files that another program has written
// since the design was made or read.

#include "CrossSectionDesigner.h"
#include "DesignerGlobals.h"
#include "ResultFileSet.h"
#include "SectionValues.h"
#include "StoredSections.h"
#include "arx/edoutput.h"
#include "mfc/app.h"

namespace {

// True when every detour designer in use still holds its sections. One
// that another command has freed has nothing to save, and saving it would
// replace the detour files on disk by empty ones.
bool DetourDesignsPresent() {
  for (const CrossSectionDesigner* d : DetourDesignersInUse())
    if (d->SectionCount() == 0) return false;
  return true;
}

// Writes every file of the design `d` holds. 1 when the run reached its end.
int WriteDesignFiles(CrossSectionDesigner& d) {
  const bool doubleLine = d.lineKind == "双线";
  // A file that cannot be written ends the run: the set is then not stored.
  const ResultFileSet* set = ResultFileSet::Active();
  d.SaveResultFiles();
  if (set->Failed()) return 0;
  if (doubleLine) {
    if (DetourDesignsPresent())
      d.SaveDetourResultFiles();
    else
      acedAlert("绕行段没有设计横断面, 未更新绕行段文件!");
    if (set->Failed()) return 0;
  }

  // The point, 3D and bridge-base files from the sections as stored.
  const StoredSectionsView stored(&d, doubleLine);
  const int points = d.SavePointFiles();
  d.FreeHoles();
  if (!points) return 0;
  d.Save3DSectionFiles();
  d.SaveBridgeBaseFile();
  acutPrintf("3D OK!\n");
  return 1;
}

}  // namespace

int CrossSectionDesigner::SaveDesignResults() {
  if (baseline == nullptr || SectionCount() == 0 || !sectionsDesigned) {
    AfxMessageBox("没有设计横断面", MB_OK);
    return 0;
  }
  // Sections changed since the design (a grip drag) are checked again:
  // nothing is saved from values no line has.
  if (!SectionsHoldLineValues(*this, "基线")) return 0;
  if (lineKind == "双线" && DetourDesignsPresent() && !DetourSectionsHoldLineValues()) return 0;
  // Files another program has written since this design was made or read
  // (HDMDES in a second editor on the project) hold a later design than
  // this one: they are not replaced by it.
  const CString changed = resultFiles.ChangedFile();
  if (!changed.IsEmpty()) {
    resultFiles.MarkOutdated();
    AfxMessageBox(changed + ", 本次没有写入任何文件; 请用DRAWHDM重新读入横断面设计, 或用HDMDES重新设计横断面!");
    return 0;
  }
  // The files written and 横断面数量表 are stored as one set (the files of
  // the set on disk that the save does not write, ylex, stay in it).
  int saved = 0;
  bool superseded = false;
  {
    ResultFileSet files(schemeDatabasePath, true);
    saved = WriteDesignFiles(*this) && files.Commit() ? 1 : 0;
    superseded = files.Superseded();
  }
  // Files of another program's later design (it stored after this save's
  // table) are not this design's: the state taken before stays, so the
  // next SAVEFILE finds them changed, and a drawing run reads them back.
  if (superseded)
    resultFiles.MarkOutdated();
  else
    resultFiles.Take();
  return saved;
}
