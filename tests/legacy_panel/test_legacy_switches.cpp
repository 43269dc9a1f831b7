// test_legacy_switches.cpp -- the legacy switches, knobs and buttons and the
// legacy annunciator lights, called directly with the instrument context
// set, the pointer as a frame leaves it and stg.ann_code written as the
// world step would; what they draw is caught in GL feedback and told apart
// by the sheet cell it samples.
#include <cmath>
#include <cstring>

#include "legacy_panel/OLD_switches.h"
#include "panel/panel_test_support.h"
#include "support/gl_feedback.h"

namespace legacy_switches_test {

constexpr float CX = 500.0f, CY = 300.0f;  // the slot centre, window pixels

// What one call drew: nothing, or one sheet cell (texels) over a window
// rectangle.
struct Drawn {
  bool  any = false;
  float s0 = 1e9f, s1 = -1e9f, t0 = 1e9f, t1 = -1e9f;  // cell, texels
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;  // quad, window pixels
};
template <class Call>
Drawn drawn_by(Call call) {
  Feedback fb;
  fb.textured = true;
  fb.begin();
  call();
  fb.end();
  Drawn d;
  for (int p = 0; p < (int)fb.polygon_first.size(); ++p)
    for (int i = 0; i < fb.polygon_size[p]; ++i) {
      const FeedbackVertex& v = fb.vertices[fb.polygon_first[p] + i];
      d.any = true;
      d.s0 = std::fmin(d.s0, v.s * 512), d.s1 = std::fmax(d.s1, v.s * 512);
      d.t0 = std::fmin(d.t0, v.t * 512), d.t1 = std::fmax(d.t1, v.t * 512);
      d.x0 = std::fmin(d.x0, v.x), d.x1 = std::fmax(d.x1, v.x);
      d.y0 = std::fmin(d.y0, v.y), d.y1 = std::fmax(d.y1, v.y);
    }
  return d;
}
// The cell of a gear light 82 in state n, of a magneto knob 87 in state n.
bool is_gear_cell(const Drawn& d, int n) { return d.any && d.s0 == 160 && d.s1 == 168 && d.t0 == 360 - 7 * n; }
bool is_knob_cell(const Drawn& d, int n) { return d.any && d.s0 == 15 * n && d.s1 == 16 + 15 * n && d.t0 == 197; }

class LegacySwitches : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    ins_esys         = 1;
    mnw.totl_time    = 100.0f;
    mnw.prd_FM       = 0.02f;
    veh[0].num_engines = 2;
    veh[0].engn[0].engn_type = veh[0].engn[1].engn_type = ENGN_PISTON_CARB;
  }
  // One panel pass over a slot of 'type', instance n, pointer 'm'.
  static Drawn pass(int type, int n, const PanelMouse& m) {
    context_for(0, type, 1.0f, CX, CY);
    set_panel_mouse(m, CX, CY);
    return drawn_by([&] { OLD_update_dashbool(OLD_DASH_PANEL_PASS, n); });
  }
  static PanelMouse click(float dx, float dy) { return PanelMouse{dx, dy, 1, 1, 0}; }
  static PanelMouse held(float dx, float dy, int delayed) { return PanelMouse{dx, dy, 0, 1, delayed}; }
};

TEST_F(LegacySwitches, TogglesClickTwiceHoldOnce) {
  struct Case {
    int      type, n;
    int32_t* state;
    float    s0;  // the cell's left texel
  } cases[] = {
      {90, 1, &stg.fuel_pump[1], 128}, {91, 0, &stg.igniter[0], 448},   {92, 7, &stg.generator[7], 64},
      {93, 1, &stg.inverter[1], 96},   {94, 0, &stg.fadec_on[0], 192},  {95, 3, &stg.idle_speed[3], 352},
  };
  for (const Case& c : cases) {
    *c.state = 0;
    // Off: the panel image shows it; nothing drawn.
    EXPECT_FALSE(pass(c.type, c.n, PanelMouse{}).any) << c.type;
    // Pressed and held over two frames: on once.
    Drawn d = pass(c.type, c.n, click(0, 0));
    EXPECT_EQ(*c.state, 1) << c.type;
    EXPECT_TRUE(d.any && d.s0 == c.s0) << c.type;
    pass(c.type, c.n, held(0, 0, 0));
    EXPECT_EQ(*c.state, 1) << c.type << ": holding changes it once";
    // A second click turns it off.
    pass(c.type, c.n, PanelMouse{});
    pass(c.type, c.n, click(12, -12));
    EXPECT_EQ(*c.state, 0) << c.type;
    // A command acts as a click, draws nothing, names the type.
    context_for(0, 600, 1.0f, CX, CY);
    set_panel_mouse(PanelMouse{}, CX, CY);
    d = drawn_by([&] { OLD_update_dashbool(c.type, c.n); });
    EXPECT_EQ(*c.state, 1) << c.type;
    EXPECT_FALSE(d.any) << c.type;
    EXPECT_EQ(ins_type, c.type);
    *c.state = 0;
  }
  // Instances past the arrays the types index do nothing.
  std::memset(stg.inverter, 0, sizeof(stg.inverter));
  const int32_t before = stg.fuel_pump[0];
  OLD_update_dashbool(90, 8);
  OLD_update_dashbool(90, -1 - 1);
  OLD_update_dashbool(93, 2);
  EXPECT_EQ(stg.fuel_pump[0], before);
  EXPECT_EQ(stg.inverter[0] + stg.inverter[1], 0);
  // A click outside the box leaves it.
  pass(90, 0, click(12.5f, 0));
  EXPECT_EQ(stg.fuel_pump[0], 0);
}

TEST_F(LegacySwitches, GearLights) {
  struct Case {
    int   handle;
    float ratio;
    int   esys;
    PanelMouse m;
    int   state;  // -1 nothing
    const char* note;
  } cases[] = {
      {1, 0.995f, 1, {}, 1, "down and locked: green"},
      {1, 0.99f, 1, {}, 0, "0.99 exactly: red"},
      {1, 0.0f, 1, {}, 0, "handle down, gear up: red"},
      {0, 0.01f, 1, {}, 0, "handle up, 0.01 out: red"},
      {0, 0.005f, 1, {}, -1, "up: dark"},
      {0, 0.0f, 1, PanelMouse{6, -6, 0, 1}, 1, "up and pressed: lamp test"},
      {0, 0.0f, 1, PanelMouse{6.5f, 0, 0, 1}, -1, "pressed beside the lamp"},
      {1, 1.0f, 0, {}, -1, "no power: dark"},
      {0, 0.0f, 0, PanelMouse{0, 0, 1, 1}, -1, "no power: no lamp test"},
  };
  for (const Case& c : cases) {
    flt[0].gear_handle = c.handle;
    veh[0].gear[3].dep_rat = c.ratio;
    ins_esys = c.esys;
    const Drawn d = pass(82, 3, c.m);
    if (c.state < 0) EXPECT_FALSE(d.any) << c.note;
    else EXPECT_TRUE(is_gear_cell(d, c.state)) << c.note << " t " << d.t0;
  }
  // The other gear lights and an instance past the ten gears: nothing.
  ins_esys = 1, flt[0].gear_handle = 1;
  EXPECT_FALSE(pass(82, 10, {}).any);
  for (int t : {83, 85, 86}) EXPECT_FALSE(pass(t, 0, {}).any) << t;
}

TEST_F(LegacySwitches, MagnetoKnobTurnsAndStarts) {
  int32_t& ign = flt[0].engn[1].ignition;
  // The ends stay where they are.
  ign = 3;
  pass(87, 1, click(5, 5));
  EXPECT_EQ(ign, 3);
  ign = 0;
  pass(87, 1, click(-5, -5));
  EXPECT_EQ(ign, 0);
  // A short click turns one step and never starts.
  pass(87, 1, click(5, 5));
  EXPECT_EQ(ign, 1);
  pass(87, 1, held(5, 5, 0));
  pass(87, 1, PanelMouse{5, 5});
  EXPECT_EQ(ign, 1);
  EXPECT_LE(stg.start_time[1], mnw.totl_time);
  // Held at 3 past the drag delay: the starter engages and the knob shows 4.
  ign = 3;
  pass(87, 1, click(5, 5));
  Drawn d = pass(87, 1, held(5, 5, 1));
  EXPECT_FLOAT_EQ(stg.start_time[1], mnw.totl_time + 2 * mnw.prd_FM);
  EXPECT_TRUE(is_knob_cell(d, 4));
  EXPECT_EQ(mnw.cursor_type, 10) << "the hold test's cursor wins over the turn cursor";
  mnw.totl_time += 0.5f;
  d = pass(87, 1, held(5, 5, 1));
  EXPECT_TRUE(is_knob_cell(d, 4));
  EXPECT_EQ(ign, 3) << "the held knob does not turn further";
  // Released: the start runs two flight-model periods more, then ends.
  mnw.totl_time += mnw.prd_FM;
  EXPECT_TRUE(is_knob_cell(pass(87, 1, PanelMouse{}), 4));
  mnw.totl_time += 1.5f * mnw.prd_FM;
  EXPECT_TRUE(is_knob_cell(pass(87, 1, PanelMouse{}), 3));
  // A dead bus: the press turns the knob, holding never starts.
  ins_esys = 0;
  ign = 2;
  pass(88, 1, click(5, 5));
  EXPECT_EQ(ign, 3);
  pass(88, 1, held(5, 5, 1));
  EXPECT_LE(stg.start_time[1], mnw.totl_time);
  // Out of range instances and the push-button starter: nothing.
  ins_esys = 1;
  EXPECT_FALSE(pass(87, 8, click(5, 5)).any);
  const int32_t was = flt[0].engn[0].ignition;
  EXPECT_FALSE(pass(89, 0, click(5, 5)).any);
  EXPECT_EQ(flt[0].engn[0].ignition, was);
}

TEST_F(LegacySwitches, TurbineIgnitionSkipsMagnetos) {
  veh[0].engn[0].engn_type = ENGN_FREE_TURBINE;
  int32_t& ign = flt[0].engn[0].ignition;
  ign = 0;
  pass(87, 0, click(5, 5));
  EXPECT_EQ(ign, 3);
  pass(87, 0, PanelMouse{});
  ign = 3;
  pass(87, 0, click(-5, -5));
  EXPECT_EQ(ign, 0);
}

TEST_F(LegacySwitches, SelectorsAndTestButtons) {
  // Bleed air: a mode another panel left becomes "on" when drawn.
  stg.bleed_air_mode = 3;
  Drawn d = pass(395, 0, PanelMouse{});
  EXPECT_EQ(stg.bleed_air_mode, 5);
  EXPECT_TRUE(d.any && d.s0 == 210 + 42);
  pass(395, 0, click(-5, -5));
  EXPECT_EQ(stg.bleed_air_mode, 0);
  pass(395, 0, click(-5, -5));
  EXPECT_EQ(stg.bleed_air_mode, 0);
  d = pass(395, 0, click(5, 5));
  EXPECT_EQ(stg.bleed_air_mode, 5);
  EXPECT_TRUE(d.any && d.s0 == 210 + 42) << "drawn in the frame it turns";

  // Ammeter/voltmeter: volts while held and a tenth of a second after.
  stg.amvo_timeout[1] = 0;
  EXPECT_FALSE(pass(96, 1, held(3, 3, 0)).any);
  EXPECT_FLOAT_EQ(stg.amvo_timeout[1], mnw.totl_time + 0.1f);
  mnw.totl_time += 1.0f;
  pass(96, 1, PanelMouse{3, 3});
  EXPECT_FLOAT_EQ(stg.amvo_timeout[1], mnw.totl_time - 0.9f);
  OLD_update_dashbool(96, 1);
  EXPECT_FLOAT_EQ(stg.amvo_timeout[1], mnw.totl_time + 0.1f);

  // Pressurisation test: a click in its off-centre box.
  struct Case {
    float dx, dy;
    bool  starts;
  } cases[] = {{-8, -13, true}, {16, 11, true}, {-9, 0, false}, {0, 12, false}, {16.5f, 0, false}};
  for (const Case& c : cases) {
    stg.press_test_timeout = 0;
    pass(396, 0, click(c.dx, c.dy));
    EXPECT_EQ(stg.press_test_timeout > 0, c.starts) << c.dx << ", " << c.dy;
  }
}

TEST_F(LegacySwitches, InertTypesChangeNothing) {
  flt[0].gear_handle = 1;
  veh[0].gear[0].dep_rat = 1;
  for (int type : {83, 85, 86, 89, 630}) {
    const stg_struct before = stg;
    const int32_t    ign    = flt[0].engn[0].ignition;
    EXPECT_FALSE(pass(type, 0, click(0, 0)).any) << type;
    EXPECT_FALSE(pass(type, 0, held(5, 5, 1)).any) << type;
    EXPECT_EQ(std::memcmp(&before, &stg, sizeof(stg)), 0) << type;
    EXPECT_EQ(flt[0].engn[0].ignition, ign) << type;
  }
}

// [SECTION] Annunciators

class LegacyAnnunciator : public LegacySwitches {
protected:
  void SetUp() override {
    LegacySwitches::SetUp();
    std::memset(stg.ann_code, 0, sizeof(stg.ann_code));
    stg.master_caution_working = stg.master_accept__working = 1;
  }
  static Drawn light(int type, int engine, const PanelMouse& m = {}, float size = 1.0f) {
    context_for(0, type, size, CX, CY);
    set_panel_mouse(m, CX, CY);
    return drawn_by([&] { OLD_update_annunciator(engine); });
  }
  // The lit cell of type 'type': 40 x 10 texels about (469, 346 - 10 (type - 377)).
  static bool is_lit(const Drawn& d, int type) {
    const float v = 346.0f - 10.0f * (type - 377);
    return d.any && d.s0 == 449 && d.s1 == 489 && d.t0 == v - 5 && d.t1 == v + 5;
  }
};

TEST_F(LegacyAnnunciator, LitByTheirStates) {
  struct Case {
    int type, entry;
  } flags[] = {{377, 0}, {379, 2}, {381, 3}, {383, 4}, {384, 5}, {385, 6}, {386, 7}};
  for (const Case& c : flags) {
    EXPECT_FALSE(light(c.type, 0).any) << c.type;
    stg.ann_code[c.entry] = 1;
    EXPECT_TRUE(is_lit(light(c.type, 0), c.type)) << c.type;
    stg.ann_code[c.entry] = 0;
  }
  // Per-engine lights: the engine's bit of the mask. Two engines, three
  // oil-pressure slots: engines 0, 1, 0.
  stg.ann_code[11] = 1;
  EXPECT_TRUE(light(390, 0).any);
  EXPECT_FALSE(light(390, 1).any);
  EXPECT_TRUE(light(390, 0).any);
  // Bit 16 names engine 4 alone.
  Case masks[] = {{387, 13}, {388, 14}, {389, 10}, {390, 11}, {391, 12}, {392, 17}, {393, 15}, {394, 16}};
  for (const Case& c : masks) {
    std::memset(stg.ann_code, 0, sizeof(stg.ann_code));
    stg.ann_code[c.entry] = 16;
    for (int e = 0; e < 8; ++e) EXPECT_EQ(light(c.type, e).any, e == 4) << c.type << " engine " << e;
  }
  // Lamp test: every code 511, every light of the table lit on any engine;
  // the lights no legacy panel shows stay dark.
  for (int& code : stg.ann_code) code = 511;
  for (int type = 376; type <= 394; ++type) {
    const bool shown = type != 376 && type != 378 && type != 380 && type != 382;
    for (int e : {0, 7}) {
      const Drawn d = light(type, e);
      EXPECT_EQ(d.any, shown) << type;
      if (shown) EXPECT_TRUE(is_lit(d, type)) << type;
    }
  }
  // Size 2: the lit image covers -40 to 40 by -10 to 10.
  const Drawn big = light(384, 0, {}, 2.0f);
  EXPECT_NEAR(big.x0, CX - 40, 0.01f);
  EXPECT_NEAR(big.x1, CX + 40, 0.01f);
  EXPECT_NEAR(big.y0, CY - 10, 0.01f);
  EXPECT_NEAR(big.y1, CY + 10, 0.01f);
}

TEST_F(LegacyAnnunciator, MasterButtons) {
  stg.ann_code[0] = stg.ann_code[2] = 1;
  struct Case {
    int   type;
    float size, dx, dy;
    int   menu;
    int   caution, accept;  // working flags after the click
    const char* note;
  } cases[] = {
      {377, 1, 15, -15, -1, 0, 1, "caution: the corner cancels it"},
      {377, 1, 16, 0, -1, 1, 1, "caution: one pixel outside"},
      {377, 1, 0, 0, 3, 1, 1, "caution: a menu is open"},
      {379, 1, -15, 15, -1, 1, 0, "accept clears only its own flag"},
      {377, 2, 30, 30, -1, 0, 1, "size 2: 30 in"},
      {377, 2, 31, 0, -1, 1, 1, "size 2: 31 out"},
  };
  for (const Case& c : cases) {
    stg.master_caution_working = stg.master_accept__working = 1;
    mnw.menu_up = c.menu;
    mnw.cursor_type = 0;
    const Drawn d = light(c.type, 0, click(c.dx, c.dy), c.size);
    EXPECT_EQ(stg.master_caution_working, c.caution) << c.note;
    EXPECT_EQ(stg.master_accept__working, c.accept) << c.note;
    EXPECT_EQ(mnw.cursor_type, c.menu == -1 && (c.caution == 0 || c.accept == 0) ? 10 : 0) << c.note;
    EXPECT_TRUE(is_lit(d, c.type)) << c.note << ": the light follows the state, not the click";
  }
  mnw.menu_up = -1;
  // Held: cancelled in the frame of the press only.
  stg.master_caution_working = 1;
  light(377, 0, click(0, 0));
  EXPECT_EQ(stg.master_caution_working, 0);
  stg.master_caution_working = 1;  // the world step re-arms it
  light(377, 0, held(0, 0, 1));
  EXPECT_EQ(stg.master_caution_working, 1);
  // No power: dark, no outline, no click.
  ins_esys = 0;
  msc.show_hotspots = 1;
  const Drawn d = light(377, 0, click(0, 0));
  EXPECT_FALSE(d.any);
  EXPECT_EQ(stg.master_caution_working, 1);
  // Power and a menu: the outline still shows.
  ins_esys = 1;
  mnw.menu_up = 2;
  Feedback fb;
  context_for(0, 377, 1.0f, CX, CY);
  fb.begin();
  OLD_update_annunciator(0);
  fb.end();
  EXPECT_GT(fb.lines + fb.polygons, 0);
  msc.show_hotspots = 0;
  mnw.menu_up = -1;
}

TEST_F(LegacyAnnunciator, PressToTestArea) {
  // Asked for with engine -1 only: held inside, the test runs for a tenth
  // of a second past the frame and no light is drawn.
  stg.ann_code[5] = 1;
  stg.annunciator_test_timeout = 0;
  EXPECT_FALSE(light(384, -1, held(10, -10, 1)).any);
  EXPECT_FLOAT_EQ(stg.annunciator_test_timeout, mnw.totl_time + 0.1f);
  stg.annunciator_test_timeout = 0;
  EXPECT_TRUE(light(384, -1, held(10.5f, 0, 1)).any);
  EXPECT_TRUE(light(384, 0, held(0, 0, 1)).any);
  EXPECT_FLOAT_EQ(stg.annunciator_test_timeout, 0.0f);
}

}  // namespace legacy_switches_test
