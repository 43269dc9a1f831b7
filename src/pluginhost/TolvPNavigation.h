// TolvPNavigation.h -- the plug-ins' view of the navigation database and
// the flight plan (host callbacks 34 to 50 of VREKHooks): navaids
// (vec_nav), airports (vec_apt) and fixes (vec_fix) as one numbered space
// of nav-aid references, the plug-in interface's type bits, searches, and
// the 100 flight-plan entries of nav.
// Runs: main thread, inside plug-in calls through the manager.
// Reads: vec_nav, vec_apt, vec_fix. Reads and writes: nav (fms_*, gps_type,
// gps_use_index), the navaids' type index below.
#pragma once

#include <cstdint>

#include "pluginhost/TolvCallbacks.h"

// A nav-aid reference: database in the top 8 bits (0 navaids, 1 airports,
// 2 fixes), index in the low 24; -1 none.
using NavAidRef = int32_t;
constexpr NavAidRef kNavAidNone     = -1;
constexpr int32_t   kNavDbNavaids   = 0;
constexpr int32_t   kNavDbAirports  = 1;
constexpr int32_t   kNavDbFixes     = 2;
constexpr int32_t   kNavDbShift     = 24;
constexpr int32_t   kNavIndexMask   = 0xFFFFFF;
constexpr NavAidRef kFirstAirportRef = kNavDbAirports << kNavDbShift;
constexpr NavAidRef kFirstFixRef     = kNavDbFixes << kNavDbShift;

// Simulator type codes 0 to 29 have a slot in the navaids' type index.
constexpr int kNavTypeSlots = 30;
// The public type bit of a simulator type code (0 for a code without one,
// negative codes included); the simulator type code of a public type (0
// for anything but one public bit).
int32_t TolvToPublicType(int32_t tolvType);
int32_t PublicToTolvType(int32_t publicType);

// The navigation data were loaded again (a planet switch, a fresh start):
// the type index is built anew on its next use.
void TolvPNavigationDataChanged();

// The callbacks themselves are declared with the others in TolvCallbacks.h,
// slot in brackets; what they promise:
// - TolvGetFirstNavAid [34]: 0, always. TolvGetNextNavAid [35]: navaids,
//   airports, fixes, then -1; a reference of no database: the next number.
// - TolvFindFirstNavAidOfType [36], TolvFindLastNavAidOfType [37]: of one
//   public type (a mask answers for simulator type 0); -1 for none.
// - TolvFindNavAid [38]: null arguments drop their criterion; fragments are
//   case-sensitive substrings; with a position the nearest match wins
//   (fixes, navaids, airports, the lower index on a tie; an airport without
//   runways has no position and is skipped), without one the last in that
//   order.
// - TolvGetNavAidInfo [39]: every output optional. The id takes up to 6
//   bytes, the name up to 256 (255 characters and a zero). -1 writes "NOT
//   FOUND", type 0 and "NTFND"; an unknown database or index writes nothing.
// - The flight plan [40]-[50]: indexes outside 0..99 write and read nothing
//   (the outputs stay untouched), except the displayed entry, which is
//   stored as given. Altitudes are clamped to what the 5-character field
//   holds, -9999 to 99999. The id buffer of TolvGetFMSEntryInfo takes 150
//   bytes. TolvSetDestinationFMSEntry makes the GPS fly to the entry.
