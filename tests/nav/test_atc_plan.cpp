// The IFR flight-plan conversation: every phase's words, whole, with the
// random frequencies and codes scripted, and the moves from phase to phase.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "atc_fixture.h"
#include "core/0_math_utils.h"

namespace atc_plan_test {

const std::string CS = "Cessna one seven two sierra papa ";
// Every draw at its top: frequency 134.95, squawk 7 7 7 7.
const std::string FREQ = "1 3 4 point 9 5", SQUAWK = "7 7 7 7";
std::vector<int> tops(int n = 12) { return std::vector<int>((size_t)n, 32767); }

class AtcPlan : public AtcFixture {
protected:
  int home_ = -1, dest_ = -1;
  void SetUp() override {
    AtcFixture::SetUp();
    env.lat_sou = 33;
    env.lon_wes = -118.5f;
    // Home Field (900 ft, towered) where the aircraft stands; Dest Field
    // 2.5 degrees (150 nm) north, beyond every hand-off distance used here.
    home_ = add_airport("Home Field", "KHOM", {runway("06", 60, 3000, 34.0f, -117.0f)}, true, 1, 900.0f * con.fttomtrs);
    dest_ = add_airport("Dest Field", "KDST", {runway("06", 60, 3000, 36.5f, -117.0f)}, true, 1, 0.0f);
    set_local({home_, dest_});
    msc.loc_apt_wrl  = home_;
    atc.plan_apt_wrl = dest_;
    fpl.onfile = fpl.activated = 1;
    fpl.ifr                    = 1;
    fpl.mr                     = 1;
    fpl.cruise_alt             = 5000;
    flt[0].dob_lat             = 34;
    flt[0].dob_lon             = -117;
    flt[0].onground_all        = 1;
    mnw.totl_time              = 1000;
    mnw.real_time              = 0;
    stl.verbal_timeout         = 0;
  }
  // Moves to the phase as the conversation would, so that the module's
  // clocks are those of a real flight.
  static void at_phase(int phase, int waiting = 0) {
    atc.plan_phase      = phase;
    atc.waiting_new_frq = waiting;
  }
  static void say(int flag, const std::vector<int>& script = tops()) {
    stl.verbal_string.clear();
    SYS_test_rand_script(script);
    handle_plan(flag);
  }
};

TEST_F(AtcPlan, ClearanceByFieldAndRules) {
  struct Case {
    const char* what;
    bool        ground, tower, ifr;
    float       zulu;
    std::string text;
    int         phase, waiting;
  } cases[] = {
      {"towered IFR", true, true, true, 0,
       CS + "cleared as filed maintain at or below 3000 expect 5000 10 minutes after departure. Departure will be on " +
           FREQ + " squawk " + SQUAWK + ", advise when ready to taxi.",
       3, 0},
      {"towered VFR", true, true, false, 0,
       CS + "you are cleared as filed maintain at or below 3000 initially, expect higher after that. Departure will "
            "be on " + FREQ + " squawk " + SQUAWK + ", advise when ready to taxi.",
       3, 0},
      {"untowered IFR", true, false, true, 13 * 3600 + 5 * 60 + 30,
       CS + "cleared as filed maintain at or below 3000 expect 5000 10 minutes after that. Contact center on " + FREQ +
           " when airborne, squawk " + SQUAWK + ", time now 13 5 Z, clearance void if not off by 13 15 Z.",
       5, 1},
      // Ten minutes after 23:55 is 00:05 of the next day.
      {"untowered IFR before midnight", true, false, true, 23 * 3600 + 55 * 60,
       CS + "cleared as filed maintain at or below 3000 expect 5000 10 minutes after that. Contact center on " + FREQ +
           " when airborne, squawk " + SQUAWK + ", time now 23 55 Z, clearance void if not off by 0 5 Z.",
       5, 1},
      {"untowered VFR", true, false, false, 0,
       CS + "cleared as filed. Contact center on " + FREQ + " when airborne. Squawk " + SQUAWK + ".", 5, 1},
      {"airborne", false, true, true, 0,
       CS + "cleared as filed squawk " + SQUAWK + ", contact center " + FREQ + ".", 5, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    flt[0].onground_all    = c.ground ? 1 : 0;
    vec_apt[home_].atc_twr = c.tower ? 1 : 0;
    fpl.ifr                = c.ifr ? 1 : 0;
    fpl.vfr                = c.ifr ? 0 : 1;
    mnw.zulu_time          = c.zulu;
    at_phase(0);
    say(0);
    EXPECT_EQ(said(), c.text) << c.what;
    EXPECT_EQ(atc.plan_phase, c.phase) << c.what;
    EXPECT_EQ(atc.waiting_new_frq, c.waiting) << c.what;
  }
  // The lowest draws: 118.00, squawk 0 0 0 0.
  SetUp();
  at_phase(0);
  say(1, std::vector<int>(12, 0));
  EXPECT_NE(said().find("Departure will be on 1 1 8 point 0 0 squawk 0 0 0 0,"), std::string::npos) << said();
}

TEST_F(AtcPlan, InitialAndCruiseAltitudes) {
  struct Case {
    float field_ft;
    int   filed, cruise, init;
  } cases[] = {
      {900, 3200, 3000, 2500},   // 2000 above the field is not below the cruise
      {8000, 5000, 5000, 4500},  // 500 below the cruise, though below the field
      {900, 5000, 5000, 3000},
      {0, 30240, 30000, 2000},
      {0, 800, 1000, 1000},      // never below 1000
      {20000, 20000, 20000, 10000},  // never above 10000
  };
  for (const Case& c : cases) {
    SetUp();
    vec_apt[home_].ele_mtrs = c.field_ft * con.fttomtrs;
    fpl.cruise_alt          = c.filed;
    at_phase(0);
    say(0);
    EXPECT_EQ(fpl.cruise_alt, c.cruise) << c.filed;
    EXPECT_EQ(fpl.init_alt, c.init) << c.filed << " from " << c.field_ft;
  }
}

TEST_F(AtcPlan, StartWithoutAnAirportIsAnUntoweredFieldAtSeaLevel) {
  msc.loc_apt_wrl = -1;
  fpl.vfr         = 1;
  fpl.ifr         = 0;
  at_phase(0);
  say(0);
  EXPECT_EQ(said(), CS + "cleared as filed. Contact center on " + FREQ + " when airborne. Squawk " + SQUAWK + ".");
  EXPECT_EQ(fpl.init_alt, 2000);
  EXPECT_EQ(atc.plan_phase, 5);
}

TEST_F(AtcPlan, DepartureAndItsHandOff) {
  // Phase 3 waits for 200 m above the ground.
  at_phase(3);
  flt[0].y_agl_mtr = 199;
  say(0);
  EXPECT_EQ(said(), "");
  flt[0].y_agl_mtr = 201;
  say(0);
  EXPECT_EQ(said(), CS + "contact departure.");
  EXPECT_EQ(atc.plan_phase, 4);
  EXPECT_EQ(atc.waiting_new_frq, 1);
  // Never checked in: the flight stays with departure however long.
  mnw.totl_time = 9e8f;
  say(0);
  EXPECT_EQ(said(), "");
  EXPECT_EQ(atc.plan_phase, 4);
  // Check-in: the hand-off 15 s (lowest draw) to 45 s (highest) later.
  mnw.totl_time       = 1000;
  atc.waiting_new_frq = 0;
  say(1, {0});
  EXPECT_EQ(said(), CS + "radar contact. Climb to 5000 approved, proceed on course to Dest Field.");
  mnw.totl_time = 1014.9f;
  say(0);
  EXPECT_EQ(said(), "");
  mnw.totl_time = 1015.1f;
  say(0);
  EXPECT_EQ(said(), CS + "contact center " + FREQ + ".");
  EXPECT_EQ(atc.plan_phase, 5);
  EXPECT_EQ(atc.waiting_new_frq, 1);
  at_phase(4);
  mnw.totl_time = 1000;
  say(1, {32767});
  mnw.totl_time = 1044.9f;
  say(0);
  EXPECT_EQ(said(), "");
  mnw.totl_time = 1045.1f;
  say(0);
  EXPECT_EQ(atc.plan_phase, 5);
}

class AtcCentre : public AtcPlan {
protected:
  void SetUp() override {
    AtcPlan::SetUp();
    flt[0].onground_all = 0;
    at_phase(5);
    // Level at the cruise, well away from Dest Field, slow.
    set_height_ft(5000);
    flt[0].AV_sig_kts = 150;
    flt[0].dob_x = flt[0].dob_z = 0;
    // The check-in; the next transmission 15 s after it (lowest draw).
    say(1, {32767, 0});
    // Two filler slots with the frequency busy: whatever an earlier flight
    // left, no vector of the user is pending.
    next();
    next();
    stl.verbal_string.clear();
  }
  static void set_height_ft(float ft) { flt[0].dob_y = flt[0].dob_ele = ft * con.fttomtrs; }
  // The next transmission; filler calls to other aircraft kept quiet.
  std::string next(const std::vector<int>& script = tops(), bool quiet_filler = true) {
    mnw.totl_time += 100;
    stl.verbal_timeout = quiet_filler ? 1e9f : 0.0f;
    say(0, script);
    return said();
  }
  // Local position of Dest Field's runway at sea level.
  void dest_xz(double* x, double* z) {
    double y;
    xdob_xyz_with_latlonel(x, &y, z, 36.5, -117.0, 0.0);
  }
};

TEST_F(AtcCentre, CheckInWithAndWithoutANewCode) {
  at_phase(5);
  say(1, {32767});
  EXPECT_EQ(said(), CS + "roger proceed on course to Dest Field altimeter 2992. ");
  say(1, {0, 0, 0, 0, 0, 0});
  EXPECT_EQ(said(), CS + "roger proceed on course to Dest Field altimeter 2992.  Reset transponder squawk 0 0 0 0.");
  // Waiting for a check-in: nothing.
  at_phase(5, 1);
  EXPECT_EQ(next(tops(), false), "");
}

TEST_F(AtcCentre, HandOffToApproachTwentyMilesOutLowAndAHundredAtThirtyThousandFeet) {
  double dx, dz;
  dest_xz(&dx, &dz);
  struct Case {
    float height_ft, miles;
    bool  handed;
  } cases[] = {{0, 19.9f, true}, {0, 20.1f, false}, {30000, 99.9f, true}, {30000, 100.1f, false}};
  for (const Case& c : cases) {
    SetUp();
    fpl.cruise_alt = (int)c.height_ft;
    set_height_ft(c.height_ft);
    flt[0].AV_sig_kts = 200;
    flt[0].dob_x      = dx;
    flt[0].dob_z      = dz + c.miles * con.nmtomtrs;  // due south of it
    const std::string s = next();
    if (c.handed) {
      EXPECT_EQ(s, CS + "contact Dest Field approach on " + FREQ) << c.miles;
      EXPECT_EQ(atc.plan_phase, 6);
      EXPECT_EQ(atc.waiting_new_frq, 1);
    } else {
      EXPECT_EQ(atc.plan_phase, 5) << c.miles << " nm at " << c.height_ft << " ft: " << s;
    }
  }
}

TEST_F(AtcCentre, AltitudeConformance) {
  const std::string tail = " and maintain that altitude. You may amend your plan if you want a different altitude.";
  struct Case {
    int         cruise;
    float       height_ft, vs_fpm, alti_hg;
    int         mr, mrs;
    std::string text;  // empty: no altitude call
  } cases[] = {
      {5000, 5201, 0, 29.92f, 1, 0, CS + "your flight plan calls for 5000 feet while enroute, Sir. I will need you to descend" + tail},
      {5000, 4799, 0, 29.92f, 0, 1, CS + "your flight plan calls for 5000 feet while enroute, Madam. I will need you to climb" + tail},
      {5000, 4799, 0, 29.92f, 0, 0, CS + "your flight plan calls for 5000 feet while enroute. I will need you to climb" + tail},
      {5000, 5199, 0, 29.92f, 1, 0, ""},
      {5000, 5300, -401, 29.92f, 1, 0, ""},   // descending already
      {5000, 5300, -399, 29.92f, 1, 0, CS + "your flight plan calls for 5000 feet while enroute, Sir. I will need you to descend" + tail},
      {5000, 4700, 401, 29.92f, 1, 0, ""},    // climbing already
      {5000, 4700, 399, 29.92f, 1, 0, CS + "your flight plan calls for 5000 feet while enroute, Sir. I will need you to climb" + tail},
      // Flight levels: 100 ft for each 0.1 inHg above 29.92.
      {20000, 15000, 0, 30.0205f, 1, 0, CS + "your flight plan calls for 20100 feet while enroute, Sir. I will need you to climb" + tail},
      {20000, 15000, 0, 30.1205f, 1, 0, CS + "your flight plan calls for 20200 feet while enroute, Sir. I will need you to climb" + tail},
      {20000, 15000, 0, 29.8205f, 1, 0, CS + "your flight plan calls for 19900 feet while enroute, Sir. I will need you to climb" + tail},
      {17500, 15000, 0, 30.1205f, 1, 0, CS + "your flight plan calls for 17500 feet while enroute, Sir. I will need you to climb" + tail},
  };
  for (const Case& c : cases) {
    SetUp();
    fpl.cruise_alt = c.cruise;
    fpl.mr         = c.mr;
    fpl.mrs        = c.mrs;
    set_height_ft(c.height_ft);
    flt[0].Vh_fpm = c.vs_fpm;
    con.sl_P_pas  = c.alti_hg / con.pasto_hg;
    const std::string s = next();
    if (c.text.empty()) EXPECT_EQ(s.find("flight plan calls"), std::string::npos) << c.height_ft << ": " << s;
    else EXPECT_EQ(s, c.text) << c.cruise << " at " << c.height_ft << " ft, " << c.alti_hg;
  }
}

TEST_F(AtcCentre, SpeedBelowTenThousandFeet) {
  const std::string slow = CS + "I will need you to stay below 2 5 0 knots while below ten thousand feet.";
  flt[0].AV_sig_kts = 251;
  EXPECT_EQ(next(), slow);
  flt[0].AV_sig_kts = 250;
  EXPECT_EQ(next(), "");
  fpl.cruise_alt = 10100;
  set_height_ft(10100);
  flt[0].AV_sig_kts = 300;
  EXPECT_EQ(next(), "");
}

TEST_F(AtcCentre, FillerCallsAlternateWithBackOnCourse) {
  flt[0].psi_mag_act = 90;
  // After the centre's next-time draw: 3 (a vector), to the user (0 below
  // 0.1), g = 30, the lightest type.
  EXPECT_EQ(next({0, 12288, 0, 27007, 0}, false),
            CS + "turn right heading 1 2 0 vectors around a Cessna 152 at your 11 o-clock.");
  EXPECT_EQ(next({}, false), CS + "proceed back on course to Dest Field");
  // Then a call to someone else (draw 0), and no "back on course" after it.
  EXPECT_EQ(next({0, 0, 0, 0, 0, 0, 0}, false), "zero zero zero alpha squawk 1 2 0 0 good day.");
  EXPECT_EQ(next({0, 0, 0, 0, 0, 0, 0}, false), "zero zero zero alpha squawk 1 2 0 0 good day.");
  EXPECT_EQ(atc.plan_phase, 5);
}

TEST_F(AtcPlan, ApproachTowerAndGround) {
  flt[0].onground_all = 0;
  // IFR check-in at a field with an ILS: the vectors begin.
  add_aid(4, "KDST 06 ILS", 36.51f, -116.98f, 60);
  at_phase(6);
  say(1);
  EXPECT_EQ(atc.vectors_in_progress, 1);
  EXPECT_STREQ(atc.command_string, "request ILSKDST 06 ILS");
  EXPECT_EQ(said().rfind(CS + "turn ", 0), 0u) << said();
  EXPECT_EQ(fpl.onfile, 1);
  // A localizer: "request LOC".
  SetUp();
  flt[0].onground_all = 0;
  add_aid(5, "KDST 06 LOC", 36.51f, -116.98f, 60);
  at_phase(6);
  say(1);
  EXPECT_STREQ(atc.command_string, "request LOCKDST 06 LOC");
  // No instrument approach, or VFR: the plan ends, with no tower after.
  for (int ifr = 0; ifr <= 1; ifr++) {
    SetUp();
    flt[0].onground_all = 0;
    fpl.ifr             = ifr;
    flt[0].dob_lat      = 36.45;  // within 0.2 degrees of the tower
    at_phase(6);
    say(1);
    EXPECT_EQ(said(), CS + (ifr ? "cleared full approach of your choice." : "cleared visual approach of your choice."));
    EXPECT_EQ(fpl.onfile, 0);
    EXPECT_EQ(fpl.activated, 0);
    EXPECT_EQ(atc.plan_phase, 6);
  }
  // Not vectored, 0.2 degrees from a towered destination: the tower.
  SetUp();
  flt[0].onground_all = 0;
  at_phase(6);
  flt[0].dob_lat = 36.29;
  say(0);
  EXPECT_EQ(said(), "");
  flt[0].dob_lat = 36.31;
  say(0);
  EXPECT_EQ(said(), CS + "contact Dest Field tower on " + FREQ);
  EXPECT_EQ(atc.plan_phase, 7);
  EXPECT_EQ(atc.waiting_new_frq, 1);
  vec_apt[dest_].atc_twr = 0;
  at_phase(6);
  say(0);
  EXPECT_EQ(atc.plan_phase, 6) << "no tower, no hand-off";
  vec_apt[dest_].atc_twr = 1;
  at_phase(6, 1);
  say(0);
  EXPECT_EQ(atc.plan_phase, 6) << "waiting for the check-in";

  // Tower: the landing clearance on check-in only.
  at_phase(7);
  say(0);
  EXPECT_EQ(said(), "");
  say(1);
  EXPECT_EQ(said(), CS + "Wind calm, cleared to land runway 0 6 Dest Field.");
  EXPECT_EQ(atc.plan_phase, 8);
  // Landing roll: ground below 10 m/s on the ground.
  flt[0].onground_all = 1;
  flt[0].V_msc        = 10.5f;
  say(0);
  EXPECT_EQ(said(), "");
  flt[0].V_msc = 9.5f;
  say(0);
  EXPECT_EQ(said(), CS + "make next turn-off contact ground 1 2 1 point 9 0 when clear.");
  EXPECT_EQ(atc.plan_phase, 9);
  EXPECT_EQ(atc.waiting_new_frq, 1);
  // Ground: the ramp on check-in, and the plan closes.
  say(0);
  EXPECT_EQ(said(), "");
  say(1);
  EXPECT_EQ(said(), CS + "taxi to the ramp.");
  EXPECT_EQ(fpl.onfile, 0);
  EXPECT_EQ(fpl.activated, 0);
}

TEST_F(AtcPlan, UnusedPhasesSayNothing) {
  for (int phase : {1, 2, 10, -1}) {
    at_phase(phase);
    say(0);
    say(1);
    EXPECT_EQ(said(), "") << phase;
    EXPECT_EQ(atc.plan_phase, phase);
  }
}

}  // namespace atc_plan_test
