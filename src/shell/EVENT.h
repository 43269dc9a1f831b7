// EVENT.h -- one frame of the program, the window procedure that turns
// window messages into input, and the application frame.
// Runs: main thread only. A frame may run inside another frame's handler
// (the modal loops of the alert, the about screen and the file picker).
#pragma once

#include <cstdint>

struct HWND__;

// ---------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------

// One frame: pulse flags, window messages, network packets, time and the
// two step periods, mouse bookkeeping, the application frame (not on the
// modal screens 991 and 996 to 999), the overlay, the buffer swap.
void MACIBM_event_proc();

// The pulse flags of mnw (puff01 ... puff40), in that order, and their
// periods in seconds.
constexpr int   EVENT_PULSES                       = 9;
constexpr float EVENT_PULSE_PERIOD[EVENT_PULSES] = {10.0f, 5.0f, 2.0f, 1.0f, 0.5f, 0.2f, 0.1f, 0.05f, 0.025f};

// Sets each flag for this frame: 1 when 'real_time' (the previous frame's
// time) is past the flag's last firing plus its period, which then becomes
// 'real_time'. At most once a frame; missed firings are not made up.
void EVENT_fire_pulses(float real_time, float last_fire[EVENT_PULSES]);

// One step period (prd_FM or prd_UI) adapting to the measured frame rate:
// on every tenth counted frame (counts 0, 10, 20 ...) the mean period of the
// last ten over the assumed one, clamped to 0.5 .. 1.5, is stored in 'ratio'
// and applied to 'period' with a fourth-root gain; the period is then held
// to lo .. hi.
struct EventPeriod {
  int   frames    = 0;     // frames counted
  float last_time = 0.0f;  // s, real_time of the last measurement
};
void EVENT_adapt_period(EventPeriod& p, float real_time, float* period, float* ratio, float lo, float hi);

// Height of the help tip for a text of 'length' characters, 60 to 200 units.
float EVENT_help_height(int length);

// ---------------------------------------------------------------------------
// The window procedure
// ---------------------------------------------------------------------------

// Turns one window message into input state of mnw (keys, mouse, wheel,
// close, socket notifications), offering keys and clicks to the plug-ins
// first. Returns the default procedure's answer.
intptr_t IBM_handlewin(HWND__* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Set when the window procedure has seen its create message.
extern int32_t have_created_ibm_win;

// Turns a virtual key into the program's key code and character (Shift and
// Ctrl applied), keeps the typing buffer C_s_input and return_hit, and
// unless a text field has the keyboard runs the key's command.
void MACIBM_handlekey(int vk);

// ---------------------------------------------------------------------------
// Key commands
// ---------------------------------------------------------------------------

// The one dispatcher of key commands. Kinds: 0 a typed character (also from
// the network and plug-ins) and 2 a command from controllers, panels and the
// serial console, both run every command slot of mnw.key holding 'code'; 1
// a program code (arrows, Tab, keypad 1 to 6 and 8); 3 Ctrl + character; 4
// a function key numbered 50 to 73.
void APP_handlekey(int kind, int code);
// Command slot 'slot' of mnw.key for a controller button: as its key typed
// (APP_handlekey kind 2), so every slot sharing that key runs too; a slot
// without a key runs alone.
void APP_handlekey_slot(int slot);

// The parts of the translation, for a virtual key: the program code of a
// key that is no character (-9999 for none; with Shift the arrows give
// 50000 up, 50001 left, 50002 down, 50003 right); the character with Shift
// applied (and the French "_" on the digit 6 for language 1); the function
// key number 50 to 61 (62 to 73 with Shift), 0 for any other key.
int KEY_program_code(int vk, bool shift);
int KEY_character(int vk, bool shift, int lang);
int KEY_function_number(int vk, bool shift);

// ---------------------------------------------------------------------------
// The application frame
// ---------------------------------------------------------------------------

// The application's part of a frame: attract mode, failures, the network
// send cycle, traffic, the world and aircraft steps when flying, the scenery
// region, then the world drawing or the current settings screen.
void APP_update();

// The next peer slot of the other-simulator group 0 .. 13, 17, in that
// order and back to 0; any slot outside the group steps to 0.
int ret_next_SATE(int slot);

// ---------------------------------------------------------------------------
// Test seams (tests only; the program never sets them)
// ---------------------------------------------------------------------------

// Replaces the process clock the frame reads (seconds); null restores it.
void EVENT_test_set_clock(double (*clock)());
// Called in every frame just before the buffer swap, while the back buffer
// holds the finished frame; null removes it.
void EVENT_test_set_before_swap(void (*hook)());
// Draws the world and the panel on every 'n'th frame only (n of 1 or less:
// every frame, as the program does); the first frame after a change to 1
// is drawn. A frame not drawn runs everything else (input, the flight, the
// systems, sound, network, files, the menu bar and cursor, the hook above,
// the swap) and what the projections compute besides pixels
// (WORLD_scene_undrawn); its back buffer is left as the last swap left it,
// under this frame's menu bar and cursor, and is no picture of this frame.
// Settings screens and frames while a plug-in draws are always drawn.
void EVENT_test_set_draw_every(int n);
// Forgets the frame's private state (first frame, pulses, periods, pointer,
// frames left undrawn) and the application frame's send cycle: the shut-down
// calls it, so that a next start in the same process counts its time, pulses
// and sends from its own first frame.
void EVENT_forget_run();
// The same, for a test that drives frames without a start.
void EVENT_test_reset();
