// test_synvis_orbiter_picture.cpp -- the generated art of the synthetic-
// vision, camera and orbiter entry displays: every type's base and layers
// there, and the three entry displays drawn from it for a person to look
// at, 10 nm out on the centreline heading down the runway.

#include <cmath>
#include <filesystem>

#include "avionics/p_orbiter.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "panel/p_layers.h"
#include "panel/p_synvis.h"
#include "panel_test_support.h"

namespace {

class SynVisOrbiterPicture : public PanelArtGL {};

TEST_F(SynVisOrbiterPicture, EveryTypeOfTheseDrawersHasItsArt) {
  if (!art_ready()) return;
  for (int t = 227; t <= 232; ++t) {
    const std::string stem = overlay_stem(t);
    EXPECT_TRUE(std::filesystem::exists(bmp_path + stem + ".png")) << t << " base";
    const unsigned layers = panel_day_layers(t);
    EXPECT_NE(layers, 0u) << t;
    for (int L = 0; L < 4; ++L)
      if (layers & (1u << L))
        EXPECT_TRUE(std::filesystem::exists(bmp_path + stem + "-" + std::to_string(L + 1) + ".png")) << t << " layer " << L;
  }
  // The cameras' noise veil (texture slot 327).
  EXPECT_TRUE(std::filesystem::exists(bmp_path + "world/overlays/static.png"));
}

// Three displays side by side at full scale, the orbiter 10 nm out on the
// centreline of a runway heading north, 3,000 ft up at 250 kt.
TEST_F(SynVisOrbiterPicture, EntryDisplaysForAPersonToLookAt) {
  if (!art_ready()) return;
  con.planet_rad = 6378145.0f;
  env.lat_sou = 34.0f, env.lon_wes = -118.0f;
  vec_apt.clear();
  vec_apt_struct a{};
  a.ele_mtrs = 300;
  vec_rwy_struct r{};
  r.lat = 34.1f, r.lon = -117.2f, r.psi_true = 0, r.len = 3000;
  a.rwy.push_back(r);
  vec_apt.push_back(a);
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, r.lat, r.lon, a.ele_mtrs);
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
  std::snprintf(nav.nav_id[NAV_GPS], NAV_ID_CHARS, "KTST");
  flt[0].dob_x = x, flt[0].dob_z = z + 1500 + 10 * con.nmtomtrs, flt[0].dob_y = 300 + 3000 / con.mtrstoft;
  flt[0].psi = 0, flt[0].sin_psi = 0, flt[0].cos_psi = 1, flt[0].V_msc = 250 / con.msctokts;
  flt[0].alpha = 8, flt[0].ind_v_kts[0] = 250, flt[0].ind_vvi_fpm[0] = -3000, flt[0].ind_h_ft[0] = 3000;
  flt[0].g_axil = -0.2f, flt[0].g_nrml = 1.3f;
  ORB_test_reset();
  struct Slot {
    int   slot, type;
    float x, y;
  } slots[] = {{0, 230, 140, 400}, {1, 231, 430, 400}, {2, 232, 770, 400}};
  for (const Slot& s : slots) {
    load_overlay_art(s.slot, s.type);
    ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 2000 + s.slot, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                                  overlay_stem(s.type) + ".png"));
  }
  glClearColor(0.25f, 0.25f, 0.27f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  for (const Slot& s : slots) {
    // The base image under the drawer, as the pass lays it.
    mnw.win_x = mnw.win_y = 0;
    const float w = tman.tex_dx_vis(2000 + s.slot), h = tman.tex_dy_vis(2000 + s.slot);
    OGL_2dquad(2000 + s.slot, 0, 1.0f, s.x - w / 2, s.y - h / 2, 0, 0, s.x - w / 2, s.y + h / 2, 0,
               h / tman.tex_dy_tot(2000 + s.slot), s.x + w / 2, s.y + h / 2, w / tman.tex_dx_tot(2000 + s.slot),
               h / tman.tex_dy_tot(2000 + s.slot), s.x + w / 2, s.y - h / 2, w / tman.tex_dx_tot(2000 + s.slot), 0, 1, 5);
    context_for(s.slot, s.type, 1.0f, s.x, s.y);
    ins_avio = 1;
    if (s.type == 230) update_orb_prim();
    if (s.type == 231) update_orb_horz();
    if (s.type == 232) update_orb_vert();
  }
  mnw.win_x = mnw.win_y = 0;
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  EXPECT_TRUE(test_write_build_png("orbiter_entry_displays.png", 1024, 768, px));
  // The horizontal display: F-T straight ahead in colour 63, the aircraft
  // symbol's ink at (0, -115), the distance to go about 19 nm (page VS1).
  const ORB_horz_state hz = ORB_test_horz();
  EXPECT_NEAR(hz.dis_nm, 19.0, 0.05);
  EXPECT_EQ(orbv.EFIS_mode, ORB_PAGE_VS1);
  auto at = [&](float X, float Y) {
    const size_t i = ((size_t)Y * 1024 + (size_t)X) * 4;  // rows from the bottom
    return (unsigned)px[i] << 16 | (unsigned)px[i + 1] << 8 | px[i + 2];
  };
  float rgba[4];
  OGL_colorINDEX_rgba(63, 1.0f, rgba);
  const unsigned c63 = (unsigned)std::lround(rgba[0] * 255) << 16 | (unsigned)std::lround(rgba[1] * 255) << 8 |
                       (unsigned)std::lround(rgba[2] * 255);
  EXPECT_EQ(at(430, 400 - 40 + 40), c63) << "the F-T line";
  // The aircraft's delta (a bright green ink) around (0, -115).
  bool ink = false;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx) ink |= ((at(430 + dx, 400 - 115 + dy) >> 8) & 255) > 180;
  EXPECT_TRUE(ink) << "aircraft symbol at (0, -115)";
}

}  // namespace
