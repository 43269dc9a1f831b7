// TolvHost_nav.cpp -- host callbacks of the plug-in manager's table, slots
// 34 to 50: the navigation databases and the flight plan. Until they are
// built each answers as for an empty database and an empty plan: no
// nav-aid (-1), no entries, nothing written.
// Runs: main thread, inside the manager's calls.

#include "pluginhost/TolvCallbacks.h"

int32_t TolvGetFirstNavAid() { return -1; }
int32_t TolvGetNextNavAid(int32_t) { return -1; }
int32_t TolvFindFirstNavAidOfType(int32_t) { return -1; }
int32_t TolvFindLastNavAidOfType(int32_t) { return -1; }
int32_t TolvFindNavAid(const char*, const char*, float*, float*, int32_t*, int32_t) { return -1; }
void    TolvGetNavAidInfo(int32_t, int32_t*, float*, float*, float*, int32_t*, float*, char*, char*, char*) {}
int32_t TolvCountFMSEntries() { return 0; }
int32_t TolvGetDisplayedFMSEntry() { return 0; }
int32_t TolvGetDestinationFMSEntry() { return 0; }
void    TolvSetDisplayedFMSEntry(int32_t) {}
void    TolvSetDestinationFMSEntry(int32_t) {}
void    TolvGetFMSEntryInfo(int32_t, int32_t*, char*, int32_t*, int32_t*, float*, float*) {}
void    TolvSetFMSEntryInfo(int32_t, int32_t, int32_t) {}
void    TolvSetFMSEntryLatLon(int32_t, float, float, int32_t) {}
void    TolvClearFMSEntry(int32_t) {}
int32_t TolvGetGPSDestinationType() { return 0; }
int32_t TolvGetGPSDestination() { return -1; }
