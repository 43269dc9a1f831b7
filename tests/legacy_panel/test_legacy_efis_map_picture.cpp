// test_legacy_efis_map_picture.cpp -- the legacy EFIS drawn at 1024 x 768: pixel checks on the
// probe sheets (every region and needle of the sheet map one flat colour of its own, so a pixel
// tells which cell the drawing took and in which palette colour), the map's characters checked
// code by code on a sheet whose font 110 cells are coded by their number, and pictures drawn
// from the default sheets of the app folder for a person to look at (legacy_efis_map.png,
// legacy_efis_elements.png in the build folder).
#include <cmath>
#include <cstring>
#include <string>

#include "avionics/p_radios.h"
#include "avionics/plan_test_support.h"
#include "flightmodel/wind.h"
#include "legacy_panel/OLD_efis_map.h"
#include "legacy_panel/legacy_radio_support.h"
#include "support/ksbd_airport.h"

namespace legacy_efis_map_picture_test {

using namespace legacy_radio_test;

constexpr int CX = 512, CY = 384;  // the slot centre in the window

// Palette colour i times a probe colour (0xRRGGBB), as the texture's modulation gives it.
unsigned tinted(unsigned probe, int i) {
  auto ch = [&](int shift, float k) { return (unsigned)std::lround(((probe >> shift) & 255) * k) << shift; };
  return ch(16, col_rgb[i][0]) | ch(8, col_rgb[i][1]) | ch(0, col_rgb[i][2]);
}
// Colours within 2 in each channel.
bool near_colour(unsigned a, unsigned b) {
  for (int sh : {0, 8, 16})
    if (std::abs((int)((a >> sh) & 255) - (int)((b >> sh) & 255)) > 2) return false;
  return true;
}

class LegacyEfisProbe : public LegacyRadios {
protected:
  void SetUp() override {
    LegacyRadios::SetUp();
    con.planet_rad      = 6378145.0f;
    con.planet_deg_mtrs = 60.0f * 1852.0f;
    env.planet = 0, env.lat_sou = 33.0f, env.lon_wes = -118.5f, env.mag_var = 0.0f;
    flt[0]     = flt_struct{};
    flt[0].dob_lat = 34.0, flt[0].dob_lon = -117.0;
    nav.map_mode_is_HSI = 0, nav.map_range_sel = 2, nav.arg_mode = 8, nav.fms_next_index = 0;
    nav.EFIS_wxr = 0, nav.EFIS_tcas = nav.EFIS_apt = nav.EFIS_fix = nav.EFIS_vor = nav.EFIS_ndb = 1;
    nav.gps_type = 0, nav.gps_use_index = -1;
    for (int i = 0; i < FMS_ENTRIES; ++i) nav.fms_lat[i] = nav.fms_lon[i] = 0.0f;
    for (int i = 0; i < 4; ++i) nav.nav_type[i] = 0;
    ndb_lcl_max = vor_lcl_max = fix_lcl_max = apt_lcl_max = -1;
    stg.num_acf = 1;
    OLD_map_test_set_tcas_latch(0);
    load_clear(OLD_SLOT_COMPASS, 128, 128);
  }
  void TearDown() override {
    vec_nav.clear();
    ndb_lcl_max = vor_lcl_max = -1;
    LegacyRadios::TearDown();
  }
};

TEST_F(LegacyEfisProbe, OptionMarksLitAtTheCentresOfTheSwitchesOn) {
  nav.EFIS_wxr = 1, nav.EFIS_tcas = 0, nav.EFIS_apt = 1, nav.EFIS_fix = 1, nav.EFIS_vor = 0, nav.EFIS_ndb = 5;
  slot(218);
  frame_of(CX, CY, OLD_update_EFIS_mode);
  const unsigned mark = region_probe("selection mark (types 218-227)");
  const int      on[6] = {1, 0, 1, 1, 0, 1};
  for (int i = 0; i < 6; ++i) {
    const int x = CX - 51 + 20 * i, y = CY - 2;
    EXPECT_EQ(pixel_at(x, y), on[i] ? mark : 0u) << "button " << i + 1;
  }
  // The mark is 30 x 20 about the centre: its left column 15 left of button 1's centre.
  EXPECT_EQ(pixel_at(CX - 51 - 15, CY - 2), mark);
  EXPECT_EQ(pixel_at(CX - 51 - 16, CY - 2), 0u);
  EXPECT_EQ(pixel_at(CX - 51, CY - 2 + 10), 0u);
  EXPECT_EQ(pixel_at(CX - 51, CY - 2 + 9), mark);
}

TEST_F(LegacyEfisProbe, NavigationDisplayKeyFills) {
  for (float s : {1.0f, 2.0f}) {
    SCOPED_TRACE(s);
    slot(225, s);
    nav.arg_mode = 9;
    frame_of(CX, CY, OLD_update_EFIS_map);
    // Left of the labels: the fills' own colour, "AR" lit, the other two dark.
    const float bots[3] = {23, 8, -7};
    for (int b = 0; b < 3; ++b) {
      const unsigned want = tinted(0xffffff, b == 2 ? 57 : 68);
      EXPECT_TRUE(near_colour(pixel_at(CX + (int)(32 * s), CY + (int)(bots[b] * s)), want)) << b;
      EXPECT_TRUE(near_colour(pixel_at(CX + (int)(45 * s) - 1, CY + (int)((bots[b] + 12) * s) - 1), want)) << b;
      EXPECT_EQ(pixel_at(CX + (int)(32 * s) - 1, CY + (int)(bots[b] * s)), 0u) << b;
    }
  }
}

TEST_F(LegacyEfisProbe, VorLubberAndPlanOnTheTallMap) {
  // Heading 0, a VOR due north at half range (20 of 40 nm), a plan entry 10 nm north.
  vec_nav_struct v{};
  v.type = 3, v.lat = 34.0f + 20.0f / 60.0f, v.lon = -117.0f;
  std::strcpy(v.nav_id, "NTH");
  vec_nav.push_back(v);
  vor_lcl_to_wrl[0] = 0, vor_lcl_max = 0;
  nav.fms_lat[0] = 34.0f + 10.0f / 60.0f, nav.fms_lon[0] = -117.0f;
  nav.hdg_hold_mag[0] = 90;  // the selected-heading line off the lubber line
  slot(222);
  OldMapFrame f{};
  ASSERT_TRUE(OLD_map_frame(&f));
  frame_of(CX, CY, OLD_update_EFIS_map);
  const int x = CX + (int)f.cx, y0 = CY + (int)std::floor(f.cy + 0.5f);
  // The symbol is drawn after the lines: its cell's colour at the point half way up.
  EXPECT_EQ(pixel_at(x, CY + (int)std::lround(f.cy + f.r / 2)), region_probe("map symbol VOR"));
  // The plan leg in colour 52 over the lubber line, and the lubber line in 44 above the leg.
  EXPECT_TRUE(near_colour(pixel_at(x, y0 + (int)(0.15f * f.r)), tinted(0xffffff, 52)));
  EXPECT_EQ(pixel_at(x, y0 + (int)(0.9f * f.r)), 0xffffffu);
  EXPECT_EQ(pixel_at(x + 3, y0 + (int)(0.9f * f.r)), 0u) << "one column wide";
}

TEST_F(LegacyEfisProbe, TrafficRingInItsColour) {
  slot(222);
  stg.num_acf = 2;
  flt[1].dob_z = -6 * 1852.0, flt[1].dob_y = 900 / con.mtrstoft;
  OldMapFrame f{};
  ASSERT_TRUE(OLD_map_frame(&f));
  frame_of(CX, CY, OLD_update_EFIS_map);
  const float py = f.cy + f.k * 6 * 1852.0f;
  // The "o" quad from (px - 2, py - 2) rounded, two lower as all text: its middle.
  const int gx = CX + (int)std::lround(f.cx - 2) + 3, gy = CY + (int)std::lround(py - 2) - 2 + 5;
  EXPECT_TRUE(near_colour(pixel_at(gx, gy), tinted(region_probe("font 110"), 53))) << std::hex << pixel_at(gx, gy);
}

TEST_F(LegacyEfisProbe, FullFlapsBar) {
  flt[0].fla1_rat = 1;
  slot(263);
  frame_of(CX, CY, OLD_update_EFIS_element);
  const unsigned grey = tinted(0xffffff, 50);
  for (int y : {13, -21}) EXPECT_TRUE(near_colour(pixel_at(CX - 5, CY + y), grey)) << y;
  EXPECT_TRUE(near_colour(pixel_at(CX + 3, CY), grey));
  EXPECT_EQ(pixel_at(CX, CY + 14), 0u);
  EXPECT_EQ(pixel_at(CX, CY - 22), 0u);
  EXPECT_EQ(pixel_at(CX + 4, CY), 0u) << "9 wide";
}

// The cell of font 110 each code should take, written out from the glyph layout: the digits,
// the letters capital before small, the signs in their order, cell 0 for the rest.
int expected_cell(int c) {
  if (c >= '0' && c <= '9') return 1 + (c - '0');
  if (c >= 'A' && c <= 'Z') return 11 + 2 * (c - 'A');
  if (c >= 'a' && c <= 'z') return 12 + 2 * (c - 'a');
  const char* signs = "!@#$%^&*()-_+=[]|\\':;<.>,?/`";
  for (int i = 0; signs[i]; ++i)
    if ((unsigned char)signs[i] == c) return 63 + i;
  return 0;
}

TEST_F(LegacyEfisProbe, EveryCodeOfFont110LandsOnItsCell) {
  // The nearest sheet with font 110's cells coded: red the cell number + 1.
  load_image(OLD_SLOT_NEAR, 512, 512, [](int s, int t) -> unsigned {
    if (s < 1 || t < 387 || s >= 1 + 21 * 6 || t >= 387 + 5 * 11) return 0;
    const int n = ((t - 387) / 11) * 21 + (s - 1) / 6;
    return n < 91 ? (unsigned)(n + 1) << 16 | 0x55aa : 0;
  });
  glClear(GL_COLOR_BUFFER_BIT);
  OGL_setstate(1, 1, 3, 5, 9, 11);
  OGL_setcolorINDEX(44, 1.0f);
  tman.bind_ref(near_tex(), 0, 0);
  glBegin(GL_QUADS);
  for (int c = 0; c < 256; ++c) OLD_OGL_char(100 + (c % 16) * 20.0f, 100 + (c / 16) * 20.0f, c, 110);
  glEnd();
  for (int c = 0; c < 256; ++c) {
    const unsigned p = pixel_at(100 + (c % 16) * 20 + 3, 100 + (c / 16) * 20 + 5);
    EXPECT_EQ((int)(p >> 16) - 1, expected_cell(c)) << "code " << c;
    EXPECT_EQ(p & 0xffff, 0x55aau) << "code " << c;
  }
}

// [SECTION] Pictures on the default sheets

class LegacyEfisPicture : public LegacyGL {
protected:
  void SetUp() override {
    LegacyGL::SetUp();
    if (HasFatalFailure()) return;
    saved_ear_ = ear_path;
    sheets_.load(6);
    if (IsSkipped() || HasFatalFailure()) return;
    glClearColor(0.08f, 0.09f, 0.10f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    con.planet_rad = 6378145.0f;
    con.planet_deg_mtrs = (float)((double)con.planet_rad * (double)con.nmtomtrs * 60.0 / 6378145.0);
    env.planet = 0, env.mag_var = 12.0f;
    ins_avio = 1, ins_copi01 = ins_emer01 = 0, mnw.menu_up = -1, mnw.mx = mnw.my = -1000;
  }
  void TearDown() override {
    if (!sheets_.app.empty()) ear_path = saved_ear_;
    sheets_.restore();
    plan_test::clear_database();
    ndb_lcl_max = vor_lcl_max = fix_lcl_max = apt_lcl_max = -1;
    LegacyGL::TearDown();
  }
  AppLegacySheets sheets_;
  std::string     saved_ear_;
};

TEST_F(LegacyEfisPicture, MapsNearKsbdAndTheElementColumn) {
  if (sheets_.app.empty() || HasFatalFailure()) return;
  // KSBD alone in the region 33 N 119 W, then the planet data's navaids and fixes around it.
  ksbd_lay_alone(ksbd_runway_record());
  ear_path = sheets_.app + "Resources:Earth nav data:";
  std::vector<vec_apt_struct> apts = vec_apt;
  ASSERT_EQ(IO_nav(0), 1);
  ASSERT_EQ(IO_fix(0), 1);
  vec_apt = apts;
  auto in_region = [](float lat, float lon) { return lat >= 33 && lat < 35 && lon >= -119 && lon < -116; };
  for (size_t i = 0; i < vec_nav.size(); ++i) {
    if (!in_region(vec_nav[i].lat, vec_nav[i].lon)) continue;
    if (vec_nav[i].type == 3 && vor_lcl_max < 299) vor_lcl_to_wrl[++vor_lcl_max] = (int)i;
    if (vec_nav[i].type == 2 && ndb_lcl_max < 299) ndb_lcl_to_wrl[++ndb_lcl_max] = (int)i;
  }
  for (size_t i = 0; i < vec_fix.size() && fix_lcl_max < 1199; ++i)
    if (in_region(vec_fix[i].lat, vec_fix[i].lon)) fix_lcl_to_wrl[++fix_lcl_max] = (int)i;
  ASSERT_GE(vor_lcl_max, 1);
  // The route written to a plan file and read back, flown from KSBD's runway.
  TestTempDir dir;
  plan_test::set_route();
  const std::string plan = dir.file("Route.fms");
  ASSERT_TRUE(IO_fms(plan, 7));
  for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
  ASSERT_TRUE(IO_fms(plan, 6));
  nav.fms_next_index = 1;
  // Our own beacons and fields west of KSBD, where the planet data's region has few.
  auto navaid = [](int type, const char* id, float lat, float lon) {
    vec_nav_struct n{};
    n.type = type, n.lat = lat, n.lon = lon;
    std::strcpy(n.nav_id, id);
    vec_nav.push_back(n);
    if (type == 2) ndb_lcl_to_wrl[++ndb_lcl_max] = (int)vec_nav.size() - 1;
    else vor_lcl_to_wrl[++vor_lcl_max] = (int)vec_nav.size() - 1;
  };
  navaid(2, "QRB", 34.05f, -117.60f), navaid(2, "QTP", 34.25f, -117.45f), navaid(3, "QVL", 33.95f, -117.80f);
  for (const char* id : {"KQAA", "KQBB"}) {
    vec_apt_struct a{};
    std::strcpy(a.apt_id, id);
    vec_rwy_struct r{};
    r.lat = id[2] == 'A' ? 34.02f : 34.20f, r.lon = id[2] == 'A' ? -117.68f : -117.75f, r.psi_true = 80;
    a.rwy.push_back(r);
    vec_apt.push_back(a);
    apt_lcl_to_wrl[++apt_lcl_max] = (int)vec_apt.size() - 1;
  }
  // The aircraft 6 nm east of KSBD at 4000 ft, heading 260, tracking 265 at 120 kt.
  flt[0]         = flt_struct{};
  flt[0].dob_lat = ksbd::lat, flt[0].dob_lon = ksbd::lon + 0.12, flt[0].dob_ele = 1219;
  double y;
  xdob_xyz_with_latlonel(&flt[0].dob_x, &y, &flt[0].dob_z, flt[0].dob_lat, flt[0].dob_lon, flt[0].dob_ele);
  flt[0].dob_y = y, flt[0].psi = 260, flt[0].h_path = 265, flt[0].V_msc = 120 / 1.943844f;
  flt[0].ind_psi_mag[2] = 272, nav.hdg_hold_mag[0] = 290;
  // Three aircraft: 400 ft above 3 nm ahead, 800 ft below 6 nm right, 2500 ft above 15 nm left.
  stg.num_acf = 4;
  const float tfc[3][3] = {{3, 0, 400}, {5, 3.5f, -800}, {10, -11, 2500}};
  for (int i = 1; i <= 3; ++i) {
    const float a = (float)((260 + std::atan2(tfc[i - 1][1], tfc[i - 1][0]) * 180 / M_PI) * M_PI / 180);
    const float d = std::hypot(tfc[i - 1][0], tfc[i - 1][1]) * 1852.0f;
    flt[i].dob_x = flt[0].dob_x + d * std::sin(a), flt[i].dob_z = flt[0].dob_z - d * std::cos(a);
    flt[i].dob_y = flt[0].dob_y + tfc[i - 1][2] / con.mtrstoft;
  }
  // NAV 1 on MQX for the first bearing pointer, the GPS to KSBD's runway.
  for (size_t i = 0; i < vec_nav.size(); ++i)
    if (std::strcmp(vec_nav[i].nav_id, "MQX") == 0 && vec_nav[i].type == 3) {
      double mx, my, mz;
      xdob_xyz_with_latlonel(&mx, &my, &mz, vec_nav[i].lat, vec_nav[i].lon, 0);
      nav.nav_type[0] = 3, nav.X_nav[0] = (float)mx, nav.Z_nav[0] = (float)mz, nav.EFIS_1_sel[0] = 2;
    }
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = nav.gps_apt_index = 0;
  nav.EFIS_wxr = 0, nav.EFIS_tcas = nav.EFIS_apt = nav.EFIS_fix = nav.EFIS_vor = nav.EFIS_ndb = 1;
  nav.map_range_sel = 2, nav.map_mode_is_HSI = 0;

  // The tall map on the left, the three layouts of the navigation display on the right, the
  // option buttons under the map.
  auto at = [](int type, float x, float y) {
    context_for(0, type, 1.0f, x, y);
    ins_avio = 1;
  };
  at(222, 200, 430);
  at(222, 200, 430);
  OLD_update_EFIS_map();
  at(218, 200, 270);
  OLD_update_EFIS_mode();
  const float xs[3] = {470, 610, 750};
  const int   modes[3] = {7, 8, 9};
  for (int i = 0; i < 3; ++i) {
    nav.arg_mode = modes[i];
    at(225, xs[i], 600);
    OLD_update_EFIS_map();
  }
  nav.arg_mode = 8;
  mnw.win_x = mnw.win_y = 0;

  // The element column, in flight with a wind from 240 at 25 kt.
  wind.final_dir_true = 240, wind.final_spd_msc = 25 / 1.943844f;
  flt[0].AV_msc = 128 / 1.943844f, flt[0].vx = 50, flt[0].vz = -30, flt[0].Mach = 0.193f;
  flt[0].fla1_rat = 0.5f;
  veh[0].gear.assign(10, veh_gear_struct{});
  for (int g = 0; g < 3; ++g) veh[0].gear[(size_t)g].dep_rat = 1;
  nav.OBS_mag[0][0] = 63, nav.OBS_mag[1][0] = 245, nav.radalt_bug_ft = 200;
  std::strcpy(nav.nav_id[0], "MQX"), nav.has_dme[0] = 1, nav.dme_dist_nm[0] = 41.7f;
  std::strcpy(nav.nav_id[2], "SBN"), nav.has_dme[2] = 0;
  std::strcpy(nav.nav_id[4], "KSBD"), nav.dme_dist_nm[4] = 6.0f, mnw.zulu_time = 14 * 3600 + 27 * 60;
  nav.EFIS_1_sel[0] = 2, nav.EFIS_2_sel[0] = 0;
  const int col[] = {250, 251, 252, 254, 255, 256, 257, 258, 262, 263, 264};
  for (int i = 0; i < (int)std::size(col); ++i) {
    at(col[i], 900 + (i % 2) * 70, 700 - (i / 2) * 60);
    OLD_update_EFIS_element();
  }
  mnw.win_x = mnw.win_y = 0;
  EXPECT_TRUE(test_write_build_png("legacy_efis_map.png", 1024, 768, test_read_frame(1024, 768)));

  // The map's own symbol: needle 45 at the reference point, (0, -80.5) from the tall map's
  // centre; something light there.
  const unsigned p = pixel_at(200, 430 - 80 + 8);
  EXPECT_GT((p >> 8) & 255, 100u);
}

}  // namespace legacy_efis_map_picture_test
