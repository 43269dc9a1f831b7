// TolvHost_camera.cpp -- host callback of the plug-in manager's table, slot
// 13: the camera as the frame placed it (the same order of values as the
// camera hook).
// Runs: main thread, inside the manager's calls.
// Reads: ren (view_xyz, final_the/psi/phi), zoom (Pact_zoom).

#include "core/hl_types.h"
#include "pluginhost/TolvCallbacks.h"
#include "render/zoom.h"

void TolvReadCameraPosition(float* x, float* y, float* z, float* pitch, float* heading, float* roll, float* zoom_out) {
  if (x) *x = ren.view_xyz[0];
  if (y) *y = ren.view_xyz[1];
  if (z) *z = ren.view_xyz[2];
  if (pitch) *pitch = ren.final_the;
  if (heading) *heading = ren.final_psi;
  if (roll) *roll = ren.final_phi;
  if (zoom_out) *zoom_out = zoom.Pact_zoom;
}
