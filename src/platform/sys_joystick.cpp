// sys_joystick.cpp -- game controllers over SDL's joystick subsystem, and
// the virtual devices tests attach.
// Runs: main thread only, from start-up to shut-down.
// Reads and writes no global record.

#include "platform/sys_joystick.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/sys_test_seams.h"

struct SysJoy {
  SDL_Joystick* sdl = nullptr;
};

static bool s_started  = false;
static bool s_start_ok = false;

bool SYS_joy_start() {
  if (s_started) return s_start_ok;
  s_started = true;
  // Without this SDL drops every controller value while no window of ours
  // has the keyboard: a headless run, or a run behind another program.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  s_start_ok = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  // The state is read once a frame (SYS_joy_update); no events queue up.
  if (s_start_ok) SDL_JoystickEventState(SDL_IGNORE);
  return s_start_ok;
}

static std::vector<SysJoy*> s_open;  // opened through SYS_joy_open
static void detach_test_devices();

void SYS_joy_stop() {
  if (!s_started) return;
  while (!s_open.empty()) SYS_joy_close(s_open.back());
  detach_test_devices();
  if (s_start_ok) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  s_started = s_start_ok = false;
}

int SYS_joy_count() {
  if (!s_start_ok) return 0;
  const int n = SDL_NumJoysticks();
  return n < 0 ? 0 : n;
}

SysJoy* SYS_joy_open(int index) {
  if (!s_start_ok || index < 0 || index >= SYS_joy_count()) return nullptr;
  SDL_Joystick* sdl = SDL_JoystickOpen(index);
  if (!sdl) return nullptr;
  SysJoy* joy = new SysJoy;
  joy->sdl    = sdl;
  s_open.push_back(joy);
  return joy;
}

void SYS_joy_close(SysJoy* joy) {
  if (!joy) return;
  s_open.erase(std::remove(s_open.begin(), s_open.end(), joy), s_open.end());
  if (joy->sdl) SDL_JoystickClose(joy->sdl);
  delete joy;
}

int SYS_joy_axes(SysJoy* joy) { return joy ? std::clamp(SDL_JoystickNumAxes(joy->sdl), 0, SYS_JOY_AXES) : 0; }
int SYS_joy_hats(SysJoy* joy) { return joy ? std::clamp(SDL_JoystickNumHats(joy->sdl), 0, SYS_JOY_HATS) : 0; }
int SYS_joy_buttons(SysJoy* joy) {
  return joy ? std::clamp(SDL_JoystickNumButtons(joy->sdl), 0, SYS_JOY_BUTTONS) : 0;
}

void SYS_joy_update() {
  if (s_start_ok) SDL_JoystickUpdate();
}

// SDL's hat bits to the eight directions, clockwise from up; -1 centred (or
// an impossible pair such as up and down together).
static int hat_direction(Uint8 bits) {
  switch (bits) {
  case SDL_HAT_UP: return 0;
  case SDL_HAT_RIGHTUP: return 4500;
  case SDL_HAT_RIGHT: return 9000;
  case SDL_HAT_RIGHTDOWN: return 13500;
  case SDL_HAT_DOWN: return 18000;
  case SDL_HAT_LEFTDOWN: return 22500;
  case SDL_HAT_LEFT: return 27000;
  case SDL_HAT_LEFTUP: return 31500;
  default: return -1;
  }
}

bool SYS_joy_read(SysJoy* joy, SysJoyState* state) {
  *state = {};
  std::fill(std::begin(state->hat), std::end(state->hat), -1);
  if (!joy || !joy->sdl || !SDL_JoystickGetAttached(joy->sdl)) return false;
  const int axes = SYS_joy_axes(joy), hats = SYS_joy_hats(joy), buttons = SYS_joy_buttons(joy);
  for (int i = 0; i < axes; i++) state->axis[i] = SDL_JoystickGetAxis(joy->sdl, i);
  for (int i = 0; i < hats; i++) state->hat[i] = hat_direction(SDL_JoystickGetHat(joy->sdl, i));
  for (int i = 0; i < buttons; i++) state->button[i] = SDL_JoystickGetButton(joy->sdl, i) ? 1 : 0;
  return true;
}

// ---------------------------------------------------------------------------
// Test seams: virtual devices
// ---------------------------------------------------------------------------

struct TestJoy {
  SDL_JoystickID id;
  SDL_Joystick*  sdl;  // our own reference, for setting its values
};
static std::vector<TestJoy> s_test;

static int device_index_of(SDL_JoystickID id) {
  for (int i = 0; i < SDL_NumJoysticks(); i++)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
  return -1;
}

static SDL_Joystick* test_joy(int handle) {
  for (const TestJoy& t : s_test)
    if (t.id == handle) return t.sdl;
  return nullptr;
}

int SYS_test_joy_attach(int axes, int hats, int buttons) {
  if (!SYS_joy_start()) return -1;
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, hats);
  if (index < 0) return -1;
  SDL_Joystick* sdl = SDL_JoystickOpen(index);
  if (!sdl) {
    SDL_JoystickDetachVirtual(index);
    return -1;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(sdl);
  s_test.push_back({id, sdl});
  // A new device's hats start centred and its axes at 0.
  for (int h = 0; h < hats; h++) SDL_JoystickSetVirtualHat(sdl, h, SDL_HAT_CENTERED);
  return id;
}

bool SYS_test_joy_set_axis(int handle, int axis, int value) {
  SDL_Joystick* sdl = test_joy(handle);
  return sdl && SDL_JoystickSetVirtualAxis(sdl, axis, (Sint16)std::clamp(value, -32768, 32767)) == 0;
}

bool SYS_test_joy_set_hat(int handle, int hat, int direction) {
  static constexpr Uint8 BITS[8] = {SDL_HAT_UP,   SDL_HAT_RIGHTUP,  SDL_HAT_RIGHT, SDL_HAT_RIGHTDOWN,
                                    SDL_HAT_DOWN, SDL_HAT_LEFTDOWN, SDL_HAT_LEFT,  SDL_HAT_LEFTUP};
  SDL_Joystick* sdl = test_joy(handle);
  if (!sdl) return false;
  Uint8 bits = SDL_HAT_CENTERED;
  if (direction >= 0) {
    if (direction % 4500 != 0 || direction > 31500) return false;
    bits = BITS[direction / 4500];
  }
  return SDL_JoystickSetVirtualHat(sdl, hat, bits) == 0;
}

bool SYS_test_joy_set_button(int handle, int button, int down) {
  SDL_Joystick* sdl = test_joy(handle);
  return sdl && SDL_JoystickSetVirtualButton(sdl, button, down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool SYS_test_joy_detach(int handle) {
  for (size_t i = 0; i < s_test.size(); i++) {
    if (s_test[i].id != handle) continue;
    const int index = device_index_of(s_test[i].id);
    SDL_JoystickClose(s_test[i].sdl);
    s_test.erase(s_test.begin() + i);
    return index >= 0 && SDL_JoystickDetachVirtual(index) == 0;
  }
  return false;
}

static void detach_test_devices() {
  while (!s_test.empty()) SYS_test_joy_detach(s_test.back().id);
}
void SYS_test_joy_detach_all() { detach_test_devices(); }
