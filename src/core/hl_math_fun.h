// hl_math_fun.h -- timing, the frame profiler and small helpers that many
// subsystems call.
// Runs: main thread. Reads mnw, env, con, atm; writes flt (clear_flt), atm
// (assign_wind_tbl), randrat (init_randrat) and the general log xer
// (profile_chart). The design record's reset, clear_acf, lives with the
// design record.
#pragma once

#include <cmath>
#include <cstdint>

// ---------------------------------------------------------------------------
// Clocks and the frame profiler
// ---------------------------------------------------------------------------

// Seconds since the process started (the monotonic process clock).
// Records that hold times keep floats; a caller that differences two
// readings far into a run takes them with time_sec_dbl and stores floats.
float  time_sec();
double time_sec_dbl();

// The performance counter at the last mark; 0 at start. Shared by del_time
// and profile_chart.
extern int64_t ms1;

// Performance-counter ticks since the last mark, in units of 100 ticks (not
// a unit of time), and sets a new mark. The difference is taken in 64 bits
// and saturates at the int limits, so the first call, measured from 0, is
// INT_MAX on a machine that has been up a while; callers that only set the
// mark ignore it.
int del_time();

// One stage of the frame profiler on the general log: the name, a space, the
// thousands of ticks since the previous stage and a tab; with 'total' set it
// ends the line with "TOT: ", the seconds since the previous total and
// " sec". Does nothing (and leaves the mark alone) while a screen is shown
// over the view. Callers write a stage only when mnw.track_cpu is set.
void profile_chart(const char* name, int total);

// ---------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------

// Blink value 0.5 + 0.5 sin(4 (mnw.totl_time + phase)), 0 to 1, period
// pi/2 s. Offset 'phase' to blink out of step.
float pulse(float phase);

// Decimals (0 to 4) to show for a value in a fixed column: 0 above 9999.9,
// 1 above 999.9, 2 above 99.9, 3 above 9.9, else 4 (also for NaN).
int dec_needed(float value);

// The 38 symbols of the identifier entry on the GPS units: 0 space, 1 to 10
// the digits, 11 to 36 'A' to 'Z', 37 '-'. A code outside 0 to 37 gives
// '0'; a character outside the table (lower case included) gives 1.
char code_to_char(int code);
int  char_to_code(char ch);
// The character of the identifier entry 'step' codes away from 'ch', the
// steps wrapping round codes 0 to 36 (space to 'Z'): '-' is never given,
// and a character outside the table starts from '0'. Any int step.
char step_id_char(char ch, int step);

// Change the one character 'ch' points to, only if it is an ASCII letter.
// Callers walk a text themselves.
void xchr_to_lower(char* ch);
void xchr_to_upper(char* ch);

// Relative file name of the one-degree scenery tile whose south-west corner
// is (lat, lon), inside its ten-degree folder: for 47, -122
// "+40-130\+47-122.dsf". Writes exactly 19 characters and a terminating NUL:
// 'out' must hold ENV_TILE_NAME_CHARS bytes. A digit that would exceed 9 is
// written as 0.
constexpr int ENV_TILE_NAME_CHARS = 20;
void return_latlon_str_ENV(int lat, int lon, char* out);

// Splits a runway lighting code into its two ends: end 0 is code / 1000,
// end 1 code % 1000; each of hundreds, tens and units (two entries each)
// gets the end's digit minus 1, or 1 for a digit 0 (see the tables in the
// code for digits past the highest threshold).
void code_to_lgts(int32_t* hundreds, int32_t* tens, int32_t* units, int code);

// Angle in degrees between the loaded region's grid north and true north at
// (lat, lon): the longitude difference from the region's centre times the
// sine of the latitude.
float z_north_os(float lat, float lon);

// Resets the flight state of aircraft slot 0 to 9: zeroes the stored part of
// the record, then gives engn, wing and gear their fixed counts of zeroed
// elements. Writes nothing outside that slot. A slot outside 0 to 9 raises
// the fatal alert.
void clear_flt(int slot);

// Moves each of the three set wind layers of atm part of the way, 'ratio',
// toward new random targets whose spread grows with atm.wind_tbl, then
// clamps each field to 0 .. its limit. Always draws 15 random numbers.
void assign_wind_tbl(float ratio);

// Fills randrat with rand() x 0.9999 / 32767 from the program's generator.
// Start-up calls it before anything else draws, so the table is the same
// on every run.
void init_randrat();

// x rounded to the nearest integer, halves away from zero: 2.5 -> 3,
// -2.5 -> -3, 2.49 -> 2. The half is added in double precision. A value
// beyond the int range (or NaN) gives the nearest int limit (0 for NaN).
int intround(float x);

// x with its fraction dropped (toward zero): 2.9 -> 2, -2.9 -> -2. The same
// limits as intround: a value beyond the int range gives the nearest int
// limit, NaN gives 0.
int inttrunc(float x);

// x brought into lo .. hi by whole steps of hi - lo: added while below lo
// (the result in [lo, hi)), subtracted while above hi (in (lo, hi]); lo and
// hi themselves stay. Every finite x returns inside the range, however
// large: the steps are taken at once with an exact remainder. A range of 0
// or below (hi <= lo), or an x that is not finite, returns x unchanged.
double dobwrap(double x, double lo, double hi);
// The same in single precision.
float fltwrap(float x, float lo, float hi);

// An angle in degrees into -180 .. 180 by fltwrap's rule: 180 and -180 stay,
// an angle above 180 lands in (-180, 180] (540 gives 180), one below -180 in
// [-180, 180) (-540 gives -180), exactly and at once however large. A
// non-finite angle comes back as it is, so a NaN stays visible downstream;
// a caller that must steer on (a heading error) holds it to 0 itself. Safe
// on a worker.
inline float wrap180(float deg) { return fltwrap(deg, -180.0f, 180.0f); }

// x held to 0 .. 1, for ratios, fades and colour components; NaN gives 0 (a
// ratio that is not a number shows nothing rather than reaching OpenGL).
// fltlim (flightmodel/FLTUTIL.h) is the general clamp, which lets NaN pass.
// Safe on a worker.
inline float clamp01(float x) { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }

// a (1 - r) + b r in single precision: r 0 gives a, r 1 gives b; r is not
// clamped, so an r outside 0 .. 1 reaches past the ends.
inline float interp_rat(float a, float b, float r) { return a * (1.0f - r) + b * r; }

// Turns the local vector (x, y, z) (x east, y up, z south) by the quaternion
// q (scalar first, vector part along north, east, down; not normalised):
// q p q* with p the vector as north, east, down. The outputs may be the
// inputs' own storage.
void rot_quat(const float q[4], float x, float y, float z, float* out_x, float* out_y, float* out_z);
