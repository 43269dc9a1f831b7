// Case tables of the autopilot's frame: modes entered by the key commands,
// captures and losses, the changeover, the altitude alerter, the director
// and servo laws, the autothrottle, and the brake, lever and propeller
// automation; a sweep of random modes and indications.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "devices/sound_local.h"
#include "shell/EVENT.h"
#include "sim/autopilot.h"
#include "sim_test_support.h"

namespace {

// The fixture drives one simulated aircraft through global state. SetUp resets that state, then
// writes gains, power and an engaged autopilot with every other mode off. A test then changes
// globals, enters modes with key(), runs frames with step() and reads the results back from nav,
// flt and stg. Because the globals keep their values between steps, the order of statements inside
// a test matters, and many case tables depend on the row before.
class Autopilot : public ::testing::Test {
 protected:
  // The reset has to come first, since it would wipe the values written after it. Tests that need
  // a knob, a second engine or another power state override these defaults afterwards.
  void SetUp() override {
    sim_test::reset_sim();
    std::fill(std::begin(mnw.key), std::end(mnw.key), 0);  // each slot runs alone
    veh_struct& v = veh[0];
    // The automatic gains the loader writes for a design without its own.
    v.ott_asi_ratio = 0.04f, v.ott_asi_sec_into_future = 10.0f, v.ott_asi_kts_off_for_full_def = 10.0f;
    v.ott_phi_ratio = 1.0f, v.ott_phi_sec_into_future = 1.0f, v.ott_phi_deg_off_for_full_def = 60.0f;
    v.ott_phi_sec_to_tune = 20.0f, v.ott_def_sec_into_future = 30.0f, v.ott_def_per_dot_off = 10.0f;
    v.ott_def_sec_to_tune = 30.0f, v.ott_the_ratio = 1.0f, v.ott_the_sec_into_future = 2.0f;
    v.ott_the_deg_off_for_full_def = 20.0f, v.ott_the_sec_to_tune = 10.0f, v.ott_the_deg_per_kt = 0.2f;
    v.V_ref_ms = 30.0f, v.num_engines = 1, v.num_thrustpoints = 1, v.throt_max_FWD = 1.0f;
    v.manual_reversion_rat = 1.0f;
    v.elev_def_time = v.ailn_def_time = v.rudd_def_time = 0.0001f;
    v.min_trim_elev = v.max_trim_elev = 1.0f;
    v.engn[0].engn_type = 4;  // a jet: no propeller to govern unless a case says so
    // This is the supply that the director bars and servos need. PowerAndFailuresStopBarsAndServos
    // takes it away piece by piece to show that they stop.
    stg.battery = 1, stg.inverter[0] = 1, flt[0].engn[0].bat_volt = 1.0f;
    nav.mode_fdir = AP_FDIR_ENGAGED;
    nav.mode_thro = nav.mode_hdng = nav.mode_alt_ = nav.mode_hnav = nav.mode_gls_ = AP_OFF;
    // Expected rates in the tests are worked out from this 0.05 s frame: a lever moving at 0.04
    // per second gains 0.002 in one step, and a propeller pitch moving at 20 deg/s gains 1 degree.
    mnw.prd_FM = 0.05f;
    at(5000.0f, 100.0f);
    // One frame with the modes off lets the autopilot record them as the previous modes, so that a
    // key pressed by a test counts as a fresh entry.
    step();  // nothing entered from here on
  }
  void TearDown() override { sim_test::reset_sim(); }
  static void step() { update_autopilot(0); }
  // The AP_ mode constants serve directly as key slots. A key changes the mode at once, while the
  // work of entry, such as copying a target or capturing, is done by the next step(). Pressing the
  // key of a mode that is already on turns it off.
  static void key(int slot) { APP_handlekey_slot(slot); }
  // Both instrument sides get the same readings, and true speed is set equal to indicated speed
  // with no density correction. Height above ground equals altitude, which puts the ground at sea
  // level.
  static void at(float h_ft, float kias) {
    flt_struct& f = flt[0];
    for (int s = 0; s < 2; s++) f.ind_h_ft[s] = h_ft, f.ind_v_kts[s] = kias;
    f.V_msc = kias * con.ktstomsc, f.AV_msc = f.V_msc;
    f.y_agl_mtr = h_ft * con.fttomtrs;
    f.dob_y     = h_ft * con.fttomtrs;
  }
};

// ---------------------------------------------------------------------------
// Mode entry, captures and losses
// ---------------------------------------------------------------------------

TEST_F(Autopilot, AltitudeSelectWithoutKnobCapturesAtOnce) {
  // The dial is set 4,000 ft away on purpose: without a knob it must be ignored. The target
  // becomes the present 5,000 ft, which leaves nothing to go, so the same frame moves on from
  // armed to hold.
  nav.alt_hold_ft_dial = 9000.0f;
  key(AP_ALT_ARMED);
  step();
  EXPECT_EQ(nav.mode_alt_, AP_ALT_HOLD);
  EXPECT_EQ(nav.alt_hold_ft_use, 5000.0f);
  // With a knob the dial wins and the mode stays armed far from it; the
  // dial is followed every frame while armed.
  key(AP_ALT_ARMED);  // 16 -> off
  step();
  veh[0].has_alt_set = 1;
  key(AP_ALT_ARMED);
  step();
  EXPECT_EQ(nav.mode_alt_, AP_ALT_ARMED);
  EXPECT_EQ(nav.alt_hold_ft_use, 9000.0f);
  nav.alt_hold_ft_dial = 8000.0f;
  step();
  EXPECT_EQ(nav.alt_hold_ft_use, 8000.0f);
}

TEST_F(Autopilot, SpeedModesCancelEachOther) {
  key(AP_FLCH);
  step();
  EXPECT_EQ(nav.mode_alt_, AP_FLCH);
  key(AP_THRO_SPEED);  // autothrottle speed turns level change off
  step();
  EXPECT_EQ(nav.mode_thro, AP_THRO_SPEED);
  EXPECT_EQ(nav.mode_alt_, AP_OFF);
  step();   // the cancelled mode is the previous one from the next frame
  key(AP_FLCH);  // and level change turns the autothrottle off
  step();
  EXPECT_EQ(nav.mode_alt_, AP_FLCH);
  EXPECT_EQ(nav.mode_thro, AP_OFF);
  key(AP_PITCH_SPEED);  // speed on pitch likewise, after 10
  step();
  EXPECT_EQ(nav.mode_alt_, AP_PITCH_SPEED);
  key(AP_THRO_SPEED);
  step();
  EXPECT_EQ(nav.mode_thro, AP_THRO_SPEED);
  EXPECT_EQ(nav.mode_alt_, AP_OFF);
}

// The nudge is 0.1 of lever travel toward the climb, taken back when altitude select replaces
// level change. The stop at 1 is not remembered: 0.95 goes up to 1.0, and the full 0.1 then comes
// off, leaving 0.9 rather than 0.95.
TEST_F(Autopilot, LevelChangeNudgesTheThrottlesOnceEachWay) {
  veh[0].has_alt_set = 1;
  nav.alt_hold_ft_dial = 9000.0f;
  struct Case {
    float thro, want_up, want_back;
  } cases[] = {{0.5f, 0.6f, 0.5f}, {0.95f, 1.0f, 0.9f}, {0.05f, 0.15f, 0.05f}};
  for (const Case& c : cases) {
    flt[0].engn[0].thro_ref = c.thro;
    key(AP_ALT_ARMED);
    step();
    ASSERT_EQ(nav.mode_alt_, AP_ALT_ARMED);
    key(AP_FLCH);
    step();
    // A second frame in the same mode would show up as another 0.1 if the nudge were tied to the
    // mode being on rather than to its entry.
    step();  // once only
    EXPECT_NEAR(flt[0].engn[0].thro_ref, c.want_up, 1e-6) << c.thro;
    key(AP_ALT_ARMED);
    step();
    EXPECT_NEAR(flt[0].engn[0].thro_ref, c.want_back, 1e-6) << c.thro;
    // The mode must be off before the next row, or that row's first key press would switch
    // altitude select off instead of on.
    key(AP_ALT_ARMED);  // off again
    step();
  }
  // Target below: the other way, never below 0.
  nav.alt_hold_ft_dial    = 1000.0f;
  // With the target 4,000 ft below, the nudge is -0.1, so 0.05 would become -0.05 and has to stop
  // at 0.
  flt[0].engn[0].thro_ref = 0.05f;
  key(AP_ALT_ARMED), step(), key(AP_FLCH), step();
  EXPECT_EQ(flt[0].engn[0].thro_ref, 0.0f);
}

// The rows form one continuous climb toward 6,000 ft, so their order is part of the test. Both
// limits are strict: 5,850 leaves exactly 150 ft and changes nothing, while 5,851 leaves 149 and
// hands over to altitude select with autothrottle speed. Likewise 5,975 leaves exactly 25 ft and
// stays armed, and 5,976 captures. At 6,100 the hold stays on although the aircraft is 100 ft past
// the target.
TEST_F(Autopilot, LevelChangeHandsOverAt150AndCapturesAt25Feet) {
  veh[0].has_alt_set = veh[0].has_asi_set = 1;
  nav.alt_hold_ft_dial = 6000.0f;
  key(AP_FLCH);
  step();
  struct Case {
    float h_ft;
    int   alt, thro;
  } cases[] = {{5500, AP_FLCH, AP_OFF},
                {5850, AP_FLCH, AP_OFF},
                {5851, AP_ALT_ARMED, AP_THRO_SPEED},
                {5975, AP_ALT_ARMED, AP_THRO_SPEED},
                {5976, AP_ALT_HOLD, AP_THRO_SPEED},
                {6100, AP_ALT_HOLD, AP_THRO_SPEED}};
  for (const Case& c : cases) {
    at(c.h_ft, 100.0f);
    step();
    EXPECT_EQ(nav.mode_alt_, c.alt) << c.h_ft;
    EXPECT_EQ(nav.mode_thro, c.thro) << c.h_ft;
  }
}

// The armed glide slope captures from an ILS alone: a VOR, a bare
// localizer or a glide slope without its localizer gives no vertical path
// to follow, however small the deflection reads.
TEST_F(Autopilot, OnlyAnIlsCapturesTheGlideSlope) {
  // The table uses raw mode numbers: 23 is glide slope armed, 24 captured, 16 altitude hold and 9
  // off.
  const struct {
    int         type;
    int         gls, alt;
    const char* note;
  } cases[] = {
      {4, 24, 9, "ILS: captured, altitude hold ends"},
      {3, 23, 16, "VOR: armed still"},
      {5, 23, 16, "bare localizer: armed still"},
      {6, 23, 16, "glide slope without its localizer: armed still"},
      {2, 23, 16, "NDB: armed still"},
      {0, 23, 16, "nothing received: armed still"},
  };
  for (const auto& c : cases) {
    nav.nav_type[0]     = c.type;
    // Modes are written directly rather than by key, because the ILS row ends with both changed
    // and each row has to begin armed with altitude hold on.
    nav.mode_gls_       = 23;
    nav.mode_alt_       = 16;
    nav.alt_hold_ft_use = 5000.0f;
    // A deflection of 0.1 dots lies inside the capture window, whose edge RadioCapturesAndLosses
    // puts at 0.125. The receiver type is then the only thing that can prevent a capture.
    nav.vdef_dots[0][0] = 0.1f;
    step();
    EXPECT_EQ(nav.mode_gls_, c.gls) << c.note;
    EXPECT_EQ(nav.mode_alt_, c.alt) << c.note;
  }
}

TEST_F(Autopilot, RadioCapturesAndLosses) {
  nav.nav_type[0] = 4;
  // Heading select is switched on so that the course capture further down has something to end.
  key(AP_HDG_SELECT);
  key(AP_HNAV_ARMED);
  key(AP_GLS_ARMED);
  // Both numbers are exact in binary floating point (2 + 3/8 and 1/8), so this really tests
  // equality with the edge of each window and not a value rounded to one side of it.
  nav.hdef_dots[0][0] = 2.375f, nav.vdef_dots[0][0] = 0.125f;
  step();
  EXPECT_EQ(nav.mode_hnav, AP_HNAV_ARMED);  // exactly on the window: no capture
  EXPECT_EQ(nav.mode_gls_, AP_GLS_ARMED);
  // With the network supplying the modes nothing captures here.
  net.getting_auto_mode = 1;
  nav.hdef_dots[0][0] = 1.0f, nav.vdef_dots[0][0] = 0.1f;
  step();
  EXPECT_EQ(nav.mode_hnav, AP_HNAV_ARMED);
  net.getting_auto_mode = 0;
  step();
  EXPECT_EQ(nav.mode_hnav, AP_HNAV_CAPTURED);
  EXPECT_EQ(nav.mode_hdng, AP_OFF);  // a course capture ends heading select
  EXPECT_EQ(nav.mode_gls_, AP_GLS_CAPTURED);
  EXPECT_EQ(nav.mode_alt_, AP_OFF);
  // A VOR still gives a course but no vertical path, so the two captures are lost separately: the
  // glide slope here, and the course when the type drops to 0.
  nav.nav_type[0] = 3;  // no glideslope any more
  step();
  EXPECT_EQ(nav.mode_gls_, AP_OFF);
  EXPECT_EQ(nav.mode_hnav, AP_HNAV_CAPTURED);
  nav.nav_type[0] = 0;
  step();
  EXPECT_EQ(nav.mode_hnav, AP_OFF);
  // The GPS position of the selector follows receiver slot 4; a selector
  // value outside the receivers reads as nothing received.
  nav.HSI_sel[0] = 2, nav.nav_type[4] = 3, nav.hdef_dots[4][0] = 0.5f;
  key(AP_HNAV_ARMED);
  step();
  EXPECT_EQ(nav.mode_hnav, AP_HNAV_CAPTURED);
  nav.HSI_sel[0] = 9;
  step();
  EXPECT_EQ(nav.mode_hnav, AP_OFF);
  // The instrument-context side: 7 is not side 1.
  nav.HSI_sel[0] = 0, nav.HSI_sel[1] = 9, nav.nav_type[0] = 3, nav.hdef_dots[0][0] = 0.0f;
  // The two sides are given different selectors, 0 on side 0 and 9 on side 1. Since 9 reads as
  // nothing received, a capture proves that side 0 was used.
  ins_copi01 = 7;
  key(AP_HNAV_ARMED);
  step();
  EXPECT_EQ(nav.mode_hnav, AP_HNAV_CAPTURED);
  ins_copi01 = 0;
}

TEST_F(Autopilot, EntrySyncsAndConsoleDefaults) {
  flt_struct& f = flt[0];
  // Headings 123 and 200 sit in different instrument slots, so the value copied at entry tells
  // which instrument was read.
  f.ind_psi_mag[0] = 123.0f, f.ind_psi_mag[2] = 200.0f, f.ind_the_deg[0] = 4.0f, f.ind_vvi_fpm[0] = 700.0f;
  key(AP_HDG_SELECT);
  key(AP_VVI);
  step();
  EXPECT_EQ(nav.hdg_hold_mag[0], 123.0f);
  EXPECT_EQ(nav.vvi_hold_fpm, 700.0f);
  // Targets are copied on entry, so heading select must go off and on again before a change of
  // instrument can show in the target.
  key(AP_HDG_SELECT), key(AP_VVI), step();  // off
  nav.otto_dg_is_elec = 1;   // the electric heading instrument
  key(AP_HDG_SELECT), step();
  EXPECT_EQ(nav.hdg_hold_mag[0], 200.0f);
  key(AP_HDG_SELECT), step();
  nav.otto_dg_is_elec = 5;  // not 1: the vacuum one
  key(AP_HDG_SELECT), step();
  EXPECT_EQ(nav.hdg_hold_mag[0], 123.0f);
  key(AP_OFF);  // all off
  step();
  // A flight console: wing leveller and pitch hold, the pitch synced now.
  mnw.eq_pfc_avio = 1;
  // The console defaults apply here with the other modes just cleared by AP_OFF. The director
  // setting is enough; the servos need not be engaged.
  nav.mode_fdir   = AP_FDIR_DIRECTOR;
  step();
  EXPECT_EQ(nav.mode_hdng, AP_WING_LEVEL);
  EXPECT_EQ(nav.mode_alt_, AP_PITCH_SYNC);
  EXPECT_EQ(nav.syn_hold_deg, 4.0f);
  mnw.eq_pfc_avio = 0;
}

TEST_F(Autopilot, KnotsMachChangeoverAt28000Feet) {
  // With this factor at 1, the expected Mach number is simply 250 kt divided by the speed of sound
  // in knots, as the check below works it out.
  con.lcl_sig = 1.0f;
  nav.asi_hold_kts_mac = 250.0f;
  const float lim_ft   = 28000.0f;
  flt[0].dob_y         = lim_ft * con.fttomtrs;  // exactly there: nothing
  step();
  EXPECT_EQ(nav.km_is_mach, 0);
  flt[0].dob_y = (lim_ft + 10.0f) * con.fttomtrs;
  step();
  EXPECT_EQ(nav.km_is_mach, 1);
  EXPECT_NEAR(nav.asi_hold_kts_mac, 250.0f / (con.lcl_a * con.msctokts), 1e-4);
  // Another frame above the limit must not convert again: the target is now a Mach number, and
  // dividing it a second time would ruin it.
  step();
  EXPECT_EQ(nav.km_is_mach, 1);
  // Coming back down converts the target to knots. The wider tolerance of 0.01 kt allows for float
  // rounding over the two conversions.
  flt[0].dob_y = (lim_ft - 10.0f) * con.fttomtrs;
  step();
  EXPECT_EQ(nav.km_is_mach, 0);
  EXPECT_NEAR(nav.asi_hold_kts_mac, 250.0f, 1e-2);
  veh[0].has_kts_mac = 1;  // a manual switch: never
  flt[0].dob_y       = 40000.0f * con.fttomtrs;
  step();
  EXPECT_EQ(nav.km_is_mach, 0);
}

TEST_F(Autopilot, AltitudeAlerterTonesAt1000And50Feet) {
  SOUND_test_record(true);
  veh[0].has_alt_set   = 1;
  nav.alt_hold_ft_dial = 10000.0f;
  key(AP_ALT_ARMED);
  step();
  // Counts the calls for sound 72 since recording began. The total keeps growing through the test,
  // so the expected values in the table are running totals.
  auto tones = [] {
    int n = 0;
    for (const SoundSetCall& s : SOUND_test_calls()) n += s.snd_en == 72;
    return n;
  };
  // A tone sounds when the distance to go passes a threshold between two calls, and the light then
  // stays on for 2 s. From 8,900 to 9,100 ft the distance falls from 1,100 to 900, giving a tone
  // at 102 s; the light is on at 103.9 and out at 104.1. From 9,940 to 9,960 it falls from 60 to
  // 40, giving the second tone at 106 s.
  struct Case {
    float h_ft, t_s;
    int   tones, lit;
  } cases[] = {{8000, 100, 0, 0}, {8900, 101, 0, 0}, {9100, 102, 1, 1}, {9200, 103.9f, 1, 1}, {9300, 104.1f, 1, 0},
               {9940, 105, 1, 0}, {9960, 106, 2, 1}, {9970, 107.9f, 2, 1}, {9990, 108.1f, 2, 0}};
  // A first call at 5,000 ft gives the alerter a known altitude to compare the first row with.
  alt_BEEP();
  for (const Case& c : cases) {
    at(c.h_ft, 100.0f);
    mnw.totl_time = c.t_s;
    EXPECT_EQ(alt_BEEP(), c.lit) << c.h_ft;
    EXPECT_EQ(tones(), c.tones) << c.h_ft;
  }
  // A jump across both thresholds sounds twice; outside 15 and 16 never.
  at(5000, 100.0f), alt_BEEP();
  // The running total goes from 2 to 4. Both new tones belong to this jump, so the move back out
  // to 5,000 ft just before it adds none.
  at(10000, 100.0f), alt_BEEP();
  EXPECT_EQ(tones(), 4);
  nav.mode_alt_ = AP_VVI;
  at(5000, 100.0f), alt_BEEP();
  at(10000, 100.0f), alt_BEEP();
  EXPECT_EQ(tones(), 4);
  SOUND_test_record(false);
}

// ---------------------------------------------------------------------------
// Laws
// ---------------------------------------------------------------------------

TEST_F(Autopilot, RollBarAndBankLimit) {
  flt_struct& f = flt[0];
  f.ind_psi_mag[0] = 60.0f, f.phi = 10.0f;
  key(AP_WING_LEVEL);
  step();
  EXPECT_EQ(nav.fd_roll, 0.0f);  // wing leveller
  EXPECT_LT(flt[0].FC_roll, 0.0f);  // rolls back toward level
  veh[0].has_hdg_set = 1;  // the heading stays as the knob set it
  // The key comes before the speed and the table's targets are set, so the entry is already done
  // when the bank values are checked.
  key(AP_HDG_SELECT);
  nav.hdg_hold_mag[0] = 150.0f;
  f.V_msc             = 90.0f * con.ktstomsc;
  // Standard rate at 90 kt true: atan(V / g x 3 deg/s).
  const float b = std::atan(f.V_msc / con.g * 3.0f * con.degtorad) * con.radtodeg;
  // At 90 kt, V is 46.3 m/s; 46.3 / 9.81 x 0.0524 rad/s is 0.247, whose arctangent is 13.9
  // degrees.
  EXPECT_NEAR(b, 13.9f, 0.1f);
  // The heading flown is 60. A target of 61 asks for 1 degree of bank per degree of error. A
  // target of 330 is 270 degrees away to the right but 90 to the left, so the error must wrap and
  // the bar goes left. Roll mode 1 caps the bank at 5 degrees. Mode 3 caps it at 15, which is
  // above the 13.9 of standard rate and so changes nothing here.
  struct Case {
    int   roll_mode;
    float hdg_target, want;
  } cases[] = {{0, 150, b}, {0, 61, 1}, {0, 330, -b}, {1, 150, 5}, {3, 150, std::min(b, 15.0f)}, {7, 150, b}};
  for (const Case& c : cases) {
    nav.hdg_roll_mode   = c.roll_mode;
    nav.hdg_hold_mag[0] = c.hdg_target;
    step();
    EXPECT_NEAR(nav.fd_roll, c.want, 1e-3) << c.roll_mode << " " << c.hdg_target;
  }
  // At 1,000 m/s the standard-rate formula gives about 79 degrees, so the fixed 30-degree limit
  // decides.
  f.V_msc = 1000.0f;  // never past 30
  nav.hdg_roll_mode = 0;
  step();
  EXPECT_EQ(nav.fd_roll, 30.0f);
}

TEST_F(Autopilot, PowerAndFailuresStopBarsAndServos) {
  flt[0].ind_psi_mag[0] = 60.0f, flt[0].phi = 10.0f;
  key(AP_HDG_SELECT);
  key(AP_PITCH_SYNC);
  step();
  // Targets are moved after the entry frame, which would otherwise copy the present heading and
  // pitch over them. At 100 kt the 30 degrees to go ask for about 15 degrees of bank; that is more
  // than the 10 flown, so a working servo must roll right.
  nav.hdg_hold_mag[0] = 90.0f;
  nav.syn_hold_deg    = 5.0f;
  // Either inverter is enough, but one that has failed counts as missing even when switched on.
  // The last row has both inverters on, so the autopilot's own failure is what stops it.
  struct Case {
    const char* what;
    int         battery, inv0, inv1, fail;
    bool        works;
  } cases[] = {{"powered", 1, 1, 0, 0, true},     {"no bus", 0, 1, 0, 0, false},  {"no inverter", 1, 0, 0, 0, false},
               {"inverter 1", 1, 0, 1, 0, true},  {"inv 0 failed", 1, 1, 0, 374, false},
               {"inv 1 failed", 1, 0, 1, 375, false}, {"autopilot failed", 1, 1, 1, 357, false}};
  for (const Case& c : cases) {
    stg.battery = c.battery, stg.inverter[0] = c.inv0, stg.inverter[1] = c.inv1;
    std::fill(std::begin(flt[0].fail_stat), std::end(flt[0].fail_stat), 0);
    if (c.fail) flt[0].fail_stat[c.fail] = FAIL_STAT_FAILED;
    // Cleared before every row, so a positive roll command afterwards can only come from this
    // frame.
    flt[0].FC_roll = flt[0].FC_ptch = 0.0f;
    step();
    EXPECT_EQ(nav.fd_roll != 0.0f, c.works) << c.what;
    EXPECT_EQ(nav.fd_ptch != 0.0f, c.works) << c.what;
    EXPECT_EQ(flt[0].FC_roll > 0.0f, c.works) << c.what;
    EXPECT_EQ(nav.mode_hdng, AP_HDG_SELECT) << c.what;  // the modes stay set
  }
  // Director only: bars, no servos.
  std::fill(std::begin(flt[0].fail_stat), std::end(flt[0].fail_stat), 0);
  stg.inverter[0] = 1, nav.mode_fdir = AP_FDIR_DIRECTOR, flt[0].FC_roll = 0.0f;
  step();
  EXPECT_GT(nav.fd_roll, 0.0f);
  EXPECT_EQ(flt[0].FC_roll, 0.0f);
}

TEST_F(Autopilot, AutothrottleRateAllLeversAndFlare) {
  // With a speed knob fitted, the 150 kt set below stays the target after the mode is entered at
  // 100 kt.
  veh[0].has_asi_set   = 1;
  nav.asi_hold_kts_mac = 150.0f;  // far too slow: full lever wanted
  flt[0].engn[0].thro_ref = 0.2f;
  stg.battery             = 0;  // needs no power
  key(AP_THRO_SPEED);
  step();
  EXPECT_NEAR(flt[0].engn[0].thro_ref, 0.2f + 0.05f * 0.04f, 1e-6);
  // The eight levers move together, although this design has a single engine.
  for (int e = 1; e < 8; e++) EXPECT_EQ(flt[0].engn[e].thro_ref, flt[0].engn[0].thro_ref) << e;
  // On the glideslope below 15 m the levers close.
  nav.mode_gls_ = AP_GLS_CAPTURED, nav.nav_type[0] = 4;
  flt[0].y_agl_mtr = 14.0f;
  step();
  EXPECT_NEAR(flt[0].engn[0].thro_ref, 0.2f, 1e-6);  // one rate step down
  // Going back above 15 m opens the levers again, so the closing depends on the present height and
  // is not latched.
  flt[0].y_agl_mtr = 16.0f;
  step();
  EXPECT_NEAR(flt[0].engn[0].thro_ref, 0.202f, 1e-6);
}

TEST_F(Autopilot, VerticalRateFloorAndPitchHold) {
  stg.battery = 1;
  veh[0].has_alt_set = veh[0].has_vvi_set = 1;
  nav.alt_hold_ft_dial = 7000.0f;
  nav.vvi_hold_fpm     = 300.0f;
  key(AP_ALT_ARMED);
  // At such a low speed the climb angle is worked out from the vertical rate itself, as N shows
  // below, and not from the airspeed.
  flt[0].V_msc = 1.0f;  // the normaliser then is the larger rate
  step();
  // 2000 ft below: 0.04/s x 2000 ft is past vmax, floored at 500 ft/min.
  const float vc  = 500.0f * con.fpmtomsc;
  const float N   = 1.1f * vc;
  const float tb  = std::asin(vc / N) * con.radtodeg;
  // vc / N is 1 / 1.1, so tb is about 65 degrees. Doubled, it is far above 20, so min() yields 20,
  // the value the bar is compared with.
  EXPECT_NEAR(nav.fd_ptch, std::min(20.0f, 2.0f * tb + (2.0f * tb) * 0.05f / 10.0f) , 0.5f);
  // Pitch hold flies the synced pitch with the integrator held at 0.
  flt[0].ind_the_deg[0] = 3.0f;
  // Changing mode from altitude select copies the present 3 degrees as the target. The bar goes
  // there in one frame and carries nothing over from its earlier large command.
  key(AP_PITCH_SYNC);
  step();
  EXPECT_NEAR(nav.fd_ptch, 3.0f, 1e-5);
}

TEST_F(Autopilot, ZeroDivisorsOfACustomDesignFallBack) {
  veh_struct& v = veh[0];
  v.custom_autopilot = 1;
  // These gains are divisors in the laws, where a zero would give infinity or NaN. Five frames
  // give such a value time to spread through the commands.
  v.ott_asi_kts_off_for_full_def = v.ott_phi_sec_to_tune = v.ott_the_sec_to_tune = 0.0f;
  v.ott_def_sec_to_tune = v.ott_phi_deg_off_for_full_def = v.ott_the_deg_off_for_full_def = 0.0f;
  nav.nav_type[0] = 4, nav.hdef_dots[0][0] = 1.0f;
  flt[0].phi = 5.0f, flt[0].ind_psi_mag[0] = 10.0f;
  key(AP_THRO_SPEED), key(AP_HNAV_ARMED), key(AP_PITCH_SYNC);
  for (int i = 0; i < 5; i++) step();
  EXPECT_EQ(nav.mode_hnav, AP_HNAV_CAPTURED);
  // The roll command must also differ from 0: a fallback that merely switched the law off would be
  // finite too.
  EXPECT_TRUE(std::isfinite(flt[0].FC_roll) && flt[0].FC_roll != 0.0f);
  EXPECT_TRUE(std::isfinite(flt[0].FC_ptch));
  EXPECT_TRUE(std::isfinite(flt[0].engn[0].thro_ref));
  EXPECT_TRUE(std::isfinite(nav.fd_roll) && std::isfinite(nav.fd_ptch));
}

// ---------------------------------------------------------------------------
// Brakes, levers and propellers
// ---------------------------------------------------------------------------

TEST_F(Autopilot, TouchdownActionsOnlyWithThrottlesBack) {
  veh_struct& v = veh[0];
  v.sbrk_on_td_EQ = v.fbrk_on_td_EQ = 1;
  stg.auto_brake_lvl = 3;
  key(AP_HDG_SELECT), key(AP_ALT_ARMED);
  step();
  // The limit lies below 0.5, since a lever at exactly 0.5 still blocks the actions.
  struct Case {
    float thro;
    bool  acts;
  } cases[] = {{0.6f, false}, {0.5f, false}, {0.3f, true}};
  for (const Case& c : cases) {
    // Whatever the touchdown may change is put back for every row, so a leftover from one row
    // cannot pass for an action in the next.
    nav.mode_fdir = AP_FDIR_ENGAGED, nav.mode_hdng = AP_HDG_SELECT;
    flt[0].sbrk_rqst = -0.5f, stg.parkbrake = 0.0f;
    flt[0].engn[0].thro_ref = c.thro;
    flt[0].V_msc = 30.0f;
    // Touchdown is a change from air to ground, so each row needs one frame in the air before the
    // frame on the ground.
    flt[0].onground_any = flt[0].onground_all = 0;
    step();
    flt[0].onground_any = flt[0].onground_all = 1;
    step();
    EXPECT_EQ(flt[0].sbrk_rqst == 1.0f, c.acts) << c.thro;
    EXPECT_EQ(stg.parkbrake == 1.0f, c.acts) << c.thro;
    EXPECT_EQ(nav.mode_fdir == AP_FDIR_OFF, c.acts) << c.thro;
    if (c.acts) EXPECT_EQ(nav.mode_hdng, AP_OFF);
  }
}

TEST_F(Autopilot, IdleBrakingOnceUntilThrottlesReturn) {
  stg.auto_brake_lvl = 0;
  struct Case {
    float thro;
    float park_before, park_after;
  } cases[] = {{0.5f, 0, 0}, {0.05f, 0, 1}, {0.05f, 0, 0}, {0.09f, 0, 0}, {0.1f, 0, 0}, {0.0f, 0, 1}};
  for (const Case& c : cases) {
    stg.parkbrake           = c.park_before;
    flt[0].engn[0].thro_ref = c.thro;
    step();
    EXPECT_EQ(stg.parkbrake, c.park_after) << c.thro;
  }
  stg.auto_brake_lvl = 1;  // other levels: never
  flt[0].engn[0].thro_ref = 0.5f, step();
  flt[0].engn[0].thro_ref = 0.0f, stg.parkbrake = 0.0f, step();
  EXPECT_EQ(stg.parkbrake, 0.0f);
}

TEST_F(Autopilot, PedalBrakingWhenTheWheelTurnsSlowly) {
  veh[0].gear_steer_EN = 0, veh[0].nw_cutoff_omega = 5.0f;
  mnw.eq_ped_nobrk = 1;
  // Right pedal brakes the right wheel and left pedal the left, if the wheel turns slower than the
  // cutoff of 5 and the pedal is near its end: 0.95 brakes by 0.95, while 0.5 does nothing. The
  // same 0.5 does brake on a castoring design. Steering setting 12 gives no pedal braking.
  struct Case {
    int   steer_gear;
    float omega, pedal, l, r;
    int   castors;
  } cases[] = {{0, 1, 0.95f, 0, 0.95f, 0}, {0, 1, -1, 1, 0, 0}, {0, 6, 1, 0, 0, 0},
               {0, 1, 0.5f, 0, 0, 0},      {12, 1, 1, 0, 0, 0},  {0, 1, 0.5f, 0, 0.5f, 1}};
  for (const Case& c : cases) {
    veh[0].gear_steer_EN      = c.steer_gear;
    flt[0].gear[0].tire_omega = c.omega;
    mnw.YK_hdng               = c.pedal;
    // A design without a steering angle castors: any pedal brakes.
    veh[0].nw_steerdeg1 = c.castors ? 0.0f : 30.0f;
    stg.nw_steering     = 1;
    // Starting at 0.3 shows that the frame overwrites both values, even with 0 when no braking is
    // due.
    stg.l_brake_add = stg.r_brake_add = 0.3f;
    step();
    EXPECT_NEAR(stg.l_brake_add, c.l, 1e-6) << c.omega << " " << c.pedal;
    EXPECT_NEAR(stg.r_brake_add, c.r, 1e-6) << c.omega << " " << c.pedal;
  }
}

TEST_F(Autopilot, ThrottleJams) {
  flt[0].engn[0].thro_ref = 0.37f;
  // A healthy frame has to come first, because it records the 0.37 at which failure 361 then holds
  // the lever, whatever is asked for later. Failure 360 instead forces the lever to 0 and 362 to
  // full.
  step();
  flt[0].fail_stat[361]   = FAIL_STAT_FAILED;
  flt[0].engn[0].thro_ref = 0.9f;
  step();
  EXPECT_EQ(flt[0].engn[0].thro_ref, 0.37f);
  flt[0].fail_stat[361] = 0;
  flt[0].fail_stat[360] = FAIL_STAT_FAILED;
  step();
  EXPECT_EQ(flt[0].engn[0].thro_ref, 0.0f);
  flt[0].fail_stat[360] = 0;
  flt[0].fail_stat[362] = FAIL_STAT_FAILED;
  key(AP_THRO_SPEED);  // even over the autothrottle
  step();
  EXPECT_EQ(flt[0].engn[0].thro_ref, 1.0f);
}

// Replaces the jet with two running propeller engines. Both turn at their set 200 rad/s, so the
// governor has nothing to correct until a test disturbs one of them. The base SetUp must run
// first, since it resets the state and writes the jet type that is overridden here.
class AutopilotProps : public Autopilot {
 protected:
  void SetUp() override {
    Autopilot::SetUp();
    veh_struct& v = veh[0];
    v.num_engines = v.num_thrustpoints = 2;
    for (int e = 0; e < 2; e++) {
      v.engn[e].engn_type = 0, v.engn[e].prop_type = 1;
      v.engn[e].min_pitch = 0.0f, v.engn[e].max_pitch = 40.0f;
      flt[0].engn[e].prop_mode = 1, flt[0].engn[e].pitch_deg_ref = 20.0f, flt[0].engn[e].burning_fuel = 1;
      flt[0].engn[e].prop_rsc = flt[0].engn[e].tacrad_PROP = 200.0f;
    }
    v.RSC_redline_PROP = 250.0f, v.RSC_mingreen_PROP = 100.0f, v.RSC_maxgreen_PROP = 240.0f;
    v.feathered_pitch = 85.0f;
  }
};

TEST_F(AutopilotProps, WindmillingUnfeathersAbove120Rpm) {
  struct Case {
    float rpm;
    int   mode;
  } cases[] = {{121, 1}, {119, 0}};
  for (const Case& c : cases) {
    flt[0].engn[1].prop_mode   = 0;
    // The table is in rpm and the field in rad/s; 120 rpm is about 12.6 rad/s.
    flt[0].engn[1].tacrad_PROP = c.rpm / con.rsctorpm;
    step();
    EXPECT_EQ(flt[0].engn[1].prop_mode, c.mode) << c.rpm;
  }
}

TEST_F(AutopilotProps, SyncGovernsToEngineZero) {
  // Slowing engine 0 must not affect engine 1 while sync is off. Once it is on, engine 1 is
  // governed to the 150 rad/s that engine 0 actually turns, no longer to its own 200.
  flt[0].engn[0].tacrad_PROP = 150.0f;
  step();
  EXPECT_EQ(flt[0].engn[1].pitch_deg_ref, 20.0f);  // on its own set speed
  stg.prop_sync_on = 1;
  step();
  // 50 rad/s over: 50/250 x 100 = 20 deg/s for 0.05 s.
  EXPECT_NEAR(flt[0].engn[1].pitch_deg_ref, 21.0f, 1e-4);
}

TEST_F(AutopilotProps, FeatheringByLeverAndAutomatic) {
  veh[0].feather_with_prop_EQ = 1;
  flt[0].engn[0].prop_rsc     = 102.0f;  // 2/240 of green: feathers
  step();
  EXPECT_EQ(flt[0].engn[0].prop_mode, 0);
  EXPECT_EQ(flt[0].engn[1].prop_mode, 1);
  veh[0].RSC_maxgreen_PROP = 0.0f;  // no divisor: the lever feathers nothing
  // The propeller is stopped so that the windmilling rule, which unfeathers above 120 rpm, cannot
  // be what leaves the mode at 1.
  flt[0].engn[0].prop_mode = 1, flt[0].engn[0].tacrad_PROP = 0.0f;
  step();
  EXPECT_EQ(flt[0].engn[0].prop_mode, 1);
  // Automatic: a dead engine feathers unless its failure blocks it.
  veh[0].auto_feather_EQ = 1, stg.feather_mode = 1, stg.start_time[1] = 0.0f;
  // Engine 1 is stopped as well as dead, which keeps the windmilling rule from undoing the
  // automatic feathering.
  flt[0].engn[1].burning_fuel = 0, flt[0].engn[1].tacrad_PROP = 0.0f;
  flt[0].fail_stat[359] = FAIL_STAT_FAILED;
  step();
  EXPECT_EQ(flt[0].engn[1].prop_mode, 1);
  flt[0].fail_stat[359] = 0;
  step();
  EXPECT_EQ(flt[0].engn[1].prop_mode, 0);
}

// ---------------------------------------------------------------------------
// A sweep of random modes, targets, network flags and indications
// ---------------------------------------------------------------------------

TEST_F(Autopilot, RandomSweepStaysFinite) {
  // The fixed seed makes every run draw the same numbers, so the frame index printed on a failure
  // leads back to the same case.
  std::mt19937                          rng(74);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  // Besides the real mode numbers, -3 and 99 check that values outside the known range are
  // tolerated.
  const int modes[] = {0, 1, 2, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, -3, 99};
  auto      mode    = [&] { return modes[rng() % std::size(modes)]; };
  const float nan   = std::nanf("");
  veh[0].num_engines = veh[0].num_thrustpoints = 2;
  veh[0].engn[1].engn_type = 2, veh[0].engn[1].prop_type = 4;
  for (int i = 0; i < 4000; i++) {
    // Every fifth frame gets NaN in some readings and targets. Its results are not checked, but
    // the next four frames must be finite, so a NaN may not survive in anything the autopilot
    // carries over, such as the lever positions.
    const bool with_nan = i % 5 == 4;
    nav.mode_fdir = mode(), nav.mode_thro = mode(), nav.mode_hdng = mode(), nav.mode_alt_ = mode();
    nav.mode_hnav = mode(), nav.mode_gls_ = mode();
    // The selector runs from -3 to 8 and so includes values below the receivers; the source and
    // side settings below also step outside 0 and 1.
    nav.HSI_sel[0] = (int)(rng() % 12) - 3, nav.ap_src = (int)(rng() % 4) - 1;
    nav.otto_ah_is_elec = (int)(rng() % 4) - 1, nav.otto_dg_is_elec = (int)(rng() % 4) - 1;
    ins_copi01 = (int)(rng() % 4) - 1;
    nav.hdg_roll_mode = (int)(rng() % 10) - 2, nav.km_is_mach = rng() % 2, nav.loc_is_back = rng() % 2;
    nav.asi_hold_kts_mac = 200 * u(rng) + 200, nav.hdg_hold_mag[0] = nav.hdg_hold_mag[1] = 360 * u(rng);
    // Bars and trim are drawn afresh too, so each frame starts from a bounded state and not from
    // whatever thousands of unrelated frames have built up.
    nav.fd_ptch = 10 * u(rng), nav.fd_roll = 20 * u(rng), flt[0].elev_trim = 0.5f * u(rng);
    nav.vvi_hold_fpm = 3000 * u(rng), nav.alt_hold_ft_dial = 20000 * u(rng) + 20000;
    // Entries copy the indications into the targets: fresh ones each time.
    nav.alt_hold_ft_use = 20000 * u(rng) + 20000, nav.alt_hold_ft_fms = 20000 * u(rng) + 20000;
    nav.syn_hold_deg    = 10 * u(rng);
    net.getting_auto_mode = rng() % 2, net.getting_FD = rng() % 4 == 0, net.getting_FD_roll = rng() % 4 == 0;
    net.getting_prop = rng() % 2, net.getting_gearbrake = rng() % 2;
    veh[0].gear_steer_EN = (int)(rng() % 14) - 2;
    for (int r = 0; r < NAV_RECEIVERS; r++) {
      nav.nav_type[r] = rng() % 5, nav.hdef_dots[r][0] = 3 * u(rng), nav.vdef_dots[r][0] = u(rng);
      nav.slope[r] = 3.0f;
    }
    flt_struct& f = flt[0];
    for (int s = 0; s < 4; s++) {
      f.ind_the_deg[s] = 20 * u(rng), f.ind_psi_mag[s] = 180 + 180 * u(rng);
    }
    for (int s = 0; s < 2; s++) {
      f.ind_h_ft[s] = 20000 * u(rng) + 20000, f.ind_v_kts[s] = 150 * u(rng) + 150, f.ind_vvi_fpm[s] = 4000 * u(rng);
    }
    f.V_msc = f.AV_msc = 100 * u(rng) + 100, f.y_agl_mtr = 500 * u(rng) + 500, f.phi = 60 * u(rng);
    f.P = 10 * u(rng), f.R = 10 * u(rng), f.alpha = 10 * u(rng), f.beta = 5 * u(rng), f.g_nrml = 1 + u(rng);
    // The two ground flags are drawn separately, so combinations that real flight would not give,
    // such as all wheels down but none touching, are covered as well.
    f.onground_any = rng() % 2, f.onground_all = rng() % 2;
    for (int e = 0; e < 2; e++) f.engn[e].prop_mode = (int)(rng() % 5) - 1, f.engn[e].power = 1000 * u(rng);
    if (with_nan) {
      f.ind_v_kts[0] = nan, f.ind_h_ft[1] = nan, f.ind_psi_mag[0] = nan, nav.hdef_dots[0][0] = nan;
      nav.asi_hold_kts_mac = nan, nav.hdg_hold_mag[1] = nan;
    }
    step();
    if (!with_nan) {
      ASSERT_TRUE(std::isfinite(f.FC_ptch) && std::isfinite(f.FC_roll) && std::isfinite(f.FC_hdng)) << i;
      ASSERT_TRUE(std::isfinite(nav.fd_ptch) && std::isfinite(nav.fd_roll)) << i;
      ASSERT_TRUE(std::isfinite(f.engn[0].thro_ref)) << i;
    }
    // The alerter is called on NaN frames too, so it also meets a NaN altitude between ordinary
    // ones.
    alt_BEEP();
  }
  ins_copi01 = 0;
}

}  // namespace
