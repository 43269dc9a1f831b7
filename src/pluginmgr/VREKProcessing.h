// VREKProcessing.h -- flight loops: a plug-in's periodic work inside the
// simulator's frame.
// Runs: main thread; the callbacks run inside the per-frame event.
#pragma once

#include "VREKDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

// Called with the seconds since this record's last call (or registration),
// the pass's elapsed time, the pass's cycle number and the refcon. The
// result is the next interval: > 0 seconds, < 0 its magnitude in cycles,
// 0 not called again until VREKSetFlightLoopCallbackInterval.
typedef float (*VREKFlightLoop_f)(float elapsedSinceLastCall, float elapsedTimeSinceLastFlightLoop,
                                  int32_t counter, void* refcon);

VREK_API void    VREKRegisterFlightLoopCallback(VREKFlightLoop_f callback, float interval, void* refcon);
// Removes the first registration with this callback and refcon.
VREK_API void    VREKUnregisterFlightLoopCallback(VREKFlightLoop_f callback, void* refcon);
// Every registration with this callback and refcon; a nonzero relative flag
// also counts a time interval from now.
VREK_API void    VREKSetFlightLoopCallbackInterval(VREKFlightLoop_f callback, float interval,
                                                   int32_t relativeToNow, void* refcon);
// Seconds of real time since the simulator's first frame.
VREK_API float   VREKGetElapsedTime(void);
// Passes run so far.
VREK_API int32_t VREKGetCycleNumber(void);

#ifdef __cplusplus
}
#endif
