// Hl_JOY.h -- game controllers: up to four devices read once a frame into
// the axis functions and button slots of mnw, mouse flying, the look step,
// the joystick button commands, and the axis assignment window.
// Runs: main thread. JOY_init at start-up (after speech), JOY_get in every
// frame's world step (also while a settings screen is up), JOY_close at
// shut-down (after the network).
// Reads: mnw, ren, stg, net, veh[0], zoom. Writes: mnw (raw axes and their
// ranges, axis, assigned, button slots, has_joy, mouse_is_joy), ren (look
// offsets), and through the button commands flt[0], stg, nav and the keys.
//
// Axis functions (mnw.joy_AXIS_use per raw axis, mnw.axis and
// mnw.assigned by code): 0 none, 1 pitch, 2 roll, 3 yaw, 4 throttle, 5
// collective, 6 and 7 toe brakes, 8 prop, 9 mixture, 10 carburettor heat,
// 11 thrust vector, 12 wing sweep, 13 speed brake, 14 displacement, 15 to
// 17 trims, 18 to 21 throttle of engine 1 to 4, 22 to 25 their prop, 26 to
// 29 their mixture, 30 and 31 look heading and pitch, 32 to 34 second
// pitch, roll and yaw. Button slots (mnw.n_button_pressed): eight per hat,
// then 22 per device, all devices sharing one run of 120.
#pragma once

constexpr int JOY_DEVICES       = 4;    // device slots 0 to 3
constexpr int JOY_RAW_AXES      = 24;   // raw axes over all devices
constexpr int JOY_FUNCTIONS     = 35;   // axis function codes 0 to 34
constexpr int JOY_BUTTON_SLOTS  = 120;  // button slots over all devices
constexpr int JOY_DEVICE_BUTTONS = 22;  // buttons read per device
constexpr int JOY_COMMANDS      = 131;  // button command codes 0 to 130
constexpr float JOY_RAW_RANGE   = 100.0f;  // raw values run -100 .. +100

// [SECTION] Controllers
// Opens the controllers attached now into device slots 0 to 3 (a fifth and
// later ones take slot 3 in turn). Controllers plugged in later are not
// seen; one unplugged is released and its slot skipped.
void JOY_init();
// The frame's controller step: raw axes and button slots, the axis step,
// mouse flying and the look step (not on a screen), the serial devices,
// then the button commands (not on a screen) and the collective buttons.
void JOY_get();
// Releases every device.
void JOY_close();
// Response curve of primary control k (0 pitch, 1 roll, 2 yaw): in flight
// with a controller, centred on mnw.joy_ctr[k] and raised to a power from
// 4.5 (joy_power_rat 0) to 1.5 (1), sign kept; on a screen x unchanged.
float JOY_curve(float x, int k);
// A raw SDL axis value (-32768 .. 32767) in the range -100 .. +100, rounded.
float JOY_scale_raw(int sdl_value);

// [SECTION] Button commands (codes 0 to 130; 0 and unlisted codes do nothing)
void JOY_press_one(int code);       // once, as the button goes down
void JOY_press_always(int code);    // every frame it is down
void JOY_release_one(int code);     // once, as it goes up
void JOY_release_always(int code);  // every frame it is up
// The trigger and the starter key.
void start_fire();
void stop_fire();
void stop_starter();
// 1 once per trigger press: at the first call after it went down.
int in_single_fire();
// 1 while the trigger is held.
int in_contin_fire();

// [SECTION] Axis assignment window (tab 0 of screen 14)
void JOY_assign_axis();

// [SECTION] Tests only
// Forgets the module's own state: the mouse-flying centre, the selected
// button slot, the trigger edge and the governor's flapping memory.
void JOY_test_reset();
// The button slot selected in the assignment window.
int JOY_test_button_sel();
