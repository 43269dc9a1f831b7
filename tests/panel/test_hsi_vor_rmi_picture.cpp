// test_hsi_vor_rmi_picture.cpp -- the navigation instruments of both our
// aircraft through the panel pass in view 1500 with the generated art and
// instrument files: two states each (a: heading 060, course 090, NAV 1 on a
// localiser with its glideslope, bug 120; b: the same on the GPS in arc
// mode without avionics), written as nav_<aircraft>_<state>.png in the
// build folder for a person to look at, and checked at the pixels only the
// right drawing gives (north marks, arrow, bar, pointers, bug, needles).

#include <cmath>
#include <filesystem>

#include "panel/p_hsi.h"
#include "panel/panel_test_support.h"

namespace nav_picture {

struct NavSlot {
  int   slot, type;
  float x, y, scale;
};
// The trainer's HSI, VOR and ADF, the first two at full scale (the checks
// below measure their art one texel to a pixel); the panel places them at
// 0.8 (tools/aircraft/panel_layout.txt).
constexpr NavSlot TRAINER[] = {{7, 563, 822, 485, 1.0f}, {8, 583, 951, 485, 1.0f}, {9, 593, 300, 364.8f, 0.68f}};
// The airliner's HSIs and RMI where and as large as its panel places them
// (tools/aircraft/panel_layout.txt).
constexpr NavSlot AIRLINER[] = {{8, 568, 683, 364, 0.62f}, {9, 569, 773, 364, 0.62f}, {10, 608, 858, 364, 0.62f}};

// The art's geometry (tools/panel_art/hsi_vor_rmi.cpp): the mechanical
// card's north mark from radius 45 to 53, the arrow's head 40 to 50 out,
// the bug 48 to 55, the glideslope pointers at x +-46, 8 a dot; the glass
// cards' north mark 49 to 57; the RMI's needle A to 40.
constexpr float HSI_DOT = 12, HSI_GS_R = 46, HSI_GS_DOT = 8, HSI_ARC_Y = -16;

unsigned px_at(const std::vector<uint8_t>& px, float x, float y) {
  const int      X = (int)std::lround(x), Y = (int)std::lround(y);
  const uint8_t* p = &px[((size_t)Y * 1024 + X) * 4];
  return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
}
int R(unsigned c) { return (int)(c >> 16 & 0xFF); }
int G(unsigned c) { return (int)(c >> 8 & 0xFF); }
int B(unsigned c) { return (int)(c & 0xFF); }
bool red(unsigned c) { return R(c) > 0xA0 && G(c) < 0x70 && B(c) < 0x70; }
bool yellow(unsigned c) { return R(c) > 0xC0 && G(c) > 0xB0 && B(c) < 0x70; }
bool orange(unsigned c) { return R(c) > 0xC0 && G(c) > 0x60 && G(c) < 0xB0 && B(c) < 0x50; }
// The cleared backdrop, 0.3 grey.
bool backdrop(unsigned c) { return R(c) == G(c) && G(c) == B(c) && R(c) >= 0x4B && R(c) <= 0x4E; }
bool green(unsigned c) { return G(c) > 0xA0 && R(c) < 0x80 && B(c) < 0x90; }
bool white(unsigned c) { return R(c) > 0xA0 && G(c) > 0xA0 && B(c) > 0x98; }
// Whether any of the pixel and its eight neighbours passes 'is': a stroke
// two or three pixels wide may fall beside the rounded point.
template <class F> bool near(const std::vector<uint8_t>& px, float x, float y, F is) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (is(px_at(px, x + dx, y + dy))) return true;
  return false;
}
// A point at radius r image pixels and dial angle 'deg' (clockwise from
// up) about (x, y) of slot s.
float at_x(const NavSlot& s, float x, float r, float deg) { return x + r * s.scale * std::sin(deg * (float)M_PI / 180); }
float at_y(const NavSlot& s, float y, float r, float deg) { return y + r * s.scale * std::cos(deg * (float)M_PI / 180); }

}  // namespace nav_picture

using nav_picture::NavSlot;

class NavPicture : public PanelArtGL {
protected:
  void SetUp() override {
    PanelArtGL::SetUp();
    if (!art_ready()) return;
    RMI_reset_state();
    // Power through the buses as the pass reads them.
    veh[0].num_engines      = 1;
    flt[0].engn[0].bat_volt = 24.0f;
    stg.battery = stg.avionics = stg.inverter[0] = 1;
    tune_test_radios();
    for (int g = 0; g < 4; ++g) flt[0].ind_psi_mag[g] = 60;
    flt[0].psi_mag_act = 60;
    for (int r = 0; r < NAV_RECEIVERS; ++r) nav.OBS_mag[r][0] = 90;
    nav.hdg_hold_mag[0] = 120;
    nav.Nfreq[0] = 11030, nav.nav_type[0] = STATION_LOC_GS, nav.ntf[0][0] = 1;
    nav.hdef_dots[0][0] = 1.5f, nav.vdef_dots[0][0] = -1;
    nav.rel_crs[0] = 30, nav.rel_crs[1] = -90, nav.rel_crs[2] = 45;
    nav.nav_type[1] = STATION_VOR, nav.nav_type[2] = STATION_NDB;
    nav.EFIS_1_sel[0] = 2, nav.EFIS_2_sel[0] = 0;
    nav.HSI_sel[0] = 0;
    stg.HSI_is_arc = 0;
    skyc.cockpit_lites_on_priv = 0;
    mnw.paused = 1;
  }
  template <size_t N> void load_slots(const NavSlot (&slots)[N]) {
    for (int t = 0; t < VEH_INS; ++t) veh[0].ins_type[t] = -1;
    for (const NavSlot& s : slots) {
      place(s.slot, s.type, s.x, s.y, s.scale);
      ASSERT_NO_FATAL_FAILURE(load_overlay_art(s.slot, s.type));
    }
  }
  // The pass until the needles stand within 0.1 degree of their bearings,
  // then the frame, written for a person to look at.
  std::vector<uint8_t> draw(const char* png, int radio) {
    for (int i = 0; i < 400; ++i) {
      glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      APP_update_panel();
    }
    if (stg.avionics) EXPECT_NEAR(RMI_test_needle(radio), nav.rel_crs[radio], 0.1f) << "needle settled";
    std::vector<uint8_t> px = test_read_frame(1024, 768);
    EXPECT_TRUE(test_write_build_png(png, 1024, 768, px));
    return px;
  }
  // State (b): the GPS as the source, arc mode, no avionics.
  static void state_b() {
    nav.HSI_sel[0] = 2;
    stg.HSI_is_arc = 1;
    stg.avionics   = 0;
  }
};

TEST_F(NavPicture, TrainerInBothStates) {
  using namespace nav_picture;
  load_slots(TRAINER);
  const NavSlot &hsi = TRAINER[0], &vor = TRAINER[1], &adf = TRAINER[2];
  for (int st = 0; st < 2; ++st) {
    SCOPED_TRACE(st ? "b" : "a");
    if (st) state_b();
    const std::vector<uint8_t> px = draw(st ? "nav_trainer_b.png" : "nav_trainer_a.png", NAV_ADF1);
    const float cx = hsi.x, cy = hsi.y + (st ? HSI_ARC_Y : 0.0f);
    // The card turned by -heading: north at -60; the bug at +60.
    EXPECT_TRUE(near(px, at_x(hsi, cx, 49, -60), at_y(hsi, cy, 49, -60), red)) << "HSI north mark";
    EXPECT_FALSE(red(px_at(px, at_x(hsi, cx, 49, -40), at_y(hsi, cy, 49, -40))));
    EXPECT_TRUE(near(px, at_x(hsi, cx, 51, 60), at_y(hsi, cy, 51, 60), orange)) << "bug";
    // The arrow's head at +30; the bar 1.5 dots square to it (at the
    // centre without avionics), where the arrow has its gap.
    EXPECT_TRUE(near(px, at_x(hsi, cx, 45, 30), at_y(hsi, cy, 45, 30), yellow)) << "arrow head";
    const float D  = st ? 0.0f : 1.5f * HSI_DOT;
    const float bx = cx + D * std::cos(30 * (float)M_PI / 180), by = cy - D * std::sin(30 * (float)M_PI / 180);
    EXPECT_TRUE(near(px, bx, by, yellow)) << "bar";
    EXPECT_TRUE(near(px, bx + 8 * std::sin(30 * (float)M_PI / 180), by + 8 * std::cos(30 * (float)M_PI / 180), yellow))
        << "bar along the course";
    if (!st) {
      EXPECT_FALSE(near(px, cx, cy, yellow)) << "the arrow's gap: the bar is away";
      // Glideslope pointers 1 dot above the scale's centre on both sides.
      EXPECT_TRUE(near(px, cx - HSI_GS_R, cy + HSI_GS_DOT, green)) << "left pointer";
      EXPECT_TRUE(near(px, cx + HSI_GS_R, cy + HSI_GS_DOT, green)) << "right pointer";
      // NAV 1 label at (-54, 54).
      EXPECT_TRUE(near(px, cx - 54 - 6, cy + 54, green)) << "NAV 1 label";
    } else {
      EXPECT_FALSE(near(px, hsi.x - 54 - 6, hsi.y + 54, green)) << "no label on the GPS";
    }
    // The VOR's needle 1.5 dots right; the ADF's needle at 45.
    EXPECT_TRUE(near(px, vor.x + 1.5f * 12, vor.y + 20, white)) << "VOR needle";
    EXPECT_FALSE(near(px, vor.x + 1.5f * 12 + 10, vor.y + 20, white));
    EXPECT_TRUE(near(px, at_x(adf, adf.x, 32, 45), at_y(adf, adf.y, 32, 45), yellow)) << "ADF needle";
    EXPECT_FALSE(near(px, at_x(adf, adf.x, 32, 75), at_y(adf, adf.y, 32, 75), yellow));
  }
}

TEST_F(NavPicture, AirlinerInBothStates) {
  using namespace nav_picture;
  load_slots(AIRLINER);
  const NavSlot &g568 = AIRLINER[0], &g569 = AIRLINER[1], &rmi = AIRLINER[2];
  for (int st = 0; st < 2; ++st) {
    SCOPED_TRACE(st ? "b" : "a");
    if (st) state_b();
    const std::vector<uint8_t> px = draw(st ? "nav_airliner_b.png" : "nav_airliner_a.png", NAV_NAV1);
    if (!st) {
      for (const NavSlot* g : {&g568, &g569})
        EXPECT_TRUE(near(px, at_x(*g, g->x, 53, -60), at_y(*g, g->y, 53, -60), red)) << g->type << " north mark";
    } else {
      // Dark without avionics: the backdrop all round the centre.
      for (const NavSlot* g : {&g568, &g569})
        for (float dx : {-30.0f, 0.0f, 30.0f}) EXPECT_TRUE(backdrop(px_at(px, g->x + dx, g->y + 20))) << g->type;
    }
    // The slaved RMI: north at -60 whatever the avionics; needle A at 30
    // (NAV 1), frozen where it stood in (b).
    EXPECT_TRUE(near(px, at_x(rmi, rmi.x, 49, -60), at_y(rmi, rmi.y, 49, -60), red)) << "RMI north mark";
    EXPECT_TRUE(near(px, at_x(rmi, rmi.x, 32, 30), at_y(rmi, rmi.y, 32, 30), yellow)) << "needle A";
  }
}

// The art tool draws every type of these drawers, placed or not: the base
// image and the overlay layers each drawer reads.
TEST_F(NavPicture, EveryTypeOfTheseDrawersHasItsArt) {
  struct Art {
    int         first, last;
    const char* layers;  // overlay files: "1" for "-1.png" ...
  };
  const Art table[] = {
      {557, 557, "123"}, {558, 559, "1234"}, {560, 560, "123"}, {561, 562, "1234"}, {563, 563, "123"},
      {564, 569, "1234"}, {581, 588, "123"}, {589, 590, "4"}, {591, 592, "13"}, {593, 610, "123"},
      {611, 613, "1234"}, {648, 650, "123"}, {244, 244, "123"}, {484, 484, "123"}, {245, 246, "1234"},
      {483, 483, "1234"}, {247, 247, "1"}, {487, 487, "1"}, {23, 26, "1"}, {32, 33, "1"},
  };
  for (const Art& a : table)
    for (int t = a.first; t <= a.last; ++t) {
      const std::string stem = overlay_stem(t);
      EXPECT_TRUE(std::filesystem::exists(bmp_path + stem + ".png")) << t << " base";
      for (const char* L = a.layers; *L; ++L)
        EXPECT_TRUE(std::filesystem::exists(bmp_path + stem + "-" + *L + ".png")) << t << " layer " << *L;
    }
  // The per-type files the HSIs and the glass roses read.
  for (int t : {557, 563, 566, 568, 569, 581, 585, 587, 245, 246, 483})
    EXPECT_TRUE(std::filesystem::exists(bmp_path + [&] {
      std::string f = cus_file_name(t);
      for (char& c : f)
        if (c == ':') c = '/';
      return f;
    }())) << t << " instrument file";
}
