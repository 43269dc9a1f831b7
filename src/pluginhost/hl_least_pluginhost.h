// hl_least_pluginhost.h -- what the least plug-in host adds of its own until
// the host lands: a record of the events sent, for tests.
// Runs: main thread.
#pragma once

#include <vector>

// One TolvPEventHook call as it was made.
struct PluginEventCall {
  int   event;
  float real_time, value;
  int   a, b;
};
// Tests only: while recording is on, every TolvPEventHook call is kept;
// turning it on forgets the calls kept so far.
void                                TolvP_test_record_events(bool on);
const std::vector<PluginEventCall>& TolvP_test_events();
// Keeps one TolvPEventHook call while recording is on (TolvPEventHook
// calls it before it passes the event on to the manager).
void TolvP_test_note_event(int event, float real_time, float value, int a, int b);

// Tests only: binds a function as the plug-in manager's drawing hook (null
// unbinds); TolvPDoDrawingHook asks it while no screen is up.
void TolvP_test_bind_drawing_hook(int (*hook)(int phase));

// Tests only: binds a function as the plug-in manager's answer to how many
// aircraft slots the simulator handles (null unbinds: the count given).
void TolvP_test_bind_planes_to_handle(int (*answer)(int count));

// Tests only: binds a function as the plug-in manager's camera function
// (null unbinds); TolvPCameraHook passes it its seven pointers and returns
// its answer.
using TolvPCameraFn = int (*)(float* x, float* y, float* z, float* pitch, float* heading, float* roll, float* zoom);
void TolvP_test_bind_camera_hook(TolvPCameraFn hook);
