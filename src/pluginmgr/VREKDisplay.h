// VREKDisplay.h -- plug-in windows and the mouse, drawing phases and draw
// callbacks, key sniffers and hot keys: the callback types, the codes and
// the exports of the manager library.
// Runs: main thread only; every call is made from a plug-in's callback or
// entry point, inside the host's frame.
//
// Handles (windows, hot keys) are opaque: the addresses of the
// manager's records. Window and hot-key handles are looked up before every
// use, so a stale one is ignored. The interface reports no errors: a refused
// call returns 0 or null, or does nothing.
#pragma once

#include "VREKDefs.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------
// Codes
// ---------------------------------------------------------------------------

// Key flags, a bit set passed with every key.
enum {
  VREK_KEY_SHIFT  = 1,   // a Shift key is down
  VREK_KEY_OPTION = 2,   // an Alt key is down
  VREK_KEY_CTRL   = 4,   // a Ctrl key is down
  VREK_KEY_DOWN   = 8,   // just pressed (an auto-repeat carries neither 8 nor 16)
  VREK_KEY_UP     = 16,  // released
};

// Mouse status given to a window's mouse callback.
enum {
  VREK_MOUSE_DOWN = 1,
  VREK_MOUSE_DRAG = 2,  // once a frame while the window holds the capture, moved or not
  VREK_MOUSE_UP   = 3,
};

// Plug-in drawing phases. Each has a before and an after side: the
// simulator's drawing code (1 to 20, the host's drawing hook) runs them so:
//
//   code  runs, in order                         answer to the host
//    1    before 0, after 0                       before 0's result
//    2    before 5                                its result
//    3    after 5                                 1
//    4    before 10                               its result
//    5    after 10                                1
//    6    before 15                               its result
//    7    after 15                                1
//    8    before 20                               its result
//    9    after 20                                1
//   10    before 25                               its result
//   11    after 25                                1
//   12    before 30, after 30                     1
//   13    before 35, after 35                     before 35's result
//   14    before 40                               its result
//   15    after 40                                1
//   16    before 45                               its result
//   17    after 45                                1
//   18    before 55, after 55                     1
//   19    before 50                               its result
//   20    mouse drag, after 50, plug-in windows   1
//  other  nothing                                 1
//
// The simulator never sends codes 6 and 7, so phase 15 never runs. A side's
// result is the bitwise AND of 1 and its callbacks' answers: an even answer
// (0 included) makes it 0, and the callbacks after it are still called.
enum {
  VREK_PHASE_WORLD       = 0,   // the 3-D world of a pass (code 1)
  VREK_PHASE_TERRAIN     = 5,   // the terrain pass (codes 2, 3)
  VREK_PHASE_AIRPORTS    = 10,  // the airports after the terrain layers (codes 4, 5)
  VREK_PHASE_NEVER       = 15,  // codes 6 and 7, which no drawing sends
  VREK_PHASE_EFFECTS     = 20,  // explosions, fires, cars and people (codes 8, 9)
  VREK_PHASE_TRAFFIC     = 25,  // the other aircraft (codes 10, 11)
  VREK_PHASE_WORLD_END   = 30,  // after the 3-D world of a pass (code 12)
  VREK_PHASE_COCKPIT     = 35,  // the 2-D cockpit part of a pass (code 13)
  VREK_PHASE_PANEL_BACK  = 40,  // the panel background (codes 14, 15)
  VREK_PHASE_INSTRUMENTS = 45,  // the panel instruments (codes 16, 17)
  VREK_PHASE_OVERLAY     = 50,  // the 2-D overlay (codes 19, 20)
  VREK_PHASE_COCKPIT_END = 55,  // after the 2-D cockpit part (code 18)
};

// ---------------------------------------------------------------------------
// Callback types
// ---------------------------------------------------------------------------

typedef void* VREKWindowID;
typedef void* VREKHotKeyID;

// Draws a window (at drawing code 20, back window first).
typedef void (*VREKDrawWindow_f)(VREKWindowID window, void* refcon);
// A key for the focus window (losing_focus 0), or the focus leaving it
// (character, flags and key 0, losing_focus 1, window = the one taking it).
typedef void (*VREKHandleKey_f)(VREKWindowID window, char character, int32_t flags, char vkey,
                                void* refcon, int32_t losing_focus);
// A press (non-zero: consumed, the window takes the capture), drag or release.
typedef int32_t (*VREKHandleMouseClick_f)(VREKWindowID window, int32_t x, int32_t y, int32_t status,
                                          void* refcon);
// A drawing phase; the result matters on the before side only.
typedef int32_t (*VREKDrawCallback_f)(int32_t phase, int32_t is_before, void* refcon);
// A key offered to a sniffer: 0 consumes it.
typedef int32_t (*VREKKeySniffer_f)(char character, int32_t flags, char vkey, void* refcon);
typedef void (*VREKHotKey_f)(void* refcon);

// ---------------------------------------------------------------------------
// Windows and the mouse
// ---------------------------------------------------------------------------

// A new window in front of all others, owned by the calling plug-in.
// Coordinates are the simulator's screen units, y up (top > bottom).
VREK_API VREKWindowID VREKCreateWindow(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                       int32_t visible, VREKDrawWindow_f draw, VREKHandleKey_f key,
                                       VREKHandleMouseClick_f mouse, void* refcon);
// Any plug-in may destroy any window; the focus leaves it first (its key
// callback hears it), the capture is dropped without a release.
VREK_API void VREKDestroyWindow(VREKWindowID window);
// Null outputs are skipped.
VREK_API void VREKGetWindowGeometry(VREKWindowID window, int32_t* left, int32_t* top, int32_t* right,
                                    int32_t* bottom);
VREK_API void VREKSetWindowGeometry(VREKWindowID window, int32_t left, int32_t top, int32_t right,
                                    int32_t bottom);
VREK_API int32_t VREKGetWindowIsVisible(VREKWindowID window);
// Hiding the focus window gives the focus back to the simulator.
VREK_API void VREKSetWindowIsVisible(VREKWindowID window, int32_t visible);
VREK_API void* VREKGetWindowRefCon(VREKWindowID window);
VREK_API void VREKSetWindowRefCon(VREKWindowID window, void* refcon);
VREK_API void VREKBringWindowToFront(VREKWindowID window);
// 1 when the window is the first visible one of the list.
VREK_API int32_t VREKIsWindowInFront(VREKWindowID window);
// Null gives the keys back to the simulator. A window of a disabled plug-in
// cannot take the focus.
VREK_API void VREKTakeKeyboardFocus(VREKWindowID window);
VREK_API void VREKGetScreenSize(int32_t* width, int32_t* height);
VREK_API void VREKGetMouseLocation(int32_t* x, int32_t* y);

// ---------------------------------------------------------------------------
// Draw callbacks
// ---------------------------------------------------------------------------

// 1 when appended; 0 when the calling plug-in has the same registration.
VREK_API int32_t VREKRegisterDrawCallback(VREKDrawCallback_f callback, int32_t phase,
                                          int32_t wants_before, void* refcon);
// 1 when the calling plug-in's registration was found and removed.
VREK_API int32_t VREKUnregisterDrawCallback(VREKDrawCallback_f callback, int32_t phase,
                                            int32_t wants_before, void* refcon);

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

// 1 when appended; 0 when the calling plug-in has the same sniffer.
VREK_API int32_t VREKRegisterKeySniffer(VREKKeySniffer_f callback, int32_t before_windows,
                                        void* refcon);
VREK_API int32_t VREKUnregisterKeySniffer(VREKKeySniffer_f callback, int32_t before_windows,
                                          void* refcon);
// Fires when a key gives exactly this plug-in code and these flags.
VREK_API VREKHotKeyID VREKRegisterHotKey(char vkey, int32_t flags, const char* description,
                                         VREKHotKey_f callback, void* refcon);
// Any plug-in may remove any hot key; the id is never handed out again.
VREK_API void VREKUnregisterHotKey(VREKHotKeyID hot_key);
VREK_API int32_t VREKCountHotKeys(void);
VREK_API VREKHotKeyID VREKGetNthHotKey(int32_t index);
// Null outputs are skipped; the description buffer must hold the whole text.
VREK_API void VREKGetHotKeyInfo(VREKHotKeyID hot_key, char* vkey, int32_t* flags, char* description,
                                int32_t* plugin);
VREK_API void VREKSetHotKeyCombination(VREKHotKeyID hot_key, char vkey, int32_t flags);

#ifdef __cplusplus
}
#endif
