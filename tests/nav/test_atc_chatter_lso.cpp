// The calls to other aircraft on the frequency, and the carrier's
// landing-signal officer: the words of each draw and each position in and
// around the approach cone.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "atc_fixture.h"

namespace atc_chatter_test {

const std::string CS = "Cessna one seven two sierra papa ";
// A random call sign with every draw at 0: "000 0 A", spelled from the second.
const std::string OTHER = "zero zero zero alpha ";

class AtcChatter : public AtcFixture {
protected:
  void SetUp() override {
    AtcFixture::SetUp();
    mnw.real_time      = 100;
    stl.verbal_timeout = 0;
    flt[0].dob_y       = 5000 * con.fttomtrs;
    // The headings in the vector calls start from this 5 and are spoken in tens: an offset of -45
    // gives 320, -20 gives 345, said as 3 5 0, and +20 gives 25, said as 0 3 0.
    flt[0].psi_mag_act = 5;
  }
  // make_random_call with draw b first and then the rest.
  int call(int b, std::vector<int> rest, int flag = 0, int flag2 = 0) {
    // The script must follow the order in which draws are taken: the kind of call, the draw that
    // decides on the user if the flags allow it, five for another aircraft's call sign, then the
    // details. One value too many or too few shifts all the later ones.
    stl.verbal_string.clear();
    stl.verbal_timeout = 0;
    // Draws run to 32767, so each of the eight kinds owns 4096 values and b * 4096 is the lowest
    // of kind b: 3 gives 12288.
    rest.insert(rest.begin(), b * 4096);
    SYS_test_rand_script(rest);
    return make_random_call(flag, flag2);
  }
};

TEST_F(AtcChatter, EachDrawToAnotherAircraft) {
  const std::vector<int> zeros(12, 0);
  struct Case {
    int         b;
    std::string text;
  } cases[] = {
      {0, OTHER + "squawk 1 2 0 0 good day."},
      {1, OTHER + "reset transponder squawk 0 0 0 0."},
      {2, OTHER + "you have traffic at your 10 o-clock, should be no factor."},
      {3, OTHER + "turn left heading 3 2 0 vectors around a Cessna 152 at your 12 o-clock."},  // g = -45
      {4, OTHER + "turn left heading 3 2 0 vectors around a Cessna 152 at your 12 o-clock."},
      {5, OTHER + "turn left heading 3 2 0 vectors around a Cessna 152 at your 12 o-clock."},
      {6, OTHER + "contact center on 1 1 8 point 0 0."},
      {7, OTHER + "contact center on 1 1 8 point 0 0."},
  };
  // Kinds 3 to 5 share the vector call and 6 and 7 the frequency change. The result is 0 because
  // none of these calls is to the user.
  for (const Case& c : cases) {
    EXPECT_EQ(call(c.b, zeros), 0) << c.b;
    EXPECT_EQ(said(), c.text) << c.b;
  }
  // The five traffic positions, in order.
  const char* clock[] = {"10", "11", "12", "1", "2"};
  for (int k = 0; k < 5; k++) {
    // A fifth of the draw range is 6553.6, so k * 6554 lands just inside the k-th fifth: 4 * 6554
    // = 26216, past 26214.4.
    call(2, {0, 0, 0, 0, 0, k * 6554});
    EXPECT_EQ(said(), OTHER + "you have traffic at your " + clock[k] + " o-clock, should be no factor.");
  }
}

TEST_F(AtcChatter, SilentWhileSomethingIsBeingSaid) {
  for (int b = 0; b < 8; b++) {
    stl.verbal_string  = "still talking";
    // Half a second after the real time of 100 from SetUp, so the earlier speech is still running.
    stl.verbal_timeout = 100.5f;
    SYS_test_rand_script({b * 4096, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(make_random_call(1, 1), 0);
    EXPECT_EQ(said(), "still talking") << b;
    EXPECT_EQ(atc.waiting_new_frq, 0);
  }
}

TEST_F(AtcChatter, FlagsZeroNeverNameTheUser) {
  SYS_test_rand_reset();
  for (int k = 0; k < 400; k++) {
    stl.verbal_timeout = 0;
    EXPECT_EQ(make_random_call(0, 0), 0);
    // Only the start of the text counts, since traffic named later in a sentence may itself be a
    // Cessna 152.
    EXPECT_NE(said().rfind("Cessna", 0), 0u) << said();
  }
  EXPECT_EQ(atc.waiting_new_frq, 0);
}

TEST_F(AtcChatter, NoVectorsAtTwentyThousandFeet) {
  for (int b = 3; b <= 5; b++) {
    flt[0].dob_y = 20000.0 / con.mtrstoft;
    // The flags and zero draws would address the user here, so the silence and the 0 come from the
    // height alone; 10 ft lower the same kinds speak.
    EXPECT_EQ(call(b, {0, 0, 0, 0, 0, 0, 0, 0}, 1, 1), 0);
    EXPECT_EQ(said(), "") << b;
    flt[0].dob_y = 19990 * con.fttomtrs;
    call(b, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_NE(said(), "") << b;
  }
}

TEST_F(AtcChatter, VectorsForTheUser) {
  // To the user (0 < 0.1); offset draw 9003 gives g = -20, 16205 gives 0,
  // pushed out to 20.
  EXPECT_EQ(call(3, {0, 9003, 0}, 1), 1);
  EXPECT_EQ(said(), CS + "turn left heading 3 5 0 vectors around a Cessna 152 at your 1 o-clock.");
  EXPECT_EQ(call(4, {0, 16205, 0}, 1), 1);
  EXPECT_EQ(said(), CS + "turn right heading 0 3 0 vectors around a Cessna 152 at your 10 o-clock.");
  // Not below 0.1: another aircraft, and 0 returned.
  EXPECT_EQ(call(5, {3277, 0, 0, 0, 0, 0, 9003, 0}, 1), 0);
  // 3277 is the first draw not below a tenth of the range (3276 is 0.09998 of it), so five call
  // sign draws follow before the offset 9003.
  EXPECT_EQ(said(), OTHER + "turn left heading 3 5 0 vectors around a Cessna 152 at your 1 o-clock.");
  // Up high the heavier types.
  flt[0].dob_y = 15000 * con.fttomtrs;
  call(3, {0, 9003, 32767}, 1);
  EXPECT_EQ(said(), CS + "turn left heading 3 5 0 vectors around a Airbus A-300 at your 1 o-clock.");
}

TEST_F(AtcChatter, FrequencyChangeForTheUser) {
  // Both flags and a draw below 0.1: the user, who must check in.
  EXPECT_EQ(call(6, {0, 0, 0}, 1, 1), 0);
  // A frequency change returns 0 even when it is for the user, unlike a vector, which returns 1;
  // waiting_new_frq carries the news instead.
  EXPECT_EQ(said(), CS + "contact center on 1 1 8 point 0 0.");
  EXPECT_EQ(atc.waiting_new_frq, 1);
  // Cleared by hand, so that the 0 checked after the next call shows that a call to another
  // aircraft leaves it alone.
  atc.waiting_new_frq = 0;
  EXPECT_EQ(call(7, {0, 0, 0, 0, 0, 32767, 32767}, 1, 0), 0);
  EXPECT_EQ(said(), OTHER + "contact center on 1 3 4 point 9 5.");
  EXPECT_EQ(atc.waiting_new_frq, 0);
}

// ---------------------------------------------------------------------------
// The landing-signal officer
// ---------------------------------------------------------------------------
class AtcLso : public AtcFixture {
protected:
  void SetUp() override {
    AtcFixture::SetUp();
    // With the carrier at the centre of a 100 km square, the rule about the region's edge stays
    // out of the other tests.
    env.reg_x1_mtr  = -50000;
    env.reg_x2_mtr  = 50000;
    env.reg_z1_mtr  = -50000;
    env.reg_z2_mtr  = 50000;
    env.boat_x[0]   = 0;
    env.boat_z[0]   = 0;
    env.boat_psi[0] = 8;  // the angled deck points north
    veh[0].collective_EQ = 0;
    atc.car_in_groove    = 0;
  }
  // The helicopter test sets collective_EQ to 1, which must not carry over into a later test.
  void TearDown() override {
    veh[0].collective_EQ = 0;
    AtcFixture::TearDown();
  }
  // The aircraft 'nm' from the carrier, 'elev' degrees above it, 'left'
  // degrees left of the deck's line, heading 'hdg' off the deck's heading.
  static void place(float nm, float elev, float left = 0, float hdg = 0, float alpha = 8) {
    const double deck = env.boat_psi[0] - 8.0;
    const double th   = (deck + left) * 3.14159265358979 / 180.0;
    const double d    = nm * con.nmtomtrs;
    // x grows to the east and z to the south, so an aircraft astern of a deck pointing north has a
    // positive z. At 2 nm, 4 degrees up and on the line, the offset is about (0, 259, 3704) m. The
    // distance is horizontal, which keeps the elevation angle exact.
    atc.carr_dxyz[0]  = (float)(-d * std::sin(th));
    atc.carr_dxyz[2]  = (float)(d * std::cos(th));
    atc.carr_dxyz[1]  = (float)(d * std::tan(elev * 3.14159265358979 / 180.0));
    flt[0].psi        = (float)(deck + hdg);
    flt[0].alpha      = alpha;
  }
  static std::string check() {
    // Cleared first, so an empty result means that this check said nothing. car_in_groove is kept
    // from one check to the next.
    stl.verbal_string.clear();
    LSO_respond();
    return said();
  }
};

const std::string BALL = "Call the ball, I L S 1 0 8 point 1 0, heading ";

TEST_F(AtcLso, BallCallOnceThenQuietOnTheLine) {
  place(2, 4);
  // The deck's heading here is 0, which is spoken as 3 6 0.
  EXPECT_EQ(check(), BALL + "3 6 0");
  EXPECT_EQ(atc.car_in_groove, 1);
  EXPECT_EQ(check(), "");
  EXPECT_EQ(check(), "");
  EXPECT_EQ(atc.car_in_groove, 1);
}

// One check gives at most one correction, height before angle of attack before line-up: at 1 nm, 7
// degrees up and 5 left, only "Power Off" is heard. At 0.2 nm the words change, and being off the
// line is no longer mentioned.
TEST_F(AtcLso, CorrectionsOneACheck) {
  struct Case {
    float       nm, elev, left, alpha;
    const char* text;
  } cases[] = {
      {0.2f, 7, 0, 8, "Wave Off!"},   {0.2f, 1.5f, 0, 8, "Wave Off!"}, {0.2f, 4, 0, 5, "Attitude!"},
      {0.2f, 4, 0, 13, ""},           {0.2f, 4, 5, 8, ""},             {1, 7, 5, 8, "Power Off"},
      {1, 1.5f, -5, 8, "Power"},      {1, 4, 5, 5, "Power Off"},       {1, 4, 5, 13, "Power"},
      {1, 4, 5, 8, "Right for line up"}, {1, 4, -5, 8, "Come left"},   {1, 4, 2.9f, 8, ""},
  };
  for (const Case& c : cases) {
    // Already in the groove, or the ball call would take the place of the correction.
    atc.car_in_groove = 1;
    place(c.nm, c.elev, c.left, 0, c.alpha);
    EXPECT_EQ(check(), c.text) << c.nm << " nm " << c.elev << " deg " << c.left << " left alpha " << c.alpha;
    EXPECT_EQ(atc.car_in_groove, 1);
  }
}

// The cone runs from 0.1 to 5 nm, 1 to 9 degrees up and 15 degrees to either side of the line. The
// heading limit is tested at exactly 15, which is outside.
TEST_F(AtcLso, EdgesOfTheCone) {
  struct Case {
    float nm, elev, left, hdg;
    bool  inside;
  } cases[] = {
      {2, 8.99f, 0, 0, true},  {2, 9.01f, 0, 0, false}, {2, 1.01f, 0, 0, true},   {2, 0.99f, 0, 0, false},
      {4.99f, 4, 0, 0, true},  {5.01f, 4, 0, 0, false}, {0.11f, 4, 0, 0, true},  {0.09f, 4, 0, 0, false},
      {2, 4, 14.9f, 0, true},  {2, 4, 15.1f, 0, false}, {2, 4, -15.1f, 0, false},
      {2, 4, 0, 14.9f, true},  {2, 4, 0, 15, false},    {2, 4, 0, -15, false},
  };
  for (const Case& c : cases) {
    // With the flag down, being inside shows itself as a new ball call.
    atc.car_in_groove = 0;
    place(c.nm, c.elev, c.left, c.hdg);
    EXPECT_EQ(check(), c.inside ? BALL + "3 6 0" : "") << c.nm << " nm " << c.elev << " deg " << c.left << " " << c.hdg;
  }
}

TEST_F(AtcLso, LeavingTheConeEndsTheApproach) {
  place(2, 4);
  check();
  place(2, 4, 0, 30);  // turned away
  EXPECT_EQ(check(), "");
  EXPECT_EQ(atc.car_in_groove, 0);
  place(2, 4);
  EXPECT_EQ(check(), BALL + "3 6 0") << "a new approach, a new ball call";
}

TEST_F(AtcLso, CarrierNearTheRegionsEdgeIsLeftAlone) {
  atc.car_in_groove = 1;
  for (int side = 0; side < 4; side++) {
    // 2400 m from one edge at a time, x edges first: 50000 - 2400 = 47600.
    env.boat_x[0] = side == 0 ? env.reg_x2_mtr - 2400 : side == 1 ? env.reg_x1_mtr + 2400 : 0;
    env.boat_z[0] = side == 2 ? env.reg_z2_mtr - 2400 : side == 3 ? env.reg_z1_mtr + 2400 : 0;
    place(2, 4, 0, 30);  // outside the cone: would clear the flag
    EXPECT_EQ(check(), "");
    EXPECT_EQ(atc.car_in_groove, 1) << side;
  }
  env.boat_x[0] = env.reg_x2_mtr - 2500;
  env.boat_z[0] = 0;
  // The aircraft is still turned 30 degrees off and the flag is still 1 from the loop, so the flag
  // falls only if the carrier is handled again.
  check();
  EXPECT_EQ(atc.car_in_groove, 0) << "2500 m in is inside";
}

TEST_F(AtcLso, HelicopterGetsTheBallCallOnly) {
  veh[0].collective_EQ = 1;
  // Too high, off the line and at a low angle of attack, any of which would bring a correction to
  // an aeroplane already in the groove; 7 degrees at 0.2 nm below would be a wave-off.
  place(1, 7, 5, 0, 3);
  EXPECT_EQ(check(), BALL + "3 6 0");
  EXPECT_EQ(check(), "");
  place(0.2f, 7);
  EXPECT_EQ(check(), "");
}

TEST_F(AtcLso, DeckHeadingOfTheShip) {
  struct Case {
    float       ship;
    const char* hdg;
  } cases[] = {{90, "0 8 2"}, {8, "3 6 0"}, {270.9f, "2 6 2"}, {3, "3 5 5"}};
  // The deck lies 8 degrees left of the ship's heading and fractions are dropped: 270.9 gives
  // 262.9, said as 2 6 2, and 3 gives -5, said as 3 5 5.
  for (const Case& c : cases) {
    // Set before place(), which works out the aircraft's position and heading from it.
    env.boat_psi[0]   = c.ship;
    atc.car_in_groove = 0;
    place(2, 4);
    EXPECT_EQ(check(), BALL + c.hdg) << c.ship;
  }
}

}  // namespace atc_chatter_test
