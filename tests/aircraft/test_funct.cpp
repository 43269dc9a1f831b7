// Engine predicates, supplies and lever setters of the user's aircraft, and the presence tests of
// an aircraft's wings, bodies and weapons. Expected values are worked by hand from the limits
// each case sets.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "acf_test_support.h"
#include "aircraft/FUNCT.h"
#include "flightmodel/hl_inline.h"

using namespace acf_test;

namespace {

class Funct : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_aircraft_records();
    stg.bleed_air_mode = 0;
    stg.APU_running    = 0;
    for (int e = 0; e < 8; ++e) stg.generator[e] = 0, stg.fadec_on[e] = 0;
    mnw.prd_FM = 0.05f;
  }
  void TearDown() override { SetUp(); }
};

constexpr int FAILED = FAIL_STAT_FAILED;

}  // namespace

TEST_F(Funct, ThrottleMixtureAndPropellerClamps) {
  veh_struct&      v = veh[0];
  flt_engn_struct& f = flt[0].engn[2];
  v.throt_max_FWD    = 1.0f;
  v.throt_max_REV    = 0.5f;
  f.prop_mode        = 3;
  set_thro(2, 0.8f);
  EXPECT_EQ(f.thro_ref, 0.5f);  // reverse holds to its own maximum
  f.prop_mode = 1;
  set_thro(2, 0.8f);
  EXPECT_EQ(f.thro_ref, 0.8f);
  set_thro(2, -1.0f);
  EXPECT_EQ(f.thro_ref, 0.0f);
  set_mixt(2, 1.5f);
  EXPECT_EQ(f.mixt, 1.0f);
  v.RSC_mingreen_PROP = 150.0f;
  v.RSC_redline_PROP  = 280.0f;
  set_prop(2, 100.0f);
  EXPECT_EQ(f.prop_rsc, 150.0f);
  set_prop(2, 300.0f);
  EXPECT_EQ(f.prop_rsc, 280.0f);
  set_thro(8, 0.3f);  // no such engine: nothing moves
}

TEST_F(Funct, BladePitchByMode) {
  veh_struct& v       = veh[0];
  v.feathered_pitch   = 85.0f;
  v.engn[0].min_pitch = v.engn[0].max_pitch = 20.0f;  // fixed pitch
  v.engn[1].prop_type                       = 1;      // constant speed: pitch travels 45 degrees a second
  v.engn[1].min_pitch                       = 10.0f;
  v.engn[1].max_pitch                       = 40.0f;
  const struct {
    const char* note;
    int         e, mode;
    float       start, ask, want;
  } cases[] = {
      {"fixed pitch, normal: its one pitch", 0, 1, 0.0f, 30.0f, 20.0f},
      {"beta: flat whatever is asked", 0, 2, 5.0f, 15.0f, 0.0f},
      {"feathered", 0, 0, 0.0f, 10.0f, 85.0f},
      {"reverse: down to -90", 0, 3, 0.0f, -100.0f, -90.0f},
      {"reverse: up to the fine pitch", 0, 3, 0.0f, 30.0f, 20.0f},
      {"unknown mode: flat", 0, 7, 3.0f, 30.0f, 0.0f},
      {"constant speed: 45 * 0.05 = 2.25 degrees this call", 1, 1, 12.0f, 40.0f, 14.25f},
      {"constant speed: within reach", 1, 1, 12.0f, 13.0f, 13.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    flt_engn_struct& f = flt[0].engn[c.e];
    f.prop_mode        = c.mode;
    f.pitch_deg_ref    = c.start;
    set_ptch(c.e, c.ask);
    EXPECT_FLOAT_EQ(f.pitch_deg_ref, c.want);
  }
}

// With reverse and beta: reverse 0 to 0.2, beta 0.2 to 0.3, forward 0.3 to 1.
TEST_F(Funct, OneLeverForThrottleBetaAndReverse) {
  veh_struct& v   = veh[0];
  v.throt_max_FWD = 1.0f;
  v.throt_max_REV = 0.6f;
  v.rev_thrust_EQ = 1;
  v.beta_prop_EQ  = 1;
  const struct {
    const char* note;
    float       lever;
    int         mode;
    float       thro, back;
  } cases[] = {
      {"full forward", 1.0f, 1, 1.0f, 1.0f},
      {"0.65 is half throttle: (0.65 - 0.3) / 0.7", 0.65f, 1, 0.5f, 0.65f},
      {"exactly 0.3: forward, idle", 0.3f, 1, 0.0f, 0.3f},
      {"0.2: beta", 0.2f, 2, 0.0f, 0.2f},
      {"just below 0.2: reverse, near idle", 0.19f, 3, 0.03f, 0.19f},
      {"0: full reverse", 0.0f, 3, 0.6f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const float back = set_thro_prop(c.lever, 3, 1);
    EXPECT_EQ(flt[0].engn[3].prop_mode, c.mode);
    EXPECT_NEAR(flt[0].engn[3].thro_ref, c.thro, 1e-6f);
    EXPECT_NEAR(back, c.back, 1e-6f);
    EXPECT_NEAR(set_thro_prop(0.9f, 3, 0), c.back, 1e-6f);  // reading back moves nothing
  }
  // Without beta the forward zone starts at 0.25; without reverse the whole lever is forward.
  v.beta_prop_EQ = 0;
  set_thro_prop(0.25f, 3, 1);
  EXPECT_EQ(flt[0].engn[3].prop_mode, 1);
  v.rev_thrust_EQ = 0;
  EXPECT_NEAR(set_thro_prop(0.1f, 3, 1), 0.1f, 1e-6f);
  EXPECT_EQ(flt[0].engn[3].prop_mode, 1);
  EXPECT_NEAR(flt[0].engn[3].thro_ref, 0.1f, 1e-6f);
  // A zero maximum reads back the middle of its zone.
  v.throt_max_FWD = 0.0f;
  EXPECT_NEAR(set_thro_prop(0.0f, 3, 0), 0.5f, 1e-6f);
}

// A request that is not finite moves no lever: each keeps the last finite value it was given,
// in every propeller mode and for the one-lever setter too.
TEST_F(Funct, NonFiniteRequestsKeepTheLastFiniteValue) {
  veh_struct& v         = veh[0];
  v.throt_max_FWD       = 1.0f;
  v.throt_max_REV       = 0.6f;
  v.rev_thrust_EQ       = 1;
  v.beta_prop_EQ        = 1;
  v.RSC_mingreen_PROP   = 150.0f;
  v.RSC_redline_PROP    = 280.0f;
  v.engn[4].prop_type   = 0;
  v.engn[4].min_pitch   = 10.0f;
  v.engn[4].max_pitch   = 40.0f;
  const float nan       = std::numeric_limits<float>::quiet_NaN();
  const float inf       = std::numeric_limits<float>::infinity();
  flt_engn_struct& f    = flt[0].engn[4];
  for (float bad : {nan, inf, -inf}) {
    for (int mode : {0, 1, 2, 3}) {
      SCOPED_TRACE(std::to_string(bad) + ", propeller mode " + std::to_string(mode));
      f.prop_mode     = mode;
      f.thro_ref      = 0.25f;
      f.prop_rsc      = 200.0f;
      f.mixt          = 0.75f;
      f.pitch_deg_ref = 15.0f;
      set_thro(4, bad);
      set_prop(4, bad);
      set_mixt(4, bad);
      set_ptch(4, bad);
      EXPECT_EQ(f.thro_ref, 0.25f);
      EXPECT_EQ(f.prop_rsc, 200.0f);
      EXPECT_EQ(f.mixt, 0.75f);
      EXPECT_EQ(f.pitch_deg_ref, 15.0f);
      set_thro_prop(bad, 4, 1);
      EXPECT_EQ(f.prop_mode, mode);
      EXPECT_EQ(f.thro_ref, 0.25f);
    }
  }
  // A finite request after them is taken as before.
  f.prop_mode = 1;
  set_thro(4, 0.5f);
  EXPECT_EQ(f.thro_ref, 0.5f);
}

TEST_F(Funct, GeneratorAndBleedAir) {
  veh_struct& v       = veh[0];
  v.engn[1].engn_type = 6;
  stg.generator[0]    = 1;
  stg.generator[1]    = 1;
  flt[0].engn[0].N1   = 10.0f;
  EXPECT_FLOAT_EQ(gen_avail(0), 0.5f);
  flt[0].engn[0].N1 = 50.0f;
  EXPECT_FLOAT_EQ(gen_avail(0), 1.0f);
  EXPECT_FLOAT_EQ(gen_avail(1), 1.0f);  // a rocket's generator is full from the start
  flt[0].fail_stat[448] = FAILED;
  EXPECT_FLOAT_EQ(gen_avail(0), 0.0f);
  EXPECT_FLOAT_EQ(gen_avail(2), 0.0f);  // switch off
  // The APU feeds every bus, switch on or off, while tank 0 holds fuel.
  v.has_APU_switch = 1;
  stg.APU_running  = 1;
  flt[0].m_fuel[0] = 10.0f;
  EXPECT_FLOAT_EQ(gen_avail(0), 1.0f);
  EXPECT_FLOAT_EQ(gen_avail(2), 1.0f);
  flt[0].m_fuel[0] = 0.0f;
  EXPECT_FLOAT_EQ(gen_avail(2), 0.0f);

  flt[0].engn[0].N1 = 0.0f;
  flt[0].engn[1].N1 = 20.0f;
  const int want[]  = {0, 0, 1, 1, 1, 1, 0};  // modes 0 to 6, engine 1 turning, APU running
  for (int m = 0; m < 7; ++m) {
    stg.bleed_air_mode = m;
    EXPECT_EQ(bleed_air_avail(), want[m]) << "mode " << m;
  }
  flt[0].fail_stat[363] = FAILED;
  flt[0].engn[1].N1     = 0.0f;
  stg.bleed_air_mode    = 4;
  EXPECT_EQ(bleed_air_avail(), 0);
}

TEST_F(Funct, EngineControlUnits) {
  veh_struct& v       = veh[1];
  v.num_engines       = 3;
  v.engn[0].engn_type = 2;  // turboprop
  v.engn[1].engn_type = 7;  // tip rocket
  v.engn[2].engn_type = 4;  // jet
  v.collective_EQ     = 1;
  EXPECT_EQ(eng_has_helo_fadec(1, 0), 1);
  EXPECT_EQ(eng_has_helo_fadec(1, 1), 1);
  EXPECT_EQ(eng_has_helo_fadec(1, 2), 0);
  EXPECT_EQ(eng_has_plane_fadec(1, 2), 1);
  EXPECT_EQ(eng_has_helo_fadec(1, 3), 0);  // beyond num_engines
  v.has_pre_rotate = 1;
  EXPECT_EQ(eng_has_helo_fadec(1, 0), 0);
  v.has_FADEC_switch = 1;
  EXPECT_EQ(eng_has_helo_fadec(1, 0), 1);
  flt[1].fail_stat[416] = FAILED;  // engine 0 separated
  EXPECT_EQ(eng_has_helo_fadec(1, 0), 0);
  EXPECT_EQ(eng_has_plane_fadec(1, 0), 0);
  stg.fadec_on[2] = 1;
  EXPECT_EQ(fadec_is_running(1, 2), 1);
  flt[1].fail_stat[458] = FAILED;
  EXPECT_EQ(fadec_is_running(1, 2), 0);

  const AlertRecord a = fatal_of([] { eng_has_helo_fadec(1, 8); });
  EXPECT_EQ(a.l1, "Bad has_this_engn search range!");
  EXPECT_STREQ(a.file, "hl_inline");
  EXPECT_EQ(a.line, 342);
}

TEST_F(Funct, RunwayLabels) {
  const struct {
    const char *in, *want;
  } cases[] = {{"H1", "PAD H1"}, {"27", "RWY 27"}, {"09x", "RWY 09 "}, {"", "RWY "}};
  for (const auto& c : cases) {
    std::string out;
    rway_to_cs(c.in, &out);
    EXPECT_EQ(out, c.want);
  }
  std::string out = "to ";
  rway_to_cs("36L", &out);
  EXPECT_EQ(out, "to RWY 36L");
}

TEST_F(Funct, PresenceOfWingsBodiesAndWeapons) {
  veh_struct& v       = veh[2];
  v.num_engines       = 4;
  v.num_thrustpoints  = 4;
  v.engn[3].engn_type = 4;  // a jet on engine 3
  v.engn[2].engn_type = 0;  // a propeller on engine 2
  for (int w = 0; w < 56; ++w) v.part[w].part_eq = 1;
  for (int b = 56; b < 95; ++b) v.part[b].part_eq = 1;

  EXPECT_EQ(has_this_wing(2, 3), 0);  // a jet has no blades, whatever part_eq says
  EXPECT_EQ(has_this_wing(2, 2), 1);
  flt[2].fail_stat[418] = FAILED;  // engine 2 separated
  EXPECT_EQ(has_this_wing(2, 2), 0);
  EXPECT_EQ(has_this_body(2, 79), 0);  // its nacelle went with it
  EXPECT_EQ(has_this_body(2, 78), 1);
  EXPECT_EQ(has_this_body(2, 60), 1);
  v.part[60].part_eq = 0;
  EXPECT_EQ(has_this_body(2, 60), 0);

  // Pylons fail by 534 + slot, surfaces by 544 + slot.
  EXPECT_EQ(has_this_wing(2, 45), 1);
  flt[2].fail_stat[589] = FAILED;
  EXPECT_EQ(has_this_wing(2, 45), 1);
  EXPECT_EQ(has_this_wing(2, 55), 0);
  flt[2].fail_stat[579] = FAILED;
  EXPECT_EQ(has_this_wing(2, 45), 0);
  flt[2].fail_stat[552] = FAILED;
  EXPECT_EQ(has_this_wing(2, 8), 0);
  EXPECT_EQ(has_this_wing(2, 9), 1);
  // The masks of the sub-step say the same slot by slot; blade sets are
  // never in the wing mask.
  const uint64_t wings = wings_present(2), bodies = bodies_present(2);
  for (int w = 0; w < 56; ++w)
    EXPECT_EQ((wings >> w) & 1u, w < 8 ? 0u : (uint64_t)has_this_wing(2, w)) << "wing slot " << w;
  EXPECT_EQ(wings >> 56, 0u);
  for (int b = 56; b < 95; ++b) EXPECT_EQ((bodies >> (b - 56)) & 1u, (uint64_t)has_this_body(2, b)) << "body " << b;
  EXPECT_EQ(bodies >> 39, 0u);

  v.wpn[24].type = 1;
  v.wpn[3].type  = 2;
  EXPECT_EQ(wpn_can_exist(2, 24), 0);  // not an attachment's weapon
  EXPECT_EQ(wpn_can_exist(2, 3), 1);
  EXPECT_EQ(wpn_can_exist(2, 4), 0);
  EXPECT_EQ(wpn_can_exist(2, -1), 0);
  // The held-slot mask: attachments only, recounted on every note.
  wpn_slots_note(2);
  EXPECT_EQ(wpn_slots_held(2), 1u << 3);
  v.wpn[3].type = 0, v.wpn[23].type = 7;
  wpn_slots_note(2);
  EXPECT_EQ(wpn_slots_held(2), 1u << 23);
  EXPECT_EQ(wpn_slots_held(-1), 0u);
  EXPECT_EQ(wpn_slots_held(VEH_SLOTS), 0u);
  v.wpn[23].type = 0;
  v.wpn[3].type  = 2;
  wpn_slots_note(2);

  const struct {
    const char* l1;
    int         line;
    void (*call)();
  } ranges[] = {
      {"Bad has_this_wing search range!", 369, [] { has_this_wing(2, 56); }},
      {"Bad has_this_wing search range!", 369, [] { has_this_wing(2, -1); }},
      {"Bad has_this_body search range!", 380, [] { has_this_body(2, 55); }},
      {"Bad has_this_body search range!", 380, [] { has_this_body(2, 95); }},
      {"Bad has_this_thru search range!", 356, [] { has_this_thru(2, 8, 6); }},
      {"Bad has_this_gear search range!", 396, [] { has_this_gear(2, 10); }},
  };
  for (const auto& r : ranges) {
    const AlertRecord a = fatal_of(r.call);
    EXPECT_EQ(a.l1, r.l1);
    EXPECT_EQ(a.line, r.line);
    EXPECT_STREQ(a.file, "hl_inline");
  }
}
