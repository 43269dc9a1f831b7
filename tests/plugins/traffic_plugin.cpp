// traffic_plugin.cpp -- a test plug-in that owns the other aircraft: when
// enabled (before the simulator loads its aircraft) it acquires them with
// no model for the user's slot and the light trainer of the app folder for
// slot 1; once the flight starts it logs what the simulator loaded and
// limits the count to the user's aircraft:
//   "traffic: acquired <0|1>"
//   "traffic: slot 0 <file name>" and "traffic: slot 1 <file name> in <path>"
//   "traffic: count <total> owner <id> me <id>"
// and acts on the messages of traffic_plugin.h.
// Every line goes through VREKDebugString into "Error.out".
// Runs: inside the program that loaded the manager.

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "VREK.h"
#include "VREKHooks.h"  // the appearance record VREKDrawAircraft takes
#include "traffic_plugin.h"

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

TrafficDraw gTrafficDraw = {0, 0, 0, 0, -1};
bool        gTrafficDrawing = false;

// Before the other aircraft: slot 1 where the test asked, and none of the
// simulator's. The drawing takes the current frame as the aircraft's own:
// moved to its place and turned to its heading first.
int32_t DrawSlotOne(int32_t, int32_t, void*) {
  if (gTrafficDraw.full < 0) return 1;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(gTrafficDraw.x, gTrafficDraw.y, gTrafficDraw.z);
  glRotatef(-gTrafficDraw.heading, 0.0f, 1.0f, 0.0f);
  // Standing: gear down, the rest at rest, the engine at idle.
  VREKPlaneDrawState_t state = {};
  state.structSize           = sizeof state;
  state.gearPosition         = 1.0f;
  state.thrust               = 0.1f;
  VREKDrawAircraft(1, gTrafficDraw.x, gTrafficDraw.y, gTrafficDraw.z, 0.0f, 0.0f, gTrafficDraw.heading,
                   gTrafficDraw.full, &state);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  return 0;
}

void SetDouble(const char* name, double value) { VREKSetDatad(VREKFindDataRef(name), value); }

void LogVors() {
  char       first[8] = "", last[8] = "";
  VREKGetNavAidInfo(VREKFindFirstNavAidOfType(VREK_NAV_VOR), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    first, nullptr, nullptr);
  VREKGetNavAidInfo(VREKFindLastNavAidOfType(VREK_NAV_VOR), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    last, nullptr, nullptr);
  TrafficSay("vor first %s last %s", first, last);
}

void Act(int32_t op, void* param) {
  switch (op) {
    case kTrafficHold: {
      const TrafficHold* h = static_cast<const TrafficHold*>(param);
      VREKDisableAIForPlane(1);
      SetDouble("sim/multiplayer/position/plane1_x", h->x);
      SetDouble("sim/multiplayer/position/plane1_y", h->y);
      SetDouble("sim/multiplayer/position/plane1_z", h->z);
      break;
    }
    case kTrafficDraw:
      gTrafficDraw = *static_cast<const TrafficDraw*>(param);
      if (!gTrafficDrawing) gTrafficDrawing = VREKRegisterDrawCallback(DrawSlotOne, 25, 1, nullptr) != 0;
      break;
    case kTrafficPlace: VREKPlaceUserAtAirport(static_cast<const char*>(param)); break;
    case kTrafficReinit: VREKReinitUsersPlane(); break;
    case kTrafficVors: LogVors(); break;
    default: break;
  }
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
TRAFFIC_EXPORT void TolvikPluginReceiveMessage(VREKPluginID from, int32_t message, void* param) {
  if (message >= kTrafficMessage && message <= kTrafficMessage + kTrafficVors) return Act(message - kTrafficMessage, param);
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
