// OLD_eng_asi.h -- the older panel generation's engine, rotor, airspeed,
// Mach and vertical-speed gauges: one routine for every dial, tape and
// digital read-out, with a scale derived from the aircraft's own limits (or
// its custom scale for that kind of gauge) and, where the aircraft brings
// no forward panel image, the scale itself drawn: ticks, numbers and limit
// arcs.
// Runs: main thread, inside the legacy panel pass, with mnw.win_x, mnw.win_y
// at the slot centre and the instrument context set. Reads veh[0], flt[0],
// con, ren.view_bmp_avail; writes nothing but the GL.
#pragma once

// Draws gauge 'type' centred at (x, y) instrument units from the slot
// centre, showing engine 'engine' (0 to 7; its parity mirrors a custom
// scale that asks for it). 'flag' is read by no type. Types: the propeller
// rpm, engine rpm, N1, manifold pressure, EPR, torque, fuel flow and ITT
// families as digital 284-292, dial 295-303, dial with window 306-314 and
// tape 317-325 (no N2, no manifold-pressure tape); the rotor gauges 366,
// 367; the adaptive airspeed dials 499-504, the preset ones 505-510, the
// Mach dial 513 and the adaptive vertical-speed dial 570. 511, 515 and 516
// reach it from the airspeed instrument and draw nothing; any other type is
// the fatal "Bad OLD_update_eng_asi argument!". An engine outside 0 to 7
// draws nothing.
void OLD_update_eng_asi(int type, float x, float y, int engine, int flag);

// A gauge's scale as the routine derives it, for tests and the fuzz target.
struct OLD_scale {
  int   type;
  int   k;           // custom-scale kind, -1 none
  bool  tape;        // positions are drawing units from the centre, else degrees clockwise from up
  float lo, hi;      // value range; hi >= lo + 1, both finite
  float p_lo, p_hi;  // position range
  bool  drawn;       // the scale is drawn (no forward panel image, and not 285 or 318)
  // The drawn scale (set only when 'drawn'):
  float S, E;        // first and last whole values of the sweep
  float D;           // the span the tick steps are chosen by
  float minor, major, divisor;
  float lo_unsnapped;
};
// The scale of 'type' for engine 'engine' from the records as they stand,
// the drawn scale's snapped lo in 'lo' when it is drawn. False for a type
// without a scale (nothing drawn) and an engine outside 0 to 7.
bool OLD_eng_asi_scale(int type, int engine, OLD_scale* sc);
// P(v): the position of value 'v' on scale 'sc', with the custom scale's
// non-linear run and, for an odd 'engine' when its kind asks, the mirror.
float OLD_scale_pos(const OLD_scale& sc, float v, int engine, bool mirror);
// The three label digits of value n (already divided and made positive),
// highest first: a digit outside 0 to 9 reads 0.
void OLD_label_digits(float n, int digits[3]);
