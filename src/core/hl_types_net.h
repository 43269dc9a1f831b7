// hl_types_net.h -- network settings, the flight-path recorder, the plug-in
// switches and the small scene, air-traffic-control and flight-plan records.
// Runs: main thread. Placeholder until the full records take its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct inet_struct {};
struct path_struct {};
struct plug_struct {};
struct scn_struct {};
struct atc_struct {};
struct fpl_struct {};
struct snap_struct {};  // one aircraft snapshot of the replay recorder

extern inet_struct net;
extern path_struct pat;
extern plug_struct plg;
extern scn_struct  scn;
extern atc_struct  atc;
extern fpl_struct  fpl;
