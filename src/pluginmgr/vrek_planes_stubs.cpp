// vrek_planes_stubs.cpp -- stand-ins for the aircraft ownership: no plug-in
// owns the aircraft, so the simulator handles all it has and keeps their
// models.
// Runs: main thread; the count also on the region shift's worker. Replaced
// by the aircraft ownership.

#include "vrek_internal.h"

void ReleasePlanesOfPlugin(VREKPluginID) {}
void ResetAircraftTable() {}

extern "C" {
VREK_API int32_t VREKGetNumberPlanesToHandle(int32_t hostCount, int32_t) { return hostCount; }
VREK_API void    VREKUpdatePlaneNameAndPath(int32_t, char*, char*) {}
}
