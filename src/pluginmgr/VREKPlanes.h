// VREKPlanes.h -- the other aircraft and the user's: taking ownership of the
// aircraft the simulator would move itself, their models and count, drawing
// an aircraft, and the calls that load, place or restart the user's one.
// Runs: main thread; the host's aircraft count also on the region shift's
// worker (see VREKGetNumberPlanesToHandle in VREKHooks.h).
#pragma once

#include "VREKDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

struct VREKPlaneDrawState_t;

// Called, inside the calling plug-in's context, when the owner lets the
// aircraft go; the plug-in may then acquire them.
typedef void (*VREKPlanesAvailable_f)(void* refcon);

// Ownership: one plug-in at a time owns the aircraft.
// - Returns 1 when the caller owns them afterwards (it already did, or
//   nobody did: then 'paths', a list of model paths ended by a null
//   pointer, gives aircraft i the model paths[i]; an empty text keeps the
//   simulator's model).
// - Returns 0 when another plug-in owns them; a non-null callback is then
//   queued and called once they are released.
VREK_API int32_t VREKAcquirePlanes(char** paths, VREKPlanesAvailable_f callback, void* refcon);
// Owner only. Gives every aircraft back to the simulator's guidance and
// tells the queued plug-ins, in order of request.
VREK_API void    VREKReleasePlanes(void);
// Owner only: the simulator moves at most this many aircraft (slot 0
// included) in its per-frame loops.
VREK_API void    VREKSetActiveAircraftCount(int32_t count);
// Owner only; index 0 to 9. Loads the model at once when the simulator
// handles that slot, else when it next loads the slot.
VREK_API void    VREKSetAircraftModel(int32_t index, const char* aircraftPath);
// Switches the simulator's own guidance of aircraft 'index' off (0 to 9).
VREK_API void    VREKDisableAIForPlane(int32_t index);
// Each output may be null; total and active both get the simulator's
// aircraft count, controller the owner (-1 none).
VREK_API void    VREKCountAircraft(int32_t* outTotalAircraft, int32_t* outActiveAircraft,
                                   VREKPluginID* outController);
// The model file name and path of aircraft 'index' (buffers of 500 bytes).
VREK_API void    VREKGetNthAircraftModel(int32_t index, char* outFileName, char* outPath);
// Loads the user's aircraft (slot 0) from the model path.
VREK_API void    VREKSetUsersAircraft(const char* aircraftPath);
// Starts the flight at the airport with this identifier.
VREK_API void    VREKPlaceUserAtAirport(const char* airportCode);
// Owner only: draws aircraft 'index' at a local position (metres) and
// attitude (degrees); full 0 draws its lights only.
VREK_API void    VREKDrawAircraft(int32_t index, float x, float y, float z, float pitch, float roll,
                                  float heading, int32_t full, struct VREKPlaneDrawState_t* state);
// Owner only: restarts the user's flight where it is, as a fresh start.
VREK_API void    VREKReinitUsersPlane(void);

#ifdef __cplusplus
}
#endif
