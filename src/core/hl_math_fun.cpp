// hl_math_fun.cpp -- timing, the frame profiler and small helpers.
// Runs: main thread, from wherever a subsystem needs them (the profiler once
// per frame stage while mnw.track_cpu is set, clear_flt when an aircraft is
// placed, assign_wind_tbl from the weather drift and the weather screens).
// Reads: mnw, env, con, atm.  Writes: flt (one slot), atm (wind layers),
// randrat, xer.

#include "core/hl_math_fun.h"

#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <string>

#include "core/hl_types.h"
#include "platform/sys_platform.h"
#include "core/hl_alert.h"

// ---------------------------------------------------------------------------
// Clocks and the frame profiler
// ---------------------------------------------------------------------------

int64_t ms1 = 0;

// The process clock at the last total line of the profiler, and whether it
// has been taken. Kept in double: a float of seconds loses the milliseconds
// after a few hours of running.
static double tot_duration     = 0.0;
static bool   tot_duration_set = false;

double time_sec_dbl() { return (double)SYS_clock_ms() / 1000.0; }

float time_sec() { return (float)time_sec_dbl(); }

int del_time() {
  const int64_t now = SYS_counter();
  // The first mark is measured from 0, a counter that may hold hours of
  // ticks: take the difference in 64 bits and clamp it to an int.
  int64_t diff;
  if (__builtin_sub_overflow(now, ms1, &diff)) diff = (now < 0) ? INT64_MIN : INT64_MAX;
  ms1                 = now;
  const int64_t ticks = diff / 100;  // truncates toward zero
  if (ticks > INT_MAX) return INT_MAX;
  if (ticks < INT_MIN) return INT_MIN;
  return (int)ticks;
}

void profile_chart(const char* name, int total) {
  // A screen over the view means no frame is being profiled.
  if (mnw.top_win != 0) return;

  const int ticks = del_time();

  // The log's own precision is left as it was found.
  const std::streamsize old_precision = xer.precision();
  xer << std::setw(1) << (name ? name : "") << " " << std::setw(3) << std::setprecision(0)
      << (double)ticks * 0.1 << "\t";
  if (total != 0) {
    const double now = time_sec_dbl();
    if (!tot_duration_set) {
      tot_duration     = now;
      tot_duration_set = true;
    }
    const double frame_sec = now - tot_duration;
    tot_duration           = now;
    // The log is a text stream: its LF goes out as CR LF.
    xer << "TOT: " << std::setw(3) << std::setprecision(2) << frame_sec << " sec\n";
  }
  xer.precision(old_precision);
}

// ---------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------

float pulse(float phase) { return 0.5f + 0.5f * std::sin(4.0f * (mnw.totl_time + phase)); }

int dec_needed(float value) {
  const double a = std::fabs((double)value);
  if (a > 9999.9) return 0;
  if (a > 999.9) return 1;
  if (a > 99.9) return 2;
  if (a > 9.9) return 3;
  return 4;  // also NaN: every comparison above is false
}

// Identifier-entry codes: 0 space, 1-10 digits, 11-36 letters, 37 minus.
static const char id_entry_chars[] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-";
static_assert(sizeof(id_entry_chars) - 1 == 38, "38 identifier-entry symbols");

char code_to_char(int code) {
  if (code < 0 || code > 37) return '0';
  return id_entry_chars[code];
}

int char_to_code(char ch) {
  for (int code = 0; code < 38; code++)
    if (id_entry_chars[code] == ch) return code;
  return 1;  // the code of '0'
}

char step_id_char(char ch, int step) {
  // 64 bits: a step near the int limits must not overflow the sum.
  int64_t k = ((int64_t)char_to_code(ch) + step) % 37;
  if (k < 0) k += 37;
  return code_to_char((int)k);
}

void xchr_to_lower(char* ch) {
  if (*ch >= 'A' && *ch <= 'Z') *ch = (char)(*ch - 'A' + 'a');
}

void xchr_to_upper(char* ch) {
  if (*ch >= 'a' && *ch <= 'z') *ch = (char)(*ch - 'a' + 'A');
}

// Writes the sign and 'digits' digits of v at out; a leading digit that
// would exceed 9 is written as 0.
static void put_signed_digits(char* out, int64_t v, int digits) {
  out[0]            = v >= 0 ? '+' : '-';
  const int64_t mag = v >= 0 ? v : -v;
  int64_t       div = 1;
  for (int i = 1; i < digits; i++) div *= 10;
  for (int i = 0; i < digits; i++, div /= 10) {
    const int64_t d = (i == 0) ? mag / div : (mag / div) % 10;
    out[1 + i]      = (char)('0' + (d <= 9 ? d : 0));
  }
}

void return_latlon_str_ENV(int lat, int lon, char* out) {
  // 64 bits: the offsets must not overflow for any int a caller passes.
  const int64_t lat_blk = ((int64_t)lat + 90) / 10 * 10 - 90;
  const int64_t lon_blk = ((int64_t)lon + 180) / 10 * 10 - 180;
  put_signed_digits(out + 0, lat_blk, 2);
  put_signed_digits(out + 3, lon_blk, 3);
  out[7] = '\\';  // the folder separator, mapped by the file layer
  put_signed_digits(out + 8, lat, 2);
  put_signed_digits(out + 11, lon, 3);
  std::memcpy(out + 15, ".dsf", 5);  // with the terminating NUL
}

// One digit group of a runway lighting code: thresholds tried in order on
// the running remainder, each giving its value and subtracting itself.
struct lgts_step {
  int threshold;
  int value;
};
static void lgts_group(int& v, int32_t& out, const lgts_step* steps, int count) {
  for (int i = 0; i < count; i++) {
    if (v >= steps[i].threshold) {
      out = steps[i].value;
      v -= steps[i].threshold;
    }
  }
}

void code_to_lgts(int32_t* hundreds, int32_t* tens, int32_t* units, int code) {
  static const lgts_step hundreds_steps[] = {{400, 3}, {300, 2}, {200, 1}, {100, 0}};
  static const lgts_step tens_steps[]     = {{60, 5}, {50, 4}, {40, 3}, {30, 2}, {20, 1}, {10, 0}};
  static const lgts_step units_steps[]    = {{8, 7}, {7, 6}, {6, 5}, {5, 4}, {4, 3}, {3, 2}, {2, 1}, {1, 0}};
  const int              ends[2]          = {code / 1000, code % 1000};
  for (int k = 0; k < 2; k++) {
    int v       = ends[k];
    hundreds[k] = 1;
    tens[k]     = 1;
    units[k]    = 1;
    lgts_group(v, hundreds[k], hundreds_steps, 4);
    lgts_group(v, tens[k], tens_steps, 6);
    lgts_group(v, units[k], units_steps, 8);
  }
}

float z_north_os(float lat, float lon) {
  // env.planet is 0 or 1; anything else reads the Earth value rather than
  // past the end of the table.
  const int planet = env.planet == 1 ? 1 : 0;
  return (env.lon_wes + lon_secs_os[planet] - lon) * std::sin(lat * con.degtorad);
}

void clear_flt(int slot) {
  if (slot < 0 || slot >= FLT_SLOT_COUNT) {
    __MACIBM_alert(0, "clear_flt: slot " + std::to_string(slot) + " out of range", "", "", "", ALERT_FATAL,
                   "hl_math_fun", __LINE__);
    return;
  }
  flt_struct& f = flt[slot];
  // Zero the stored part only, padding included, then give each vector its
  // fixed count of zeroed elements.
  std::memset(static_cast<flt_data_struct*>(&f), 0, sizeof(flt_data_struct));
  f.engn.assign(FLT_ENGN_COUNT, flt_engn_struct{});
  f.wing.assign(FLT_WING_COUNT, flt_wing_struct{});
  f.gear.assign(FLT_GEAR_COUNT, flt_gear_struct{});
}

// Blend toward the target by 'ratio', then clamp to 0 .. limit (directions
// are clamped, not wrapped).
static float wind_blend(float old_value, float target, float ratio, float limit) {
  float v = ratio * target + (1.0f - ratio) * old_value;
  if (v < 0.0f) v = 0.0f;
  if (v > limit) v = limit;
  return v;
}

void assign_wind_tbl(float ratio) {
  // Spread: the signed power 1.5 of the table setting.
  const float tbl = atm.wind_tbl;
  const float s   = (tbl == 0.0f) ? 0.0f : std::copysign(std::pow(std::fabs(tbl), 1.5f), tbl);
  const float rmax = (float)SYS_RAND_MAX;
  for (int i = 0; i < 3; i++) {
    // Each layer's direction is drawn toward layer 0's, as layer 0 now stands.
    const float r_dir = (float)SYS_rand() * 2.0f / rmax - 1.0f;
    atm.set_wind_dir_mag[i] =
        wind_blend(atm.set_wind_dir_mag[i], s * r_dir * 90.0f + atm.set_wind_dir_mag[0], ratio, 360.0f);
    const float r_shear_dir = (float)SYS_rand() / rmax;
    atm.set_shear_dir[i]    = wind_blend(atm.set_shear_dir[i], s * r_shear_dir * 150.0f, ratio, 180.0f);
    const float r_spd       = (float)SYS_rand() / rmax;
    atm.set_wind_spd_kts[i] = wind_blend(atm.set_wind_spd_kts[i], s * r_spd * 90.0f, ratio, 200.0f);
    const float r_shear_spd  = (float)SYS_rand() / rmax;
    atm.set_shear_spd_kts[i] = wind_blend(atm.set_shear_spd_kts[i], s * r_shear_spd * 30.0f, ratio, 50.0f);
    const float r_turb      = (float)SYS_rand() / rmax;
    atm.set_turb_inc[i]     = wind_blend(atm.set_turb_inc[i], s * r_turb * 15.0f, ratio, 9.0f);
  }
}

void init_randrat() {
  for (int i = 0; i < RANDRAT_COUNT; i++) randrat[i] = (float)((double)SYS_rand() * 0.9999 / (double)SYS_RAND_MAX);
}

int intround(float x) {
  if (!(x == x)) return 0;
  const double r = x >= 0.0f ? (double)x + 0.5 : (double)x - 0.5;
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return (int)r;  // cuts toward zero
}

int inttrunc(float x) {
  if (!(x == x)) return 0;
  // 2^31 is the first float past INT32_MAX; every float below it converts.
  if (x >= 2147483648.0f) return INT32_MAX;
  if (x <= -2147483648.0f) return INT32_MIN;
  return (int)x;
}

// x minus whole ranges r, exactly: fmod is exact in double, so the
// remainder is the true one however large x is. A stepping loop cannot do
// this once one ulp of x exceeds r (x - r rounds back to x), and a jump by
// floor((x - lo) / r) * r leaves such a remainder behind.
// 'above' picks the side: x above hi lands in (lo, hi], x below lo in
// [lo, hi), as adding or subtracting ranges one at a time would.
static double wrap_exact(double x, double lo, double hi, bool above) {
  const double r = hi - lo;
  // Both remainders lie within (-r, r), so their difference is at most two
  // ranges from the wanted one (and exact for ranges like the program's
  // angles and times, whose ends are whole or nearly so).
  double t = std::fmod(x, r) - std::fmod(lo, r);
  while (t < 0.0) t += r;
  while (t >= r) t -= r;
  if (above && t == 0.0) t = r;
  double y = lo + t;
  // lo + t may round past an end when r itself was rounded.
  if (y < lo) y = lo;
  if (y > hi) y = hi;
  return y;
}

double dobwrap(double x, double lo, double hi) {
  const double r = hi - lo;
  if (!(r > 0.0) || !std::isfinite(x) || !std::isfinite(r)) return x;
  if (x >= lo && x <= hi) return x;
  return wrap_exact(x, lo, hi, x > hi);
}

float fltwrap(float x, float lo, float hi) {
  // In double: the difference of two floats and every remainder below are
  // exact there.
  const double r = (double)hi - (double)lo;
  if (!(r > 0.0) || !std::isfinite(x) || !std::isfinite(r)) return x;
  if (x >= lo && x <= hi) return x;
  // Rounding to float keeps the result within [lo, hi]: both are floats.
  return (float)wrap_exact(x, lo, hi, x > hi);
}

void rot_quat(const float q[4], float x, float y, float z, float* out_x, float* out_y, float* out_z) {
  const float p1 = -z, p2 = x, p3 = -y;  // north, east, down
  const float q0 = q[0], q1 = q[1], q2 = q[2], q3 = q[3];
  // t = q p (p has no scalar part)
  const float t0 = -q1 * p1 - q2 * p2 - q3 * p3;
  const float t1 = q0 * p1 + q2 * p3 - q3 * p2;
  const float t2 = q0 * p2 + q3 * p1 - q1 * p3;
  const float t3 = q0 * p3 + q1 * p2 - q2 * p1;
  // r = t q*, q* = (q0, -q1, -q2, -q3)
  const float r1 = -t0 * q1 + t1 * q0 - t2 * q3 + t3 * q2;
  const float r2 = -t0 * q2 + t2 * q0 - t3 * q1 + t1 * q3;
  const float r3 = -t0 * q3 + t3 * q0 - t1 * q2 + t2 * q1;
  *out_x = r2;
  *out_y = -r3;
  *out_z = -r1;
}
