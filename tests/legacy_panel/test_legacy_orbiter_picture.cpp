// test_legacy_orbiter_picture.cpp -- the legacy orbiter panel (primary, horizontal and vertical
// displays side by side) on the default sheets of the app folder, for a person, in two moments of
// an entry to KSBD's runway 06:
//   legacy_orbiter_et2.png: 800 nm out at 60,000 ft and 16,800 ft/s, banked 50 degrees left, a
//     trail of six samples, page ET2; KIAS 310, ALT 060k, VERT -40, ALPH 38.0, DEC 20.9,
//     MACH 16.20, G-Load 1.1; the approach a small mark at the top of the horizontal display.
//   legacy_orbiter_vs1.png: 10 nm out on the centreline at 37,000 ft and 1100 ft/s, page VS1 with
//     about 19 nm to go, a little below the nominal energy; the circle with its fixes 1 and 2 to
//     the left, the final from 3 to "KSBD" ahead, the three predicted positions on it.
#include <cmath>
#include <cstring>

#include "legacy_panel/OLD_flight.h"
#include "legacy_panel/OLD_orbiter.h"
#include "legacy_radio_support.h"
#include "support/ksbd_airport.h"
#include "support/png_read.h"

namespace legacy_orbiter_picture_test {

class LegacyOrbiterPicture : public legacy_radio_test::LegacyRadios {
protected:
  static constexpr float PRIM_X = 180, HORZ_X = 512, VERT_X = 844, ROW_Y = 420;

  void SetUp() override {
    LegacyRadios::SetUp();
    OLD_orb_reset();
    OLD_flight_reset();
    ksbd_lay_alone(ksbd_runway_record());
    std::strcpy(nav.nav_id[NAV_GPS], "KSBD");
    nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
    nav.HSI_sel[0] = 2;
    env.mag_var    = 12;
    mnw.first_miss_cycle = 0, mnw.prd_FM = 0.02f;
    OGL_assigncolor(44, 1.0f, 1.0f, 1.0f);
  }
  void TearDown() override {
    OLD_orb_reset();
    vec_apt.clear();
    LegacyRadios::TearDown();
  }
  // Touchdown of runway 06 and its heading (rad), local frame.
  static void touchdown(double* x, double* z, double* psi) {
    const vec_rwy_struct& r = vec_apt[0].rwy[0];
    double                y;
    xdob_xyz_with_latlonel(x, &y, z, r.lat, r.lon, vec_apt[0].ele_mtrs);
    *psi = r.psi_true * con.degtorad;
    *x -= 0.5 * r.len * std::sin(*psi);
    *z += 0.5 * r.len * std::cos(*psi);
  }
  // The aircraft 'out_nm' out on the extended centreline, heading down it, at 'alt_ft' above the
  // field and 'vel_fs'.
  static void on_centreline(double out_nm, double alt_ft, double vel_fs) {
    double x, z, psi;
    touchdown(&x, &z, &psi);
    flt[0].dob_x = x - out_nm * con.nmtomtrs * std::sin(psi);
    flt[0].dob_z = z + out_nm * con.nmtomtrs * std::cos(psi);
    flt[0].dob_y = vec_apt[0].ele_mtrs + alt_ft / con.mtrstoft;
    flt[0].psi   = (float)(psi * con.radtodeg);
    flt[0].sin_psi = (float)std::sin(psi), flt[0].cos_psi = (float)std::cos(psi);
    flt[0].V_msc   = (float)(vel_fs / con.mtrstoft);
    flt[0].vx      = (float)(flt[0].V_msc * std::sin(psi)), flt[0].vz = (float)(-flt[0].V_msc * std::cos(psi));
    flt[0].ind_psi_mag[2] = flt[0].psi - env.mag_var;
    nav.act_crs_mag[NAV_GPS] = flt[0].ind_psi_mag[2];
  }
  static void panel() {
    slot(230);
    mnw.win_x = PRIM_X, mnw.win_y = ROW_Y;
    OLD_update_orb_prim();
    slot(231);
    mnw.win_x = HORZ_X, mnw.win_y = ROW_Y;
    OLD_update_orb_horz();
    slot(232);
    mnw.win_x = VERT_X, mnw.win_y = ROW_Y;
    OLD_update_orb_vert();
    mnw.win_x = mnw.win_y = 0;
  }
  // A default sheet of the app folder into 'slot', its alpha kept.
  static bool load_png(const std::string& path, int slot) {
    const PngPixels p = png_read_pixels(path);
    if (!p.ok()) return false;
    scratch_dx = p.w, scratch_dy = p.h;
    for (int y = 0; y < p.h; ++y)
      std::memcpy(scratch_array + (size_t)y * p.w * 4, &p.px[(size_t)(p.h - 1 - y) * p.w * 4], (size_t)p.w * 4);
    tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                      "scratch_array-orbiter-sheet-" + std::to_string(slot));
    return true;
  }
  // Six seconds at the state as it is, in frames of 0.2 s, so that the smoothed predictors settle.
  static void settle() {
    mnw.prd_FM = 0.2f;
    for (int i = 0; i < 30; ++i) mnw.totl_time += mnw.prd_FM, panel();
    mnw.prd_FM = 0.02f;
  }
  static void shoot(const char* name) {
    glClearColor(0.04f, 0.05f, 0.06f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    panel();
    EXPECT_TRUE(test_write_build_png(name, 1024, 768, test_read_frame(1024, 768)));
  }
};

TEST_F(LegacyOrbiterPicture, EntryAndApproachOnTheDefaultSheets) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the legacy sheets");
  const std::string dir = app + "Resources/bitmaps/legacy custom panels/";
  ASSERT_TRUE(load_png(dir + "panel_test_nearest.png", OLD_SLOT_NEAR));
  ASSERT_TRUE(load_png(dir + "panel_test_linear.png", OLD_SLOT_LIN));
  ASSERT_TRUE(load_png(dir + "panel_HSI_rose.png", OLD_SLOT_HSI));

  // Entry, page ET2: six trail samples 31 s apart while closing from 830 nm, then 800 nm.
  flt_struct& f = flt[0];
  f.alpha = 38, f.g_axil = -0.65f, f.Mach = 16.2f, f.g_nrml = 1.1f, f.the = 2, f.phi = -50;
  f.Qstatic = 60.0f / con.meptoenp;
  f.ind_v_kts[0] = 310, f.ind_h_ft[0] = 60000, f.ind_vvi_fpm[0] = -2400;
  f.ind_the_deg[2] = 2, f.ind_phi_deg[2] = -50;
  for (int k = 0; k <= 6; ++k) {
    mnw.totl_time = 1000.0f + 31.0f * (float)k;
    on_centreline(830 - 5 * k, 60000, 16800 + 40 * k);
    panel();
  }
  on_centreline(800, 60000, 16800);
  mnw.totl_time = 1200.2f;
  settle();
  shoot("legacy_orbiter_et2.png");
  EXPECT_EQ(OLD_EFIS_mode, OLD_PAGE_ET2);

  // Approach, page VS1: 10 nm out on the centreline.
  f.alpha = 10, f.g_axil = -0.3f, f.Mach = 0.78f, f.g_nrml = 1.0f, f.the = -18, f.phi = 0;
  f.Qstatic = 250.0f / con.meptoenp;
  f.ind_v_kts[0] = 290, f.ind_h_ft[0] = 37000, f.ind_vvi_fpm[0] = -12000;
  f.ind_the_deg[2] = -18, f.ind_phi_deg[2] = 0;
  on_centreline(10, 37000, 1100);
  settle();
  shoot("legacy_orbiter_vs1.png");
  EXPECT_EQ(OLD_EFIS_mode, OLD_PAGE_VS1);
  EXPECT_NEAR(OLD_dis_nm, 19, 1);
}

}  // namespace legacy_orbiter_picture_test
