// OLD_p_update.h -- the legacy panel pass: the slot walk and dispatcher of the older panel
// generation, the small instruments it draws in place, and the angle-of-attack, thruster,
// cabin-pressure and knots/Mach drawers.
// Runs: main thread, inside the frame's panel drawing; the current panel pass hands the whole
// panel to OLD_ins_loop while veh[0].old_cus_layers is set.
// Reads: veh[0] (slot table, engines, limits), flt[0], nav, stg, con, env, mnw, msc, zoom,
// ins_powr.  Writes: the instrument context, mnw.cursor_type, and what the drawers' controls
// set (nav's mute flags and speed unit, stg's cabin settings, flt's thruster command).
#pragma once

// [SECTION] The pass
// Draws and operates slots 0 to 199 of the user's aircraft, each with the instrument context
// set and the origin moved to its centre (and put back after it), handing it to the drawer of
// its type. Afterwards the context reads: ins_type -1, ins_size 1, ins_index 0, no side or
// emergency bus, all three power flags the main bus's avionics power.
void OLD_ins_loop();

// Tests only: forgets the airspeed trend's last reading, as at program start.
void OLD_test_reset_trend();

// [SECTION] Drawers of the pass (the instrument context names the slot)
// Angle of attack: round dial 517, tape 518, approach cue 519; other types draw nothing.
void OLD_update_AOA();
// Thruster buttons 402 to 407 of aircraft 'p': a command above 0 fires that thruster at once
// (and becomes ins_type); else a held button over the control fires it. A firing holds for
// 'hold_s' seconds of mnw.totl_time.
void OLD_update_rocket(int p, int command, float hold_s);
// Pressurisation: cabin-altitude selector 397, cabin-rate selector 398, cabin altimeter 399,
// cabin-rate indicator 400.
void OLD_update_cabin_press();
// The autopilot speed target's unit between knots and Mach: command 0 on a click of the button,
// any other command at once. The target keeps its speed.
void OLD_update_but_knots_mach(int command);
