// Tests of the last stages of the in-flight world step: icing, annunciators
// and master lights, airframe limits and launch aids, automatic views, the
// frame-rate guard and the crash judgement. Expected values are worked by
// hand from the rates and limits in the comments.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "devices/sound.h"
#include "devices/sound_local.h"
#include "flightmodel/FLTCALC.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "pluginhost/TolvPluginSeams.h"
#include "sim/integ_wrl.h"
#include "sim/sim_reset.h"
#include "sim/systems.h"
#include "devices/sound_test_support.h"
#include "platform/sys_audio.h"
#include "support/test_support.h"

namespace {

// Puts the shared global records and the stages' remembered state into one known quiet condition
// before each test. The stages take no arguments: a test writes the globals, calls a stage and
// reads the globals back, so anything left over from an earlier test would change the result.
class Limits : public ::testing::Test {
 protected:
  // The order matters: the records and statics are cleared first, then the few fields the stages
  // need are set on top. A failed ASSERT here makes gtest skip the test body but still run
  // TearDown.
  void SetUp() override {
    test_reset_records();
    reset_statics();
    fms = fm_state_struct{};  // nothing meets the ground
    // The tests index engine records 0 to 7 directly, so the vectors must already hold eight
    // entries; stopping here avoids an out-of-range access later.
    ASSERT_GE(flt[0].engn.size(), 8u);
    ASSERT_GE(veh[0].engn.size(), 8u);
    mnw.prd_FM   = 0.125f;  // a binary fraction: frame times add up exactly
    mnw.totl_time = 100.0f;
    // Well past the first 5 s of a flight, in which the limit and crash stages do nothing; tests
    // of that grace period set their own value.
    mnw.miss_time = 100.0f;
    // The crash tests expect exactly this 50 s as the time stamp of the recorded plugin event.
    mnw.real_time = 50.0f;
    mnw.menu_up   = -1;
    mnw.prd_max   = 0.08f;
    ren.view_type_act = 1000;
    // Far before t = 100 s, so no disconnect light is pending. NetworkAnnunciatorsAreLeftAlone
    // also uses -999 to show that nothing wrote the field.
    nav.auto_disc_timeout = -999.0f;
    // A quiet panel: vacuum and hydraulics up, no tanks, no engines.
    flt[0].vacuum[0] = flt[0].vacuum[1] = 1.0f;
    flt[0].hyd_press[0] = flt[0].hyd_press[1] = 1.0f;
    // A working flag of 1 lets its master light; clearing it is how a test acknowledges the light.
    stg.master_caution_working = stg.master_warning_working = stg.master_accept__working = 1;
    SOUND_test_record(true);
    TolvP_test_record_events(true);
    SYS_test_set_timeout_scale(0.0f);
  }
  // The recorders and the timeout scale outlive the fixture object, so they are put back here;
  // otherwise the tests that run next, with other fixtures, would inherit them.
  void TearDown() override {
    SOUND_test_record(false);
    TolvP_test_record_events(false);
    SYS_test_set_timeout_scale(1.0f);
    reset_statics();
    test_reset_records();
  }
  // Also called in the middle of a test, where one table row must not see what the stages
  // remembered from the row before.
  static void reset_statics() {
    WORLD_test_reset();
    SIM_test_reset_systems();
    SIM_test_reset_limits();
    SIM_test_reset_least();
    SYS_test_rand_reset();
  }
  // Counts the recorded calls for one sound slot, each comparison adding 0 or 1. The count runs
  // from the last SOUND_test_record(true), which the tests rely on to empty the list.
  static int sounds(int slot) {
    int n = 0;
    for (const SoundSetCall& c : SOUND_test_calls()) n += c.snd_en == slot;
    return n;
  }
  // Frame i of a run at 8 frames a second from t = 100 s.
  static void at_frame(int i) { mnw.totl_time = 100.0f + 0.125f * i; }
};

// ---------------------------------------------------------------------------
// Icing
// ---------------------------------------------------------------------------

// Cloud ratio 1 alone gives moisture m = 0.5: m^0.25 = 0.8408964, so the
// accretion at 0 C is 0.004 x 0.8408964 = 0.0033636 a second, at -7.5 C half
// that (factor 1 - 7.5 / 15), and the shedding below freezing is 0.0001.
constexpr float R0 = 0.0033635857f;

// Makes one update_icing call per row and checks all seven surface amounts. Heat takes 0.2 a
// second off the pitot and angle-of-attack group and 0.02 off the prop, inlet and window group,
// while the frame loses 0.02 + 0.2 with surface heat and boots together. With every heat on at 0
// C, a pitot amount of 1 becomes 1 + 0.0033636 - 0.0001 - 0.2 = 0.8032636.
TEST_F(Limits, IcingSurfaces) {
  struct Case {
    const char* note;
    float       T, cloud;
    // puff is the once-a-second pulse: without it the call must leave every amount as it was.
    // boot_and_surf switches on only the two airframe heats, all_heat those two and all the
    // others.
    int         puff, fail354, all_heat, boot_and_surf;
    float       start;            // every amount before
    // Three expected values cover seven fields: pitot stands for both pitots and the
    // angle-of-attack ice, prop also for inlet and window, frame for the airframe alone.
    float       pitot, prop, frame;  // after one call
  } cases[] = {
      {"no pulse, no change", 0.0f, 1.0f, 0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f},
      {"-20 C in cloud: shedding only", -20.0f, 1.0f, 1, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f},
      {"0 C full rate", 0.0f, 1.0f, 1, 0, 0, 0, 0.0f, R0 - 0.0001f, R0 - 0.0001f, R0 - 0.0001f},
      {"-7.5 C half rate", -7.5f, 1.0f, 1, 0, 0, 0, 0.0f, R0 / 2 - 0.0001f, R0 / 2 - 0.0001f, R0 / 2 - 0.0001f},
      {"-15 C nothing accretes", -15.0f, 1.0f, 1, 0, 0, 0, 0.1f, 0.0999f, 0.0999f, 0.0999f},
      {"+5 C melts 0.0005", 5.0f, 1.0f, 1, 0, 0, 0, 0.1f, 0.0995f, 0.0995f, 0.0995f},
      {"boot and surface heat: r - 0.22", 0.0f, 1.0f, 1, 0, 0, 1, 1.0f, 1.0f + R0 - 0.0001f, 1.0f + R0 - 0.0001f,
       1.0f + R0 - 0.0001f - 0.22f},
      {"every heat on: 0.2 and 0.02 off", 0.0f, 1.0f, 1, 0, 1, 0, 1.0f, 1.0f + R0 - 0.0001f - 0.2f,
       1.0f + R0 - 0.0001f - 0.02f, 1.0f + R0 - 0.0001f - 0.02f - 0.2f},
      {"failure 354: full rate whatever the switches", 0.0f, 1.0f, 1, 1, 1, 1, 0.0f, R0 - 0.0001f, R0 - 0.0001f,
       R0 - 0.0001f},
      {"heat removes more than there is: floor 0", 0.0f, 1.0f, 1, 0, 1, 1, 0.01f, 0.0f, 0.0f, 0.0f},
      {"NaN cloud ratio: amount 0, never NaN", 0.0f, NAN, 1, 0, 0, 0, 0.5f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    flt_struct& f          = flt[0];
    mnw.puff1              = c.puff;
    con.lcl_T_cel_total    = c.T;
    atm.level_rat_acf      = c.cloud;
    // Written in every row, in both directions, so that the failure row does not carry over into
    // the rows after it.
    f.fail_stat[354]       = c.fail354 ? FAIL_STAT_FAILED : 0;
    // Kept off through the table, since the master switch would heat everything and hide what the
    // single switches do.
    stg.ice_all            = 0;
    stg.ice_pitot_heat[0] = stg.ice_pitot_heat[1] = stg.ice_AOA_heat = stg.ice_prop_heat = stg.ice_inlet_heat =
        stg.ice_window_heat                         = c.all_heat;
    stg.ice_surf_heat = stg.ice_surf_boot = c.all_heat || c.boot_and_surf;
    // The stage changes the amounts in place, so each row has to set all seven again.
    f.pitot_ice[0] = f.pitot_ice[1] = f.aoa_ice = f.prop_ice = f.inlet_ice = f.window_ice = f.frame_ice = c.start;
    update_icing();
    // The tolerance of 1e-6 absorbs float rounding near 1 but is a hundred times smaller than the
    // 0.0001 shedding, so a missing shedding term would still fail.
    EXPECT_NEAR(f.pitot_ice[0], c.pitot, 1e-6f);
    EXPECT_NEAR(f.pitot_ice[1], c.pitot, 1e-6f);
    EXPECT_NEAR(f.aoa_ice, c.pitot, 1e-6f);
    EXPECT_NEAR(f.prop_ice, c.prop, 1e-6f);
    EXPECT_NEAR(f.inlet_ice, c.prop, 1e-6f);
    EXPECT_NEAR(f.window_ice, c.prop, 1e-6f);
    EXPECT_NEAR(f.frame_ice, c.frame, 1e-6f);
  }
  // The master switch alone heats like every switch.
  con.lcl_T_cel_total = 0.0f, atm.level_rat_acf = 1.0f, flt[0].fail_stat[354] = 0;
  // The last table row left the single heat switches off and the pulse at 1, so the 0.2 lost here
  // can only come from the master switch.
  stg.ice_all = 1, stg.ice_pitot_heat[0] = 0, flt[0].pitot_ice[0] = 1.0f;
  update_icing();
  EXPECT_NEAR(flt[0].pitot_ice[0], 1.0f + R0 - 0.0001f - 0.2f, 1e-6f);
}

// Pins the carburettor ice rules at their edges. Ice grows 0.005 a pulse from idle to the bottom
// of the green arc, both ends included, between -5 and 20 C, with heat below 0.5 and not all
// wheels on the ground. It shrinks 0.01 above the arc and 0.2 with heat above 0.5, and the result
// is held within 0 to 1.
TEST_F(Limits, IcingCarburettor) {
  veh_struct& v         = veh[0];
  v.num_engines         = 2;
  v.engn[0].engn_type   = 0;  // carburetted piston
  v.engn[1].engn_type   = 1;  // injected: never ices here
  // Idle at 60 and the green arc from 200 are straddled by the table's speeds of 59 and 60, then
  // 200 and 201, which shows on which side each limit itself falls.
  v.RSC_idlespeed_ENGN  = 60.0f;
  v.RSC_mingreen_ENGN   = 200.0f;
  mnw.puff1             = 1;
  struct Case {
    const char* note;
    float       T;
    int         onground_all;
    // start is the ice before the call and after the ice expected on engine 0 only; tac is in the
    // same unit as the two RSC speeds above.
    float       heat, tac, start, after;
  } cases[] = {
      {"idle: grows 0.005", 10.0f, 0, 0.0f, 60.0f, 0.3f, 0.305f},
      {"bottom of the green arc: grows", 10.0f, 0, 0.0f, 200.0f, 0.3f, 0.305f},
      {"below idle: no change", 10.0f, 0, 0.0f, 59.0f, 0.3f, 0.3f},
      {"above the green arc: shrinks 0.01", 10.0f, 0, 0.0f, 201.0f, 0.3f, 0.29f},
      {"capped at 1", 10.0f, 0, 0.0f, 100.0f, 0.998f, 1.0f},
      {"heat at exactly 0.5: no change", 10.0f, 0, 0.5f, 100.0f, 0.3f, 0.3f},
      {"heat 0.6: shrinks 0.2", 10.0f, 0, 0.6f, 100.0f, 0.3f, 0.1f},
      {"heat on, floored at 0", 10.0f, 0, 1.0f, 100.0f, 0.1f, 0.0f},
      {"all wheels on the ground", 10.0f, 1, 0.0f, 100.0f, 0.3f, 0.3f},
      {"-6 C", -6.0f, 0, 0.0f, 100.0f, 0.3f, 0.3f},
      {"21 C", 21.0f, 0, 0.0f, 100.0f, 0.3f, 0.3f},
      {"-5 C edge", -5.0f, 0, 0.0f, 100.0f, 0.3f, 0.305f},
      {"20 C edge", 20.0f, 0, 0.0f, 100.0f, 0.3f, 0.305f},
      {"NaN ice: stored as 0", 10.0f, 0, 0.0f, 100.0f, NAN, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    con.lcl_T_cel_total = c.T;
    flt[0].onground_all = c.onground_all;
    // Both engines get identical inputs, so a difference between them can only come from their
    // engine type.
    for (int e = 0; e < 2; e++) {
      flt[0].engn[e].heat        = c.heat;
      flt[0].engn[e].tacrad_ENGN = c.tac;
      flt[0].engn[e].carb_ice    = c.start;
    }
    update_icing();
    EXPECT_NEAR(flt[0].engn[0].carb_ice, c.after, 1e-6f);
    // The injected engine must keep its amount bit for bit, hence the exact comparison. The NaN
    // row is left out because NaN is unequal even to itself.
    if (std::isfinite(c.start)) EXPECT_EQ(flt[0].engn[1].carb_ice, c.start);
  }
}

// ---------------------------------------------------------------------------
// Annunciators
// ---------------------------------------------------------------------------

TEST_F(Limits, AutopilotDisconnectLightsCode3AndTheMasterWarning) {
  struct Case {
    const char* note;
    // Copied to eq_pfc_avio; with a console attached the lights behave the same and only the horn
    // is left out.
    int         console;
    int         horns;
  } cases[] = {{"no console: one horn", 0, 1}, {"console attached: silent", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The disconnect is recognised by comparison with the mode of an earlier call, so the second
    // case must not start with the first one's memory.
    reset_statics();
    SOUND_test_record(true);
    // The first case ends with master timeouts near t = 104 s. Left in place, they would light the
    // masters at once when the second case goes back to t = 100 s.
    stg.master_warning_timeout = stg.master_caution_timeout = stg.master_accept__timeout = 0.0f;
    nav.auto_disc_timeout = -999.0f;
    mnw.eq_pfc_avio       = c.console;
    nav.mode_fdir         = AP_FDIR_ENGAGED;
    // One frame with the autopilot engaged comes first, so that switching it off at frame 0 is a
    // change and not merely the starting state.
    at_frame(-1);
    update_annunciators();
    nav.mode_fdir = AP_FDIR_OFF;  // disconnected at t = 100 s
    for (int i = 0; i < 40; i++) {
      at_frame(i);
      update_annunciators();
      // Code 3 for 4 s: frames 0 to 31; the master warning a frame later,
      // until the frame after code 3 goes out.
      EXPECT_EQ(stg.ann_code[3], i < 32 ? 1 : 0) << i;
      // Each lit frame sets the master's timeout two frames ahead, and the master is read before
      // that. Armed at frame 0 it lights at frame 1; armed last at frame 31, to t = 104.125 s, it
      // is still lit at frame 32 (104.0 s) and dark at frame 33, where t equals the timeout.
      EXPECT_EQ(stg.ann_code[1], i >= 1 && i <= 32 ? 1 : 0) << i;
      EXPECT_EQ(stg.ann_code[0], 0) << i;
    }
    // Counted after all 40 frames, so this also shows that the horn sounds once for the disconnect
    // and not once for each frame the light is on.
    EXPECT_EQ(sounds(53), c.horns);
  }
}

// Three separate checks on one set of records: the low fuel limit, the per-engine bits, and the
// lamp test that overrides them all.
TEST_F(Limits, AnnunciatorCodes) {
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  // No fuel capacity: never low fuel; 5 of 100 kg: low.
  struct FuelCase {
    // Capacity and content, the content in tank 0 only. A tenth of the capacity is not yet low: 10
    // of 100 stays dark and 5 of 100 lights.
    float cap, fuel;
    int   lit;
  } fuel[] = {{0.0f, 0.0f, 0}, {100.0f, 5.0f, 1}, {100.0f, 10.0f, 0}};
  for (const FuelCase& c : fuel) {
    v.m_fuel_tot = c.cap, f.m_fuel[0] = c.fuel;
    update_annunciators();
    EXPECT_EQ(stg.ann_code[6], c.lit) << c.cap << " " << c.fuel;
  }
  // Back to no capacity, so the fuel check stays quiet while the engine codes are examined.
  v.m_fuel_tot = 0.0f;

  // A twin of jets (share N1 / 100): engine 1 at 5 % N1 is below the 0.1
  // share: bit 1 (value 2) of codes 13 and 14; engine 0 at 50 % stays dark.
  v.num_engines = 2;
  for (int e = 0; e < 2; e++) {
    v.engn[e].engn_type = 4;
    stg.generator[e]    = 1;
    f.engn[e].gen_amp   = 50.0f;
    f.engn[e].FUELP = f.engn[e].OILP = 1.0f;
  }
  v.max_FUELP = v.max_OILP = 1.0f;
  stg.inverter[0]  = 1;
  f.engn[0].N1     = 50.0f;
  f.engn[1].N1     = 5.0f;
  update_hydraulics_and_vacuum();
  // Overwrites whatever the hydraulics call just worked out, so that low pressures from the slow
  // engine do not light codes of their own.
  f.vacuum[0] = f.hyd_press[0] = f.hyd_press[1] = 1.0f;
  update_annunciators();
  // Comparing the whole value rather than testing one bit also shows that bit 0, for engine 0 at
  // half N1, is dark.
  EXPECT_EQ(stg.ann_code[13], 2);
  EXPECT_EQ(stg.ann_code[14], 2);
  EXPECT_EQ(stg.ann_code[5], 0);
  EXPECT_EQ(stg.ann_code[10], 0);

  // The annunciator test: every code 511, then all three masters lit.
  stg.annunciator_test_timeout = 101.0f;
  update_annunciators();
  // 511 is 2^9 - 1, nine bits all set; RandomRecordsSweep holds the codes to the same upper bound.
  for (int c = 0; c < 19; c++) EXPECT_EQ(stg.ann_code[c], 511) << c;
  // Two frames ahead: 100 + 2 x 0.125 = 100.25. The comparison can be exact because both numbers
  // are binary fractions.
  EXPECT_EQ(stg.master_caution_timeout, 100.25f);
  EXPECT_EQ(stg.master_warning_timeout, 100.25f);
  EXPECT_EQ(stg.master_accept__timeout, 100.25f);
}

TEST_F(Limits, AcknowledgedMasterStaysDarkUntilItsGroupClears) {
  // Low vacuum is a caution. Frames: 0 lit, 1 master on, 2 acknowledged.
  struct Step {
    // The steps jump from frame 3 to frame 10 with no calls between. The timeout set at frame 3
    // (two frames on, so frame 5) has then run out, yet the master must not re-arm while the
    // vacuum is still low; if it did, frame 11 would show it lit.
    int   frame;
    float vacuum;
    int   ack;     // clear the working flag before the frame
    int   master;  // code 0 after the frame
  } steps[] = {
      {0, 0.1f, 0, 0}, {1, 0.1f, 0, 1}, {2, 0.1f, 1, 0}, {3, 0.1f, 0, 0}, {10, 0.1f, 0, 0},  // held dark
      {11, 1.0f, 0, 0},  // clear: its timeout was 10 + 2 frames
      {12, 1.0f, 0, 0},  // timeout = t: not yet in the past
      {13, 1.0f, 0, 0},  // re-armed
      {14, 0.1f, 0, 0}, {15, 0.1f, 0, 1},  // the next condition relights it
  };
  for (const Step& s : steps) {
    at_frame(s.frame);
    flt[0].vacuum[0] = s.vacuum;
    // Only frame 2 clears the flag. The test does not set it back, so the relit master at frame 15
    // depends on the stage doing so.
    if (s.ack) stg.master_caution_working = 0;
    update_annunciators();
    EXPECT_EQ(stg.ann_code[0], s.master) << "frame " << s.frame;
    // The caution's own light follows the vacuum in the same frame, acknowledged or not. The 0.5
    // only tells the table's 0.1 from its 1.0.
    EXPECT_EQ(stg.ann_code[4], s.vacuum < 0.5f ? 1 : 0) << "frame " << s.frame;
  }
  EXPECT_EQ(stg.master_caution_working, 1);
}

// With codes arriving from the network the local stage must write nothing. The first call, before
// the switch is set, makes it remember an engaged autopilot, so the second call faces a real
// disconnect as well as a failed vacuum.
TEST_F(Limits, NetworkAnnunciatorsAreLeftAlone) {
  nav.mode_fdir = AP_FDIR_ENGAGED;
  update_annunciators();
  // Each code holds its own index as a marker, so clearing, filling or recomputing the set would
  // show.
  for (int c = 0; c < 19; c++) stg.ann_code[c] = c;
  net.getting_annuns = 1;
  nav.mode_fdir      = AP_FDIR_OFF;
  flt[0].vacuum[0]   = 0.0f;
  update_annunciators();
  for (int c = 0; c < 19; c++) EXPECT_EQ(stg.ann_code[c], c);
  // The side effects of a disconnect are held back too: no horn, and the timeout keeps the
  // fixture's -999.
  EXPECT_EQ(sounds(53), 0);
  EXPECT_EQ(nav.auto_disc_timeout, -999.0f);
}

// ---------------------------------------------------------------------------
// Airframe limits, launch aids, views, frame-rate guard
// ---------------------------------------------------------------------------

// Gpos 4 and Gneg 2 g: latches beyond 6 and -3 g. Vne 200, Vfe 100 kt.
TEST_F(Limits, LimitLatchesAndDamage) {
  veh_struct& v = veh[0];
  v.Gpos = 4.0f, v.Gneg = 2.0f, v.Vne_kts = 200.0f, v.Vfe_kts = 100.0f, v.Vle_kts = 150.0f, v.gear_retract = 1;
  stg.warn_oG = stg.warn_oV = stg.warn_oVfe = stg.warn_oVle = 1;
  struct Case {
    const char* note;
    // miss is the time flown, ias the speed in knots, flaps the handle ratio. 221 kt is 1.105 x
    // Vne, 115 kt is 1.15 x Vfe and 172.5 kt is 1.15 x Vle.
    float       miss, g, ias, flaps;
    // rand is the scripted draw that picks the flap failure: 0, 16384 and 32767 lie in the first,
    // second and last third of the range and give 337, 338 or both. pre_g presets the over-G
    // latch.
    int         gear, rand, pre_g;
    int         g_latch, vne, vfe, vle;
    // The complete list for the row: any other watched failure that appears counts as an error.
    std::vector<int> failed;
  } cases[] = {
      {"first 5 s: nothing", 4.9f, 20.0f, 400.0f, 0.5f, 1, 0, 0, 0, 0, 0, 0, {}},
      {"exactly 1.5 x Gpos", 6.0f, 6.0f, 100.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0, {}},
      {"just above", 6.0f, 6.001f, 100.0f, 0.0f, 0, 0, 0, 1, 0, 0, 0, {416, 417, 552, 554, 556, 558}},
      {"negative beyond 1.5 x Gneg", 6.0f, -3.01f, 100.0f, 0.0f, 0, 0, 0, 1, 0, 0, 0, {416, 417, 552, 554, 556, 558}},
      {"overspeed", 6.0f, 1.0f, 221.0f, 0.0f, 0, 0, 0, 0, 1, 0, 0, {552, 554, 556, 558}},
      {"overspeed after an over-G: not latched", 6.0f, 1.0f, 221.0f, 0.0f, 0, 0, 1, 1, 0, 0, 0,
       {416, 417, 552, 554, 556, 558}},
      {"flaps out at 1.05 x Vfe", 6.0f, 1.0f, 105.0f, 0.5f, 0, 0, 0, 0, 0, 0, 0, {}},
      {"flaps at 1.15 x, r = 1", 6.0f, 1.0f, 115.0f, 0.5f, 0, 0, 0, 0, 0, 1, 0, {337}},
      {"flaps at 1.15 x, r = 2", 6.0f, 1.0f, 115.0f, 0.5f, 0, 16384, 0, 0, 0, 1, 0, {338}},
      {"flaps at 1.15 x, r = 3", 6.0f, 1.0f, 115.0f, 0.5f, 0, 32767, 0, 0, 0, 1, 0, {337, 338}},
      {"flaps in at 1.15 x", 6.0f, 1.0f, 115.0f, 0.01f, 0, 0, 0, 0, 0, 0, 0, {}},
      {"gear down at 1.15 x Vle", 6.0f, 1.0f, 172.5f, 0.0f, 1, 0, 0, 0, 0, 0, 1, {}},
  };
  const int watched[] = {337, 338, 416, 417, 552, 554, 556, 558};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Only the over-G latch is preset, for the row showing that an earlier over-G keeps the
    // overspeed latch clear and that its two extra failures, 416 and 417, come with it.
    stg.over_g = c.pre_g, stg.over_vne = stg.over_vfe = stg.over_vle = 0;
    // Failures stay set in the shared record, so one row's damage would otherwise be counted
    // against the next.
    for (int id : watched) flt[0].fail_stat[id] = 0;
    mnw.miss_time          = c.miss;
    flt[0].g_nrml          = c.g;
    flt[0].AV_sig_kts      = c.ias;
    flt[0].handle_rat_act  = c.flaps;
    flt[0].gear_handle     = c.gear;
    SYS_test_rand_script({c.rand});
    update_limits_and_launch();
    EXPECT_EQ(stg.over_g, c.g_latch);
    EXPECT_EQ(stg.over_vne, c.vne);
    EXPECT_EQ(stg.over_vfe, c.vfe);
    EXPECT_EQ(stg.over_vle, c.vle);
    for (int id : watched) {
      // Turned into a yes or no for each id, so the next line checks both that listed failures
      // happened and that the rest did not.
      const bool want = std::find(c.failed.begin(), c.failed.end(), id) != c.failed.end();
      EXPECT_EQ(flt[0].fail_stat[id] == FAIL_STAT_FAILED, want) << "failure " << id;
    }
  }
}

TEST_F(Limits, AutomaticViews) {
  // Each change of view uses two draws, the first for the view and the second for the wait until
  // the next change, so the order within the scripts matters.
  msc.ai_views = 1;
  // 12137 x 27 / 32768 = 10: view 1510, below 1516, becomes 1500; the
  // next draw 0 sets the next change 10 s on, 32767 30 s on.
  struct Case {
    int   view_draw, time_draw;
    int   view;
    float next;
  } cases[] = {{12137, 0, 1500, 10.0f}, {12137, 32767, 1500, 30.0f}};
  for (const Case& c : cases) {
    // Forgets the time of the next change, so the first call picks a view at once in both cases.
    SIM_test_reset_limits();
    ren.view_type_act = 1000;
    mnw.totl_time     = 100.0f;
    SYS_test_rand_script({c.view_draw, c.time_draw});
    update_limits_and_launch();
    EXPECT_EQ(ren.view_type_act, c.view);
    // Put back to 1000 by hand, a value the draws used here do not give, so that a later change
    // can be seen.
    ren.view_type_act = 1000;
    // One frame before the change is due, and then one frame after it, brackets the waiting time
    // without relying on what happens at the exact moment.
    mnw.totl_time     = 100.0f + c.next - 0.125f;
    update_limits_and_launch();
    EXPECT_EQ(ren.view_type_act, 1000) << "no change before " << c.next << " s";
    mnw.totl_time = 100.0f + c.next + 0.125f;
    // The change needs two new draws; 12137 picks view 1500 again.
    SYS_test_rand_script({12137, 0});
    update_limits_and_launch();
    EXPECT_EQ(ren.view_type_act, 1500) << "a change after " << c.next << " s";
  }
}

TEST_F(Limits, WireAndLaunches) {
  struct Wire {
    // The wire holds from 2 m/s up while heading and path differ by less than 60 degrees, measured
    // the short way round: 179 against -120 is 299 apart directly but 61 wrapped, so it lets go,
    // while -170 against 170 is 20 wrapped and holds.
    float v, psi, path;
    int   held;
  } wires[] = {{1.9f, 0, 0, 0}, {2.0f, 0, 0, 1}, {10, 61, 0, 0}, {10, 59, 0, 1}, {10, 179, -120, 0}, {10, -170, 170, 1}};
  stg.parkbrake = 1.0f;
  for (const Wire& w : wires) {
    // Hooked again for each row, because a released wire stays released.
    stg.wired      = 1;
    flt[0].V_msc   = w.v;
    flt[0].psi     = w.psi;
    flt[0].h_path  = w.path;
    update_limits_and_launch();
    EXPECT_EQ(stg.wired, w.held) << w.v << " " << w.psi << " " << w.path;
  }
  struct Brake {
    // The brake has to be below 0.01 to count as off: 0.01 itself still holds the launch and
    // 0.0099 starts it.
    float brake;
    int   started;
  } brakes[] = {{0.01f, 0}, {0.0099f, 1}};
  for (const Brake& b : brakes) {
    // All three launch aids wait together, which shows that one brake release starts each of them.
    stg.cat_waiting = stg.tow_waiting = stg.win_waiting = 1;
    stg.cat_inprog = stg.tow_inprog = stg.win_inprog = 0;
    stg.cat_start_time = 0.0f;
    stg.parkbrake      = b.brake;
    update_limits_and_launch();
    EXPECT_EQ(stg.cat_inprog, b.started);
    EXPECT_EQ(stg.tow_inprog, b.started);
    EXPECT_EQ(stg.win_inprog, b.started);
    // Waiting gives way to in progress, so after the call exactly one of the two is set.
    EXPECT_EQ(stg.cat_waiting, 1 - b.started);
    // The catapult start is stamped with the fixture's total time of 100 s; the 0 written before
    // the call shows when no stamp was made.
    EXPECT_EQ(stg.cat_start_time, b.started ? 100.0f : 0.0f);
  }
}

TEST_F(Limits, FrameRateGuard) {
  // prd_max 0.08 s: slow above 0.068 s, fast below 0.0578 s.
  mnw.puff1  = 1;
  // A type 6 layer from 1000 to 3000 m. The rows fly above it, inside it and exactly at its top,
  // where the guard still leaves the visibility alone.
  atm.cld_type[0] = 6, atm.base_h_MSL[0] = 1000.0f, atm.tops_h_MSL[0] = 3000.0f;
  struct Case {
    const char* note;
    float       prd, y, prd_max;
    // The factor is scaled, not shifted: 0.5 x 0.96 = 0.48 when slow and 0.5 x 1.02 = 0.51 when
    // fast.
    float       vis_after;  // from 0.5
  } cases[] = {
      {"slow: 4 % less", 0.07f, 4000.0f, 0.08f, 0.48f},
      {"fast: 2 % more", 0.05f, 4000.0f, 0.08f, 0.51f},
      {"between: unchanged", 0.06f, 4000.0f, 0.08f, 0.5f},
      {"slow inside a type-6 cloud: unchanged", 0.07f, 2000.0f, 0.08f, 0.5f},
      {"slow at the cloud's top: unchanged", 0.07f, 3000.0f, 0.08f, 0.5f},
      {"longest period NaN: unchanged", 0.07f, 4000.0f, NAN, 0.5f},
      {"longest period 0: unchanged", 0.07f, 4000.0f, 0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The guard multiplies the stored factor, so every row has to start from 0.5 again.
    atm.vis_frmult = 0.5f;
    mnw.prd_FM     = c.prd;
    mnw.prd_max    = c.prd_max;
    flt[0].dob_y   = c.y;
    update_limits_and_launch();
    EXPECT_NEAR(atm.vis_frmult, c.vis_after, 1e-6f);
  }

  // Ten slow seconds warn nothing, the eleventh once, never again.
  stl.text[408] = "t408", stl.text[512] = "t512", stl.text[517] = "t517", stl.text[521] = "t521";
  stg.warn_frame = 1;
  mnw.prd_max    = 0.08f;
  mnw.prd_FM     = 0.07f;
  flt[0].dob_y   = 4000.0f;
  // The slow rows of the table may already have been counted as slow seconds; the count has to
  // start at zero for the eleventh call to be the one that warns.
  SIM_test_reset_limits();
  test_alerts().clear();
  for (int s = 1; s <= 30; s++) {
    // The pulse stays at 1, so every call counts as a whole second although the clock does not
    // move.
    update_limits_and_launch();
    // Thirty calls in all: the size staying at 1 from the eleventh onward shows that the warning
    // is not repeated.
    EXPECT_EQ(test_alerts().size(), s <= 10 ? 0u : 1u) << s << " slow seconds";
  }
  ASSERT_EQ(test_alerts().size(), 1u);
  const AlertRecord& a = test_alerts()[0];
  // The marker strings set above name their own index, so these checks show which text entry goes
  // on which line.
  EXPECT_EQ(a.l1, "t408");
  EXPECT_EQ(a.l2, "t512");
  EXPECT_EQ(a.l3, "t517");
  EXPECT_EQ(a.l4, "t521");
  EXPECT_EQ(a.kind, ALERT_INFORM2);
  EXPECT_STREQ(a.file, "integ_wrl");
  // A bad longest period never counts a second slow.
  SIM_test_reset_limits();
  test_alerts().clear();
  mnw.prd_max = NAN;
  for (int s = 1; s <= 30; s++) update_limits_and_launch();
  EXPECT_TRUE(test_alerts().empty());
}

// ---------------------------------------------------------------------------
// Crash judgement
// ---------------------------------------------------------------------------

TEST_F(Limits, CrashConditions) {
  struct Case {
    const char* note;
    float       miss;
    // update_type 0 is the fully simulated aircraft, the only one judged here. dry puts it on a
    // runway, which is what separates land from water for the below-ground rule.
    int         update_type, onground, dry;
    // Positive terrain_above puts the centre of gravity under the surface; 0 is exactly on it and
    // is no crash.
    float       g, terrain_above;  // terrain_y_cg - dob_y
    int         crash;
  } cases[] = {
      {"first 5 s, below the ground", 4.9f, 0, 1, 1, 1.0f, 1.0f, 0},
      {"not fully simulated", 10.0f, 1, 1, 1, 30.0f, 1.0f, 0},
      {"20 g on water", 10.0f, 0, 1, 0, 20.0f, 1.0f, 0},
      {"26 g on water", 10.0f, 0, 1, 0, 26.0f, -1.0f, 1},
      {"26 g on land", 10.0f, 0, 1, 1, 26.0f, -1.0f, 1},
      {"30 g airborne", 10.0f, 0, 0, 1, 30.0f, 1.0f, 0},
      {"below the ground on land", 10.0f, 0, 1, 1, 1.0f, 0.01f, 1},
      {"on the ground on land", 10.0f, 0, 1, 1, 1.0f, 0.0f, 0},
      {"NaN loads on land", 10.0f, 0, 1, 1, NAN, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Starts the recording afresh, so the number of events belongs to this row alone.
    TolvP_test_record_events(true);
    msc.crash_damp_timeout = 0.0f;
    mnw.miss_time          = c.miss;
    flt[0].update_type     = c.update_type;
    flt[0].onground_any    = c.onground;
    env.over_rwy_last      = c.dry;  // on a runway: not over water
    flt[0].g_nrml          = c.g;
    // The other two axes carry nothing, so the normal load alone decides the row.
    flt[0].g_side = flt[0].g_axil = 0.0f;
    flt[0].dob_y                  = 10.0;
    flt[0].terrain_y_cg           = 10.0f + c.terrain_above;
    judge_crash();
    EXPECT_EQ(TolvP_test_events().size(), (size_t)c.crash);
    if (c.crash) {
      EXPECT_EQ(TolvP_test_events()[0].event, 2);
      EXPECT_EQ(TolvP_test_events()[0].real_time, 50.0f);
    }
    // A crash sets the damping to one second ahead, 100 + 1 = 101; without one the 0 written above
    // stays.
    EXPECT_EQ(msc.crash_damp_timeout, c.crash ? 101.0f : 0.0f);
  }
  // No row asks for a reset on crash, so a crash here is reported and damped but neither restarts
  // the flight nor explains itself.
  EXPECT_EQ(SIM_test_restart_count(), 0);
  EXPECT_TRUE(test_alerts().empty());
}

// With no lowered wheel on the ground the airframe meets it itself: a wing
// tip below the surface is a crash; the belly or the tail is one beyond the
// ultimate load, 1.5 x the placard limit (the table's aircraft: 2 g, so 3 g).
TEST_F(Limits, AirframeOnTheGround) {
  struct Case {
    const char* note;
    int         wheels, wing, airframe;
    float       g;
    int         crash;
  } cases[] = {
      {"a wing tip, no wheel", 0, 1, 0, 1.0f, 1},
      {"a wing tip beside a lowered wheel", 1, 1, 0, 1.0f, 0},
      {"the belly at 2.9 g", 0, 0, 1, 2.9f, 0},
      {"the belly at 3.1 g", 0, 0, 1, 3.1f, 1},
      {"the tail at 3.1 g on a lowered wheel", 1, 0, 1, 3.1f, 0},
      {"the belly, NaN loads", 0, 0, 1, NAN, 0},
      {"nothing on the ground, 30 g", 0, 0, 0, 30.0f, 0},
  };
  veh[0].Gpos = 2.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    TolvP_test_record_events(true);
    msc.crash_damp_timeout = 0.0f;
    flt[0].update_type     = 0;
    // A wing tip alone does not set this flag, so the first row shows that the wing is judged
    // without it.
    flt[0].onground_any    = c.wheels || c.airframe;
    fms.wheels_down = c.wheels, fms.wing_down = c.wing, fms.airframe_down = c.airframe;
    env.over_rwy_last = 1;
    flt[0].g_nrml     = c.g;
    flt[0].g_side = flt[0].g_axil = 0.0f;
    flt[0].dob_y                  = 10.0;
    // Keeps the below-ground rule out of play; the loads on contact, at most 3.1 g, are also far
    // under the 26 g of the general load rule.
    flt[0].terrain_y_cg           = 9.0f;  // the centre of gravity a metre up
    judge_crash();
    EXPECT_EQ(TolvP_test_events().size(), (size_t)c.crash);
  }
}

TEST_F(Limits, LastingCrashWithoutResetRenewsTheDamping) {
  flt[0].onground_any = 1, flt[0].g_nrml = 30.0f;
  // t 100 .. 103: renewed at 100, 101.125, 102.25 (each the first frame
  // past the last timeout).
  for (int i = 0; i <= 24; i++) {
    at_frame(i);
    judge_crash();
    const float t = mnw.totl_time;
    // Traced: frame 0 sets 101. At t = 101 that is not yet past, so frame 9 (101.125 s) renews it
    // to 102.125 and frame 18 (102.25 s) to 103.25, which lasts to the end of the run.
    const float want = t < 101.125f ? 101.0f : t < 102.25f ? 102.125f : 103.25f;
    EXPECT_EQ(msc.crash_damp_timeout, want) << t;
  }
  EXPECT_EQ(SIM_test_restart_count(), 0);
  // All 25 frames report the crash to the plugins, although the damping is renewed in only three
  // of them.
  EXPECT_EQ(TolvP_test_events().size(), 25u);
}

// With reset on crash set, judge_crash queues one alert for each cause it finds, in the fixed
// order ice, carburettor ice, vacuum, over-G, Vne, Vfe, then restarts the flight and plays the
// crash sound. The rows check the texts, their order and which causes say nothing.
TEST_F(Limits, CrashWithResetExplainsAndRestarts) {
  const std::string warn =
      "(To avoid this occurrence again, you can fly more carefully or select the 'Warnings' item in the "
      "'Settings' menu).";
  const std::vector<std::string> ice = {"The aircraft was carrying ice at time of impact.",
                                        "You have to keep out of the clouds between 0 and 32 deg F.",
                                        "There is a thermometer in the upper-right hand corner of the screen.", ""};
  const std::vector<std::string> carb = {
      "The aircraft was carrying carb ice at time of impact.",
      "You have to use carb heat when at low power in these weather conditions.",
      "Use carb heat on carbureted engines when operating with engine RPM below the green arc.", ""};
  const std::vector<std::string> vac = {
      "Your vacuum system had failed before impact.", "You have to keep a cross-check going.",
      "The rest of the airplane was in one piece until you buried it.",
      "Tolvik features realistic gyro spin-down effects, including gyro sluggishness and tumble."};
  const std::vector<std::string> g   = {"You busted the airframe G-limit.", warn, "", ""};
  const std::vector<std::string> vne = {"You busted the redline speed.", warn, "", ""};
  const std::vector<std::string> vfe = {"You extended the flaps above Vfe_kts.", warn, "", ""};
  struct Case {
    const char* note;
    // Carburettor ice has to be above 0.01 to be named: 0.01 gives no alert and 0.011 does.
    float       frame_ice, window_ice, carb_ice;
    int         vacuum_failed, over_g, over_vne, over_vfe, over_vle;
    // The alerts expected, in order, each as its four lines; an empty list means the crash
    // restarts without explanation.
    std::vector<std::vector<std::string>> alerts;
  } cases[] = {
      {"ice and over-G: ice first", 0.1f, 0, 0, 0, 1, 0, 0, 0, {ice, g}},
      {"window ice", 0, 0.1f, 0, 0, 0, 0, 0, 0, {ice}},
      {"carb ice 0.01: no alert", 0, 0, 0.01f, 0, 0, 0, 0, 0, {}},
      {"carb ice 0.011", 0, 0, 0.011f, 0, 0, 0, 0, 0, {carb}},
      {"everything, in order", 0.1f, 0, 0.5f, 1, 1, 1, 1, 1, {ice, carb, vac, g, vne, vfe}},
      {"gear speed alone: no message", 0, 0, 0, 0, 0, 0, 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // Sets the restart count back to zero, so that each row can expect exactly one.
    SIM_test_reset_least();
    SOUND_test_record(true);
    TolvP_test_record_events(true);
    test_alerts().clear();
    // Every input is written again in each row, as the restart in the row before may have changed
    // the shared records.
    stg.reset_on_crash         = 1;
    mnw.miss_time              = 10.0f;
    flt_struct& f              = flt[0];
    f.update_type              = 0;
    f.onground_any             = 1;
    f.g_nrml                   = 26.0f;
    f.frame_ice                = c.frame_ice;
    f.window_ice               = c.window_ice;
    f.engn[7].carb_ice         = c.carb_ice;  // the last record counts too
    f.fail_stat[0]             = c.vacuum_failed ? FAIL_STAT_FAILED : 0;
    stg.over_g = c.over_g, stg.over_vne = c.over_vne, stg.over_vfe = c.over_vfe, stg.over_vle = c.over_vle;
    judge_crash();
    // An ASSERT, since the loop below indexes the recorded alerts by the expected count.
    ASSERT_EQ(test_alerts().size(), c.alerts.size());
    for (size_t i = 0; i < c.alerts.size(); i++) {
      const AlertRecord& a = test_alerts()[i];
      EXPECT_EQ(a.l1, c.alerts[i][0]);
      EXPECT_EQ(a.l2, c.alerts[i][1]);
      EXPECT_EQ(a.l3, c.alerts[i][2]);
      EXPECT_EQ(a.l4, c.alerts[i][3]);
      EXPECT_EQ(a.kind, ALERT_INFORM2);
      EXPECT_STREQ(a.file, "integ_wrl");
    }
    // The crash is told first; the new flight's own events follow.
    ASSERT_GE(TolvP_test_events().size(), 1u);
    EXPECT_EQ(TolvP_test_events()[0].event, 2);
    EXPECT_EQ(TolvP_test_events()[0].real_time, 50.0f);
    EXPECT_EQ(SIM_test_restart_count(), 1);
    ASSERT_EQ(sounds(45), 1);
    // The crash sound must be the last call recorded, so that nothing issued during the restart
    // comes after it.
    EXPECT_EQ(SOUND_test_calls().back().snd_en, 45);
    EXPECT_EQ(SOUND_test_calls().back().vol_rat, 1.0f);
    EXPECT_EQ(SOUND_test_calls().back().frq_rat, 1.0f);
    f.engn[7].carb_ice = 0.0f;
  }
}

// The crash on the sound engine (loopback device): whatever played is
// silenced, then the crash sound plays.
class CrashSound : public snd_test::SoundFixture {
 protected:
  // This fixture does not share the set-up and clean-up of Limits, so it puts back itself what its
  // test changes, after the sound engine has been taken down.
  void TearDown() override {
    snd_test::SoundFixture::TearDown();
    SYS_test_set_timeout_scale(1.0f);
    SIM_test_reset_least();
    test_reset_records();
  }
};

// Checks on the real sound engine what the recorded calls cannot show: silencing has to come
// before the crash sound, or slot 45 would be stopped with the rest.
TEST_F(CrashSound, StopsEverySoundThenPlaysTheCrash) {
  const std::string tone = snd_test::wav(snd_test::sine_pcm(440.0, 1.0, 0.5, 1, 16));
  load(0, tone, "engine:", "engine.wav");  // an engine: loops
  load(45, tone, "systems:", "crash.wav");
  soun.SOUND_set(0, 1.0f, 1.0f);
  // Renders some audio so that the engine loop is really running before the crash.
  snd_test::render(0.1);
  // Preconditions for the two checks at the end: an engine already silent, or a crash sound
  // already playing, would make them pass without proving anything.
  ASSERT_TRUE(SYS_audio_playing(0));
  ASSERT_FALSE(SYS_audio_playing(45));
  SYS_test_set_timeout_scale(0.0f);
  SIM_test_reset_least();
  stg.reset_on_crash = 1;
  mnw.miss_time      = 10.0f;
  flt[0].update_type = 0, flt[0].onground_any = 1, flt[0].g_nrml = 26.0f;
  judge_crash();
  EXPECT_EQ(SIM_test_restart_count(), 1);
  EXPECT_FALSE(SYS_audio_playing(0)) << "the engine silenced";
  EXPECT_TRUE(SYS_audio_playing(45)) << "the crash sound playing";
}

// A crash with reset after an over-G: the new flight starts with its latches
// clear, flies 10 s without the separations and structural failures, and a
// second crash no longer names the G-limit.
TEST_F(Limits, RestartClearsTheLimitLatches) {
  veh_struct& v = veh[0];
  v.Gpos = 4.0f, v.Gneg = 2.0f, v.Vne_kts = 200.0f, v.Vfe_kts = 100.0f, v.Vle_kts = 150.0f;
  stg.warn_oG = stg.warn_oV = stg.warn_oVfe = stg.warn_oVle = 1;
  stg.reset_on_crash = 1;
  flt_struct& f      = flt[0];
  // 7 g is beyond 1.5 x 4 = 6 g, so the call sets the latch that the restart must clear.
  f.g_nrml           = 7.0f;
  update_limits_and_launch();
  // Without a latch to begin with, the zero checked after the restart would mean nothing.
  ASSERT_EQ(stg.over_g, 1);
  f.onground_any = 1, f.g_nrml = 26.0f;
  judge_crash();
  ASSERT_EQ(SIM_test_restart_count(), 1);
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].l1, "You busted the airframe G-limit.");
  EXPECT_EQ(stg.over_g, 0);
  EXPECT_EQ(stg.over_vne, 0);
  EXPECT_EQ(stg.over_vle, 0);
  EXPECT_EQ(stg.over_vfe, 0);

  const int structure[] = {416, 417, 552, 553, 554, 555, 556, 557, 558};
  // A quiet flight: 1 g, airborne and 90 kt, below every speed limit set above, so a structural
  // failure could only come from the flight before.
  f.g_nrml = 1.0f, f.onground_any = 0, f.AV_sig_kts = 90.0f;
  // Ten seconds run well past the first 5 s, in which the limits stage does nothing and a stale
  // latch would not show.
  for (int i = 0; i < 80; i++) {  // 10 s at 8 frames a second
    mnw.miss_time += 0.125f;
    update_limits_and_launch();
    for (int id : structure) ASSERT_NE(f.fail_stat[id], FAIL_STAT_FAILED) << id << " at " << mnw.miss_time << " s";
  }
  test_alerts().clear();
  f.onground_any = 1, f.g_nrml = 26.0f;
  judge_crash();
  // Two in total, because the count is not reset between the crashes; it also shows that the
  // second crash really was judged.
  EXPECT_EQ(SIM_test_restart_count(), 2);
  for (const AlertRecord& a : test_alerts()) EXPECT_NE(a.l1, "You busted the airframe G-limit.");
}

// ---------------------------------------------------------------------------
// All four stages over random records
// ---------------------------------------------------------------------------

// Records as a bad file or packet could leave them: NaN and infinite loads,
// ratios and temperatures, no fuel capacity, 0 to 8 engines, any switches.
// Nothing may fault (the sanitizer build runs this too) and every ice amount
// stays finite, carburettor ice within 0 to 1.
TEST_F(Limits, RandomRecordsSweep) {
  // A fixed seed repeats the same draws, so the case number in a failure message leads back to the
  // same records.
  std::mt19937 rng(72);
  const float  odd[] = {NAN, INFINITY, -INFINITY, 0.0f, -1.0f, 1e30f, -1e30f, 0.5f, 1.0f, 100.0f};
  // A third of the draws come from the odd values, the rest from -50 to 50, so ordinary and broken
  // inputs meet in the same record.
  auto any = [&]() {
    if (rng() % 3 == 0) return odd[rng() % std::size(odd)];
    return std::uniform_real_distribution<float>(-50.0f, 50.0f)(rng);
  };
  auto bit = [&]() { return (int)(rng() % 2); };
  veh_struct& v = veh[0];
  flt_struct& f = flt[0];
  // No restart may happen in the sweep, as it would replace the random records between the stages.
  stg.reset_on_crash = 0;
  // The sanitizer build is slower, so the number of cases is divided by its share.
  for (int n = 0; n < 4000 / TEST_SANITIZED_SHARE; n++) {
    mnw.puff1 = bit(), mnw.menu_up = bit() ? -1 : 0, mnw.prd_FM = any(), mnw.prd_max = any();
    mnw.totl_time = 100.0f + (float)n, mnw.miss_time = any();
    con.lcl_T_cel_total = any();
    atm.level_rat_acf = any(), atm.rain_rat_acf = any(), atm.hail_rat_acf = any(), atm.snow_rat_acf = any();
    atm.vis_frmult = any(), atm.cld_type[0] = (int)(rng() % 8), atm.base_h_MSL[0] = any(), atm.tops_h_MSL[0] = any();
    stg.ice_all = bit(), stg.ice_pitot_heat[0] = bit(), stg.ice_surf_boot = bit(), stg.ice_prop_heat = bit();
    stg.warn_oG = stg.warn_oV = stg.warn_oVfe = stg.warn_oVle = bit();
    stg.wired = bit(), stg.parkbrake = any(), stg.cat_waiting = bit(), stg.inverter[0] = bit();
    stg.annunciator_test_timeout = any(), stg.master_caution_working = bit();
    f.fail_stat[354] = bit() ? FAIL_STAT_FAILED : 0;
    f.onground_all = f.onground_any = bit(), f.update_type = (int)(rng() % 2);
    f.g_nrml = any(), f.g_side = any(), f.g_axil = any(), f.AV_sig_kts = any(), f.handle_rat_act = any();
    f.psi = any(), f.h_path = any(), f.V_msc = any(), f.dob_y = any(), f.terrain_y_cg = any();
    f.vacuum[0] = any(), f.hyd_press[0] = any(), f.sbrk_rat = any();
    f.m_fuel[0] = any();
    v.m_fuel_tot = bit() ? 0.0f : any();
    // 0 to 8, matching the eight engine records that SetUp made sure of.
    v.num_engines = (int)(rng() % 9);
    v.Gpos = any(), v.Gneg = any(), v.Vne_kts = any(), v.Vfe_kts = any(), v.Vle_kts = any();
    v.RSC_idlespeed_ENGN = any(), v.RSC_mingreen_ENGN = any(), v.max_FUELP = any(), v.max_OILP = any();
    for (int e = 0; e < 8; e++) {
      v.engn[e].engn_type = (int)(rng() % 9);
      f.engn[e].heat = any(), f.engn[e].tacrad_ENGN = any(), f.engn[e].N1 = any(), f.engn[e].FUELP = any();
      f.engn[e].OILP = any(), f.engn[e].mixt = any(), f.engn[e].gen_amp = any();
      // Replaced in only about one case in four, so the amounts otherwise build up over many calls
      // and the limits are tested on carried-over values too.
      if (rng() % 4 == 0) f.engn[e].carb_ice = any();
    }
    if (rng() % 4 == 0) f.pitot_ice[0] = f.frame_ice = any();
    update_icing();
    update_hydraulics_and_vacuum();
    update_annunciators();
    update_limits_and_launch();
    judge_crash();
    // Only the once-a-second pulse touches the amounts.
    if (mnw.puff1)
      for (float a : {f.pitot_ice[0], f.pitot_ice[1], f.aoa_ice, f.prop_ice, f.inlet_ice, f.window_ice, f.frame_ice})
        ASSERT_TRUE(std::isfinite(a) && a >= 0.0f) << "case " << n << ": " << a;
    // Outside this temperature band, or with all wheels on the ground, the stage leaves
    // carburettor ice alone and a planted NaN may remain, so the range is checked only where the
    // stage works on it. A NaN temperature fails both comparisons and is skipped as well.
    if (mnw.puff1 && con.lcl_T_cel_total >= -5.0f && con.lcl_T_cel_total <= 20.0f && !f.onground_all)
      for (int e = 0; e < v.num_engines; e++)
        if (v.engn[e].engn_type == ENGN_PISTON_CARB)
          ASSERT_TRUE(f.engn[e].carb_ice >= 0.0f && f.engn[e].carb_ice <= 1.0f) << "case " << n << " engine " << e;
    for (int c = 0; c < 19; c++) ASSERT_TRUE(stg.ann_code[c] >= 0 && stg.ann_code[c] <= 511) << c;
  }
}

}  // namespace
