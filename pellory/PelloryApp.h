#pragma once
// CPelloryApp: the application object of the ground-line input module. It
// answers the host's messages 0 to 15 as AcRxArxApp does (start-up registers
// the command table, drawings define the LISP functions) and, at unload,
// closes the palettes HDMDMX made, each first asking about the records it
// has not stored. Its start-up first runs the module's
// library entry (DllMain: the extension-library start-up of ArxStartup.h,
// which the loader of this platform does not call itself), which sets the
// object's module instance; its unload ends with the library entry's detach.
// The module's tables:
//   command  group "Pellory", "HDMDMX" (global and local name), transparent,
//            OnCmdHDMDMX: opens a new ground-line palette;
//   LISP     "hdmdmx", LispHdmdmx: does nothing and returns.
// pellory_entry.cpp puts the two entries into the module's tables and passes
// the host's messages to GetPelloryApp().

#include "arx/ArxStartup.h"
#include "arx/arxapp.h"

class CPelloryApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode OnInitApp(void* pkt) override;
  AcRx::AppRetCode OnUnloadApp(void* pkt) override;
  void RegisterComponents() override;
};

CPelloryApp& GetPelloryApp();

// The library entry: on attach the module instance goes into the
// application object and the module starts as an extension library (once
// until detached) with the host's user-interface library; on detach the
// extension library ends.
BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
const ExtensionModuleState& PelloryExtensionModule();

void OnCmdHDMDMX();
int LispHdmdmx();

// The module's table entries.
extern ArxCommandEntry g_PelloryHdmdmxCommand;
extern AdsFunctionEntry g_PelloryHdmdmxFunction;
