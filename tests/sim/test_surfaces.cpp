// Tests of the augmentation, trim and surface stage: switches, blend
// weights, authority without hydraulics, travel rate, trims and jams.

#include <gtest/gtest.h>

#include "sim/autopilot.h"
#include "sim_test_support.h"

namespace {

class Surfaces : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::reset_sim();
    veh_struct& v = veh[0];
    v.manual_reversion_rat = 1.0f;
    v.elev_def_time = v.ailn_def_time = v.rudd_def_time = 0.0001f;
    v.min_trim_elev = v.max_trim_elev = v.min_trim_ailn = v.max_trim_ailn = v.min_trim_rudd = v.max_trim_rudd = 1.0f;
    // Both laws with gains of 1 on every term; blend from 50 to 150 kt.
    v.ASlo_the_V = v.ASlo_psi_V = v.ASlo_phi_V = 50.0f;
    v.AShi_the_V = v.AShi_psi_V = v.AShi_phi_V = 150.0f;
    v.ASlo_max_thedot = v.ASlo_max_psidot = v.ASlo_max_phidot = 10.0f;
    v.ASlo_thedot_k = v.ASlo_psidot_k = v.ASlo_phidot_k = 0.01f;
    v.AShi_max_G = 2.0f, v.AShi_G_k = 0.1f;
    v.AShi_max_beta = 5.0f, v.AShi_beta_k = 0.01f;
    v.AShi_max_phidot = 20.0f, v.AShi_phidot_k = 0.01f;
    mnw.prd_FM = 0.05f;
  }
  void TearDown() override { sim_test::reset_sim(); }
  ap_surface_input in_at(float kts) {
    ap_surface_input in;
    in.v_act_kts = kts;
    return in;
  }
};

TEST_F(Surfaces, StabilityTermsBySwitchAndSpeed) {
  flt[0].Q = 2.0f, flt[0].R = 3.0f, flt[0].P = 4.0f;
  ap_stability_trims_surfaces(0, in_at(50));
  EXPECT_EQ(mnw.AS_ptch, 0.0f);  // art_stab_on off: exactly 0
  EXPECT_EQ(mnw.AS_hdng, 0.0f);
  EXPECT_EQ(mnw.AS_roll, 0.0f);
  stg.art_stab_on = 1;
  ap_stability_trims_surfaces(0, in_at(50));  // low-speed law alone
  EXPECT_FLOAT_EQ(mnw.AS_ptch, -0.02f);       // (0 - 2) x 0.01
  EXPECT_FLOAT_EQ(mnw.AS_roll, -0.04f);
  EXPECT_EQ(mnw.AS_hdng, 0.0f);  // no yaw damper
  stg.yaw_damper_on = 1;
  ap_stability_trims_surfaces(0, in_at(50));
  EXPECT_FLOAT_EQ(mnw.AS_hdng, -0.03f);
  flt[0].onground_all = 1;  // yaw term off on the ground, the others stay
  ap_stability_trims_surfaces(0, in_at(50));
  EXPECT_EQ(mnw.AS_hdng, 0.0f);
  EXPECT_FLOAT_EQ(mnw.AS_ptch, -0.02f);
  flt[0].onground_all = 0;
  // 150 kt: high-speed law alone. Pitch (0 - g 1) x 0.1, roll (0 - 4) x 0.01.
  flt[0].g_nrml = 1.0f;
  ap_stability_trims_surfaces(0, in_at(150));
  EXPECT_FLOAT_EQ(mnw.AS_ptch, -0.1f);
  EXPECT_FLOAT_EQ(mnw.AS_roll, -0.04f);
  // Equal blend speeds: half of each law.
  veh[0].AShi_the_V = 50.0f;
  ap_stability_trims_surfaces(0, in_at(50));
  EXPECT_FLOAT_EQ(mnw.AS_ptch, 0.5f * -0.02f + 0.5f * -0.1f);
  // Below 5 kt the high-speed law fades out.
  ap_stability_trims_surfaces(0, in_at(2.5f));
  EXPECT_FLOAT_EQ(mnw.AS_ptch, 0.5f * -0.02f + 0.25f * -0.1f);
  // The stability failure zeroes all three; the gain 1/q scales them.
  ap_surface_input in = in_at(50);
  in.stab_gain        = 0.5f;
  ap_stability_trims_surfaces(0, in);
  EXPECT_FLOAT_EQ(mnw.AS_roll, -0.02f);
  flt[0].fail_stat[356] = FAIL_STAT_FAILED;
  ap_stability_trims_surfaces(0, in_at(50));
  EXPECT_EQ(mnw.AS_ptch, 0.0f);
  EXPECT_EQ(mnw.AS_roll, 0.0f);
  // The network's augmentation is left as it came.
  flt[0].fail_stat[356] = 0;
  net.getting_astab     = 1;
  mnw.AS_roll           = 0.7f;
  ap_stability_trims_surfaces(0, in_at(50));
  EXPECT_EQ(mnw.AS_roll, 0.7f);
}

TEST_F(Surfaces, AuthorityRateTrimsAndJams) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  // No hydraulics, manual reversion 0.2: full stick asks 0.2 plus the tab.
  v.manual_reversion_rat = 0.2f, v.elev_tab = 0.05f;
  mnw.YK_ptch            = 1.0f;
  ap_stability_trims_surfaces(0, in_at(100));
  EXPECT_FLOAT_EQ(f.FC_ptch, 0.25f);
  f.hyd_press[1] = 0.5f;  // 1.5 x 0.5 = 0.75
  ap_stability_trims_surfaces(0, in_at(100));
  EXPECT_FLOAT_EQ(f.FC_ptch, 0.8f);
  // Full travel in 1 s: at most 0.5 in a step of 0.5 s.
  v.elev_tab = 0, v.manual_reversion_rat = 1, f.FC_ptch = 0, v.elev_def_time = 1.0f, mnw.prd_FM = 0.5f;
  ap_stability_trims_surfaces(0, in_at(100));
  EXPECT_FLOAT_EQ(f.FC_ptch, 0.5f);
  // Trims: limits, failures, added to the positions (not for a flying stabiliser).
  v.elev_def_time = 0.0001f, mnw.prd_FM = 0.05f, mnw.YK_ptch = 0;
  f.FC_ptch = 0, f.elev_trim = 3.0f, f.ailn_trim = -3.0f, f.rudd_trim = 0.5f;
  v.max_trim_elev = 0.4f, v.min_trim_ailn = 0.3f;
  ap_stability_trims_surfaces(0, in_at(100));
  EXPECT_FLOAT_EQ(f.elev_trim, 0.4f);
  EXPECT_FLOAT_EQ(f.ailn_trim, -0.3f);
  EXPECT_FLOAT_EQ(f.FC_ptch, 0.4f);
  EXPECT_FLOAT_EQ(f.FC_roll, -0.3f);
  EXPECT_FLOAT_EQ(f.FC_hdng, 0.5f);
  v.flying_stab_EQ = 1, f.FC_ptch = 0;
  ap_stability_trims_surfaces(0, in_at(100));
  EXPECT_FLOAT_EQ(f.FC_ptch, 0.0f);
  f.fail_stat[333] = f.fail_stat[332] = f.fail_stat[334] = FAIL_STAT_FAILED;
  ap_stability_trims_surfaces(0, in_at(100));
  EXPECT_EQ(f.elev_trim, 0.0f);
  EXPECT_EQ(f.ailn_trim, 0.0f);
  EXPECT_EQ(f.rudd_trim, 0.0f);
  // Auto trim runs with the stick.
  std::fill(std::begin(f.fail_stat), std::end(f.fail_stat), 0);
  v.auto_trim_EQ = 1, mnw.YK_ptch = 1.0f, mnw.prd_FM = 1.0f;
  ap_stability_trims_surfaces(0, in_at(100));
  EXPECT_FLOAT_EQ(f.elev_trim, 0.1f);
  v.auto_trim_EQ = 0, f.elev_trim = 0, mnw.prd_FM = 0.05f;
  // Jams: one side blocked, the other free.
  struct {
    int    id;
    float* yoke;
    float* pos;
    float  ask, got;
  } jams[] = {{328, &mnw.YK_ptch, &f.FC_ptch, 1, 0},  {328, &mnw.YK_ptch, &f.FC_ptch, -1, -1},
              {329, &mnw.YK_ptch, &f.FC_ptch, -1, 0}, {326, &mnw.YK_roll, &f.FC_roll, -1, 0},
              {327, &mnw.YK_roll, &f.FC_roll, 1, 0},  {330, &mnw.YK_hdng, &f.FC_hdng, -1, 0},
              {331, &mnw.YK_hdng, &f.FC_hdng, 1, 0},  {331, &mnw.YK_hdng, &f.FC_hdng, -1, -1}};
  for (auto& j : jams) {
    mnw.YK_ptch = mnw.YK_roll = mnw.YK_hdng = 0;
    f.rudd_trim = f.ailn_trim = f.elev_trim = 0;
    std::fill(std::begin(f.fail_stat), std::end(f.fail_stat), 0);
    f.fail_stat[j.id] = FAIL_STAT_FAILED;
    *j.yoke           = j.ask;
    ap_stability_trims_surfaces(0, in_at(100));
    EXPECT_FLOAT_EQ(*j.pos, j.got) << j.id << " " << j.ask;
  }
  // The network's surface positions are left alone.
  std::fill(std::begin(f.fail_stat), std::end(f.fail_stat), 0);
  net.getting_flightcons = 1, f.FC_roll = 0.33f, mnw.YK_roll = 1;
  ap_stability_trims_surfaces(0, in_at(100));
  EXPECT_FLOAT_EQ(f.FC_roll, 0.33f);
}


// A surface with a slow travel and a trim larger than one step's travel:
// with no demand it stands at the trim, step after step; a demand moves it
// from there at the travel rate, the trim kept on top.
TEST_F(Surfaces, TrimLargerThanOneStepStandsStill) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  v.elev_def_time = v.ailn_def_time = v.rudd_def_time = 1.5f;  // 0.0111 per step of 1/60 s
  mnw.prd_FM                                          = 1.0f / 60.0f;
  struct {
    float *trim, *pos, *yoke;
  } axes[] = {{&f.elev_trim, &f.FC_ptch, &mnw.YK_ptch},
              {&f.ailn_trim, &f.FC_roll, &mnw.YK_roll},
              {&f.rudd_trim, &f.FC_hdng, &mnw.YK_hdng}};
  for (auto& a : axes) {
    f.elev_trim = f.ailn_trim = f.rudd_trim = 0;
    f.FC_ptch = f.FC_roll = f.FC_hdng = 0;
    mnw.YK_ptch = mnw.YK_roll = mnw.YK_hdng = 0;
    *a.trim = 0.1f;
    *a.pos  = 0.1f;
    for (int i = 0; i < 120; i++) ap_stability_trims_surfaces(0, in_at(100));
    EXPECT_FLOAT_EQ(*a.pos, 0.1f);
    *a.yoke = -1.0f;
    for (int i = 0; i < 30; i++) ap_stability_trims_surfaces(0, in_at(100));
    EXPECT_NEAR(*a.pos, 0.1f - 30.0f / 90.0f, 1e-4f);  // half a second of a 1.5-s travel
  }
}

}  // namespace
