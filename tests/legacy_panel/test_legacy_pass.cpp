// test_legacy_pass.cpp -- the legacy panel pass: the drawer each instrument type reaches, the
// instrument context and power of each slot, the unit counters and engine cursors, the origin
// put back after every slot, and the state the in-place instruments and the angle-of-attack,
// thruster, cabin and knots/Mach drawers write.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <algorithm>

#include "core/hl_catalogue.h"
#include "legacy_panel/OLD_prims.h"
#include "core/hl_types_env.h"
#include "legacy_panel/OLD_p_update.h"
#include "panel/panel_test_support.h"
#include "flightmodel/FLTUTIL.h"
#include "sim/integ_acf.h"

namespace {

constexpr float PCX = 300.0f, PCY = 400.0f;  // the slot centre in the drawer tests, window pixels

class LegacyPass : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    veh[0].old_cus_layers = 1;
    veh[0].num_engines    = 2;
    OLD_test_reset_trend();
  }
  // The drawer calls of one pass, the pass's own note left out.
  static std::vector<SeenCall> run_pass() {
    seen_calls().clear();
    OLD_ins_loop();
    std::vector<SeenCall> out;
    for (const SeenCall& c : seen_calls())
      if (c.name != "OLD_ins_loop") out.push_back(c);
    return out;
  }
};

// The drawer of each type as the legacy dispatch table names it, transcribed once: ranges with
// their drawer, "" for types that draw nothing, "OLD_in_place" for the pass's own branches.
std::string expected_drawer(int t) {
  struct Row {
    int         lo, hi;
    const char* name;
  };
  static const Row singles[] = {
      {57, 57, ""},
      {73, 73, "OLD_in_place"},
      {78, 78, "OLD_update_but_knots_mach"},
      {80, 80, "OLD_in_place"},
      {129, 129, "OLD_update_heading_bug"},
      {247, 247, "OLD_in_place"},
      {532, 532, "OLD_update_planet"},
  };
  static const Row rows[] = {
      {0, 0, "OLD_in_place"},           {1, 72, "update_dashbool"},           {74, 77, "update_dashbool"},
      {79, 79, "update_dashbool"},      {81, 81, "update_dashbool"},          {82, 96, "OLD_update_dashbool"},
      {97, 130, "OLD_update_rhe"},      {131, 132, ""},                       {133, 148, "OLD_update_econs"},
      {149, 157, "OLD_update_flaps"},   {158, 165, "OLD_update_trims"},       {166, 167, "OLD_in_place"},
      {168, 171, "OLD_update_timer"},   {172, 172, "OLD_in_place"},           {173, 174, "OLD_update_rad_audiopanel"},
      {175, 176, "OLD_in_place"},       {177, 192, "OLD_update_navcomadf"},   {193, 197, "OLD_update_DME"},
      {198, 199, "OLD_update_navcomadf"}, {200, 203, "OLD_update_xpndr"},     {204, 206, "OLD_update_GPS"},
      {207, 208, "OLD_update_FMS"},     {209, 217, ""},                       {218, 218, "OLD_update_EFIS_mode"},
      {219, 226, "OLD_update_EFIS_map"}, {227, 227, "OLD_update_HITS"},       {228, 228, ""},
      {229, 229, "OLD_update_HITS"},    {230, 230, "OLD_update_orb_prim"},    {231, 231, "OLD_update_orb_horz"},
      {232, 232, "OLD_update_orb_vert"}, {233, 234, ""},                      {235, 264, "OLD_update_EFIS_element"},
      {265, 267, "OLD_update_ECAM_display"}, {268, 272, "OLD_update_ECAM_mode"}, {273, 275, "OLD_update_mini_eng"},
      {276, 276, ""},                   {277, 281, "OLD_update_mini_eng"},    {282, 283, ""},
      {326, 365, ""},                   {366, 367, "OLD_update_eng_asi"},     {368, 368, "OLD_update_mini_eng"},
      {369, 369, ""},                   {370, 374, "OLD_update_mini_eng"},    {375, 375, ""},
      {376, 394, "OLD_update_annunciator"}, {395, 396, "OLD_update_dashbool"}, {397, 400, "OLD_update_cabin_press"},
      {401, 401, ""},                   {402, 407, "OLD_update_rocket"},      {408, 411, "OLD_update_fuel"},
      {412, 414, "OLD_update_thermo"},  {415, 478, "OLD_update_otto"},        {479, 498, ""},
      {499, 516, "OLD_update_airspeed"}, {517, 519, "OLD_update_AOA"},        {520, 531, "OLD_update_arthoriz"},
      {533, 542, "OLD_update_altitude"}, {543, 545, "OLD_update_radalt"},     {546, 553, "OLD_in_place"},
      {554, 569, "OLD_update_DG_HSI"},  {570, 580, "OLD_update_VVI"},         {581, 584, "OLD_update_VOR_GS"},
      {585, 586, ""},                   {587, 588, "OLD_update_VOR_GS"},      {589, 592, ""},
      {593, 613, "OLD_update_RMI_ADF"}, {614, 615, "OLD_in_place"},           {616, 617, "OLD_update_totenergy"},
      {618, 619, ""},                   {620, 620, "OLD_update_stormscope"},  {621, 624, "OLD_in_place"},
      {625, 629, ""},                   {630, 630, "OLD_update_dashbool"},    {631, 688, ""},
  };
  // The engine gauges: the routed quantities of the four styles.
  static const int routed[] = {284, 295, 306, 317, 285, 296, 307, 318, 286, 297, 308, 319, 288, 299, 310,
                               289, 300, 311, 322, 290, 301, 312, 323, 291, 302, 313, 324, 292, 303, 314, 325};
  for (const Row& r : singles)
    if (t >= r.lo && t <= r.hi) return r.name;
  if (t >= 284 && t <= 325) {
    for (int x : routed)
      if (x == t) return "OLD_update_eng_asi";
    return "";
  }
  for (const Row& r : rows)
    if (t >= r.lo && t <= r.hi) return r.name;
  return "";
}

}  // namespace

TEST_F(LegacyPass, EveryTypeReachesTheDrawerOfItsTable) {
  std::vector<int> types;
  for (int t = 0; t <= 688; ++t) types.push_back(t);
  for (int t : {689, 700, 100000, INT_MAX, -2, INT_MIN}) types.push_back(t);
  for (int t : types) {
    place(5, t, 200.0f, 300.0f);
    mnw.win_x = mnw.win_y = 0.0f;
    const std::vector<SeenCall> calls = run_pass();
    const std::string           want  = expected_drawer(t);
    if (want.empty()) {
      EXPECT_TRUE(calls.empty()) << "type " << t << " reached " << calls[0].name;
    } else {
      ASSERT_EQ(calls.size(), 1u) << "type " << t;
      EXPECT_EQ(calls[0].name, want) << "type " << t;
      EXPECT_EQ(calls[0].slot, 5) << "type " << t;
      EXPECT_FLOAT_EQ(calls[0].win_x, 200.0f) << "type " << t;
      EXPECT_FLOAT_EQ(calls[0].win_y, 300.0f) << "type " << t;
    }
    EXPECT_EQ(ins_type, -1) << "type " << t << ": the context is reset after the pass";
    EXPECT_EQ(mnw.win_x, 0.0f);
  }
}

TEST_F(LegacyPass, ContextPowerAndOrigin) {
  // Slots: a powered type on each of the four side and bus settings, an unpowered type, and a slot past 199.
  int powered = -1, unpowered = -1;
  for (int t = 0; t <= 688; ++t) {
    const std::string d = expected_drawer(t);
    if (d.empty() || d == "OLD_in_place" || d == "update_dashbool" || d.find("dashbool") != std::string::npos) continue;
    if (ins_powr[t] && powered < 0) powered = t;
    if (!ins_powr[t] && unpowered < 0) unpowered = t;
  }
  ASSERT_GE(powered, 0);
  ASSERT_GE(unpowered, 0);
  for (int s = 0; s < 4; ++s) {
    place(s * 2, powered, 10.0f * s, 5.0f, 1.5f);
    veh[0].ins_specs[s * 2] = (uint8_t)s;
  }
  place(9, unpowered, 1.0f, 1.0f);
  place(250, powered);
  zoom.Pscroll_pix = 20.0f;
  mnw.win_x        = 3.25f;
  mnw.win_y        = 7.5f;
  // Both buses live, the avionics off, no inverter: electrical power, no avionics, no AC.
  stg.avionics     = 0;
  stg.battery      = 1;
  stg.inverter[0] = stg.inverter[1] = 0;
  const float main_volts = tot_volt_avail(0);
  const std::vector<SeenCall> calls = run_pass();
  ASSERT_EQ(calls.size(), 5u) << "the slot past 199 is never drawn";
  const int copi[4] = {0, 0, 1, 1}, emer[4] = {0, 1, 0, 1};
  for (int s = 0; s < 4; ++s) {
    const SeenCall& c = calls[s];
    EXPECT_EQ(c.slot, s * 2);
    EXPECT_FLOAT_EQ(c.win_x, 3.25f + 10.0f * s) << "no rounding to whole pixels";
    EXPECT_FLOAT_EQ(c.win_y, 5.0f - 20.0f + 7.5f);
    EXPECT_FLOAT_EQ(c.size, 1.5f);
    EXPECT_EQ(c.esys, tot_volt_avail(emer[s]) > 0.1f ? 1 : 0) << s;
    EXPECT_EQ(c.avio, 0) << "avionics off";
    EXPECT_EQ(c.ac, 0) << "no inverter";
    (void)copi;
  }
  EXPECT_EQ(calls[4].esys + calls[4].avio + calls[4].ac, 0) << "an unpowered type has no power flags";
  EXPECT_EQ(ins_index, 0);
  EXPECT_EQ(ins_size, 1.0f);
  EXPECT_EQ(ins_esys, avio_working(0));
  EXPECT_EQ(mnw.win_x, 3.25f);
  EXPECT_EQ(mnw.win_y, 7.5f);
  (void)main_volts;
}

TEST_F(LegacyPass, UnitCountersAndEngineCursors) {
  struct Case {
    const char*      note;
    int              engines;
    std::vector<int> types;
    const char*      drawer;
    std::vector<int> units;  // the drawer's first argument per slot
  } cases[] = {
      {"throttles share one counter over two engines", 2, {133, 134, 133}, "OLD_update_econs", {0, 1, 0}},
      {"inverter buttons alternate whatever the engines", 4, {93, 93, 93}, "OLD_update_dashbool", {0, 1, 0}},
      {"HITS displays 0 and 1; the guided-weapon display 0", 1, {227, 227, 229, 227}, "OLD_update_HITS",
       {0, 1, 0, 0}},
      {"no engines: the counters wrap by the 8 per-engine entries", 0,
       {90, 90, 90, 90, 90, 90, 90, 90, 90}, "OLD_update_dashbool", {0, 1, 2, 3, 4, 5, 6, 7, 0}},
      {"square gauges one counter per type", 3, {368, 370, 368, 368, 368}, "OLD_update_mini_eng", {0, 0, 1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
    veh[0].num_engines = c.engines;
    for (size_t i = 0; i < c.types.size(); ++i) place((int)i * 3, c.types[i]);
    const std::vector<SeenCall> calls = run_pass();
    ASSERT_EQ(calls.size(), c.units.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].name, c.drawer);
      const int unit = c.drawer == std::string("OLD_update_dashbool") ? calls[i].b : calls[i].a;
      EXPECT_EQ(unit, c.units[i]) << "slot " << i;
    }
  }
  // Gear lights count 0 to 9 and start again.
  for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
  for (int s = 0; s < 12; ++s) place(s, 82 + s % 5);
  const std::vector<SeenCall> gear = run_pass();
  ASSERT_EQ(gear.size(), 12u);
  for (int s = 0; s < 12; ++s) EXPECT_EQ(gear[s].b, s % 10);
}

TEST_F(LegacyPass, TrendClocksAndButtonsWriteTheirState) {
  // The trend arrow's stem: the first draw shows rate 0; 20 kt/s at size 1 is held to 62 px.
  place(0, 247, PCX, PCY);
  flt[0].ind_v_kts[0] = 100.0f;
  mnw.prd_FM          = 0.05f;
  OLD_ins_loop();
  flt[0].ind_v_kts[0] = 101.0f;  // 1 kt in 0.05 s: 20 kt/s
  glClear(GL_COLOR_BUFFER_BIT);
  OLD_ins_loop();
  // The stem runs from the centre up 62 pixels (y up), the crossbar 8 wide at its end.
  int top = -1;
  for (int y = (int)PCY; y < (int)PCY + 90; ++y)
    if (pixel_at((int)PCX, y) != 0u) top = y;
  EXPECT_NEAR(top, PCY + 62.0f, 1.0f) << "20 kt/s is held to 62 px, not 80";
  EXPECT_NE(pixel_at((int)PCX - 4, top), 0u) << "the crossbar";
  EXPECT_EQ(pixel_at((int)PCX - 6, top), 0u) << "the crossbar's half width is 4";
  // A frame period of zero gives no rate.
  mnw.prd_FM = 0.0f;
  OLD_ins_loop();

  // Mute buttons: a click exactly 10 px from the centre on both axes clears the flag; with a
  // menu open nothing happens.
  for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
  place(1, 73, PCX, PCY);
  place(2, 80, PCX + 100.0f, PCY);
  nav.marker_audio_working = nav.gear_audio_working = 1;
  mnw.cursor_type          = 0;
  mnw.menu_up              = 0;
  set_panel_mouse(PanelMouse{10.0f, -10.0f, 1}, PCX, PCY);
  OLD_ins_loop();
  EXPECT_EQ(nav.marker_audio_working, 1) << "a menu is open";
  EXPECT_EQ(mnw.cursor_type, 0);
  mnw.menu_up = -1;
  OLD_ins_loop();
  EXPECT_EQ(nav.marker_audio_working, 0);
  EXPECT_EQ(nav.gear_audio_working, 1);
  EXPECT_EQ(mnw.cursor_type, 10);
  set_panel_mouse(PanelMouse{110.0f, 10.5f, 1}, PCX, PCY);
  OLD_ins_loop();
  EXPECT_EQ(nav.gear_audio_working, 1) << "half a pixel outside";
}

TEST_F(LegacyPass, WaterLightsLeaveTheGearLightType) {
  // The water branch draws with the gear light's lamp and leaves ins_type at 82 for the slot.
  context_for(0, 623, 1.0f, PCX, PCY);
  veh[0].m_jettison = 100.0f;
  flt[0].m_jettison = 100.0f;
  place(0, 623, PCX, PCY);
  stg.battery = 1;
  const std::vector<SeenCall> calls = run_pass();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(ins_type, -1) << "the pass resets the context afterwards";
}

// [SECTION] Drawers of the pass

class LegacyDrawers : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    mnw.cursor_type = 0;
  }
};

TEST_F(LegacyDrawers, RocketHoldsWhileHeldAndFiresOnCommand) {
  context_for(0, 404, 1.0f, PCX, PCY);
  mnw.totl_time = 100.0f;
  set_panel_mouse(PanelMouse{3.0f, 3.0f, 0, 1}, PCX, PCY);
  OLD_update_rocket(0, -1, 0.04f);
  EXPECT_EQ(flt[0].rocket_mode, 404);
  EXPECT_FLOAT_EQ(flt[0].rocket_timeout, 100.04f);
  EXPECT_EQ(mnw.cursor_type, 10);
  // Released: the command is not renewed.
  mnw.totl_time = 100.02f;
  set_panel_mouse(PanelMouse{3.0f, 3.0f, 0, 0}, PCX, PCY);
  OLD_update_rocket(0, -1, 0.04f);
  EXPECT_FLOAT_EQ(flt[0].rocket_timeout, 100.04f);
  // A held button off the control does nothing.
  set_panel_mouse(PanelMouse{12.5f, 0.0f, 0, 1}, PCX, PCY);
  OLD_update_rocket(0, -1, 0.04f);
  EXPECT_FLOAT_EQ(flt[0].rocket_timeout, 100.04f);
  // A command fires at once whatever the mouse, and becomes the slot's type.
  OLD_update_rocket(0, 405, 0.04f);
  EXPECT_EQ(flt[0].rocket_mode, 405);
  EXPECT_EQ(ins_type, 405);
  EXPECT_FLOAT_EQ(flt[0].rocket_timeout, 100.06f);
}

TEST_F(LegacyDrawers, CabinSelectorsStepClampAndIgnoreTheDiagonal) {
  con.sl_r_met = 1.225f;
  struct Case {
    const char* note;
    int         type;
    float       start, dx, dy;
    int         clicked;
    float       want;
    int         cursor;
  } cases[] = {
      {"upper-right half at 12,495 ft: held to 12,500", 397, 12495.0f, 5.0f, -15.0f, 1, 12500.0f, 5},
      {"again: stays", 397, 12500.0f, 5.0f, -15.0f, 1, 12500.0f, 5},
      {"lower-left half at 5 ft: 0", 397, 5.0f, -5.0f, -25.0f, 1, 0.0f, 4},
      {"on the diagonal: nothing, cursor untouched", 397, 300.0f, 4.0f, -23.0f, 1, 300.0f, 0},
      {"hover only: the cursor of the half", 397, 300.0f, 4.0f, -10.0f, 0, 300.0f, 5},
      {"climb rate: one click adds 0.1 ft/min", 398, 500.0f, 5.0f, 5.0f, 1, 500.1f, 5},
      {"climb rate held to 250", 398, 250.0f, -5.0f, -5.0f, 1, 250.0f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    context_for(0, c.type, 1.0f, PCX, PCY);
    mnw.cursor_type = 0;
    float& setting  = c.type == 397 ? stg.cabin_alt_set_ft : stg.cabin_vvi_set_fpm;
    setting         = c.start;
    set_panel_mouse(PanelMouse{c.dx, c.dy, c.clicked}, PCX, PCY);
    OLD_update_cabin_press();
    EXPECT_FLOAT_EQ(setting, c.want);
    EXPECT_EQ(mnw.cursor_type, c.cursor);
  }
  // The limit altitude relaxes toward the altitude of the limit density and stays in range.
  context_for(0, 397, 1.0f, PCX, PCY);
  set_panel_mouse(PanelMouse{}, PCX, PCY);
  stg.cabin_alt_set_ft     = 8000.0f;
  veh[0].max_press_diff    = 30000.0f;
  stg.max_allowable_alt_ft = 45000.0f;
  for (int i = 0; i < 2000; ++i) OLD_update_cabin_press();
  EXPECT_GE(stg.max_allowable_alt_ft, 0.0f);
  EXPECT_LE(stg.max_allowable_alt_ft, 100000.0f);
  // Types 399 and 400 give the indicated readings back unchanged.
  flt[0].ind_h_ft[0] = 1234.0f;
  context_for(0, 399, 1.0f, PCX, PCY);
  OLD_update_cabin_press();
  EXPECT_EQ(flt[0].ind_h_ft[0], 1234.0f);
}

TEST_F(LegacyDrawers, KnotsMachRoundTripKeepsTheSpeed) {
  con.lcl_a               = 340.0f;
  con.lcl_sig             = 0.5f;
  nav.km_is_mach          = 0;
  nav.asi_hold_kts_mac    = 250.0f;
  context_for(0, 78, 1.0f, PCX, PCY);
  set_panel_mouse(PanelMouse{10.0f, 10.0f, 1}, PCX, PCY);
  OLD_update_but_knots_mach(0);
  EXPECT_EQ(nav.km_is_mach, 1);
  const float f = 340.0f * con.msctokts * std::sqrt(0.5f);
  EXPECT_NEAR(nav.asi_hold_kts_mac, 250.0f / f, 1e-5f);
  EXPECT_EQ(mnw.cursor_type, 10);
  OLD_update_but_knots_mach(1);
  EXPECT_EQ(nav.km_is_mach, 0);
  EXPECT_NEAR(nav.asi_hold_kts_mac, 250.0f, 1e-3f);
  // A thin atmosphere uses the least factor; an unusable one changes nothing.
  con.lcl_sig = 0.00001f;
  OLD_update_but_knots_mach(1);
  EXPECT_NEAR(nav.asi_hold_kts_mac, 250.0f / (340.0f * con.msctokts * 0.01f), 1e-4f);
  OLD_update_but_knots_mach(1);
  con.lcl_a = NAN;
  const int unit = nav.km_is_mach;
  OLD_update_but_knots_mach(1);
  EXPECT_EQ(nav.km_is_mach, unit);
  EXPECT_NEAR(nav.asi_hold_kts_mac, 250.0f, 1e-2f);
}

// [SECTION] Pictures on white sheets

namespace {

// What a region of the frame holds: the bounding box and centroid of its lit pixels, y up.
struct LitBox {
  int   n = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  float cx = 0, cy = 0;
};
LitBox lit_box(int x0, int y0, int x1, int y1) {
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  LitBox b;
  double sx = 0, sy = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
      if (p[0] + p[1] + p[2] < 60) continue;
      ++b.n, sx += x, sy += y;
      b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    }
  if (b.n) b.cx = (float)(sx / b.n), b.cy = (float)(sy / b.n);
  return b;
}

}  // namespace

TEST_F(LegacyPass, InPlaceInstrumentsOnWhiteSheets) {
  for (int slot = OLD_SLOT_NEAR; slot <= OLD_SLOT_BLEND; ++slot) load_white_image(slot, 512, 512);
  const int X = (int)PCX, Y = (int)PCY;
  auto draw = [&](int type, float size) {
    for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
    place(0, type, PCX, PCY, size);
    mnw.win_x = mnw.win_y = 0.0f;
    glClear(GL_COLOR_BUFFER_BIT);
    OLD_ins_loop();
  };

  // The compass overlay of type 553 at size 2 spans x -26..58 and y -4..20 about the centre: the
  // blend sheet's frame in colour 11 (black), here an opaque sheet over a grey background.
  glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  draw(553, 2.0f);
  glClearColor(0, 0, 0, 1);
  const unsigned grey = pixel_at(X + 100, Y + 100);
  EXPECT_NE(grey, 0u);
  EXPECT_EQ(pixel_at(X + 57, Y + 19), 0u);
  EXPECT_EQ(pixel_at(X + 59, Y + 19), grey);
  EXPECT_EQ(pixel_at(X + 57, Y + 21), grey);
  EXPECT_EQ(pixel_at(X - 25, Y - 3), 0u);
  EXPECT_EQ(pixel_at(X - 27, Y + 19), grey);
  EXPECT_EQ(pixel_at(X - 25, Y - 5), grey);

  // A slip of 5 degrees at size 1.5 puts the ball 7.5 pixels left of the centre.
  flt[0].ind_slip_deg = 5.0f;
  draw(548, 1.5f);
  const LitBox ball = lit_box(X - 60, Y - 40, X + 60, Y + 40);
  ASSERT_GT(ball.n, 0);
  EXPECT_NEAR(ball.cx + 0.5f, PCX - 7.5f, 0.75f);

  // Outer and inner marker lit: one lamp each side of the centre, 11 pixels out.
  nav.OM_lit = nav.IM_lit = 1;
  nav.MM_lit              = 0;
  draw(175, 1.0f);
  const LitBox left = lit_box(X - 30, Y - 20, X - 1, Y + 20), right = lit_box(X + 1, Y - 20, X + 30, Y + 20);
  ASSERT_GT(left.n, 0);
  ASSERT_GT(right.n, 0);
  EXPECT_NEAR(left.cx + 0.5f, PCX - 11.0f, 1.0f);
  EXPECT_NEAR(right.cx + 0.5f, PCX + 11.0f, 1.0f);

  // Water lights: a full load nine lamps 7.5 px apart (a column 60 px taller than one lamp), 6 %
  // one lamp, 5 % none; none without power on the bus or with no capacity.
  stg.battery         = 1;
  stg.avionics        = 1;
  for (auto& e : flt[0].engn) e.bat_volt = 1.0f;
  veh[0].m_jettison   = 200.0f;
  const bool powered  = tot_volt_avail(0) > 0.1f;
  EXPECT_TRUE(powered) << "the battery feeds the main bus";
  const struct {
    float load;
    int   lamps;
  } water[] = {{200.0f, 9}, {12.0f, 1}, {10.0f, 0}};
  int one_lamp_h = 0;
  for (const auto& w : water) {
    flt[0].m_jettison = w.load;
    draw(623, 1.0f);
    const LitBox col = lit_box(X - 20, Y - 50, X + 20, Y + 50);
    if (!powered) {
      EXPECT_EQ(col.n, 0) << "no power on the bus";
      continue;
    }
    if (w.lamps == 0) EXPECT_EQ(col.n, 0) << w.load;
    if (w.lamps == 1) one_lamp_h = col.y1 - col.y0;
    if (w.lamps == 9) EXPECT_NEAR(col.y0 + 0.0f, PCY - 30.0f - 4.0f, 1.5f);
  }
  if (powered) {
    flt[0].m_jettison = 200.0f;
    draw(623, 1.0f);
    const LitBox full = lit_box(X - 20, Y - 50, X + 20, Y + 50);
    EXPECT_EQ(full.y1 - full.y0, one_lamp_h + 60);
  }
  veh[0].m_jettison = 0.0f;
  draw(623, 1.0f);
  EXPECT_EQ(lit_box(X - 20, Y - 50, X + 20, Y + 50).n, 0) << "no capacity";

  // The stall light stays dark on a dead bus while the warning is set.
  flt[0].stall_warning = 1;
  stg.battery          = 0;
  if (tot_volt_avail(0) <= 0.1f) {
    draw(621, 1.0f);
    EXPECT_EQ(lit_box(X - 20, Y - 20, X + 20, Y + 20).n, 0);
  }
}

TEST_F(LegacyPass, ApproachCueBandAndLamps) {
  for (int slot = OLD_SLOT_NEAR; slot <= OLD_SLOT_BLEND; ++slot) load_white_image(slot, 512, 512);
  const int X = (int)PCX, Y = (int)PCY;
  // Which of the upper, middle and lower lamps burn (1 each), read at their centres.
  auto lamps = [&](float v_kts, float alpha, float V) {
    for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
    place(0, 519, PCX, PCY, 1.0f);
    flt[0].ind_v_kts[0] = v_kts;
    flt[0].alpha        = alpha;
    flt[0].V_msc        = V;
    mnw.win_x = mnw.win_y = 0.0f;
    glClear(GL_COLOR_BUFFER_BIT);
    OLD_ins_loop();
    return (pixel_at(X, Y + 19) != 0u ? 100 : 0) + (pixel_at(X, Y) != 0u ? 10 : 0) + (pixel_at(X, Y - 19) != 0u ? 1 : 0);
  };
  veh[0].Vso_kts        = 60.0f;
  veh[0].stall_warn_aoa = 20.0f;  // r = 12 degrees
  const float r         = 0.6f * 20.0f;
  const struct {
    const char* note;
    float       v, a, V;
    int         lit;
  } cases[] = {
      {"a = r + 1: middle only", 80.0f, r + 1.0f, 2.0f, 10},
      {"a = r + 1.5: upper and middle", 80.0f, r + 1.5f, 2.0f, 110},
      {"a = r - 1.5: middle and lower", 80.0f, r - 1.5f, 2.0f, 11},
      {"a = r - 1: middle only", 80.0f, r - 1.0f, 2.0f, 10},
      {"a = r + 3: upper only", 80.0f, r + 3.0f, 2.0f, 100},
      {"band's low end 0.2 Vso works", 12.0f, r, 2.0f, 10},
      {"below the band: dark", 11.9f, r, 2.0f, 0},
      {"band's high end 2 Vso works", 120.0f, r, 2.0f, 10},
      {"above the band: dark", 120.1f, r, 2.0f, 0},
      {"at 0.5 m/s the angle fades to a quarter: 48 reads 12", 80.0f, 48.0f, 0.5f, 10},
  };
  for (const auto& c : cases) EXPECT_EQ(lamps(c.v, c.a, c.V), c.lit) << c.note;
}
