// The design checks: one change of the small flyable design per check, each failing exactly
// that check with its four lines, source "IO_ACF" and line; and the designs that must pass.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "acf_test_support.h"
#include "aircraft/IO_ACF.h"

using namespace acf_test;

namespace {

// Drives ACF_check over slot 1 and pins down which check fires, by source name, line number, alert
// kind and text. AcfCheck::run prepares the slot in a fixed order, and fatal_of runs it and
// returns the alert raised, so each failing row sees just the first fault. A second table holds
// designs close to the limits that must get through without an exception. The expected line
// numbers are compared exactly, so a check that reports another number needs its rows here changed
// too.
const char* const PATH = "/planes/Trainer.acf";
// The text ends with the same path as PATH, and every failing row compares it in full, so the two
// constants have to change together.
const char* const L4   = "Fix this problem in Corvix. The plane in question is: /planes/Trainer.acf";

// The records are global, so they are cleared on both sides of a test; run clears them once more
// because a table calls it many times within one test.
class AcfCheck : public ::testing::Test {
 protected:
  void SetUp() override { reset_aircraft_records(); }
  void TearDown() override { reset_aircraft_records(); }

  // The design as the reader hands it over: counts held, automatic values derived.
  static void run(const std::function<void(veh_struct&)>& change) {
    reset_aircraft_records();
    make_design(1);
    // Ties slot 1 to the path that the fourth line of an alert quotes.
    aim(1, PATH);
    change(veh[1]);
    // The order matters: the change goes in first, like data from a file, then counts are brought
    // into range before ACF_autoset uses them, and the checks see the derived design. A row that
    // zeroes the chord of wing 9 therefore also gives its mirror, wing 8, no chord.
    ACFB_clamp_counts(veh[1]);
    ACF_autoset(1);
    ACF_check(1, 0);
  }
};

// One failing design. The line tells apart checks that open with the same words, such as 698, 699
// and 700 for the three rocket thrusts, and l1 needs to hold only the beginning of the first line.
struct Fails {
  const char*                      note;
  std::function<void(veh_struct&)> change;
  int                              line;
  const char*                      l1;  // the first line, or its start
};

// Fills in all three thrust figures so that a row can zero one and fail that check alone. Type 6
// is the plain rocket and type 7 the tip rocket.
void make_rocket(veh_struct& v, int type) {
  v.engn[0].engn_type = type;
  v.rock_max_sl = v.rock_max_opt = v.rock_max_vac = 5000.0f;
}

// Gives the jet both a thrust and a compressor face, so checks 701 and 704 stay quiet until a row
// zeroes one of them.
void make_jet(veh_struct& v) {
  v.engn[0].engn_type = 4;
  v.thrust_max        = 3000.0f;
  v.face_jet          = 2.0f;
}

}  // namespace

TEST_F(AcfCheck, EachCheckFailsAlone) {
  // A row that calls make_rocket or make_jet does so before zeroing a figure, because the helper
  // would put the figure back. The tank rows straddle the allowed sum of 0.995 to 1.005: 0.5 +
  // 0.49 = 0.99 is too low and 0.5 + 0.506 = 1.006 too high.
  const Fails cases[] = {
      {"three blanks", [](veh_struct& v) { TEXT_copy(v.tailnum, "   "); }, 684, "This plane has no tail number!"},
      {"six blanks then letters, cut to six first", [](veh_struct& v) { TEXT_copy(v.tailnum, "      AB"); }, 684,
       "This plane has no tail number!"},
      {"Vne 0.005", [](veh_struct& v) { v.Vne_kts = 0.005f; }, 689, "You entered a Vne of zero!"},
      {"no empty weight", [](veh_struct& v) { v.m_empty = 0.0f; }, 690, "You have entered an empty weight of zero!"},
      {"no maximum weight", [](veh_struct& v) { v.m_max = 0.0f; }, 691, "You have entered a maximum weight of zero!"},
      {"empty above maximum", [](veh_struct& v) { v.m_empty = 2400.5f; }, 692,
       "You have selected an empty weight that is greater"},
      {"reverse without reverse throttle", [](veh_struct& v) { v.rev_thrust_EQ = 1; }, 696,
       "This aircraft has reverse-thrust capability"},
      {"no forward throttle", [](veh_struct& v) { v.throt_max_FWD = 0.0f; }, 697,
       "Problem: The max THROTTLE available"},
      {"rocket, no sea-level thrust", [](veh_struct& v) { make_rocket(v, 6), v.rock_max_sl = 0.0f; }, 698,
       "You requested a rocket engine"},
      {"rocket, no optimum thrust", [](veh_struct& v) { make_rocket(v, 6), v.rock_max_opt = 0.0f; }, 699,
       "You requested a rocket engine"},
      {"tip rocket, no vacuum thrust", [](veh_struct& v) { make_rocket(v, 7), v.rock_max_vac = 0.0f; }, 700,
       "You requested a rocket engine"},
      {"jet, no thrust", [](veh_struct& v) { make_jet(v), v.thrust_max = 0.0f; }, 701, "You requested a jet engine"},
      {"piston, no power", [](veh_struct& v) { v.power_max = 0.0f; }, 702,
       "You requested a reciprocating or turbine engine"},
      {"piston, no manifold pressure", [](veh_struct& v) { v.MP_max = 0.0f; }, 703,
       "You have entered a maximum manifold pressure"},
      {"jet, no compressor face", [](veh_struct& v) { make_jet(v), v.face_jet = 0.0f; }, 704,
       "Do not enter zero as a compressor area"},
      {"no redline", [](veh_struct& v) { v.RSC_redline_ENGN = 0.5f; }, 709,
       "You have entered zero for some of the engine RPM"},
      {"no green arc", [](veh_struct& v) { v.RSC_maxgreen_ENGN = 0.0f; }, 709,
       "You have entered zero for some of the engine RPM"},
      {"idle above redline", [](veh_struct& v) { v.RSC_idlespeed_ENGN = 2800.0f; }, 712,
       "You entered an idle rpm greater"},
      {"variable pitch without a range", [](veh_struct& v) { v.engn[0].max_pitch = v.engn[0].min_pitch; }, 722,
       "This design is either a helicopter"},
      {"coarse below fine", [](veh_struct& v) { v.engn[0].max_pitch = 5.0f; }, 722,
       "This design is either a helicopter"},
      {"fixed pitch with two pitches", [](veh_struct& v) { v.engn[0].prop_type = 0; }, 723,
       "This design has a fixed-pitch prop"},
      {"tanks 0.5 and 0.49", [](veh_struct& v) { v.tank_rat[1] = 0.49f; }, 731, "Look at the WEIGHT AND BALANCE"},
      // Just past the upper bound of 1.005, and twice as far.
      {"tanks 0.5 and 0.506", [](veh_struct& v) { v.tank_rat[1] = 0.506f; }, 731, "Look at the WEIGHT AND BALANCE"},
      {"tanks 0.5 and 0.51", [](veh_struct& v) { v.tank_rat[1] = 0.51f; }, 731, "Look at the WEIGHT AND BALANCE"},
      {"wing of no root chord", [](veh_struct& v) { v.wing[9].Croot = 0.0f; }, 738, "Oops!"},
      // The checks added to those above.
      {"present wing of no elements", [](veh_struct& v) { v.wing[9].els = 0; }, 741, "A wing or propeller"},
      {"propeller blades of no elements", [](veh_struct& v) { v.wing[0].els = 0; }, 741, "A wing or propeller"},
      {"no cylinder-head limit", [](veh_struct& v) { v.max_CHT = 0.0f; }, 742,
       "You have entered a maximum cylinder-head temperature (max_CHT)"},
      {"no rotor inertia ratio", [](veh_struct& v) { v.rotor_mi_rat = 0.0f; }, 743, "Engine 1 turns a propeller"},
      {"no gear ratio", [](veh_struct& v) { v.engn[0].prop_gear_rat = 0.0f; }, 744, "Engine 1 turns a propeller"},
      {"no engine inertia ratio", [](veh_struct& v) { v.inertia_rat_prop = 0.0f; }, 745, "Engine 1 turns a propeller"},
      {"no idle rpm", [](veh_struct& v) { v.RSC_idlespeed_ENGN = 0.0f; }, 746, "Engine 1 turns a propeller"},
      {"flap 1 without a last detent",
       [](veh_struct& v) {
         v.wing[9].fla1[1] = 1;
         v.flap_detents    = 2;
         // The 20 degrees given here do not satisfy the check: with flap_detents at 2 the last
         // detent lies beyond entry 1 and is still without a deflection.
         v.fla1_dn[1]      = 20.0f;
       },
       747, "This design has flap 1 on its wings"},
      {"body of 6 points around", [](veh_struct& v) { v.part[56].r_dim = 6; }, 748, "A body in this design has 6"},
      {"no blades", [](veh_struct& v) { v.engn[0].num_blades = 0.0f; }, 749, "The propeller or rotor of engine 1"},
      {"-3 blades on a tip-rocket rotor", [](veh_struct& v) { make_rocket(v, 7), v.engn[0].num_blades = -3.0f; }, 749,
       "The propeller or rotor of engine 1"},
      {"101 blades", [](veh_struct& v) { v.engn[0].num_blades = 101.0f; }, 749, "The propeller or rotor of engine 1"},
      {"no blades on a rotor driven through the shaft",
       [](veh_struct& v) {
         // Only the thrust points go up, so the second rotor has no engine of its own, and its
         // blade count is left unset. Messages count engines from 1, which makes index 1 "engine
         // 2".
         v.num_thrustpoints = 2;
         // The second blade set needs elements and a chord, or an earlier wing check such as 741
         // would fire instead of 749.
         v.wing[1]          = v.wing[0];
       },
       749, "The propeller or rotor of engine 2"},
      {"Gneg 0.005", [](veh_struct& v) { v.Gneg = 0.005f; }, 750, "You entered a negative load limit (Gneg)"},
      {"several failures: only the first is told",
       [](veh_struct& v) {
         // These three faults belong to checks 691, 750 and 742. The order of the assignments does
         // not matter; the check that runs first, 691, is the one reported.
         v.m_max   = 0.0f;
         v.Gneg    = 0.0f;
         v.max_CHT = 0.0f;
       },
       691, "You have entered a maximum weight of zero!"},
  };
  for (const Fails& c : cases) {
    SCOPED_TRACE(c.note);
    const AlertRecord a = fatal_of([&] { run(c.change); });
    EXPECT_STREQ(a.file, "IO_ACF");
    EXPECT_EQ(a.line, c.line);
    EXPECT_EQ(a.kind, ALERT_FATAL);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // first line begins with the expected text.
    EXPECT_EQ(a.l1.rfind(c.l1, 0), 0u) << a.l1;
    EXPECT_EQ(a.l4, L4);
  }
}

// Full texts of a check with three lines, and of the root-chord check whose third line names
// the wing (language text 1200 + slot; slot 8 is found first, the mirror of 9).
TEST_F(AcfCheck, LinesInFull) {
  AlertRecord a = fatal_of([] { run([](veh_struct& v) { v.m_empty = 0.0f; }); });
  EXPECT_EQ(a.l2, "This defies the immutable laws of physics!");
  EXPECT_EQ(a.l3, "Please do not defy the immutable laws of physics!");
  a = fatal_of([] { run([](veh_struct& v) { v.Vne_kts = 0.0f; }); });
  EXPECT_EQ(a.l2, "You need to change this or the plane will over-stress just sitting there!");
  // This check has no third line, and the field must come back empty rather than hold the text of
  // the alert before it.
  EXPECT_EQ(a.l3, "");
  stl.text[1208] = "Wing 1 left";
  a              = fatal_of([] {
    make_design(1);
    aim(1, PATH);
    // The chord is zeroed on the right half only. ACF_autoset carries it to slot 8, and without
    // that step the check would pass over 8 and name the wing by text 1209.
    veh[1].wing[9].Croot = 0.0f;
    ACF_autoset(1);
    stl.text[1208] = "Wing 1 left";
    ACF_check(1, 0);
  });
  EXPECT_EQ(a.l2, "You entered a wing with a root chord of zero! You cannot have a wing with zero chord! The wing is:");
  EXPECT_EQ(a.l3, "Wing 1 left");
}

TEST_F(AcfCheck, DesignsThatPass) {
  // Many rows are the near neighbour of a failing one: Vne and Gneg pass at 0.02 and fail at
  // 0.005, which places each limit between the two. Tightening a check by mistake shows up here,
  // loosening it in the failing table.
  const struct {
    const char*                      note;
    std::function<void(veh_struct&)> change;
  } cases[] = {
      {"the design as made", [](veh_struct&) {}},
      {"a single non-blank tail number", [](veh_struct& v) { TEXT_copy(v.tailnum, "X"); }},
      {"Vne 0.02", [](veh_struct& v) { v.Vne_kts = 0.02f; }},
      {"empty weight equal to the maximum", [](veh_struct& v) { v.m_empty = v.m_max; }},
      {"a glider with no throttle",
       [](veh_struct& v) {
         // With no engines or thrust points, the throttle and cylinder-head checks do not apply,
         // though the same zeros fail as 697 and 742 on the powered design.
         v.num_engines = v.num_thrustpoints = 0;
         v.throt_max_FWD                    = 0.0f;
         v.max_CHT                          = 0.0f;
       }},
      {"a jet without reverse and no reverse throttle",
       [](veh_struct& v) {
         make_jet(v);
         v.engn[0].num_blades = 0.0f;  // a jet has no blades to count
       }},
      {"no fuel: any split", [](veh_struct& v) { v.m_fuel_tot = 0.0f, v.tank_rat[1] = 0.2f; }},
      // Both bounds are allowed: in single precision 0.5 + 0.505 is 1.005 exactly, and
      // 0.5 + 0.495 is 0.995.
      {"tanks 0.5 and 0.504", [](veh_struct& v) { v.tank_rat[1] = 0.504f; }},
      {"tanks 0.5 and 0.505: the upper bound", [](veh_struct& v) { v.tank_rat[1] = 0.505f; }},
      {"tanks 0.5 and 0.495: the lower bound", [](veh_struct& v) { v.tank_rat[1] = 0.495f; }},
      {"engine 1's fixed-pitch propeller with two pitches: only engine 0's is tested",
       [](veh_struct& v) {
         v.num_engines = v.num_thrustpoints = 2;
         v.engn[1]                          = v.engn[0];
         // The copied pitch range with prop_type 0 is what fails as 723 on engine 0. The blade set
         // is copied as well, so that the second propeller has elements to pass check 741.
         v.engn[1].prop_type                = 0;
         v.wing[1]                          = v.wing[0];
       }},
      {"a disabled wing of no chord",
       [](veh_struct& v) {
         // At 0.04 ft the automatic values switch the wing off in spite of the part_eq set below,
         // so the root-chord check skips it.
         v.wing[20].semilen_SEG = 0.04f;
         v.part[20].part_eq     = 1;
         v.wing[20].Croot       = 0.0f;
       }},
      {"2.5 blades", [](veh_struct& v) { v.engn[0].num_blades = 2.5f; }},
      {"Gneg 0.02", [](veh_struct& v) { v.Gneg = 0.02f; }},
      {"flap 1 with its last detent", [](veh_struct& v) { v.wing[9].fla1[1] = 1, v.fla1_dn[0] = 30.0f; }},
      {"a body switched off with few points", [](veh_struct& v) { v.part[60].r_dim = 3; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    // A failed check surfaces as an exception out of run, so a row passes when none of the checks
    // raises an alert.
    EXPECT_NO_THROW(run(c.change));
  }
}
