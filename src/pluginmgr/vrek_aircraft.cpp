// vrek_aircraft.cpp -- ownership of the other aircraft: which plug-in owns
// them, how many of them the simulator still moves, the model each slot
// takes, the plug-ins queued for them; and the calls on the user's
// aircraft (load, place at an airport, restart) and on drawing one.
// Runs: main thread, inside plug-in calls and the host's entries; the
// aircraft count also on the region shift's worker while the main thread
// waits for it (so lastHostCount is the one field two threads write).
// Reads and writes: the ownership record below; the ai_loc data references.

#include <atomic>
#include <cstdio>
#include <cstring>

#include "vrek_internal.h"

namespace {

// A plug-in queued for the aircraft while another owns them.
struct PlaneWaiter {
  VREKPlanesAvailable_f callback;
  void*                 refcon;
  VREKPluginID          plugin;  // the requester: its callback runs as it
};

// The aircraft ownership, one for the library. Reset (all but the models)
// when every plug-in is unloaded; the models stay until the next
// acquisition. Written by the owner's exports and the host's count.
struct AircraftOwnership {
  VREKPluginID             owner       = VREK_NO_PLUGIN_ID;
  int32_t                  activeCount = -1;  // aircraft the owner lets the simulator move; -1 none set
  // The count the host passed at its last VREKGetNumberPlanesToHandle
  // (also from the region shift's worker: atomic, never locked).
  std::atomic<int32_t>     lastHostCount{-1};
  bool                     passThrough = false;  // set while the library itself has the host load a model
  std::vector<std::string> models;   // model path per aircraft slot (0 the user's); empty: none
  std::vector<PlaneWaiter> waiters;  // in order of request
};
AircraftOwnership sAcf;

// The host's slots that have ai_loc data references, and so a model to set.
constexpr int32_t kHostPlaneSlots = 10;
// The host copies a model path into 500-byte buffers.
constexpr size_t  kHostPathBytes  = 500;
// The data reference that switches the simulator's guidance of slot i.
constexpr char    kAiLocFormat[]  = "sim/private/net_disables/ai_loc[%d]";

void SetAiLoc(int32_t index, int32_t value) {
  char name[128];
  std::snprintf(name, sizeof name, kAiLocFormat, index);
  if (VREKDataRef ref = VREKFindDataRef(name)) VREKSetDatai(ref, value);
}

// Has the host load 'path' into slot 'index' with the file name the path
// splits into; the library's own load, so neither the count nor the
// model table steps in while the host loads it.
void LoadThroughHost(int32_t index, const char* path) {
  if (!gHooks || !gHooks->VREKLoadPlane_f) return;
  std::string split(path);
  const std::string fileName = VREKExtractFileAndPath(split.data());
  sAcf.passThrough = true;
  gHooks->VREKLoadPlane_f(index, path, fileName.c_str());
  sAcf.passThrough = false;
}

bool CallerOwns() { return sAcf.owner != VREK_NO_PLUGIN_ID && GetCurrentPluginID() == sAcf.owner; }

}  // namespace

void ReleasePlanesOfPlugin(VREKPluginID id) {
  if (id == VREK_NO_PLUGIN_ID || id != sAcf.owner) return;
  PluginContext ctx(id);
  VREKReleasePlanes();
}

void ResetAircraftTable() {
  sAcf.owner         = VREK_NO_PLUGIN_ID;
  sAcf.activeCount   = -1;
  sAcf.lastHostCount = -1;
  sAcf.passThrough   = false;
  sAcf.waiters.clear();
}

extern "C" {

VREK_API int32_t VREKAcquirePlanes(char** paths, VREKPlanesAvailable_f callback, void* refcon) {
  const VREKPluginID caller = GetCurrentPluginID();
  if (caller == sAcf.owner) return 1;  // also: no current plug-in and no owner, nothing changes
  if (sAcf.owner == VREK_NO_PLUGIN_ID) {
    sAcf.models.clear();
    sAcf.activeCount = -1;
    sAcf.owner       = caller;
    if (paths)
      for (char** p = paths; *p; ++p) sAcf.models.emplace_back(*p);
    return 1;
  }
  if (callback) sAcf.waiters.push_back({callback, refcon, caller});
  return 0;
}

VREK_API void VREKReleasePlanes(void) {
  if (!CallerOwns()) return;
  sAcf.activeCount = -1;
  sAcf.owner       = VREK_NO_PLUGIN_ID;
  sAcf.models.clear();
  // Taken aside: a waiter's own acquisition or queueing lands in the fresh list.
  std::vector<PlaneWaiter> told;
  told.swap(sAcf.waiters);
  // Slot 0 is the user's and never the simulator's to guide.
  const int32_t handled = sAcf.lastHostCount.load(std::memory_order_relaxed);
  for (int32_t i = 1; i < handled; ++i) SetAiLoc(i, 0);
  for (const PlaneWaiter& w : told) {
    PluginContext ctx(w.plugin);
    if (!ctx.enabled()) continue;
    GuardedPluginCallVoid("aircraft available callback", [&] { w.callback(w.refcon); });
  }
}

VREK_API void VREKSetActiveAircraftCount(int32_t count) {
  if (CallerOwns()) sAcf.activeCount = count;
}

VREK_API void VREKSetAircraftModel(int32_t index, const char* aircraftPath) {
  // Only the host's slots: a negative index would write before the table,
  // a huge one grow it without bound.
  if (!CallerOwns() || index < 0 || index >= kHostPlaneSlots || !aircraftPath) return;
  if (sAcf.models.size() <= static_cast<size_t>(index)) sAcf.models.resize(index + 1);
  sAcf.models[index] = aircraftPath;
  const int32_t handled = sAcf.lastHostCount.load(std::memory_order_relaxed);
  if (handled != -1 && index < handled) LoadThroughHost(index, aircraftPath);
}

VREK_API void VREKDisableAIForPlane(int32_t index) { SetAiLoc(index, 1); }

VREK_API void VREKCountAircraft(int32_t* outTotalAircraft, int32_t* outActiveAircraft,
                                VREKPluginID* outController) {
  const int32_t count = gHooks && gHooks->VREKCountPlanes_f ? gHooks->VREKCountPlanes_f() : 0;
  if (outTotalAircraft) *outTotalAircraft = count;
  if (outActiveAircraft) *outActiveAircraft = count;
  if (outController) *outController = sAcf.owner;
}

VREK_API void VREKGetNthAircraftModel(int32_t index, char* outFileName, char* outPath) {
  // The host's hook takes the path first.
  if (gHooks && gHooks->VREKGetPlaneName_f) gHooks->VREKGetPlaneName_f(index, outPath, outFileName);
}

VREK_API void VREKSetUsersAircraft(const char* aircraftPath) {
  if (aircraftPath) LoadThroughHost(0, aircraftPath);
}

VREK_API void VREKPlaceUserAtAirport(const char* airportCode) {
  if (gHooks && gHooks->VREKLoadAirport_f) gHooks->VREKLoadAirport_f(airportCode);
}

VREK_API void VREKDrawAircraft(int32_t index, float x, float y, float z, float pitch, float roll, float heading,
                               int32_t full, VREKPlaneDrawState_t* state) {
  if (!CallerOwns() || !gHooks || !gHooks->VREKDrawPlane_f) return;
  gHooks->VREKDrawPlane_f(index, x, y, z, pitch, roll, heading, full, state);
}

VREK_API void VREKReinitUsersPlane(void) {
  if (!CallerOwns() || !gHooks) return;
  // A table from before the restart slot existed stops short of it.
  if (gHooks->structSize < static_cast<int32_t>(sizeof(VREKHooks)) || !gHooks->VREKReinitFlight_f) return;
  // The restart command with the common start steps only.
  constexpr int32_t kReinitCommand = 208, kReinitSteps = 201;
  gHooks->VREKReinitFlight_f(kReinitCommand, kReinitSteps);
}

// The host asks how many aircraft it moves. A full count when it loads
// them all (wantAll), while the library itself loads a model, and while
// nobody limits it.
VREK_API int32_t VREKGetNumberPlanesToHandle(int32_t hostCount, int32_t wantAll) {
  sAcf.lastHostCount.store(hostCount, std::memory_order_relaxed);
  if (wantAll || sAcf.passThrough || sAcf.owner == VREK_NO_PLUGIN_ID || sAcf.activeCount == -1) return hostCount;
  return sAcf.activeCount < hostCount ? sAcf.activeCount : hostCount;
}

// The host is about to load slot 'index' with the model it chose; the
// owner's model for that slot replaces it. Slot 0, the user's, is never
// replaced here, nor a slot the library loads itself.
VREK_API void VREKUpdatePlaneNameAndPath(int32_t index, char* fileName, char* path) {
  if (sAcf.owner == VREK_NO_PLUGIN_ID || sAcf.passThrough || index <= 0 || !fileName || !path) return;
  if (static_cast<size_t>(index) >= sAcf.models.size() || sAcf.models[index].empty()) return;
  const std::string& model = sAcf.models[index];
  if (model.size() >= kHostPathBytes) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "VREKUpdatePlaneNameAndPath: the model of aircraft %d is %zu characters, more than the "
                  "host takes; its own stays.\n",
                  index, model.size());
    DebugLog(line);
    return;
  }
  std::memcpy(path, model.c_str(), model.size() + 1);
  const char* file = VREKExtractFileAndPath(path);
  std::memmove(fileName, file, std::strlen(file) + 1);
  std::memcpy(path, model.c_str(), model.size() + 1);
}

}  // extern "C"
