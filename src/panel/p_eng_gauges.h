// p_eng_gauges.h -- the digital read-out rule every digital gauge shares,
// and the helpers of the engine, fuel, clock, system-gauge and annunciator
// drawers (their drawers are declared with the pass's in hl_least_panel.h).
// Runs: main thread, inside the panel pass.
#pragma once

// ---------------------------------------------------------------------------
// Digit read-outs (p_eng_gauges.cpp)
// ---------------------------------------------------------------------------

// One cell of a read-out: the strip cell (0 to 9, NUM_period, NUM_dash,
// NUM_lead_zero), its band of the n-band strip, and its place in cells from
// the read-out's left edge (the dash stands at -1).
struct NUM_cell {
  int cell, band, place;
};
constexpr int NUM_MAX_DIGITS = 10;
constexpr int NUM_MAX_CELLS  = NUM_MAX_DIGITS + 2;  // digits, a period, a dash
// The cells of value 'v' shown with 'n' digits and 'k' decimals (both held
// to 0 .. 10), left to right; the count is the result. Only the magnitude is
// formatted, rounded to whole units of the last decimal; digits are taken in
// double precision, so a huge value shows its lowest n digits and a value
// that is not finite shows 0. A leading zero (and a value of 0 entirely)
// takes the lead-zero cell; k above 0 puts the period between positions k
// and k - 1; a negative value gets the dash left of the first digit.
int NUM_readout_cells(double v, int n, int k, NUM_cell out[NUM_MAX_CELLS]);
// Draws those cells from layer 3's digit strip, n bands high, in the lit
// colour, the read-out's left edge at instrument point (x, y), on whole
// pixels. Width of a cell: the strip's width / NUM_DIM times ins_size.
void NUM_readout(float x, float y, double v, int n, int k);
// The width of one cell of layer 'layer''s digit strip in panel pixels.
float NUM_cell_w(int layer);

// ---------------------------------------------------------------------------
// Engine and fuel gauges (p_eng_gauges.cpp)
// ---------------------------------------------------------------------------

// The column (0 to 10) the digital read-out of 'type' shows: (type - 273)
// modulo 11 for 273 .. 360, 9 (EGT) for 365; -1 for another type.
int NUMENG_column(int type);
// What update_num_eng shows for engine e of the current ins_type: value
// (the failure applied), digits, decimals (the aircraft's format applied).
struct NUMENG_read {
  float value;
  int   digits, decimals;
};
NUMENG_read NUMENG_value(int column, int e);
// The needle angle of a square gauge (type 368 .. 375, 408, 413, 414, 631,
// 632, 645, 646, 681) for engine or system 'e' as update_sqr_eng draws it.
float SQR_angle(int type, int e);
// The fuel gauges' current tank: its needle-scale slot and fill ratio, as
// the last update_fuel left them.
extern int   crt_fuel_en;
extern float crt_fuel_rat;
// Tests: the sync disc back to 0, the fuel choice back to slot 18, 0.
void ENG_test_reset();
// The sync disc's angle now.
float SYNC_angle();

// ---------------------------------------------------------------------------
// The engine dials' parts (p_eng_asi.cpp)
// ---------------------------------------------------------------------------

// The fill row of an ECAM pie (a share of layer 1's visible height): 0.8
// above hi, 0.5 above 0.95 hi, else 0.2.
float GAUGE_pie_row(float value, float hi);
// The 2-degree steps of a pie between two angles: at most 180, none when
// either is not finite.
int GAUGE_pie_steps(float a0, float a1);
// Tests: the pie the last ECAM pie gauge drew (steps and row), and the
// digits of the last tape read-out (cells left to right, count).
extern int   GAUGE_test_pie_steps;
extern float GAUGE_test_pie_row;
extern int   GAUGE_test_tape_cells[6], GAUGE_test_tape_count;

// ---------------------------------------------------------------------------
// Clocks (p_clocks.cpp)
// ---------------------------------------------------------------------------

// The timers' display mode (0 UTC, 1 local, 2 date, 3 stopwatch), the HM
// chronometer's UTC flag and date time-out: shared by all slots.
extern int   CLOCK_mode, CLOCK_time_is_GMT;
extern float CLOCK_date_timeout;
// The pair a timer shows in its mode now (left, right), whole numbers.
void CLOCK_timer_pair(int mode, int* left, int* right);
// Tests: the statics back to their first values.
void CLOCK_test_reset();

// ---------------------------------------------------------------------------
// Flight and system gauges (p_sys_gauges.cpp)
// ---------------------------------------------------------------------------

// The round radio altimeter's needle angle at 'ft' (no calibration).
float RADALT_angle(float ft);
// The statics of the flight and system gauges, as the next call sees them.
struct SYSG_state {
  int   below_dh, below_2500, flash_2500, tog;
  float alpha_use;
  float angle, ang;
  int   metric_units;
};
SYSG_state SYSG_test_state();
// Tests: the statics back to their first values.
void SYSG_test_reset();
// The stall reference of type 655: the smallest stall angle of wings 8 to
// 15 the aircraft has, 999 with none.
float AOA_stall_ref();
// The CG pointer's height for the current loading (-40 .. 48, 4 with equal
// limits or no mass).
float CG_pointer_y();
// The text of a DME read-out: whole miles in at least 3 digits, '.', the
// tenths; "---.-" without a signal or for a distance that is no number.
// Returns its length (at most 15).
int DME_text(float nm, int has_signal, char out[16]);
// The marks of the stormscope's strike ring drawn at the last call.
extern int STORM_test_marks;
