// p_update.h -- the instrument panel pass: the instrument context, the
// dispatch of every instrument type to its drawer, and the engine helpers
// the drawers share.
// Runs: main thread, with the window's context current, inside the frame's
// drawing (between the drawing phases 16 and 17).
#pragma once

// Draws and hit-tests the instruments of the user's aircraft's panel in the
// current 2-D projection. The caller has set mnw.win_x, mnw.win_y to the
// panel's origin and the 2-D drawing state; they are the same on return,
// and the instrument context holds its outside values (ins_type -1,
// ins_size 1, the power flags avio_working(0)). Ends with the hover help.
void APP_update_panel();

// 1 when the flat panel is drawn into the 3-D scene as the cockpit's panel
// texture this frame: view 1500 or 1521, the panel not zoomed, no 3-D
// cockpit object shown, and the view turned away from straight ahead (1521
// always is). Draws nothing, changes nothing.
int plot_Tolv3D_cock();

// The engine an engine gauge of the current ins_type shows: advances
// *counter (wrapped over veh.num_engines) up to eight times until the
// engine suits the gauge's quantity; 0 when none does. Always 0 to 7.
int get_next_eng(int* counter);

// 1 when annunciator code 'code' (a bit per engine, 2^e for engine e) names
// engine 'engine' 0 to 7; 0 for any other engine, bit 256 names none.
int get_ann_code_eng(int code, int engine);

// Dispatches the current instrument context to the drawer of 'type' (one
// row per type 0 to 688). The counters are the pass's, reset by
// PANEL_reset_counters. A type outside 0 to 688 is the fatal alert "Bad
// instrument type!"; the pass itself never hands one over.
void PANEL_dispatch(int type);
// Resets the per-pass counters as the start of a pass does.
void PANEL_reset_counters();
// The instrument context of panel slot 'slot' (0 to 299) holding catalogue
// type 'type', as the pass sets it before the slot's drawer: index, type,
// size, sides, each layer's day or lit base and image sizes, and the power
// flags (0 while the slot's own failure stands). mnw.win_x and win_y are
// the caller's.
void PANEL_set_slot_context(int slot, int type);
// The outside context the pass leaves behind: no instrument (index 0, type
// -1, size 1, the pilot's side, the main bus) and the power flags
// avio_working(0).
void PANEL_set_neutral_context();

// 1 while no hit test may answer: the panel is drawn for the 3-D cockpit's
// texture or the view shows no clickable flat panel. Set by each pass.
extern int is_3dc;

// Panel slots whose layout cannot be drawn (a non-finite size or position,
// which plug-ins may write at run time) are skipped; the first skip of
// each slot logs one line, later ones only count here.
extern int panel_skipped_slots;

// ---------------------------------------------------------------------------
// Cockpit controls (p_update_dash.cpp, p_update_ctrl.cpp). With a type or
// command of -1 they are the panel pass's drawers of the current slot: they
// hit-test the mouse and draw. With a command they work the control as if
// clicked (setting ins_type to it, which it keeps) and draw nothing.
// ---------------------------------------------------------------------------

// Switches, buttons, selectors, gear handles and switch lights (types 1 to
// 96, 395, 396, 630, 636 to 639, 641, 643, 644, 647, 652, 654, 657, 658, 674
// to 676, 687). 'hit' is the engine (0 to 7), inverter or gear leg index,
// else 0. Commands work the toggles, momentary and one-shot buttons and gear
// handles; selectors and lights ignore them. A type of none of these is the
// fatal "Bad update_dashbool type!".
void update_dashbool(int type, int hit);
// A knob of 'type' (97 to 130) at (x, y): a click steps it, holding past the
// drag delay turns it at its rate; course and card knobs wrap over 0 to 360.
void update_rhe(float x, float y, int type);
// A vertical slider between end_a (value_a) and end_b (value_b), pixel
// offsets from the slot centre; dragging in its box (none with a half width
// of 0) or 'force' makes *value follow the mouse. Draws knob frame 'frame'
// of 'frames' (a shaft first when frames > 1).
void plot_eng_slider(float x, float value_a, float value_b, float end_a, float end_b, float half_width, int force,
                     float* value, int frame, float frames);
// The engine or auxiliary handle of the current slot (133 to 148, 635, 659).
void update_econs(int engine);
// Flap handle, indicators and lights of the current slot (149 to 157).
void update_flaps();
// Trim wheels and indicators (158 to 165); as command entry, codes 24, 26
// (elevator +1, -1), 27, 28 (rotor), 29, 31 (rudder -1, +1), 32, 34
// (aileron -1, +1); 'continuous' trims at 0.05 per second times the design's
// rate, else 0.0005 per call. Another code does nothing.
void update_trims(int command, int continuous);
// Magnetic compasses of the current slot (551 to 553, 666).
void update_compass();
// Thruster button (type -1, the slot's type 402 to 407 fires while held) or
// command (type 402 to 407): aircraft p fires it until mnw.totl_time +
// duration.
void update_rocket(int p, int type, float duration);

// An angle wrapped as the knobs wrap it: above 360 into (0, 360], below 0
// into [0, 360), 360 itself stays; a value that is not finite becomes 0.
float PANEL_wrap_360(float deg);
// Fresh run state for tests: the weapon selectors' shared position and the
// trim wheels' pictures.
void PANEL_reset_weapon_selector();
void PANEL_reset_trim_wheels();

// The autopilot's panel pieces, with the instrument context set: buttons,
// lights, knobs, read-outs and the combined selector of types 415 to 478,
// 651, 661, 662 and 677 to 680; the two-axis autopilot unit (656); the
// filled autopilot console (653).
void update_otto();
void update_otto_stec();
void update_otto_console();
// Tests and flight start: the console's blink back to dark.
void PANEL_reset_otto_console();
