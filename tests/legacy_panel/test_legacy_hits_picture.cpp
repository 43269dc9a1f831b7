// test_legacy_hits_picture.cpp -- the legacy HITS display for a person to look at
// (legacy_hits.png in the build folder), on the default sheets of the app folder: top left the
// synthetic-view page 5 nm out on a 3-degree approach to KSBD runway 06 (the runway's outline
// and the tunnel of approach frames ahead, the speed tape reading 120, the altitude tape
// 2750 ft with no ground band, the vertical speed -6, 2992 and M=0.185), top right the map page
// of the second display, bottom left the same approach at night under night vision. The pixels
// checked are ones only the right drawing gives: green of the outline and frames inside the
// screen below the horizon, none elsewhere.

#include <cmath>

#include "legacy_panel/OLD_hits.h"
#include "legacy_radio_support.h"
#include "nav/ksbd.h"
#include "scenery/INITNAV.h"
#include "support/ksbd_airport.h"
#include "support/png_read.h"

namespace legacy_hits_picture_test {

using legacy_radio_test::LegacyRadios;

constexpr float DAY_X = 260, DAY_Y = 580, MAP_X = 760, MAP_Y = 580, NIGHT_X = 260, NIGHT_Y = 190;

class LegacyHitsPicture : public LegacyRadios {
protected:
  void SetUp() override {
    LegacyRadios::SetUp();
    OLD_test_reset_hits();
    // KSBD alone in the region, its runway built on flat ground.
    ksbd_lay_alone(ksbd_runway_record());
    finish_region();
    ASSERT_EQ(vec_rwy_geo.size(), 1u);
    // 5 nm out on the extended centreline of runway 06, 3 degrees above the end's midpoint.
    const vec_rwy_pol_struct& F = vec_rwy_geo[0].vec_rwy_pol.front();
    const float h = (float)ksbd::rwy_psi * con.degtorad, D = 5 * con.nmtomtrs;
    const float mx = (F.xyz[0][0] + F.xyz[1][0]) / 2, my = (F.xyz[0][1] + F.xyz[1][1]) / 2,
                mz = (F.xyz[0][2] + F.xyz[1][2]) / 2;
    ren.view_xyz[0] = mx - D * std::sin(h);
    ren.view_xyz[1] = my + D * std::tan(3 * con.degtorad);
    ren.view_xyz[2] = mz + D * std::cos(h);
    ren.final_psi = (float)ksbd::rwy_psi, ren.final_the = 0, ren.final_phi = 0;
    ren.FOV = 45, ren.hud_brt = 1, ren.view_type_act = 1516;
    // What the instruments read there: 120 kt, 486 m over the field, 640 ft/min down.
    flt[0].y_agl_mtr      = ren.view_xyz[1] - my;
    flt[0].ind_v_kts[0]   = 120;
    flt[0].ind_h_ft[0]    = ksbd::elev_ft + flt[0].y_agl_mtr * con.mtrstoft;
    flt[0].ind_vvi_fpm[0] = -640;
    flt[0].ind_psi_mag[2] = (float)ksbd::rwy_psi - 12;  // the region's variation, about 12 east
    nav.baro_setting_HG[0] = 29.92f, flt[0].Mach = 0.185f;
  }
  void TearDown() override {
    vec_apt.clear(), vec_rwy_geo.clear(), apt_lcl_max = -1;
    OLD_test_reset_hits();
    LegacyRadios::TearDown();
  }
  static void display(float x, float y, int counter) {
    context_for(0, 227, 1.0f, x, y);
    ins_esys = ins_avio = ins_ac = 1;
    ins_copi01 = ins_emer01 = 0;
    set_panel_mouse(PanelMouse{}, x, y);
    OLD_update_HITS(counter);
  }
  static void panel() {
    ren.night_vision_on = 0;
    display(DAY_X, DAY_Y, 0);
    display(MAP_X, MAP_Y, 1);
    ren.night_vision_on = 1, ren.hud_brt = 0.6f;
    display(NIGHT_X, NIGHT_Y, 0);
    ren.night_vision_on = 0, ren.hud_brt = 1;
    mnw.win_x = mnw.win_y = 0;
  }
  static bool load_sheet(const std::string& path, int slot) {
    const PngPixels p = png_read_pixels(path);
    if (!p.ok() || p.w != 512 || p.h != 512) return false;
    scratch_dx = scratch_dy = 512;
    for (int y = 0; y < 512; ++y)
      std::memcpy(scratch_array + (size_t)y * 512 * 4, &p.px[(size_t)(511 - y) * 512 * 4], 512 * 4);
    tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                      "scratch_array-default-sheet-" + std::to_string(slot));
    return true;
  }
  // Green pixels (the overlay's colour, nothing else on the display is pure green) in the
  // rectangle x0 .. x1, y0 .. y1 about a display's centre.
  static int green_in(const std::vector<uint8_t>& f, float cx, float cy, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const size_t i = ((size_t)(cy + y) * 1024 + (size_t)(cx + x)) * 4;
        n += f[i + 1] > 90 && f[i] < 40 && f[i + 2] < 40;
      }
    return n;
  }
};

TEST_F(LegacyHitsPicture, ApproachMapAndNight) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the legacy sheets");
  const std::string dir = app + "Resources/bitmaps/legacy custom panels/";
  ASSERT_TRUE(load_sheet(dir + "panel_test_nearest.png", OLD_SLOT_NEAR));
  ASSERT_TRUE(load_sheet(dir + "panel_test_linear.png", OLD_SLOT_LIN));
  glClearColor(0.12f, 0.12f, 0.13f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  panel();
  const std::vector<uint8_t> f = test_read_frame(1024, 768);
  EXPECT_TRUE(test_write_build_png("legacy_hits.png", 1024, 768, f));
  // The screen's centre row is 64 up; the view's focal length across 227 px at 45 degrees is
  // 274 px, so the runway end 3 degrees down lies 14 px below it and the nearest frame (2.1 nm
  // out, 215 m wide, its middle 218 m below the eye) 15 px below, 7.5 px either side.
  EXPECT_GT(green_in(f, DAY_X, DAY_Y, -10, 10, 40, 56), 10) << "frames and outline ahead";
  EXPECT_EQ(green_in(f, DAY_X, DAY_Y, -100, -30, -20, 140), 0) << "nothing off the approach";
  EXPECT_EQ(green_in(f, DAY_X, DAY_Y, -10, 10, 66, 140), 0) << "nothing above the horizon";
  EXPECT_EQ(green_in(f, MAP_X, MAP_Y, -113, 114, -26, 154), 0) << "the map page has no overlay";
  EXPECT_GT(green_in(f, NIGHT_X, NIGHT_Y, -10, 10, 40, 56), 10) << "night vision: green as well";
}

}  // namespace legacy_hits_picture_test
