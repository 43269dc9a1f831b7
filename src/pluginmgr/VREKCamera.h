// VREKCamera.h -- camera control: one plug-in at a time places the
// simulator's camera, frame after frame, until it gives control up.
// Runs: main thread; the camera callback runs inside the host's frame.
#pragma once

#include "VREKDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

// A camera position in the host's units: local metres and degrees, zoom a
// factor.
typedef struct {
  float x, y, z;
  float pitch, heading, roll;
  float zoom;
} VREKCameraPosition_t;

// Called every frame while the plug-in holds the camera, with the position
// the host computed (to be changed in place) and losing-control 0; once
// with (null, 1) when control is taken from it. Returns 1 to keep control
// (the position left in the record is used), 0 to give it up.
typedef int32_t (*VREKCameraControl_f)(VREKCameraPosition_t* cameraPosition, int32_t isLosingControl,
                                       void* refcon);

// How long a plug-in holds the camera.
enum {
  VREK_ControlCameraUntilViewChanges = 1,
  VREK_ControlCameraForever          = 2,
};

// Takes the camera for the current plug-in (from whoever held it, without
// telling them).
VREK_API void    VREKControlCamera(int32_t howLong, VREKCameraControl_f controlFunc, void* refcon);
// Gives the camera back; the callback is not told. Any plug-in may call it.
VREK_API void    VREKDontControlCamera(void);
// 1 while a plug-in holds the camera, its how-long value stored through
// the pointer when it is not null; else 0 and the pointer untouched.
VREK_API int32_t VREKIsCameraBeingControlled(int32_t* outCameraControlDuration);
// The camera's position now, as the host last placed it.
VREK_API void    VREKReadCameraPosition(VREKCameraPosition_t* outCameraPosition);

#ifdef __cplusplus
}
#endif
