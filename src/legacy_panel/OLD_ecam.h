// OLD_ecam.h -- the older panel generation's electronic system display (ECAM): its five page
// buttons, the plain display, the display with the buttons built in, the rotorcraft telemetry
// display; and the planet display, the aircraft's own silhouette turned to its heading.
// Runs: main thread, inside the legacy panel pass, once per slot of their types and frame, with
// the instrument context set and mnw.win_x, mnw.win_y at the slot centre.
// Reads: ins_type, ins_size, ins_esys, nav.mode_ecam, the mouse fields of mnw, msc.show_hotspots,
// flt[0], veh[0], stg.RAT_on, con (unit factors), col_rgb, the manual lighting, ren (alpha,
// night vision). Writes: nav.mode_ecam, mnw.cursor_type; the OpenGL state.
#pragma once

// Page buttons, types 268 to 272 (page = type - 268): the current page's button drawn lit, a
// click sets the page. Nothing without power.
void OLD_update_ECAM_mode();
// The displays, types 265 (plain), 266 (five page buttons built into its lower edge, its page
// drawn 15 pixels higher) and 267 (rotorcraft telemetry, five pages of its own), by
// nav.mode_ecam. Nothing without power. mnw.win_y is as it was on return.
void OLD_update_ECAM_display();
// Type 532: the user aircraft's top-view image (texture slot 278) on a 20 x 20 card at the slot
// centre, turned clockwise by the true heading, tinted by palette entry 8.
void OLD_update_planet();

// Test hooks: the fuel page's flow sum as the endurance divides by it (the 1e-6 floor applied),
// and the telemetry pages' advance ratio, both from the records as they stand.
float OLD_ECAM_fuel_flow_divisor();
float OLD_ECAM_advance_ratio();
