// traffic_plugin.cpp -- a test plug-in that owns the other aircraft: when
// enabled (before the simulator loads its aircraft) it acquires them with
// no model for the user's slot and the light trainer of the app folder for
// slot 1; once the flight starts it logs what the simulator loaded and
// limits the count to the user's aircraft:
//   "traffic: acquired <0|1>"
//   "traffic: slot 0 <file name>" and "traffic: slot 1 <file name> in <path>"
//   "traffic: count <total> owner <id> me <id>"
// Every line goes through VREKDebugString into "Error.out".
// Runs: inside the program that loaded the manager.

#include <cstdio>
#include <cstring>

#include "VREK.h"

#define TRAFFIC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool gTrafficTold = false;
char gTrafficModel[512];

void TrafficSay(const char* format, const char* a, const char* b = "") {
  char line[1200];
  std::snprintf(line, sizeof line, "traffic: ");
  std::snprintf(line + 9, sizeof line - 9, format, a, b);
  std::strncat(line, "\n", sizeof line - std::strlen(line) - 1);
  VREKDebugString(line);
}

}  // namespace

TRAFFIC_EXPORT int32_t TolvikPluginStart(char* outName, char* outSignature, char* outDescription) {
  std::strcpy(outName, "traffic");
  std::strcpy(outSignature, "kavrel.test.traffic");
  std::strcpy(outDescription, "Owns the other aircraft and gives slot 1 the trainer.");
  return 1;
}
TRAFFIC_EXPORT void    TolvikPluginStop(void) {}
TRAFFIC_EXPORT int32_t TolvikPluginEnable(void) {
  char system[512] = "";
  VREKGetSystemPath(system);
  std::snprintf(gTrafficModel, sizeof gTrafficModel, "%sAircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf",
                system);
  char  none[] = "";
  char* models[] = {none, gTrafficModel, nullptr};
  TrafficSay("acquired %s", VREKAcquirePlanes(models, nullptr, nullptr) ? "1" : "0");
  return 1;
}
TRAFFIC_EXPORT void TolvikPluginDisable(void) { VREKReleasePlanes(); }
TRAFFIC_EXPORT void TolvikPluginReceiveMessage(VREKPluginID from, int32_t message, void*) {
  if (from != VREK_PLUGIN_TOLVIK || message != VREK_MSG_AIRPORT_LOADED || gTrafficTold) return;
  gTrafficTold = true;
  char file[500] = "", path[500] = "";
  VREKGetNthAircraftModel(0, file, path);
  TrafficSay("slot 0 %s", file);
  VREKGetNthAircraftModel(1, file, path);
  TrafficSay("slot 1 %s in %s", file, path);
  int32_t total = -1, owner = -9;
  VREKCountAircraft(&total, nullptr, &owner);
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%d owner %d me %d", total, owner, VREKGetMyID());
  TrafficSay("count %s", numbers);
  VREKSetActiveAircraftCount(1);
}
