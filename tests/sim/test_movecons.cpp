// Tests of the moving parts: breakout, ailerons, spoilers, elevators,
// flaps, stabiliser trim, sweep, actuators with and without power, gear,
// doors, throttles, vectors and the dumped incidence lines.

#include <gtest/gtest.h>

#include <sstream>

#include "models/pln_movecons.h"
#include "sim_test_support.h"

namespace {

class MoveCons : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::reset_sim();
    veh_struct& v = veh[0];
    // A right wing (slot 10) and a left wing (slot 11), an aft stabiliser (18).
    for (int w : {10, 11, 18}) {
      v.part[w].part_eq      = 1;
      v.wing[w].els          = 2;
      v.wing[w].is_left      = w == 11;
      v.wing[w].lat_sign     = w == 11 ? -1.0f : 1.0f;
      v.wing[w].dihed1       = 5.0f;
      v.wing[w].sweep1       = 10.0f;
    }
    v.part[18].part_z = 5.0f;
    v.part[10].part_z = v.part[11].part_z = -0.5f;
    v.wing[10].Croot = v.wing[11].Croot = 1.0f;
    v.ail1_up = 20, v.ail1_dn = 15, v.ail2_up = 20, v.ail2_dn = 15;
    v.ail1_vmax = v.ail2_vmax = v.spo1_vmax = v.spo2_vmax = 999;
    v.elv1_up = 25, v.elv1_dn = 20;
    v.rud1_lft = v.rud1_rgt = 30;
    v.flap_detents = 3;
    const float det[4] = {0, 10, 20, 40};
    for (int i = 0; i < 4; i++) v.fla1_dn[i] = det[i];
    mnw.prd_FM = 0.05f;
  }
  void TearDown() override { sim_test::reset_sim(); }
  void power_on() {
    stg.battery             = 1;
    flt[0].engn[0].bat_volt = 1.0f;
  }
};

TEST(Breakout, Table) {
  struct {
    float in, out;
  } cases[] = {{-1, -1}, {-0.75f, -0.5f}, {-0.5f, 0}, {0, 0}, {0.5f, 0}, {0.75f, 0.5f}, {1, 1}};
  for (auto& c : cases) {
    float x = c.in;
    breakout(&x);
    EXPECT_FLOAT_EQ(x, c.out) << c.in;
  }
}

TEST_F(MoveCons, AileronsSpoilersElevatorsRudders) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  f.FC_roll     = 1.0f;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.wing[10].ail1_def, 20.0f);   // right wing up by its up travel
  EXPECT_FLOAT_EQ(f.wing[11].ail1_def, -15.0f);  // left wing down
  // Flap handle at 1 with ail1_flaps 10: both droop by 10 more, within the limits.
  v.ail1_flaps     = 10;
  f.handle_rat_act = 1.0f;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.wing[10].ail1_def, 10.0f);
  EXPECT_FLOAT_EQ(f.wing[11].ail1_def, -15.0f);  // -25 limited at -(max(15, 10) + 0)
  v.ail1_flaps = 0, f.handle_rat_act = 0;
  // Lock-out above ail1_vmax; aileron-2 goes on.
  v.ail1_vmax = 100, f.ind_v_kts[0] = 120;
  update_def_angles(0);
  EXPECT_EQ(f.wing[10].ail1_def, 0.0f);
  EXPECT_FLOAT_EQ(f.wing[10].ail2_def, 20.0f);
  f.ind_v_kts[0] = 0;
  // Roll spoiler from 0.2: nothing at 0.2, full at 1, never negative.
  v.roll_to_eng_spo1 = 0.2f, v.spo1_up = 40;
  struct {
    float roll, right, left;
  } spo[] = {{0.2f, 0, 0}, {1.0f, 40, 0}, {0.6f, 20, 0}, {-1.0f, 0, 40}};
  for (auto& c : spo) {
    f.FC_roll = c.roll;
    update_def_angles(0);
    EXPECT_FLOAT_EQ(f.wing[10].spo1_def, c.right) << c.roll;
    EXPECT_FLOAT_EQ(f.wing[11].spo1_def, c.left) << c.roll;
  }
  // A spoiler that starts at full roll (range 0) never rises.
  v.roll_to_eng_spo1 = 1.0f, f.FC_roll = 1.0f;
  update_def_angles(0);
  EXPECT_EQ(f.wing[10].spo1_def, 0.0f);
  f.FC_roll = 0;
  // Elevators: positive pitch raises them; rev_con reverses and swaps the limits.
  f.FC_ptch = 1.0f;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.wing[18].elv1_def, 25.0f);
  f.FC_ptch = -1.0f;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.wing[18].elv1_def, -20.0f);
  v.wing[18].rev_con = 1;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.wing[18].elv1_def, 20.0f);  // -(-1 x 20), within -25..20
  v.wing[18].rev_con = 0, f.FC_ptch = 0;
  // Rudder on a right surface with positive dihedral: yaw right gives -q x rgt.
  f.FC_hdng = 0.5f;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.wing[10].rud1_def, -15.0f);
  // The second control set replaces its own axis only.
  f.FC_hdng = 0, f.FC_roll = 0.5f;
  mnw.JF_roll2 = 1, mnw.YK_roll2 = -1.0f;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.wing[10].ail1_def, 10.0f);
  EXPECT_FLOAT_EQ(f.wing[10].ail2_def, -15.0f);
}

TEST_F(MoveCons, FlapsTrimSweepAndElementIncidence) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  f.fla1_rat    = 0.5f;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.wing[10].fla1_def, 20.0f);  // only the first and last detents enter
  v.flap1_roll = 30, f.FC_roll = 1.0f;          // mixing, never beyond 0..40
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.wing[10].fla1_def, 0.0f);   // 20 - 30, limited
  EXPECT_FLOAT_EQ(f.wing[11].fla1_def, 40.0f);  // 20 + 30, limited
  v.flap1_roll = 0, f.FC_roll = 0;
  f.fail_stat[335] = FAIL_STAT_FAILED;  // left flaps held at 0
  update_def_angles(0);
  EXPECT_EQ(f.wing[11].fla1_def, 0.0f);
  EXPECT_FLOAT_EQ(f.wing[10].fla1_def, 20.0f);
  f.fail_stat[335] = 0;
  // Stabiliser trim: elev_trim -1, min 1, dn 5: +5 aft, -up forward.
  v.min_trim_elev = 1, v.hstb_trim_dn = 5, v.hstb_trim_up = 3;
  v.wing[18].inc_trim[0] = v.wing[18].inc_trim[1] = 1;
  v.part[10].part_eq = v.part[11].part_eq = 0;
  f.elev_trim        = -1.0f;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.stab_def, 5.0f);
  EXPECT_FLOAT_EQ(f.wing[18].elem_inc_inc[1], 5.0f);
  v.part[18].part_z = -5.0f;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.stab_def, -3.0f);
  v.min_trim_elev = 0;  // a zero trim range gives no trim
  update_def_angles(0);
  EXPECT_EQ(f.stab_def, 0.0f);
  v.part[18].part_z = 5.0f, f.elev_trim = 0;
  // The element turns with its elevator (previous call's deflection, sign
  // reversed) and the stabiliser increment with speed.
  v.wing[18].inc_elv1[0] = 1;
  f.FC_ptch              = 1.0f;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.wing[18].elem_inc_inc[0], 0.0f);  // deflection of the call before: 0
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.wing[18].elem_inc_inc[0], -25.0f);
  // Sweep the short way through 180.
  v.part[10].part_eq = 1;
  v.wing[10].varsweep = 1, v.wing[10].sweep1 = 170, v.wing[10].sweep2 = -170;
  f.swdi_rat          = 0.5f;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(v.wing[10].sweepnow, 180.0f);
  EXPECT_NEAR(f.wing[10].cos_act_sweep, -1.0f, 1e-6);
}

TEST_F(MoveCons, ActuatorsNeedPower) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  v.varsweep_EQ = 1, v.vect_EQ = 1, v.vect_rate = 0.5f;
  f.swdi_rqst = f.vect_rqst = f.sbrk_rqst = 1.0f;
  f.FC_roll                             = 1.0f;
  update_def_angles(0);
  EXPECT_EQ(f.swdi_rat, 0.0f);
  EXPECT_EQ(f.vect_rat, 0.0f);
  EXPECT_EQ(f.sbrk_rat, 0.0f);
  EXPECT_FLOAT_EQ(f.wing[10].ail1_def, 20.0f);  // the surfaces still follow
  power_on();
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.swdi_rat, 0.005f);  // 0.1 per second
  EXPECT_FLOAT_EQ(f.vect_rat, 0.025f);
  EXPECT_FLOAT_EQ(f.sbrk_rat, 0.15f);  // first-order lag 3 per second
}

TEST_F(MoveCons, GearDoorsAndPanels) {
  veh_struct& v   = veh[0];
  flt_struct& f   = flt[0];
  v.gear_retract  = 1;
  v.gear[0].gear_type = 1, v.gear[0].cyc_time = 6, v.gear[0].leg_len = 1.5f;
  v.gear[1].gear_type = 1, v.gear[1].cyc_time = 6, v.gear[1].gear_z = 4;
  f.gear_handle       = 1;
  // Full travel in 4 to 12 s, always within 0..1.
  mnw.totl_time = 0;
  float t       = 0;
  while (v.gear[0].dep_rat < 1.0f && t < 20) {
    update_def_angles(0);
    EXPECT_GE(v.gear[0].dep_rat, 0.0f);
    EXPECT_LE(v.gear[0].dep_rat, 1.0f);
    t += mnw.prd_FM, mnw.totl_time += mnw.prd_FM;
  }
  EXPECT_GE(t, 4.0f - 0.06f);
  EXPECT_LE(t, 12.0f + 0.06f);
  // Extended, straight legs: the tyre hangs straight down.
  EXPECT_FLOAT_EQ(v.gear[0].x_nodef, 0.0f);
  EXPECT_FLOAT_EQ(v.gear[0].z_nodef, 0.0f);
  EXPECT_FLOAT_EQ(v.gear[0].y_nodef, -1.5f);
  EXPECT_NEAR(f.gear[0].gear_the, -90.0f, 1e-4);
  // A cycle time of 0 travels at once.
  v.gear[0].cyc_time = 0, f.gear_handle = 0;
  update_def_angles(0);
  EXPECT_EQ(v.gear[0].dep_rat, 0.0f);
  // Failure 341 + g freezes one gear.
  f.gear_handle = 1, f.fail_stat[341] = FAIL_STAT_FAILED;
  update_def_angles(0);
  EXPECT_EQ(v.gear[0].dep_rat, 0.0f);
  f.fail_stat[341] = 0;
  v.gear_retract   = 0;  // the doors follow the nearest gear (gear 1 at z 4)
  v.door[0].type = 3, v.door[0].ret_ang = 0, v.door[0].ext_ang = 90, v.door[0].xyz[2] = 3.5f;
  v.door[1].type = 1, v.door[1].ret_ang = 0, v.door[1].ext_ang = 90;
  struct {
    float dep, door3, door1;
  } doors[] = {{0, 0, 0}, {1, 0, 90}, {0.05f, 45, 22.5f}, {0.95f, 45, 90}, {0.5f, 90, 90}, {0.2f, 90, 90}};
  for (auto& c : doors) {
    v.gear[0].dep_rat = v.gear[1].dep_rat = c.dep;
    update_def_angles(0);
    EXPECT_NEAR(v.door[0].ang_now, c.door3, 1e-3) << c.dep;
    EXPECT_NEAR(v.door[1].ang_now, c.door1, 1e-3) << c.dep;
  }
  v.sbrk[0].type = 1, v.sbrk[0].ext_ang = 60, f.sbrk_rat = 0.5f;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(v.sbrk[0].ang_now, 30.0f);
}

TEST_F(MoveCons, ThrottlesBurnersAndVectors) {
  veh_struct& v       = veh[0];
  flt_struct& f       = flt[0];
  v.num_engines       = 2, v.num_thrustpoints = 2;
  v.engn[0].engn_type = v.engn[1].engn_type = 4;
  v.throt_time_jet = 5, v.throt_max_FWD = 1;
  f.engn[0].thro_ref = 1.0f, f.engn[1].thro_ref = 1.0f;
  mnw.prd_FM         = 1.0f;
  stg.jet_sync_mode  = 1;
  stg.fadec_on[0] = stg.fadec_on[1] = 1;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.engn[0].thro_use, 0.2f);  // 0.2 a second
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.engn[0].thro_use, 0.4f);
  f.engn[0].thro_ref = 0.0f;  // back: at once
  update_def_angles(0);
  EXPECT_EQ(f.engn[0].thro_use, 0.0f);
  // Engine sync: the second engine's request is pulled within 0.015 of the first.
  stg.jet_sync_mode  = 0;
  f.engn[0].thro_ref = 0.5f, f.engn[0].thro_use = 0.5f, f.engn[1].thro_ref = 0.6f, f.engn[1].thro_use = 0.5f;
  v.throt_time_jet   = 0;  // a spool time of 0 follows the lever at once
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.engn[0].thro_use, 0.5f);
  EXPECT_FLOAT_EQ(f.engn[1].thro_use, 0.515f);
  // A FADEC switched off loses 0.03 of throttle.
  stg.fadec_on[0] = 0;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.engn[0].thro_use, 0.47f);
  stg.fadec_on[0] = 1;
  // Afterburner: 0.5 a second towards on.
  f.engn[0].burner_on = 1;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.engn[0].burner_rat, 0.5f);
  // Vector ratio 0.5 of 0..90: vert_init + 45 for a point that turns with it.
  mnw.prd_FM = 0.05f;
  v.vect_max_nace = 90, f.vect_rat = 0.5f, v.engn[0].vert_init = 5, v.engn[1].vert_init = 5;
  v.wing[0].inc_vect[0] = 1;
  update_def_angles(0);
  EXPECT_FLOAT_EQ(f.engn[0].vert_nace_vector, 50.0f);
  EXPECT_FLOAT_EQ(f.engn[1].vert_nace_vector, 5.0f);
}

TEST_F(MoveCons, DumpedIncidenceLinesForSlotZeroOnly) {
  veh_struct& v          = veh[0];
  v.wing[18].inc_elv1[0] = v.wing[18].inc_elv1[1] = 1;
  v.part[10].part_eq = v.part[11].part_eq = 0;
  TestTempDir dir;
  cyc.clear();
  cyc.close();
  cyc.clear();
  cyc.open(dir.path() + "Tolvik.out", true);
  stl.text[1218] = "Stab";
  mnw.cyc_out    = 1;
  update_def_angles(0);
  veh[1]         = veh[0];
  flt[1].FC_ptch = 1;
  update_def_angles(1);
  cyc.close();
  const std::string out = test_read_file(dir.path() + "Tolvik.out");
  EXPECT_NE(out.find("Stabelement # 0 incidence is being increased by    0.00 deg thanks to elevator-1."),
            std::string::npos)
      << out;
  size_t n = 0;
  for (size_t i = out.find("thanks"); i != std::string::npos; i = out.find("thanks", i + 1)) n++;
  EXPECT_EQ(n, 2u);  // two elements, one term each, slot 0 only
  cyc.clear();
  stl.text[1218].clear();
}

}  // namespace
