// Entry points of the brevell module (PlanCommands.h): at start-up its
// library entry, its resources and its commands, at unload its windows and
// objects, then the end of its library.
#include "PlanCommands.h"
#include "arx/arx.h"

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return PlanEntryPoint(msg, appId);
}

extern "C" __attribute__((visibility("default"))) int acrxGetApiVersion() { return ARX_API_VERSION; }
