// Random in-memory tables through every phrase builder and every request:
// huge headings, NaN and infinite weather, empty names, registrations of
// every length, designators with NULs. Nothing may read out of bounds or
// convert a value int cannot hold (the sanitizer build runs this too).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "atc_fixture.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "render/skycons.h"

namespace {

// Feeds random and extreme values to the phrase builders, the ATIS and the controller's requests,
// to show that they survive input no real flight would give. Each of 300 rounds resets the
// fixture, fills the airport, aid, weather and aircraft state, then calls the builders directly
// and sends every request code through controller_respond. Hardly any wording is checked; getting
// through without a crash, an alert or a sanitizer report is the real result.
class AtcSweep : public AtcFixture {};

// Draws 0 to 8 pick one of the nine special values, and 9 to 12 give an ordinary number within two
// turns either way, so about 69% of results are extreme. A new special value needs both the 9 and
// the 12 raised.
float wild(std::mt19937& g) {
  static const float special[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(), 1e9f, -1e9f, 3e38f, -3e38f, 0.0f, -0.0f};
  std::uniform_int_distribution<int> pick(0, 12);
  const int                          k = pick(g);
  if (k < 9) return special[k];
  return std::uniform_real_distribution<float>(-720.0f, 720.0f)(g);
}

TEST_F(AtcSweep, WildValuesThroughEveryBuilderAndRequest) {
  // The fixed seed repeats the same sequence on every run with the same standard library, so a
  // failing round can be reproduced.
  std::mt19937 g(82);
  std::uniform_int_distribution<int> byte(0, 255), len40(0, 39), small(0, 4);
  const char* codes[] = {"request VEC", "request LAN", "request TAX", "request TAK", "WIN", "ALT", "MIS",
                         "DEC",         "CAR",         "FRI",         "TAN",         "BRI", "DIM", ""};
  for (int round = 0; round < 300; round++) {
    // Starting again from the fixture's defaults keeps rounds apart. The code below also counts on
    // this round's airports having indices 0 to n_apt - 1.
    SetUp();
    // Airports with 0 to 4 runways of any heading and designator bytes.
    const int n_apt = small(g);
    for (int a = 0; a < n_apt; a++) {
      std::vector<vec_rwy_struct> rwys;
      const int                   n_rwy = small(g);
      for (int r = 0; r < n_rwy; r++) {
        vec_rwy_struct w{};
        w.lat      = wild(g);
        w.lon      = wild(g);
        w.psi_true = wild(g);
        w.len      = wild(g);
        // Every byte is filled, with a NUL one time in five, so a designator may be empty, broken
        // in the middle or without an ending NUL.
        for (char& c : w.num_str) c = (char)(small(g) == 0 ? 0 : "0123456789LCRHx"[byte(g) % 15]);
        rwys.push_back(w);
      }
      const std::string name = small(g) == 0 ? "" : "Apt" + std::to_string(a);
      add_airport(name, "", rwys, byte(g) & 1, (byte(g) & 1) ? 1 : 16, wild(g));
      vec_apt.back().in_reg = (uint8_t)(byte(g) & 1);
    }
    for (int k = 0, n = small(g); k < n; k++) add_aid(4 + k % 3, k ? "AID" : "", wild(g), wild(g), wild(g));
    std::vector<int> local;
    for (int a = 0; a < n_apt; a++) local.push_back(a);
    set_local(local);
    // Registration of any length, weather and position anything.
    std::memset(veh[0].tailnum, 0, sizeof veh[0].tailnum);
    // The bytes run from 1 to 255 and never 0, so the registration is exactly n characters long,
    // from 0 to 39.
    for (int k = 0, n = len40(g); k < n; k++) veh[0].tailnum[k] = (char)(1 + byte(g) % 255);
    atm.set_wind_dir_mag[0] = wild(g);
    atm.set_wind_spd_kts[0] = wild(g);
    atm.set_shear_dir[0]    = wild(g);
    atm.set_shear_spd_kts[0] = wild(g);
    atm.cld_type[0]   = byte(g) % 8;
    atm.cld_type[1]   = byte(g) % 8;
    atm.base_h_MSL[0] = wild(g);
    atm.base_h_MSL[1] = wild(g);
    atm.vis_rep       = wild(g);
    atm.dewp_sea_C    = wild(g);
    con.sl_T_cel      = wild(g);
    con.sl_P_pas      = wild(g);
    con.metric_press  = byte(g) & 1;
    env.mag_var       = wild(g);
    env.boat_x[0]     = wild(g);
    env.boat_z[0]     = wild(g);
    env.boat_psi[0]   = wild(g);
    // The region stays finite while the positions are wild, so some fall inside it, others far
    // outside, and some are NaN.
    env.reg_x1_mtr    = -1e5f;
    env.reg_x2_mtr    = 1e5f;
    env.reg_z1_mtr    = -1e5f;
    env.reg_z2_mtr    = 1e5f;
    flt[0].dob_x       = wild(g);
    flt[0].dob_z       = wild(g);
    flt[0].dob_lat     = wild(g);
    flt[0].dob_lon     = wild(g);
    flt[0].psi_mag_act = wild(g);
    flt[1].psi         = wild(g);
    mnw.zulu_time      = wild(g);
    stg.ref_v_ktas     = wild(g);
    stg.ref_alt_ft     = wild(g);
    TEXT_copy(stg.acf_path_ref_airforce, veh[1].path);  // the tanker is there: no load
    skyc.runway_lites_on_priv = byte(g) & 1;
    ren.apt_lite_rat          = wild(g);

    std::string s;
    // The product reaches 4278190080, which needs 64 bits; after the subtraction i1 lies between
    // -2147483647 and 2130706433. The mask keeps i2 within plus or minus 2147483647, so INT32_MIN
    // is passed by name below.
    const int   i1 = (int)((int64_t)byte(g) * 16777216 - 2147483647), i2 = (int)(g() & 0x7fffffff) * ((byte(g) & 1) ? 1 : -1);
    app_heading_string(&s, i1, 1 + small(g) * 2);
    app_heading_string(&s, i2, 10);
    app_wind_string(&s, i1, i2, i2, i1);
    app_wind_string(&s, i2, i2, INT32_MIN, INT32_MAX);
    app_altimeter_string(&s, wild(g));
    app_freq(&s, i1, i2);
    app_squawk(&s);
    app_rand_plane(&s, wild(g));
    get_phonetic((char)byte(g), &s);
    start_command_string(&s, 1);
    start_command_string(&s, 0);
    // The span between these limits is 4294967295, more than int can hold, so making the call at
    // all is what matters here.
    EXPECT_GE(atc_rand_int(INT32_MIN, INT32_MAX), INT32_MIN);
    // Runs one index past each end of the table; with no airports it tries -1 and 0.
    for (int a = -1; a <= n_apt; a++) {
      app_current_rway_string(&s, a, 1);
      get_ATIS(a);
    }
    for (const char* c : codes) {
      const bool named = std::string(c).rfind("request", 0) == 0;
      if (named && n_apt == 0) continue;  // a name that is in no record is the fatal alert
      // The name follows the code with no space, as in "request LANApt0". An empty name leaves the
      // bare code.
      controller_respond(named ? std::string(c) + vec_apt[0].apt_name : std::string(c));
    }
    EXPECT_FALSE(said().empty());
  }
}

}  // namespace
