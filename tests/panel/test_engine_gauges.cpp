// test_engine_gauges.cpp -- the engine dials, tapes and ECAM gauges, the
// digital and square engine read-outs, the fuel gauges, clocks and timers,
// the flight and system gauges and the annunciator lamps. Each drawer runs
// in an offscreen context with the instrument context of one slot; what it
// places is read from the overlay, strip and drawer calls it makes.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flightmodel/2_math_frame.h"
#include "panel/p_eng_asi.h"
#include "panel/p_eng_gauges.h"
#include "panel/p_hsi.h"
#include "panel/panel_test_support.h"
#include "render/lightning-stars.h"
#include "sim/systems.h"
#include "support/gl_feedback.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_GAUGES_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_GAUGES_ASAN 1
#endif
#if ENGINE_GAUGES_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr float EG_WX = 500.0f, EG_WY = 400.0f;  // the slot centre in window pixels

std::vector<PanelOverlayCall>& eg_overlays() {
  static std::vector<PanelOverlayCall> v;
  return v;
}
void eg_note_overlay(const PanelOverlayCall& c) { eg_overlays().push_back(c); }
int& eg_digit_cells() {
  static int n = 0;
  return n;
}
void eg_note_strip(int, PanelStripKind kind, int, float) {
  if (kind == PANEL_STRIP_DIGITS) ++eg_digit_cells();
}

// The last overlay call of frame 'frame' of 'layer'; null when none.
const PanelOverlayCall* eg_drawn(int layer, int frame) {
  const PanelOverlayCall* out = nullptr;
  for (const PanelOverlayCall& c : eg_overlays())
    if (c.layer == layer && c.frame == frame) out = &c;
  return out;
}
int eg_count(int layer, int frame) {
  int n = 0;
  for (const PanelOverlayCall& c : eg_overlays()) n += c.layer == layer && c.frame == frame;
  return n;
}
void eg_set_mouse(const PanelMouse& m) { set_panel_mouse(m, EG_WX, EG_WY); }

// The cells of a read-out as a list (dash D, period P, lead zero Z).
std::string eg_cells(double v, int n, int k) {
  NUM_cell  c[NUM_MAX_CELLS];
  const int count = NUM_readout_cells(v, n, k, c);
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (c[i].cell == NUM_dash) s += 'D';
    else if (c[i].cell == NUM_period) s += 'P';
    else if (c[i].cell == NUM_lead_zero) s += 'Z';
    else s += (char)('0' + c[i].cell);
  }
  return s;
}

}  // namespace

class EngineGauges : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    ENG_test_reset();
    CLOCK_test_reset();
    SYSG_test_reset();
    eg_overlays().clear();
    PANEL_test_overlay_bind(eg_note_overlay);
    PANEL_test_strip_bind(eg_note_strip);
    mnw.prd_FM    = 0.02f;
    mnw.totl_time = 100.0f;
    ins_esys = ins_avio = 1;
    ins_emer01 = ins_copi01 = 0;
    veh[0].num_engines = veh[0].num_thrustpoints = 2;
    for (int L = 0; L < 4; ++L) load_white_image(647 + 300 * L + 3, 128, 128);
    eg_set_mouse(PanelMouse{});
  }
  void TearDown() override {
    PANEL_test_overlay_bind(nullptr);
    PANEL_test_strip_bind(nullptr);
    eg_set_mouse(PanelMouse{});
    PanelGL::TearDown();
  }
  void in_slot(int type) {
    context_for(3, type, 1.0f, EG_WX, EG_WY);
    eg_overlays().clear();
    eg_digit_cells() = 0;
  }
  // The needle angle the engine drawer draws for 'type' and engine e.
  float needle(int type, int e, int second = 0) {
    in_slot(type);
    update_eng_asi(e, second);
    const PanelOverlayCall* c = eg_drawn(1, 0);
    return c ? c->angle : NAN;
  }
};

// [SECTION] Digit read-outs

TEST_F(EngineGauges, DigitReadOutRule) {
  const struct {
    const char* note;
    double      v;
    int         n, k;
    const char* cells;
  } cases[] = {
      {"manifold pressure 29.92", 29.92, 4, 2, "29P92"},
      {"0.5: two lead zeros, the period, 5 and 0", 0.5, 4, 2, "ZZP50"},
      {"0 entirely lead zeros", 0, 3, 0, "ZZZ"},
      {"inner zero stays a digit", 105, 4, 0, "Z105"},
      {"negative: the dash first", -12, 3, 0, "DZ12"},
      {"rounded half away from zero", 2.5, 2, 0, "Z3"},
      {"day 45: month 2 with a lead-zero tens", 2, 2, 0, "Z2"},
      {"too big for the digits: the lowest ones", 123456, 4, 0, "3456"},
      {"beyond a 64-bit int: still its digits", 1e20, 4, 0, "0000"},
      {"1234 thousand million million", 1234e18, 4, 0, "0000"},
      {"not finite reads 0", NAN, 3, 0, "ZZZ"},
      {"infinite reads 0", -INFINITY, 2, 0, "ZZ"},
      {"a file's 50 digits held to 10", 7, 50, 0, "ZZZZZZZZZ7"},
      {"a file's negative decimals held to 0", 7, 2, -3, "Z7"},
  };
  for (const auto& c : cases) EXPECT_EQ(eg_cells(c.v, c.n, c.k), c.cells) << c.note;
  // Each position takes its own band; the period and dash band 0.
  NUM_cell cells[NUM_MAX_CELLS];
  const int n = NUM_readout_cells(-29.92, 4, 2, cells);
  ASSERT_EQ(n, 6);
  EXPECT_EQ(cells[0].place, -1) << "the dash one cell left of the first digit";
  const int bands[6] = {0, 3, 2, 0, 1, 0};
  for (int i = 0; i < n; ++i) EXPECT_EQ(cells[i].band, bands[i]) << i;
}

// [SECTION] Engine dials

TEST_F(EngineGauges, EngineScalesFromTheDesign) {
  veh_struct& a = veh[0];
  a.EPR_max = 1.74f, a.MP_max = 29.5f, a.trq_max_eng = 0.5f;
  flt[0].engn[0].TRQ_nm = 40;
  GAUGE_desc d;
  ASSERT_TRUE(GAUGE_eng_desc(300, 0, 0, &d));
  EXPECT_NEAR(d.hi, 1.8f, 1e-6f) << "EPR: round((1.74 + 0.1) / 0.1) x 0.1";
  EXPECT_FLOAT_EQ(d.lo, 1.0f);
  EXPECT_FLOAT_EQ(d.dig_scale, 100.0f) << "two decimals";
  ASSERT_TRUE(GAUGE_eng_desc(299, 0, 0, &d));
  EXPECT_FLOAT_EQ(d.hi, 31.0f) << "round(29.5 + 1) away from zero";
  ASSERT_TRUE(GAUGE_eng_desc(301, 0, 0, &d));
  EXPECT_FLOAT_EQ(d.value, 4000.0f) << "a redline torque not above 1 divides by 1";
  // Tape and linear styles default to offsets -50 and 34; round ones -135, 135.
  ASSERT_TRUE(GAUGE_eng_desc(319, 0, 0, &d));
  EXPECT_FLOAT_EQ(d.lo_ang, -50.0f);
  EXPECT_FLOAT_EQ(d.hi_ang, 34.0f);
  ASSERT_TRUE(GAUGE_eng_desc(330, 0, 0, &d));
  EXPECT_FLOAT_EQ(d.hi_ang, 135.0f);
  EXPECT_FALSE(GAUGE_eng_desc(499, 0, 0, &d));
}

// Fuel flow hi through the aircraft's calibration of slot 10: thousands
// above 99,999 lb/h, hundreds above 9,999, else units.
TEST_F(EngineGauges, FuelFlowReadsInThousandsOrHundreds) {
  const struct {
    float hi, scale;
  } cases[] = {{150000, 0.001f}, {12000, 0.01f}, {9000, 1.0f}};
  veh[0].cus_rnd_use[10] = 1;
  veh[0].cus_rnd_lo_ang[10] = -135, veh[0].cus_rnd_hi_ang[10] = 135;
  for (const auto& c : cases) {
    veh[0].cus_rnd_hi_val[10] = c.hi;
    for (int type : {302, 313, 335}) {
      GAUGE_desc d;
      ASSERT_TRUE(GAUGE_eng_desc(type, 0, 0, &d));
      EXPECT_FLOAT_EQ(d.dig_scale, c.scale) << type << " at hi " << c.hi;
    }
  }
}

// A failed N1 indication parks the N1 needle, the tenths needle and the
// read-out at 0.
TEST_F(EngineGauges, FailedIndicationReadsZero) {
  flt[0].engn[0].N1 = 57.3f;
  EXPECT_NEAR(needle(297, 0), -135.0f + 270.0f * 0.573f, 1e-3f);
  EXPECT_NEAR(needle(663, 0), 262.8f, 1e-3f) << "57.3 folds to 7.3 of 10 over a turn";
  flt[0].fail_stat[504] = FAIL_STAT_FAILED;
  EXPECT_FLOAT_EQ(needle(297, 0), -135.0f);
  EXPECT_FLOAT_EQ(needle(663, 0), 0.0f);
  EXPECT_EQ(NUMENG_value(2, 0).value, 0.0f);
  EXPECT_NEAR(needle(297, 1), -135.0f, 1e-3f) << "engine 1's own failure id is clear, its N1 0";
  flt[0].fail_stat[504] = 0;
}

TEST_F(EngineGauges, MirroredCalibrationTurnsOddEnginesTheOtherWay) {
  veh_struct& a = veh[0];
  a.cus_rnd_use[5] = a.cus_rnd_mirror[5] = 1;
  a.cus_rnd_lo_val[5] = 0, a.cus_rnd_hi_val[5] = 100, a.cus_rnd_lo_ang[5] = -135, a.cus_rnd_hi_ang[5] = 135;
  flt[0].engn[0].N1 = flt[0].engn[1].N1 = 75;
  EXPECT_NEAR(needle(297, 0), 67.5f, 1e-3f);
  EXPECT_NEAR(needle(297, 1), 360.0f - 67.5f, 1e-3f);
}

TEST_F(EngineGauges, EcamGaugesBlankWhileTheEcamShowsAnotherPage) {
  nav.mode_ecam = 1;
  for (int t = 328; t <= 360; ++t) {
    in_slot(t);
    seen_calls().clear();
    update_eng_asi(0, 0);
    EXPECT_TRUE(eg_overlays().empty()) << t;
    EXPECT_TRUE(calls_named("plot_solid_0_10_vert").empty()) << t;
    EXPECT_EQ(eg_digit_cells(), 0) << t;
  }
  nav.mode_ecam = 0;
  in_slot(330);
  update_eng_asi(0, 0);
  EXPECT_NE(eg_drawn(1, 0), nullptr) << "page 0 shows them";
}

TEST_F(EngineGauges, TwinNeedlesAndGearedPropellers) {
  veh[0].max_OILT = 100, veh[0].max_OILP = 80;
  flt[0].engn[0].OILT = 50, flt[0].engn[0].OILP = 40;
  EXPECT_NEAR(needle(364, 0, 0), 260.0f, 1e-3f);
  EXPECT_NEAR(needle(364, 0, 1), 100.0f, 1e-3f);
  // A kind-5 propeller reads against engine 0's gearing; a gearing of 0
  // leaves the scale unscaled rather than infinite.
  veh[0].RSC_redline_PROP = 200;
  veh[0].engn[1].prop_type = 5;
  veh[0].engn[0].prop_gear_rat = 2, veh[0].engn[1].prop_gear_rat = 0;
  GAUGE_desc d;
  ASSERT_TRUE(GAUGE_eng_desc(295, 1, 0, &d));
  EXPECT_FLOAT_EQ(d.hi, con.rsctorpm * 200 * 1.2f);
  veh[0].engn[1].prop_gear_rat = 4;
  ASSERT_TRUE(GAUGE_eng_desc(295, 1, 0, &d));
  EXPECT_FLOAT_EQ(d.hi, con.rsctorpm * 200 * 1.2f * 0.5f);
  // The rotor gauge skips its engine needles without gearing.
  veh[0].engn[0].prop_gear_rat = 0;
  in_slot(366);
  update_eng_asi(0, 0);
  EXPECT_EQ(eg_count(1, 0), 2) << "the needle and its copy about the centre";
  veh[0].engn[0].prop_gear_rat = 1;
  in_slot(366);
  update_eng_asi(0, 0);
  EXPECT_EQ(eg_count(1, 0), 4) << "and one per engine";
}

TEST_F(EngineGauges, PieRowsAndSteps) {
  const struct {
    float share, row;
  } rows[] = {{1.01f, 0.8f}, {0.96f, 0.5f}, {0.5f, 0.2f}, {0.95f, 0.2f}};
  for (const auto& r : rows) EXPECT_FLOAT_EQ(GAUGE_pie_row(r.share * 100, 100), r.row) << r.share;
  const struct {
    float a0, a1;
    int   steps;
  } steps[] = {{-135, 135, 135}, {0, 1, 0}, {-1e30f, 1e30f, 180}, {NAN, 10, 0}, {0, INFINITY, 0}};
  for (const auto& s : steps) EXPECT_EQ(GAUGE_pie_steps(s.a0, s.a1), s.steps) << s.a0 << ".." << s.a1;
  // Drawn: N1 at 96 % of 100 on the pie.
  flt[0].engn[0].N1 = 96;
  in_slot(341);
  update_eng_asi(0, 0);
  EXPECT_FLOAT_EQ(GAUGE_test_pie_row, 0.5f);
  EXPECT_EQ(GAUGE_test_pie_steps, (int)((96 * 2.7f) / 2));
}

TEST_F(EngineGauges, TapeReadOutCells) {
  veh[0].MP_max = 29;
  flt[0].engn[0].MPR = 24.56f;
  in_slot(321);  // manifold pressure tape: 3 digits, 1 decimal
  update_eng_asi(0, 0);
  ASSERT_EQ(GAUGE_test_tape_count, 4);
  const int want[4] = {2, 4, NUM_period, 6};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GAUGE_test_tape_cells[i], want[i]) << i;
  // No power: no bar, no read-out.
  ins_esys = 0;
  in_slot(321);
  update_eng_asi(0, 0);
  EXPECT_TRUE(eg_overlays().empty());
}

// [SECTION] Digital and square read-outs

TEST_F(EngineGauges, NumberReadOutsNeedAvionicsSquareGaugesDoNot) {
  flt[0].engn[0].MPR = 29.92f;
  in_slot(288);  // manifold pressure, engine-number family
  update_num_eng(0);
  EXPECT_EQ(eg_digit_cells(), 5) << "4 digits and the period";
  ins_avio = 0;
  in_slot(288);
  update_num_eng(0);
  EXPECT_EQ(eg_digit_cells(), 0);
  in_slot(371);
  update_sqr_eng(0);
  EXPECT_NE(eg_drawn(1, 0), nullptr);
  EXPECT_EQ(NUMENG_column(365), 9);
  EXPECT_EQ(NUMENG_column(316), (316 - 273) % 11);
  ins_type = 400;
  const AlertRecord a = expect_fatal_alert([] { update_num_eng(0); });
  EXPECT_EQ(a.l1, "Bad update_num_eng type!");
  EXPECT_EQ(a.line, 875);
  const AlertRecord b = expect_fatal_alert([] { update_sqr_eng(0); });
  EXPECT_EQ(b.l1, "Bad update_sqr_eng type!");
  EXPECT_EQ(b.line, 912);
}

TEST_F(EngineGauges, SquareGaugeAngles) {
  veh_struct& a = veh[0];
  a.max_EGT = 1000;
  flt[0].engn[0].EGT = flt[0].engn[1].EGT = 750;
  flt[0].engn[0].bat_amp = 0.5f;
  const struct {
    const char* note;
    int         type, e, esys;
    float       angle;
  } cases[] = {
      {"EGT 750 of 1000", 368, 0, 1, 13.5f},
      {"unpowered battery ammeter: full left", 373, 0, 0, -27.0f},
      {"battery ammeter +0.5", 373, 0, 1, 13.5f},
      {"outside air 20 C", 413, 0, 1, 0.0f},
      {"third hydraulic system has no record", 631, 2, 1, -27.0f},
  };
  con.lcl_T_cel = 20;
  for (const auto& c : cases) {
    ins_esys = c.esys;
    ins_type = c.type;
    EXPECT_NEAR(SQR_angle(c.type, c.e), c.angle, 1e-3f) << c.note;
  }
  ins_esys = 1;
  // The aircraft's scale, mirrored for engine 1; equal values: the middle.
  a.cus_rnd_use[12] = a.cus_rnd_mirror[12] = 1;
  a.cus_rnd_lo_val[12] = 0, a.cus_rnd_hi_val[12] = 1000, a.cus_rnd_lo_ang[12] = -40, a.cus_rnd_hi_ang[12] = 40;
  EXPECT_NEAR(SQR_angle(368, 0), 20.0f, 1e-3f);
  EXPECT_NEAR(SQR_angle(368, 1), 340.0f, 1e-3f);
  a.cus_rnd_hi_val[12] = 0;
  EXPECT_NEAR(SQR_angle(368, 0), 0.0f, 1e-3f);
}

// [SECTION] Fuel

TEST_F(EngineGauges, FuelCountersAndTanks) {
  veh_struct& a = veh[0];
  a.num_tanks = 1, a.m_fuel_tot = 100, a.tank_rat[0] = 1;
  flt[0].m_fuel[0] = 50;
  // Three linear slots, no external tank: tank 0 in all three.
  int k = 0;
  for (int i = 0; i < 3; ++i) {
    in_slot(408);
    update_fuel(&k);
    EXPECT_EQ(crt_fuel_en, 18) << i;
    EXPECT_NEAR(crt_fuel_rat, 0.5f, 1e-4f) << i;
  }
  // The twin gauge moves the shared counter by 2.
  int all = 0;
  in_slot(410);
  update_fuel(&all);
  EXPECT_EQ(all, 2);
  in_slot(683);
  update_fuel(&all);
  EXPECT_EQ(all, 2) << "the all-tank types leave it";
  // One internal and one external tank over three round slots: tank 0 on
  // slot 18's scale, the drop tank on slot 21's, then an empty reading.
  std::snprintf(a.watt[5].watt_name, sizeof a.watt[5].watt_name, "drop");
  a.wpn[5].type = 23, a.wpn[5].fuel_warhead_mass_max = 200, a.wpn[5].fuel_warhead_mass_now = 150;
  const struct {
    int   slot;
    float ratio;
  } want[] = {{18, 0.5f}, {21, 0.75f}, {21, 0.0f}};
  k = 0;
  for (const auto& w : want) {
    in_slot(409);
    update_fuel(&k);
    EXPECT_EQ(crt_fuel_en, w.slot);
    EXPECT_NEAR(crt_fuel_rat, w.ratio, 1e-4f);
  }
  // A tank count beyond the three arrays reads only three.
  a.num_tanks = 40;
  EXPECT_EQ(SYS_tank_count(), 3);
  a.num_tanks = -2;
  EXPECT_EQ(SYS_tank_count(), 0);
}

TEST_F(EngineGauges, SyncDiscWrapsAndStaysFinite) {
  const struct {
    float p0, p1, want;
  } cases[] = {{100, 110, 10}, {100, 100, 10}, {0, 355, 5}, {0, 1e30f, 5}, {0, NAN, 0}, {5, 0, 355}};
  for (const auto& c : cases) {
    flt[0].engn[0].tacrad_PROP = c.p0, flt[0].engn[1].tacrad_PROP = c.p1;
    in_slot(625);
    update_engine_sync();
    const float a = SYNC_angle();
    EXPECT_TRUE(a >= 0.0f && a <= 360.0f) << a;
    if (std::isfinite(c.p1) && c.p1 < 1e6f) EXPECT_NEAR(a, c.want, 1e-3f) << c.p0 << " " << c.p1;
  }
}

// [SECTION] Clocks

TEST_F(EngineGauges, ClockHands) {
  mnw.locl_time = 3 * 3600 + 15 * 60 + 30;
  for (int esys : {1, 0}) {
    ins_esys = esys;
    in_slot(166);
    update_clock();
    EXPECT_NEAR(eg_drawn(1, 2)->angle, 97.75f, 1e-3f);
    EXPECT_NEAR(eg_drawn(1, 1)->angle, 93.0f, 1e-3f);
    EXPECT_NEAR(eg_drawn(1, 0)->angle, 180.0f, 1e-3f);
  }
}

TEST_F(EngineGauges, TimerModesDatesAndStopwatch) {
  // Left button: 168 cycles 1 -> 2 -> 3 -> 1, 171 reaches 0.
  const struct {
    int type, start, after;
  } modes[] = {{168, 1, 2}, {168, 3, 1}, {170, 3, 1}, {171, 3, 0}, {171, 0, 1}};
  for (const auto& m : modes) {
    CLOCK_mode = m.start;
    in_slot(m.type);
    const float c = m.type == 168 ? 16.0f : m.type == 170 ? 15.0f : 12.0f, a = m.type == 168 ? -15.0f : -22.0f;
    eg_set_mouse({-c, a, 1, 0, 0});
    update_timer();
    EXPECT_EQ(CLOCK_mode, m.after) << m.type << " from " << m.start;
  }
  // Right button: stopwatch shown, start -> stop -> reset, unpowered too.
  ins_esys = 0;
  CLOCK_mode = 1, mnw.timr_time = 0, mnw.timer_running = 0;
  const struct {
    float t_before;
    int   running_after;
    float t_after;
  } steps[] = {{0, 1, 0}, {12, 0, 12}, {12, 0, 0}};
  for (const auto& s : steps) {
    mnw.timr_time = s.t_before;
    in_slot(168);
    eg_set_mouse({16, -15, 1, 0, 0});
    update_timer();
    EXPECT_EQ(CLOCK_mode, 3);
    EXPECT_EQ(mnw.timer_running, s.running_after);
    EXPECT_EQ(mnw.timr_time, s.t_after);
  }
  EXPECT_EQ(eg_digit_cells(), 0) << "no digits without power";
  EXPECT_NE(eg_drawn(0, 2), nullptr) << "the buttons still drawn";
  // Dates on a 30-day month; the stopwatch's minutes and seconds.
  const struct {
    int   mode, day;
    float timr;
    int   left, right;
  } pairs[] = {{2, 0, 0, 1, 1}, {2, 45, 0, 2, 16}, {2, 364, 0, 13, 5}, {3, 0, 61.9f, 1, 1}, {3, 0, NAN, 0, 0}};
  for (const auto& p : pairs) {
    mnw.locl_date_jan1 = p.day, mnw.timr_time = p.timr;
    int l = -1, r = -1;
    CLOCK_timer_pair(p.mode, &l, &r);
    EXPECT_EQ(l, p.left) << p.day << " " << p.timr;
    EXPECT_EQ(r, p.right) << p.day << " " << p.timr;
  }
  EXPECT_EQ(eg_cells(2, 2, 0), "Z2") << "the tens of month 2 is the lead-zero cell";
}

TEST_F(EngineGauges, ChronometerButtonsWorkWithoutPower) {
  ins_esys = 0;
  mnw.timr_time = 30, mnw.timer_running = 0;
  const struct {
    const char* note;
    PanelMouse  m;
  } presses[] = {
      {"start/stop click", {-34, -40, 1, 0, 0}},
      {"UTC/local click", {34, -40, 1, 0, 0}},
      {"date held", {37, 34, 0, 1, 0}},
      {"reset held", {-37, 34, 0, 1, 0}},
  };
  for (const auto& p : presses) {
    in_slot(172);
    eg_set_mouse(p.m);
    update_HM_chrono();
  }
  EXPECT_EQ(mnw.timer_running, 1);
  EXPECT_EQ(CLOCK_time_is_GMT, 1);
  EXPECT_FLOAT_EQ(CLOCK_date_timeout, 103.0f);
  EXPECT_EQ(mnw.timr_time, 0.0f);
  EXPECT_EQ(eg_drawn(0, 5)->frame, 5) << "reset drawn held";
  EXPECT_NE(eg_drawn(1, 0), nullptr) << "the sweep hand";
  EXPECT_EQ(eg_digit_cells(), 0);
}

// The chronometer's drawing read back as vertices (its quads' boxes in
// window pixels).
class ChronometerCells : public EngineGauges {
protected:
  void SetUp() override {
#if ENGINE_GAUGES_ASAN
    __lsan_disable();  // the software renderer keeps its feedback store
#endif
    EngineGauges::SetUp();
  }
  void TearDown() override {
    EngineGauges::TearDown();
#if ENGINE_GAUGES_ASAN
    __lsan_enable();
#endif
  }
  struct Box {
    float x0, y0, x1, y1;
  };
  // The quads the drawer emits whose foot is at row 'foot' over the centre.
  std::vector<Box> quads_with_foot(float foot) {
    static Feedback fb(1 << 16);
    fb.begin();
    update_HM_chrono();
    fb.end();
    std::vector<Box> out;
    for (const FeedbackPrimitive& pr : fb.primitives) {
      if (pr.token != GL_POLYGON_TOKEN) continue;
      Box b{1e9f, 1e9f, -1e9f, -1e9f};
      for (int j = 0; j < pr.count; ++j) {
        const FeedbackVertex& v = fb.vertices[(size_t)(pr.first + j)];
        b.x0 = std::min(b.x0, v.x), b.x1 = std::max(b.x1, v.x), b.y0 = std::min(b.y0, v.y), b.y1 = std::max(b.y1, v.y);
      }
      // A quad may come back as two triangles over the same box: kept once.
      const bool same = !out.empty() && std::fabs(out.back().x0 - b.x0) < 0.01f && std::fabs(out.back().x1 - b.x1) < 0.01f;
      if (std::fabs(b.y0 - (EG_WY + foot)) < 0.5f && !same) out.push_back(b);
    }
    std::sort(out.begin(), out.end(), [](const Box& a, const Box& b) { return a.x0 < b.x0; });
    return out;
  }
};

// The time row (its cells' foot 6 under the row's 15): for a digit strip of
// the font's cells (6 texels) the drawer's own points, the left pair from
// 12 units left of the centre, the colon's cell at -2, the right pair at
// +2; for a strip of cells twice as large (the airliner's chronometer, read
// at 0.5) each point twice as far out, so that the pairs keep apart (at the
// font's points the right pair's first digit covered the left pair's
// second).
TEST_F(ChronometerCells, TimePairsSpacedByTheStripsCells) {
  mnw.locl_time = 12 * 3600 + 34 * 60;  // 12:34 local
  const struct {
    int   cell;                // texels, the strip's width / 16
    float x0[5];               // each cell's left edge from the centre: the pairs and the colon, left to right
  } cases[] = {{6, {-12, -6, -2, 2, 8}}, {12, {-24, -12, -4, 4, 16}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cell) + "-texel cells");
    load_clear(647 + 300 * 3 + 3, 16 * c.cell, 20 * c.cell / 6);
    in_slot(172);
    const std::vector<Box> q = quads_with_foot(15.0f - 6.0f);
    ASSERT_EQ(q.size(), 5u) << "two pairs and the colon";
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(q[i].x0 - EG_WX, c.x0[i], 0.01f) << "cell " << i;
      EXPECT_NEAR(q[i].x1 - q[i].x0, (float)c.cell, 0.01f) << "cell " << i;
    }
    EXPECT_GE(q[3].x0, q[1].x1) << "the right pair clear of the left pair";
  }
}

// [SECTION] Annunciators

TEST_F(EngineGauges, AnnunciatorLampsFollowTheirCodes) {
  stg.ann_code[4]  = 1;
  stg.ann_code[10] = 0x2;  // engine 1's fuel pressure
  const struct {
    const char* note;
    int         type, engine, esys;
    float       time;
    int         frame;  // -1 not drawn
  } cases[] = {
      {"low vacuum lit", 383, 0, 1, 100, 1},
      {"low voltage dark", 384, 0, 1, 100, 0},
      {"fuel pressure engine 0 dark", 389, 0, 1, 100, 0},
      {"fuel pressure engine 1 lit", 389, 1, 1, 100, 1},
      {"no bus: no lamp", 383, 0, 0, 100, -1},
      {"test button drawn unpowered", 376, 0, 0, 100, 0},
  };
  for (const auto& c : cases) {
    ins_esys = c.esys;
    mnw.totl_time = c.time;
    in_slot(c.type);
    update_annunciator(c.engine);
    if (c.frame < 0) {
      EXPECT_TRUE(eg_overlays().empty()) << c.note;
    } else {
      ASSERT_EQ(eg_overlays().size(), 1u) << c.note;
      EXPECT_EQ(eg_overlays()[0].frame, c.frame) << c.note;
    }
  }
  // The master caution flashes: round(t x 2.5) odd.
  stg.ann_code[0] = 1;
  ins_esys = 1;
  const struct {
    float t;
    int   frame;
  } flash[] = {{0.4f, 1}, {0.8f, 0}, {1.2f, 1}, {0.2f, 1}, {0.19f, 0}};
  for (const auto& f : flash) {
    mnw.totl_time = f.t;
    in_slot(377);
    update_annunciator(0);
    EXPECT_EQ(eg_overlays()[0].frame, f.frame) << f.t;
  }
}

TEST_F(EngineGauges, MasterPushesAndTestButtonWithoutPower) {
  ins_esys = 0;
  stg.master_caution_working = stg.master_warning_working = stg.master_accept__working = 1;
  const int types[] = {377, 378, 379};
  for (int t : types) {
    in_slot(t);
    eg_set_mouse({15, -15, 1, 0, 0});
    update_annunciator(0);
  }
  EXPECT_EQ(stg.master_caution_working, 0);
  EXPECT_EQ(stg.master_warning_working, 0);
  EXPECT_EQ(stg.master_accept__working, 0);
  // The test button answers a hold, not a click, and lasts two frames.
  in_slot(376);
  eg_set_mouse({10, 10, 1, 0, 0});
  update_annunciator(0);
  EXPECT_EQ(stg.annunciator_test_timeout, 0.0f);
  in_slot(376);
  eg_set_mouse({10, 10, 0, 1, 0});
  update_annunciator(0);
  EXPECT_FLOAT_EQ(stg.annunciator_test_timeout, 100.04f);
  EXPECT_EQ(eg_overlays()[0].frame, 1);
  // Nothing answers with a menu open.
  mnw.menu_up = 3;
  stg.master_caution_working = 1;
  in_slot(377);
  eg_set_mouse({0, 0, 1, 0, 0});
  update_annunciator(0);
  EXPECT_EQ(stg.master_caution_working, 1);
  mnw.menu_up = -1;
}

// [SECTION] Through the pass: counters and shared states

// The pass hands each repeated slot the next engine: the oil pair of 364
// takes the engines after the single oil gauges 362 and 363 on the same
// panel, and a second 389 lamp shows engine 1, or engine 0 again on a
// single-engine aircraft.
TEST_F(EngineGauges, PassCountersGiveRepeatedSlotsTheNextEngine) {
  veh[0].num_engines = 2;
  place(10, 362), place(11, 363), place(12, 364), place(13, 389), place(14, 389);
  APP_update_panel();
  std::vector<std::pair<int, int>> eng;  // (type, engine) in call order
  for (const SeenCall& c : calls_named("update_eng_asi")) eng.push_back({c.type, c.a});
  const std::vector<std::pair<int, int>> want_eng = {{362, 0}, {363, 0}, {364, 1}, {364, 1}};
  EXPECT_EQ(eng, want_eng);
  std::vector<int> lamps;
  for (const SeenCall& c : calls_named("update_annunciator")) lamps.push_back(c.a);
  EXPECT_EQ(lamps, (std::vector<int>{0, 1}));
  veh[0].num_engines = 1;
  seen_calls().clear();
  APP_update_panel();
  lamps.clear();
  for (const SeenCall& c : calls_named("update_annunciator")) lamps.push_back(c.a);
  EXPECT_EQ(lamps, (std::vector<int>{0, 0}));
}

// The lamp test's codes (every bit 0 to 8) light every engine lamp,
// whatever its engine.
TEST_F(EngineGauges, TestCodesLightEveryEngineLamp) {
  for (int& c : stg.ann_code) c = 0x1ff;
  for (int t : {387, 388, 389, 390, 391, 392, 393, 394, 633})
    for (int e = 0; e < 8; ++e) {
      in_slot(t);
      update_annunciator(e);
      ASSERT_EQ(eg_overlays().size(), 1u);
      EXPECT_EQ(eg_overlays()[0].frame, 1) << t << " engine " << e;
    }
}

// One display mode for every timer: once 171 has stepped to UTC, a 168
// shows UTC too; the right button always shows the stopwatch.
TEST_F(EngineGauges, TimersShareOneMode) {
  mnw.zulu_time = 10 * 3600 + 5 * 60, mnw.locl_time = 3 * 3600;
  CLOCK_mode = 3;
  in_slot(171);
  eg_set_mouse({-12, -22, 1, 0, 0});
  update_timer();
  ASSERT_EQ(CLOCK_mode, 0);
  int l = 0, r = 0;
  CLOCK_timer_pair(CLOCK_mode, &l, &r);
  EXPECT_EQ(l, 10);
  EXPECT_EQ(r, 5);
  in_slot(168);
  eg_set_mouse(PanelMouse{});
  update_timer();
  EXPECT_EQ(CLOCK_mode, 0) << "168 shows the UTC time 171 chose";
}

// Below the decision height the lamp burns steadily, whatever the flash
// phase.
TEST_F(EngineGauges, RadioAltimeterLampSteadyBelowTheBug) {
  nav.radalt_bug_ft = 200;
  flt[0].y_agl_mtr = 100 / con.mtrstoft;
  for (int puff : {0, 1, 1, 0}) {
    mnw.puff2 = puff;
    in_slot(543);
    update_radalt();
    EXPECT_NE(eg_drawn(0, 0), nullptr) << "lamp lit, puff " << puff;
  }
  mnw.puff2 = 0;
}

// Strikes stay in a ring of 30 for two minutes; those beyond 50 km are kept
// but not drawn; the 31st overwrites the oldest.
TEST_F(EngineGauges, StormscopeRingOfThirty) {
  flt[0].dob_x = flt[0].dob_z = 0, flt[0].psi = 0;
  const auto strike = [this](float x, float z) {
    ligt.strike_stop_time = mnw.totl_time + 1.0f;
    ligt.strike_xyz[0][0][0] = x, ligt.strike_xyz[0][0][2] = z;
    in_slot(620);
    update_stormscope();  // the strike begins
    ligt.strike_stop_time = 0;
    in_slot(620);
    update_stormscope();  // and ends
  };
  strike(-10000, -10000);   // 14 km: drawn
  strike(60000, 0);          // 60 km: kept, not drawn
  in_slot(620);
  update_stormscope();
  EXPECT_EQ(STORM_test_marks, 1);
  // A strike 10 km north (z negative) is drawn straight up.
  strike(0, -10000);
  EXPECT_EQ(STORM_test_marks, 2);
  const PanelOverlayCall* m = nullptr;
  for (const PanelOverlayCall& c : eg_overlays())
    if (c.layer == 0 && c.x == 0.0f) m = &c;
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->y, 44.0f * 0.2f, 1e-3f);
  // 27 more fill the ring; the 31st, 70 km off, takes the first one's place.
  for (int i = 0; i < 27; ++i) strike(1000.0f + i, 0);
  in_slot(620);
  update_stormscope();
  EXPECT_EQ(STORM_test_marks, 29) << "30 kept, the 60 km one not drawn";
  strike(70000, 0);
  EXPECT_EQ(STORM_test_marks, 28) << "the oldest (14 km, drawn) overwritten";
  // Two minutes on, none is left.
  mnw.totl_time += 121;
  in_slot(620);
  update_stormscope();
  EXPECT_EQ(STORM_test_marks, 0);
  ligt = ligt_class{};
}

// [SECTION] Flight and system gauges

TEST_F(EngineGauges, RadioAltimeterScaleLampAndBug) {
  const struct {
    float ft, angle;
  } angles[] = {{0, 0}, {250, 82.5f}, {500, 165}, {2000, 239}, {NAN, 0}};
  for (const auto& a : angles) EXPECT_NEAR(RADALT_angle(a.ft), a.angle, 1e-3f) << a.ft;
  // Descending through 2500 ft starts the flash; climbing back keeps it;
  // the push on the lamp stops it.
  nav.radalt_bug_ft = 200;
  const float m_per_ft = 1.0f / con.mtrstoft;
  const struct {
    const char* note;
    float       ft;
    PanelMouse  m;
    int         flash;
  } steps[] = {
      {"above 2500 from the start", 3000, {}, 1},
      {"pushed", 3000, {-41, 42, 1, 0, 0}, 0},
      {"descending through", 2400, {}, 1},
      {"climbing back", 2600, {}, 1},
      {"pushed again", 2600, {-41, 42, 1, 0, 0}, 0},
  };
  for (const auto& s : steps) {
    flt[0].y_agl_mtr = s.ft * m_per_ft;
    in_slot(543);
    eg_set_mouse(s.m);
    update_radalt();
    EXPECT_EQ(SYSG_test_state().flash_2500, s.flash) << s.note;
  }
  // The bug knob: 10 ft a click, 100 ft/s below 500 and 500 ft/s above.
  const struct {
    float      before;
    PanelMouse m;
    float      after;
  } knob[] = {{200, {48, -42, 1, 1, 0}, 210}, {200, {38, -52, 1, 1, 0}, 190},
              {200, {48, -42, 0, 1, 1}, 202}, {600, {48, -42, 0, 1, 1}, 610},
              {2495, {48, -42, 1, 1, 0}, 2500}, {5, {38, -52, 1, 1, 0}, 0}};
  for (const auto& k : knob) {
    nav.radalt_bug_ft = k.before;
    in_slot(543);
    eg_set_mouse(k.m);
    update_radalt();
    EXPECT_NEAR(nav.radalt_bug_ft, k.after, 1e-3f) << k.before;
  }
}

TEST_F(EngineGauges, AngleOfAttackVaneBugAndStallReference) {
  flt[0].alpha = 8, flt[0].V_msc = 50;
  in_slot(517);
  update_AOA();
  EXPECT_FLOAT_EQ(SYSG_test_state().alpha_use, 8.0f);
  flt[0].aoa_ice = 0.3f, flt[0].alpha = 12;
  update_AOA();
  EXPECT_FLOAT_EQ(SYSG_test_state().alpha_use, 8.0f) << "iced: the last reading";
  flt[0].aoa_ice = 0, flt[0].V_msc = 0;
  update_AOA();
  EXPECT_FLOAT_EQ(SYSG_test_state().alpha_use, 0.0f) << "stopped";
  EXPECT_FLOAT_EQ(AOA_stall_ref(), 999.0f) << "no wings 8 to 15";
  // The bug: 0.5 a click, the d < 0 side raises; 10 per second; 0 .. 25.
  const struct {
    float      before;
    PanelMouse m;
    float      after;
  } knob[] = {{10, {-41, -45, 1, 1, 0}, 10.5f}, {10, {-31, -35, 1, 1, 0}, 9.5f},
              {10, {-41, -45, 0, 1, 1}, 10.2f}, {24.8f, {-41, -45, 1, 1, 0}, 25}, {0.2f, {-31, -35, 1, 1, 0}, 0}};
  for (const auto& k : knob) {
    veh[0].stall_warn_aoa = k.before;
    in_slot(642);
    eg_set_mouse(k.m);
    update_AOA();
    EXPECT_NEAR(veh[0].stall_warn_aoa, k.after, 1e-4f) << k.before;
  }
}

TEST_F(EngineGauges, CabinNeedlesAndMaximumAltitude) {
  stg.cabin_vvi_set_fpm = 2500;
  in_slot(398);
  update_cabin_press();
  EXPECT_NEAR(eg_drawn(1, 0)->angle, 135.0f, 1e-3f);
  const struct {
    float fpm, angle;
  } climbs[] = {{4000, 65}, {-4000, -245}, {0, -90}, {1e9f, 65}};
  for (const auto& c : climbs) {
    stg.cabin_vvi_act_fpm = c.fpm;
    in_slot(400);
    update_cabin_press();
    EXPECT_NEAR(eg_drawn(1, 0)->angle, c.angle, 1e-3f) << c.fpm;
  }
  // 600 frames of 397 bring the maximum altitude to the density at which
  // the cabin at 8000 ft is at the differential limit.
  con.sl_r_met = 1.225f;
  veh[0].max_press_diff = 50000;
  stg.cabin_alt_set_ft = 8000, stg.max_allowable_alt_ft = 0;
  for (int i = 0; i < 600; ++i) {
    in_slot(397);
    update_cabin_press();
  }
  const float r0     = con.sl_r_met;
  const float rc     = find_standard_rho(0, 8000 * con.fttomtrs);
  const float target = (rc / r0 * 101325.0f - 50000.0f) / 101325.0f * r0;
  EXPECT_NEAR(find_standard_rho(0, stg.max_allowable_alt_ft * con.fttomtrs), target, 0.01f * target);
}

TEST_F(EngineGauges, DmeReadOutText) {
  const struct {
    float       nm;
    int         signal;
    const char* text;
  } cases[] = {
      {12.34f, 1, "012.3"}, {12.36f, 1, "012.4"}, {1234.5f, 1, "1234.5"}, {0, 1, "000.0"},
      {12, 0, "---.-"},     {NAN, 1, "---.-"},    {INFINITY, 1, "---.-"}, {-3, 1, "000.0"},
      {1e30f, 1, "999999999.0"},
  };
  for (const auto& c : cases) {
    char text[16];
    EXPECT_EQ(DME_text(c.nm, c.signal, text), (int)std::string(c.text).size()) << c.nm;
    EXPECT_STREQ(text, c.text) << c.nm;
  }
  // Drawn cell by cell: five cells, none without avionics power.
  nav.has_dme[1] = 1, nav.dme_dist_nm[1] = 12.3f;
  in_slot(590);
  update_dme_dig_disp();
  EXPECT_EQ(eg_digit_cells(), 5);
  ins_avio = 0;
  in_slot(590);
  update_dme_dig_disp();
  EXPECT_EQ(eg_digit_cells(), 0);
}

TEST_F(EngineGauges, CgWaterAndVariometerLimits) {
  veh_struct& a = veh[0];
  a.cgZ_fwd = a.cgZ_aft = 1;
  flt[0].m_total = 1000;
  EXPECT_FLOAT_EQ(CG_pointer_y(), 4.0f) << "equal limits";
  a.cgZ_aft = 2, flt[0].m_total = 0;
  EXPECT_FLOAT_EQ(CG_pointer_y(), 4.0f) << "no mass";
  flt[0].m_total = 1000, flt[0].cgz_ref_to_default = 1.5f;
  EXPECT_NEAR(CG_pointer_y(), 4.0f, 1e-4f) << "halfway";
  flt[0].cgz_ref_to_default = 9;
  EXPECT_FLOAT_EQ(CG_pointer_y(), 48.0f);
  // Water bars: none without capacity, at most ten.
  const struct {
    float cap, now;
    int   lit;
  } water[] = {{0, 50, 0}, {100, 55, 6}, {100, 1e9f, 10}, {100, -5, 0}};
  for (const auto& w : water) {
    a.m_jettison = w.cap, flt[0].m_jettison = w.now;
    in_slot(623);
    update_water_quan();
    EXPECT_EQ(eg_count(0, 1), w.lit) << w.cap << " " << w.now;
  }
  // A ten-second frame does not overshoot the variometer's target.
  mnw.prd_FM = 10;
  in_slot(616);
  update_totenergy();
  EXPECT_TRUE(std::isfinite(SYSG_test_state().angle));
  EXPECT_GE(SYSG_test_state().angle, -218.0f);
  EXPECT_LE(SYSG_test_state().angle, 38.0f);
}

TEST_F(EngineGauges, EveryTypeDrawsWithoutAllocating) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  const int types[] = {296, 297, 308, 319, 330, 341, 352, 361, 364, 365, 366, 367, 663, 664, 686, 276, 288, 368,
                       373, 631, 408, 409, 410, 411, 681, 684, 625, 166, 168, 171, 172, 376, 377, 389, 543, 544,
                       545, 517, 518, 519, 642, 655, 614, 616, 620, 621, 624, 412, 413, 619, 397, 398, 399, 400,
                       401, 640, 667, 670, 673, 623, 589, 591};
  for (int s = 0; s < (int)std::size(types); ++s) {
    place(s, types[s], 30.0f * (s % 30) + 20.0f, 200.0f + 200.0f * (s / 30));
    for (int L = 0; L < 4; ++L) load_white_image(647 + 300 * L + s, 64, 64);
    cus_dat_3[types[s]] = 50, cus_dat_4[types[s]] = 38;
  }
  veh[0].max_EGT = veh[0].max_CHT = veh[0].max_OILT = veh[0].max_OILP = 100;
  veh[0].engn[0].prop_gear_rat = 1;
  PANEL_test_record_bind(nullptr);
  PANEL_test_overlay_bind(nullptr);
  PANEL_test_strip_bind(nullptr);
  eg_set_mouse({40, -45, 0, 1, 1});
  EXPECT_EQ(allocations_after_warmup(APP_update_panel), 0);
}
