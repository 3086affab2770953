// The plan module's start-up, DEZERORUR, PZOOM and unload (PlanCommands.h).

#include "PlanCommands.h"

#include "PlanSettingsDlg.h"
#include "PlanState.h"
#include "ProjectDockBar.h"
#include "arx/ArxStartup.h"
#include "arx/arx.h"
#include "resources/PlanResources.h"

namespace {

// The module's one extension state: DllMain passes it to ExtensionLibraryEntry, and
// BrevellExtensionModule hands it out by reference for the life of the process.
ExtensionModuleState g_extension;

}  // namespace

// The host's messages go to the shared ExtensionModuleEntry, which is given this module's library
// entry, start-up and unload routines to call.
AcRx::AppRetCode PlanEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return ExtensionModuleEntry(msg, appId, &DllMain, &InitApplication, &UnloadApplication);
}

BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) { return ExtensionLibraryEntry(g_extension, instance, reason); }

const ExtensionModuleState& BrevellExtensionModule() { return g_extension; }

void InitApplication() {
  RegisterPlanResources();
  RegisterPlanCommands();
}

// The bound must stay equal to the header's extern declaration. A shorter initializer list would
// leave the trailing entries zeroed, and RegisterPlanCommands registers every entry.
const PlanCommandEntry kPlanCommands[20] = {
    {"DEZERORUR", "DEZERORUR", &CmdDrawPlan},
    {"PZOOM", "PZOOM", &CmdPlanZoom},
    {"INBMBR", "INBMBR", &CmdInsertBridges},
    {"INLXBMBR", "INLXBMBR", &CmdInsertLeftDetourBridges},
    {"INRXBMBR", "INRXBMBR", &CmdInsertRightDetourBridges},
    {"INTUN", "INTUN", &CmdInsertTunnels},
    {"INLXTUN", "INLXTUN", &CmdInsertLeftDetourTunnels},
    {"INRXTUN", "INRXTUN", &CmdInsertRightDetourTunnels},
    {"INSTA", "INSTA", &CmdInsertStations},
    {"INLXSTA", "INLXSTA", &CmdInsertLeftDetourStations},
    {"INRXSTA", "INRXSTA", &CmdInsertRightDetourStations},
    {"INSBR", "INSBR", &CmdInsertCulverts},
    {"INLXSBR", "INLXSBR", &CmdInsertLeftDetourCulverts},
    {"INRXSBR", "INRXSBR", &CmdInsertRightDetourCulverts},
    {"INBM", "INBM", &CmdInsertBenchMarks},
    {"INLXBM", "INLXBM", &CmdInsertLeftDetourBenchMarks},
    {"INRXBM", "INRXBM", &CmdInsertRightDetourBenchMarks},
    {"INDX", "IDX", &CmdInsertTraverse},
    {"INLXDX", "INLXDX", &CmdInsertLeftDetourTraverse},
    {"INRXDX", "INRXDX", &CmdInsertRightDetourTraverse},
};

// The module's one place of command registration: transparent, using the
// pick set, no local name from the string table.
void RegisterPlanCommands() {
  for (const PlanCommandEntry& c : kPlanCommands) {
    // Every command gets the same flags, and the table's order is the order of registration.
    RegisterArxCommand(kPlanCommandGroup, c.globalName, c.localName, ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET,
                       c.handler, -1);
  }
}

// The group is removed before FreePlanState, so none of its handlers is left registered once the
// plan state is freed.
void UnloadApplication() {
  CloseProjectDockBar();
  RemoveCommandGroup(kPlanCommandGroup);
  FreePlanState();
}

namespace {

// A structure routine for the base line and both detour lines, in that order.
struct LineRoutines {
  // All three pointers must be set, because RunForEveryLine calls each one without a check.
  void (*base)();
  void (*left)();
  void (*right)();
};

// The calls run one after another with nothing between them: the left line starts even if the base
// line drew nothing.
void RunForEveryLine(const LineRoutines& r) {
  r.base();
  r.left();
  r.right();
}

}  // namespace

// The dialog's OnOK has already built the plan model before IDOK returns. The structure groups
// then run in a fixed order: bridges, culverts, bench marks, tunnels, stations, traverse.
void CmdDrawPlan() {
  CPlanSettingsDlg dialog("", "", nullptr);
  if (dialog.DoModal() != IDOK) return;
  const PlanDialogSettings& s = dialog.m_settings;
  if (s.bridges) RunForEveryLine({&CmdInsertBridges, &CmdInsertLeftDetourBridges, &CmdInsertRightDetourBridges});
  // All culverts wins over crossing culverts. If both are set, as a loaded settings file can leave
  // them, the crossing-only routines never run.
  if (s.allCulverts) {
    RunForEveryLine({&CmdInsertCulverts, &CmdInsertLeftDetourCulverts, &CmdInsertRightDetourCulverts});
  } else if (s.crossingCulverts) {
    RunForEveryLine({&DrawCrossingCulverts, &DrawLeftDetourCrossingCulverts, &DrawRightDetourCrossingCulverts});
  }
  if (s.benchMarks) {
    RunForEveryLine({&CmdInsertBenchMarks, &CmdInsertLeftDetourBenchMarks, &CmdInsertRightDetourBenchMarks});
  }
  if (s.tunnels) RunForEveryLine({&CmdInsertTunnels, &CmdInsertLeftDetourTunnels, &CmdInsertRightDetourTunnels});
  if (s.stations) {
    RunForEveryLine({&CmdInsertStations, &CmdInsertLeftDetourStations, &CmdInsertRightDetourStations});
  }
  if (s.traverse) {
    RunForEveryLine({&CmdInsertTraverse, &CmdInsertLeftDetourTraverse, &CmdInsertRightDetourTraverse});
  }
}

// The zoom window is whatever the two stored corners hold, with no check that they were ever set.
void CmdPlanZoom() {
  const PlanState& state = ThePlanState();
  BAS_DRAW_FUN::ZoomWindow(state.zoomCorners[0], state.zoomCorners[1]);
}
