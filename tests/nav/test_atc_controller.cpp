// The controller's replies: one request each, the exact words spoken and
// what each request starts or cancels.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "aircraft/INITPLN.h"
#include "atc_fixture.h"
#include "core/0_math_utils.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "platform/sys_platform.h"
#include "render/skycons.h"

namespace {

// Sends the controller one request at a time and checks its reply, and in most tests whether the
// flight plan and vectoring survive it. The fixture puts the aircraft at the centre of a region
// with a plan active and one airport to the north; a test then changes wind, ships, lights or
// airports, calls controller_respond and reads the words back with said(). All of this is global
// state, so loops that need a fresh plan run SetUp again for each case.
const std::string CS = "Cessna one seven two sierra papa ";

class AtcController : public AtcFixture {
protected:
  int field_ = -1;
  void SetUp() override {
    AtcFixture::SetUp();
    // The region around 34 N 117 W; the aircraft at its centre heading north.
    env.lat_sou       = 33;
    env.lon_wes       = -118.5f;
    // Metres from the centre, z growing southward: a ship at z = -20000 is north of the aircraft.
    env.reg_x1_mtr    = -50000;
    env.reg_x2_mtr    = 50000;
    env.reg_z1_mtr    = -50000;
    env.reg_z2_mtr    = 50000;
    flt[0].dob_lat    = 34;
    flt[0].dob_lon    = -117;
    flt[0].dob_x      = 0;
    flt[0].dob_z      = 0;
    flt[0].psi_mag_act = 0;
    // "Alpha Field" 0.2 degrees (12 nm) due north.
    field_ = add_airport("Alpha Field", "KALF", {runway("06", 60, 3000, 34.2f, -117.0f)});
    // The emergency search uses this list: with it empty, DEC finds nothing even while Alpha Field
    // is in vec_apt.
    set_local({field_});
    // These four start nonzero so that clearing any one of them shows up in untouched().
    fpl.onfile              = 1;
    fpl.activated           = 1;
    atc.plan_phase          = 5;
    atc.vectors_in_progress = 1;
  }
  void TearDown() override {
    skyc.runway_lites_on_priv = 0;
    ren.apt_lite_rat          = 0;
    AtcFixture::TearDown();
  }
  // A request that ends only some of the four, as a missed approach does, satisfies neither this
  // nor untouched(), so its fields are checked singly.
  static bool cancelled() {
    return fpl.onfile == 0 && fpl.activated == 0 && atc.plan_phase == 0 && atc.vectors_in_progress == 0;
  }
  static bool untouched() {
    return fpl.onfile == 1 && fpl.activated == 1 && atc.plan_phase == 5 && atc.vectors_in_progress == 1;
  }
};

// The three-letter code and the name are sent with no separator. An unknown or empty command
// leaves the plan alone. Alpha Field is 0.2 * 60 = 12 miles away, and when the aircraft already
// heads 360 the turn is spoken as left.
TEST_F(AtcController, EachRequestGetsItsReply) {
  struct Case {
    const char* cmd;
    float       psi_mag;
    std::string reply;
    bool        cancels;  // flight plan and vectors end
  } cases[] = {
      {"request VECAlpha Field", 0,
       CS + "turn left heading 3 6 0 vectors Alpha Field. They are about 12 miles from your current position.", false},
      {"request VECAlpha Field", 270,
       CS + "turn right heading 3 6 0 vectors Alpha Field. They are about 12 miles from your current position.", false},
      {"request LANAlpha Field", 0, CS + "Wind calm, cleared to land runway 0 6 Alpha Field.", false},
      {"request TAXAlpha Field", 0, CS + "taxi runway 0 6.", false},
      {"request TAKAlpha Field", 0, CS + "fly runway heading cleared for take off runway 0 6.", false},
      {"WIN", 0, CS + "Wind calm.", false},
      {"ALT", 0, CS + "altimeter 2992.", false},
      {"DEC", 0,
       CS + "squawk 7 7 0 0 turn left heading 3 6 0 vectors Alpha Field, they are about 12 miles from your current "
            "position.",
       true},
      {"XYZ", 0, CS + "say again please", false},
      {"", 0, CS + "say again please", false},
  };
  for (const Case& c : cases) {
    // DEC clears the plan, so without this untouched() would fail for the cases after it.
    SetUp();
    flt[0].psi_mag_act = c.psi_mag;
    controller_respond(c.cmd);
    EXPECT_EQ(said(), c.reply) << c.cmd;
    EXPECT_TRUE(c.cancels ? cancelled() : untouched()) << c.cmd;
  }
}

TEST_F(AtcController, WindOfTheLowestLayerWithShearAsVariationAndGust) {
  atm.set_wind_dir_mag[0]  = 273.9f;
  atm.set_wind_spd_kts[0]  = 12.7f;
  atm.set_shear_dir[0]     = 20.5f;
  atm.set_shear_spd_kts[0] = 8.9f;
  controller_respond("WIN");
  EXPECT_EQ(said(), CS + "Wind shear alert. Wind 2 7 0 at 12 variable 2 5 0 to 2 9 0 gust 20.");
}

TEST_F(AtcController, MissedApproachClosesThePlanButKeepsVectoring) {
  controller_respond("MIS");
  EXPECT_EQ(said(), CS + "understand missed approach. Hold as published. Say intentions when able.");
  EXPECT_EQ(fpl.onfile, 0);
  EXPECT_EQ(fpl.activated, 0);
  EXPECT_EQ(atc.vectors_in_progress, 1);
}

// Harbour is 3 miles away, Bravo 6 and Alpha 12. Type 16 rules Harbour out, so Bravo wins; having
// no tower does not exclude it.
TEST_F(AtcController, EmergencyGoesToTheNearestLandAirport) {
  // A seaplane base nearer than the field does not count; the nearer of two
  // land airports wins.
  const int sea  = add_airport("Harbour", "KSEA", {runway("18", 180, 1000, 34.05f, -117.0f)}, false, 16);
  const int near = add_airport("Bravo Field", "KBRV", {runway("18", 180, 1000, 33.9f, -117.0f)}, false);
  set_local({field_, sea, near});
  controller_respond("DEC");
  EXPECT_EQ(said(), CS + "squawk 7 7 0 0 turn right heading 1 8 0 vectors Bravo Field, they are about 6 miles from "
                         "your current position.");
  EXPECT_TRUE(cancelled());
}

// The first pass empties only the local list, the second vec_apt too. The emergency ends the plan
// even when there is nowhere to send the aircraft.
TEST_F(AtcController, EmergencyWithNoLandAirportInTheRegion) {
  for (bool empty : {false, true}) {
    SetUp();
    if (empty) vec_apt.clear();
    set_local({});
    controller_respond("DEC");
    EXPECT_EQ(said(), CS + "squawk 7 7 0 0 I have no airport in range of your position. Say intentions.");
    EXPECT_TRUE(cancelled());
  }
}

// The margin is inclusive: 2500 m from the edge is found, 2499 m is not, and a failed search keeps
// the plan. Miles are rounded to the nearest: 20000 / 1852 = 10.8 reads 11, and 47500 / 1852 =
// 25.6 reads 26.
TEST_F(AtcController, ShipsAreFoundOnly2500MetresInsideTheRegion) {
  struct Case {
    const char* cmd;
    float       x, z;
    std::string reply;
    bool        cancels;
  } cases[] = {
      {"CAR", 0, -20000,
       CS + "turn left heading 3 6 0 vectors for the nearest carrier, he is 11 miles from your current position, "
            "heading 0 9 0 degrees at 29 knots. (I L S 1 0 8 . 1 0).",
       true},
      {"FRI", 0, -20000,
       CS + "turn left heading 3 6 0 vectors for the nearest frigate, he is 11 miles from your current position, "
            "heading 0 9 0 degrees at 19 knots. (I L S 1 0 8 . 3 0).",
       true},
      {"CAR", -50000 + 2499, 0,
       CS + " I could not find any carriers in the area! You might head over to the ocean for this...", false},
      {"FRI", 0, 50000 - 2499,
       CS + " I could not find any frigates in the area! You might head over to the ocean for this...", false},
      {"CAR", -50000 + 2500, 0,
       CS + "turn left heading 2 7 0 vectors for the nearest carrier, he is 26 miles from your current position, "
            "heading 0 9 0 degrees at 29 knots. (I L S 1 0 8 . 1 0).",
       true},
      {"CAR", 0, -500, CS, false},  // under half a mile: the call sign only
  };
  for (const Case& c : cases) {
    SetUp();
    // Slot 0 is the carrier, slot 1 the frigate.
    const int s     = c.cmd[0] == 'C' ? 0 : 1;
    env.boat_x[s]   = c.x;
    env.boat_z[s]   = c.z;
    env.boat_psi[s] = 90;
    // Ships must be found with this at 0 too.
    stg.draw_boats  = 0;
    controller_respond(c.cmd);
    EXPECT_EQ(said(), c.reply) << c.cmd << " at " << c.x << ", " << c.z;
    EXPECT_TRUE(c.cancels ? cancelled() : untouched()) << c.cmd << " at " << c.x << ", " << c.z;
  }
}

// Unlit lights are refused whatever their level: BRI at 0.5 has room to go up, yet nothing
// changes. Quarters are exact in a float, so EXPECT_EQ is enough.
TEST_F(AtcController, LightsStepByAQuarterBetweenHalfAndFull) {
  struct Step {
    const char* cmd;
    int         lit;
    float       before, after;
    const char* reply;
  } steps[] = {
      {"BRI", 1, 0.75f, 1.0f, "OK how does this look?"},
      {"BRI", 1, 1.0f, 1.0f, "the lights are already on at max!"},
      {"DIM", 1, 1.0f, 0.75f, "OK how does this look?"},
      {"DIM", 1, 0.5f, 0.5f, "they are as dim as they will go!"},
      {"BRI", 0, 0.5f, 0.5f, "we are not running the lights right now."},
      {"DIM", 0, 1.0f, 1.0f, "we are not running the lights right now."},
  };
  for (const Step& s : steps) {
    skyc.runway_lites_on_priv = s.lit;
    ren.apt_lite_rat          = s.before;
    controller_respond(s.cmd);
    EXPECT_EQ(said(), CS + s.reply) << s.cmd << " at " << s.before;
    EXPECT_EQ(ren.apt_lite_rat, s.after) << s.cmd << " at " << s.before;
  }
}

// The first twin is 0.1 * 60 = 6 miles away; the second would read 30.
TEST_F(AtcController, SameNameResolvesToTheFirstAirport) {
  const int first = add_airport("Twin", "KTW1", {runway("06", 60, 3000, 34.1f, -117.0f)});
  add_airport("Twin", "KTW2", {runway("06", 60, 3000, 34.5f, -117.0f)});
  ASSERT_GT(first, 0);
  controller_respond("request VECTwin");
  EXPECT_EQ(said(), CS + "turn left heading 3 6 0 vectors Twin. They are about 6 miles from your current position.");
}

// The second name differs from Alpha Field only in case, so matching is case sensitive. The tag
// and the number 632 are part of the expected alert and must stay the same if the code around it
// moves.
TEST_F(AtcController, UnknownNameIsTheFatalAlert) {
  for (const char* cmd : {"request VECNowhere", "request LANalpha field", "request ILSNo Such Aid"}) {
    const AlertRecord a = expect_fatal_alert([&] { controller_respond(cmd); });
    EXPECT_EQ(a.l1, "Could not find ATC field index!") << cmd;
    EXPECT_EQ(a.l2, "");
    EXPECT_EQ(a.l3, "");
    EXPECT_EQ(a.l4, "");
    EXPECT_STREQ(a.file, "DO_ATC");
    EXPECT_EQ(a.line, 632);
  }
}

TEST_F(AtcController, TankerIsLoadedOnceThenOnlyVectored) {
  const std::string app = test_app_folder();
  ASSERT_FALSE(app.empty()) << "KAVREL_APP_DIR names the app folder";
  set_resource_paths(app.c_str());
  app_path = app;
  TEXT_copy(stg.acf_path_ref_airforce, app + "Aircraft/Heavy Metal/B747-400 United/United-Air.acf");
  // Speech cuts both values: 310.6 reads 310, and 24999 / 100 reads flight level 249.
  stg.ref_v_ktas = 310.6f;
  stg.ref_alt_ft = 24999.0f;
  // Heading 90, then x at the aircraft, then z 10 nm north.
  SYS_test_rand_script({8192, 16384, 0});
  // Of a range of 32768, 8192 is a quarter turn, 16384 the middle of x (offset 0) and 0 the low
  // end of z, -10 miles.
  controller_respond("TAN");
  EXPECT_STREQ(veh[1].path, stg.acf_path_ref_airforce);
  EXPECT_NEAR(flt[1].dob_z, -10 * con.nmtomtrs, 1.0);
  EXPECT_NEAR(flt[1].dob_y, 25000 * con.fttomtrs, 1.0);
  EXPECT_EQ(said(), CS + "turn left heading 3 6 0 vectors for the nearest tanker, he is 10 miles from your current "
                         "position, heading 0 9 0 degrees at 310 knots true at flight level 249.");
  EXPECT_TRUE(cancelled());
  // The second call finds it loaded: no random draw, it is only vectored to.
  SetUp();
  app_path = app;
  // With the same path in veh[1] the tanker counts as loaded, and its position is used as it
  // stands.
  TEXT_copy(stg.acf_path_ref_airforce, veh[1].path);
  stg.ref_v_ktas = 310.6f;
  stg.ref_alt_ft = 24999.0f;
  // The factor cancels, leaving 20000 m east, or 10.8 miles.
  flt[1].dob_x   = 20000 * con.nmtomtrs / con.nmtomtrs;
  flt[1].dob_z   = 0;
  SYS_test_rand_script({77});
  controller_respond("TAN");
  EXPECT_EQ(SYS_rand(), 77) << "the tanker was placed again";
  EXPECT_NE(said().find("turn right heading 0 9 0 vectors for the nearest tanker, he is 11 miles"), std::string::npos)
      << said();
}

}  // namespace
