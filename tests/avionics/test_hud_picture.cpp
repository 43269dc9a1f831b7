// test_hud_picture.cpp -- the airliner's head-up display with the
// generated art, as the overlay pass draws it (the glass, then the
// elements in slot order) over a plain sky and sea split at the display's
// centre row: two flight states, view 1525 and a half-deployed glass,
// written as pictures for a person to look at (hud_*.png in the build
// folder), and the attitude element's rungs found where the projection
// puts them.

#include <cmath>
#include <string>
#include <vector>

#include "avionics/p_hud.h"
#include "flightmodel/wind.h"
#include "panel/panel_test_support.h"

namespace hud_picture_test {

// The airliner's row hud (tools/aircraft/panel_layout.txt): slot, type,
// centre, scale.
struct HudSlot {
  int   slot, type;
  float x, y, scale;
};
constexpr HudSlot HUD_ROW[] = {
    {124, 479, 512, 560, 1}, {125, 480, 512, 560, 1},   {126, 481, 362, 560, 1}, {127, 482, 662, 560, 1},
    {128, 483, 512, 474, 0.5f}, {129, 484, 512, 668, 1}, {130, 485, 512, 508, 1}, {131, 486, 712, 560, 1},
    {132, 487, 378, 560, 1}, {133, 488, 342, 466, 1},   {134, 489, 342, 668, 1}, {135, 490, 682, 466, 1},
    {136, 491, 682, 476, 1}, {137, 492, 682, 668, 1},   {138, 493, 342, 490, 1}, {139, 494, 682, 494, 1},
    {140, 495, 628, 640, 1}, {141, 496, 628, 622, 1},   {142, 497, 628, 604, 1}, {143, 498, 428, 664, 1}};
constexpr float    CX = 512, CY = 560;  // the display's centre (HUD_ctr_x, HUD_ctr_y of airliner.acfd)
constexpr unsigned SKY = 0x5080C0, SEA = 0x204060;

unsigned px_at(const std::vector<uint8_t>& px, int x, int y) {
  const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
  return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
}
// The symbology's green: green well above red and blue.
bool green(unsigned c) {
  const int r = (int)(c >> 16 & 255), g = (int)(c >> 8 & 255), b = (int)(c & 255);
  return g > 150 && g > r + 60 && g > b + 60;
}
// Whether any pixel within 'r' of (x, y) is green.
bool green_near(const std::vector<uint8_t>& px, float x, float y, int r) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (green(px_at(px, (int)std::lround(x) + dx, (int)std::lround(y) + dy))) return true;
  return false;
}
// The rows in [y0, y1] of column x that are green.
std::vector<int> green_rows(const std::vector<uint8_t>& px, int x, int y0, int y1) {
  std::vector<int> out;
  for (int y = y0; y <= y1; ++y)
    if (green(px_at(px, x, y))) out.push_back(y);
  return out;
}

class HudPicture : public PanelArtGL {
protected:
  void SetUp() override {
    PanelArtGL::SetUp();
    if (!art_ready()) return;
    for (const HudSlot& s : HUD_ROW) {
      place(s.slot, s.type, s.x, s.y, s.scale);
      load_overlay_art(s.slot, s.type);
    }
    veh[0].HUD_ctr_x = CX;
    for (float& y : veh[0].HUD_ctr_y) y = CY;
    veh[0].asi_is_kts = 1, veh[0].stall_warn_aoa = 12, veh[0].num_engines = 1;
    if (!flt[0].engn.empty()) flt[0].engn[0].bat_volt = 1.0f;
    stg.battery = stg.avionics = stg.HUD_on = 1;
    ren.FOV = 90, ren.hud_brt = 1, ren.current_alpha = 1;
    mnw.x_res_now = 1024, mnw.y_res_now = 768;
    HUD_test_set_deploy_ratio(1.0f);
    saved_wind_ = wind;
  }
  void TearDown() override {
    HUD_test_set_deploy_ratio(0.0f);
    wind = saved_wind_;
    PanelArtGL::TearDown();
  }
  // Level at 1,500 ft and 140 kt, heading 355 on the ILS of NAV 1, one dot
  // right and half a dot low, over the outer marker.
  static void state_a() {
    for (int g = 0; g < 4; ++g) flt[0].ind_the_deg[g] = 0, flt[0].ind_phi_deg[g] = 0, flt[0].ind_psi_mag[g] = 355;
    flt[0].sin_phi = 0, flt[0].cos_phi = 1;
    flt[0].ind_v_kts[0] = 140, flt[0].ind_h_ft[0] = 1500, flt[0].ind_vvi_fpm[0] = 0, flt[0].y_agl_mtr = 457;
    flt[0].AV_msc = flt[0].V_msc = 72, flt[0].vz_acf_axis = -72, flt[0].vx = 0, flt[0].vz = -72, flt[0].Mach = 0.21f;
    nav.baro_setting_HG[0] = 29.92f, nav.HSI_sel[0] = 0, nav.nav_type[0] = 4;
    nav.hdef_dots[0][0] = 1, nav.vdef_dots[0][0] = -0.5f, nav.OM_lit = 1, nav.radalt_bug_ft = 200;
    wind.final_spd_msc = 0, wind.final_dir_true = 0;
  }
  // Pitch 10 up, banked 30 right, heading 095, slipping 2 degrees, 700 fpm
  // down, the wind 20 kt from 270, the GPS the source.
  static void state_b() {
    for (int g = 0; g < 4; ++g) flt[0].ind_the_deg[g] = 10, flt[0].ind_phi_deg[g] = 30, flt[0].ind_psi_mag[g] = 95;
    flt[0].sin_phi = 0.5f, flt[0].cos_phi = 0.8660254f, flt[0].psi = 95;
    flt[0].ind_slip_deg = 2, flt[0].ind_vvi_fpm[0] = -700;
    wind.final_spd_msc = 20 / con.msctokts, wind.final_dir_true = 270;
    nav.HSI_sel[0] = 2, nav.OM_lit = 0, nav.hdef_dots[4][0] = -0.5f;
  }
  // One overlay pass: sky over the display's centre row, sea under it, then
  // the glass and the elements.
  static std::vector<uint8_t> draw() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    OGL_setstate(1, 0, 3, 4, 9, 11);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    for (int half = 0; half < 2; ++half) {
      const unsigned c = half ? SKY : SEA;
      glColor3ub((GLubyte)(c >> 16), (GLubyte)(c >> 8), (GLubyte)c);
      const float y0 = half ? CY : 0, y1 = half ? 768 : CY;
      glVertex2f(0, y0), glVertex2f(0, y1), glVertex2f(1024, y1), glVertex2f(1024, y0);  // clockwise, as the panel's
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    for (const HudSlot& s : HUD_ROW)
      if (s.type == 479) HUD_reg_plot(s.slot);
    for (const HudSlot& s : HUD_ROW)
      if (s.type != 479) HUD_reg_plot(s.slot);
    mnw.win_x = mnw.win_y = 0;
    return test_read_frame(1024, 768);
  }
  wind_class saved_wind_;
};

TEST_F(HudPicture, LevelOnTheIlsAndBankedClimbingTurn) {
  if (!art_ready()) return;
  // (a) The horizon rung on the centre row, the +5 degree rung 44.8 rows
  // above it (P(5) at 90 degrees across 1024 pixels).
  state_a();
  std::vector<uint8_t> px = draw();
  EXPECT_TRUE(test_write_build_png("hud_a_level_ils.png", 1024, 768, px));
  const std::vector<int> horizon = green_rows(px, (int)CX + 70, (int)CY - 10, (int)CY + 10);
  ASSERT_FALSE(horizon.empty()) << "no horizon rung right of the centre";
  EXPECT_NEAR(horizon.front(), CY, 2);
  EXPECT_NEAR(horizon.back(), CY, 2);
  const std::vector<int> plus5 = green_rows(px, (int)CX + 50, (int)CY + 35, (int)CY + 55);
  ASSERT_FALSE(plus5.empty()) << "no +5 rung";
  EXPECT_NEAR(plus5.front(), CY + 44.8f, 2);
  // The altitude read-out drum and the tapes' labels are in their boxes.
  EXPECT_TRUE(green_near(px, 662 - 40, CY, 6)) << "altitude drums";
  EXPECT_TRUE(green_near(px, 362 + 24, CY, 6)) << "speed drums";
  EXPECT_TRUE(green_near(px, 628, 640, 8)) << "outer marker lit";
  EXPECT_FALSE(green_near(px, 628, 622, 6)) << "middle marker dark";

  // (b) The horizon rung's centre at (45.1, -78.2), the rung along the
  // banked horizon: 30 and 45 pixels out along its right arm (the left
  // lies under the clip window's foot, the arm's end past its side).
  state_b();
  px = draw();
  EXPECT_TRUE(test_write_build_png("hud_b_banked_climb.png", 1024, 768, px));
  const float hx = CX + 45.1f, hy = CY - 78.2f;
  const float c30 = 0.8660254f, s30 = 0.5f;
  EXPECT_TRUE(green_near(px, hx + 30 * c30, hy + 30 * s30, 2)) << "banked horizon rung, right arm";
  EXPECT_TRUE(green_near(px, hx + 45 * c30, hy + 45 * s30, 2)) << "banked horizon rung, further out";
  // The vertical speed's cells: the minus at 682 - 14 - 6, four digits on.
  EXPECT_TRUE(green_near(px, 682 - 14 - 3, 668 - 1, 2)) << "minus cell of -700 fpm";
  EXPECT_TRUE(green_near(px, 682 - 14 + 6 + 3, 668 - 1, 3)) << "7 of -700 fpm";
}

TEST_F(HudPicture, View1525AndAHalfDeployedGlass) {
  if (!art_ready()) return;
  state_a();
  // 1525: no glass, every element even with the switch off.
  ren.view_type_act = 1525;
  stg.HUD_on        = 0;
  std::vector<uint8_t> px = draw();
  EXPECT_TRUE(test_write_build_png("hud_1525.png", 1024, 768, px));
  EXPECT_FALSE(green_rows(px, (int)CX + 70, (int)CY - 10, (int)CY + 10).empty()) << "the horizon";
  EXPECT_EQ(px_at(px, (int)CX - 200, (int)CY + 100), SKY) << "no glass over the sky";
  // 1500 with the glass half out: the glass's upper half only, no symbols.
  ren.view_type_act = 1500;
  stg.HUD_on        = 1;
  HUD_test_set_deploy_ratio(0.49f);  // 0.5 after the first call, below 0.999 throughout
  px = draw();
  EXPECT_TRUE(test_write_build_png("hud_half_glass.png", 1024, 768, px));
  EXPECT_NE(px_at(px, (int)CX - 200, (int)CY + 100), SKY) << "the glass's upper half";
  EXPECT_EQ(px_at(px, (int)CX - 200, (int)CY - 100), SEA) << "nothing of it under the centre row";
  EXPECT_TRUE(green_rows(px, (int)CX + 70, (int)CY - 10, (int)CY + 10).empty()) << "no symbols";
}

}  // namespace hud_picture_test
