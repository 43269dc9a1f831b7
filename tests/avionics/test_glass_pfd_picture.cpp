// test_glass_pfd_picture.cpp -- the glass primary flight display, its
// multi-function display and the Argus display drawn from the generated art
// at full scale on a 1024 x 768 window, in two flight states written as
// glass_pfd_a.png and glass_pfd_b.png in the build folder for a person to
// look at, and checked at the pixels only the right drawing gives (the
// horizon's sky and ground, the vertical-speed pointer, the turn-rate arc,
// the rose's north).

#include <cmath>
#include <cstring>
#include <filesystem>

#include "avionics/p_avidyne.h"
#include "avionics/p_map.h"
#include "core/hl_types_env.h"
#include "flightmodel/wind.h"
#include "nav/io_apt_nav.h"
#include "panel/panel_test_support.h"

namespace {

constexpr float PFD_X = 300, PFD_Y = 384, MFD_X = 770, MFD_Y = 520, ARG_X = 770, ARG_Y = 200;
constexpr int   PFD = 1, MFD = 2, ARG = 3;

unsigned px_at(const std::vector<uint8_t>& px, float x, float y) {
  const int      X = (int)std::lround(x), Y = (int)std::lround(y);
  const uint8_t* p = &px[((size_t)Y * 1024 + X) * 4];
  return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
}
bool sky(unsigned c) { return (c & 0xFF) > 0x90 && (c >> 16 & 0xFF) < 0x60; }
bool ground(unsigned c) { return (c >> 16 & 0xFF) > 0x60 && (c & 0xFF) < 0x50; }
bool white(unsigned c) { return (c >> 16 & 0xFF) > 0xB0 && (c >> 8 & 0xFF) > 0xB0 && (c & 0xFF) > 0xB0; }
unsigned palette_rgb(int index) {
  float rgba[4] = {0, 0, 0, 1};
  OGL_colorINDEX_rgba(index, 1.0f, rgba);
  auto c = [](float v) { return (unsigned)std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f); };
  return c(rgba[0]) << 16 | c(rgba[1]) << 8 | c(rgba[2]);
}
bool near_rgb(unsigned a, unsigned b, int tol = 6) {
  for (int sh = 0; sh <= 16; sh += 8)
    if (std::abs((int)((a >> sh) & 255) - (int)((b >> sh) & 255)) > tol) return false;
  return true;
}
// The brightest of the pixel and its eight neighbours.
unsigned peak_at(const std::vector<uint8_t>& px, float x, float y) {
  unsigned best = 0, best_sum = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const unsigned c = px_at(px, x + dx, y + dy), sum = (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
      if (sum > best_sum) best = c, best_sum = sum;
    }
  return best;
}

class GlassPfdPicture : public PanelArtGL {
protected:
  void SetUp() override {
    PanelArtGL::SetUp();
    if (!art_ready()) return;
    AVI_test_reset();
    ren.ins_brt = 1.0f, ren.current_alpha = 1.0f;
    for (auto [slot, type] : {std::pair{PFD, 233}, std::pair{MFD, 234}, std::pair{ARG, 225}}) {
      ASSERT_NO_FATAL_FAILURE(load_overlay_art(slot, type));
      const std::string base = overlay_stem(type) + ".png";
      ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 40 + slot, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES, base))
          << base;
    }
    // KSBD 4 nm ahead of the aircraft (heading 060) and a navaid of each
    // kind and a fix about it, in the region's local lists, for the maps.
    env.planet = 0, env.lat_sou = 33.0f, env.lon_wes = -118.5f, env.mag_var = 0.0f;
    con.planet_rad = 6378145.0f, con.planet_deg_mtrs = 111120.0f;
    flt[0].psi = 60;
    vec_rwy_struct rwy{};
    rwy.lat = 34.095400f, rwy.lon = -117.234501f;  // KSBD's runway 06 threshold
    const double nm_lat = 1.0 / 60.0, nm_lon = 1.0 / (60.0 * std::cos(34.1 * M_PI / 180.0));
    const double hd = 60.0 * M_PI / 180.0;
    // The point 'ahead' nm along the heading and 'right' nm across it from KSBD's less 4 ahead.
    auto place = [&](float ahead, float right, float* lat, float* lon) {
      const double n = (ahead - 4.0) * std::cos(hd) - right * std::sin(hd), e = (ahead - 4.0) * std::sin(hd) + right * std::cos(hd);
      *lat = (float)(rwy.lat + n * nm_lat), *lon = (float)(rwy.lon + e * nm_lon);
    };
    float lat = 0, lon = 0;
    place(0, 0, &lat, &lon);
    // The aircraft at the region's local origin: its south-west corner a
    // degree south and a degree and a half west.
    flt[0].dob_lat = lat, flt[0].dob_lon = lon;
    flt[0].dob_x = flt[0].dob_z = 0;
    env.lat_sou = lat - 1.0f, env.lon_wes = lon - 1.5f;
    vec_apt.assign(1, vec_apt_struct{});
    std::strcpy(vec_apt[0].apt_id, "KSBD");
    vec_apt[0].apt_type = 1;
    vec_apt[0].rwy.push_back(rwy);
    vec_nav.clear(), vec_fix.clear();
    const struct {
      int         type;
      float       ahead, right;
      const char* id;
    } aids[] = {{3, 7, 2, "PDZ"}, {2, 2.5f, -2.5f, "BNG"}};
    for (const auto& a : aids) {
      vec_nav_struct v{};
      v.type = a.type;
      place(a.ahead, a.right, &v.lat, &v.lon);
      std::strcpy(v.nav_id, a.id);
      vec_nav.push_back(v);
    }
    vec_fix_struct fx{};
    place(8.5f, -1.5f, &fx.lat, &fx.lon);
    std::strcpy(fx.fix_name, "HITOP");
    vec_fix.push_back(fx);
    apt_lcl_to_wrl[0] = 0, apt_lcl_max = 0;
    vor_lcl_to_wrl[0] = 0, vor_lcl_max = 0;
    ndb_lcl_to_wrl[0] = 1, ndb_lcl_max = 0;
    fix_lcl_to_wrl[0] = 0, fix_lcl_max = 0;
    nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
    nav.avi_src[0] = AVI_SRC_GPS1, nav.avi_src[1] = nav.avi_src[2] = AVI_SRC_NONE;
    nav.avi_map_range_sel = 2, nav.baro_setting_HG[0] = 29.92f;
    flt[0].fail_stat[15] = 0;
    net.getting_avidyne = 1;
  }
  void TearDown() override {
    vec_apt.clear(), vec_nav.clear(), vec_fix.clear();
    apt_lcl_max = ndb_lcl_max = vor_lcl_max = fix_lcl_max = -1;
    net.getting_avidyne = 0;
    PanelArtGL::TearDown();
  }
  // The base image of a slot (texture 40 + slot), as the panel draws it
  // under the layers.
  static void base_of(int slot, float x, float y) {
    const int ref = 40 + slot;
    const float w = tman.tex_dx_vis(ref), h = tman.tex_dy_vis(ref);
    const float s1 = w / tman.tex_dx_tot(ref), t1 = h / tman.tex_dy_tot(ref);
    OGL_setstate(1, 1, 3, 5, 9, 11);
    tman.bind_ref(ref, 0, 0);
    OGL_setcolorRGBA(1, 1, 1, 1, 1);
    const float X = std::round(x - w / 2), Y = std::round(y - h / 2);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2f(X, Y);
    glTexCoord2f(0, t1), glVertex2f(X, Y + h);
    glTexCoord2f(s1, t1), glVertex2f(X + w, Y + h);
    glTexCoord2f(s1, 0), glVertex2f(X + w, Y);
    glEnd();
  }
  std::vector<uint8_t> draw(const char* png) {
    glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    base_of(PFD, PFD_X, PFD_Y);
    base_of(MFD, MFD_X, MFD_Y);
    base_of(ARG, ARG_X, ARG_Y);
    context_for(PFD, 233, 1.0f, PFD_X, PFD_Y);
    ins_avio = 1;
    update_avidyne_PFD();
    context_for(MFD, 234, 1.0f, MFD_X, MFD_Y);
    update_avidyne_MFD();
    context_for(ARG, 225, 1.0f, ARG_X, ARG_Y);
    update_EFIS_map();
    mnw.win_x = mnw.win_y = 0.0f;
    std::vector<uint8_t> px = test_read_frame(1024, 768);
    EXPECT_TRUE(test_write_build_png(png, 1024, 768, px));
    return px;
  }
  static float u() { return 392.0f / 314.0f; }
  // A point at angle a (clockwise from up) and radius r about (cx, cy), units.
  static float ax(float cx, float r, float a) { return PFD_X + (cx + r * std::sin(a * (float)M_PI / 180)) * u(); }
  static float ay(float cy, float r, float a) { return PFD_Y + (cy + r * std::cos(a * (float)M_PI / 180)) * u(); }
  void horizon_checks(const std::vector<uint8_t>& px, float p, float r) {
    const float rr = r * (float)M_PI / 180, upx = -std::sin(rr), upy = std::cos(rr);
    // A point of the line 30 units along it, clear of the centre's symbols.
    const float lx = 2 * p * std::sin(rr) + 30 * upy, ly = 56 - 2 * p * std::cos(rr) - 30 * upx;
    const float sx = PFD_X + (lx + 5 * upx) * u(), sy = PFD_Y + (ly + 5 * upy) * u();
    const float gx = PFD_X + (lx - 5 * upx) * u(), gy = PFD_Y + (ly - 5 * upy) * u();
    EXPECT_TRUE(sky(px_at(px, sx, sy))) << std::hex << px_at(px, sx, sy);
    EXPECT_TRUE(ground(px_at(px, gx, gy))) << std::hex << px_at(px, gx, gy);
  }
};

TEST_F(GlassPfdPicture, LevelOnTheIlsThenClimbingTurnToKsbd) {
  if (!art_ready()) return;
  // (a) Level, heading 060, 100 kt true, 95 over the ground, climbing 1500
  // ft/min, NAV-1 on an ILS as the primary source one dot right and half a
  // dot low, bug 090, 3000 ft selected, 29.92, wind 270 at 15, full rose.
  for (int g = 0; g < 4; ++g) flt[0].ind_psi_mag[g] = 60;
  flt[0].AV_msc = 100 / con.msctokts, flt[0].vx = 95 / con.msctokts, flt[0].vz = 0;
  flt[0].ind_vvi_fpm[0] = 1500, flt[0].psi = 60, flt[0].V_msc = 95 / con.msctokts, flt[0].h_path = 60;
  nav.avi_src[0] = AVI_SRC_NAV1, nav.nav_type[0] = AVI_NAVAID_ILS, std::strcpy(nav.nav_id[0], "ISBD");
  nav.Nfreq[0] = 10970, nav.OBS_mag[0][0] = 60, nav.ntf[0][0] = 1;
  nav.hdef_dots[0][0] = 1, nav.vdef_dots[0][0] = -0.5f, nav.hdg_hold_mag[0] = 90;
  nav.alt_hold_ft_dial = 3000, wind.final_dir_true = 270, wind.final_spd_msc = 15 / con.msctokts;
  nav.avi_hsi_mode = 0, nav.arg_mode = 7;
  nav.dme_dist_nm[NAV_GPS] = 4.6f, nav.act_crs_mag[NAV_GPS] = 61;
  auto px = draw("glass_pfd_a.png");
  horizon_checks(px, 0, 0);
  // The vertical-speed pointer's tip, 44 units from (190, 56) at 270 + f.
  const float va = 270 + AVI_vsi_angle(1500);
  EXPECT_TRUE(white(peak_at(px, ax(190, 44, va), ay(56, 44, va)))) << "pointer";
  EXPECT_FALSE(white(peak_at(px, ax(190, 44, va + 10), ay(56, 44, va + 10)))) << "beside it";
  // "N" at -60 degrees on the full rose: ink in its cell.
  bool n_ink = false;
  const float nx = PFD_X + (30 * std::sin(-60 * (float)M_PI / 180) - 3) * u(),
              ny = PFD_Y + (-68 + 30 * std::cos(-60 * (float)M_PI / 180) - 6) * u();
  for (int dy = 0; dy < 10; ++dy)
    for (int dx = 0; dx < 6; ++dx) n_ink |= white(px_at(px, std::round(nx) + dx, std::round(ny) + dy));
  EXPECT_TRUE(n_ink) << "N";

  // (b) Pitch +10, bank 30 right, 2500 ft/min down, turning 10 degrees a
  // second, arc view, GPS-1 to KSBD 12.3 nm, NAV-2 on a VOR as the bearing
  // source 45 right, the Argus in mode 8.
  for (int g = 0; g < 4; ++g) flt[0].ind_the_deg[g] = 10, flt[0].ind_phi_deg[g] = 30;
  flt[0].ind_vvi_fpm[0] = -2500, flt[0].ind_TR_roll_deg[0] = 10;
  nav.avi_src[0] = AVI_SRC_GPS1, nav.avi_src[1] = AVI_SRC_NAV2, nav.avi_hsi_mode = 1;
  nav.nav_type[NAV_GPS] = AVI_NAVAID_GPS, nav.dme_dist_nm[NAV_GPS] = 12.3f, nav.dme_time[NAV_GPS] = 7.8f;
  nav.OBS_mag[NAV_GPS][0] = 75, nav.ntf[NAV_GPS][0] = 1;
  nav.nav_type[1] = AVI_NAVAID_VOR, nav.Nfreq[1] = 11540, nav.rel_crs[1] = 45, nav.act_crs_mag[1] = 105;
  nav.arg_mode = 8;
  px = draw("glass_pfd_b.png");
  horizon_checks(px, 10, 30);
  const float vb = 270 + AVI_vsi_angle(-2500);
  EXPECT_TRUE(white(peak_at(px, ax(190, 44, vb), ay(56, 44, vb)))) << "pointer";
  // The turn-rate arc: palette 54 at radius 52.5 about (0, -67) from 0 to
  // 17 degrees (its first 9 under the heading readout's digits), none at 25.
  const unsigned c54 = palette_rgb(54);
  for (float a : {11.0f, 13.5f, 16.0f})
    EXPECT_TRUE(near_rgb(px_at(px, ax(0, 52.5f, a), ay(-67, 52.5f, a)), c54))
        << a << std::hex << " " << px_at(px, ax(0, 52.5f, a), ay(-67, 52.5f, a));
  EXPECT_FALSE(near_rgb(px_at(px, ax(0, 52.5f, 25), ay(-67, 52.5f, 25)), c54));
}

TEST_F(GlassPfdPicture, EveryTypeOfTheseDrawersHasItsArt) {
  if (!art_ready()) return;
  // The base image and every layer each drawer reads, placed or not.
  for (int t : {225, 233, 234}) {
    const std::string stem = overlay_stem(t);
    EXPECT_TRUE(std::filesystem::exists(bmp_path + stem + ".png")) << t << " base";
    for (const char* L : {"1", "2", "3", "4"})
      EXPECT_TRUE(std::filesystem::exists(bmp_path + stem + "-" + L + ".png")) << t << " layer " << L;
  }
}

}  // namespace
