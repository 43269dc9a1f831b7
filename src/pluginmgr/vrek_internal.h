// vrek_internal.h -- what the parts of the manager library share inside
// it: the plug-in registry, the current plug-in and the scoped switch to
// it, the guard around every call into plug-in code, the host's hooks
// table, and the calls one part makes into another's registry (windows,
// menus, camera, aircraft, data references).
// Runs: main thread (the aircraft count also on the region shift's worker).
// Nothing here is visible outside the library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VREK.h"
#include "VREKHooks.h"

// ---------------------------------------------------------------------------
// The plug-in registry (vrek_plugins.cpp)
// ---------------------------------------------------------------------------

// One loaded plug-in; record 0 is the simulator itself. Records are
// appended by the loads and all removed together at unload; walks go by
// index and read the registry again after each call into a plug-in.
struct PluginRecord {
  void*                        module = nullptr;  // the library (dlopen handle); null for plug-in 0
  std::string                  name;              // as the plug-in gave it at start
  std::string                  filePath;          // the path the library was loaded from
  std::string                  signature;
  std::string                  description;
  TolvikPluginStop_f           stopProc           = nullptr;
  TolvikPluginEnable_f         enableProc         = nullptr;
  TolvikPluginDisable_f        disableProc        = nullptr;
  TolvikPluginReceiveMessage_f receiveMessageProc = nullptr;
  bool                         enabled            = false;
};

// The registry, in id order.
std::vector<PluginRecord>& PluginRegistry();
// The record of 'id', or null for an id outside 0..count-1. Valid only
// until the next call into plug-in code.
PluginRecord* FindPluginRecord(VREKPluginID id);

// The current plug-in: 0 when the library is loaded, -1 from the loading
// of the plug-ins on and after each dispatch.
void         SetCurrentPluginID(VREKPluginID id);
// The current plug-in; while it is -1 and the hooks are set it first logs
// "WARNING: dispatched plugin requested without pointing to a plugin.".
// Every registration takes its owner from here.
VREKPluginID GetCurrentPluginID();
// The current id without the warning (for the guards and the crash line).
VREKPluginID PeekCurrentPluginID();

// Switches to plug-in 'id' for the length of a scope and restores the id
// that was current before. enabled() tells whether to call into it: the
// record's flag (false outside the registry); plug-in 0 counts as enabled
// while the registry is empty, so the simulator's registrations before the
// start work. Callers skip the call when it is false; the id is switched
// either way.
class PluginContext {
 public:
  explicit PluginContext(VREKPluginID id);
  ~PluginContext();
  PluginContext(const PluginContext&)            = delete;
  PluginContext& operator=(const PluginContext&) = delete;
  bool         enabled() const { return enabled_; }
  VREKPluginID previous() const { return previous_; }

 private:
  VREKPluginID previous_;
  bool         enabled_;
};

// The life cycle (vrek_plugins.cpp).
void LoadAllPlugins(const char* systemPath);
void LoadPlugin(const char* path);
void EnableAllPlugins();
void DisableAllPlugins();
void UnloadAllPlugins();
void ReplacePlugins();
bool ReloadPending();
// Appends the names of the entries of 'folder' matching 'pattern' ("*.*":
// every entry), without "." and "..", in the order the system lists them.
void ListMatchingFiles(const std::string& folder, const char* pattern, std::vector<std::string>& names);

// ---------------------------------------------------------------------------
// Calls into plug-in code (vrek_guard.cpp)
// ---------------------------------------------------------------------------

// Every call into a plug-in goes through here, inside the PluginContext of
// the plug-in called ('call' names it in the log: "TolvikPluginStart",
// "flight loop", "draw callback", ...). A C++ exception leaving the plug-in
// is caught: "Plugin <name> (<path>) threw from <call>" is logged, the
// plug-in is disabled and 'refused' is returned, so the call counts as
// refused. A fatal signal while a plug-in runs writes "Plugin crashed:
// <name> (<path>) in <call>" to stderr and "Error.out" and the process ends
// as it would have.
template <class Result, class Call>
Result GuardedPluginCall(const char* call, Result refused, Call&& body);
template <class Call>
void   GuardedPluginCallVoid(const char* call, Call&& body);

// The parts of the guard the templates use.
const char* EnterPluginCall(const char* call);  // returns the call it replaces
void        LeavePluginCall(const char* previous);
void        PluginThrew(const char* call);      // logs and disables the current plug-in
void        InstallCrashHandlers();  // at the start of the manager
void        RemoveCrashHandlers();   // at its shut-down, before the library is freed

template <class Result, class Call>
Result GuardedPluginCall(const char* call, Result refused, Call&& body) {
  const char* outer = EnterPluginCall(call);
  try {
    Result r = body();
    LeavePluginCall(outer);
    return r;
  } catch (...) {
    LeavePluginCall(outer);
    PluginThrew(call);
    return refused;
  }
}
template <class Call>
void GuardedPluginCallVoid(const char* call, Call&& body) {
  const char* outer = EnterPluginCall(call);
  try {
    body();
  } catch (...) {
    LeavePluginCall(outer);
    PluginThrew(call);
    return;
  }
  LeavePluginCall(outer);
}

// ---------------------------------------------------------------------------
// The host (vrek_host.cpp, vrek_utilities.cpp)
// ---------------------------------------------------------------------------

// The program's table, null until VREKInitializePlugins; never copied.
extern const VREKHooks* gHooks;
// The library's own log line: the text through VREKDebugString.
void DebugLog(const char* text);

// Per frame, before the flight loops (vrek_utilities.cpp).
void RepeatHeldButtons();
// The flight-loop pass (vrek_flightloops.cpp): returns 1.
int  RunFlightLoops(float now);
void ClearFlightLoops();
void DropFlightLoopsOf(VREKPluginID id);  // the loops 'id' registered (a refused start)

// ---------------------------------------------------------------------------
// The other registries, called by the life cycle and the host entries.
// Each has a stand-in in its own vrek_*_stubs.cpp until its registry lands.
// ---------------------------------------------------------------------------

// Windows, draw callbacks, keys and hot keys (vrek_windows_stubs.cpp).
void    ReleaseFocusOfPlugin(VREKPluginID id);  // keyboard focus and mouse capture
void    ClearDisplayRegistrations();            // draw callbacks, sniffers, windows, hot keys
int32_t DispatchDrawing(int32_t code);          // 1: the simulator draws its layer
int32_t DispatchMouseClick(int32_t x, int32_t y, int32_t status);  // 1 down, 3 up; 1: not consumed
int32_t DispatchKeyPress(int32_t message, int32_t param1, int32_t param2);  // 1: not consumed
// Drops every draw callback, key sniffer, window and hot key 'id' owns,
// without calling it (a plug-in that refused its start leaves nothing).
void    DropDisplayRegistrationsOf(VREKPluginID id);

// Menus (vrek_menus_stubs.cpp; also holds the three menu host entries).
void CreatePluginsMenu();
void RemoveAllPluginMenus();
void DropMenusOf(VREKPluginID id);  // the menus 'id' created (a refused start)

// Camera (vrek_camera_stubs.cpp).
void    ReleaseCamera(int32_t forced);
void    ReleaseCameraOfPlugin(VREKPluginID id);
void    ResetCameraControl();
int32_t DispatchCameraHook(float* x, float* y, float* z, float* pitch, float* heading, float* roll,
                           float* zoom);  // 1: no plug-in placed the camera

// Aircraft (vrek_aircraft.cpp; also holds the two aircraft host entries).
void ReleasePlanesOfPlugin(VREKPluginID id);
void ResetAircraftTable();

// Data references (vrek_datarefs_stubs.cpp).
void ClearPluginDataRefs();  // every reference not owned by 0, then every shared item
void DropDataRefsOf(VREKPluginID id);  // the references 'id' registered (a refused start)
// Writes the library's build text into "sim/version/vrek_build_string"
// when the host registered it; nothing otherwise.
void WriteBuildStringDataRef(const char* text);
