// navprobe_plugin.cpp -- a test plug-in that reads the simulator's
// navigation database and writes its flight plan once the flight has
// started (the airport-loaded message), logging what it found:
//   "navprobe: walk <navaids> <airports> <fixes> end <last reference>"
//   "navprobe: found <id> ref <hex>"          VREKFindNavAid(null, "KSBD", ..., airports)
//   "navprobe: first VOR <id> last VOR <id>"
//   "navprobe: destination <index> gps <hex> type <public type> alt <ft>"
// Every line goes through VREKDebugString into "Error.out".
// Runs: inside the program that loaded the manager.

#include <cstdio>
#include <cstring>

#include "VREK.h"

#define NAVPROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool gProbed = false;

void NavProbeSay(const char* text) {
  char line[512];
  std::snprintf(line, sizeof line, "navprobe: %s\n", text);
  VREKDebugString(line);
}

void NavProbeRun() {
  char text[400];
  // The whole walk: navaids, then airports, then fixes.
  int counts[3] = {0, 0, 0};
  VREKNavRef r = VREKGetFirstNavAid(), last = -1;
  for (int guard = 0; r != VREK_NAV_NONE && guard < 10000000; ++guard) {
    const int db = r >> 24;
    if (db >= 0 && db < 3) ++counts[db];
    last = r;
    r    = VREKGetNextNavAid(r);
  }
  std::snprintf(text, sizeof text, "walk %d %d %d end %08x", counts[0], counts[1], counts[2], (unsigned)last);
  NavProbeSay(text);

  const VREKNavRef ksbd = VREKFindNavAid(nullptr, "KSBD", nullptr, nullptr, nullptr, VREK_NAV_AIRPORT);
  char id[32] = "", name[256] = "";
  VREKGetNavAidInfo(ksbd, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, id, name, nullptr);
  std::snprintf(text, sizeof text, "found %s ref %08x", id, (unsigned)ksbd);
  NavProbeSay(text);

  char firstId[32] = "", lastId[32] = "";
  VREKGetNavAidInfo(VREKFindFirstNavAidOfType(VREK_NAV_VOR), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    firstId, nullptr, nullptr);
  VREKGetNavAidInfo(VREKFindLastNavAidOfType(VREK_NAV_VOR), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    lastId, nullptr, nullptr);
  std::snprintf(text, sizeof text, "first VOR %s last VOR %s", firstId, lastId);
  NavProbeSay(text);

  // KSBD becomes entry 0 of the flight plan and the GPS destination.
  VREKSetFMSEntryInfo(0, ksbd, 5000);
  VREKSetDestinationFMSEntry(0);
  int32_t alt = 0;
  VREKGetFMSEntryInfo(0, nullptr, nullptr, nullptr, &alt, nullptr, nullptr);
  std::snprintf(text, sizeof text, "destination %d gps %08x type %d alt %d", VREKGetDestinationFMSEntry(),
                (unsigned)VREKGetGPSDestination(), VREKGetGPSDestinationType(), alt);
  NavProbeSay(text);
}

}  // namespace

NAVPROBE_EXPORT int32_t TolvikPluginStart(char* outName, char* outSignature, char* outDescription) {
  std::strcpy(outName, "navprobe");
  std::strcpy(outSignature, "kavrel.test.navprobe");
  std::strcpy(outDescription, "Reads the navigation database and sets the flight plan.");
  return 1;
}
NAVPROBE_EXPORT void    TolvikPluginStop(void) {}
NAVPROBE_EXPORT int32_t TolvikPluginEnable(void) { return 1; }
NAVPROBE_EXPORT void    TolvikPluginDisable(void) {}
NAVPROBE_EXPORT void    TolvikPluginReceiveMessage(VREKPluginID from, int32_t message, void*) {
  if (from != VREK_PLUGIN_TOLVIK || message != VREK_MSG_AIRPORT_LOADED || gProbed) return;
  gProbed = true;
  NavProbeRun();
}
