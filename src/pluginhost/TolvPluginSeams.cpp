// TolvPluginSeams.cpp -- the plug-in host's test seams: what a test binds
// in place of the manager's answers, and the record of events sent.
// Runs: main thread (the aircraft-count seam also on the region shift's
// worker, read only).

#include "pluginhost/TolvPluginSeams.h"

namespace {
bool                         s_record_events = false;
std::vector<PluginEventCall> s_events;
int (*s_drawing_hook)(int)   = nullptr;
int (*s_planes_hook)(int)    = nullptr;
TolvPCameraFn                s_camera_hook = nullptr;
void (*s_text_recorder)(const PluginTextCall&) = nullptr;
}  // namespace

void TolvP_test_record_events(bool on) {
  s_record_events = on;
  s_events.clear();
}
const std::vector<PluginEventCall>& TolvP_test_events() { return s_events; }
void TolvP_test_bind_drawing_hook(int (*hook)(int)) { s_drawing_hook = hook; }
void TolvP_test_bind_planes_to_handle(int (*answer)(int count)) { s_planes_hook = answer; }
void TolvP_test_bind_camera_hook(TolvPCameraFn hook) { s_camera_hook = hook; }
void TolvP_test_bind_text_recorder(void (*recorder)(const PluginTextCall&)) { s_text_recorder = recorder; }

void TolvP_seam_note_event(int event, float real_time, float value, int a, int b) {
  if (s_record_events) s_events.push_back({event, real_time, value, a, b});
}
int (*TolvP_seam_drawing_hook())(int) { return s_drawing_hook; }
int (*TolvP_seam_planes_to_handle())(int) { return s_planes_hook; }
TolvPCameraFn TolvP_seam_camera_hook() { return s_camera_hook; }
void (*TolvP_seam_text_recorder())(const PluginTextCall&) { return s_text_recorder; }
