// test_panel_otto.cpp -- the autopilot's panel pieces, the two-axis unit
// and the filled console worked by mouse states at the slot, their frames,
// bands and digit cells read back from the drawn window; then the same
// pieces placed on the panel, worked by clicks injected into the window
// and drawn by the panel pass.

#include <cmath>
#include <random>

#include "panel/panel_test_support.h"
#include "sim/autopilot.h"

namespace otto_test {

constexpr float WX = 500.0f, WY = 400.0f;  // the slot centre in window pixels
constexpr int   SLOT = 3;

using Mouse = PanelMouse;
void set_mouse(const Mouse& m) { set_panel_mouse(m, WX, WY); }
const Mouse NOWHERE{};

// Layer 0 of the slot: 'frames' frames of 8 x 8 texels, frame f red 20 f + 10.
void load_strip(int frames) {
  load_image(647 + SLOT, 8 * frames, 8, [](int x, int) { return (unsigned)((x / 8) * 20 + 10) << 16; });
}
// Layer 3: a digit grid of 16 cells of 8 texels by 'rows' rows of 8; cell c red 16 c + 8.
void load_digits(int rows) {
  load_image(647 + 900 + SLOT, 128, 8 * rows, [](int x, int) { return (unsigned)((x / 8) * 16 + 8) << 16; });
}
// The frame drawn at (x, y) pixels from the slot centre; -1 for none.
int frame_at(float dx, float dy) {
  const unsigned r = pixel_at((int)(WX + dx), (int)(WY + dy)) >> 16 & 0xFF;
  return r == 0 ? -1 : (int)(r - 10) / 20;
}
// The digit cell drawn with its left edge x0 units left of the centre, cell i.
int cell_at(float x0, int i) {
  const unsigned r = pixel_at((int)(WX + x0 + 8 * i + 4), (int)(WY - 2)) >> 16 & 0xFF;
  return r == 0 ? -1 : (int)(r - 8) / 16;
}

class PanelOtto : public PanelGL {
 protected:
  void SetUp() override {
    PanelGL::SetUp();
    OGL_assigncolor(0, 1.0f, 1.0f, 1.0f);  // the unlit tint white too: colours read back as drawn
    std::fill(std::begin(mnw.key), std::end(mnw.key), 0);
    PANEL_reset_otto_console();
    AP_test_reset();
    mnw.totl_time = 100.0f;
    mnw.prd_FM    = 0.02f;
    ins_avio      = 1;
    nav.mode_thro = nav.mode_hdng = nav.mode_alt_ = nav.mode_hnav = nav.mode_gls_ = AP_OFF;
  }
  void TearDown() override {
    set_mouse(NOWHERE);
    PanelGL::TearDown();
  }
  // One pass of 'type' in the slot with the given mouse.
  static void pass(int type, const Mouse& m, void (*drawer)() = update_otto) {
    glClear(GL_COLOR_BUFFER_BIT);
    context_for(SLOT, type, 1.0f, WX, WY);
    set_mouse(m);
    drawer();
  }
};

TEST_F(PanelOtto, ButtonsRunTheirKeyCommandsAndShowTheirStates) {
  load_strip(3);
  nav.mode_alt_ = AP_ALT_HOLD;
  pass(457, {0, 0, 1, 1, 0});  // the "_HM" altitude button clicked: slot 15 turns 16 off
  EXPECT_EQ(nav.mode_alt_, AP_OFF);
  pass(457, NOWHERE);
  EXPECT_EQ(frame_at(0, 0), 0);
  // The lights test: frame 1, a mode in its second state frame 2.
  nav.auto_test_timeout = 200.0f;
  pass(446, NOWHERE);
  EXPECT_EQ(frame_at(0, 0), 1);
  nav.mode_hnav = AP_HNAV_CAPTURED;
  pass(453, NOWHERE);
  EXPECT_EQ(frame_at(0, 0), 2);
  nav.auto_test_timeout = 0.0f;
  // Lights: two frames.
  load_strip(2);
  const struct {
    int type, *field, value, frame;
  } lights[] = {{422, &nav.mode_alt_, AP_ALT_HOLD, 1},   {422, &nav.mode_alt_, AP_VVI, 0},
                {423, &nav.mode_alt_, AP_VVI, 1},        {421, &nav.mode_hnav, AP_HNAV_ARMED, 1},
                {424, &nav.mode_gls_, AP_OFF, 0}};
  for (const auto& l : lights) {
    *l.field = l.value;
    pass(l.type, NOWHERE);
    EXPECT_EQ(frame_at(0, 0), l.frame) << l.type << " " << l.value;
  }
  nav.auto_test_timeout = 200.0f;
  pass(424, NOWHERE);
  EXPECT_EQ(frame_at(0, 0), 1);
  // Without avionics power nothing draws, the click still works.
  ins_avio = 0, nav.auto_test_timeout = 0.0f;
  pass(449, {0, 0, 1, 1, 0});
  EXPECT_EQ(nav.mode_hdng, AP_HDG_SELECT);
  EXPECT_EQ(frame_at(0, 0), -1);
}

TEST_F(PanelOtto, KnobsStepWrapStopAndSnap) {
  const struct {
    int   type;
    float* field;
    float start;
    Mouse m;
    float want;
    int   mach;
  } cases[] = {
      {431, &nav.hdg_hold_mag[0], 359, {5, 5, 1, 1, 0}, 0, 0},
      {431, &nav.hdg_hold_mag[0], 0, {-5, -5, 1, 1, 0}, 359, 0},
      {439, &nav.hdg_hold_mag[0], 10, {31, 5, 1, 1, 0}, 11, 0},
      {430, &nav.asi_hold_kts_mac, 9.99f, {5, 5, 1, 1, 0}, 9.99f, 1},
      {430, &nav.asi_hold_kts_mac, 0, {-5, -5, 1, 1, 0}, 0, 0},
      {445, &nav.vvi_hold_fpm, 0, {-5, -5, 1, 1, 0}, 100, 0},  // its lower-left half raises
      {433, &nav.vvi_hold_fpm, 9900, {5, 5, 1, 1, 0}, 9900, 0},
      {432, &nav.alt_hold_ft_dial, 5000, {5, 5, 0, 1, 1}, 5040, 0},  // held: 2000 ft/s for 0.02 s, not snapped
  };
  for (const auto& c : cases) {
    nav.km_is_mach = c.mach;
    *c.field       = c.start;
    pass(c.type, c.m);
    EXPECT_NEAR(*c.field, c.want, 1e-4) << c.type << " from " << c.start;
  }
  // Snapping, halves away from zero, with no knob held.
  nav.km_is_mach = 0, nav.hdg_hold_mag[0] = 359.6f, nav.alt_hold_ft_dial = 5050.0f, nav.vvi_hold_fpm = -450.0f;
  nav.asi_hold_kts_mac = 120.5f;
  pass(435, NOWHERE);
  EXPECT_EQ(nav.hdg_hold_mag[0], 360.0f);
  EXPECT_EQ(nav.alt_hold_ft_dial, 5100.0f);
  EXPECT_EQ(nav.vvi_hold_fpm, -500.0f);
  EXPECT_EQ(nav.asi_hold_kts_mac, 121.0f);
  // The bank-angle ring: a click outside the inner knob steps the limit.
  load_strip(7);
  nav.hdg_roll_mode = 6;
  pass(443, {18, 18, 1, 0, 0});
  EXPECT_EQ(nav.hdg_roll_mode, 6);
  pass(443, {-18, -18, 1, 0, 0});
  EXPECT_EQ(nav.hdg_roll_mode, 5);
  EXPECT_EQ(frame_at(0, 0), 5);
}

TEST_F(PanelOtto, ClimbRateReadOutsDrumsAndSelector) {
  load_digits(4);
  nav.vvi_hold_fpm = -500.0f;
  pass(416, NOWHERE);  // dash, blank, 5, 0, 0 from x -14
  const int want[5] = {NUM_dash, NUM_lead_zero, 5, 0, 0};
  for (int i = 0; i < 5; i++) EXPECT_EQ(cell_at(-22.0f, i), want[i]) << i;
  nav.vvi_hold_fpm = 0.0f;
  pass(416, NOWHERE);
  for (int i = 1; i < 5; i++) EXPECT_EQ(cell_at(-22.0f, i), NUM_lead_zero) << "0 fpm, cell " << i;
  // Not a number: blank; too large: the largest the positions hold.
  nav.vvi_hold_fpm = NAN;
  pass(416, NOWHERE);
  for (int i = 1; i < 5; i++) EXPECT_EQ(cell_at(-22.0f, i), NUM_lead_zero) << "NaN, cell " << i;
  nav.vvi_hold_fpm = 1.0e12f;
  context_for(SLOT, 416, 1.0f, WX, WY);
  glClear(GL_COLOR_BUFFER_BIT);
  nav.vvi_hold_fpm = 1.0e12f, mnw.now_dragging = 1;  // no snap
  update_otto();
  for (int i = 1; i < 5; i++) EXPECT_EQ(cell_at(-22.0f, i), 9) << "huge, cell " << i;
  mnw.now_dragging = 0;
  // Drums of the climb rate: 1050 for -500 ft/min.
  nav.vvi_hold_fpm = -500.0f;
  seen_calls().clear();
  pass(437, NOWHERE);
  bool drum = false;
  for (const SeenCall& c : seen_calls())
    if (c.name == "plot_solid_0_10_vert") {
      drum = true;
      EXPECT_EQ(c.value, 1050.0f);
      EXPECT_EQ(c.a, 4);
    }
  EXPECT_TRUE(drum);
  // The combined selector showing the climb rate: the descent lamp, frame 2
  // at (b - C/2, 0) = (-12 - 4, 0) with an 8-frame strip.
  load_strip(8);
  nav.mode_alt_ = AP_VVI;
  pass(651, NOWHERE);
  EXPECT_EQ(frame_at(-16, 0), 2);
  // Mach 9.99 drawn on the speed drums as 999.
  nav.km_is_mach = 1, nav.asi_hold_kts_mac = 9.99f;
  seen_calls().clear();
  pass(434, NOWHERE);
  for (const SeenCall& c : seen_calls())
    if (c.name == "plot_solid_0_10_vert") {
      EXPECT_NEAR(c.value, 999.0f, 1e-3);
    }
}

TEST_F(PanelOtto, TwoAxisUnitButtonsBandsAndClimbRate) {
  load_image(647 + SLOT, 12 * 8, 8, [](int x, int) { return (unsigned)((x / 8) * 20 + 10) << 16; });
  // Layer 1: 16 bands of 4 texels, band b green 15 b + 10.
  load_image(647 + 300 + SLOT, 160, 64, [](int, int y) { return (unsigned)((y / 4) * 15 + 10) << 8; });
  load_image(647 + 900 + SLOT, 128, 16, [](int x, int) { return (unsigned)((x / 8) * 16 + 8) << 16; });
  pass(656, {39, -8, 1, 1, 0}, update_otto_stec);  // VS
  EXPECT_EQ(nav.mode_alt_, AP_VVI);
  nav.vvi_hold_fpm = 9900.0f;
  pass(656, {70, -3, 1, 1, 0}, update_otto_stec);  // knob, upper-right: stays
  EXPECT_EQ(nav.vvi_hold_fpm, 9900.0f);
  pass(656, NOWHERE, update_otto_stec);
  EXPECT_EQ(frame_at(39, -8), 11);  // VS button lit
  EXPECT_EQ(frame_at(-66, -8), 0);  // HDG dark
  // Reads 9 9 at x 36, y 11 (cells 8 wide; baseline 6 under y).
  for (int i = 0; i < 2; i++) {
    const unsigned r = pixel_at((int)(WX + 36 + 8 * i + 4), (int)(WY + 11 - 2)) >> 16 & 0xFF;
    EXPECT_EQ((int)(r - 8) / 16, 9) << i;
  }
  // Band 6 in the window only in vertical speed.
  auto band_at_window = [] { return (int)((pixel_at((int)WX, (int)WY + 10) >> 8 & 0xFF) - 10) / 15; };
  EXPECT_EQ(band_at_window(), 6);
  nav.mode_alt_ = AP_OFF;
  pass(656, NOWHERE, update_otto_stec);
  EXPECT_NE((pixel_at((int)WX, (int)WY + 10) >> 8 & 0xFF), 6u * 15 + 10);
}

TEST_F(PanelOtto, ConsoleLampsAndTheBlinkingDisconnect) {
  // 28 frames of 20 texels: u = 560 / 560 = 1 unit.
  load_image(647 + SLOT, 560, 8, [](int x, int) { return (unsigned)((x / 20) * 8 + 4) << 16; });
  auto lamp = [](float x, float y) { return (int)(((pixel_at((int)(WX + x), (int)(WY + y)) >> 16) & 0xFF) - 4) / 8; };
  nav.mode_hnav = AP_HNAV_CAPTURED, nav.mode_gls_ = AP_GLS_ARMED, nav.mode_fdir = AP_FDIR_DIRECTOR;
  pass(653, NOWHERE, update_otto_console);
  EXPECT_EQ(lamp(-18, 0), 6 + 14);
  EXPECT_EQ(lamp(0, 0), 7 + 14);
  EXPECT_EQ(lamp(-18, 12), 1);
  EXPECT_EQ(lamp(0, 12), 2);
  EXPECT_EQ(lamp(18, 0), 8);
  // The disconnect code blinks lamp 4 on the half-second pulses...
  stg.ann_code[3] = 1;
  int lit[4];
  for (int i = 0; i < 4; i++) {
    mnw.puff2 = 1;
    pass(653, NOWHERE, update_otto_console);
    lit[i] = lamp(36, 12) == 4 + 14;
  }
  mnw.puff2 = 0;
  EXPECT_TRUE(lit[0] != lit[1] && lit[1] != lit[2] && lit[2] != lit[3]);
  // ... unless the autopilot is on, which keeps it lit.
  nav.mode_fdir = AP_FDIR_ENGAGED;
  for (int i = 0; i < 2; i++) {
    mnw.puff2 = 1;
    pass(653, NOWHERE, update_otto_console);
    EXPECT_EQ(lamp(36, 12), 4 + 14);
  }
  mnw.puff2 = 0;
  stg.ann_code[3] = 0;
}

// Random modes and targets, NaN and huge values too, through every drawer
// of the family with the mouse anywhere: no drawer reads or writes out of
// bounds (the sanitizer build runs this).
TEST_F(PanelOtto, RandomTargetsThroughEveryDrawer) {
  load_strip(28);
  load_digits(5);
  std::mt19937                          rng(74);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  const float odd[] = {NAN, INFINITY, -INFINITY, 1.0e30f, -1.0e30f, 0.0f, -0.0f};
  auto        value = [&](float scale) { return rng() % 6 == 0 ? odd[rng() % std::size(odd)] : scale * u(rng); };
  for (int i = 0; i < 600; i++) {
    nav.mode_fdir = (int)(rng() % 4) - 1, nav.mode_thro = 9 + rng() % 2, nav.mode_hdng = 9 + rng() % 4;
    nav.mode_alt_ = 9 + rng() % 13, nav.mode_hnav = 20 + rng() % 4, nav.mode_gls_ = 22 + rng() % 4;
    nav.km_is_mach = rng() % 2, nav.loc_is_back = rng() % 2, nav.hdg_roll_mode = (int)(rng() % 12) - 3;
    nav.asi_hold_kts_mac = value(500), nav.hdg_hold_mag[0] = value(720), nav.alt_hold_ft_dial = value(1e5f);
    nav.vvi_hold_fpm = value(1e4f), nav.OBS_mag[0][0] = value(720), nav.OBS_mag[1][1] = value(720);
    nav.alt_hold_ft_use = value(1e5f), nav.auto_test_timeout = value(200);
    mnw.eq_pfc_avio = rng() % 2, nav.vvi_alt_is_alt = rng() % 2, mnw.puff2 = rng() % 2;
    ins_avio = rng() % 2, ins_copi01 = (int)(rng() % 4) - 1, stg.ann_code[3] = rng() % 2;
    const Mouse m{60 * u(rng), 30 * u(rng), (int)(rng() % 2), (int)(rng() % 2), (int)(rng() % 2)};
    const int   t = rng() % 8 == 0 ? 651 : rng() % 8 == 0 ? 656 : rng() % 8 == 0 ? 653 : 415 + (int)(rng() % 64);
    pass(t, m, t == 656 ? update_otto_stec : t == 653 ? update_otto_console : update_otto);
    // A knob keeps its target in range: the bank limit within its seven stops.
    if (t == 443 && m.clicked) EXPECT_TRUE(nav.hdg_roll_mode >= -3 && nav.hdg_roll_mode <= 8) << i;
  }
  ins_copi01 = 0, mnw.eq_pfc_avio = 0;
}

// The pieces placed on the panel and worked the way a pilot works them:
// clicks injected into the window, taken by the window procedure, then the
// whole panel pass. The slot's centre is at canvas (WX, WY), which is window
// pixel (WX, 768 - WY) with the canvas unscaled.
class PanelOttoClicks : public PanelOtto {
 protected:
  void SetUp() override {
    PanelOtto::SetUp();
    mnw.xy_scale_now = 1.0f;
    mnw.win_x = mnw.win_y = 0.0f;
    mnw.top_win = 0;
    // The pass takes avionics power from the bus: battery and avionics on.
    veh[0].num_engines = 1;
    ASSERT_FALSE(veh[0].engn.empty() || flt[0].engn.empty());
    stg.battery = stg.avionics = 1;
    flt[0].engn[0].bat_volt    = 1.0f;
  }
  void TearDown() override {
    mnw.now_dragging = mnw.delay_dragging = mnw.mouse_clicked = mnw.mouse_lifted = 0;
    PanelOtto::TearDown();
  }
  static void inject(int kind, float dx, float dy) {
    SysInput in;
    in.kind = kind;
    in.x    = (int)(WX + dx);
    in.y    = 768 - (int)(WY + dy);
    SYS_inject_input(in);
  }
  // One frame's input 0.1 s after the last, as the frame takes it: this
  // frame's events start empty, the window's messages are pumped, a press
  // starts a drag, a drag held past a quarter second is a held knob, and a
  // release ends it.
  static void take_input() {
    mnw.real_time += 0.1f;
    mnw.mouse_clicked = mnw.mouse_lifted = 0;
    SYS_pump_messages();
    mnw.delay_dragging = mnw.now_dragging && mnw.real_time > mnw.m_down_time + 0.25f;
    if (mnw.mouse_clicked) {
      mnw.now_dragging = 1;
      mnw.m_down_time  = mnw.real_time;
    }
    if (mnw.mouse_lifted) mnw.now_dragging = mnw.delay_dragging = 0;
  }
  static void panel_pass() {
    glClear(GL_COLOR_BUFFER_BIT);
    APP_update_panel();
  }
  // A click at (dx, dy) from the slot's centre: pressed in one frame,
  // released in the next, the panel pass run in both.
  static void click(float dx, float dy) {
    inject(SYS_IN_BUTTONDOWN, dx, dy);
    take_input();
    panel_pass();
    inject(SYS_IN_BUTTONUP, dx, dy);
    take_input();
    panel_pass();
  }
  // A frame with no new input: the pointer moved away from the slot.
  static void idle_pass() {
    inject(SYS_IN_MOUSEMOVE, 1000.0f, -380.0f);
    take_input();
    panel_pass();
  }
};

// A mode button answers a click on its whole face (a frame of its strip),
// and 12 units each way at least: the airliner's 60 x 28 frames at their
// edge, a small strip's 8 x 8 frames 11 units out; not past either.
TEST_F(PanelOttoClicks, ButtonsAnswerOverTheirFace) {
  const struct {
    int   frame_w, frame_h;
    float dx, dy;
    bool  takes;
  } CASES[] = {{60, 28, 28, 0, true},  {60, 28, -28, 12, true}, {60, 28, 34, 0, false}, {60, 28, 0, 17, false},
               {8, 8, 11, 0, true},    {8, 8, 0, -11, true},    {8, 8, 16, 0, false}};
  for (const auto& c : CASES) {
    SCOPED_TRACE(std::to_string(c.frame_w) + " x " + std::to_string(c.frame_h) + " at " + std::to_string(c.dx) + ", " +
                 std::to_string(c.dy));
    load_image(647 + SLOT, 3 * c.frame_w, c.frame_h, [](int, int) { return 0x808080u; });
    place(SLOT, 449, WX, WY);
    nav.mode_hdng = AP_OFF;
    click(c.dx, c.dy);
    EXPECT_EQ(nav.mode_hdng == AP_HDG_SELECT, c.takes);
    idle_pass();
  }
}

TEST_F(PanelOttoClicks, ButtonsKnobsAndTheTwoAxisUnitThroughThePass) {
  load_strip(3);
  // The "_HM" altitude button: the click turns altitude hold off; frame 0 after.
  place(SLOT, 457, WX, WY);
  nav.mode_alt_ = AP_ALT_HOLD;
  click(0, 0);
  EXPECT_EQ(nav.mode_alt_, AP_OFF);
  idle_pass();
  EXPECT_EQ(frame_at(0, 0), 0);
  // The heading button lights (frame 1) once its click turns heading hold on.
  place(SLOT, 449, WX, WY);
  click(0, 0);
  EXPECT_EQ(nav.mode_hdng, AP_HDG_SELECT);
  idle_pass();
  EXPECT_EQ(frame_at(0, 0), 1);
  // Knobs: the right half raises, the left half lowers; a wrap, a stop, and
  // the climb-rate knob whose lower-left half raises.
  const struct {
    int    type;
    float* field;
    float  start, dx, dy, want;
    int    mach;
  } knobs[] = {
      {431, &nav.hdg_hold_mag[0], 359, 5, 5, 0, 0},
      {431, &nav.hdg_hold_mag[0], 0, -5, -5, 359, 0},
      {430, &nav.asi_hold_kts_mac, 9.99f, 5, 5, 9.99f, 1},
      {445, &nav.vvi_hold_fpm, 0, -5, -5, 100, 0},
  };
  for (const auto& k : knobs) {
    place(SLOT, k.type, WX, WY);
    nav.km_is_mach = k.mach;
    *k.field       = k.start;
    click(k.dx, k.dy);
    EXPECT_NEAR(*k.field, k.want, 1e-4) << k.type << " from " << k.start;
  }
  nav.km_is_mach = 0;
  // The two-axis unit: its VS button engages climb-rate hold and lights.
  load_image(647 + SLOT, 12 * 8, 8, [](int x, int) { return (unsigned)((x / 8) * 20 + 10) << 16; });
  place(SLOT, 656, WX, WY);
  nav.mode_alt_ = AP_OFF;
  click(39, -8);
  EXPECT_EQ(nav.mode_alt_, AP_VVI);
  idle_pass();
  EXPECT_EQ(frame_at(39, -8), 11);
  EXPECT_EQ(frame_at(-66, -8), 1) << "HDG lit: heading hold from the button above is still on";
  EXPECT_EQ(frame_at(-45, -8), 2) << "NAV dark";
}

TEST_F(PanelOttoClicks, HeldKnobRingSelectorUnitAndConsoleThroughThePass) {
  // The altitude knob pressed and held: one step on the press, then 2000
  // ft/s (0.02 s a flight-model period) once held a quarter second; the
  // target snaps to its 100 ft step when let go.
  place(SLOT, 432, WX, WY);
  nav.alt_hold_ft_dial = 5000.0f;
  inject(SYS_IN_BUTTONDOWN, 5, 5);
  const float held[] = {5100, 5100, 5100, 5140, 5180};
  for (float want : held) {
    take_input();
    panel_pass();
    EXPECT_FLOAT_EQ(nav.alt_hold_ft_dial, want);
  }
  inject(SYS_IN_BUTTONUP, 5, 5);
  take_input();
  panel_pass();
  EXPECT_EQ(nav.alt_hold_ft_dial, 5200.0f);
  // The bank-angle ring: a click on the ring outside the inner knob lowers
  // the limit one stop, and the ring shows that stop.
  load_strip(7);
  place(SLOT, 443, WX, WY);
  nav.hdg_roll_mode = 6;
  click(-18, -18);
  EXPECT_EQ(nav.hdg_roll_mode, 5);
  EXPECT_EQ(frame_at(0, 0), 5);
  // The combined selector in climb-rate hold: its knob's upper-right half
  // raises -500 to -400 ft/min; the descent lamp (frame 2) stays lit.
  load_strip(8);
  load_digits(4);  // digit cells 8 units wide: the lamp at (-12 - 8 / 2, 0)
  place(SLOT, 651, WX, WY);
  nav.mode_alt_ = AP_VVI, nav.vvi_hold_fpm = -500.0f;
  click(43, 5);
  EXPECT_EQ(nav.vvi_hold_fpm, -400.0f);
  EXPECT_EQ(frame_at(-16, 0), 2);
  // The two-axis unit in climb rate at +9900: its knob raises no further,
  // the window shows band 6 and the read-out 9 9.
  load_image(647 + SLOT, 12 * 8, 8, [](int x, int) { return (unsigned)((x / 8) * 20 + 10) << 16; });
  load_image(647 + 300 + SLOT, 160, 64, [](int, int y) { return (unsigned)((y / 4) * 15 + 10) << 8; });
  load_image(647 + 900 + SLOT, 128, 16, [](int x, int) { return (unsigned)((x / 8) * 16 + 8) << 16; });
  place(SLOT, 656, WX, WY);
  nav.vvi_hold_fpm = 9900.0f;
  click(70, -3);
  EXPECT_EQ(nav.vvi_hold_fpm, 9900.0f);
  idle_pass();
  EXPECT_EQ((int)((pixel_at((int)WX, (int)WY + 10) >> 8 & 0xFF) - 10) / 15, 6);
  for (int i = 0; i < 2; i++) {
    const unsigned r = pixel_at((int)(WX + 36 + 8 * i + 4), (int)(WY + 11 - 2)) >> 16 & 0xFF;
    EXPECT_EQ((int)(r - 8) / 16, 9) << i;
  }
  // The console: lamps 6 and 7 lit with the navigation and glide-slope
  // modes armed.
  load_image(647 + SLOT, 560, 8, [](int x, int) { return (unsigned)((x / 20) * 8 + 4) << 16; });
  auto lamp = [](float x, float y) { return (int)(((pixel_at((int)(WX + x), (int)(WY + y)) >> 16) & 0xFF) - 4) / 8; };
  place(SLOT, 653, WX, WY);
  nav.mode_hnav = AP_HNAV_CAPTURED, nav.mode_gls_ = AP_GLS_ARMED, nav.mode_fdir = AP_FDIR_DIRECTOR;
  idle_pass();
  EXPECT_EQ(lamp(-18, 0), 6 + 14);
  EXPECT_EQ(lamp(0, 0), 7 + 14);
}

TEST_F(PanelOttoClicks, LightsTestAndTheBlinkingDisconnectThroughThePass) {
  // The lights test lights a dark button (frame 1); a captured mode shows
  // its second state (frame 2) all the same.
  load_strip(3);
  nav.auto_test_timeout = 200.0f;
  place(SLOT, 446, WX, WY);
  idle_pass();
  EXPECT_EQ(frame_at(0, 0), 1);
  nav.mode_hnav = AP_HNAV_CAPTURED;
  place(SLOT, 453, WX, WY);
  idle_pass();
  EXPECT_EQ(frame_at(0, 0), 2);
  nav.auto_test_timeout = 0.0f;
  // The console's disconnect lamp blinks on the half-second pulses while
  // the disconnect code is up, and stays lit with the autopilot on.
  load_image(647 + SLOT, 560, 8, [](int x, int) { return (unsigned)((x / 20) * 8 + 4) << 16; });
  auto lit = [] { return (int)(((pixel_at((int)WX + 36, (int)WY + 12) >> 16) & 0xFF) - 4) / 8 == 4 + 14; };
  place(SLOT, 653, WX, WY);
  stg.ann_code[3] = 1, nav.mode_fdir = AP_FDIR_DIRECTOR;
  bool seen[4];
  for (bool& b : seen) {
    mnw.puff2 = 1;
    idle_pass();
    b = lit();
  }
  EXPECT_TRUE(seen[0] != seen[1] && seen[1] != seen[2] && seen[2] != seen[3]);
  nav.mode_fdir = AP_FDIR_ENGAGED;
  for (int i = 0; i < 2; i++) {
    mnw.puff2 = 1;
    idle_pass();
    EXPECT_TRUE(lit()) << i;
  }
  mnw.puff2 = 0, stg.ann_code[3] = 0;
}

}  // namespace otto_test
