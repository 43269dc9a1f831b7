// VREK.cpp -- the plug-in manager library: the entry points the simulator
// calls (start, shut-down, its events and the hooks it hands on to the
// registries) and the table of host callbacks it gives at start.
// Runs: main thread, called by the program's plug-in host; the aircraft
// count also from the region shift's worker (vrek_aircraft.cpp).
// Reads and writes: every registry, through the parts that own them.

#include <cstdint>
#include <cstdio>

#include "vrek_internal.h"

const VREKHooks* gHooks = nullptr;

void DebugLog(const char* text) { VREKDebugString(text); }

namespace {

// The host's events (its per-frame event, commands, ...).
enum HostEvent : int32_t {
  kEventFrame           = 0,  // once per simulated frame
  kEventCommand         = 1,  // after every command, view changes included
  kEventCrashed         = 2,  // the user's aircraft went below the terrain
  kEventPlaneLoaded     = 3,  // parameter: the aircraft's index
  kEventAirportLoaded   = 4,  // the flight was started at its position
  kEventSceneryLoaded   = 6,  // a scenery region was loaded
  kEventRenderSettings  = 7,  // from the rendering settings screen
};

// Sent as the simulator, plug-in 0, to every enabled plug-in.
void BroadcastFromSimulator(int32_t message, int32_t param) {
  PluginContext ctx(VREK_PLUGIN_TOLVIK);
  VREKSendMessageToPlugin(VREK_NO_PLUGIN_ID, message, reinterpret_cast<void*>(static_cast<intptr_t>(param)));
}

}  // namespace

extern "C" {

VREK_API int32_t VREKInitializePlugins(const char* systemPath, const VREKHooks* hooks) {
  gHooks = hooks;
  {
    PluginContext ctx(VREK_PLUGIN_TOLVIK);
    CreatePluginsMenu();
    // The library's build date and time, for "sim/version/vrek_build_string".
    char build[256];
    std::snprintf(build, sizeof build, "%s %s", __DATE__, __TIME__);
    WriteBuildStringDataRef(build);
  }
  InstallCrashHandlers();
  LoadAllPlugins(systemPath ? systemPath : "");
  EnableAllPlugins();
  return VREK_REVISION;
}

VREK_API void VREKShutdownPlugins(void) {
  DisableAllPlugins();
  UnloadAllPlugins();
  // The program frees the library next: its signal handlers go first.
  RemoveCrashHandlers();
}

VREK_API int32_t VREKEventHook(int32_t type, float elapsed, float, int32_t param, int32_t) {
  switch (type) {
    case kEventFrame:
      RepeatHeldButtons();
      RunFlightLoops(elapsed);
      break;
    case kEventCommand: ReleaseCamera(0); break;
    case kEventCrashed: BroadcastFromSimulator(VREK_MSG_PLANE_CRASHED, 0); break;
    case kEventPlaneLoaded: BroadcastFromSimulator(VREK_MSG_PLANE_LOADED, param); break;
    case kEventAirportLoaded: BroadcastFromSimulator(VREK_MSG_AIRPORT_LOADED, 0); break;
    case kEventSceneryLoaded: BroadcastFromSimulator(VREK_MSG_SCENERY_LOADED, 0); break;
    case kEventRenderSettings: BroadcastFromSimulator(VREK_MSG_RENDERING_SETTINGS, 0); break;
    default: break;  // 5 and unknown types: nothing
  }
  return 1;
}

VREK_API int32_t VREKCameraHook(float* x, float* y, float* z, float* pitch, float* heading, float* roll,
                                float* zoom) {
  return DispatchCameraHook(x, y, z, pitch, heading, roll, zoom);
}

VREK_API int32_t VREKDoDrawingHook(int32_t code) { return DispatchDrawing(code); }

// The host sends presses and releases only: status 1 down, 3 up.
VREK_API int32_t VREKMouseClickHook(int32_t x, int32_t y, int32_t down) {
  return DispatchMouseClick(x, y, down ? 1 : 3);
}

VREK_API int32_t VREKKeyPressHook(int32_t message, int32_t param1, int32_t param2) {
  return DispatchKeyPress(message, param1, param2);
}

}  // extern "C"
