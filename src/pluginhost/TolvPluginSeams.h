// TolvPluginSeams.h -- test seams of the plug-in host: a record of the
// events the program sends, answers a test binds in place of the manager's
// (drawing codes, aircraft count, camera; asked before the manager), and a
// look at the binding's state.
// Runs: main thread.
#pragma once

#include <cstdint>
#include <vector>

struct VREKHooks;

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

// Tests only: binds a function as the plug-in manager's drawing hook (null
// unbinds); TolvPDoDrawingHook asks it, before the manager, while no screen
// is up.
void TolvP_test_bind_drawing_hook(int (*hook)(int phase));

// Tests only: binds a function as the plug-in manager's answer to how many
// aircraft slots the simulator handles (null unbinds: the manager's answer,
// or the count given).
void TolvP_test_bind_planes_to_handle(int (*answer)(int count));

// Tests only: binds a function as the plug-in manager's camera function
// (null unbinds); TolvPCameraHook passes it its seven pointers and returns
// its answer.
using TolvPCameraFn = int (*)(float* x, float* y, float* z, float* pitch, float* heading, float* roll, float* zoom);
void TolvP_test_bind_camera_hook(TolvPCameraFn hook);

// One plug-in text drawing as TolvDrawString or TolvDrawNumber hands it to
// the simulator's drawers: which drawer (legacy 1: the legacy bitmap fonts,
// 0: the interface text) and the font code it gets.
struct PluginTextCall {
  int   legacy;
  int   code;
  float x, y;
  float wrap;  // the wrap width; numbers have none (0)
};
// Tests only: while a recorder is bound, the two text callbacks hand it
// what they would draw in place of drawing (null unbinds: they draw).
void TolvP_test_bind_text_recorder(void (*recorder)(const PluginTextCall& call));

// Tests only: the hooks table as the start filled it (zero until a manager
// with VREKInitializePlugins is bound), the mouse hook's hold, and whether
// the manager and the widget library are loaded.
const VREKHooks* TolvP_test_hooks();
int32_t          TolvP_test_has_mouse();
void             TolvP_test_set_has_mouse(int32_t on);
bool             TolvP_test_manager_bound();
bool             TolvP_test_widgets_bound();

// The host's side of the seams (TolvPluginGlue.cpp asks them).
void TolvP_seam_note_event(int event, float real_time, float value, int a, int b);
int (*TolvP_seam_drawing_hook())(int phase);
int (*TolvP_seam_planes_to_handle())(int count);
TolvPCameraFn TolvP_seam_camera_hook();
void (*TolvP_seam_text_recorder())(const PluginTextCall&);
