// The per-frame sound scene: which slots it sets, with what pitch and volume
// ratios, for engines of each kind, propellers, starters, reversers and
// afterburners, the APU, flaps, weather, rolling and skidding, and the two
// scene factors in outside views. Expected values are hand arithmetic on
// the formulas of each sound.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound_test_support.h"

using namespace snd_test;

namespace {

struct SoundScene : SoundFixture {
  void SetUp() override {
    SoundFixture::SetUp();
    veh_struct& v   = veh[0];
    v.snd_rpm_eng   = 2400;
    v.snd_rpm_prp   = 2400;
    v.snd_N1        = 100;
    v.snd_kias      = 100;
    v.Vne_kts       = 150;
    con.lcl_a       = 340;
    mnw.puff10      = 0;
    stg.battery     = 0;
    stg.jato_on     = 0;
    flt[0].rocket_timeout = 0;
    SOUND_test_record(true);
  }

  // Runs one frame of the scene and keeps its calls.
  void frame() {
    SOUND_test_record(true);
    soun.SOUND_maintain();
    calls = SOUND_test_calls();
  }
  int count(int slot) const {
    int n = 0;
    for (const SoundSetCall& c : calls) n += c.snd_en == slot;
    return n;
  }
  // The one call of the frame for a slot.
  SoundSetCall one(int slot) const {
    EXPECT_EQ(count(slot), 1) << "slot " << slot;
    for (const SoundSetCall& c : calls)
      if (c.snd_en == slot) return c;
    return SoundSetCall{slot, NAN, NAN};
  }
  void expect(int slot, float frq, float vol, const char* note) const {
    const SoundSetCall c = one(slot);
    EXPECT_NEAR(c.frq_rat, frq, 1e-4) << note << ": pitch of slot " << slot;
    EXPECT_NEAR(c.vol_rat, vol, 1e-4) << note << ": volume of slot " << slot;
  }
  // Viewer at 'd' metres from the aircraft (on the x axis).
  void viewer_at(float d) {
    flt[0].dob_x = flt[0].dob_y = flt[0].dob_z = 0.0;
    ren.view_xyz[0] = d;
    ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
  }

  std::vector<SoundSetCall> calls;
};

float rpm(float r) { return r * con.rpmtorsc; }

}  // namespace

TEST_F(SoundScene, NothingWithoutASoundDevice) {
  mnw.sound_avail  = 0;
  soun.ext_fac_frq = 0.7f;
  soun.ext_fac_vol = 0.6f;
  veh[0].has_APU_switch = 1;
  frame();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(soun.ext_fac_frq, 0.7f);
  EXPECT_EQ(soun.ext_fac_vol, 0.6f);
  mnw.sound_avail = 1;
}

TEST_F(SoundScene, SceneFactorsFadeAndShiftOutside) {
  mnw.prd_FM = 0.1f;
  // Inside, both are exactly 1 whatever the distance and its rate.
  viewer_at(100);
  frame();
  viewer_at(500);
  frame();
  EXPECT_EQ(soun.ext_fac_vol, 1.0f);
  EXPECT_EQ(soun.ext_fac_frq, 1.0f);

  ren.view_type_act = 1517;
  struct Case {
    float from_m, to_m;  // viewer distance last frame and this frame (0.1 s apart)
    float vol, frq;
    const char* note;
  } cases[] = {
      {500, 500, 0.25f, 1.0f, "(1 - 0.5)^2 at 500 m, standing"},
      {1000, 1000, 0.0f, 1.0f, "nothing from 1 km"},
      {1500, 1500, 0.0f, 1.0f, "nor beyond"},
      {0, 0, 1.0f, 1.0f, "at the aircraft"},
      {600, 596.6f, 0.16272f, 1.1f, "closing at 34 m/s: 1 + 34/340"},
      {600, 603.4f, 0.15729f, 0.9f, "parting at 34 m/s"},
      {600, 560, 0.1936f, 1.999f, "closing at 400 m/s: clamped at 0.999"},
      {600, 640, 0.1296f, 0.001f, "parting at 400 m/s"},
  };
  for (const Case& c : cases) {
    viewer_at(c.from_m);
    frame();
    viewer_at(c.to_m);
    frame();
    EXPECT_NEAR(soun.ext_fac_vol, c.vol, 1e-4) << c.note;
    EXPECT_NEAR(soun.ext_fac_frq, c.frq, 1e-4) << c.note;
  }

  // From the cockpit to a view 50 m away in one 0.02-s frame: 2500 m/s, so
  // that frame's pitch factor is 0.001; the next frame it is back at 1.
  mnw.prd_FM = 0.02f;
  viewer_at(0);
  frame();
  viewer_at(50);
  frame();
  EXPECT_NEAR(soun.ext_fac_frq, 0.001f, 1e-6);
  frame();
  EXPECT_NEAR(soun.ext_fac_frq, 1.0f, 1e-6);
}

TEST_F(SoundScene, EngineSoundByKind) {
  veh[0].num_engines = 1;
  flt_engn_struct& e = flt[0].engn[0];
  struct Case {
    int   kind;
    float tacrad_rpm, N1, thro_use, burning_rat;
    float frq, vol;
    const char* note;
  } cases[] = {
      {0, 2400, 0, 1, 1, 1.0f, 1.0f, "piston at its reference rpm, full throttle: 0.6 + 0.2 + 0.2"},
      {1, 0, 0, 0, 0, 0.0f, 0.6f, "piston stopped, nothing burning: the idle part"},
      {1, 600, 0, 0.5f, 1, 0.5f, 0.75f, "piston at a quarter: sqrt(0.25); 0.6 + 0.1 + 0.05"},
      {2, 0, 64, 0, 0, 0.8f, 0.728f, "turboprop at N1 64: sqrt(0.64); 0.6 + 0.2 x 0.64"},
      {3, 1200, 0, 0.5f, 1, 0.70711f, 0.5f, "electric at half speed: throttle alone"},
      {5, 0, 100, 0, 0, 1.0f, 0.9f, "high-bypass jet at its reference N1: 0.8 + 0.1"},
      {4, 0, 49, 1, 1, 0.7f, 0.949f, "low-bypass jet: 0.8 + 0.1 + 0.1 x 0.49"},
      {6, 0, 25, 0.7f, 1, 0.5f, 0.7f, "rocket: sqrt(N1 / 100); |throttle x burning| alone"},
      {7, 0, 36, -0.4f, 1, 0.6f, 0.4f, "tip rocket, magnitude of the throttle"},
      {9, 2400, 100, 1, 1, 0.0f, 0.0f, "an unknown kind is silent"},
  };
  for (const Case& c : cases) {
    veh[0].engn[0].engn_type = c.kind;
    e.tacrad_ENGN            = rpm(c.tacrad_rpm);
    e.N1                     = c.N1;
    e.thro_use               = c.thro_use;
    e.burning_rat            = c.burning_rat;
    frame();
    expect(0, c.frq, c.vol, c.note);
  }
}

TEST_F(SoundScene, SeparatedEngineFallsSilent) {
  veh[0].num_engines       = 2;
  veh[0].num_thrustpoints  = 2;
  veh[0].engn[1].engn_type = 0;
  flt[0].engn[1].tacrad_ENGN = rpm(2400);
  flt[0].fail_stat[416 + 1] = FAIL_STAT_FAILED;
  frame();
  expect(1, 0.0f, 0.0f, "separated engine");
  expect(9, 0.0f, 0.0f, "its propeller");
  EXPECT_EQ(count(0), 1) << "the other engine goes on";
}

TEST_F(SoundScene, PropellersRunOnEngineZerosGearing) {
  // One piston engine, two thrust points: the second disc has no engine of
  // its own and is geared through engine 0.
  veh[0].num_engines      = 1;
  veh[0].num_thrustpoints = 2;
  veh[0].engn[0].engn_type = 0;
  veh[0].engn[0].prop_gear_rat = 2;
  veh[0].engn[1].prop_gear_rat = 1;
  flt[0].engn[0].tacrad_PROP = rpm(2400);
  flt[0].engn[1].tacrad_PROP = rpm(1200);
  frame();
  expect(8, 1.0f, 1.0f, "2400 x 2 / 2 / 2400");
  expect(9, 0.25f, 0.25f, "1200 x 1 / 2 / 2400");
  EXPECT_EQ(count(1), 0) << "no engine 1";
  EXPECT_EQ(count(10), 0) << "no thrust point 2";

  // A disc tilted to 90 degrees where the design hides it: not set at all.
  veh[0].hide_prop_at_90_vect     = 1;
  flt[0].engn[0].vert_disc_vector = 90;
  frame();
  EXPECT_EQ(count(8), 0);
  flt[0].engn[0].vert_disc_vector = 89.9f;
  frame();
  EXPECT_EQ(count(8), 1);

  // A jet turns no propeller.
  veh[0].engn[0].engn_type = 4;
  frame();
  EXPECT_EQ(count(8), 0);
}

TEST_F(SoundScene, ReversersAndAfterburnersShareAllEngines) {
  mnw.prd_FM = 1.0f;  // pulls both wander factors to exactly 1.0 each frame
  veh[0].num_engines = 4;
  for (int en = 0; en < 4; en++) {
    veh[0].engn[en].engn_type = 5;
    flt_engn_struct& e = flt[0].engn[en];
    e.N1 = 100, e.thro_use = 1, e.burning_rat = 1, e.burning_fuel = 1, e.prop_mode = 1, e.burner_on = 0;
  }
  flt[0].engn[0].prop_mode = flt[0].engn[1].prop_mode = 3;
  flt[0].engn[2].burner_on = 1;
  frame();
  expect(25, 0.5f, 0.5f, "two of four reversing: 2 x 1 / 4; 2 x (0.1 + 0.9) / 4");
  expect(24, 0.25f, 0.25f, "one of four burners");

  flt[0].engn[1].burning_fuel = 0;  // not burning: not counted
  frame();
  expect(25, 0.25f, 0.25f, "one reversing");

  stg.jato_on = 1;
  frame();
  expect(24, 1.0f, 1.0f, "JATO");
  stg.jato_on          = 0;
  flt[0].rocket_timeout = mnw.totl_time + 1;
  frame();
  expect(24, 1.0f, 1.0f, "a rocket burning");
}

TEST_F(SoundScene, StartersWhilePowered) {
  veh[0].num_engines       = 2;
  veh[0].engn[0].engn_type = 0;  // piston: asked for every 0.1 s
  veh[0].engn[1].engn_type = 5;  // jet: once per engagement
  stg.battery              = 1;
  flt[0].engn[0].bat_volt  = 24;
  stg.start_time[0] = stg.start_time[1] = 0;
  frame();  // neither engaged: both remember "not engaged"

  stg.start_time[0] = stg.start_time[1] = mnw.totl_time + 5;
  mnw.puff10 = 1;
  frame();
  expect(16, 1.0f, 1.0f, "piston starter on the 0.1-s pulse");
  expect(17, 1.0f, 1.0f, "jet starter, first frame of the engagement");
  mnw.puff10 = 0;
  frame();
  EXPECT_EQ(count(16), 0) << "off the pulse";
  EXPECT_EQ(count(17), 0) << "not again in the same engagement";

  // The supply falls and comes back during the engagement: the jet's
  // starter has already sounded, so it does not again.
  stg.battery = 0;
  mnw.puff10  = 1;
  frame();
  EXPECT_EQ(count(16) + count(17), 0) << "no supply, no starter";
  stg.battery = 1;
  frame();
  EXPECT_EQ(count(17), 0);

  // An engagement begun without supply sounds once the supply returns.
  stg.start_time[1] = 0;
  frame();
  stg.battery       = 0;
  stg.start_time[1] = mnw.totl_time + 5;
  frame();
  stg.battery = 1;
  frame();
  EXPECT_EQ(count(17), 1);

  // Electric motors and rockets have no starter sound.
  veh[0].engn[0].engn_type = 3;
  veh[0].engn[1].engn_type = 6;
  stg.start_time[0] = stg.start_time[1] = 0;
  frame();
  stg.start_time[0] = stg.start_time[1] = mnw.totl_time + 5;
  frame();
  EXPECT_EQ(count(16) + count(17), 0);
}

TEST_F(SoundScene, AuxiliaryPowerUnit) {
  frame();
  EXPECT_EQ(count(39), 0) << "no APU";
  veh[0].has_APU_switch = 1;
  stg.APU_N1            = 100;
  frame();
  expect(39, 1.0f, 1.0f, "at full speed");
  stg.APU_N1 = 25;
  frame();
  expect(39, 0.5f, 0.85f, "at 25 %: sqrt(0.25); 0.8 + 0.2 x 0.25");
  stg.APU_N1 = 0;
  frame();
  expect(39, 0.0f, 0.8f, "standing");
}

TEST_F(SoundScene, FlapsWindRainAndHail) {
  flt_struct& f = flt[0];
  f.handle_rat_req = 0.5f;
  f.handle_rat_act = 0.50005f;
  frame();
  expect(36, 0.0f, 0.0f, "flaps where asked");
  f.handle_rat_act = 0.4f;
  frame();
  expect(36, 1.0f, 1.0f, "flaps travelling");

  // Wind: 50 knots of 100, gear up, then down (1.2 times).
  f.AV_sig_kts = 50;
  f.AV_msc     = 50 / con.msctokts;
  frame();
  expect(26, 0.70711f, 0.25f, "sqrt(0.5); 0.5^2");
  veh[0].gear[0].dep_rat = 1;
  frame();
  expect(26, 0.70711f, 0.36f, "(1.2 x 0.5)^2");

  // Rain and hail: with no Vne the speed term is 0.75; with Vne 150 and 100
  // knots over the ground it is 0.25 + 100/150.
  veh[0].Vne_kts  = 0;
  f.V_msc         = 0;
  atm.rain_rat_acf = 1;
  atm.hail_rat_acf = 0;
  frame();
  expect(27, 0.5f, 0.75f, "rain with no Vne");
  expect(28, 0.0f, 0.0f, "no hail");
  veh[0].Vne_kts   = 150;
  f.V_msc          = 100 / con.msctokts;
  atm.rain_rat_acf = 0.005f;
  atm.hail_rat_acf = 0.5f;
  frame();
  expect(27, 0.0f, 0.0f, "rain below 0.01");
  expect(28, 0.5f * (0.5f + 0.01f * f.V_msc), 0.5f * (0.25f + 100.0f / 150.0f), "hail");
}

TEST_F(SoundScene, RollingOnRunwayOrGround) {
  flt[0].onground_any = 1;
  struct Case {
    float kts;
    int   surf;
    float rway, grnd;
  } cases[] = {
      {90, 113, 1.0f, 0.0f},  {22.5f, 113, 0.5f, 0.0f}, {90, 0, 0.0f, 1.0f},   {90, 115, 0.0f, 1.0f},
      {90, 116, 0.0f, 1.0f},  {90, 117, 0.0f, 1.0f},    {90, 121, 0.0f, 1.0f}, {90, 122, 0.0f, 1.0f},
      {90, 120, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    flt[0].V_msc = c.kts / con.msctokts;
    env.surf_tex = c.surf;
    frame();
    expect(30, c.rway, c.rway, "runway");
    expect(31, c.grnd, c.grnd, "ground");
  }
  flt[0].onground_any = 0;
  frame();
  expect(30, 0.0f, 0.0f, "in the air");
  expect(31, 0.0f, 0.0f, "in the air");
}

TEST_F(SoundScene, TyreSkidDryOrWet) {
  for (int g : {0, 1, 2}) veh[0].gear[g].gear_type = 2;
  flt[0].gear[0].tire_vrt_def_veh = flt[0].gear[1].tire_vrt_def_veh = 0.1f;
  flt[0].gear[0].tire_skid_rat = flt[0].gear[1].tire_skid_rat = 0.7f;
  atm.rway_fric_code = 0;
  frame();
  expect(32, 1.0f, 1.0f, "0.7 + 0.7 clamped to 1");
  EXPECT_EQ(count(33), 0) << "one slot a frame";

  flt[0].gear[0].tire_skid_rat = flt[0].gear[1].tire_skid_rat = 0;
  frame();
  expect(32, 0.8f, 0.0f, "rolling without skidding");

  // Gear kind 1 (skids) does not count; nothing in contact: silence.
  veh[0].gear[0].gear_type = veh[0].gear[1].gear_type = 1;
  frame();
  expect(32, 0.0f, 0.0f, "skids");

  veh[0].gear[0].gear_type = 2;
  flt[0].gear[0].tire_skid_rat = 0.3f;
  atm.rway_fric_code = 2;
  frame();
  expect(33, 0.86f, 0.3f, "wet: 0.8 + 0.2 x 0.3");
  EXPECT_EQ(count(32), 0) << "the dry slot keeps its last level";
}

TEST_F(SoundScene, ZeroReferencesFailNothing) {
  veh_struct& v = veh[0];
  v.snd_rpm_eng = v.snd_rpm_prp = v.snd_N1 = v.snd_kias = v.Vne_kts = 0;
  v.num_engines = v.num_thrustpoints = 2;
  v.engn[0].engn_type = 0;
  v.engn[1].engn_type = 5;
  v.engn[0].prop_gear_rat = 0;
  flt[0].engn[0].tacrad_ENGN = flt[0].engn[0].tacrad_PROP = rpm(2400);
  flt[0].engn[1].N1 = 90;
  flt[0].AV_sig_kts = flt[0].AV_msc = 50;
  con.lcl_a = 0;
  ren.view_type_act = 1517;
  frame();
  ASSERT_FALSE(calls.empty());
  for (const SoundSetCall& c : calls) {
    EXPECT_TRUE(std::isfinite(c.frq_rat)) << c.snd_en;
    EXPECT_TRUE(std::isfinite(c.vol_rat)) << c.snd_en;
  }
  EXPECT_TRUE(std::isfinite(soun.ext_fac_frq));
  EXPECT_EQ(count(26), 1) << "the wind is still set";
}

TEST_F(SoundScene, AtMostThirtyFourCallsAndNoAllocation) {
  veh_struct& v = veh[0];
  v.num_engines = v.num_thrustpoints = 8;
  v.has_APU_switch = 1;
  for (int en = 0; en < 8; en++) {
    v.engn[en].engn_type     = 0;
    v.engn[en].prop_gear_rat = 1;
    stg.start_time[en]       = mnw.totl_time + 5;
  }
  stg.battery = 1;
  flt[0].engn[0].bat_volt = 24;
  mnw.puff10 = 1;
  frame();
  EXPECT_EQ(calls.size(), 34u);

  // A minute of frames with the sounds loaded and playing: no allocation.
  if (test_alloc_count() < 0) GTEST_SKIP() << "no allocation counter under sanitizers";
  SOUND_test_record(false);
  for (int s : {0, 8, 16, 24, 25, 26, 27, 28, 30, 31, 32, 36, 39}) load(s, wav(sine_pcm(441, 0.2, 0.5, 1, 16)));
  std::vector<float> mix(2 * 882);
  const int64_t before = test_alloc_count();
  for (int i = 0; i < 3000; i++) {
    mnw.totl_time += 0.02f;
    mnw.real_time += 0.02f;
    mnw.puff10 = i % 5 == 0;
    flt[0].engn[0].tacrad_ENGN = rpm(1000 + i);
    soun.SOUND_maintain();
    if (i % 100 == 0) SYS_audio_render(mix.data(), 882);
  }
  EXPECT_EQ(test_alloc_count(), before);
}
