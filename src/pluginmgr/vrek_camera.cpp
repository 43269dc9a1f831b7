// vrek_camera.cpp -- camera control: the one controller, the per-frame
// dispatch behind VREKCameraHook and the ways control ends.
// Runs: main thread, inside the host's frame and the plug-ins' calls.

#include <cmath>
#include <cstdint>

#include "VREKCamera.h"
#include "VREKHooks.h"
#include "vrek_internal.h"

namespace {
struct CameraControlState {
  int32_t             active   = 0;
  int32_t             howLong  = 0;  // 1: until the user changes the view
  VREKCameraControl_f callback = nullptr;
  void*               refcon   = nullptr;
  VREKPluginID        owner    = -1;
};
CameraControlState sCamera;
}  // namespace

VREK_API void VREKControlCamera(int32_t howLong, VREKCameraControl_f controlFunc, void* refcon) {
  sCamera.active   = 1;
  sCamera.howLong  = howLong;
  sCamera.callback = controlFunc;
  sCamera.refcon   = refcon;
  sCamera.owner    = GetCurrentPluginID();
}

VREK_API void VREKDontControlCamera(void) { sCamera.active = 0; }

VREK_API int32_t VREKIsCameraBeingControlled(int32_t* outCameraControlDuration) {
  if (sCamera.active && outCameraControlDuration) *outCameraControlDuration = sCamera.howLong;
  return sCamera.active;
}

VREK_API void VREKReadCameraPosition(VREKCameraPosition_t* p) {
  if (!p || !gHooks || !gHooks->VREKReadCameraPosition_f) return;
  gHooks->VREKReadCameraPosition_f(&p->x, &p->y, &p->z, &p->pitch, &p->heading, &p->roll, &p->zoom);
}

int32_t DispatchCameraHook(float* x, float* y, float* z, float* pitch, float* heading, float* roll,
                           float* zoom) {
  if (!sCamera.active) return 1;
  VREKCameraPosition_t pos = {*x, *y, *z, *pitch, *heading, *roll, *zoom};
  int32_t              keep = 0;
  {
    PluginContext ctx(sCamera.owner);
    if (ctx.enabled() && sCamera.callback) {
      VREKCameraControl_f cb = sCamera.callback;
      void*               rc = sCamera.refcon;
      keep = GuardedPluginCall("camera callback", int32_t{0}, [&] { return cb(&pos, 0, rc); });
    } else {
      sCamera.owner = -1;
    }
  }
  if (!keep) {
    sCamera.active = 0;
    return 1;
  }
  // A position with a non-finite value would carry into the view matrices:
  // the host keeps its own for this frame, and the plug-in keeps control.
  for (float v : {pos.x, pos.y, pos.z, pos.pitch, pos.heading, pos.roll, pos.zoom})
    if (!std::isfinite(v)) return 1;
  *x       = pos.x;
  *y       = pos.y;
  *z       = pos.z;
  *pitch   = pos.pitch;
  *heading = pos.heading;
  *roll    = pos.roll;
  *zoom    = pos.zoom;
  return 0;
}

void ReleaseCamera(int32_t forced) {
  if (!sCamera.active || (!forced && sCamera.howLong != 1)) return;
  if (sCamera.callback) {
    PluginContext ctx(sCamera.owner);
    if (ctx.enabled()) {
      VREKCameraControl_f cb = sCamera.callback;
      void*               rc = sCamera.refcon;
      GuardedPluginCall("camera callback", int32_t{0}, [&] { return cb(nullptr, 1, rc); });
    }
  }
  sCamera.active = 0;
  sCamera.owner  = -1;
}

void ReleaseCameraOfPlugin(VREKPluginID id) {
  if (id == sCamera.owner) ReleaseCamera(1);
}

void ResetCameraControl() { sCamera = CameraControlState{}; }
