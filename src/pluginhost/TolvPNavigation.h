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

struct VREKHooks;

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

// Puts the seventeen callbacks into their slots of the table.
void TolvPFillNavigationHooks(VREKHooks& hooks);
// The navigation data were loaded again (a planet switch, a fresh start):
// the type index is built anew on its next use.
void TolvPNavigationDataChanged();

// The callbacks, slot in brackets.
NavAidRef TolvGetFirstNavAid();                     // [34] 0, always
NavAidRef TolvGetNextNavAid(NavAidRef ref);          // [35] navaids, airports, fixes, then -1
NavAidRef TolvFindFirstNavAidOfType(int32_t type);   // [36] a public type; -1 none
NavAidRef TolvFindLastNavAidOfType(int32_t type);    // [37]
// [38] Null arguments drop their criterion; fragments are case-sensitive
// substrings; with a position the nearest match wins (fixes, navaids,
// airports, lower index on a tie), without one the last in that order.
NavAidRef TolvFindNavAid(const char* nameFragment, const char* idFragment, float* latitude, float* longitude,
                         int32_t* frequency, int32_t typeMask);
// [39] Every output optional. The id takes up to 6 bytes, the name up to 256
// (255 characters and a zero). -1 writes "NOT FOUND", type 0 and "NTFND";
// an unknown database or index writes nothing.
void      TolvGetNavAidInfo(NavAidRef ref, int32_t* type, float* latitude, float* longitude, float* height,
                            int32_t* frequency, float* heading, char* id, char* name, char* inRegion);
// Flight plan. Indexes outside 0..99 write and read nothing (the answers
// stay untouched), except the displayed entry, which is stored as given.
int32_t   TolvCountFMSEntries();                     // [40]
int32_t   TolvGetDisplayedFMSEntry();                // [41]
int32_t   TolvGetDestinationFMSEntry();              // [42]
void      TolvSetDisplayedFMSEntry(int32_t index);   // [43]
void      TolvSetDestinationFMSEntry(int32_t index); // [44] the GPS flies to it
void      TolvGetFMSEntryInfo(int32_t index, int32_t* type, char* id, NavAidRef* ref, int32_t* altitude,
                              float* latitude, float* longitude);  // [45] the id buffer takes 150 bytes
// [46], [47] Altitudes are clamped to what the 5-character field holds,
// -9999 to 99999.
void      TolvSetFMSEntryInfo(int32_t index, NavAidRef ref, int32_t altitude);
void      TolvSetFMSEntryLatLon(int32_t index, float latitude, float longitude, int32_t altitude);
void      TolvClearFMSEntry(int32_t index);          // [48]
int32_t   TolvGetGPSDestinationType();               // [49]
NavAidRef TolvGetGPSDestination();                   // [50]
