// The save run of SAVEFILE: the results of the last design written again
// from the baseline designer and the detour designers, then the point
// files, the 3D section files and the bridge-base file.

#include "CrossSectionDesigner.h"
#include "DesignerGlobals.h"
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
  SaveResultFiles();
  if (lineKind == "双线") {
    if (DetourDesignsPresent())
      SaveDetourResultFiles();
    else
      acedAlert("绕行段没有设计横断面, 未更新绕行段文件!");
  }

  // The point, 3D and bridge-base files from the sections as stored.
  const StoredSectionsView stored(this, lineKind == "双线");
  const int points = SavePointFiles();
  FreeHoles();
  if (!points) return 0;
  Save3DSectionFiles();
  SaveBridgeBaseFile();
  acutPrintf("3D OK!\n");
  return 1;
}
