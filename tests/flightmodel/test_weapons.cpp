// Weapons in the flight model: the trigger's releases by kind, arming
// switch and fire mode (single missiles, pairs by mirror position, ripple,
// salvo), guns and their rounds, the bullet pool, an impact ending the step,
// the scenery box, the aerodynamics of carried and flying weapons (guidance,
// impact, fins and their sign, the carried-weapon dump), the rigid-body
// flight of released weapons, and ballistic drops and weathercocking.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/hl_types_env.h"
#include "devices/Hl_JOY.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/WPN.h"
#include "flightmodel/flight_test_support.h"
#include "flightmodel/quaternion.h"
#include "flightmodel/wind.h"
#include "platform/sys_test_seams.h"
#include "render/puffs.h"
#include "support/test_support.h"

namespace weapons_test {

using namespace flight_test;

constexpr float kG = 9.8f;

class Weapons : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    reset_flight_records();
    stop_fire();
    JOY_test_reset();
    in_single_fire();  // forget the last edge
    WPN_test_reset();
    vec_bro.clear();
    con.g          = kG;
    stg.num_acf    = 1;
    stg.gun_armed = stg.roc_armed = stg.mis_armed = stg.bom_armed = 0;
    stg.fire_mode = stg.fire_rate = 0;
    stg.p_targ                    = 1;
    wind.final_X_msc = wind.final_Y_msc = wind.final_Z_msc = 0.0f;
    // A region 200 km square around the origin: nothing near its border.
    env.reg_x1_mtr = env.reg_z1_mtr = -100000.0f;
    env.reg_x2_mtr = env.reg_z2_mtr = 100000.0f;
    mnw.prd_FM                      = 0.01f;
    mnw.totl_time                   = 100.0f;
    // A standard day at sea level.
    con.sl_P_pas = 101325.0f;
    con.sl_T_cel = 15.0f;
    PUFF_test_record(true);
  }
  void TearDown() override {
    stop_fire();
    in_single_fire();
    PUFF_test_record(false);
    vec_bro.clear();
    test_reset_records();
  }

  // A carried weapon of 'type' on attachment w at (x, y, z), 100 kg.
  static wpn_struct& hang(int w, int type, float x = 0.0f, float y = -1.0f, float z = 0.0f) {
    wpn_struct& wp = veh[0].wpn[(size_t)w];
    std::memset(&wp, 0, sizeof wp);
    wp.type                  = type;
    wp.free_flyer            = (type >= 1 && type <= 4) ? 0 : 1;
    wp.total_weapon_mass_max = wp.total_weapon_mass_now = 100.0f;
    wp.q[0]                  = 1.0f;
    wp.cos_psi = wp.cos_the = wp.cos_phi = 1.0f;
    veh[0].watt[w].watt_x    = x;
    veh[0].watt[w].watt_y    = y;
    veh[0].watt[w].watt_z    = z;
    return wp;
  }
  // One sub-step with the trigger down or up; the clock moves by the step.
  static void step(bool trigger) {
    if (trigger)
      start_fire();
    else
      stop_fire();
    force_weapons();
    mnw.totl_time += mnw.prd_FM;
  }
  static bool released(int w) { return veh[0].wpn[(size_t)w].action_mode != 0; }
  static int  released_count() {
    int n = 0;
    for (int w = 0; w < VEH_WATT; w++) n += veh[0].wpn[(size_t)w].type != 0 && released(w);
    return n;
  }
  static int bro_in_play() {
    int n = 0;
    for (const vec_bro_struct& b : vec_bro) n += b.type != 0;
    return n;
  }
};

// [SECTION] Releases

TEST_F(Weapons, MissilesGoOnePerPressLowestFirst) {
  stg.mis_armed = 1;
  for (int w : {7, 2, 5}) hang(w, 8);
  hang(9, 14);  // a bomb, not armed
  for (int i = 0; i < 30; i++) step(true);
  EXPECT_TRUE(released(2));
  EXPECT_FALSE(released(5));
  EXPECT_FALSE(released(7));
  step(false);
  for (int i = 0; i < 3; i++) step(true);
  EXPECT_TRUE(released(5));
  EXPECT_FALSE(released(7));
  EXPECT_FALSE(released(9));
}

TEST_F(Weapons, PairsGoByMirrorPosition) {
  const struct {
    float x3, x4;
    bool  go4;
  } cases[] = {{2.0f, -2.0f, true}, {2.0f, -2.02f, false}, {2.0f, 0.0f, true}};
  for (const auto& c : cases) {
    SetUp();
    stg.bom_armed = 1;
    stg.fire_mode = 1;
    hang(3, 15, c.x3);
    hang(4, 15, c.x4);
    hang(5, 15, 5.0f);
    step(true);
    EXPECT_TRUE(released(3)) << c.x4;
    EXPECT_EQ(released(4), c.go4) << c.x4;
    EXPECT_FALSE(released(5)) << c.x4;
  }
}

TEST_F(Weapons, RippleDropsOneAtOnceThenOneEachDelayNeverTwoPerStep) {
  stg.bom_armed = 1;
  stg.fire_mode = 2;
  stg.fire_rate = 1;  // 0.5 s
  for (int w = 0; w < 8; w++) hang(w, 15, 0.0f, -1.0f, (float)w);
  std::vector<float> at;
  int                before = 0;
  const float        t0     = mnw.totl_time;
  for (int i = 0; i < 120; i++) {  // 1.2 s
    const float t = mnw.totl_time;
    step(true);
    const int now = released_count();
    EXPECT_LE(now - before, 1) << "step " << i;
    if (now > before) at.push_back(t - t0);
    before = now;
  }
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 0.0f, 1e-4f);
  EXPECT_NEAR(at[1], 0.5f, 0.011f);
  EXPECT_NEAR(at[2], 1.0f, 0.021f);
  for (int w = 0; w < 3; w++) EXPECT_TRUE(released(w)) << "attachment order, " << w;
}

TEST_F(Weapons, SalvoDropsEveryBombKindOnOnePress) {
  stg.bom_armed = 1;
  stg.fire_mode = 3;
  const int types[] = {14, 15, 19, 20, 21, 22};
  for (int i = 0; i < 6; i++) hang(i, types[i], (float)i);
  hang(6, 8);  // a missile: its switch is off
  step(true);
  for (int i = 0; i < 6; i++) EXPECT_TRUE(released(i)) << types[i];
  EXPECT_FALSE(released(6));
}

TEST_F(Weapons, SingleModeOnePerPressAndType14And21TheirOwn) {
  stg.bom_armed = 1;
  stg.fire_mode = 0;
  hang(0, 15);
  hang(1, 15);
  hang(2, 21);
  step(true);
  step(true);
  // The fire mode takes the first bomb; 21 also goes by its own rule.
  EXPECT_TRUE(released(0));
  EXPECT_FALSE(released(1));
  EXPECT_TRUE(released(2));
}

TEST(RippleDelay, ByRate) {
  const struct {
    int   rate;
    float s;
  } cases[] = {{0, 1.0f}, {1, 0.5f}, {2, 0.2f}, {3, 0.1f}, {7, 0.0f}, {-1, 0.0f}};
  const int saved = stg.fire_rate;
  for (const auto& c : cases) {
    stg.fire_rate = c.rate;
    EXPECT_FLOAT_EQ(ripple_delay(), c.s) << c.rate;
  }
  stg.fire_rate = saved;
}

TEST(FltBox, EdgesAreInside) {
  const struct {
    float x, z;
    int   in;
  } cases[] = {{0, 0, 1}, {-10, 0, 1}, {10, 0, 1}, {0, -20, 1}, {0, 20, 1}, {-10.001f, 0, 0},
               {10.001f, 0, 0}, {0, 20.001f, 0}, {0, -20.001f, 0}, {std::nanf(""), 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(flt_box(c.x, c.z, -10, -20, 10, 20), c.in) << c.x << " " << c.z;
}

// [SECTION] Guns and the pool

TEST_F(Weapons, AGunWithOneRoundFiresOnce) {
  stg.gun_armed            = 1;
  wpn_struct& g            = hang(0, 3);
  g.bul_rounds             = 1;
  g.bul_rounds_per_sec     = 50;
  g.bul_muzzle_speed       = 800;
  g.bul_area               = 1e-4f;
  g.total_weapon_mass_max  = 0.1f;
  for (int i = 0; i < 50; i++) step(true);
  EXPECT_EQ(vec_bro.size(), 1u);
  EXPECT_FLOAT_EQ(g.bul_rounds, 0.0f);
  EXPECT_EQ(g.action_mode, 0) << "a gun with no rounds does not fire";
  // The muzzle puff of a bullet: at its position, a tenth of its velocity.
  int muzzle = 0;
  for (const PuffCall& c : PUFF_test_calls()) muzzle += c.color == 17 && std::fabs(c.size - 4.0f * std::sqrt(0.1f)) < 1e-4f;
  EXPECT_EQ(muzzle, 1);
}

TEST_F(Weapons, ShotsNeedARateAndAMass) {
  const struct {
    float rate, mass;
    bool  fires;
  } cases[] = {{10, 1, true}, {0, 1, false}, {-5, 1, false}, {std::numeric_limits<float>::infinity(), 1, false},
               {std::nanf(""), 1, false}, {10, 0, false}, {10, -1, false}};
  for (const auto& c : cases) {
    SetUp();
    stg.gun_armed           = 1;
    wpn_struct& g           = hang(0, 3);
    g.bul_rounds            = 100;
    g.bul_rounds_per_sec    = c.rate;
    g.bul_muzzle_speed      = 800;
    g.total_weapon_mass_max = c.mass;
    for (int i = 0; i < 5; i++) step(true);
    EXPECT_EQ(bro_in_play() > 0, c.fires) << c.rate << " " << c.mass;
    for (const vec_bro_struct& b : vec_bro)
      EXPECT_TRUE(std::isfinite(b.x + b.y + b.z + b.vx + b.vy + b.vz)) << c.rate << " " << c.mass;
  }
}

TEST_F(Weapons, ASlowBulletIsFreedOnItsFirstStepAndItsSlotReused) {
  stg.gun_armed           = 1;
  wpn_struct& g           = hang(0, 3);
  g.bul_rounds            = 3;
  g.bul_rounds_per_sec    = 1000;
  g.bul_muzzle_speed      = 50;
  g.total_weapon_mass_max = 0.1f;
  for (int i = 0; i < 3; i++) step(true);
  EXPECT_EQ(vec_bro.size(), 1u) << "each shot takes the freed slot";
  EXPECT_EQ(bro_in_play(), 0);
  EXPECT_FLOAT_EQ(g.bul_rounds, 0.0f);
}

TEST_F(Weapons, RoundsFlyUntilTheBorderOrBelowAllTerrain) {
  // A spent rocket fired straight up: back down at its terminal speed,
  // never out of the box.
  vec_bro.push_back(vec_bro_struct{4, 1e-3f, 5.0f, {}, {}, 0, 1, 0, 0, 300, 0, 0, 0, 0});
  // A rocket flying out of the box.
  vec_bro.push_back(vec_bro_struct{4, 1e-3f, 5.0f, {0.5f, 0, 0}, {500, 0, 0}, 1, 0, 0, 300, 0, 0, 97400, 100, 0});
  mnw.prd_FM = 0.05f;
  step(false);
  EXPECT_EQ(vec_bro[0].type, 4);
  EXPECT_EQ(vec_bro[1].type, 4);
  EXPECT_GT(vec_bro[1].vx, 300.0f) << "its stage burns";
  int burn_puffs = 0;
  for (const PuffCall& c : PUFF_test_calls()) burn_puffs += c.color == 17;
  EXPECT_EQ(burn_puffs, 1);
  for (int i = 0; i < 200 && vec_bro[1].type; i++) step(false);
  EXPECT_EQ(vec_bro[1].type, 0);
  EXPECT_GE(vec_bro[1].x, 97500.0f);
  int i = 0;
  for (; i < 40000 && vec_bro[0].type; i++) step(false);
  EXPECT_EQ(vec_bro[0].type, 0) << "still flying at y " << vec_bro[0].y;
  EXPECT_LE(vec_bro[0].y, WPN_BRO_FLOOR_MTR);
}

// [SECTION] Impact

TEST_F(Weapons, AnImpactEndsTheStep) {
  wpn_struct& b = hang(0, 14);
  b.action_mode = 1;
  b.y           = -5.0f;  // below the sea-level ground
  b.vy          = -100.0f;
  hang(1, 14).action_mode = 1;
  veh[0].wpn[1].y         = 500.0f;
  vec_bro.push_back(vec_bro_struct{3, 1e-4f, 0.1f, {}, {}, 0, 0, -1, 0, 0, -800, 0, 500, 0});
  const float t = mnw.totl_time;
  step(false);
  EXPECT_EQ(b.action_mode, 2);
  EXPECT_FLOAT_EQ(b.y, 0.0f);
  EXPECT_FLOAT_EQ(b.impact_time, t);
  EXPECT_FLOAT_EQ(vec_bro[0].z, 0.0f) << "bullets wait for the next sub-step";
  EXPECT_FLOAT_EQ(veh[0].wpn[1].V_msc, 0.0f) << "later attachments wait too";
  step(false);
  EXPECT_LT(vec_bro[0].z, 0.0f);
}

TEST_F(Weapons, TheBorderMarksTheWeaponWithoutATerrainQuery) {
  wpn_struct& b = hang(3, 14);
  b.action_mode = 1;
  b.x           = env.reg_x2_mtr - 2400.0f;
  b.y           = -50.0f;  // would be under ground too
  step(false);
  EXPECT_EQ(b.action_mode, 2);
  EXPECT_FLOAT_EQ(b.y, -50.0f);
  EXPECT_EQ(WPN_test_ground_queries(), 0);
  // Inside the box the ground is asked, on the weapon's own slot.
  wpn_struct& c = hang(4, 14);
  c.action_mode = 1;
  c.y           = 100.0f;
  step(false);
  EXPECT_EQ(WPN_test_ground_queries(), 1);
}

// [SECTION] Aerodynamics and guidance

TEST_F(Weapons, GuidanceLeadTimeStaysWithinTenSeconds) {
  const struct {
    float dist, speed, want;
  } cases[] = {{1000, 250, 4.0f}, {10000, 250, 10.0f}, {50, 0.5f, 10.0f}, {100, 0.0f, 10.0f}, {5, 100, 0.05f}};
  for (const auto& c : cases) {
    SetUp();
    wpn_struct& m = hang(0, 8);
    m.action_mode = 1;
    m.y           = 1000;
    m.V_msc       = c.speed;
    m.vz          = -c.speed;
    flt[1].dob_x  = 0;
    flt[1].dob_y  = 1000;
    flt[1].dob_z  = -c.dist;
    step(false);
    EXPECT_NEAR(m.time_point, c.want, 1e-3f) << c.dist << " m at " << c.speed;
    EXPECT_NEAR(m.dist_targ, c.dist, 1e-3f);
    EXPECT_NEAR(m.del_psi, 0.0f, 1e-3f);
  }
}

TEST_F(Weapons, ATargetOutsideTheSlotsIsNotGuidedTo) {
  for (int t : {-1, 10, 1000000}) {
    SetUp();
    stg.p_targ    = t;
    wpn_struct& m = hang(0, 8);
    m.action_mode = 1;
    m.y           = 1000;
    m.time_point  = 3.0f;
    step(false);
    EXPECT_FLOAT_EQ(m.time_point, 3.0f) << t;
  }
}

TEST_F(Weapons, AWeaponAtRestInTheAirHasNoChuteDrag) {
  wpn_struct& b       = hang(0, 22);
  b.action_mode       = 1;
  b.y                 = 1000;
  b.mis_drag_chute_S  = 2.0f;
  step(false);
  EXPECT_FLOAT_EQ(b.AV_msc, 0.0f);
  for (float c : b.chute_vector_wrl) EXPECT_FLOAT_EQ(c, 0.0f);
  EXPECT_FLOAT_EQ(b.fx_axis, 0.0f);
  EXPECT_FLOAT_EQ(b.fy_axis, 0.0f);
  EXPECT_FLOAT_EQ(b.fz_axis, 0.0f);
  // Falling at 50 m/s: the chute points up and drags by its area.
  b.vy = -50.0f;
  step(false);
  EXPECT_FLOAT_EQ(b.chute_vector_wrl[1], 1.0f);
  EXPECT_NEAR(std::sqrt(b.fx_axis * b.fx_axis + b.fy_axis * b.fy_axis + b.fz_axis * b.fz_axis),
              2.0f * 2500.0f * RHO * 0.5f, 1.0f);
}

// A released weapon flying north at 200 m/s with fin set 0 (its tail) and
// the given air angles (degrees, through the velocity); zero body areas.
struct FinCase {
  float semilen, cr, ct, d0, d1, alpha, beta;
};
wpn_struct& fin_weapon(const FinCase& c) {
  wpn_struct& m        = veh[0].wpn[0];
  std::memset(&m, 0, sizeof m);
  m.type               = 8;
  m.free_flyer         = 1;
  m.action_mode        = 1;
  m.total_weapon_mass_max = m.total_weapon_mass_now = 100.0f;
  m.y                  = 3000.0f;
  m.mis_fin_z[0]       = 1.5f;
  m.mis_fin_semilen[0] = c.semilen;
  m.mis_fin_cr[0]      = c.cr;
  m.mis_fin_ct[0]      = c.ct;
  m.mis_fin_dihed[0][0] = c.d0;
  m.mis_fin_dihed[0][1] = c.d1;
  // Relative wind (xb, yb, zb) = V (sin b cos a, sin a, cos b cos a) with
  // the weapon level: the velocity is its opposite in world axes.
  const float a = c.alpha * 0.017453292f, b = c.beta * 0.017453292f, V = 200.0f;
  m.vx = -V * std::sin(b) * std::cos(a);
  m.vy = -V * std::sin(a);
  m.vz = V * std::cos(b) * std::cos(a);
  m.vz = -m.vz;  // flying north (-z) while the relative wind blows aft (+z)
  return m;
}

TEST_F(Weapons, FinThresholdsAndDihedralPickTheAxes) {
  const struct {
    FinCase c;
    bool    pitch, yaw;  // answers in M and N
  } cases[] = {
      {{0.01f, 0.3f, 0.3f, 0, 0, 5, 0}, false, false},    // semi-span 0.01: nothing
      {{0.3f, 0.01f, 0.01f, 0, 0, 5, 0}, false, false},   // both chords 0.01: nothing
      {{0.3f, 0.01f, 0.2f, 0, 0, 5, 0}, true, false},     // a tip chord is enough
      {{0.3f, 0.3f, 0.3f, 0, 0, 5, 0}, true, false},      // flat fins: alpha -> pitch
      {{0.3f, 0.3f, 0.3f, 0, 0, 0, 5}, false, false},     // flat fins ignore beta
      {{0.3f, 0.3f, 0.3f, 90, 90, 0, 5}, false, true},    // upright fins: beta -> yaw
      {{0.3f, 0.3f, 0.3f, 90, 90, 5, 0}, false, false},   // upright fins ignore alpha
  };
  for (const auto& k : cases) {
    SetUp();
    wpn_struct& m = fin_weapon(k.c);
    step(false);
    EXPECT_EQ(std::fabs(m.M) > 1.0f, k.pitch) << k.c.semilen << " " << k.c.d0 << " a" << k.c.alpha << " M " << m.M;
    EXPECT_EQ(std::fabs(m.N) > 1.0f, k.yaw) << k.c.semilen << " " << k.c.d0 << " b" << k.c.beta << " N " << m.N;
    if (k.pitch) EXPECT_LT(m.M, 0.0f) << "a tail fin turns the nose down into the wind";
    if (k.yaw) EXPECT_LT(m.N, 0.0f) << "and left into the wind from the left";
    // The rates enter the same way: pitch rate only with flat fins.
    if (k.c.alpha == 0 && k.c.beta == 0) continue;
  }
  // The yaw rate alone, upright fins: a yaw moment against it, no pitch.
  SetUp();
  {
    wpn_struct& m = fin_weapon({0.3f, 0.3f, 0.3f, 90, 90, 0, 0});
    m.Rrad        = 1.0f;
    step(false);
    EXPECT_LT(m.N, 0.0f);
    EXPECT_NEAR(m.M, 0.0f, 1e-2f);
  }
  // The pitch rate alone, flat fins: a pitch moment against it.
  SetUp();
  wpn_struct& m = fin_weapon({0.3f, 0.3f, 0.3f, 0, 0, 0, 0});
  m.Qrad        = 1.0f;
  step(false);
  EXPECT_LT(m.M, 0.0f);
  EXPECT_NEAR(m.N, 0.0f, 1e-3f);
}

TEST_F(Weapons, AnXFinSetSeparatesTheAxes) {
  // Fins at 45 degrees on both sides: the sign of each side's cross terms
  // must make pure alpha give no side force or yaw, pure beta no normal
  // force or pitch.
  {
    wpn_struct& m = fin_weapon({0.3f, 0.3f, 0.3f, 45, 45, 6, 0});
    step(false);
    EXPECT_NEAR(m.fx_axis, 0.0f, 1e-2f);
    EXPECT_NEAR(m.N, 0.0f, 1e-2f);
    EXPECT_GT(std::fabs(m.M), 10.0f);
  }
  SetUp();
  {
    wpn_struct& m = fin_weapon({0.3f, 0.3f, 0.3f, 45, 45, 0, 6});
    step(false);
    EXPECT_NEAR(m.fy_axis, 0.0f, 1e-2f);
    EXPECT_NEAR(m.M, 0.0f, 1e-2f);
    EXPECT_GT(std::fabs(m.N), 10.0f);
  }
}

TEST_F(Weapons, ACarriedWeaponDragsTheAircraftAndWritesItsDumpLines) {
  wpn_struct& b = hang(0, 14, 2.0f, -1.0f, 0.0f);
  b.s_frn       = 0.1f;
  b.s_sid = b.s_top = 1.0f;
  b.part.cd         = 0.3f;
  b.vz              = -100.0f;  // carried at the aircraft's 100 m/s north
  b.y               = 1000.0f;
  flt_struct& f     = flt[0];
  f.faxil_aero_acf = f.fside_aero_acf = f.fnrml_aero_acf = 0.0f;
  mnw.cyc_out       = 1;
  std::stringbuf  log;
  std::streambuf* old = cyc.rdbuf(&log);
  step(false);
  cyc.rdbuf(old);
  mnw.cyc_out = 0;
  EXPECT_GT(f.faxil_aero_acf, 0.0f) << "drag pulls aft";
  EXPECT_FLOAT_EQ(b.fz_axis, 0.0f) << "a carried weapon keeps no force of its own";
  const std::string out = log.str();
  float             d   = 0.0f;
  const size_t      at  = out.find("\tcarried-weapon aero drag force=");
  ASSERT_NE(at, std::string::npos) << out;
  d = std::stof(out.substr(at + 32, 10));
  EXPECT_NEAR(d, f.faxil_aero_acf, 0.01f);
  char want[200];
  std::snprintf(want, sizeof want,
                "\tcarried-weapon aero drag force=%10.2f N.\n\tcarried-weapon aero side force=%10.2f N.\n"
                "\tcarried-weapon aero lift force=%10.2f N.\n\n",
                d, 0.0f, 0.0f);
  EXPECT_EQ(out.substr(at, std::strlen(want)), want);
  EXPECT_NE(out.find("After weapon:", at), std::string::npos);
}

TEST_F(Weapons, StagesBurnInTurnPushingForwardWithSmoke) {
  wpn_struct& m           = hang(0, 8);
  m.action_mode           = 1;
  m.y                     = 1000;
  m.mis_thrust[0]         = 1000.0f;
  m.mis_duration[0]       = 0.015f;
  m.mis_thrust[1]         = 300.0f;
  m.mis_duration[1]       = 0.01f;
  m.total_weapon_mass_max = 100.0f;
  const float thrust[] = {1000.0f, 1000.0f, 300.0f, 0.0f};
  for (float t : thrust) {
    step(false);
    EXPECT_FLOAT_EQ(m.fz_axis, -t) << "at rest in the air only thrust acts, forward";
  }
  EXPECT_LE(m.mis_duration[0], 0.0f);
  EXPECT_LE(m.mis_duration[1], 0.0f);
  int smoke = 0;
  for (const PuffCall& c : PUFF_test_calls()) smoke += c.color == 17 && std::fabs(c.size - 0.4f) < 1e-5f && c.alpha == 2.0f;
  EXPECT_EQ(smoke, 3) << "one puff a burning sub-step, 0.04 x sqrt(100 kg) wide";
}

// [SECTION] Flight of released weapons

class WeaponFlight : public Weapons {};

TEST_F(WeaponFlight, NoForcesFallsAtGAndKeepsItsAttitude) {
  wpn_struct& b = hang(0, 14);
  b.action_mode = 1;
  b.y           = 1000;
  b.psi_wrl = 30, b.the_wrl = -10, b.phi_wrl = 0;
  init_quaternion(30, -10, 0, b.q);
  mnw.prd_FM = 0.02f;
  for (int i = 0; i < 50; i++) integ_weapons(0);
  EXPECT_NEAR(b.vy, -kG * 1.0f, 1e-3f);
  EXPECT_NEAR(b.y, 1000.0f - 0.5f * kG * 1.0f, 0.2f);
  EXPECT_NEAR(b.psi_wrl, 30.0f, 1e-3f);
  EXPECT_NEAR(b.the_wrl, -10.0f, 1e-3f);
  EXPECT_NEAR(b.phi_wrl, 0.0f, 1e-3f);
}

TEST_F(WeaponFlight, ABankedWeaponRollsBackToLevel) {
  const struct {
    float phi, P;
  } cases[] = {{45, -0.3f}, {10, -0.1f}, {0, 0.0f}, {-45, 0.3f}};
  for (const auto& c : cases) {
    SetUp();
    wpn_struct& b = hang(0, 14);
    b.action_mode = 1;
    b.phi_wrl     = c.phi;
    init_quaternion(0, 0, c.phi, b.q);
    integ_weapons(0);
    EXPECT_NEAR(b.Prad, c.P, 1e-6f) << c.phi;
  }
}

TEST_F(WeaponFlight, NoMassOnlyGravityNoInertiaKeepsTheRate) {
  wpn_struct& b           = hang(0, 14);
  b.action_mode           = 1;
  b.total_weapon_mass_now = 0.0f;
  b.fz_axis               = -1000.0f;
  b.M                     = 50.0f;
  b.Qrad                  = 0.2f;
  mnw.prd_FM              = 0.1f;
  integ_weapons(0);
  EXPECT_FLOAT_EQ(b.vz, 0.0f);
  EXPECT_NEAR(b.vy, -kG * 0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(b.Qrad, 0.2f);
  b.total_weapon_mass_now = 10.0f;  // a mass, but no inertia (no wetted area)
  integ_weapons(0);
  EXPECT_FLOAT_EQ(b.Qrad, 0.2f);
  EXPECT_LT(b.vz, 0.0f);
  EXPECT_TRUE(std::isfinite(b.the_wrl));
}

// [SECTION] Drops and weathercocking

// Drops a weapon from 1000 m at 150 m/s north and flies it to the ground
// in frames of 1/60 s (two sub-steps each, as the aircraft step runs them):
// the distance it travels north.
float drop(float s_frn, float s_sid, float s_top) {
  wpn_struct& b = veh[0].wpn[0];
  b.action_mode = 1;
  b.s_frn = s_frn, b.s_sid = s_sid, b.s_top = s_top;
  b.part.cd = 0.3f;
  b.x = 0, b.y = 1000, b.z = 0;
  b.vx = 0, b.vy = 0, b.vz = -150;
  b.psi_wrl = b.the_wrl = b.phi_wrl = 0;
  init_quaternion(0, 0, 0, b.q);
  b.Jxx_unitmass = b.Jyy_unitmass = b.Jzz_unitmass = 0.5f;
  b.part.aero_z_os = 0.6f;  // its areas' centre aft of its centre of gravity: it noses into the wind
  for (int i = 0; i < 60 * 60 && b.action_mode == 1; i++) {
    mnw.prd_FM = 0.5f / 60.0f;
    force_weapons();
    mnw.totl_time += mnw.prd_FM;
    force_weapons();
    mnw.totl_time += mnw.prd_FM;
    mnw.prd_FM = 1.0f / 60.0f;
    integ_weapons(0);
  }
  return -b.z;
}

TEST_F(Weapons, AFinlessBombLandsAtTheVacuumPointAndShortOfItWithDrag) {
  hang(0, 14);
  const float vacuum = 150.0f * std::sqrt(2.0f * 1000.0f / kG);
  const float clean  = drop(0, 0, 0);
  EXPECT_EQ(veh[0].wpn[0].action_mode, 2);
  EXPECT_NEAR(clean, vacuum, 2.0f);
  SetUp();
  hang(0, 14);
  const float dragged = drop(0.07f, 0.6f, 0.6f);
  EXPECT_LT(dragged, vacuum - 20.0f);
}

TEST_F(Weapons, AMissileWeathercocksFromSideslipAndAngleOfAttack) {
  for (int axis = 0; axis < 2; axis++) {
    SetUp();
    wpn_struct& m = fin_weapon({0.25f, 0.3f, 0.2f, 90, 90, 0, 0});
    // A second tail set, flat: with the upright one a cross.
    m.mis_fin_z[1]       = 1.5f;
    m.mis_fin_semilen[1] = 0.25f;
    m.mis_fin_cr[1] = 0.3f, m.mis_fin_ct[1] = 0.2f;
    m.s_frn = 0.03f, m.s_sid = m.s_top = 0.5f;
    m.part.cd      = 0.3f;
    m.Jxx_unitmass = m.Jyy_unitmass = 0.8f, m.Jzz_unitmass = 0.02f;
    // Nose 5 degrees off the velocity (north at 250 m/s).
    m.vx = 0, m.vy = 0, m.vz = -250;
    if (axis == 0)
      m.psi_wrl = 5;
    else
      m.the_wrl = 5;
    init_quaternion(m.psi_wrl, m.the_wrl, 0, m.q);
    float first = 0, last = 0;
    for (int i = 0; i < 120; i++) {
      mnw.prd_FM = 0.5f / 60.0f;
      force_weapons();
      force_weapons();
      mnw.prd_FM = 1.0f / 60.0f;
      integ_weapons(0);
      // The angle between the nose and the velocity.
      const float dv  = std::atan2(m.vx, -m.vz) * 57.29578f;
      const float pv  = std::atan2(m.vy, std::sqrt(m.vx * m.vx + m.vz * m.vz)) * 57.29578f;
      float       off = axis == 0 ? m.psi_wrl - dv : m.the_wrl - pv;
      if (off > 180) off -= 360;
      if (i == 0) first = std::fabs(off);
      if (i >= 96) last = std::max(last, std::fabs(off));  // the last 0.4 s
    }
    EXPECT_GT(first, 4.0f) << axis;
    EXPECT_LT(last, 0.5f * first) << axis;
    EXPECT_EQ(m.action_mode, 1);
  }
}

TEST_F(Weapons, APressReleasesAndTheWeaponFliesClearOfTheAircraft) {
  stg.bom_armed = 1;
  wpn_struct& b = hang(0, 14, 2.0f, -1.0f, 0.0f);
  flt[0].dob_y  = 1000;
  flt[0].vz     = -100;
  integ_weapons(0);  // hung on its attachment
  EXPECT_NEAR(b.y, 999.0f, 1e-3f);
  EXPECT_FLOAT_EQ(b.vz, -100.0f);
  step(true);
  EXPECT_EQ(b.action_mode, 1);
  for (int i = 0; i < 60; i++) integ_weapons(0);
  EXPECT_LT(b.y, 999.0f - 1.0f);
}

// Once the pool has grown, a sub-step with rounds in flight and weapons
// carried and flying takes nothing from the heap.
TEST_F(Weapons, WeaponsHeapSubStepsAllocateNothingOnceThePoolHasGrown) {
  if (test_alloc_count() < 0) GTEST_FAIL() << "the allocation counter is not available in this build";
  stg.gun_armed           = 1;
  wpn_struct& g           = hang(0, 3);
  g.bul_rounds            = 1e6f;
  g.bul_rounds_per_sec    = 1000;
  g.bul_muzzle_speed      = 150;   // spent below 100 m/s within 2 s
  g.bul_area              = 2e-3f;
  g.total_weapon_mass_max = 0.05f;
  hang(1, 14).action_mode = 1;
  veh[0].wpn[1].y         = 5000;
  hang(2, 8);
  PUFF_test_record(false);  // the recorder keeps every call on the heap
  for (int i = 0; i < 2000; i++) step(true);  // the pool grows to what the gun keeps in the air
  const size_t  grown  = vec_bro.size();
  const int64_t before = test_alloc_count();
  for (int i = 0; i < 100; i++) {
    step(true);
    integ_weapons(0);
  }
  EXPECT_EQ(test_alloc_count() - before, 0);
  EXPECT_EQ(vec_bro.size(), grown);
  EXPECT_GT(grown, 100u);
}

}  // namespace weapons_test
