// The weight and fuel screen (6), the failures screen (7), the special
// starts screen (8), the sound screen (10) and the rendering options (11) in
// whole frames: drags, clicks and picks injected at the platform layer, the
// global records and the pixels checked afterwards; the fuel endurance
// against hand arithmetic; an aircraft drawn in a rectangle of the
// interface. Pictures of each screen go to the build folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aircraft/IO_WPN.h"
#include "core/hl_catalogue.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "screens/WINDOWS.h"
#include "widget_test_support.h"

namespace {

// ---------------------------------------------------------------------------
// Fuel endurance
// ---------------------------------------------------------------------------

class HoursFuel : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    clear_acf(0);
    clear_flt(0);
  }
};

TEST_F(HoursFuel, ByEngineKindAgainstHandArithmetic) {
  // Each full-power flow R is 0.01 kg/s before the kind's factor; the fuel
  // is 234 kg in tank 0 unless noted.
  struct Case {
    int         engines;
    int         kind;
    float       burner;
    float       fuel[3];
    float       hours;
    const char* note;
  } cases[] = {
      {1, ENGN_PISTON_CARB, 1, {234, 0, 0}, 10.0f, "0.01 x 0.65 x 3600 = 23.4 kg/h"},
      {2, ENGN_PISTON_INJ, 1, {234, 0, 0}, 5.0f, "two engines burn twice"},
      {1, ENGN_FREE_TURBINE, 1, {100, 100, 34}, 10.0f, "all three tanks count, whatever num_tanks says"},
      {1, ENGN_FIXED_TURBOPROP, 1, {234, 0, 0}, 10.0f, "a turboprop as a piston"},
      {1, ENGN_JET_LO_BYPASS, 1, {94.5f, 0, 0}, 10.0f, "0.01 x 0.35 x 0.75 x 3600 = 9.45 kg/h"},
      {1, ENGN_JET_HI_BYPASS, 2, {94.5f, 0, 0}, 10.0f / 3.0f, "a burner triples the full-power flow"},
      {1, ENGN_ROCKET, 1, {360, 0, 0}, 10.0f, "0.01 x 3600 = 36 kg/h"},
      {1, ENGN_TIP_ROCKET, 1, {360, 0, 0}, 10.0f, "tip rockets as rockets"},
      {2, ENGN_ELECTRIC, 1, {234, 0, 0}, 999.9f, "electric motors burn nothing"},
      {1, 9, 1, {234, 0, 0}, 999.9f, "an unknown kind burns nothing"},
      {1, -1, 1, {234, 0, 0}, 999.9f, "nor does a negative one"},
      {0, ENGN_PISTON_CARB, 1, {234, 0, 0}, 999.9f, "no engine"},
      {12, ENGN_PISTON_CARB, 1, {234 * 8, 0, 0}, 10.0f / 8 * 8, "a count beyond 8 takes the 8 records"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    clear_acf(0);
    veh_struct& v = veh[0];
    v.num_engines = c.engines;
    v.num_tanks   = 1;
    for (int e = 0; e < VEH_ENGN; ++e) {
      v.engn[e].engn_type = c.kind;
      v.SFC_max[e]        = 1e-3f;
    }
    v.power_max = 10.0f, v.thrust_max = 10.0f, v.rock_max_opt = 10.0f, v.burner_inc = c.burner;
    for (int k = 0; k < 3; ++k) flt[0].m_fuel[k] = c.fuel[k];
    EXPECT_NEAR(util_hours_fuel(), c.hours, c.hours * 1e-4f);
  }
}

// ---------------------------------------------------------------------------
// Screens in whole frames
// ---------------------------------------------------------------------------

// Colours of a bar's fill by its pixel: red (1, 0.2, 0.2), yellow (1, 1,
// 0.2), green (0.1, 1, 0.1), as the atlas's grey cell tints them.
enum BarColour { BAR_NONE, BAR_RED, BAR_YELLOW, BAR_GREEN };
BarColour bar_colour(const uint8_t* p) {
  if (p[0] > 2 * p[1] && p[0] > 2 * p[2]) return BAR_RED;
  if (p[1] > 2 * p[0] && p[1] > 2 * p[2]) return BAR_GREEN;
  if (p[0] > 2 * p[2] && p[1] > 2 * p[2]) return BAR_YELLOW;
  return BAR_NONE;
}

class OptionScreen : public WidgetRun {
protected:
  void SetUp() override {
    test_reset_records();
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    set_resource_paths(app_.path().c_str());
    ren               = {};
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    WidgetRun::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    widget_test_load_interface();
    for (int p = 0; p < FLT_SLOT_COUNT; p++) clear_flt(p);
    clear_acf(0);
    manage_wgt_test_reset_preview();
  }
  void TearDown() override {
    g_OGL_inited = 0;
    WidgetRun::TearDown();
  }
  void open(int screen) {
    MACIBM_startwind(screen, "test");
    frame();
  }
  // A press held for one frame at (x, y), released in the next.
  void drag_to(float x, float y) {
    move(x, y);
    press(x, y);
    frame();
    release(x, y);
    frame();
  }
  void click1(float x, float y) {
    move(x, y);
    press(x, y);
    release(x, y);
    frame();
  }
  // Picks item 'item' of the choice list drawn at (x, y).
  void pick(float x, float y, int item) {
    click(x + 10.0f, y + 3.0f);
    ASSERT_EQ(mnw.menu_up, MENU_POPUP);
    const menu_struct& m = menu[MENU_POPUP];
    ASSERT_LT((size_t)item, m.item.size());
    const item_struct& it = m.item[item];
    click((m.menux1 + m.menux2) / 2.0f, (it.itemy1 + it.itemy2) / 2.0f);
  }
  static int wx(float x) { return (int)(x + mnw.win_x); }
  static int wy(float y) { return (int)(y + mnw.win_y); }
  AppFolder app_;
};

// A light aircraft: 1000 kg empty, 2000 kg at most (the sliders reach
// 3000), 300 kg of fuel in two tanks, CG limits -0.2 to 0.3 m, chord 1.6 m.
void light_aircraft() {
  veh_struct& v = veh[0];
  v.m_empty = 1000.0f, v.m_max = 2000.0f, v.m_fuel_tot = 300.0f, v.num_tanks = 2;
  v.tank_rat[0] = 0.7f, v.tank_rat[1] = 0.3f, v.tank_rat[2] = 0.0f;
  v.cgZ_fwd = -0.2f, v.cgZ_aft = 0.3f, v.average_mac_acf = 1.6f;
  flt[0].m_fixed = 200.0f;
}

// The slider rows' x for a value of a 0 .. 3000 kg slider.
float mass_x(float kg) { return 110.0f + 750.0f * kg / 3000.0f; }

TEST_F(OptionScreen, FuelDragsFillTheTanksByTheirShares) {
  if (IsSkipped()) return;
  struct Case {
    int         tanks;
    float       fuel[3];  // before
    float       drag_kg;  // the total dragged to; < 0 no drag
    float       expect[3];
    const char* note;
  } cases[] = {
      {2, {0, 0, 0}, 3000, {210, 90, 0}, "above the capacity: the capacity, 0.7 and 0.3 of it"},
      {2, {0, 0, 0}, 100, {70, 30, 0}, "a total within the capacity"},
      {2, {1000, 20, 40}, -1, {210, 20, 0}, "no drag: each tank cut to its share"},
      {0, {50, 60, 0}, 3000, {50, 60, 0}, "no tanks: the total's drag fills nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    light_aircraft();
    stg.wgtW_tab   = 0;
    veh[0].num_tanks = c.tanks;
    for (int k = 0; k < 3; ++k) flt[0].m_fuel[k] = c.fuel[k];
    open(6);
    if (c.drag_kg >= 0) drag_to(mass_x(c.drag_kg), 460.0f);
    frame();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(flt[0].m_fuel[k], c.expect[k], 4.0f) << k;
  }
}

TEST_F(OptionScreen, JatoFuelGoesBackIntoBurnTime) {
  if (IsSkipped()) return;
  // 3600 g N at a specific consumption of 1 burn 1 kg/s: the fuel in kg is
  // the burn time in s.
  struct Case {
    float       thrust_g, dur, left;
    float       drag_kg;  // < 0 no drag
    float       left_after;
    const char* note;
  } cases[] = {
      {3600, 10, 4, 3000, 10, "dragged past the full load: the full burn time"},
      {3600, 10, 4, -1, 4, "no drag: the time stays"},
      {3600, 0.05f, 0.02f, 3000, 0.02f, "0.05 kg at most: no slider to drag"},
      {0, 10, 3, -1, 3, "no JATO thrust: the time is left alone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    light_aircraft();
    stg.wgtW_tab       = 0;
    veh[0].jato_thrust = c.thrust_g * con.g;
    veh[0].jato_sfc    = 1.0f;
    veh[0].jato_dur    = c.dur;
    flt[0].jato_left   = c.left;
    open(6);
    if (c.drag_kg >= 0) drag_to(mass_x(c.drag_kg), 260.0f);
    frame();
    EXPECT_NEAR(flt[0].jato_left, c.left_after, 1e-3f);
  }
}

TEST_F(OptionScreen, BarsTurnRedOverTheLimits) {
  if (IsSkipped()) return;
  struct Case {
    float       cg, payload;
    BarColour   cg_bar, weight_bar;
    const char* note;
  } cases[] = {
      {-0.3f, 200, BAR_RED, BAR_GREEN, "ahead of the forward limit"},
      {0.35f, 200, BAR_RED, BAR_GREEN, "behind the aft limit"},
      {0.1f, 200, BAR_YELLOW, BAR_GREEN, "within, aft of the default"},
      {0.0f, 200, BAR_GREEN, BAR_GREEN, "at the default"},
      {-0.1f, 1500, BAR_GREEN, BAR_RED, "within; 2500 kg over 2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    light_aircraft();
    stg.wgtW_tab              = 0;
    flt[0].cgz_ref_to_default = c.cg;
    flt[0].m_fixed            = c.payload;
    open(6);
    frame();
    const std::vector<uint8_t> px = screen_read();
    // The fills start at the left end: sampled 4 units in, over the
    // trough's height.
    const auto fill = [&](float y) {
      for (int k = -4; k <= 4; ++k)
        if (BarColour b = bar_colour(screen_at(px, wx(114), wy(y) + k))) return b;
      return BAR_NONE;
    };
    EXPECT_EQ(fill(610), c.cg_bar);
    EXPECT_EQ(fill(110), c.weight_bar) << "total";
    EXPECT_EQ(fill(60), c.weight_bar) << "maximum";
  }
}

TEST_F(OptionScreen, ValueTextLagsTheDragByOneFrame) {
  if (IsSkipped()) return;
  light_aircraft();
  stg.wgtW_tab = 0;
  open(6);
  // The payload's text above the slider's right end.
  const auto text = [&] {
    const std::vector<uint8_t> px = screen_read();
    std::vector<bool>          ink;
    for (int y = wy(518); y < wy(532); ++y)
      for (int x = wx(800); x < wx(862); ++x) ink.push_back(screen_ink(px, x, y));
    return ink;
  };
  const std::vector<bool> before = text();
  move(mass_x(1000), 510);
  press(mass_x(1000), 510);
  frame();
  EXPECT_NEAR(flt[0].m_fixed, 1000.0f, 4.0f);
  EXPECT_EQ(text(), before) << "the drag's frame still shows the old value";
  frame();
  EXPECT_NE(text(), before) << "the next frame shows the new one";
  release(mass_x(1000), 510);
  frame();
}

TEST_F(OptionScreen, SlingLengthIsEditedInFeetWithinItsRange) {
  if (IsSkipped()) return;
  light_aircraft();
  stg.wgtW_tab          = 0;
  veh[0].jett_is_slung  = 1;
  flt[0].jett_len       = 1.0f;  // 3.28 ft: below the field's 5
  open(6);
  EXPECT_NEAR(flt[0].jett_len, 5.0f * con.fttomtrs, 1e-4f);
  flt[0].jett_len = 200.0f;  // 656 ft
  frame();
  EXPECT_NEAR(flt[0].jett_len, 500.0f * con.fttomtrs, 1e-3f);
}

// ---------------------------------------------------------------------------
// Weapons
// ---------------------------------------------------------------------------

TEST_F(OptionScreen, WeaponsAreRemovedReloadedAndPickedThroughTheDialog) {
  if (IsSkipped()) return;
  light_aircraft();
  stg.wgtW_tab = 1;
  TEXT_copy(veh[0].watt[0].watt_name, "gun_50.wpn");
  TEXT_copy(veh[0].watt[1].watt_name, "bomb_500.wpn");
  open(6);
  const int gun = 0, bomb = 1;
  ASSERT_EQ(veh[0].wpn[gun].type, 0);

  // Not mounted: the reload button reads the file and shows it.
  click(72, 303);
  EXPECT_NE(veh[0].wpn[gun].type, 0) << "read";
  EXPECT_EQ(manage_wgt_test_preview(), gun);
  // Mounted: the same place removes it.
  click(72, 303);
  EXPECT_EQ(veh[0].wpn[gun].type, 0) << "removed";

  // A bomb that was released and flies free is not mounted: its button
  // reads it anew, hanging again.
  click(451 + 72, 303);
  ASSERT_NE(veh[0].wpn[bomb].type, 0);
  veh[0].wpn[bomb].free_flyer = 1, veh[0].wpn[bomb].action_mode = 1;
  click(451 + 72, 303);
  EXPECT_EQ(veh[0].wpn[bomb].action_mode, 0) << "read anew";
  EXPECT_EQ(manage_wgt_test_preview(), bomb);

  // The file field opens the dialog on the weapons folder; Return takes the
  // entry on its centre row.
  wrk_path = app_.path() + "Weapons/";
  int f    = 0;
  widget_screen() = [&] {
    if (mnw.top_win != 998) return;
    if (++f == 2) key(VK_RETURN);
  };
  click(159 - 17, 299 + 2);
  widget_screen() = nullptr;
  EXPECT_EQ(mnw.top_win, 6);
  const std::string taken = veh[0].watt[0].watt_name;
  EXPECT_NE(taken.find(".wpn"), std::string::npos) << taken;
  EXPECT_NE(veh[0].wpn[gun].type, 0) << "the taken file is read";
  EXPECT_EQ(manage_wgt_test_preview(), gun);
  EXPECT_TRUE(test_alerts().empty());
}

// ---------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------

// A failure row's list shows its mode's name: ink in the box.
bool row_drawn(const std::vector<uint8_t>& px, float x, float y) {
  return screen_ink_in(px, (int)(x + mnw.win_x) - 10, (int)(y + mnw.win_y), (int)(x + mnw.win_x) + 30,
                       (int)(y + mnw.win_y) + 8) > 0;
}

TEST_F(OptionScreen, FailureRowsStandWhereTheirTabsPutThem) {
  if (IsSkipped()) return;
  veh[0].num_engines = 2;  // a twin
  for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
  // A powered instrument in slots 0, 249, 250, 299; slot 251 holds one
  // that needs no power, slot 252 one outside the catalogue.
  int powered = -1, unpowered = -1;
  for (int t = INS_TYPE_COUNT - 1; t >= 0; --t) (ins_powr[t] ? powered : unpowered) = t;
  ASSERT_GE(powered, 0);
  ASSERT_GE(unpowered, 0);
  for (int s : {0, 249, 250, 299}) veh[0].ins_type[s] = powered;
  veh[0].ins_type[251] = unpowered;
  veh[0].ins_type[252] = 5000;
  open(7);
  const float top = mnw.win_dy - 90.0f;
  struct Case {
    int         tab, set;
    float       x, y;
    bool        drawn;
    const char* note;
  } cases[] = {
      {1, 0, 160, top, true, "id 0"},
      {1, 0, 805, top - 40 * 8, true, "id 25, the transponder"},
      {3, 0, 485, top - 40 * 13, true, "id 352, right brakes"},
      {4, 0, 485, top - 40 * 3, true, "id 375, inverter 2"},
      {5, 0, 165, top - 40 * 1, true, "id 377: engine 1 of the first kind"},
      {5, 0, 165, top - 40 * 2, false, "id 378: the twin has no engine 3"},
      {5, 0, 165, top - 40 * 9, true, "id 385: engine 1 of the second kind, row 8 + 1"},
      {7, 0, 900, top - 40 * 9, true, "id 545"},
      {7, 0, 900, top - 40 * 10, false, "id 546: engine 3"},
      {8, 0, 805, top - 40 * 15, true, "id 589"},
      {2, 0, 300, mnw.win_dy - 120.0f, true, "set 1, slot 0"},
      {2, 4, 750, mnw.win_dy - 120.0f - 25 * 24, true, "set 5, slot 249"},
      {2, 5, 300, mnw.win_dy - 120.0f, true, "set 6, slot 250 at its top"},
      {2, 5, 300, mnw.win_dy - 145.0f, false, "slot 251: needs no power"},
      {2, 5, 300, mnw.win_dy - 170.0f, false, "slot 252: not in the catalogue"},
      {2, 5, 750, mnw.win_dy - 120.0f - 25 * 24, true, "set 6, slot 299"},
      {2, 0, 750, mnw.win_dy - 120.0f - 25 * 24, false, "set 1 has nothing in slot 49"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    stg.relW_tab = c.tab, stg.insWtab = c.set;
    frame();
    EXPECT_EQ(row_drawn(screen_read(), c.x, c.y), c.drawn);
  }
}

TEST_F(OptionScreen, PickedModesStartTheirNumbersAndRepairClearsAll) {
  if (IsSkipped()) return;
  veh[0].num_engines    = 1;
  flt[0].ind_v_kts[0]   = 120.0f;
  flt[0].dob_ele        = 1000.0 * con.fttomtrs;
  stg.relW_tab          = 1;
  open(7);
  const float top = mnw.win_dy - 90.0f;
  struct Case {
    int         id;
    float       x, y;
    int         mode;
    float       stored, after;
    const char* note;
  } cases[] = {
      {0, 160, top, FAIL_STAT_SPEED, 20, 130, "120 kt + 10"},
      {1, 160, top - 40, FAIL_STAT_SPEED, 500, 500, "a larger number stays"},
      {2, 160, top - 80, FAIL_STAT_ALT, 0, 1100, "1000 ft + 100"},
      {3, 160, top - 120, FAIL_STAT_MEAN, 0, 1, "1 minute"},
      {4, 160, top - 160, FAIL_STAT_TIME, 0, 1, "in 1 minute"},
      {5, 160, top - 200, FAIL_STAT_KEY, 7, 7, "no number: left as it was"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    flt[0].fail_tm_v[c.id] = c.stored;
    pick(c.x, c.y, c.mode);
    EXPECT_EQ(flt[0].fail_stat[c.id], c.mode);
    EXPECT_NEAR(flt[0].fail_tm_v[c.id], c.after, 0.01f);
  }
  // The next frame lets a smaller number stand.
  flt[0].fail_tm_v[0] = 50.0f;
  frame();
  EXPECT_EQ(flt[0].fail_tm_v[0], 50.0f);

  // Tyre drags stay 0 while the screen is up.
  flt[0].gear[3].tire_drag_dis = 2.0f;
  stg.over_g = stg.over_vne = stg.over_vfe = stg.over_vle = 1;
  flt[0].engn[5].bat_volt = 0.0f;
  flt[0].fail_stat[589]   = FAIL_STAT_FAILED;
  frame();
  EXPECT_EQ(flt[0].gear[3].tire_drag_dis, 0.0f);
  // Repair: every mode 0, the batteries at 1, the flags cleared.
  click(918, mnw.win_dy - 35);
  int modes = 0;
  for (int i = 0; i < FLT_FAIL_IDS; ++i) modes += flt[0].fail_stat[i];
  EXPECT_EQ(modes, 0);
  EXPECT_EQ(flt[0].engn[5].bat_volt, 1.0f);
  EXPECT_EQ(stg.over_g + stg.over_vne + stg.over_vfe + stg.over_vle, 0);
}

TEST_F(OptionScreen, TimedFailureHappensAMinuteOfFlightLater) {
  if (IsSkipped()) return;
  stg.relW_tab = 1;
  open(7);
  const float top = mnw.win_dy - 90.0f;
  flt[0].fail_tm_v[6] = 0.0f;
  pick(160, top - 240, FAIL_STAT_TIME);
  ASSERT_NEAR(flt[0].fail_tm_v[6], 1.0f, 0.001f) << "1 minute (its frame counts down already)";
  // A second of flight-model time a frame (the failure step counts it down
  // on every frame, screens too) and the once-a-second check every 20
  // frames of the test clock: the failure comes 60 to 80 s later.
  float t = 0.0f;
  while (flt[0].fail_stat[6] != FAIL_STAT_FAILED && t < 120.0f) {
    mnw.prd_FM = 1.0f;
    frame();
    t += 1.0f;
  }
  EXPECT_GE(t, 59.0f);
  EXPECT_LE(t, 81.0f);
}

// ---------------------------------------------------------------------------
// Special flight starts
// ---------------------------------------------------------------------------

TEST(FileNames, ShowThePartAfterTheLastSeparator) {
  struct Case {
    const char* path;
    const char* shown;
  } cases[] = {
      {"/home/pilot/Aircraft/Tow/Tug.acf", "Tug.acf"}, {"Tug.acf", "Tug.acf"},
      {"Aircraft:Tow:Tug.acf", "Tug.acf"},             {"C:\\Tow\\Tug.acf", "Tug.acf"},
      {"/home/pilot/", "pilot/"},                       {"/", "/"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(util_file_name(c.path), c.shown) << c.path;
}

TEST_F(OptionScreen, StartFilesShowTheirNamesAndNumbersKeepTheirRanges) {
  if (IsSkipped()) return;
  TEXT_copy(stg.acf_path_tow, "/kept/Tug.acf");
  open(8);
  // The selector shows the file name of the stored path.
  const std::vector<uint8_t> px = screen_read();
  EXPECT_GT(screen_ink_in(px, wx(55), wy(425), wx(100), wy(425) + 8), 0) << "Tug.acf";
  EXPECT_EQ(screen_ink_in(px, wx(55), wy(450), wx(100), wy(450) + 8), 0) << "no shuttle chosen";
  // Ranges: the headings stop at 360, the ratio takes three decimals and
  // two whole digits, the others as many as their digits hold.
  stg.ref_psi_true = 400.0f, stg.car_psi_true = -5.0f, stg.for_v_rat = 123.4567f;
  stg.ref_alt_ft = 2e6f, stg.car_v_ktas = -3.0f;
  frame();
  EXPECT_EQ(stg.ref_psi_true, 360.0f);
  EXPECT_EQ(stg.car_psi_true, 0.0f);
  EXPECT_FLOAT_EQ(stg.for_v_rat, 99.999f);
  EXPECT_EQ(stg.ref_alt_ft, 999999.0f);
  EXPECT_EQ(stg.car_v_ktas, 0.0f);
  EXPECT_TRUE(test_alerts().empty());
}

// The file fields through the file dialog: a situation highlighted and
// taken with Return stores its full path; Cancel keeps the stored path, an empty one too; the
// other fields stay as they were.
TEST_F(OptionScreen, StartFilesAreTakenOrKeptThroughTheDialog) {
  if (IsSkipped()) return;
  for (const char* name : {"a.sit", "b.sit", "c.sit"}) {
    FILE* f = fopen((app_.path() + "Output/situations/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    fputs("x", f);
    fclose(f);
  }
  enum Act { TAKE, CANCEL };
  struct Case {
    float       y;
    char*       field;
    const char* stored;
    Act         act;
    const char* expect;  // the stored path's end afterwards
    const char* note;
  } cases[] = {
      {275, stg.cus_sit_2, "/kept/Old.sit", TAKE, "situations/c.sit", "Return takes the highlighted entry"},
      {425, stg.acf_path_tow, "/kept/Tug.acf", CANCEL, "/kept/Tug.acf", "cancel keeps the path"},
      {300, stg.cus_sit_1, "", CANCEL, "", "cancel keeps an empty field empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    TEXT_copy(stg.cus_sit_1, "/kept/One.sit");
    TEXT_copy(stg.cus_sit_3, "/kept/Three.sit");
    std::snprintf(c.field, STG_TEXT_CHARS, "%s", c.stored);
    open(8);
    int  f      = 0;
    bool closed = false;
    widget_screen() = [&] {
      if (mnw.top_win != 998) return;
      ++f;
      if (c.act == TAKE && f == 1) move(70.0f, 170.0f);  // the list's row below its centre
      if (c.act == TAKE && f == 3) key(VK_RETURN);
      if (c.act == CANCEL && f == 2) move(45.0f, 28.0f), press(45.0f, 28.0f);
      if (c.act == CANCEL && f == 3) release(45.0f, 28.0f);
      if (f == 30 && !closed) {  // the dialog did not end: close it, and fail
        SysInput close;
        close.kind = SYS_IN_CLOSE;
        SYS_inject_input(close);
        closed = true;
      }
    };
    click(55.0f - 17.0f, c.y + 2.0f);
    widget_screen() = nullptr;
    g_done          = 0;
    EXPECT_FALSE(closed) << "the dialog ended by itself";
    EXPECT_GE(f, 2) << "the dialog opened";
    EXPECT_EQ(mnw.top_win, 8);
    const std::string now = c.field;
    if (c.act == TAKE) EXPECT_EQ(now.rfind(app_.path(), 0), 0u) << "a full path: " << now;
    EXPECT_GE(now.size(), strlen(c.expect));
    EXPECT_EQ(now.substr(now.size() - std::min(now.size(), strlen(c.expect))), c.expect) << now;
    if (c.field != stg.cus_sit_1) EXPECT_STREQ(stg.cus_sit_1, "/kept/One.sit");
    EXPECT_STREQ(stg.cus_sit_3, "/kept/Three.sit");
  }
  EXPECT_TRUE(test_alerts().empty());
}

}  // namespace

namespace {

// Pictures for a person to look at: each screen as a pilot sees it at
// 1024 x 768, with checks of what only the right drawing gives.
TEST_F(OptionScreen, PicturesOfTheScreens) {
  if (IsSkipped()) return;
  light_aircraft();
  veh[0].num_engines = 2;
  veh[0].jett_is_slung = 1, veh[0].m_jettison = 500.0f, veh[0].m_shift = 100.0f;
  flt[0].m_fuel[0] = 150.0f, flt[0].m_fuel[1] = 60.0f;
  flt[0].cgz_ref_to_default = 0.1f;
  for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
  int powered = 0;
  while (powered < INS_TYPE_COUNT - 1 && !ins_powr[powered]) ++powered;
  for (int s = 0; s < 60; ++s) veh[0].ins_type[s] = powered;
  const char* const weapons[] = {"missile_ir.wpn", "missile_ir.wpn", "bomb_500.wpn", "bomb_500.wpn", "gun_50.wpn"};
  for (int i = 0; i < 5; ++i) {
    TEXT_copy(veh[0].watt[i].watt_name, weapons[i]);
    IO_wpn(0, 0, i, weapons[i], "", 0);
  }
  struct Shot {
    int         screen, tab;
    const char* file;
  } shots[] = {
      {6, 0, "screen_weight.png"}, {6, 1, "screen_weapons.png"}, {7, 1, "screen_failures_1.png"}, {7, 2, "screen_failures_2.png"},
      {7, 5, "screen_failures_5.png"}, {8, 0, "screen_starts.png"}, {10, 0, "screen_sound.png"},
      {11, 0, "screen_rendering.png"},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.file);
    stg.wgtW_tab = s.tab, stg.relW_tab = s.tab;
    open(s.screen);
    frame();
    screen_write_png(s.file, screen_read());
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Rendering options and sound
// ---------------------------------------------------------------------------

#include "pluginhost/TolvPluginSeams.h"
#include "devices/sound_test_support.h"

#include <filesystem>

namespace {

TEST(RenderingRules, DetailFactorAndTheMemoryLine) {
  const float bias[] = {5.0f, 3.0f, 1.0f, 0.6f, 0.2f};
  for (int r = 0; r < 5; ++r) EXPECT_FLOAT_EQ(util_lod_bias(r), bias[r]) << r;
  EXPECT_EQ(util_lod_bias(2), 1.0f) << "both rules meet at exactly 1";
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {
      {"VRAM %1.1f MB", "VRAM 12.5 MB"},
      {"%6.2f", " 12.50"},
      {"%e", "1.250000e+01"},
      {"VRAM", "VRAM 12.5"},                      // no conversion
      {"VRAM %s", "VRAM %s 12.5"},                // not a floating one
      {"%f and %f", "%f and %f 12.5"},            // two
      {"100%% %f", "100%% %f 12.5"},              // another '%'
      {"%n", "%n 12.5"},                          // never a write through the format
      {"%99999f", "%99999f 12.5"},                // a width past four digits
  };
  for (const Case& c : cases) EXPECT_EQ(util_format_one_float(c.format, 12.5f), c.text) << c.format;
}

TEST_F(OptionScreen, RenderingEdgeCases) {
  if (IsSkipped()) return;
  mnw.set_res_req = 1, mnw.col_res_req = 24;
  stg.forest_ratio = 0.5f;
  stg.draw_reso_04 = 2;
  mnw.prd_max      = 0.2f;  // 5 frames a second
  stg.num_acf      = 10;
  // The plug-ins keep the traffic slots: no aircraft loads in these frames.
  TolvP_test_bind_planes_to_handle([](int) { return 1; });
  open(11);
  EXPECT_EQ(mnw.col_res_req, 16) << "24 bits show as choice 0: 16";
  EXPECT_FLOAT_EQ(stg.forest_ratio, 0.6f) << "2.5 rounds away from zero: choice 3";
  EXPECT_EQ(stg.LOD_bias_rat, 1.0f);
  EXPECT_FLOAT_EQ(mnw.prd_max, 0.08f) << "12.5 frames a second at least";
  // A click up on the count's units at 10 still tells the plug-ins; frames
  // without a click tell nothing.
  const auto count_changes = [] {
    int n = 0;
    for (const PluginEventCall& e : TolvP_test_events()) n += e.event == 7;
    return n;
  };
  TolvP_test_record_events(true);
  frame();
  EXPECT_EQ(count_changes(), 0);
  click1(400 + 15, 390 + 6);
  EXPECT_EQ(stg.num_acf, 10);
  EXPECT_EQ(count_changes(), 1);
  click1(400 + 15, 390 + 1);
  EXPECT_EQ(stg.num_acf, 9);
  EXPECT_EQ(count_changes(), 2);
  TolvP_test_record_events(false);
  TolvP_test_bind_planes_to_handle(nullptr);
}

// A language picked on the rendering screen: its own text file is read (the
// French file of this copy carries a marked label), the screen draws the
// new label the next frame, and aircraft 0 is read again from the default
// aircraft's file.
TEST_F(OptionScreen, PickedLanguageReadsItsTextsAndReloadsTheAircraft) {
  if (IsSkipped()) return;
  const std::string french = app_.path() + "Resources/text/french/Tolvik.txt";
  std::string       text;
  {
    FILE* f = fopen(french.c_str(), "rb");
    ASSERT_NE(f, nullptr) << french;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    fclose(f);
  }
  const std::string was = "\n138 frame rate floor", marked = "\n138 WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
  const size_t      at  = text.find(was);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, was.size(), marked);
  {
    std::remove(french.c_str());
    FILE* f = fopen(french.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
  C_to_C("Aircraft:Heavy Metal:B747-400 United:United-Air.acf", stg.def_pln_path);
  C_to_C("United-Air.acf", stg.def_pln_file);
  C_to_C("/kept/Old.acf", veh[0].path);
  C_to_C("Old.acf", veh[0].name);
  veh[0].m_empty = 1.0f;
  open(11);
  ASSERT_EQ(stl.text[138], "frame rate floor");
  std::vector<uint8_t> px = screen_read();
  // The label ends left of its field at (110, 230); the English one starts
  // some 30 units into the panel, the marked one runs on past its edge.
  const int before = screen_ink_in(px, wx(15), wy(230), wx(28), wy(230) + 8);
  EXPECT_EQ(before, 0);

  click1(750 + 4, 577 + 4);
  EXPECT_EQ(mnw.lang, 1);
  EXPECT_EQ(stl.text[138], marked.substr(5));
  EXPECT_STREQ(veh[0].name, "United-Air.acf");
  EXPECT_NE(std::string(veh[0].path).find("United-Air.acf"), std::string::npos) << veh[0].path;
  EXPECT_GT(veh[0].m_empty, 1000.0f) << "the aircraft's own masses";
  frame();
  px = screen_read();
  EXPECT_GT(screen_ink_in(px, wx(15), wy(230), wx(28), wy(230) + 8), 20) << "the new label drawn";
  screen_write_png("screen_rendering_language.png", px);
  EXPECT_TRUE(test_alerts().empty());
}

TEST_F(OptionScreen, SoundSwitchesAndTheVolumeFloor) {
  if (IsSkipped()) return;
  mnw.sound_on = 1, mnw.voice_avail = 0, mnw.voice_on = 0, mnw.vol_rat = 0.5f;
  open(10);
  // Without a voice: two lines of explanation; the voice box still toggles.
  std::vector<uint8_t> px = screen_read();
  EXPECT_GT(screen_ink_in(px, wx(20), wy(110), wx(200), wy(118)), 0) << "second line";
  click1(26 + 4, 185 + 4);
  EXPECT_EQ(mnw.voice_on, 1);
  click1(26 + 4, 265 + 4);
  EXPECT_EQ(mnw.sound_on, 0);
  // Dragged far left the volume stops at 0.01.
  drag_to(312, 243);
  EXPECT_FLOAT_EQ(mnw.vol_rat, 0.01f);
  // With a voice: one line.
  mnw.voice_avail = 1;
  frame();
  px = screen_read();
  EXPECT_EQ(screen_ink_in(px, wx(20), wy(110), wx(200), wy(118)), 0);
  EXPECT_GT(screen_ink_in(px, wx(20), wy(130), wx(200), wy(138)), 0);
}

// The sound switch on the sound screen, heard on the loopback device: a loop
// playing before the screen opens is stopped by it; switched off there, the
// flight's sound calls stay silent after the screen closes; switched on
// again, the same call is heard.
TEST_F(OptionScreen, SoundSwitchedOffIsSilence) {
  if (IsSkipped()) return;
  using namespace snd_test;
  SOUND_test_use_loopback(MIX);
  struct Close {
    ~Close() {
      soun.SOUND_stop();
      soun.SOUND_close();
      SOUND_test_use_loopback(0);
      mnw.sound_avail = mnw.sound_on = 0;
    }
  } close;
  mnw.sound_avail = mnw.sound_on = soun.SOUND_init();
  ASSERT_EQ(mnw.sound_avail, 1);
  ASSERT_EQ(SYS_audio_device(), SYS_AUDIO_LOOPBACK);
  mnw.vol_rat = 1.0f, mnw.headset_on = 0, ren.view_type_act = 1500;  // the forward cockpit view
  std::filesystem::create_directories(app_.path() + "Resources/sounds/systems");
  {
    FILE* f = fopen((app_.path() + "Resources/sounds/systems/test.wav").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string bytes = wav(sine_pcm(441, 1.0, 0.5, 1, 16));
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  soun.SOUND_fill_buffer(30, "systems:", "test.wav");  // a loop
  const auto heard = [] {
    const double level = rms(render(0.1), 0);
    return level;
  };

  mnw.top_win = 0;
  soun.SOUND_set(30, 1.0f, 1.0f);
  EXPECT_GT(heard(), 0.05) << "playing in flight";
  open(10);
  EXPECT_EQ(heard(), 0.0) << "a screen up stops it";
  click1(26 + 4, 265 + 4);
  ASSERT_EQ(mnw.sound_on, 0);
  MACIBM_startwind(0, "test");
  soun.SOUND_set(30, 1.0f, 1.0f);
  soun.SOUND_maintain();
  EXPECT_EQ(heard(), 0.0) << "sound off";

  open(10);
  click1(26 + 4, 265 + 4);
  ASSERT_EQ(mnw.sound_on, 1);
  MACIBM_startwind(0, "test");
  soun.SOUND_set(30, 1.0f, 1.0f);
  EXPECT_GT(heard(), 0.05) << "sound on again";
  EXPECT_TRUE(test_alerts().empty());
}

}  // namespace

// ---------------------------------------------------------------------------
// The aircraft in a rectangle of the interface
// ---------------------------------------------------------------------------

#include "aircraft/INITPLN.h"
#include "models/pln_build_geo.h"
#include "models/pln_plot.h"
#include "render/zoom.h"

namespace {

// The pixels that differ between two frames, as a box (x1, y1, x2, y2 of
// window pixels, bottom row 0; x1 > x2 when none differ).
struct Box {
  int x1 = 1 << 20, y1 = 1 << 20, x2 = -1, y2 = -1;
};
Box changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  Box box;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      if (std::memcmp(screen_at(a, x, y), screen_at(b, x, y), 3) != 0)
        box.x1 = std::min(box.x1, x), box.x2 = std::max(box.x2, x), box.y1 = std::min(box.y1, y),
        box.y2 = std::max(box.y2, y);
  return box;
}

TEST_F(OptionScreen, AircraftInARectangleStaysInsideAndRestoresTheInterface) {
  if (IsSkipped()) return;
  TEXT_copy(veh[0].path, app_.path() + "Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf");
  ASSERT_EQ(load_plane(0, 0), 1);
  load_plane_geo(1, 0, 0, 0);
  flt_struct& f = flt[0];
  f.sin_phi = f.sin_the = f.sin_psi = 0.0f, f.cos_phi = f.cos_the = f.cos_psi = 1.0f;
  f.phi = f.the = f.psi = 0.0f;
  // Gear up in flight: the picture shows it down, the aircraft keeps it up.
  for (auto& g : veh[0].gear) g.dep_rat = 0.0f;
  // A wide rectangle in screen 5's window (572 x 268).
  const float x1 = 100, y1 = 60, x2 = 500, y2 = 200;
  bool        draw = false;
  double      dob_x = 0.0;
  GLint       scissor = 1;
  GLfloat     mv[16], pr[16];
  frame([&] {
    if (!draw) return;
    f.dob_x = dob_x, f.dob_y = 0.0;
    plot_plane_2D(x1, y1, x2, y2, 0);
    glGetIntegerv(GL_SCISSOR_TEST, &scissor);
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetFloatv(GL_PROJECTION_MATRIX, pr);
  });
  const std::vector<uint8_t> plain = screen_read();
  std::vector<Box>           boxes;
  for (float z : {0.5f, 1.0f}) {
    zoom.Preq_zoom = z;
    draw           = true;
    frame();
    draw = false;
    const std::vector<uint8_t> px = screen_read();
    screen_write_png(z == 1.0f ? "aircraft_in_rectangle.png" : "aircraft_in_rectangle_half.png", px);
    boxes.push_back(changed(plain, px));
  }
  const Box& a = boxes[0];
  const Box& b = boxes[1];
  SCOPED_TRACE(::testing::Message() << a.x1 << " " << a.y1 << " " << a.x2 << " " << a.y2 << " / " << b.x1 << " "
                                    << b.y1 << " " << b.x2 << " " << b.y2);
  // Nothing outside the rectangle.
  for (const Box& k : boxes) {
    ASSERT_LE(k.x1, k.x2) << "something drawn";
    EXPECT_GE(k.x1, wx(x1));
    EXPECT_LT(k.x2, wx(x2));
    EXPECT_GE(k.y1, wy(y1));
    EXPECT_LT(k.y2, wy(y2));
  }
  // Twice the zoom, twice the size, in both directions (not stretched).
  EXPECT_NEAR((float)(b.x2 - b.x1) / (float)(a.x2 - a.x1), 2.0f, 0.1f);
  // (The head-on picture is a few pixels tall at half the zoom: whole
  // pixels of the gear legs make the height ratio coarser.)
  EXPECT_NEAR((float)(b.y2 - b.y1) / (float)(a.y2 - a.y1), 2.0f, 0.5f);
  // A far position is pulled in to size_tot + 2h.
  dob_x = 1e6, draw = true;
  frame();
  draw = false;
  EXPECT_NEAR(f.dob_x, veh[0].size_tot + 2.0 * veh[0].size_tot / zoom.Preq_zoom, 1e-3);
  // The interface's state again.
  EXPECT_EQ(scissor, GL_FALSE);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(mv[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  GLfloat ui[16];
  glGetFloatv(GL_PROJECTION_MATRIX, ui);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pr[i], ui[i]) << i;
  for (const auto& g : veh[0].gear) EXPECT_EQ(g.dep_rat, 0.0f) << "the aircraft's gear stays up";
}

}  // namespace
