// vrek_flightloops.cpp -- flight loops: the plug-ins' periodic callbacks,
// one pass over them per simulated frame, due by elapsed time or by
// cycles; the replacement of all plug-ins at the end of a pass.
// Runs: main thread, the pass inside the host's per-frame event.
// Reads and writes: the flight-loop list and the cycle number.
//
// A callback may register and unregister flight loops, its own included,
// while the pass runs: the pass keeps its place in the list through those
// changes, so no record is skipped, visited twice or read after removal.

#include "vrek_internal.h"

namespace {

struct FlightLoopRecord {
  float            lastCallTime;   // s; elapsed time of the last call or of the registration
  int32_t          lastCallCycle;  // cycle of the last call or of the registration
  float            interval;       // > 0 s; < 0 cycles (its magnitude); 0 never called
  VREKFlightLoop_f callback;
  VREKPluginID     owner;
  void*            refcon;
};

std::vector<FlightLoopRecord> sLoops;
int32_t sCycle = 0;  // passes run; never reset
// The second time value a callback gets is the pass's time less this base,
// which nothing changes: callbacks receive the pass's time itself.
constexpr float kBaseTime = 0.0f;

// The pass in progress: the next record to visit, the record whose
// callback runs, and whether that callback removed its own record.
bool   sInPass       = false;
size_t sNext         = 0;
size_t sVisit        = 0;
bool   sVisitRemoved = false;

void RemoveAt(size_t index) {
  sLoops.erase(sLoops.begin() + static_cast<std::ptrdiff_t>(index));
  if (!sInPass) return;
  // The records behind the removed one move up one place: so do the pass's
  // places in the list.
  if (index < sNext) --sNext;
  if (index == sVisit) sVisitRemoved = true;
  else if (index < sVisit) --sVisit;
}

bool Due(const FlightLoopRecord& r, float now) {
  if (r.interval > 0.0f) return r.lastCallTime + r.interval <= now;
  if (r.interval < 0.0f) return static_cast<double>(sCycle) >= static_cast<double>(r.lastCallCycle) - r.interval;
  return false;
}

}  // namespace

int RunFlightLoops(float now) {
  // A pass asked for from inside a callback would run this pass's loops
  // again: it runs nothing.
  if (sInPass) return 1;
  ++sCycle;
  sInPass = true;
  for (sNext = 0; sNext < sLoops.size();) {
    sVisit = sNext++;
    if (!Due(sLoops[sVisit], now)) continue;
    const FlightLoopRecord r = sLoops[sVisit];
    PluginContext ctx(r.owner);
    if (!ctx.enabled()) continue;
    sVisitRemoved    = false;
    const float next = GuardedPluginCall<float>("flight loop", 0.0f, [&] {
      return r.callback(now - r.lastCallTime, now - kBaseTime, sCycle, r.refcon);
    });
    if (sVisitRemoved) continue;
    FlightLoopRecord& live = sLoops[sVisit];
    live.interval          = next;
    live.lastCallTime      = now;
    live.lastCallCycle     = sCycle;
  }
  sInPass = false;
  if (ReloadPending()) ReplacePlugins();
  return 1;
}

void ClearFlightLoops() {
  sLoops.clear();
  sNext         = 0;
  sVisitRemoved = true;
}

void DropFlightLoopsOf(VREKPluginID id) {
  for (size_t i = sLoops.size(); i-- > 0;)
    if (sLoops[i].owner == id) RemoveAt(i);
}

extern "C" {

VREK_API void VREKRegisterFlightLoopCallback(VREKFlightLoop_f callback, float interval, void* refcon) {
  sLoops.push_back({VREKGetElapsedTime(), sCycle, interval, callback, GetCurrentPluginID(), refcon});
}

VREK_API void VREKUnregisterFlightLoopCallback(VREKFlightLoop_f callback, void* refcon) {
  for (size_t i = 0; i < sLoops.size(); ++i) {
    if (sLoops[i].callback == callback && sLoops[i].refcon == refcon) {
      RemoveAt(i);
      return;
    }
  }
}

VREK_API void VREKSetFlightLoopCallbackInterval(VREKFlightLoop_f callback, float interval, int32_t relativeToNow,
                                                void* refcon) {
  for (FlightLoopRecord& r : sLoops) {
    if (r.callback != callback || r.refcon != refcon) continue;
    r.interval = interval;
    if (relativeToNow) r.lastCallTime = VREKGetElapsedTime();
  }
}

VREK_API float VREKGetElapsedTime(void) {
  return gHooks && gHooks->VREKGetElapsedTime_f ? gHooks->VREKGetElapsedTime_f() : 0.0f;
}

VREK_API int32_t VREKGetCycleNumber(void) { return sCycle; }

}  // extern "C"
