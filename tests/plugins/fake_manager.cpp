// fake_manager.cpp -- a stand-in for the plug-in manager library that the
// host's binding tests load in place of VREK.so: it exports the fourteen
// entry points (a variant's link makes one of them local, so that the host
// finds it missing: fixtures.cmake), answers with what the test sets and
// keeps every call, which the test reads through the FakeManager* exports.
// FAKE_WIDGETS builds the dummy widget library instead: it only notes its
// load and unload order.
// Runs: inside a test process.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fake_manager.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

#if defined(FAKE_WIDGETS)

__attribute__((constructor)) static void FakeWidgetsLoaded() { FakeOrderNote('W'); }
__attribute__((destructor)) static void FakeWidgetsUnloaded() { FakeOrderNote('w'); }

#else

namespace {
FakeManagerState s_state;
}  // namespace

__attribute__((constructor)) static void FakeManagerLoaded() { FakeOrderNote('M'); }
__attribute__((destructor)) static void FakeManagerUnloaded() { FakeOrderNote('m'); }

FAKE_EXPORT FakeManagerState* FakeManager() { return &s_state; }

static void Note(int entry) {
  if (s_state.count < FAKE_MAX_CALLS) s_state.calls[s_state.count++] = entry;
}

FAKE_EXPORT int32_t VREKInitializePlugins(const char*, const VREKHooks* hooks) {
  Note(FAKE_INIT);
  s_state.hooks = hooks;
  const char* rev = std::getenv("KAVREL_FAKE_REVISION");
  return rev ? std::atoi(rev) : 3;
}
FAKE_EXPORT void VREKShutdownPlugins() { Note(FAKE_SHUTDOWN); }
FAKE_EXPORT int32_t VREKDoDrawingHook(int32_t code) {
  Note(FAKE_DRAWING);
  s_state.last[0] = code;
  return s_state.answer;
}
FAKE_EXPORT int32_t VREKMouseClickHook(int32_t x, int32_t y, int32_t down) {
  Note(FAKE_MOUSE);
  s_state.last[0] = x;
  s_state.last[1] = y;
  s_state.last[2] = down;
  return s_state.answer;
}
FAKE_EXPORT int32_t VREKKeyPressHook(int32_t message, int32_t p1, int32_t p2) {
  Note(FAKE_KEY);
  s_state.last[0] = message;
  s_state.last[1] = p1;
  s_state.last[2] = p2;
  return s_state.answer;
}
FAKE_EXPORT int32_t VREKEventHook(int32_t type, float, float, int32_t param, int32_t) {
  Note(FAKE_EVENT);
  s_state.last[0] = type;
  s_state.last[1] = param;
  return s_state.answer;
}
FAKE_EXPORT int32_t VREKCameraHook(float* x, float*, float*, float*, float*, float*, float* zoom) {
  Note(FAKE_CAMERA);
  if (s_state.answer == 0) {
    *x    = 123.0f;
    *zoom = 2.5f;
  }
  return s_state.answer;
}
FAKE_EXPORT VREKDataRef VREKRegisterDataAccessor(const char*, VREKDataTypeID, int32_t, VREKGetDatai_f,
                                                 VREKSetDatai_f, VREKGetDataf_f, VREKSetDataf_f,
                                                 VREKGetDatad_f, VREKSetDatad_f, VREKGetDatavi_f,
                                                 VREKSetDatavi_f, VREKGetDatavf_f, VREKSetDatavf_f,
                                                 VREKGetDatab_f, VREKSetDatab_f, void*, void*) {
  s_state.registered++;
  return &s_state;
}
FAKE_EXPORT int32_t VREKUnregisterDataAccessor(VREKDataRef) { return 1; }
FAKE_EXPORT int32_t VREKMenuHook(int32_t id) {
  Note(FAKE_MENU);
  s_state.last[0] = id;
  return s_state.answer;
}
FAKE_EXPORT int32_t VREKCheckMenuHook(int32_t, int32_t, int32_t* state) {
  Note(FAKE_CHECK);
  if (s_state.answer == 0) *state = 1;
  return s_state.answer;
}
FAKE_EXPORT int32_t VREKMenuItemEnabled(int32_t, int32_t) {
  Note(FAKE_ENABLED);
  return s_state.answer;
}
FAKE_EXPORT int32_t VREKGetNumberPlanesToHandle(int32_t, int32_t) {
  Note(FAKE_PLANES);
  return s_state.planes;
}
FAKE_EXPORT void VREKUpdatePlaneNameAndPath(int32_t, char* name, char*) {
  Note(FAKE_PLANE_NAME);
  std::strcpy(name, "fake.acf");
}

#endif
