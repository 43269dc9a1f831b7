// The automatic design values: each case changes the small design of acf_test_support.h, runs
// the automatic values and checks what they derive. Expected numbers are worked by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "acf_test_support.h"
#include "aircraft/IO_ACF.h"

using namespace acf_test;

namespace {

// Runs ACF_autoset on global aircraft records and compares single fields with figures worked out
// beforehand. The table test fills slot 2 afresh for each row, lets the row's change edit it,
// derives the values and hands the record to the row's expect. The panel test works on slot 0, the
// user's aircraft, and then on slot 1 to show that the panel rules stop there. Since veh and nav
// outlive a test, the fixture resets the records before and after it, and the table loop does so
// again between rows.
class Autoset : public ::testing::Test {
 protected:
  void SetUp() override { reset_aircraft_records(); }
  void TearDown() override { reset_aircraft_records(); }
};

// A twin: engine 0 right of the centre line, engine 1 left, first pylons present on both.
void make_twin(veh_struct& v) {
  v.num_engines      = 2;
  // Pylons and nacelles past the last thrust point are switched off by the automatic values, so
  // this count must be 2 for pylon 41 to survive.
  v.num_thrustpoints = 2;
  v.engn[1]          = v.engn[0];
  v.wing[1]          = v.wing[0];
  v.part[0].part_x = 6.0f, v.part[0].part_y = 1.0f, v.part[0].part_z = 4.0f;
  // Engine 1 is deliberately not the exact mirror of engine 0, so a pylon placed from its engine
  // can be told from one whose own x was merely negated.
  v.part[1].part_x = -6.5f, v.part[1].part_y = 1.5f, v.part[1].part_z = 4.5f;
  // The master pylon: 1 ft outboard, 2 ft up and 3 ft aft of engine 0.
  v.part[40].part_x = 7.0f, v.part[40].part_y = 3.0f, v.part[40].part_z = 7.0f;
  // Slot 41 gets a size but no position here; the position that the cases read has to come from
  // the mirroring.
  for (int s : {40, 41}) {
    v.part[s].part_eq     = 1;
    v.wing[s].semilen_SEG = 2.0f;
    v.wing[s].els         = 1;
    v.wing[s].Croot = v.wing[s].Ctip = 1.0f;
  }
}

}  // namespace

// One row of the table: change edits the fresh design before the automatic values run, and expect
// reads the result through a const reference, so it cannot alter what it checks. The note appears
// in the trace of a failure.
struct AutosetCase {
  const char*                            note;
  std::function<void(veh_struct&)>       change;
  std::function<void(const veh_struct&)> expect;
};

TEST_F(Autoset, Cases) {
  const AutosetCase cases[] = {
      {"a wing half of 0.04 ft is not there, whatever the file says",
       [](veh_struct& v) { v.wing[9].semilen_SEG = 0.04f, v.part[9].part_eq = 1; },
       [](const veh_struct& v) { EXPECT_EQ(v.part[9].part_eq, 0); }},
      {"one of 0.06 ft is", [](veh_struct& v) { v.wing[9].semilen_SEG = 0.06f, v.part[9].part_eq = 0; },
       [](const veh_struct& v) {
         // Both length cases set part_eq to the opposite of the result they want, so a pass shows
         // that the length decides. Absent at 0.04 and present at 0.06 puts the limit between the
         // two.
         EXPECT_EQ(v.part[9].part_eq, 1);
         EXPECT_EQ(v.wing[8].semilen_SEG, 0.06f);  // the left half takes the mirrored length
       }},
      {"the left half mirrors the right: position negated, planform and surfaces copied", [](veh_struct&) {},
       [](const veh_struct& v) {
         // Slot 9 is the right half and slot 8 its left partner. The row changes nothing, so these
         // figures come from the right half that make_design fills in.
         EXPECT_EQ(v.part[8].part_x, -2.0f);
         EXPECT_EQ(v.part[8].part_z, 8.0f);
         EXPECT_EQ(v.wing[8].Croot, 5.3f);
         EXPECT_EQ(v.wing[8].ail1[3], 1);
         EXPECT_EQ(v.wing[8].is_left, 1);
         EXPECT_EQ(v.wing[8].lat_sign, -1.0f);
         EXPECT_EQ(v.wing[9].is_left, 0);
         EXPECT_EQ(v.wing[9].lat_sign, 1.0f);
       }},
      {"mirrored pylons of a twin: lateral offset negated, height and fore-aft the same", make_twin,
       [](const veh_struct& v) {
         EXPECT_EQ(v.part[41].part_eq, 1);
         // The master pylon's offset from engine 0 is 7 - 6 = 1, 3 - 1 = 2 and 7 - 4 = 3. The
         // lateral part changes sign and the sum is taken from engine 1; negating the master's own
         // x would give -7 instead.
         EXPECT_FLOAT_EQ(v.part[41].part_x, -7.5f);  // -6.5 - 1
         EXPECT_FLOAT_EQ(v.part[41].part_y, 3.5f);   // 1.5 + 2
         EXPECT_FLOAT_EQ(v.part[41].part_z, 7.5f);   // 4.5 + 3
         EXPECT_EQ(v.wing[41].is_left, 1);
         EXPECT_EQ(v.wing[40].is_left, 0);
         // Propeller blade sets follow the even/odd rule wherever their engines sit.
         EXPECT_EQ(v.wing[0].is_left, 1);
         EXPECT_EQ(v.wing[1].is_left, 0);
       }},
      {"an engine at x = 0 counts as right: its pylon is not mirrored",
       [](veh_struct& v) {
         make_twin(v);
         // With the engine counted as right, the offset of 1 keeps its sign and gives 0 + 1 = 1; a
         // mirrored pylon would land at -1.
         v.part[1].part_x = 0.0f;
       },
       [](const veh_struct& v) { EXPECT_FLOAT_EQ(v.part[41].part_x, 1.0f); }},
      {"with 2 thrust points the nacelles and pylons of engines 2 to 7 go",
       [](veh_struct& v) {
         make_twin(v);
         // Engine e has its pylons in slots 40 + e and 48 + e and its nacelle in 77 + e. All are
         // switched on, the pylons with a length well over the presence limit, so whatever is off
         // afterwards went because of the thrust point count.
         for (int s = 40; s < 56; ++s) v.part[s].part_eq = 1, v.wing[s].semilen_SEG = 2.0f;
         for (int s = 77; s < 85; ++s) v.part[s].part_eq = 1;
       },
       [](const veh_struct& v) {
         for (int s : {40, 41, 48, 49, 77, 78}) EXPECT_EQ(v.part[s].part_eq, 1) << s;
         for (int s = 42; s < 48; ++s) EXPECT_EQ(v.part[s].part_eq, 0) << s;
         for (int s = 50; s < 56; ++s) EXPECT_EQ(v.part[s].part_eq, 0) << s;
         for (int s = 79; s < 85; ++s) EXPECT_EQ(v.part[s].part_eq, 0) << s;
         EXPECT_FLOAT_EQ(v.part[78].part_x, -6.5f);  // nacelles sit on their engines
       }},
      {"ailerons on elements 2 and 3 of 4 span 2 to 4; no spoilers give 10 and 0", [](veh_struct&) {},
       [](const veh_struct& v) {
         // Elements count from 0, so the span starts at 2 and ends at 3 + 1 = 4. With no element
         // marked, the start of 10 lies above the end of 0, which makes the span empty.
         EXPECT_EQ(v.wing[9].ail1_elR, 2.0f);
         EXPECT_EQ(v.wing[9].ail1_elT, 4.0f);
         EXPECT_EQ(v.wing[9].spo1_elR, 10.0f);
         EXPECT_EQ(v.wing[9].spo1_elT, 0.0f);
       }},
      {"rectangular wing, 60 degrees of sweep: mac is the chord, el_s = 16 * 4 * cos 60 / 4 = 8",
       [](veh_struct& v) {
         // Sweep shortens the 16 ft half to 16 * cos 60 = 8 ft, or 2 ft for each of the 4
         // elements; times the 4 ft chord that is 8. The element length ignores sweep and stays 16
         // / 4 = 4.
         veh_wing_struct& w = v.wing[9];
         w.Croot = w.Ctip = 4.0f;
         w.semilen_SEG    = 16.0f;
         w.sweep1         = 60.0f;
       },
       [](const veh_struct& v) {
         for (int el = 0; el < 4; ++el) {
           EXPECT_FLOAT_EQ(v.wing[9].mac[el], 4.0f);
           EXPECT_NEAR(v.wing[9].el_s[el], 8.0f, 1e-5f);
         }
         EXPECT_EQ(v.wing[9].element_len, 4.0f);
         EXPECT_EQ(v.part[9].s_dim, 8);
         EXPECT_EQ(v.part[9].r_dim, 14);
       }},
      {"tapered element 0 of 4: cr 5.3, ct 4.9, mac = 2/3 (10.2 - 25.97/10.2)", [](veh_struct&) {},
       [](const veh_struct& v) { EXPECT_NEAR(v.wing[9].mac[0], 5.1026f, 1e-4f); }},
      {"a present wing of no elements keeps its element values",
       [](veh_struct& v) {
         // The 1.25 and 2.5 are planted so that any recalculation would show. The aileron span is
         // still worked out, and with no elements to look at it takes its empty start of 10.
         v.wing[9].els         = 0;
         v.wing[9].mac[0]      = 1.25f;
         v.wing[9].element_len = 2.5f;
       },
       [](const veh_struct& v) {
         EXPECT_EQ(v.wing[9].mac[0], 1.25f);
         EXPECT_EQ(v.wing[9].element_len, 2.5f);
         EXPECT_EQ(v.wing[9].ail1_elR, 10.0f);
       }},
      {"two steering legs at the same distance fore and aft: the first steers",
       [](veh_struct& v) {
         for (int g : {2, 3, 4}) v.gear[g].gear_type = 1, v.gear[g].steers = 1;
         // Distance counts without its sign: 0, 3 and 3. Leg 2 comes first but is nearest, and leg
         // 4 only equals leg 3, so a later leg must be strictly farther to take over.
         v.gear[2].gear_z = 0.0f, v.gear[3].gear_z = -3.0f, v.gear[4].gear_z = 3.0f;
       },
       [](const veh_struct& v) {
         EXPECT_EQ(v.gear_steer_EN, 3);
         EXPECT_EQ(v.gear_EQ, 1);
       }},
      {"the farther steering leg wins",
       [](veh_struct& v) {
         for (int g : {3, 4}) v.gear[g].gear_type = 1, v.gear[g].steers = 1;
         v.gear[3].gear_z = -3.0f, v.gear[4].gear_z = 4.0f;
       },
       [](const veh_struct& v) { EXPECT_EQ(v.gear_steer_EN, 4); }},
      {"gear fairing at the foot of a leg 3 ft long, 30 degrees out, extended",
       [](veh_struct& v) {
         veh_gear_struct& g = v.gear[1];
         g.gear_type = 1, g.gear_x = 2.0f, g.gear_y = -1.0f, g.gear_z = 5.0f, g.leg_len = 3.0f, g.latE = 30.0f;
         // Planted as 0 to show that the leg is put at full extension, with latN taking the
         // extended angle latE, before the fairing is placed at its foot.
         g.dep_rat = 0.0f;
       },
       [](const veh_struct& v) {
         EXPECT_EQ(v.gear[1].dep_rat, 1.0f);
         EXPECT_EQ(v.gear[1].latN, 30.0f);
         EXPECT_NEAR(v.part[86].part_x, 3.5f, 1e-5f);        // 2 + 3 sin 30
         EXPECT_NEAR(v.part[86].part_y, -3.598076f, 1e-5f);  // -1 - 3 cos 30
         EXPECT_NEAR(v.part[86].part_z, 5.0f, 1e-5f);
       }},
      {"a tail number of 8 characters keeps its first 6", [](veh_struct& v) { TEXT_copy(v.tailnum, "ABCDEFGH"); },
       [](const veh_struct& v) { EXPECT_STREQ(v.tailnum, "ABCDEF"); }},
      {"SFC_max of exactly 0 takes the idle figure; 0.0001 stays",
       [](veh_struct& v) {
         // Only entry 0 of SFC_max is given a value. Entry 1 is left at zero and so picks up this
         // engine's idle figure.
         v.engn[1].SFC_idle = 0.5f;
         v.SFC_max[0]       = 0.0001f;
       },
       [](const veh_struct& v) {
         EXPECT_EQ(v.SFC_max[0], 0.0001f);
         EXPECT_EQ(v.SFC_max[1], 0.5f);
       }},
      {"gear_pumps 0.5 becomes 1; 3 stays", [](veh_struct& v) { v.gear_pumps = 0.5f, v.flap_pumps = 3.0f; },
       [](const veh_struct& v) {
         EXPECT_EQ(v.gear_pumps, 1.0f);
         EXPECT_EQ(v.flap_pumps, 3.0f);
       }},
      {"right rudders follow the left until assigned; autopilot and governor defaults",
       [](veh_struct& v) { v.rud1_lft = 25.0f, v.custom_FADEC = 1, v.fadec_del = 0.5f; },
       [](const veh_struct& v) {
         EXPECT_EQ(v.rud1_rgt, 25.0f);
         // The flag records that the right rudders now have values, so by the rule in the note a
         // later run leaves them alone.
         EXPECT_EQ(v.rgt_ruds_assigned, 1);
         EXPECT_EQ(v.ott_phi_deg_off_for_full_def, 60.0f);
         EXPECT_EQ(v.fadec_del, 0.5f);
         EXPECT_EQ(v.hydraulic_eng_sel, 1);
       }},
      {"flaps, slats and a rear wing's reversed controls",
       [](veh_struct& v) {
         v.wing[9].fla1[0] = 1;
         v.wing[9].slat[1] = 1;
         // z grows aft, and the root quarter chord lies at 8 + 1.325 = 9.325. A centre of gravity
         // at 11 is behind it, which sets rev_con on this wing.
         v.cgZ             = 11.0f;  // behind 8 + 5.3 * 0.25
       },
       [](const veh_struct& v) {
         EXPECT_EQ(v.flap_EQ, 1);
         EXPECT_EQ(v.slat_EQ, 1);
         EXPECT_EQ(v.wing[9].rev_con, 1);
       }},
      {"rotor flags: a tail rotor and a collective on thrust point 1",
       [](veh_struct& v) {
         // Only the thrust points are raised, not the engines, so the rotor at index 1 is found by
         // thrust point. collective_en holds that index, not a count.
         v.num_thrustpoints  = 2;
         v.engn[0].prop_type = 5;
         v.engn[1].prop_type = 3;
       },
       [](const veh_struct& v) {
         EXPECT_EQ(v.tailrotor_EQ, 1);
         EXPECT_EQ(v.collective_EQ, 1);
         EXPECT_EQ(v.collective_en, 1);
       }},
      {"a jet's nacelle has no drag of its own",
       [](veh_struct& v) {
         v.engn[0].engn_type = 4;
         v.part[77].cd       = 0.3f;
         // Both nacelles start with drag, but only engine 0 is made a jet, so 78 must keep its
         // 0.3.
         v.part[78].cd       = 0.3f;
       },
       [](const veh_struct& v) {
         EXPECT_EQ(v.part[77].cd, 0.0f);
         EXPECT_EQ(v.part[78].cd, 0.3f);
       }},
  };
  for (const AutosetCase& c : cases) {
    SCOPED_TRACE(c.note);
    // Without this reset, fields set by one row would leak into the next, since make_design works
    // on the same global slot.
    reset_aircraft_records();
    make_design(2);
    c.change(veh[2]);
    ACF_autoset(2);
    c.expect(veh[2]);
  }
}

// The user's panel decides some equipment: flags set by any matching slot, lever centres as
// means, and the orbiter display adding its three elements in the last slots.
TEST_F(Autoset, PanelEquipmentOfTheUsersAircraft) {
  make_design(0);
  veh_struct& v = veh[0];
  v.has_radar   = 1;                         // cleared: no radar on this panel
  v.beacon_EQ   = 1;                         // kept: not cleared first
  v.ins_type[3] = 557, v.ins_x[3] = 100.0f;  // an HSI
  v.ins_type[4] = 133, v.ins_x[4] = 200.0f;  // two throttles
  v.ins_type[5] = 134, v.ins_x[5] = 300.0f;
  v.ins_type[6]  = 524;  // vacuum horizon
  // The three added elements are placed from this one: y 500 + 70 and 500 - 70 for the first two,
  // then x 400 - 60 and y 500 - 10 for the third. They fill the panel from slot 299 downwards.
  v.ins_type[10] = 230, v.ins_x[10] = 400.0f, v.ins_y[10] = 500.0f;
  ACF_autoset(0);
  EXPECT_EQ(v.has_hsi, 1);
  EXPECT_EQ(v.has_hdg_set, 1);
  EXPECT_EQ(v.has_radar, 0);
  EXPECT_EQ(v.beacon_EQ, 1);
  EXPECT_EQ(v.thro_x_ctr, 250.0f);
  // No propeller lever is on this panel, and a mean over no levers has to come out as 0.
  EXPECT_EQ(v.prop_x_ctr, 0.0f);
  // The vacuum horizon in slot 6 clears the electric flag for otto_ah, while nothing on this panel
  // clears the one for otto_dg.
  EXPECT_EQ(nav.otto_ah_is_elec, 0);
  EXPECT_EQ(nav.otto_dg_is_elec, 1);
  EXPECT_EQ(v.ins_type[299], 236);
  EXPECT_EQ(v.ins_y[299], 570.0f);
  EXPECT_EQ(v.ins_type[298], 246);
  EXPECT_EQ(v.ins_y[298], 430.0f);
  EXPECT_EQ(v.ins_type[297], 252);
  EXPECT_EQ(v.ins_x[297], 340.0f);
  EXPECT_EQ(v.ins_y[297], 490.0f);
  EXPECT_EQ(v.ins_size[297], 1.0f);

  // Another slot's panel is left alone.
  make_design(1);
  // Under the rules of slot 0 this flag would be cleared and the HSI below would set has_hsi, so
  // both fields reveal whether the panel was read. nav is shared by all aircraft, so a run for
  // slot 1 must not overwrite it either.
  veh[1].has_radar    = 1;
  veh[1].ins_type[3]  = 557;
  nav.otto_ah_is_elec = 0;
  ACF_autoset(1);
  EXPECT_EQ(veh[1].has_radar, 1);
  EXPECT_EQ(veh[1].has_hsi, 0);
  EXPECT_EQ(nav.otto_ah_is_elec, 0);
}
