// traffic_plugin.h -- the messages a test sends the traffic plug-in
// (traffic_plugin.cpp) to act on the aircraft it owns, the user's flight and
// the navigation database, each as the plug-in would from its own code.
#pragma once

#include <cstdint>

constexpr int32_t kTrafficMessage = 0x7E30;
enum TrafficOp {
  // param: TrafficHold*: switches the simulator's guidance of slot 1 off
  // and puts slot 1 at (x, y, z) through "sim/multiplayer/position/plane1_*".
  kTrafficHold = 0,
  // param: TrafficDraw*: from the next frame, before the other aircraft
  // (phase 25, answering 0 so the simulator draws none) slot 1 is drawn at
  // the place given, whole (full 1) or its lights only (0); full -1 stops.
  kTrafficDraw = 1,
  // param: the airport identifier (char*): places the user there.
  kTrafficPlace = 2,
  // param: none: restarts the user's flight (the library's reinit).
  kTrafficReinit = 3,
  // param: none: logs "traffic: vor first <id> last <id>", the first and
  // the last VOR of the loaded database.
  kTrafficVors = 4,
};

struct TrafficHold {
  double x, y, z;
};
struct TrafficDraw {
  float   x, y, z, heading;
  int32_t full;
};
