// test_hud.cpp -- the head-up display: the glass's deploy motion, the
// slots' context, placement and visibility, the digit read-out, the
// attitude element, the read-outs and indicators, and the guidance boxes
// in the world. Each case draws into an offscreen context; places come from
// the overlay calls the elements make, digit cells and the glass from the
// pixels of colour-coded images, the boxes from the GL's feedback.

#include <cmath>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "avionics/p_hud.h"
#include "flightmodel/wind.h"
#include "nav/io_apt_nav.h"
#include "panel/panel_test_support.h"
#include "scenery/fin_scn.h"
#include "sim/integ_acf.h"
#include "support/gl_feedback.h"

namespace hud_test {

constexpr float CX = 512.0f, CY = 400.0f;  // the display's centre on the panel and in the window
constexpr int   SLOT = 5;
// Layers lie 300 apart and slots 1 apart, so layer 3 of slot 5 is 647 + 900 + 5 = 1552.
constexpr int   layer_slot(int L, int slot = SLOT) { return 647 + 300 * L + slot; }

// The list is a function-local static, so it exists from the first call on and is shared by the
// recorder, the fixture and the free helpers. It grows until a test or the fixture clears it.
std::vector<PanelOverlayCall>& overlays() {
  static std::vector<PanelOverlayCall> v;
  return v;
}
// The scissor box while each overlay call drew (x, y, w, h; w -1 with the
// test off).
std::vector<std::array<int, 4>>& clips() {
  static std::vector<std::array<int, 4>> v;
  return v;
}
// Both lists get one entry for each call, so index i in clips() belongs to index i in overlays();
// clear them together. The scissor state has to be read here, while the element is drawing,
// because the elements switch the test off before they return.
void note_overlay(const PanelOverlayCall& c) {
  overlays().push_back(c);
  std::array<int, 4> box{};
  glGetIntegerv(GL_SCISSOR_BOX, box.data());
  // GL keeps the last box after the test is disabled, so the box alone can't tell a clipped call
  // from an unclipped one. The width of -1 marks the second kind.
  if (!glIsEnabled(GL_SCISSOR_TEST)) box[2] = -1;
  clips().push_back(box);
}
// Returns copies in drawing order, so a result stays valid after the list is cleared. An empty
// result means that no call used that layer and frame.
std::vector<PanelOverlayCall> drawn(int layer, int frame) {
  std::vector<PanelOverlayCall> out;
  for (const PanelOverlayCall& c : overlays())
    if (c.layer == layer && c.frame == frame) out.push_back(c);
  return out;
}

// Layer 3 of 'slot': 16 cells of 8 x 8 texels by 'rows' rows; cell c red
// 16 c + 8, row r green 12 r + 6.
void load_digits(int rows, int slot = SLOT) {
  // The integer divisions give a whole 8 x 8 cell one colour, so a sample anywhere inside it reads
  // the same. Red runs from 8 to 248 and is never 0, which leaves 0 free to mean that nothing was
  // drawn.
  load_image(layer_slot(3, slot), 128, 8 * rows,
             [](int x, int y) { return (unsigned)((x / 8) * 16 + 8) << 16 | (unsigned)((y / 8) * 12 + 6) << 8; });
}
struct Cell {
  int  cell, row;
  bool operator==(const Cell& o) const { return cell == o.cell && row == o.row; }
};
// Lets the test library print a cell as {column, row} when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Cell& c) { return os << "{" << c.cell << ", " << c.row << "}"; }
constexpr Cell NONE{-1, -1};
// Column 14 is what the read-outs show in a place holding a leading zero. The row is still that of
// the decimal place, counted from 0 at the units.
constexpr Cell LZ(int row) { return {14, row}; }
// The digit cell whose left edge is at window x 'left' and whose point
// (the baseline 6 above the cell's bottom) is at window y 'y'.
Cell cell_at(float left, float y) {
  const unsigned p = pixel_at((int)std::lround(left + 4.0f), (int)std::lround(y - 2.0f));
  const int      r = (int)(p >> 16 & 0xFF), g = (int)(p >> 8 & 0xFF);
  // The lowest red in the digit image is 8, so a red of 0 is background. Without this test the
  // formula below would turn it into cell 0.
  if (r == 0) return NONE;
  return {(r - 8) / 16, (g - 6) / 12};
}

// Gives each test a display that is switched on, powered, fully deployed and centred at a known
// place, so that a test changes just the conditions it is about. What it saves from the globals
// goes back in TearDown.
class Hud : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    stg.HUD_on   = 1;
    stg.battery  = 1;
    stg.avionics = 1;
    veh[0].num_engines = 1;
    // The engine list may be empty, and indexing it then would be undefined.
    if (!flt[0].engn.empty()) flt[0].engn[0].bat_volt = 1.0f;
    ren.FOV      = 90.0f;
    ren.hud_brt  = 1.0f;
    ren.current_alpha = 1.0f;
    mnw.x_res_now = 1024, mnw.y_res_now = 768;
    veh[0].HUD_ctr_x = CX;
    // Every entry gets the same height, so the expected places don't depend on which one the
    // display picks.
    for (float& y : veh[0].HUD_ctr_y) y = CY;
    veh[0].asi_is_kts = 1;
    // Index 480 is the type number of the attitude element. Its four custom values shift the
    // symbols and widen the clip window, so they are zeroed here and put back in TearDown.
    saved_cus_[0] = cus_dat_1[480], saved_cus_[1] = cus_dat_2[480];
    saved_cus_[2] = cus_dat_3[480], saved_cus_[3] = cus_dat_4[480];
    cus_dat_1[480] = cus_dat_2[480] = cus_dat_3[480] = cus_dat_4[480] = 0.0f;
    saved_wind_ = wind;
    wind.final_spd_msc = wind.final_dir_true = 0.0f;
    // One call moves the ratio by just 2 percent, and symbols aren't drawn with the glass half
    // out, so the tests start from a glass already in place.
    HUD_test_set_deploy_ratio(1.0f);
    overlays().clear();
    clips().clear();
    // Bound last, after the lists are emptied, so the recorder sees nothing from the set-up.
    PANEL_test_overlay_bind(note_overlay);
  }
  void TearDown() override {
    // The reverse of SetUp: the recorder goes first, then the saved globals return, and the base
    // fixture is torn down last, when nothing here needs it any more.
    PANEL_test_overlay_bind(nullptr);
    HUD_test_set_deploy_ratio(0.0f);
    cus_dat_1[480] = saved_cus_[0], cus_dat_2[480] = saved_cus_[1];
    cus_dat_3[480] = saved_cus_[2], cus_dat_4[480] = saved_cus_[3];
    wind = saved_wind_;
    PanelGL::TearDown();
  }
  // Type 'type' in slot 'slot' at the display's centre plus (dx, dy).
  static void hud_slot(int slot, int type, float dx = 0.0f, float dy = 0.0f) {
    place(slot, type, CX + dx, CY + dy);
    // Clears the bits for the copilot's side and the emergency bus. A test that wants them must
    // set them after this call.
    veh[0].ins_specs[slot] = 0;
  }
  // Wipes the pixels as well as the records, since cell_at would otherwise read digits left by the
  // previous case. The simulator's state isn't touched, so each case has to set the values it
  // relies on.
  static void clear_frame() {
    glClear(GL_COLOR_BUFFER_BIT);
    overlays().clear();
    clips().clear();
    seen_calls().clear();
  }
  // The context a drawn slot must leave behind.
  static void expect_neutral_context(const std::string& what) {
    EXPECT_EQ(ins_index, 0) << what;
    EXPECT_EQ(ins_type, -1) << what;
    EXPECT_EQ(ins_size, 1.0f) << what;
    EXPECT_EQ(ins_copi01, 0) << what;
    EXPECT_EQ(ins_emer01, 0) << what;
    EXPECT_EQ(ins_avio, avio_working(0)) << what;
    EXPECT_EQ(ins_esys, avio_working(0)) << what;
    EXPECT_EQ(ins_ac, avio_working(0)) << what;
  }
  float     saved_cus_[4] = {};
  wind_class saved_wind_;
};

// ---------------------------------------------------------------------------
// The pass and the glass
// ---------------------------------------------------------------------------

TEST_F(Hud, DeployRatioMovesTwoPercentOfTheWayAtEachSlotCall) {
  HUD_test_set_deploy_ratio(0.0f);
  hud_slot(0, 479);
  for (int s = 1; s < 15; ++s) hud_slot(s, 488);
  double expect = 0.0;
  for (int s = 0; s < 15; ++s) {
    HUD_reg_plot(s);
    // The same step as the display's, kept in double. The second check below compares with the
    // closed form, so an error in this recurrence can't hide one in the display.
    expect = 0.02 + 0.98 * expect;
  }
  EXPECT_NEAR(HUD_test_deploy_ratio(), expect, 1e-5);
  EXPECT_NEAR(HUD_test_deploy_ratio(), 1.0 - std::pow(0.98, 15), 1e-5);
  // Switched off, it folds back the same way; the symbols go at once.
  HUD_test_set_deploy_ratio(1.0f);
  // The ratio only falls to 0.98 here, so it isn't the ratio that stops the symbol: the switch
  // does so at once.
  stg.HUD_on = 0;
  seen_calls().clear();
  HUD_reg_plot(1);
  EXPECT_NEAR(HUD_test_deploy_ratio(), 0.98, 1e-6);
  EXPECT_TRUE(calls_named("update_HUD_digits").empty());
}

// In view 1500 the glass is drawn whatever the switch and the avionics say, while a symbol needs
// the switch, avionics power, a working slot and a glass far enough out. In 1525 it is the other
// way round: no glass, and symbols without any of these conditions.
TEST_F(Hud, WhatEachViewPowerAndRatioDraw) {
  struct Case {
    const char* what;
    int         view, type, hud_on, avionics, failed;
    float       ratio;  // before the call; the call moves it once
    bool        drawn;
  };
  const Case cases[] = {
      {"glass, forward view", 1500, 479, 1, 1, 0, 0.0f, true},
      {"glass, switched off", 1500, 479, 0, 0, 0, 0.0f, true},
      {"glass in 1525", 1525, 479, 1, 1, 0, 1.0f, false},
      {"symbol, all set", 1500, 488, 1, 1, 0, 1.0f, true},
      {"symbol, glass half out", 1500, 488, 1, 1, 0, 0.5f, false},
      {"symbol, no avionics", 1500, 488, 1, 0, 0, 1.0f, false},
      {"symbol, slot failed", 1500, 488, 1, 1, 1, 1.0f, false},
      {"symbol, switched off", 1500, 488, 0, 1, 0, 1.0f, false},
      {"symbol in 1525, nothing set", 1525, 488, 0, 0, 1, 0.0f, true},
      {"symbol in another view", 1517, 488, 1, 1, 0, 1.0f, false},
  };
  for (const Case& c : cases) {
    ren.view_type_act = c.view;
    stg.HUD_on        = c.hud_on;
    stg.avionics      = c.avionics;
    // A status of 6 means failed. The slots' entries start at 26, so slot 5 uses entry 31; writing
    // 0 in the other cases undoes the failure set by an earlier one.
    flt[0].fail_stat[26 + SLOT] = c.failed ? 6 : 0;
    // Set anew for each case because the previous call has moved it. The half-out case starts at
    // 0.5 and stands at 0.51 after the call, still too little for a symbol.
    HUD_test_set_deploy_ratio(c.ratio);
    hud_slot(SLOT, c.type);
    seen_calls().clear();
    HUD_reg_plot(SLOT);
    EXPECT_EQ(seen_calls().size(), c.drawn ? 1u : 0u) << c.what;
    if (c.drawn) {
      expect_neutral_context(c.what);
      EXPECT_EQ(seen_calls()[0].slot, SLOT) << c.what;
      EXPECT_EQ(seen_calls()[0].type, c.type) << c.what;
    } else {
      // A slot not drawn keeps its own context.
      EXPECT_EQ(ins_type, c.type) << c.what;
      EXPECT_EQ(ins_index, SLOT) << c.what;
    }
  }
}

TEST_F(Hud, SlotContextHasPowerSidesAndLitLayers) {
  hud_slot(SLOT, 488);
  // With the cockpit lights on, a layer uses its lit image if one is loaded. Just layer 0 has one
  // here, so its base becomes 1848, while layers 1 and 3 stay at 647 + 300 = 947 and 647 + 900 =
  // 1547.
  load_clear(1848 + SLOT, 8, 8);  // the lit layer 0 only
  skyc.cockpit_lites_on_priv = 1;
  veh[0].ins_specs[SLOT]     = 3;  // copilot's side, emergency bus
  HUD_reg_plot(SLOT);
  const std::vector<SeenCall> c = calls_named("update_HUD_digits");
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].over[0], 1848);
  EXPECT_EQ(c[0].over[1], 947);
  EXPECT_EQ(c[0].over[3], 1547);
  // The copilot's bit selects side 1 while the slot draws. The check after it wants side 0 again,
  // so the slot's side doesn't leak into whatever draws next.
  EXPECT_EQ(c[0].avio, avio_working(1));
  expect_neutral_context("after the copilot's slot");
}

// An element lands at the centre plus its own offset, here (30, -20). Scrolling by 40 lowers it to
// 400 - 20 - 40 = 340, and 64 extra pixels of width move it right to 512 + 30 + 64 = 606. While a
// weapon is followed, the centre is the window's middle, 1024 / 2 by 768 / 2, and neither scroll
// nor extra width counts.
TEST_F(Hud, SlotsKeepTheirOffsetAboutTheCentreThatFollowsThePanelOrTheWindow) {
  struct Case {
    const char* what;
    float       scroll, extra_sx;
    int         tracked_weapon;
    float       x, y;  // where the element's origin lands
  };
  const Case cases[] = {
      {"inside, not scrolled", 0.0f, 0.0f, -1, CX + 30.0f, CY - 20.0f},
      {"inside, panel scrolled 40", 40.0f, 0.0f, -1, CX + 30.0f, CY - 60.0f},
      {"inside, wide window", 0.0f, 64.0f, -1, CX + 94.0f, CY - 20.0f},
      {"following a weapon: the window's middle", 40.0f, 64.0f, 0, 512.0f + 30.0f, 384.0f - 20.0f},
  };
  for (const Case& c : cases) {
    zoom.Pscroll_pix = c.scroll;
    mnw.extra_sx     = c.extra_sx;
    ren.wpn_to_track = c.tracked_weapon;
    hud_slot(SLOT, 488, 30.0f, -20.0f);
    seen_calls().clear();
    HUD_reg_plot(SLOT);
    ASSERT_EQ(seen_calls().size(), 1u) << c.what;
    EXPECT_FLOAT_EQ(seen_calls()[0].win_x, c.x) << c.what;
    EXPECT_FLOAT_EQ(seen_calls()[0].win_y, c.y) << c.what;
  }
}

// A place no screen has (plug-ins write the layout and the centre): not
// drawn, counted, the neutral context left.
TEST_F(Hud, SlotsOffAnyScreenAreSkipped) {
  struct Case {
    const char* what;
    float       x, ctr_y, size;
  };
  const Case cases[] = {{"huge x", -1.7e38f, CY, 1}, {"centre not a number", CX, NAN, 1}, {"huge scale", CX, CY, 1e30f}};
  for (const Case& c : cases) {
    // In this view a symbol has no other condition to meet, so a missing call can only come from
    // its place or size.
    ren.view_type_act = 1525;
    hud_slot(SLOT, 480);
    // hud_slot writes a normal place first, so the bad values must be stored after it.
    veh[0].ins_x[SLOT] = c.x, veh[0].ins_size[SLOT] = c.size;
    for (float& y : veh[0].HUD_ctr_y) y = c.ctr_y;
    // The counter runs on from case to case and from other tests, so the check is on the increase.
    const int before = HUD_skipped_slots;
    seen_calls().clear();
    HUD_reg_plot(SLOT);
    EXPECT_TRUE(seen_calls().empty()) << c.what;
    EXPECT_EQ(HUD_skipped_slots, before + 1) << c.what;
    // Unlike a slot that fails the view, power or ratio conditions, which keeps its own context,
    // one skipped for its place has already been reset to neutral.
    expect_neutral_context(c.what);
  }
}

// The glass image rows are coloured by their row from the top: drawn at
// half height it shows every row, squeezed, from its top edge down.
TEST_F(Hud, GlassHangsFromItsTopEdgeSqueezedIntoTheDeployedHeight) {
  hud_slot(SLOT, 479);
  hud_slot(SLOT + 1, 479, 0.0f, -150.0f);
  // Green rises by 2 for each image row counted from the bottom, so a pixel tells which row it
  // came from. The blue value, 0x40 or 0x80, tells which of the two glasses drew it.
  load_image(layer_slot(0), 200, 100, [](int, int y) { return (unsigned)(y * 2 + 20) << 8 | 0x40u; });
  load_image(layer_slot(0, SLOT + 1), 200, 100, [](int, int y) { return (unsigned)(y * 2 + 20) << 8 | 0x80u; });
  stg.HUD_on = 0;
  // Switched off, the call multiplies the ratio by 0.98, so the start value is divided by it. That
  // makes the height at drawing time exactly half: 50 of 100.
  HUD_test_set_deploy_ratio(0.5f / 0.98f);  // 0.5 once the call has moved it
  HUD_reg_plot(SLOT);
  EXPECT_NEAR(HUD_test_deploy_ratio(), 0.5f, 1e-6);
  // The quad spans y from CY + 50 (top) down to CY (half of 100).
  const unsigned top = pixel_at((int)CX, (int)CY + 48), bottom = pixel_at((int)CX, (int)CY + 1);
  EXPECT_EQ(top & 0xFF, 0x40u);
  // At half height one screen row covers two image rows, so a sample 2 pixels below the edge reads
  // some 4 or 5 rows down. The tolerance of 6 green steps is 3 rows.
  EXPECT_NEAR((int)(top >> 8 & 0xFF), 2 * 98 + 20, 6) << "the top rows of the image at the top";
  EXPECT_NEAR((int)(bottom >> 8 & 0xFF), 20, 6) << "the bottom rows at half height";
  EXPECT_EQ(pixel_at((int)CX, (int)CY - 2), 0u) << "nothing below the deployed height";
  EXPECT_EQ(pixel_at((int)CX - 102, (int)CY + 25), 0u);
  EXPECT_NE(pixel_at((int)CX - 98, (int)CY + 25), 0u);
  expect_neutral_context("after the glass");
  // A second glass draws as well and moves the ratio once more.
  HUD_reg_plot(SLOT + 1);
  EXPECT_NEAR(HUD_test_deploy_ratio(), 0.49f, 1e-6);
  // The second glass hangs from y = 250 + 50 = 300 and is 49 high, so it ends at 251. The sample
  // at 295 is inside it.
  EXPECT_EQ(pixel_at((int)CX, (int)CY - 150 + 45) & 0xFF, 0x80u);
  // Nothing is drawn in 1525.
  clear_frame();
  ren.view_type_act = 1525;
  HUD_reg_plot(SLOT);
  EXPECT_EQ(pixel_at((int)CX, (int)CY + 48), 0u);
}

TEST_F(Hud, AnotherTypeIsTheFatalAlert) {
  ren.view_type_act = 1525;
  hud_slot(SLOT, 557);
  AlertRecord a = expect_fatal_alert([] { HUD_reg_plot(SLOT); });
  EXPECT_EQ(a.l1, "Bad HUD element type!");
  EXPECT_EQ(a.l2, ins_path[557]);
  EXPECT_EQ(a.l4, "");
  EXPECT_STREQ(a.file, "p_HUD.cpp");
  // File and line are compared exactly, so a change that moves the alert in its source must be
  // followed here.
  EXPECT_EQ(a.line, 177);
  // Out of the catalogue, the number instead of the path.
  hud_slot(SLOT, 5000);
  a = expect_fatal_alert([] { HUD_reg_plot(SLOT); });
  EXPECT_EQ(a.l1, "Bad HUD element type!");
}

// ---------------------------------------------------------------------------
// Digit read-outs
// ---------------------------------------------------------------------------

// The cells of one read-out element, drawn alone, from its first position.
std::vector<Cell> readout_cells(float x, float y, int count) {
  std::vector<Cell> out;
  out.push_back(cell_at(CX + x - 8.0f, CY + y));  // the minus cell's place
  for (int i = 0; i < count; ++i) out.push_back(cell_at(CX + x + 8.0f * i, CY + y));
  return out;
}

// Row n of the digit image serves the decimal place 10^n. So -35 in four places gives the minus
// cell 12, two leading-zero cells in rows 3 and 2, then 3 in row 1 and 5 in row 0. A value with
// more digits than places loses the upper ones: 12345 shows 2345. Mach has the point, cell 10,
// between rows 3 and 2: 0.85 reads as 850 thousandths.
TEST_F(Hud, DigitReadOutsShowTheirValueCells) {
  struct Case {
    const char*       what;
    int               type;
    float             value;
    int               rows;
    float             x, y;
    std::vector<Cell> cells;  // the minus cell's place first
  };
  // The captureless lambda just names the write to the vertical speed; the other types store their
  // values in the switch below.
  auto vs = [](float v) { flt[0].ind_vvi_fpm[0] = v; };
  const Case cases[] = {
      {"0 fpm", 492, 0.0f, 4, -14, -1, {NONE, LZ(3), LZ(2), LZ(1), LZ(0)}},
      {"-35 fpm", 492, -35.0f, 4, -14, -1, {{12, 0}, LZ(3), LZ(2), {3, 1}, {5, 0}}},
      {"12345 fpm", 492, 12345.0f, 4, -14, -1, {NONE, {2, 3}, {3, 2}, {4, 1}, {5, 0}}},
      {"-700 fpm", 492, -700.0f, 4, -14, -1, {{12, 0}, LZ(3), {7, 2}, {0, 1}, {0, 0}}},
      {"12500 fpm", 492, 12500.0f, 4, -14, -1, {NONE, {2, 3}, {5, 2}, {0, 1}, {0, 0}}},
      {"not a number", 492, NAN, 4, -14, -1, {NONE, LZ(3), LZ(2), LZ(1), LZ(0)}},
      {"Mach 0.85", 489, 0.85f, 5, -20, 1, {NONE, LZ(4), LZ(3), {10, 0}, {8, 2}, {5, 1}, {0, 0}}},
      {"Mach 1.25", 489, 1.25f, 5, -20, 1, {NONE, LZ(4), {1, 3}, {10, 0}, {2, 2}, {5, 1}, {0, 0}}},
      {"wind 120 kt", 493, 120.0f, 2, -5, -8, {NONE, {2, 1}, {0, 0}}},
      {"radio altitude 2499 ft", 491, 2499.0f, 4, -16, 0, {NONE, {2, 3}, {4, 2}, {9, 1}, {9, 0}}},
      {"radio altitude 2500 ft", 491, 2500.0f, 4, -16, 0, {NONE, NONE, NONE, NONE, NONE}},
      {"29.92 inches", 490, 29.92f, 4, -16, -1, {NONE, {2, 3}, {9, 2}, {9, 1}, {2, 0}}},
      {"ground speed 140 kt", 488, 140.0f, 4, -10, -4, {NONE, LZ(3), {1, 2}, {4, 1}, {0, 0}}},
      {"decision height 200 ft", 494, 200.0f, 4, -12, -4, {NONE, LZ(3), {2, 2}, {0, 1}, {0, 0}}},
  };
  for (const Case& c : cases) {
    clear_frame();
    hud_slot(SLOT, c.type);
    // The digit image must have as many rows as the read-out has places, because the element finds
    // a row by dividing the image's height.
    load_digits(c.rows);
    switch (c.type) {
      case 492: vs(c.value); break;
      case 489: flt[0].Mach = c.value; break;
      case 493: wind.final_spd_msc = c.value / con.msctokts; break;
      case 491: {
        // The float nearest the height that reads at least the value in feet.
        float h = c.value / con.mtrstoft;
        while ((double)h * con.mtrstoft < c.value) h = std::nextafter(h, INFINITY);
        flt[0].y_agl_mtr = h;
        break;
      }
      case 490: nav.baro_setting_HG[0] = c.value; break;
      // Splitting the speed as 0.6 and -0.8 keeps its length, since 0.36 + 0.64 = 1. Both
      // components must be combined, whatever their signs, to show 140.
      case 488: flt[0].vx = 0.6f * c.value / con.msctokts, flt[0].vz = -0.8f * c.value / con.msctokts; break;
      default: nav.radalt_bug_ft = c.value; break;
    }
    HUD_reg_plot(SLOT);
    // One is taken off because readout_cells adds the minus place itself.
    EXPECT_EQ(readout_cells(c.x, c.y, (int)c.cells.size() - 1), c.cells) << c.what;
  }
}

// 29.92 inches of mercury are about 1013.2 millibars, so the four places show 1, 0, 1, 3. Frame 1
// of the two-frame background goes with that unit.
TEST_F(Hud, AltimeterSettingInMillibarsTakesTheSecondFrame) {
  hud_slot(SLOT, 490);
  load_clear(layer_slot(0), 40, 10);
  load_digits(4);
  con.metric_press          = 1;
  nav.baro_setting_HG[0]    = 29.92f;
  HUD_reg_plot(SLOT);
  const std::vector<PanelOverlayCall> bg = drawn(0, 1);
  ASSERT_EQ(bg.size(), 1u);
  EXPECT_EQ(bg[0].frames, 2.0f);
  EXPECT_EQ(readout_cells(-16, -1, 4), (std::vector<Cell>{NONE, {1, 3}, {0, 2}, {1, 1}, {3, 0}}));
}

// ---------------------------------------------------------------------------
// The attitude element
// ---------------------------------------------------------------------------

class HudHorizon : public Hud {
protected:
  void SetUp() override {
    Hud::SetUp();
    hud_slot(SLOT, 480);
    load_clear(layer_slot(2), 400, 300);
    // The widths are multiples of the frame counts: 35 ladder rungs in layer 0 and 9 symbols in
    // layer 1, each frame 8 wide.
    load_clear(layer_slot(0), 35 * 8, 4);
    load_clear(layer_slot(1), 9 * 8, 8);
    flt[0].cos_phi = 1.0f;
    flt[0].vz_acf_axis = 0.0f;
    veh[0].stall_warn_aoa = 15.0f;
  }
  // Fails unless the rung was drawn exactly once, then returns a default record instead of
  // indexing an empty list, so the rest of the case still runs.
  static PanelOverlayCall rung(int i) {
    const std::vector<PanelOverlayCall> r = drawn(0, i);
    EXPECT_EQ(r.size(), 1u) << "rung " << i;
    return r.empty() ? PanelOverlayCall{} : r[0];
  }
  static PanelOverlayCall symbol(int frame) {
    const std::vector<PanelOverlayCall> r = drawn(1, frame);
    EXPECT_EQ(r.size(), 1u) << "symbol " << frame;
    // NaN fails every EXPECT_NEAR, so a missing symbol can't pass a check whose expected place
    // happens to be 0.
    return r.empty() ? PanelOverlayCall{NAN, NAN, NAN, -1, 0, 0, 0, 0} : r[0];
  }
  // Sets the bank both as an angle and as its sine and cosine, so the three always agree. Setting
  // one alone would turn the ladder and its rungs by different amounts.
  void set_attitude(float the, float phi, float psi) {
    flt[0].ind_the_deg[2] = the, flt[0].ind_phi_deg[2] = phi, flt[0].ind_psi_mag[2] = psi;
    flt[0].sin_phi = std::sin(phi * con.degtorad), flt[0].cos_phi = std::cos(phi * con.degtorad);
  }
};

TEST_F(HudHorizon, ProjectionScaleAndTheLadder) {
  // The scale is the window's half width, 512, times the tangent: with a 90 degree field, 45
  // degrees reaches the edge. So 512 x tan 5 = 44.8 and 512 x tan 10 = 90.3, which is a little
  // more than double.
  EXPECT_NEAR(HUD_angle_units(5.0f), 44.8f, 0.05f);
  EXPECT_NEAR(HUD_angle_units(10.0f), 90.3f, 0.05f);
  EXPECT_FLOAT_EQ(HUD_angle_units(-30.0f), -HUD_angle_units(30.0f));
  struct Case {
    const char* what;
    float       the, phi;
    int         frame;
    float       x, y, angle;
  };
  // Frame i is the rung at 85 - 5i degrees, so 17 is the horizon and 34 is -85. A rung stands at
  // P(rung - pitch), with the angle held to 89 degrees: at pitch 10 the -85 rung would need -95,
  // so it stays at -P(89). Bank b then turns the point to (-sin b, cos b) times that distance, and
  // the rung's angle is 90 - b.
  const float P5 = HUD_angle_units(5), P10 = HUD_angle_units(10), P20 = HUD_angle_units(20), P89 = HUD_angle_units(89);
  const Case cases[] = {
      {"level: horizon", 0, 0, 17, 0, 0, 90},
      {"level: +5", 0, 0, 16, 0, P5, 90},
      {"pitch 10: horizon", 10, 0, 17, 0, -P10, 90},
      {"pitch 10: -10", 10, 0, 19, 0, -P20, 90},
      {"pitch 10: +85", 10, 0, 0, 0, HUD_angle_units(75), 90},
      {"pitch 10: -85 piles up", 10, 0, 34, 0, -P89, 90},
      {"bank 30: horizon", 0, 30, 17, 0, 0, 60},
      {"bank 30: +10", 0, 30, 15, -0.5f * P10, 0.8660254f * P10, 60},
      {"bank 30: -20", 0, 30, 21, 0.5f * P20, -0.8660254f * P20, 60},
  };
  for (const Case& c : cases) {
    clear_frame();
    set_attitude(c.the, c.phi, 0.0f);
    HUD_reg_plot(SLOT);
    EXPECT_EQ(drawn(0, c.frame).size(), 1u) << c.what;
    const PanelOverlayCall r = rung(c.frame);
    EXPECT_NEAR(r.x, c.x, 0.01f) << c.what;
    EXPECT_NEAR(r.y, c.y, 0.01f) << c.what;
    EXPECT_NEAR(r.angle, c.angle, 1e-4f) << c.what;
    EXPECT_EQ(r.frames, 35.0f) << c.what;
    EXPECT_EQ(r.rotate, 1) << c.what;
    EXPECT_EQ(r.lit, 1) << c.what;
  }
  // A look down lifts the reference: the boresight sits P(-L) off.
  clear_frame();
  set_attitude(0, 0, 0);
  zoom.Pact_lookdown = 10.0f;
  HUD_reg_plot(SLOT);
  EXPECT_NEAR(rung(17).y, -P10, 0.01f);
  EXPECT_NEAR(symbol(0).y, -P10, 0.01f);
}

TEST_F(HudHorizon, SymbolsAtRestAndTheNavigationSources) {
  set_attitude(0, 0, 0);
  // Forward speed is 0 here, and the expected angles are atan(0.2) and atan(-0.1): the divisor is
  // held at 1, so a standing aircraft doesn't divide by zero.
  flt[0].vx_acf_axis = 0.2f, flt[0].vy_acf_axis = -0.1f;
  flt[0].alpha = 5.0f;  // at rest its term is 0
  flt[0].ind_slip_deg = 2.0f;
  // The first custom value moves these symbols sideways and the second vertically, so the slip
  // mark is at x = 10 - P(2), y = -60.
  cus_dat_1[480] = 10.0f, cus_dat_2[480] = -60.0f;
  HUD_reg_plot(SLOT);
  const float deg = 180.0f / (float)M_PI;
  EXPECT_NEAR(symbol(1).x, HUD_angle_units(std::atan(0.2f) * deg), 0.01f);
  EXPECT_NEAR(symbol(1).y, HUD_angle_units(std::atan(-0.1f) * deg), 0.01f);
  EXPECT_EQ(symbol(1).angle, 90.0f);
  EXPECT_NEAR(symbol(7).y, HUD_angle_units(15.0f), 0.01f) << "stall margin at rest";
  EXPECT_NEAR(symbol(5).x, 10.0f, 1e-4f);
  EXPECT_NEAR(symbol(6).x, 10.0f - HUD_angle_units(2.0f), 0.01f);
  EXPECT_NEAR(symbol(6).y, -60.0f, 0.01f);
  // The centre image comes before the symbols.
  ASSERT_FALSE(drawn(2, 0).empty());

  struct Case {
    const char* what;
    int         sel, nav_type;
    bool        lateral, vertical;
    float       h;
  };
  // A dot is 10 units. Lateral deviation keeps its sign, so -2 dots give -20, while vertical is
  // reversed, so -0.5 dot gives +5. The vertical bar needs nav type 4; GPS reads entry 4 of the
  // arrays and has no vertical bar, even with a deviation stored there.
  const Case cases[] = {
      {"NAV1 on a VOR", 0, 3, true, false, 10.0f},
      {"NAV1 on an ILS", 0, 4, true, true, 10.0f},
      {"NAV1 receiving nothing", 0, 0, false, false, 0},
      {"GPS", 2, 0, true, false, -20.0f},
  };
  for (const Case& c : cases) {
    clear_frame();
    nav.HSI_sel[0]     = c.sel;
    nav.nav_type[0]    = c.nav_type;
    nav.hdef_dots[0][0] = 1.0f, nav.vdef_dots[0][0] = -0.5f;
    nav.hdef_dots[4][0] = -2.0f, nav.vdef_dots[4][0] = 1.0f;
    HUD_reg_plot(SLOT);
    EXPECT_EQ(drawn(1, 3).size(), c.lateral ? 1u : 0u) << c.what;
    EXPECT_EQ(drawn(1, 4).size(), c.vertical ? 1u : 0u) << c.what;
    // ASSERT_ isn't used for the count, so the list may be empty here and must be tested before it
    // is indexed.
    if (c.lateral && !drawn(1, 3).empty()) EXPECT_NEAR(drawn(1, 3)[0].x, c.h, 1e-4f) << c.what;
    if (c.vertical && !drawn(1, 4).empty()) EXPECT_NEAR(drawn(1, 4)[0].y, 5.0f, 1e-4f) << c.what;
  }
}

// With the reference failed, nothing but frame 8 of the symbol layer may appear: no ladder, no
// clip background and no turn.
TEST_F(HudHorizon, FailedReferenceShowsTheFlagAlone) {
  flt[0].fail_stat[9] = 6;
  HUD_reg_plot(SLOT);
  ASSERT_EQ(overlays().size(), 1u);
  EXPECT_EQ(overlays()[0].layer, 1);
  EXPECT_EQ(overlays()[0].frame, 8);
  EXPECT_EQ(overlays()[0].rotate, 0);
}

// An element part is left out if a value that places it isn't finite: pitch for the rungs,
// velocity for symbol 1, slip for symbol 6. Parts that don't use those values are still drawn, and
// no bad coordinate reaches the overlay call.
TEST_F(HudHorizon, NonFiniteAttitudeOrVelocitySkipsWhatItPlaces) {
  set_attitude(NAN, 0, INFINITY);
  flt[0].vx_acf_axis = NAN;
  flt[0].ind_slip_deg = INFINITY;
  HUD_reg_plot(SLOT);
  for (int i = 0; i < 35; ++i) EXPECT_TRUE(drawn(0, i).empty()) << i;
  EXPECT_TRUE(drawn(1, 1).empty());
  EXPECT_TRUE(drawn(1, 6).empty());
  EXPECT_EQ(drawn(1, 0).size(), 1u) << "the boresight needs none of them";
  for (const PanelOverlayCall& c : overlays()) EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
}

// A calibration value pushes out one edge and leaves the opposite one where it was. So -20 moves
// the left edge from 312 to 292, and +20 moves the right one from 712 to 732; both make the window
// 420 wide. In the same way +10 raises the top edge.
TEST_F(HudHorizon, ClipWindowWidensByTheCalibration) {
  struct Case {
    float c3, c4;
    int   x, y, w, h;
  };
  // Layer 2 is 400 x 300 about the centre.
  const Case cases[] = {
      {0, 0, (int)CX - 200, (int)CY - 150, 400, 300},
      {-20, 0, (int)CX - 220, (int)CY - 150, 420, 300},
      {20, 10, (int)CX - 200, (int)CY - 150, 420, 310},
  };
  for (const Case& c : cases) {
    clear_frame();
    cus_dat_3[480] = c.c3, cus_dat_4[480] = c.c4;
    HUD_reg_plot(SLOT);
    ASSERT_FALSE(clips().empty());
    EXPECT_EQ(clips()[0], (std::array<int, 4>{c.x, c.y, c.w, c.h})) << c.c3 << ", " << c.c4;
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  }
}

// The marks: a tick every 5 degrees, the label of tens every 10, drawn at
// P(d) along the horizon and 5 units above it (level, so no turn).
TEST_F(HudHorizon, HeadingMarksAndTheirLabels) {
  load_digits(2);
  struct Case {
    const char* what;
    float       psi;
    float       d;            // the mark's offset, degrees
    Cell        tens, units;  // NONE: no label
  };
  const Case cases[] = {
      {"360 at heading 355", 355, 5, {3, 1}, {6, 0}},
      {"5 at heading 355: tick only", 355, 10, NONE, NONE},
      {"10 at heading 355", 355, 15, {14, 1}, {1, 0}},
      {"90 at heading 95", 95, -5, {14, 1}, {9, 0}},
      {"a heading of 1e30 ends", 1e30f, 1000, NONE, NONE},
  };
  for (const Case& c : cases) {
    clear_frame();
    set_attitude(0, 0, c.psi);
    HUD_reg_plot(SLOT);
    // At 1e30 a float can't represent a step of 5 degrees, so a loop that counts marks by adding 5
    // would never advance. Reaching this line is the whole check; the offset of 1000 merely marks
    // the case.
    if (c.d > 360) continue;  // it returned
    const float kx = CX + HUD_angle_units(c.d), ky = CY + 5.0f;
    // Label cells at -3 and +5, the tick at -1 (drawn over the label's middle).
    if (!(c.tens == NONE)) {
      // The tick covers the label from kx - 1 to kx + 7. cell_at adds 4 to 'left', so the shifted
      // arguments sample at kx - 2 and kx + 12, where the two label cells show on either side of
      // it.
      EXPECT_EQ(cell_at(kx - 3.0f - 3.0f, ky), c.tens) << c.what;  // its left texels
      EXPECT_EQ(cell_at(kx + 5.0f + 3.0f, ky), c.units) << c.what;
    } else {
      EXPECT_EQ(cell_at(kx - 3.0f - 3.0f, ky), NONE) << c.what;
    }
    EXPECT_EQ(cell_at(kx - 1.0f, ky), (Cell{15, 0})) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Read-outs and indicators
// ---------------------------------------------------------------------------

TEST_F(Hud, TapesDrawTheirValueInTheWindow) {
  struct Case {
    const char* what;
    int         type, kts;
    float       speed, alt;
    float       value;
  };
  const Case cases[] = {
      {"140 kt", 481, 1, 140.0f, 0, 140.0f},
      {"100 kt in mph", 481, 0, 100.0f, 0, 115.08f},
      {"1,500 ft", 482, 1, 0, 1500.0f, 1500.0f},
      {"850 ft", 482, 1, 0, 850.0f, 850.0f},
      {"-200 ft", 482, 1, 0, -200.0f, -200.0f},
  };
  for (const Case& c : cases) {
    clear_frame();
    hud_slot(SLOT, c.type);
    load_clear(layer_slot(0), 64, 56);
    load_clear(layer_slot(2), 64, 200);
    // Zero switches the airspeed to miles per hour: 100 knots times 1.1508 gives 115.08. The
    // altitude cases aren't affected by it.
    veh[0].asi_is_kts = c.kts;
    flt[0].ind_v_kts[0] = c.speed;
    flt[0].ind_h_ft[0]  = c.alt;
    HUD_reg_plot(SLOT);
    const std::vector<SeenCall> s = calls_named(c.type == 481 ? "update_HUD_airspeed" : "update_HUD_altitude");
    ASSERT_EQ(s.size(), 1u) << c.what;
    EXPECT_NEAR(s[0].value, c.value, 0.05f) << c.what;
    // The background first, and the clip ended.
    ASSERT_FALSE(overlays().empty()) << c.what;
    EXPECT_EQ(overlays()[0].layer, 2) << c.what;
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << c.what;
  }
}

TEST_F(Hud, DeviationScalesMarkersWindAndSource) {
  // Lateral: 2.5 dots on a scale 100 wide put the mark 52 right.
  hud_slot(SLOT, 485);
  load_clear(layer_slot(0), 100, 10);
  load_clear(layer_slot(1), 4, 10);
  // Full deflection, 2.5 dots, puts the mark at 52, so a dot is 20.8. The vertical scale below
  // uses the same factor with the sign reversed: -1.25 dots give +26.
  nav.nav_type[0] = 3, nav.hdef_dots[0][0] = 2.5f;
  HUD_reg_plot(SLOT);
  ASSERT_EQ(drawn(1, 0).size(), 1u);
  EXPECT_NEAR(drawn(1, 0)[0].x, 52.0f, 1e-3f);
  clear_frame();
  nav.nav_type[0] = 0;
  HUD_reg_plot(SLOT);
  EXPECT_TRUE(overlays().empty()) << "NAV1 receiving nothing: no scale";

  // Vertical: only on a localiser with its glideslope.
  hud_slot(SLOT, 486);
  load_clear(layer_slot(0), 10, 100);
  nav.vdef_dots[0][0] = -1.25f;
  for (int type : {3, 4}) {
    clear_frame();
    nav.nav_type[0] = type;
    HUD_reg_plot(SLOT);
    EXPECT_EQ(drawn(1, 0).size(), type == 4 ? 1u : 0u);
    if (type == 4 && !drawn(1, 0).empty()) EXPECT_NEAR(drawn(1, 0)[0].y, 26.0f, 1e-3f);
  }

  // Wind: the arrow turns by its direction off the nose from 1 m/s up.
  hud_slot(SLOT, 493);
  // The direction off the nose is 270 - 95 = 175 degrees. It is multiplied by the airspeed, capped
  // at 1 m/s, so the arrow points to 0 at rest, 87.5 at 0.5 m/s and 175 from 1 m/s on.
  wind.final_dir_true = 270.0f, wind.final_spd_msc = 10.0f;
  flt[0].psi = 95.0f;
  for (float av : {0.0f, 0.5f, 60.0f}) {
    clear_frame();
    flt[0].AV_msc = av;
    HUD_reg_plot(SLOT);
    ASSERT_EQ(drawn(1, 0).size(), 1u);
    EXPECT_NEAR(drawn(1, 0)[0].angle, 175.0f * std::fmin(av, 1.0f), 1e-3f) << av;
    EXPECT_EQ(drawn(1, 0)[0].y, 8.0f);
  }

  // Marker lights: only the lit one.
  for (int type : {495, 496, 497}) {
    clear_frame();
    hud_slot(SLOT, type);
    // All three are cleared first, since the light set by the previous type would otherwise still
    // be on.
    nav.OM_lit = nav.MM_lit = nav.IM_lit = 0;
    HUD_reg_plot(SLOT);
    EXPECT_TRUE(overlays().empty()) << type;
    (type == 495 ? nav.OM_lit : type == 496 ? nav.MM_lit : nav.IM_lit) = 1;
    HUD_reg_plot(SLOT);
    EXPECT_EQ(drawn(0, 0).size(), 1u) << type;
  }

  // The source annunciation.
  struct Case {
    int sel, nav0, nav1, frame;
  };
  // The frame is the selected receiver's number, plus 2 if that receiver has nav type 4. GPS takes
  // frame 4 whatever the receivers get, which is why both are set to 4 in the last case.
  const Case cases[] = {{0, 3, 0, 0}, {1, 0, 3, 1}, {0, 4, 0, 2}, {1, 0, 4, 3}, {2, 4, 4, 4}};
  hud_slot(SLOT, 498);
  load_clear(layer_slot(0), 50, 10);
  for (const Case& c : cases) {
    clear_frame();
    nav.HSI_sel[0] = c.sel, nav.nav_type[0] = c.nav0, nav.nav_type[1] = c.nav1;
    HUD_reg_plot(SLOT);
    ASSERT_EQ(overlays().size(), 1u) << c.sel;
    EXPECT_EQ(overlays()[0].frame, c.frame) << c.sel << " " << c.nav0 << " " << c.nav1;
    EXPECT_EQ(overlays()[0].frames, 5.0f);
  }
}

TEST_F(Hud, HsiAndTrendGoToTheGlassDrawers) {
  for (int type : {483, 484, 487}) {
    clear_frame();
    hud_slot(SLOT, type);
    HUD_reg_plot(SLOT);
    ASSERT_EQ(seen_calls().size(), 1u) << type;
    EXPECT_EQ(seen_calls()[0].name, type == 487 ? "update_glass_ASI_trend" : "update_glass_HSI");
    EXPECT_EQ(seen_calls()[0].type, type);
  }
}

// ---------------------------------------------------------------------------
// Guidance boxes
// ---------------------------------------------------------------------------

// One land airport with one runway heading north (psi_true 0, toward -z),
// its first end at the origin, 3000 m long, 45 m wide.
class HudHoops : public Hud {
protected:
  void SetUp() override {
    Hud::SetUp();
    ren.view_type_act = 1525;
    saved_max_        = apt_lcl_max;
    saved_first_      = apt_lcl_to_wrl[0];
    vec_apt.assign(1, vec_apt_struct{});
    vec_apt[0].apt_type = 1;
    vec_rwy_struct r{};
    r.psi_true = 0.0f;
    // The name is three characters with no terminator, so it is copied by size.
    std::memcpy(r.num_str, "36 ", 3);
    r.geo_ind = 0;
    vec_apt[0].rwy.assign(1, r);
    vec_rwy_geo.assign(1, vec_rwy_geo_struct{});
    vec_rwy_pol_struct F{}, E{};
    const float f[2][3] = {{-22.5f, 0.0f, 0.0f}, {22.5f, 0.0f, 0.0f}};
    const float e[2][3] = {{-22.5f, 0.0f, -3000.0f}, {22.5f, 0.0f, -3000.0f}};
    std::memcpy(F.xyz, f, sizeof f), std::memcpy(E.xyz, e, sizeof e);
    // Each end is a pair of corners, left then right, and the two pairs make the outline's four
    // corners.
    vec_rwy_geo[0].vec_rwy_pol = {F, E};
    apt_lcl_to_wrl[0] = 0;
    // This is the last valid index, not a count: 0 means one local airport.
    apt_lcl_max       = 0;
    // The viewer on a 3 nm final, looking north.
    ren.view_xyz[0] = 0.0f, ren.view_xyz[1] = 300.0f, ren.view_xyz[2] = 3.0f * con.nmtomtrs;
    ren.final_psi   = 0.0f;
  }
  void TearDown() override {
    vec_apt.clear();
    vec_rwy_geo.clear();
    apt_lcl_max       = saved_max_;
    apt_lcl_to_wrl[0] = saved_first_;
    Hud::TearDown();
  }
  // A camera seeing everything from straight above: window x from world x,
  // window y from -z, 100 km across.
  static void top_down() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-50000, 50000, -50000, 50000, -100000, 100000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The turn maps (x, y, z) to (x, -z, y), so height becomes depth and fits easily in the 100 km
    // range. GL clips nothing at these distances, so the line counts show just what the drawing
    // code itself left out.
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
  }
  // The pilot's camera 3000 m behind the last box, looking at the threshold.
  static void pilot_view() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 0.4142 is tan 22.5, half of 45 degrees, and 0.5524 is that times 4 / 3, the window's shape.
    glFrustum(-0.5524, 0.5524, -0.4142, 0.4142, 1.0, 100000.0);  // 45 degrees high
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(2.0f, 1.0f, 0.0f, 0.0f);
    // The eye is 300 m up at z = 2.9 x 1852 + 3000 = 8370.8, and the 2 degree turn above tips the
    // view down toward the runway.
    glTranslatef(0.0f, -300.0f, -(2.9f * 1852.0f + 3000.0f));
  }
  // Feedback mode returns transformed vertices in place of pixels, so lines can be counted and
  // located exactly, even where they overlap.
  static Feedback feedback() {
    Feedback fb;
    fb.begin();
    HUD_HOOPS_plot();
    fb.end();
    return fb;
  }
  int     saved_max_ = -1, saved_first_ = 0;
};

// The outline has 4 lines and the boxes of one end have 45, so a runway shown whole gives 94. An
// end has boxes within 12 nautical miles: at 11 the near end qualifies, but the far one is 3000 m,
// or 1.62 miles, further, at 12.62.
TEST_F(HudHoops, WhatIsOutlinedAndBoxed) {
  struct Case {
    const char* what;
    int         apt_type;
    const char* num;
    int         geo_ind;
    float       view_z, view_psi;
    int         lines;
  };
  const float nm = con.nmtomtrs;
  const Case  cases[] = {
      {"3 nm final: outline and both ends' boxes", 1, "36 ", 0, 3 * nm, 0, 4 + 2 * 45},
      {"looking away: behind the viewer", 1, "36 ", 0, 3 * nm, 180, 0},
      {"octant 1 at heading 10", 1, "36 ", 0, 3 * nm, 10, 94},
      {"20 nm out: outline, the far end beyond 12 nm", 1, "36 ", 0, 20 * nm, 0, 4},
      {"11 nm out: the near end's boxes only", 1, "36 ", 0, 11 * nm, 0, 4 + 45},
      {"seaplane base", 16, "36 ", 0, 3 * nm, 0, 0},
      {"heliport", 17, "36 ", 0, 3 * nm, 0, 0},
      {"taxiway", 1, "xA ", 0, 3 * nm, 0, 0},
      {"geometry index outside the table", 1, "36 ", 7, 3 * nm, 0, 0},
  };
  top_down();
  for (const Case& c : cases) {
    vec_apt[0].apt_type = (uint8_t)c.apt_type;
    std::memcpy(vec_apt[0].rwy[0].num_str, c.num, 3);
    vec_apt[0].rwy[0].geo_ind = c.geo_ind;
    ren.view_xyz[2]           = c.view_z;
    ren.final_psi             = c.view_psi;
    const Feedback fb         = feedback();
    EXPECT_EQ(fb.lines, c.lines) << c.what;
  }
  // One end inside the area, the other behind the viewer: still whole.
  ren.view_xyz[2] = -1000.0f, ren.final_psi = 0.0f;
  // The table's last case left an index outside the geometry table, so the runway has to be made
  // valid again. From z = -1000 looking north, the end at -3000 is ahead and the one at 0 is
  // behind.
  vec_apt[0].apt_type = 1, std::memcpy(vec_apt[0].rwy[0].num_str, "36 ", 3), vec_apt[0].rwy[0].geo_ind = 0;
  EXPECT_EQ(feedback().lines, 94) << "the first end inside only";
}

TEST_F(HudHoops, FirstAndLastBoxesStandWhereThePartPutsThem) {
  pilot_view();
  const Feedback fb = feedback();
  ASSERT_GT(fb.lines, 0);
  double mv[16], pr[16];
  int    vp[4];
  // Read after the drawing, so these are the matrices and viewport still in force, and the
  // reference points go through the same transform as the boxes.
  glGetDoublev(GL_MODELVIEW_MATRIX, mv), glGetDoublev(GL_PROJECTION_MATRIX, pr), glGetIntegerv(GL_VIEWPORT, vp);
  // As the GL projects a point: both matrices (column-major), the
  // perspective divide, the viewport.
  auto project = [&](double x, double y, double z, double* wx, double* wy) {
    const double in[4] = {x, y, z, 1.0};
    double       eye[4], clip[4];
    for (int r = 0; r < 4; ++r) eye[r] = mv[r] * in[0] + mv[4 + r] * in[1] + mv[8 + r] * in[2] + mv[12 + r] * in[3];
    for (int r = 0; r < 4; ++r)
      clip[r] = pr[r] * eye[0] + pr[4 + r] * eye[1] + pr[8 + r] * eye[2] + pr[12 + r] * eye[3];
    // A point with w of 0 or less is behind the eye, and dividing by it would give a mirrored or
    // infinite place.
    if (!(clip[3] > 0.0)) return false;
    *wx = vp[0] + vp[2] * (clip[0] / clip[3] + 1.0) / 2.0;
    *wy = vp[1] + vp[3] * (clip[1] / clip[3] + 1.0) / 2.0;
    return true;
  };
  // The first end's boxes (h = 0): along +z from the threshold.
  struct Box {
    double d_nm, w, y, fade;
  };
  // With d in metres, the centre's height is 0.05 d, the size w is 0.01 d but at least 10, and the
  // fade is 1 - miles / 3. At 2.9 miles d is 5370.8, which gives 268.54, 53.708 and 0.033; at 0.1
  // miles 0.01 d is 1.852, so w is held at 10.
  const Box boxes[] = {{0.1, 10.0, 9.26, 0.967}, {2.9, 53.708, 268.54, 0.033}};
  for (const Box& b : boxes) {
    const double d = b.d_nm * 1852.0;
    // A box is 4w wide about the centre line, and its floor lies w below its centre.
    const double x1 = -2 * b.w, x2 = 2 * b.w, z = d, floor = b.y - b.w;
    double       a[2], e[2];
    ASSERT_TRUE(project(x1, floor, z, &a[0], &a[1]));
    ASSERT_TRUE(project(x2, floor, z, &e[0], &e[1]));
    bool found = false;
    for (int i = 0; i < fb.lines && !found; ++i) {
      const FeedbackVertex& p = fb.vertices[(size_t)fb.line_first[(size_t)i]];
      const FeedbackVertex& q = fb.vertices[(size_t)fb.line_first[(size_t)i] + 1];
      // Two pixels of tolerance in each coordinate. The line must run from the left corner to the
      // right one; drawn the other way it wouldn't match.
      if (std::fabs(p.x - a[0]) <= 2 && std::fabs(p.y - a[1]) <= 2 && std::fabs(q.x - e[0]) <= 2 &&
          std::fabs(q.y - e[1]) <= 2) {
        found = true;
        EXPECT_NEAR(p.g, 0.75f, 0.01f) << b.d_nm;
        EXPECT_NEAR(p.a, b.fade, 0.01f) << b.d_nm;
      }
    }
    EXPECT_TRUE(found) << "floor of the box at " << b.d_nm << " nm: (" << a[0] << ", " << a[1] << ") to (" << e[0]
                       << ", " << e[1] << ")";
  }
}

TEST_F(HudHoops, ForwardViewClipsToTheDisplayField) {
  top_down();
  // Both scales are 1, so the display's half sizes count directly in pixels.
  ins_size         = 1.0f;
  veh[0].HUD_del_x = 100.0f, veh[0].HUD_del_y = 80.0f;
  mnw.xy_scale_coc = 1.0f;
  // An unlikely box put in beforehand, so a clip set by the first drawing would show as a change.
  glScissor(1, 2, 3, 4);
  ren.view_type_act = 1525;
  HUD_HOOPS_plot();
  std::array<int, 4> box{};
  glGetIntegerv(GL_SCISSOR_BOX, box.data());
  EXPECT_EQ(box, (std::array<int, 4>{1, 2, 3, 4})) << "no clip in 1525";
  ren.view_type_act = 1500;
  zoom.Pscroll_pix  = 40.0f;
  HUD_HOOPS_plot();
  glGetIntegerv(GL_SCISSOR_BOX, box.data());
  // The half sizes 100 and 80 about the scrolled centre, (512, 360), give a corner at (412, 280)
  // and a size of 200 x 160. The box can still be read after the test is switched off, because GL
  // keeps it.
  EXPECT_EQ(box, (std::array<int, 4>{(int)CX - 100, (int)(CY - 40) - 80, 200, 160}));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

// Every element of the display and the boxes of a runway, frame after
// frame, once warm: no heap.
TEST_F(HudHoops, ElementsAndBoxesTouchNoHeap) {
  // Twenty slots take the types 479 to 498 in turn, so the run covers the glass, the attitude
  // element, the tapes, the read-outs and the indicators.
  for (int s = 0; s < 20; ++s) hud_slot(s, 479 + s, 8.0f * s, 0.0f);
  for (int L = 0; L < 4; ++L)
    for (int s = 0; s < 20; ++s) load_clear(layer_slot(L, s), 32, 32);
  // These values open the branches that would otherwise return early, such as the glideslope scale
  // and the outer marker's light.
  flt[0].ind_v_kts[0] = 140, flt[0].ind_h_ft[0] = 1500, nav.nav_type[0] = 4, nav.OM_lit = 1;
  top_down();
  // Both recorders append to vectors, so their own allocations would be counted as the display's.
  PANEL_test_record_bind(nullptr);  // the fixture's recorder keeps names
  PANEL_test_overlay_bind(nullptr);
  const auto frame = [] {
    for (int s = 0; s < 20; ++s) HUD_reg_plot(s);
    HUD_HOOPS_plot();
  };
  // The warm-up lets one-time allocations happen before counting starts, so the limit of 0 applies
  // to the frames that follow.
  EXPECT_EQ(allocations_after_warmup(frame), 0);
}

}  // namespace hud_test
