// hl_least_pluginhost.cpp -- the hooks as they answer without a plug-in
// manager. Replaced when the plug-in host lands.
// Runs: main thread. Reads mnw.top_win (the drawing hook). Writes
// ren.cockpit_the and cockpit_psi when a bound camera function takes the
// camera.

#include "pluginhost/TolvPluginGlue.h"
#include "core/hl_types.h"
#include "pluginhost/hl_least_pluginhost.h"

namespace {
// Test state shared by the functions below; a null hook pointer means nothing is bound, and that
// hook then gives its fixed answer.
bool                         s_record_events = false;
std::vector<PluginEventCall> s_events;
int (*s_drawing_hook)(int)      = nullptr;
TolvPCameraFn                s_camera_hook  = nullptr;
}  // namespace

// Turning recording off empties the list too, so a test must read or copy the events first.
void TolvP_test_record_events(bool on) {
  s_record_events = on;
  s_events.clear();
}
// Refers to the live list: a later recorded event may move its elements, so keep no pointers into
// it.
const std::vector<PluginEventCall>& TolvP_test_events() { return s_events; }

static int (*s_planes_hook)(int count) = nullptr;
void TolvP_test_bind_planes_to_handle(int (*answer)(int count)) { s_planes_hook = answer; }
// A bound answer is returned unclamped: given 20, a function answering 3 makes it 3.
int  TolvPGetNumberPlanesToHandle(int count, int) { return s_planes_hook ? s_planes_hook(count) : count; }
int  TolvPKeyPressHook(int, int, int) { return 1; }
int  TolvPMouseClickHook(int, int, int) { return 1; }
void TolvP_test_note_event(int event, float real_time, float value, int a, int b) {
  if (s_record_events) s_events.push_back({event, real_time, value, a, b});
}
void TolvPUpdatePlaneNameAndPath(int, char*, char*) {}
int  TolvPHandleMenu(int) { return 1; }
// The state pointer is never written, so the caller's value stands.
int  TolvPCheckMenu(int, int, int*) { return 1; }
int  TolvPMenuItemEnabled(int, int) { return 1; }

void TolvP_test_bind_drawing_hook(int (*hook)(int)) { s_drawing_hook = hook; }
int  TolvPDrawingHookBound() { return s_drawing_hook ? 1 : 0; }
int  TolvPDoDrawingHook(int phase) {
  // With a screen up the bound function is not called and the answer is 1, though
  // TolvPDrawingHookBound still says 1.
  if (s_drawing_hook && mnw.top_win == 0) return s_drawing_hook(phase);
  return 1;
}

void TolvP_test_bind_camera_hook(TolvPCameraFn hook) { s_camera_hook = hook; }
int  TolvPCameraHook(float* x, float* y, float* z, float* pitch, float* heading, float* roll, float* zoom) {
  if (!s_camera_hook) return 1;
  const int answer = s_camera_hook(x, y, z, pitch, heading, roll, zoom);
  // Only 0 clears both angles, after the call, so the function still sees the old ones.
  if (answer == 0) ren.cockpit_the = ren.cockpit_psi = 0.0f;
  return answer;
}
