// TolvCallbacks.h -- the host callbacks the program puts into the plug-in
// manager's table VREKHooks (pluginmgr/VREKHooks.h), one per slot, by the
// slot's name. The manager calls them on behalf of a plug-in (or for its own
// window dragging and camera), always on the main thread. None of them
// reports an error: a refused call does nothing or answers 0 / -1; an
// output pointer marked optional is skipped when null.
// Runs: main thread, from inside the manager's calls.
//
// Files (one per group, each with its own owner of the code):
//   TolvHost_screen.cpp   slots 0-12 : screen, mouse, graphics state, textures,
//                                      coordinates, dark box, text, fonts, time
//   TolvHost_camera.cpp   slot 13    : the camera as the frame placed it
//   TolvHost_aircraft.cpp slots 14-17, 32 : drawing, loading and naming aircraft,
//                                      restarting the flight
//   TolvHost_flight.cpp   slots 18-27, 33 : airport, keys, commands, buttons,
//                                      speech, paths, versions, language, log,
//                                      scenery shift
//   TolvHost_menus.cpp    slots 28-31 : plug-in menus in the menu bar
//   TolvPNavigation.cpp   slots 34-50 : navigation data and the flight plan
#pragma once

#include <cstdint>

#include "pluginmgr/VREKHooks.h"

// ---------------------------------------------------------------------------
// Screen, input, graphics, textures, coordinates, text (TolvHost_screen.cpp)
// ---------------------------------------------------------------------------

// The drawing window's size (mnw.win_dx, win_dy, cut toward zero). Both optional.
void    TolvGetScreenSize(int32_t* width, int32_t* height);
// The pointer in interface units; with noClamp 0 a pointer over the menu-bar
// strip reads at the strip's lower edge. Both optional.
void    TolvGetMouseLocation(int32_t* x, int32_t* y, int32_t noClamp);
// Switches fog, texture units, lighting, alpha test, blending, depth test
// and depth writing as OGL_setstate does, reading the current state from GL.
void    TolvSetGraphicsState(int32_t fog, int32_t textureUnits, int32_t lighting, int32_t alphaTesting,
                             int32_t alphaBlending, int32_t depthTesting, int32_t depthWriting);
// Binds a texture number on a unit (unit 0 active again after a number > 0).
void    TolvBindTexture2d(int32_t textureNumber, int32_t textureUnit);
// Writes 'count' texture numbers GL does not use, from 2147483647 downward.
void    TolvGenerateTextureIDs(int32_t* numbers, int32_t count);
// The texture number of public id 0-2; 0 for any other id.
int32_t TolvGetTexture(int32_t id);
// Degrees and metres above the sphere to the local frame and back; the same
// arithmetic as xdob_xyz_with_latlonel / xdob_latlonel_with_xyz.
void    TolvWorldToLocal(double lat, double lon, double alt, double* x, double* y, double* z);
void    TolvLocalToWorld(double x, double y, double z, double* lat, double* lon, double* alt);
void    TolvDrawTranslucentDarkBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Text and numbers in font ids 0-17 (others draw nothing); wrapWidth optional.
void    TolvDrawString(float* rgb, int32_t x, int32_t y, const char* text, int32_t* wrapWidth, int32_t fontId);
void    TolvDrawNumber(float* rgb, int32_t x, int32_t y, double value, int32_t digits, int32_t decimals,
                       int32_t showSign, int32_t fontId);
// A font id's metrics; each pointer optional; ids outside 0-17 write 0.
void    TolvGetFontDimensions(int32_t fontId, int32_t* width, int32_t* height, int32_t* digitsOnly);
// mnw.real_time: seconds since the first frame.
float   TolvGetElapsedTime();

// ---------------------------------------------------------------------------
// Camera (TolvHost_camera.cpp)
// ---------------------------------------------------------------------------

// The viewer as this frame placed it: ren.view_xyz, final_the/psi/phi and
// zoom.Pact_zoom. All seven pointers required.
void TolvReadCameraPosition(float* x, float* y, float* z, float* pitch, float* heading, float* roll, float* zoom);

// ---------------------------------------------------------------------------
// Aircraft (TolvHost_aircraft.cpp)
// ---------------------------------------------------------------------------

// Draws aircraft slot 'plane' (0-9; others ignored) at the given local place
// and attitude with the state a plug-in gives (null: the defaults).
void    TolvDrawPlane(int32_t plane, float x, float y, float z, float pitch, float roll, float heading,
                      int32_t full, VREKPlaneDrawState_t* state);
// Loads an aircraft file into slot 0-9; texts of 500 characters or more are
// refused with a log line.
void    TolvLoadPlane(int32_t plane, const char* path, const char* fileName);
// Copies the slot's path and file name into 500-byte buffers.
void    TolvGetPlaneName(int32_t plane, char* path, char* fileName);
// stg.num_acf.
int32_t TolvCountPlanes();
// init_flt_0(start, placement).
void    TolvReinitFlight(int32_t start, int32_t placement);

// ---------------------------------------------------------------------------
// Flight, keys, speech, paths, versions, log (TolvHost_flight.cpp)
// ---------------------------------------------------------------------------

void    TolvLoadAirport(const char* airportId);
void    TolvSimulateKeyPress(int32_t keyType, int32_t key);
void    TolvSpeakString(const char* text);
// Public command 0-93 through its command-key slot; others do nothing.
void    TolvCommandKeyStroke(int32_t command);
// A 0-ended list of public button numbers 1-93 (others skipped).
void    TolvCommandButtonPress(int32_t* buttons, int32_t release, int32_t held);
// app_path / gen_path into a buffer of the manager's (512 bytes), cut to fit.
void    TolvGetSystemPath(char* out);
void    TolvGetPrefsPath(char* out);
// 811 and 1. Both pointers optional.
void    TolvGetVersions(int32_t* simVersion, int32_t* hostId);
// The public language number of mnw.lang (0 when none).
int32_t TolvGetLanguage();
// Appends the text to "Error.out" (no line end added) and flushes it.
void    TolvDebugString(const char* text);
// load_region(1).
void    TolvShiftScenery();

// ---------------------------------------------------------------------------
// Menus (TolvHost_menus.cpp)
// ---------------------------------------------------------------------------

// A free menu index of the plug-ins' pool (1220-1519), or -1.
int32_t TolvCreateMenu(int32_t parentMenu, int32_t parentItem, const char* title);
// The item's command code; -1 (no item) for an index outside the pool or
// an item index above 299.
int32_t TolvAppendMenu(int32_t menu, int32_t item, const char* text, int32_t englishOnly);
void    TolvSetMenuTitle(int32_t menu, int32_t item, const char* text, int32_t englishOnly);
void    TolvDestroyMenu(int32_t menu);

// ---------------------------------------------------------------------------
// Navigation data and the flight plan (TolvPNavigation.cpp, TolvPNavigation.h)
// ---------------------------------------------------------------------------

int32_t TolvGetFirstNavAid();
int32_t TolvGetNextNavAid(int32_t navAid);
int32_t TolvFindFirstNavAidOfType(int32_t type);
int32_t TolvFindLastNavAidOfType(int32_t type);
int32_t TolvFindNavAid(const char* nameFragment, const char* idFragment, float* lat, float* lon,
                       int32_t* frequency, int32_t type);
void    TolvGetNavAidInfo(int32_t navAid, int32_t* type, float* lat, float* lon, float* height,
                          int32_t* frequency, float* heading, char* outID, char* outName, char* outReg);
int32_t TolvCountFMSEntries();
int32_t TolvGetDisplayedFMSEntry();
int32_t TolvGetDestinationFMSEntry();
void    TolvSetDisplayedFMSEntry(int32_t index);
void    TolvSetDestinationFMSEntry(int32_t index);
void    TolvGetFMSEntryInfo(int32_t index, int32_t* type, char* outID, int32_t* ref, int32_t* altitude,
                            float* lat, float* lon);
void    TolvSetFMSEntryInfo(int32_t index, int32_t ref, int32_t altitude);
void    TolvSetFMSEntryLatLon(int32_t index, float lat, float lon, int32_t altitude);
void    TolvClearFMSEntry(int32_t index);
int32_t TolvGetGPSDestinationType();
int32_t TolvGetGPSDestination();

// ---------------------------------------------------------------------------
// The table (TolvPluginGlue.cpp)
// ---------------------------------------------------------------------------

// Fills every slot of 'hooks' with the callbacks above, version 2 and
// structSize sizeof(VREKHooks).
void TolvFillHooks(VREKHooks* hooks);
