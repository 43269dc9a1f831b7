// Timing, the frame profiler and the small helpers. Expected values are hand
// arithmetic on the rules the helpers follow.

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "support/log_capture.h"
#include "support/test_support.h"

// Puts back the records a test changes, so the tests of the records' start
// values hold in any order.
struct RestoreGlobals {
  mnw_struct mnw0 = mnw;
  env_struct env0 = env;
  con_struct con0 = con;
  atm_struct atm0 = atm;
  int64_t    ms10 = ms1;
  ~RestoreGlobals() {
    mnw = mnw0;
    env = env0;
    con = con0;
    atm = atm0;
    ms1 = ms10;
    SYS_test_rand_reset();
  }
};

// The angle wrap every subsystem shares, and the 0..1 clamp. 360 x 2^100
// (45 x 2^103) is exact in a float and a whole number of turns, so it must
// come back as 0.
TEST(MathFun, Wrap180AndClamp01Table) {
  const float two100 = std::ldexp(1.0f, 100);
  const struct {
    float       x, want;
    const char* note;
  } wraps[] = {
      {180.0f, 180.0f, "the upper end stays"},
      {-180.0f, -180.0f, "the lower end stays"},
      {180.5f, -179.5f, "just past the upper end"},
      {-180.5f, 179.5f, "just past the lower end"},
      {540.0f, 180.0f, "from above, one and a half turns land on 180"},
      {-540.0f, -180.0f, "from below they land on -180"},
      {360.0f, 0.0f, "a whole turn"},
      {-720.0f, 0.0f, "two whole turns back"},
      {359.0f, -1.0f, "nearly a turn"},
      {0.0f, 0.0f, "nothing to do"},
      {360.0f * two100, 0.0f, "a huge whole number of turns"},
      {-360.0f * two100, 0.0f, "the same below"},
  };
  for (const auto& c : wraps) EXPECT_EQ(wrap180(c.x), c.want) << c.x << ": " << c.note;
  // Magnitudes where one ulp exceeds a turn: the result is the exact
  // remainder, which double arithmetic gives independently.
  for (float x : {FLT_MAX, -FLT_MAX, 3e38f, -1e30f, 1e17f, 123456789.0f}) {
    const double want = std::remainder((double)x, 360.0);  // -180..180, ties to even turns
    const float  got  = wrap180(x);
    EXPECT_TRUE(got >= -180.0f && got <= 180.0f) << x << " -> " << got;
    if (std::fabs(want) != 180.0) EXPECT_EQ(got, (float)want) << x;
  }
  // Not a number stays visible; infinities come back as they are.
  EXPECT_TRUE(std::isnan(wrap180(NAN)));
  EXPECT_EQ(wrap180(INFINITY), INFINITY);
  EXPECT_EQ(wrap180(-INFINITY), -INFINITY);

  const struct {
    float       x, want;
    const char* note;
  } clamps[] = {
      {-0.5f, 0.0f, "below"},   {0.0f, 0.0f, "the lower end"},     {0.25f, 0.25f, "inside"},
      {1.0f, 1.0f, "the upper end"}, {7.0f, 1.0f, "above"},         {INFINITY, 1.0f, "infinitely above"},
      {-INFINITY, 0.0f, "infinitely below"}, {NAN, 0.0f, "not a number shows nothing"},
  };
  for (const auto& c : clamps) EXPECT_EQ(clamp01(c.x), c.want) << c.x << ": " << c.note;
}

TEST(MathFun, DecimalsNeeded) {
  struct Case {
    float value;
    int   want;
    const char* note;
  } cases[] = {
      {10000.0f, 0, "above 9999.9"},
      {-1000.0f, 1, "sign ignored"},
      {100.0f, 2, ""},
      {99.0f, 3, ""},
      {9.0f, 4, ""},
      {0.0f, 4, ""},
      {9999.9f, 0, "the float 9999.900390625 is above the double 9999.9"},
      {9.9f, 4, "the float 9.89999962 is below the double 9.9"},
      {999.95f, 1, ""},
      {-99.95f, 2, ""},
      {std::numeric_limits<float>::infinity(), 0, ""},
      {std::numeric_limits<float>::quiet_NaN(), 4, "NaN compares false"},
  };
  for (const Case& c : cases) EXPECT_EQ(dec_needed(c.value), c.want) << c.value << " " << c.note;
}

TEST(MathFun, IdentifierEntryCodes) {
  struct Case {
    int  code;
    char ch;
  } cases[] = {{0, ' '}, {1, '0'}, {10, '9'}, {11, 'A'}, {36, 'Z'}, {37, '-'}, {38, '0'}, {-1, '0'}, {1000, '0'}};
  for (const Case& c : cases) EXPECT_EQ(code_to_char(c.code), c.ch) << c.code;
  struct Back {
    char ch;
    int  code;
  } back[] = {{' ', 0}, {'0', 1}, {'5', 6}, {'A', 11}, {'M', 23}, {'Z', 36}, {'-', 37},
              {'a', 1}, {'#', 1}, {'\0', 1}, {(char)0xC4, 1}};
  for (const Back& b : back) EXPECT_EQ(char_to_code(b.ch), b.code) << (int)b.ch;
  for (int code = 0; code <= 37; code++) EXPECT_EQ(char_to_code(code_to_char(code)), code);
}

TEST(MathFun, CaseConvertsOneAsciiLetter) {
  struct Case {
    char in, lower, upper;
  } cases[] = {{'A', 'a', 'A'}, {'Z', 'z', 'Z'}, {'a', 'a', 'A'}, {'z', 'z', 'Z'}, {'@', '@', '@'},
               {'[', '[', '['}, {'`', '`', '`'}, {'{', '{', '{'}, {'5', '5', '5'}, {(char)0xC4, (char)0xC4, (char)0xC4}};
  for (const Case& c : cases) {
    char buf[3] = {'X', c.in, 'X'};
    xchr_to_lower(&buf[1]);
    EXPECT_EQ(buf[1], c.lower) << (int)c.in;
    buf[1] = c.in;
    xchr_to_upper(&buf[1]);
    EXPECT_EQ(buf[1], c.upper) << (int)c.in;
    EXPECT_EQ(buf[0], 'X');  // only the one character
    EXPECT_EQ(buf[2], 'X');
  }
}

TEST(MathFun, TileFileNames) {
  struct Case {
    int         lat, lon;
    const char* want;
  } cases[] = {
      {-1, -1, "-10-010\\-01-001.dsf"},
      {0, 0, "+00+000\\+00+000.dsf"},
      {47, -122, "+40-130\\+47-122.dsf"},
      {-90, -180, "-90-180\\-90-180.dsf"},
      {89, 179, "+80+170\\+89+179.dsf"},
      {-9, -9, "-10-010\\-09-009.dsf"},
      {10, 10, "+10+010\\+10+010.dsf"},
      {-10, -10, "-10-010\\-10-010.dsf"},
      // 100 has a tens digit of 10, written as 0; its block is also 100.
      {100, 1000, "+00+000\\+00+000.dsf"},
  };
  for (const Case& c : cases) {
    char out[ENV_TILE_NAME_CHARS + 4];
    std::memset(out, '#', sizeof out);
    return_latlon_str_ENV(c.lat, c.lon, out);
    EXPECT_STREQ(out, c.want) << c.lat << " " << c.lon;
    EXPECT_EQ(std::strlen(out), 19u);
    EXPECT_EQ(out[ENV_TILE_NAME_CHARS], '#');  // nothing past the name
  }
  // Any int is safe (UBSan watches the arithmetic).
  char out[ENV_TILE_NAME_CHARS];
  for (int v : {INT_MIN, INT_MAX, INT_MIN + 1, -1000000}) {
    return_latlon_str_ENV(v, v, out);
    EXPECT_EQ(std::strlen(out), 19u);
  }
}

TEST(MathFun, RunwayLightingCodes) {
  struct Case {
    int code;
    int h0, t0, u0, h1, t1, u1;
    const char* note;
  } cases[] = {
      {0, 1, 1, 1, 1, 1, 1, "all digits 0 keep the default 1"},
      {123, 1, 1, 1, 0, 1, 2, "end 1 digits 1 2 3 become 0 1 2"},
      {500, 1, 1, 1, 0, 1, 1, "hundreds 5: 400 then 100 subtracted, gives 0"},
      {70, 1, 1, 1, 1, 0, 1, "tens 7: 60 then 10 subtracted, gives 0"},
      {9, 1, 1, 1, 1, 1, 0, "units 9: 8 then 1 subtracted, gives 0"},
      {1234, 1, 1, 0, 1, 2, 3, "end 0 is 1, end 1 is 234"},
      {456789, 3, 4, 5, 2, 1, 0, "end 0 456; end 1 789: 400 then 300 leave 89 (2), 60 then 20 leave 9 (1), 8 then 1 (0)"},
  };
  for (const Case& c : cases) {
    int32_t h[2] = {-7, -7}, t[2] = {-7, -7}, u[2] = {-7, -7};
    code_to_lgts(h, t, u, c.code);
    EXPECT_EQ(h[0], c.h0) << c.code << " " << c.note;
    EXPECT_EQ(t[0], c.t0) << c.code << " " << c.note;
    EXPECT_EQ(u[0], c.u0) << c.code << " " << c.note;
    EXPECT_EQ(h[1], c.h1) << c.code << " " << c.note;
    EXPECT_EQ(t[1], c.t1) << c.code << " " << c.note;
    EXPECT_EQ(u[1], c.u1) << c.code << " " << c.note;
  }
}

TEST(MathFun, PulseBlinksOnAQuarterTurnOfPi) {
  RestoreGlobals keep;
  const float pi = 3.14159265f;
  struct Case {
    float totl_time, phase, want;
  } cases[] = {
      {0, 0, 0.5f},          {pi / 8, 0, 1.0f},     {0, pi / 8, 1.0f},
      {3 * pi / 8, 0, 0.0f}, {pi / 4, 0, 0.5f},     {pi / 2 + pi / 8, 0, 1.0f},  // period pi/2
  };
  for (const Case& c : cases) {
    mnw.totl_time = c.totl_time;
    EXPECT_NEAR(pulse(c.phase), c.want, 1e-5) << c.totl_time << " " << c.phase;
  }
}

TEST(MathFun, GridNorthOffset) {
  RestoreGlobals keep;
  con.degtorad = 3.14159265f / 180.0f;
  struct Case {
    int   planet;
    float lon_wes, lat, lon, want;
    const char* note;
  } cases[] = {
      {0, -123.0f, 30.0f, -120.0f, -0.75f, "(-123 + 1.5 + 120) x sin 30"},
      {0, -123.0f, 0.0f, -120.0f, 0.0f, "no offset on the equator"},
      {0, 10.0f, 90.0f, 11.5f, 0.0f, "on the centre meridian"},
      {1, 10.0f, 90.0f, 10.0f, 4.5f, "Mars: centre 4.5 east of the west edge"},
      {1, 10.0f, -30.0f, 12.0f, -1.25f, "(10 + 4.5 - 12) x sin -30"},
      {7, -123.0f, 30.0f, -120.0f, -0.75f, "an unknown planet reads Earth's offset"},
  };
  for (const Case& c : cases) {
    env.planet  = c.planet;
    env.lon_wes = c.lon_wes;
    EXPECT_NEAR(z_north_os(c.lat, c.lon), c.want, 1e-5) << c.note;
  }
}

// Fills the stored part of a slot with a byte pattern and gives its vectors
// lengths and contents that clear_flt must replace.
static void fill_slot(int s, unsigned char pattern) {
  std::memset(static_cast<flt_data_struct*>(&flt[s]), pattern, sizeof(flt_data_struct));
  flt_engn_struct e;
  std::memset(&e, pattern, sizeof e);
  flt[s].engn.assign(3, e);
  flt[s].wing.assign(80, flt_wing_struct{});
  flt[s].wing[79].stalled = 1;
  flt[s].gear.clear();
}

static bool slot_holds_pattern(int s, unsigned char pattern) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<const flt_data_struct*>(&flt[s]));
  for (size_t i = 0; i < sizeof(flt_data_struct); i++)
    if (p[i] != pattern) return false;
  return flt[s].engn.size() == 3 && flt[s].wing.size() == 80 && flt[s].gear.empty();
}

TEST(MathFun, ClearFltResetsOneSlotOnly) {
  // The vectors lie past the stored part, which clear_flt zeroes as bytes.
  const char* stored = reinterpret_cast<const char*>(static_cast<const flt_data_struct*>(&flt[0]));
  EXPECT_GE(reinterpret_cast<const char*>(&flt[0].engn), stored + sizeof(flt_data_struct));
  // Keep the whole flight state to put it back afterwards.
  std::vector<flt_struct> saved(flt, flt + FLT_SLOT_COUNT);
  fill_slot(2, 0xAB);
  fill_slot(3, 0xCD);
  fill_slot(4, 0xEF);

  clear_flt(3);

  const flt_struct&    f = flt[3];
  const unsigned char* p = reinterpret_cast<const unsigned char*>(static_cast<const flt_data_struct*>(&f));
  size_t               nonzero = 0;
  for (size_t i = 0; i < sizeof(flt_data_struct); i++) nonzero += p[i] != 0;
  EXPECT_EQ(nonzero, 0u);
  EXPECT_EQ(f.phi, 0.0f);
  EXPECT_EQ(f.dob_lat, 0.0);
  EXPECT_EQ(f.fail_stat[589], 0);
  ASSERT_EQ(f.engn.size(), 8u);
  ASSERT_EQ(f.wing.size(), 56u);
  ASSERT_EQ(f.gear.size(), 10u);
  flt_engn_struct ze{};
  flt_wing_struct zw{};
  flt_gear_struct zg{};
  for (const auto& e : f.engn) EXPECT_EQ(std::memcmp(&e, &ze, sizeof e), 0);
  for (const auto& w : f.wing) EXPECT_EQ(std::memcmp(&w, &zw, sizeof w), 0);
  for (const auto& g : f.gear) EXPECT_EQ(std::memcmp(&g, &zg, sizeof g), 0);

  // The neighbours, on both sides, are untouched.
  EXPECT_TRUE(slot_holds_pattern(2, 0xAB));
  EXPECT_TRUE(slot_holds_pattern(4, 0xEF));

  // Clearing again after the vectors already have their lengths.
  flt[3].wing[55].stalled = 1;
  clear_flt(3);
  EXPECT_EQ(flt[3].wing[55].stalled, 0);
  EXPECT_EQ(flt[3].wing.size(), 56u);

  std::copy(saved.begin(), saved.end(), flt);
}

TEST(MathFun, ClearFltRefusesASlotOutsideZeroToNine) {
  for (int slot : {-1, 10, INT_MAX}) {
    const AlertRecord a = expect_fatal_alert([&] { clear_flt(slot); });
    EXPECT_EQ(a.kind, ALERT_FATAL);
    EXPECT_EQ(a.l1, "clear_flt: slot " + std::to_string(slot) + " out of range");
  }
}

TEST(MathFun, DelTimeFirstCallSaturates) {
  RestoreGlobals keep;
  // The first call measures from 0: a counter of hours of 100 ns ticks, more
  // than an int holds in units of 100 ticks after about six hours.
  ms1 = 0;
  const int64_t before = SYS_counter();
  const int     first  = del_time();
  const int64_t expect = before / 100;
  if (expect >= INT_MAX) {
    EXPECT_EQ(first, INT_MAX);
  } else {
    EXPECT_GE(first, (int)expect);
  }
  EXPECT_GE(ms1, before);

  // A mark so far back that the 64-bit difference itself would overflow.
  ms1 = INT64_MIN;
  EXPECT_EQ(del_time(), INT_MAX);
  // A mark in the future counts down to the negative limit.
  ms1 = INT64_MAX;
  EXPECT_EQ(del_time(), INT_MIN);

  // Ordinary use: 20 ms are 200 000 ticks of 100 ns, 2000 units of 100 ticks.
  del_time();
  SYS_sleep_ms(20);
  const int d = del_time();
  EXPECT_GE(d, 2000);
  EXPECT_LT(d, 200000);  // a loaded machine, but not ten times late
}

TEST(MathFun, ProcessClock) {
  const float  t1 = time_sec();
  const double d1 = time_sec_dbl();
  SYS_sleep_ms(15);
  const float  t2 = time_sec();
  const double d2 = time_sec_dbl();
  EXPECT_GE(t2, t1);
  EXPECT_GE(d2 - d1, 0.014);
  EXPECT_NEAR(t1, SYS_clock_sec(), 0.05);
}

TEST(MathFun, ProfileChartWritesOneLinePerFrame) {
  RestoreGlobals keep;
  LogCapture     capture;  // a text log, as start-up opens it
  ASSERT_TRUE(xer.is_open());
  xer << std::fixed;  // as start-up leaves the log
  const std::streamsize precision = xer.precision();

  // With a screen over the view nothing is written and the mark stays.
  mnw.top_win = 5;
  ms1         = 12345;
  profile_chart("init", 0);
  profile_chart("end", 1);
  EXPECT_EQ(ms1, 12345);

  mnw.top_win = 0;
  profile_chart("init", 0);
  profile_chart("event", 0);
  profile_chart("end", 1);
  SYS_sleep_ms(30);
  profile_chart("init", 0);
  profile_chart("end", 1);
  EXPECT_EQ(xer.precision(), precision);
  xer << 1.5 << "\n";  // the log's own format is left alone

  const std::string log = capture.text();
  // The first total line of the process shows no frame time; the next one
  // about 30 ms. (The profiler keeps its reference for the whole run.)
  static bool first_in_process = true;
  std::smatch m;
  const std::regex line1("^init +[0-9]+\tevent +[0-9]+\tend +[0-9]+\tTOT: ([0-9]+\\.[0-9][0-9]) sec\r\n");
  ASSERT_TRUE(std::regex_search(log, m, line1)) << log;
  if (first_in_process) {
    EXPECT_EQ(m[1].str(), "0.00");
  }
  first_in_process = false;
  const std::regex line2("\r\ninit +[0-9]+\tend +[0-9]+\tTOT: (0\\.[0-9][0-9]) sec\r\n1\\.500000\r\n$");
  ASSERT_TRUE(std::regex_search(log, m, line2)) << log;
  const double frame = std::stod(m[1].str());
  EXPECT_GE(frame, 0.03);
  EXPECT_LT(frame, 0.5);
  // The stage right after another takes well under 100 ms, a value below
  // 1000 in units of 1000 ticks: right-aligned in three places.
  const std::regex padded("\tevent (  [0-9]| [0-9][0-9]|[0-9][0-9][0-9])\t");
  EXPECT_TRUE(std::regex_search(log, padded)) << log;
}

// The random ratios follow the program's 15-bit generator: seeded 1, each
// step x = x * 214013 + 2531011, the value bits 16 to 30.
TEST(MathFun, RandomRatiosFollowTheGenerator) {
  RestoreGlobals keep;
  SYS_test_rand_reset();
  init_randrat();
  uint32_t x       = 1;
  float    largest = 0;
  for (int i = 0; i < RANDRAT_COUNT; i++) {
    x             = x * 214013u + 2531011u;
    const int r   = (int)((x >> 16) & 0x7fff);
    const float w = (float)(r * 0.9999 / 32767.0);
    ASSERT_FLOAT_EQ(randrat[i], w) << i;
    ASSERT_GE(randrat[i], 0.0f);
    ASSERT_LT(randrat[i], 1.0f) << i;
    if (randrat[i] > largest) largest = randrat[i];
  }
  EXPECT_LE(largest, 0.9999f);
  std::memset(randrat, 0, sizeof randrat);
}

// Three layers, five numbers each: direction, shear direction, speed, shear
// speed, turbulence.
TEST(MathFun, WindTableDriftsTowardRandomTargets) {
  RestoreGlobals keep;
  atm = atm_struct{};
  atm.wind_tbl = 1.0f;  // spread 1^1.5 = 1
  atm.set_wind_dir_mag[0] = 100.0f;
  SYS_test_rand_script({
      24575, 16384, 8192, 32767, 32767,  // layer 0
      0, 0, 32767, 16384, 0,             // layer 1
      32767, 32767, 0, 0, 16384,         // layer 2
      4242,                              // the next draw after the 15
  });
  assign_wind_tbl(1.0f);
  const double h = 16384.0 / 32767.0, q = 8192.0 / 32767.0, d = 24575.0 * 2 / 32767.0 - 1;
  struct Case {
    const char* field;
    float       got;
    double      want;
  } cases[] = {
      {"dir 0", atm.set_wind_dir_mag[0], d * 90 + 100},      // 144.998
      {"shear dir 0", atm.set_shear_dir[0], h * 150},        // 75.002
      {"speed 0", atm.set_wind_spd_kts[0], q * 90},          // 22.5007
      {"shear speed 0", atm.set_shear_spd_kts[0], 30},       // below its limit of 50
      {"turbulence 0", atm.set_turb_inc[0], 9},              // 15 clamped to 9
      {"dir 1", atm.set_wind_dir_mag[1], -90 + d * 90 + 100},  // toward layer 0's new direction
      {"shear dir 1", atm.set_shear_dir[1], 0},
      {"speed 1", atm.set_wind_spd_kts[1], 90},
      {"shear speed 1", atm.set_shear_spd_kts[1], h * 30},
      {"turbulence 1", atm.set_turb_inc[1], 0},
      {"dir 2", atm.set_wind_dir_mag[2], 90 + d * 90 + 100},
      {"shear dir 2", atm.set_shear_dir[2], 150},
      {"speed 2", atm.set_wind_spd_kts[2], 0},
      {"shear speed 2", atm.set_shear_spd_kts[2], 0},
      {"turbulence 2", atm.set_turb_inc[2], h * 15},
  };
  int at_limit = 0;
  for (const Case& c : cases) {
    EXPECT_NEAR(c.got, c.want, 1e-3) << c.field;
    at_limit += c.got == 360.0f || c.got == 180.0f || c.got == 200.0f || c.got == 50.0f || c.got == 9.0f;
  }
  EXPECT_EQ(at_limit, 1);  // only the turbulence that overshot
  EXPECT_EQ(SYS_rand(), 4242);
}

TEST(MathFun, WindTableEdges) {
  RestoreGlobals keep;
  const float dir0[3] = {100, 200, 300};
  auto        set     = [&] {
    atm = atm_struct{};
    for (int i = 0; i < 3; i++) {
      atm.set_wind_dir_mag[i]  = dir0[i];
      atm.set_shear_dir[i]     = 10.0f * (i + 1);
      atm.set_wind_spd_kts[i]  = 20.0f * (i + 1);
      atm.set_shear_spd_kts[i] = 5.0f * (i + 1);
      atm.set_turb_inc[i]      = 1.0f * (i + 1);
    }
  };
  std::vector<int> fifteen(15, 20000);
  fifteen.push_back(777);

  // Spread 0, full step: directions to layer 0's, everything else to 0.
  set();
  SYS_test_rand_script(fifteen);
  assign_wind_tbl(1.0f);
  for (int i = 0; i < 3; i++) {
    EXPECT_FLOAT_EQ(atm.set_wind_dir_mag[i], 100.0f) << i;
    EXPECT_EQ(atm.set_shear_dir[i], 0.0f);
    EXPECT_EQ(atm.set_wind_spd_kts[i], 0.0f);
    EXPECT_EQ(atm.set_shear_spd_kts[i], 0.0f);
    EXPECT_EQ(atm.set_turb_inc[i], 0.0f);
  }
  EXPECT_EQ(SYS_rand(), 777);

  // No step: fields within their limits stay, and 15 numbers are still drawn.
  set();
  atm.wind_tbl = 0.8f;
  SYS_test_rand_script(fifteen);
  assign_wind_tbl(0.0f);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(atm.set_wind_dir_mag[i], dir0[i]);
    EXPECT_EQ(atm.set_shear_dir[i], 10.0f * (i + 1));
    EXPECT_EQ(atm.set_wind_spd_kts[i], 20.0f * (i + 1));
    EXPECT_EQ(atm.set_shear_spd_kts[i], 5.0f * (i + 1));
    EXPECT_EQ(atm.set_turb_inc[i], 1.0f * (i + 1));
  }
  EXPECT_EQ(SYS_rand(), 777);

  // Directions clamp rather than wrap: 275 + 90 = 365 gives 360, 87 - 90 =
  // -3 gives 0. A negative spread pulls speeds below 0, which clamp to 0.
  struct Case {
    float tbl, dir, want_dir;
    int   r;
  } cases[] = {{1.0f, 275.0f, 360.0f, 32767}, {1.0f, 87.0f, 0.0f, 0}, {-1.0f, 100.0f, 10.0f, 32767}};
  for (const Case& c : cases) {
    set();
    atm.wind_tbl            = c.tbl;
    atm.set_wind_dir_mag[0] = c.dir;
    SYS_test_rand_script(std::vector<int>(15, c.r));
    assign_wind_tbl(1.0f);
    EXPECT_FLOAT_EQ(atm.set_wind_dir_mag[0], c.want_dir) << c.dir;
    if (c.tbl < 0) {
      EXPECT_EQ(atm.set_wind_spd_kts[0], 0.0f);
    }
  }
}
