// p_eng_asi.h -- the dial drawer shared by the engine gauges and the
// airspeed, Mach and adaptive vertical-speed indicators, and its generated
// scale (ticks, numbers, limit arcs) drawn from the aircraft's own limits.
// Runs: main thread, inside the panel pass (and the EFIS element drawer for
// the glass vertical-speed element 238).
#pragma once

// The gauge of the current slot showing engine slot 'e' (0 to 7), 'second'
// the second needle of a twin gauge. Built here: the airspeed dials and
// tapes 499 to 512, the Mach dial and tape 513 and 514, the vertical-speed
// dials 570 and 238; the engine dials, tapes and ECAM gauges 295 to 367 and
// the tenths and APU dials 663, 664, 686 (ECAM ones blank while the ECAM
// shows another page).
void update_eng_asi(int e, int second);

// One gauge as the drawer describes it: calibration slot (-1 none), the
// scale's ends and their needle angles (degrees clockwise from up), the
// value shown, and the readout's digits and scale.
struct GAUGE_desc {
  int   slot;
  float lo, hi, lo_ang, hi_ang;
  float value;
  int   digits, decimals;
  float dig_scale, dig_offset;
};
// The description of airspeed, Mach or vertical-speed type 'type' from
// veh[0], flt[0] and nav as they stand, the aircraft's own calibration
// applied. Only 499 to 504, 513, 570 and 238 have one; false for others.
bool GAUGE_asi_desc(int type, GAUGE_desc* d);

// The description of engine gauge 'type' (295 to 367, 663, 664, 686) for
// engine slot 'e' and needle 'second', from veh[0], flt[0] and stg as they
// stand: a failed indication reads 0, the aircraft's calibration and
// read-out format applied (a bar style's offsets scaled by ins_size). False
// for another type.
bool GAUGE_eng_desc(int type, int e, int second, GAUGE_desc* d);

// The centre of the digit drums' window of an airspeed or Mach dial that
// has one, instrument pixels above the pivot (negative: below); NAN for a
// dial without drums.
float GAUGE_drum_y(int type);

// The displayed airspeed unit: 1 knot in knots, in mph otherwise.
float ASI_unit_factor();
// The barber pole's speed in the displayed unit: the indicated speed at
// which the aircraft reaches Mmo in the air it flies in, at most Vne, not
// below 0.
float ASI_barber_speed();

// How the generated scale of a gauge is laid out.
struct SCALE_plan {
  float v_end;           // the last value on the dial's sweep
  float lo;              // the scale's start, rounded to a major step
  float first;           // the first tick value
  float minor, major;    // tick steps
  float unit;            // a label shows value / unit
  bool  period;          // labels show 100 n with a period (v_end below 9)
  int   label_every;     // a number on every label_every-th major tick from 0 (1: on each)
};
// The layout of the scale for 'type' of description 'd' with a number
// radius of 'R2' panel pixels; 'round' for dials, else a linear gauge.
SCALE_plan SCALE_make_plan(int type, const GAUGE_desc& d, float R2, bool round);
// The numbers of a round dial thinned until no two neighbours overlap: each
// number's cells ('cw' wide each, 'ch' high) centred on its point at radius
// 'R2' and angle deg_of(value) (degrees clockwise from up), the label step
// taken from 1, 2, 5 and 10 major steps, the first that leaves every pair of
// neighbours apart (10 if none does). Sets and returns p.label_every.
int SCALE_space_labels(SCALE_plan& p, float R2, float cw, float ch, float (*deg_of)(float value, const void* ctx),
                       const void* ctx);
// True when plan 'p' prints a number at 'value', a major tick's value.
bool SCALE_labelled(const SCALE_plan& p, float value);
// 1 when the current slot's gauge of 'type' draws a generated scale.
int SCALE_is_drawn(int type, bool round);
// Tick i (0 the first) of plan 'p': its value and whether it is major (a
// whole number of major steps). False past the last tick, and for a plan
// with no step or a non-finite start or end.
bool SCALE_tick(const SCALE_plan& p, int i, float* value, bool* major);
// The cells a label of 'value' shows (hundreds, tens, units from the left;
// 1 to 3 of them), returned in cells[0..n-1]; n is the result.
int SCALE_label_cells(const SCALE_plan& p, float value, int cells[3]);

// One limit mark of a round airspeed dial, speeds in the displayed unit: an
// arc from 'from' to 'to', or a line at 'from' ('line' set, 'to' = 'from').
struct SCALE_mark {
  int   colour;  // palette index: 0 white, 1 red, 2 yellow, 10 green, 13 blue
  float from, to;
  bool  line;
};
constexpr int SCALE_MARKS = 6;
// The limit marks of veh[0] in drawing order: yellow Vno-Vne, green Vs-Vno,
// white Vso-Vfe, red lines at Vne and Vmca, blue at Vyse. A mark is left
// out unless all its speeds are above 0; the count is the result.
int SCALE_asi_marks(SCALE_mark out[SCALE_MARKS]);

// Most ticks one generated scale draws: a file's huge or non-finite range
// ends the loop here.
constexpr int SCALE_MAX_TICKS = 1000;
// Tests only: the ticks and numbers the last generated scale drew.
extern int SCALE_test_ticks, SCALE_test_labels;
