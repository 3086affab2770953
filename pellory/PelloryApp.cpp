// The application object of the ground-line input module, its command and
// its LISP function.

#include "PelloryApp.h"

#include "PelloryPalette.h"
#include "arx/adscodes.h"
#include "arx/edlisp.h"
#include "mfc/winapp.h"
#include "resources/PelloryResources.h"

ArxCommandEntry g_PelloryHdmdmxCommand = {
    "Pellory", "HDMDMX", "HDMDMX", ACRX_CMD_TRANSPARENT, &OnCmdHDMDMX, nullptr, static_cast<UINT>(-1)};
AdsFunctionEntry g_PelloryHdmdmxFunction = {"hdmdmx", &LispHdmdmx, false, static_cast<UINT>(-1)};

namespace {
ExtensionModuleState g_extension;
}  // namespace

CPelloryApp& GetPelloryApp() {
  static CPelloryApp app;
  return app;
}

BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) GetPelloryApp().m_hdllInstance = instance;
  return ExtensionLibraryEntry(g_extension, instance, reason);
}

const ExtensionModuleState& PelloryExtensionModule() { return g_extension; }

AcRx::AppRetCode CPelloryApp::OnInitApp(void* pkt) {
  // The module is the one whose start-up runs: its instance is the current one.
  DllMain(AfxGetInstanceHandle(), DLL_PROCESS_ATTACH, nullptr);
  RegisterPelloryResources();
  return AcRxArxApp::OnInitApp(pkt);
}

AcRx::AppRetCode CPelloryApp::OnUnloadApp(void* pkt) {
  // Records saved or imported but not stored are asked about first, while
  // everything they are stored with is still there.
  OfferUnstoredPaletteRecords();
  const AcRx::AppRetCode result = AcRxArxApp::OnUnloadApp(pkt);
  // The palettes hold windows of this module's code: they go before it does.
  CloseGroundLinePalettes();
  DllMain(AfxGetInstanceHandle(), DLL_PROCESS_DETACH, nullptr);
  return result;
}

void CPelloryApp::RegisterComponents() {}

void OnCmdHDMDMX() { CreateGroundLinePalette(); }

int LispHdmdmx() {
  acedGetArgs();
  acedRetVoid();
  return RSRSLT;
}
