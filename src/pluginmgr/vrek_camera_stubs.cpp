// vrek_camera_stubs.cpp -- stand-ins for the camera control: no plug-in
// ever holds the camera, so the simulator always places it.
// Runs: main thread. Replaced by the camera control.

#include "vrek_internal.h"

void    ReleaseCamera(int32_t) {}
void    ReleaseCameraOfPlugin(VREKPluginID) {}
void    ResetCameraControl() {}
int32_t DispatchCameraHook(float*, float*, float*, float*, float*, float*, float*) { return 1; }
