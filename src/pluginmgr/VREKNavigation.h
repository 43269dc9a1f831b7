// VREKNavigation.h -- the simulator's navigation database (navaids,
// airports, fixes as one numbered space of VREKNavRef, VREKDefs.h) and the
// flight plan of its flight-management unit (entries 0 to 99). Each call
// passes the plug-in's arguments unchanged to the simulator.
// Runs: main thread, once the simulator has started the manager.
#pragma once

#include "VREKDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

// Walking the database: the first navaid, then every navaid, airport and
// fix in turn; -1 after the last fix.
VREK_API VREKNavRef VREKGetFirstNavAid(void);
VREK_API VREKNavRef VREKGetNextNavAid(VREKNavRef navAid);
// The first and last entry of one public type (not a mask); -1 for none.
VREK_API VREKNavRef VREKFindFirstNavAidOfType(int32_t type);
VREK_API VREKNavRef VREKFindLastNavAidOfType(int32_t type);
// Searches the entries whose types are in 'type' (a mask). A null argument
// drops its criterion; fragments are case-sensitive substrings. With both
// latitude and longitude the nearest match wins, else the last one.
VREK_API VREKNavRef VREKFindNavAid(const char* nameFragment, const char* idFragment, float* latitude,
                                   float* longitude, int32_t* frequency, int32_t type);
// Each output may be null; the name buffer takes 256 bytes, the id 6.
VREK_API void       VREKGetNavAidInfo(VREKNavRef navAid, int32_t* outType, float* outLatitude,
                                      float* outLongitude, float* outHeight, int32_t* outFrequency,
                                      float* outHeading, char* outID, char* outName, char* outReg);

// The flight plan.
VREK_API int32_t    VREKCountFMSEntries(void);
VREK_API int32_t    VREKGetDisplayedFMSEntry(void);
VREK_API int32_t    VREKGetDestinationFMSEntry(void);
VREK_API void       VREKSetDisplayedFMSEntry(int32_t index);
// The GPS flies to that entry.
VREK_API void       VREKSetDestinationFMSEntry(int32_t index);
// Each output may be null; the id buffer takes 150 bytes.
VREK_API void       VREKGetFMSEntryInfo(int32_t index, int32_t* outType, char* outID, VREKNavRef* outRef,
                                        int32_t* outAltitude, float* outLat, float* outLon);
// Altitudes are feet, -9999 to 99999.
VREK_API void       VREKSetFMSEntryInfo(int32_t index, VREKNavRef navAid, int32_t altitude);
VREK_API void       VREKSetFMSEntryLatLon(int32_t index, float lat, float lon, int32_t altitude);
VREK_API void       VREKClearFMSEntry(int32_t index);
VREK_API int32_t    VREKGetGPSDestinationType(void);
VREK_API VREKNavRef VREKGetGPSDestination(void);

#ifdef __cplusplus
}
#endif
