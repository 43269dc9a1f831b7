// VREKHooks.h -- the contract between the program and the manager library:
// the table of host callbacks VREKHooks that the program fills once and the
// manager calls through for the rest of the run, and the fourteen entry
// points the program binds by name when it loads the library.
// Both deliverables include this one header; nothing here may change
// without the other side.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VREKDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

// The appearance of an aircraft a plug-in asks the program to draw
// (VREKDrawPlane_f): 44 bytes, little-endian. The program reads the first
// structSize bytes (clamped to 0..44) over its defaults, so an older,
// shorter record gets the defaults for the fields it lacks.
struct VREKPlaneDrawState_t {
  int32_t structSize;       // bytes the caller filled; default 44
  float   gearPosition;     // gear extension ratio; default 0
  float   flapRatio;        // default 0
  float   spoilerRatio;     // goes into the design's spoiler-1 up deflection; default 0
  float   speedBrakeRatio;  // default 0
  float   slatRatio;        // default 0
  float   wingSweep;        // wing-sweep ratio; default 0
  float   thrust;           // throttle ratio of every engine; default 0.3
  float   yolkPitch;        // pitch control input; default 0
  float   yolkHeading;      // yaw control input; default 0
  float   yolkRoll;         // roll control input; default 0
};
static_assert(sizeof(struct VREKPlaneDrawState_t) == 44, "VREKPlaneDrawState_t: 44 bytes");
static_assert(offsetof(struct VREKPlaneDrawState_t, gearPosition) == 4, "VREKPlaneDrawState_t gear");
static_assert(offsetof(struct VREKPlaneDrawState_t, spoilerRatio) == 12, "VREKPlaneDrawState_t spoiler");
static_assert(offsetof(struct VREKPlaneDrawState_t, wingSweep) == 24, "VREKPlaneDrawState_t sweep");
static_assert(offsetof(struct VREKPlaneDrawState_t, thrust) == 28, "VREKPlaneDrawState_t thrust");
static_assert(offsetof(struct VREKPlaneDrawState_t, yolkPitch) == 32, "VREKPlaneDrawState_t pitch");
static_assert(offsetof(struct VREKPlaneDrawState_t, yolkHeading) == 36, "VREKPlaneDrawState_t heading");
static_assert(offsetof(struct VREKPlaneDrawState_t, yolkRoll) == 40, "VREKPlaneDrawState_t roll");

// The revision VREKInitializePlugins answers and the program expects.
#define VREK_REVISION 3
// What the program writes in VREKHooks::version.
#define VREK_HOOKS_VERSION 2

// Two int32 fields and 51 function pointers, in this order; filled once by
// the program before VREKInitializePlugins and never written again.
// structSize holds sizeof(VREKHooks): 416 with 8-byte pointers (212 where
// pointers are 4 bytes). The manager calls the two last-added slots
// (DestroyMenu, ReinitFlight) only when structSize covers the whole table.
struct VREKHooks {
  int32_t version;     // VREK_HOOKS_VERSION; written, never interpreted
  int32_t structSize;  // bytes: sizeof(VREKHooks)
  // Screen, input, graphics, textures, coordinates, text.
  void    (*VREKGetScreenSize_f)(int32_t* width, int32_t* height);                       // slot 0
  void    (*VREKGetMouseLocation_f)(int32_t* x, int32_t* y, int32_t flag);               // 1
  void    (*VREKSetGraphicsState_f)(int32_t fog, int32_t textureUnits, int32_t lighting,
                                    int32_t alphaTesting, int32_t alphaBlending,
                                    int32_t depthTesting, int32_t depthWriting);         // 2
  void    (*VREKBindTexture2d_f)(int32_t texture, int32_t unit);                         // 3
  void    (*VREKGenerateTextureIDs_f)(int32_t* ids, int32_t count);                      // 4
  int32_t (*VREKGetTexture_f)(int32_t texture);                                          // 5
  void    (*VREKWorldToLocal_f)(double lat, double lon, double alt, double* x, double* y,
                                double* z);                                              // 6
  void    (*VREKLocalToWorld_f)(double x, double y, double z, double* lat, double* lon,
                                double* alt);                                            // 7
  void    (*VREKDrawTranslucentDarkBox_f)(int32_t left, int32_t top, int32_t right,
                                          int32_t bottom);                               // 8
  void    (*VREKDrawString_f)(float* rgb, int32_t x, int32_t y, const char* text,
                              int32_t* wordWrapWidth, int32_t fontID);                   // 9
  void    (*VREKDrawNumber_f)(float* rgb, int32_t x, int32_t y, double value, int32_t digits,
                              int32_t decimals, int32_t showSign, int32_t fontID);       // 10
  void    (*VREKGetFontDimensions_f)(int32_t fontID, int32_t* charWidth, int32_t* charHeight,
                                     int32_t* digitsOnly);                               // 11
  float   (*VREKGetElapsedTime_f)(void);                                                 // 12
  void    (*VREKReadCameraPosition_f)(float* x, float* y, float* z, float* pitch,
                                      float* heading, float* roll, float* zoom);         // 13
  // Aircraft, flight, keys, speech, paths, versions, menus.
  void    (*VREKDrawPlane_f)(int32_t plane, float x, float y, float z, float pitch, float roll,
                             float heading, int32_t full, struct VREKPlaneDrawState_t* state); // 14
  void    (*VREKLoadPlane_f)(int32_t plane, const char* path, const char* fileName);     // 15
  void    (*VREKGetPlaneName_f)(int32_t plane, char* outPath, char* outFileName);        // 16
  int32_t (*VREKCountPlanes_f)(void);                                                    // 17
  void    (*VREKLoadAirport_f)(const char* airportID);                                   // 18
  void    (*VREKSimulateKeyPress_f)(int32_t keyType, int32_t key);                       // 19
  void    (*VREKSpeakString_f)(const char* text);                                        // 20
  void    (*VREKCommandKeyStroke_f)(int32_t command);                                    // 21
  void    (*VREKCommandButtonPress_f)(int32_t* buttons, int32_t release, int32_t held);  // 22
  void    (*VREKGetSystemPath_f)(char* outPath);                                         // 23
  void    (*VREKGetPrefsPath_f)(char* outPath);                                          // 24
  void    (*VREKGetVersions_f)(int32_t* simVersion, int32_t* hostID);                    // 25
  int32_t (*VREKGetLanguage_f)(void);                                                    // 26
  void    (*VREKDebugString_f)(const char* text);                                        // 27
  int32_t (*VREKCreateMenu_f)(int32_t parentMenu, int32_t parentItem, const char* name); // 28
  int32_t (*VREKAppendMenu_f)(int32_t menu, int32_t id, const char* name, int32_t flag); // 29
  void    (*VREKSetMenuTitle_f)(int32_t menu, int32_t item, const char* name, int32_t flag); // 30
  void    (*VREKDestroyMenu_f)(int32_t menu);                                            // 31
  void    (*VREKReinitFlight_f)(int32_t a, int32_t b);                                   // 32
  void    (*VREKShiftScenery_f)(void);                                                   // 33
  // Navigation data and the flight plan.
  int32_t (*VREKGetFirstNavAid_f)(void);                                                 // 34
  int32_t (*VREKGetNextNavAid_f)(int32_t navAid);                                        // 35
  int32_t (*VREKFindFirstNavAidOfType_f)(int32_t type);                                  // 36
  int32_t (*VREKFindLastNavAidOfType_f)(int32_t type);                                   // 37
  int32_t (*VREKFindNavAid_f)(const char* nameFragment, const char* idFragment, float* lat,
                              float* lon, int32_t* frequency, int32_t type);             // 38
  void    (*VREKGetNavAidInfo_f)(int32_t navAid, int32_t* type, float* lat, float* lon,
                                 float* height, int32_t* frequency, float* heading,
                                 char* outID, char* outName, char* outReg);              // 39
  int32_t (*VREKCountFMSEntries_f)(void);                                                // 40
  int32_t (*VREKGetDisplayedFMSEntry_f)(void);                                           // 41
  int32_t (*VREKGetDestinationFMSEntry_f)(void);                                         // 42
  void    (*VREKSetDisplayedFMSEntry_f)(int32_t index);                                  // 43
  void    (*VREKSetDestinationFMSEntry_f)(int32_t index);                                // 44
  void    (*VREKGetFMSEntryInfo_f)(int32_t index, int32_t* type, char* outID, int32_t* ref,
                                   int32_t* altitude, float* lat, float* lon);           // 45
  void    (*VREKSetFMSEntryInfo_f)(int32_t index, int32_t ref, int32_t altitude);        // 46
  void    (*VREKSetFMSEntryLatLon_f)(int32_t index, float lat, float lon, int32_t altitude); // 47
  void    (*VREKClearFMSEntry_f)(int32_t index);                                         // 48
  int32_t (*VREKGetGPSDestinationType_f)(void);                                          // 49
  int32_t (*VREKGetGPSDestination_f)(void);                                              // 50
};

#define VREK_HOOK_SLOTS 51
static_assert(sizeof(void (*)(void)) == 8, "VREKHooks is laid out for 8-byte pointers (LP64)");
static_assert(sizeof(VREKHooks) == 416, "VREKHooks: two int32 and 51 pointers");
static_assert(offsetof(VREKHooks, VREKGetScreenSize_f) == 8, "VREKHooks slot 0");
static_assert(offsetof(VREKHooks, VREKGetElapsedTime_f) == 8 + 12 * 8, "VREKHooks slot 12");
static_assert(offsetof(VREKHooks, VREKDebugString_f) == 8 + 27 * 8, "VREKHooks slot 27");
static_assert(offsetof(VREKHooks, VREKDestroyMenu_f) == 8 + 31 * 8, "VREKHooks slot 31");
static_assert(offsetof(VREKHooks, VREKShiftScenery_f) == 8 + 33 * 8, "VREKHooks slot 33");
static_assert(offsetof(VREKHooks, VREKGetGPSDestination_f) == 8 + 50 * 8, "VREKHooks slot 50");

// The fourteen entry points the program binds by name, in binding order.
typedef int32_t (*VREKInitializePlugins_t)(const char* systemPath, const struct VREKHooks* hooks);
typedef void    (*VREKShutdownPlugins_t)(void);
typedef int32_t (*VREKDoDrawingHook_t)(int32_t code);
typedef int32_t (*VREKMouseClickHook_t)(int32_t x, int32_t y, int32_t down);
typedef int32_t (*VREKKeyPressHook_t)(int32_t message, int32_t param1, int32_t param2);
typedef int32_t (*VREKEventHook_t)(int32_t type, float elapsed, float unused, int32_t param,
                                   int32_t unused2);
typedef int32_t (*VREKCameraHook_t)(float* x, float* y, float* z, float* pitch, float* heading,
                                    float* roll, float* zoom);
typedef VREKDataRef (*VREKRegisterDataAccessor_t)(
    const char* name, VREKDataTypeID types, int32_t writable, VREKGetDatai_f, VREKSetDatai_f,
    VREKGetDataf_f, VREKSetDataf_f, VREKGetDatad_f, VREKSetDatad_f, VREKGetDatavi_f,
    VREKSetDatavi_f, VREKGetDatavf_f, VREKSetDatavf_f, VREKGetDatab_f, VREKSetDatab_f,
    void* readRefcon, void* writeRefcon);
typedef int32_t (*VREKUnregisterDataAccessor_t)(VREKDataRef ref);
typedef int32_t (*VREKMenuHook_t)(int32_t itemID);
typedef int32_t (*VREKCheckMenuHook_t)(int32_t menu, int32_t item, int32_t* outState);
typedef int32_t (*VREKMenuItemEnabled_t)(int32_t menu, int32_t item);
typedef int32_t (*VREKGetNumberPlanesToHandle_t)(int32_t hostCount, int32_t wantAll);
typedef void    (*VREKUpdatePlaneNameAndPath_t)(int32_t plane, char* fileName, char* path);

// The twelve host entries (defined by the manager; the program never calls
// them directly, it binds them by name).
VREK_API int32_t VREKInitializePlugins(const char* systemPath, const struct VREKHooks* hooks);
VREK_API void    VREKShutdownPlugins(void);
VREK_API int32_t VREKEventHook(int32_t type, float elapsed, float unused, int32_t param, int32_t unused2);
VREK_API int32_t VREKCameraHook(float* x, float* y, float* z, float* pitch, float* heading,
                                float* roll, float* zoom);
VREK_API int32_t VREKDoDrawingHook(int32_t code);
VREK_API int32_t VREKMouseClickHook(int32_t x, int32_t y, int32_t down);
VREK_API int32_t VREKKeyPressHook(int32_t message, int32_t param1, int32_t param2);
VREK_API int32_t VREKMenuHook(int32_t itemID);
VREK_API int32_t VREKCheckMenuHook(int32_t menu, int32_t item, int32_t* outState);
VREK_API int32_t VREKMenuItemEnabled(int32_t menu, int32_t item);
VREK_API void    VREKUpdatePlaneNameAndPath(int32_t plane, char* fileName, char* path);
VREK_API int32_t VREKGetNumberPlanesToHandle(int32_t hostCount, int32_t wantAll);

#ifdef __cplusplus
}
#endif
