// test_legacy_efis_map.cpp -- the older panel generation's EFIS: the moving map's frame, keys,
// compass group, read-out, symbols, runway and traffic (with the alert sound), its display test;
// the map option buttons; the map's character drawing; the EFIS elements. What each call sends
// down the GL is caught in feedback mode (positions relative to the slot centre, texture
// coordinates in sheet texels, each vertex with its colour).
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "devices/sound_local.h"
#include "flightmodel/wind.h"
#include "legacy_panel/OLD_efis_map.h"
#include "legacy_panel/legacy_test_support.h"
#include "nav/io_apt_nav.h"
#include "render/clouds.h"

namespace legacy_efis_map_test {

constexpr int F110_S0 = 1, F110_T0 = 387;  // font 110's block on the nearest sheet

// The colour a vertex carries for palette entry i (undimmed entries).
bool is_colour(const LegacyQuad& q, int i) {
  return std::fabs(q.corners[0].r - col_rgb[i][0]) < 0.01f && std::fabs(q.corners[0].g - col_rgb[i][1]) < 0.01f &&
         std::fabs(q.corners[0].b - col_rgb[i][2]) < 0.01f;
}

class LegacyEfisMap : public LegacyGL {
protected:
  void SetUp() override {
    LegacyGL::SetUp();
    con.planet_rad      = 6378145.0f;
    con.planet_deg_mtrs = 60.0f * 1852.0f;  // a minute of latitude is a nautical mile
    env.planet = 0, env.lat_sou = 33.0f, env.lon_wes = -118.5f, env.mag_var = 0.0f;
    flt[0]     = flt_struct{};
    flt[0].dob_lat = 34.0, flt[0].dob_lon = -117.0;  // the region's centre: local (0, 0)
    nav.map_mode_is_HSI = 0, nav.map_range_sel = 2, nav.arg_mode = 8;
    nav.EFIS_wxr = nav.EFIS_tcas = nav.EFIS_apt = nav.EFIS_fix = nav.EFIS_vor = nav.EFIS_ndb = 1;
    nav.gps_type = 0, nav.gps_use_index = -1, nav.gps_apt_index = -1;
    nav.fms_next_index = 0;
    for (int i = 0; i < FMS_ENTRIES; ++i) nav.fms_lat[i] = nav.fms_lon[i] = 0.0f;
    for (int i = 0; i < 4; ++i) nav.nav_type[i] = 0;
    nav.EFIS_1_sel[0] = nav.EFIS_2_sel[0] = 1;
    stg.num_acf = 1;
    clear_lists();
    OLD_map_test_set_tcas_latch(0);
    msc.show_hotspots = 0;
  }
  void TearDown() override {
    clear_lists();
    vec_nav.clear(), vec_fix.clear(), vec_apt.clear();
    LegacyGL::TearDown();
  }
  static void clear_lists() { ndb_lcl_max = vor_lcl_max = fix_lcl_max = apt_lcl_max = -1; }
  static void slot(int type, float size = 1.0f) {
    context_for(0, type, size, 0, 0);
    ins_esys = ins_avio = ins_ac = 1;
    ins_copi01 = ins_emer01 = 0;
    set_panel_mouse(PanelMouse{}, 0, 0);
    mnw.cursor_type = 0;
  }
  static void click(float dx, float dy, bool press = true) {
    PanelMouse m;
    m.dx = dx, m.dy = dy, m.clicked = press;
    set_panel_mouse(m, mnw.win_x, mnw.win_y);
  }
  // Latitude and longitude of the point 'north_nm' north and 'east_nm' east of the aircraft.
  static float lat_at(float north_nm) { return 34.0f + north_nm / 60.0f; }
  static float lon_at(float east_nm, float lat) {
    return -117.0f + east_nm * 1852.0f / (con.planet_deg_mtrs * std::cos(lat * con.degtorad));
  }
  // A VOR (or NDB, type 2) in the region's list.
  static void add_navaid(int type, const char* id, float north_nm, float east_nm) {
    vec_nav_struct v{};
    v.type = type, v.lat = lat_at(north_nm), v.lon = lon_at(east_nm, v.lat);
    std::strncpy(v.nav_id, id, sizeof v.nav_id - 1);
    vec_nav.push_back(v);
    if (type == 2) ndb_lcl_to_wrl[++ndb_lcl_max] = (int)vec_nav.size() - 1;
    else vor_lcl_to_wrl[++vor_lcl_max] = (int)vec_nav.size() - 1;
  }
  static void add_fix(const char* id, float north_nm, float east_nm) {
    vec_fix_struct f{};
    f.lat = lat_at(north_nm), f.lon = lon_at(east_nm, f.lat);
    std::strncpy(f.fix_name, id, sizeof f.fix_name - 1);
    vec_fix.push_back(f);
    fix_lcl_to_wrl[++fix_lcl_max] = (int)vec_fix.size() - 1;
  }
  static void add_airport(const char* id, float north_nm, float east_nm, bool runway = true) {
    vec_apt_struct a{};
    std::strncpy(a.apt_id, id, sizeof a.apt_id - 1);
    if (runway) {
      vec_rwy_struct r{};
      r.lat = lat_at(north_nm), r.lon = lon_at(east_nm, r.lat), r.psi_true = 90.0f;
      a.rwy.push_back(r);
    }
    vec_apt.push_back(a);
    apt_lcl_to_wrl[++apt_lcl_max] = (int)vec_apt.size() - 1;
  }
  static OldMapFrame frame() {
    OldMapFrame f{};
    EXPECT_TRUE(OLD_map_frame(&f));
    return f;
  }
  static std::vector<LegacyQuad> map_quads() { return quads_of([] { OLD_update_EFIS_map(); }); }
  // The 14 x 14 symbol quads whose cell starts at texel (s0, t0).
  static std::vector<LegacyQuad> symbols(const std::vector<LegacyQuad>& qs, float s0, float t0) {
    std::vector<LegacyQuad> out;
    for (const LegacyQuad& q : qs)
      if (std::fabs(q.w() - 14) < 0.01f && std::fabs(q.s0 - s0) < 0.01f && std::fabs(q.t0 - t0) < 0.01f)
        out.push_back(q);
    return out;
  }
  // The font 110 glyphs whose bottom lies at y, read left to right.
  static std::string text_at(const std::vector<LegacyQuad>& qs, float y) {
    std::vector<LegacyQuad> row;
    for (const LegacyQuad& q : qs)
      if (std::fabs(q.y0 - y) < 0.01f && std::fabs(q.w() - 6) < 0.01f && std::fabs(q.h() - 11) < 0.01f &&
          q.t0 >= F110_T0 && q.t0 < F110_T0 + 55)
        row.push_back(q);
    return read_full(row, F110_S0, F110_T0);
  }
  // The lines a call draws: each its two ends relative to the slot centre and its colour.
  struct Line {
    float x0, y0, x1, y1, r, g, b, a;
  };
  static std::vector<Line> lines_of(const std::function<void()>& draw) {
    Feedback fb(1 << 18);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(OX, OY, 0);
    fb.begin();
    draw();
    fb.end();
    glPopMatrix();
    std::vector<Line> out;
    for (int f : fb.line_first) {
      const FeedbackVertex &a = fb.vertices[(size_t)f], &b = fb.vertices[(size_t)f + 1];
      out.push_back({a.x - OX, a.y - OY, b.x - OX, b.y - OY, a.r, a.g, a.b, a.a});
    }
    return out;
  }
};

// [SECTION] Frame, range and display test

TEST_F(LegacyEfisMap, FrameOfEveryTypeAndLayout) {
  struct Case {
    int   type, arg_mode;
    float size, L, B, R, T, cx, cy, r;
  } cases[] = {
      {219, 8, 1, -95, -75, 95, 85, 0, -75 + 0.15f * 160, 0.85f * 160},
      {221, 8, 1, -95, -95, 95, 65, 0, -95 + 0.15f * 160, 0.85f * 160},
      {222, 8, 1, -95, -115, 95, 115, 0, -115 + 0.15f * 230, 195.5f},
      {224, 8, 2, -190, -270, 190, 190, 0, -270 + 0.15f * 460, 391},
      {225, 7, 1, -40, -40, 23, 40, -8.5f, 0, 40},
      {225, 8, 1, -40, -40, 23, 40, -8.5f, -20, 60},
      {225, 9, 1, -40, -40, 23, 40, -8.5f, 0, 40},
      // Any other value (a plug-in's) lays out as "EN".
      {225, 3, 1, -40, -40, 23, 40, -8.5f, -20, 60},
      {226, 8, 1, -43, -45, 43, 44, 0, -45 + 0.15f * 89, 0.85f * 89},
      {227, 8, 1, -111, -118, 111, 138, 0, -118 + 0.15f * 256, 0.85f * 256},
  };
  flt[0].psi = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " mode " << c.arg_mode << " size " << c.size);
    slot(c.type, c.size);
    nav.arg_mode        = c.arg_mode;
    const OldMapFrame f = frame();
    EXPECT_FLOAT_EQ(f.L, c.L);
    EXPECT_FLOAT_EQ(f.B, c.B);
    EXPECT_FLOAT_EQ(f.R, c.R);
    EXPECT_FLOAT_EQ(f.T, c.T);
    EXPECT_FLOAT_EQ(f.cx, c.cx);
    EXPECT_FLOAT_EQ(f.cy, c.cy);
    EXPECT_FLOAT_EQ(f.r, c.r);
    EXPECT_FLOAT_EQ(f.k, c.r / (40 * 1852.0f));
    // Only "AR" keeps north up and turns the own symbol instead.
    EXPECT_EQ(f.rho, c.type == 225 && c.arg_mode == 9 ? 0.0f : 30.0f);
    EXPECT_EQ(f.sigma, c.type == 225 && c.arg_mode == 9 ? 30.0f : 0.0f);
    EXPECT_EQ(f.c_t, c.type == 225 ? 45 : 44);
  }
  // No frame for a type without a map, or a scale that is no positive number.
  OldMapFrame f;
  for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
    slot(222, bad);
    EXPECT_FALSE(OLD_map_frame(&f)) << bad;
  }
  slot(228);
  EXPECT_FALSE(OLD_map_frame(&f));
}

TEST_F(LegacyEfisMap, RangeStepsAndTheHalfRangeMark) {
  struct Case {
    int   sel;
    float nm;
    const char* half;
  } cases[] = {{0, 10, "005"}, {1, 20, "010"}, {2, 40, "020"}, {3, 80, "040"}, {6, 640, "320"},
               {-1, 10, "005"}, {7, 10, "005"}, {INT32_MAX, 10, "005"}, {INT32_MIN, 10, "005"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sel);
    slot(222);
    nav.map_range_sel = c.sel;
    const OldMapFrame f = frame();
    EXPECT_EQ(f.range_nm, c.nm);
    // The number sits at (4, r/2 - 3) from the reference point, two below as all text,
    // drawn about the reference point, over the "-\tnm" mark's row: its digits.
    const auto  qs  = map_quads();
    std::string row = text_at(qs, std::round(0.5f * f.r - 3) - 2 + f.cy), digits;
    for (char ch : row)
      if (ch >= '0' && ch <= '9') digits += ch;
    EXPECT_EQ(digits, c.half);
  }
}

TEST_F(LegacyEfisMap, DisplayTestRectangleAndSector) {
  struct Case {
    int   type;
    float x, y;
    int   in;
  } cases[] = {
      {222, 50, -70, 0},  {222, 45, -70, 1},  {222, -45, -70, 1}, {222, -45.01f, -70, 0},
      {222, 0, -115, 1},  {222, 95, 115, 1},  {222, 95.01f, 115, 0}, {222, 0, 115.01f, 0},
      {222, NAN, 0, 0},   {222, 0, NAN, 0},   {225, 50, -70, 1},  {225, -95, -115, 1},
      {225, 95, -115, 1}, {225, 95, 115, 1},  {227, -95, -114, 0},
  };
  for (const Case& c : cases) {
    slot(c.type);
    EXPECT_EQ(OLD_in_efis(-95, -115, 95, 115, c.x, c.y), c.in) << c.type << " " << c.x << ", " << c.y;
  }
}

// [SECTION] The navigation display's keys

TEST_F(LegacyEfisMap, NavigationDisplayKeys) {
  struct Case {
    float size, dx, dy;
    int   mode0, range0, menu;
    int   mode, range, cursor;
  } cases[] = {
      {1, 38, 29, 8, 2, -1, 7, 2, 10},          // "DP"
      {1, 31, 7, 7, 2, -1, 8, 2, 10},           // "EN", lower-left corner
      {1, 45, 6, 7, 2, -1, 9, 2, 10},           // "AR", upper-right corner
      {1, 38, -18, 8, 2, -1, 8, 1, 10},         // range down
      {1, 38, -18, 8, 0, -1, 8, 0, 10},         // held at 0
      {1, 38, -32, 8, 6, -1, 8, 6, 10},         // held at 6
      {1, 38, -32, 8, 2, -1, 8, 3, 10},         // range up
      {1, 38, -25, 8, 0, -1, 8, 1, 10},         // on both keys: down then up
      {1, 38, -25, 8, 3, -1, 8, 3, 10},
      {1, 38, -25, 8, 6, -1, 8, 6, 10},
      {1, 38, -32, 8, INT32_MAX, -1, 8, 6, 10},  // a plug-in's step: held, no overflow
      {1, 38, -18, 8, INT32_MIN, -1, 8, 0, 10},
      {1, 30.9f, 29, 8, 2, -1, 8, 2, 0},         // left of the keys
      {1, 38, 21.5f, 8, 2, -1, 8, 2, 0},         // between "DP" and "EN"
      {1, 38, 29, 8, 2, 3, 8, 2, 0},             // a menu is open
      {2, 76, 58, 8, 2, -1, 7, 2, 10},           // scaled
      {2, 38, 29, 8, 2, -1, 8, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << " size " << c.size);
    slot(225, c.size);
    nav.arg_mode = c.mode0, nav.map_range_sel = c.range0, mnw.menu_up = c.menu;
    click(c.dx, c.dy);
    OLD_update_EFIS_map();
    EXPECT_EQ(nav.arg_mode, c.mode);
    EXPECT_EQ(nav.map_range_sel, c.range);
    EXPECT_EQ(mnw.cursor_type, c.cursor);
    mnw.menu_up = -1;
  }
  // Without power the keys are dead.
  slot(225);
  ins_avio = 0, nav.arg_mode = 8;
  click(38, 29);
  OLD_update_EFIS_map();
  EXPECT_EQ(nav.arg_mode, 8);
}

TEST_F(LegacyEfisMap, ModeButtonsShowTheModeOfTheFrameClicked) {
  slot(225);
  nav.arg_mode = 8;
  click(38, 29);  // "DP" in this frame
  const auto qs = map_quads();
  const float bots[3] = {23, 8, -7};
  const char* labels[3] = {"DP", "EN", "AR"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(labels[i]);
    int fills = 0;
    for (const LegacyQuad& q : qs)
      if (q.x0 == 32 && q.y0 == bots[i] && q.w() == 13 && q.h() == 12) {
        ++fills;
        EXPECT_TRUE(is_colour(q, i == 0 ? 57 : 68));
      }
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(text_at(qs, bots[i] + 2 - 2), labels[i]);
  }
}

// [SECTION] Hand-over, power and failures

TEST_F(LegacyEfisMap, HsiHandOverPowerAndFailures) {
  struct Case {
    int  type, hsi, avio, efis2_failed;
    bool map;  // the own symbol (needle 44 or 45) drawn
  } cases[] = {
      {222, 0, 1, 0, true}, {222, 0, 0, 0, false}, {222, 0, 1, 1, false}, {219, 1, 1, 0, false},
      {225, 1, 1, 0, true}, {225, 0, 1, 1, true},  {226, 0, 1, 1, true},  {226, 1, 1, 0, true},
      {225, 0, 0, 0, false}, {227, 1, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " hsi " << c.hsi << " avio " << c.avio << " efis2 " << c.efis2_failed);
    slot(c.type);
    nav.map_mode_is_HSI = c.hsi, ins_avio = c.avio;
    flt[0].fail_stat[15] = c.efis2_failed ? FAIL_STAT_FAILED : 0;
    const auto qs = map_quads();
    const OldMapFrame f = frame();
    bool own = false;
    for (const LegacyQuad& q : qs)
      own |= std::fabs((q.x0 + q.x1) / 2 - f.cx) < 0.01f && q.s0 == (c.type == 225 ? 402 : 381) && q.t0 == 129;
    EXPECT_EQ(own, c.map);
    if (c.type == 219 && c.hsi) EXPECT_FALSE(qs.empty()) << "the HSI draws in its place";
  }
}

TEST_F(LegacyEfisMap, WeatherOnTheRadarWhateverTheSwitch) {
  // A field of 100 km with a picture made: the radar quad is the one drawn from slot 351.
  CLOU_reset_all();
  clou.all_bucs_dx = clou.all_bucs_dz = 100000.0f;
  clou.all_bucs_dh = clou.cld_buc_dh = 12192.0f;
  clou.radar_update();
  struct Case {
    int  type, wxr;
    bool radar;
  } cases[] = {{226, 0, true}, {226, 1, true}, {222, 0, false}, {222, 1, true}, {225, 1, false}, {227, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " wxr " << c.wxr);
    slot(c.type);
    nav.EFIS_wxr = c.wxr;
    std::vector<LegacyQuad> qs = map_quads();
    const OldMapFrame       f  = frame();
    // The radar's quad: two field periods each way about the aircraft, far larger than any
    // symbol, glyph or key.
    bool radar = false;
    for (const LegacyQuad& q : qs) radar |= q.w() > 2 * (f.R - f.L);
    EXPECT_EQ(radar, c.radar);
    if (c.type == 226) EXPECT_LE(qs.size(), 2u) << "the picture and the own symbol only";
  }
  CLOU_reset_all();
}

// [SECTION] Compass group and read-out

TEST_F(LegacyEfisMap, LubberHeadingLineAndPlanLeg) {
  slot(222);
  flt[0].psi = 0, flt[0].ind_psi_mag[2] = 0, nav.hdg_hold_mag[0] = 90;
  // A plan entry 20 nm north, active.
  nav.fms_next_index = 1;
  nav.fms_lat[0] = lat_at(-5), nav.fms_lon[0] = -117.0f;
  nav.fms_lat[1] = lat_at(20), nav.fms_lon[1] = -117.0f;
  const OldMapFrame f = frame();
  const auto ls = lines_of([] { OLD_update_EFIS_map(); });
  bool lubber = false, hdg = false, plan = false;
  for (const Line& l : ls) {
    const float x0 = l.x0 - 0.5f, y0 = l.y0 - 0.5f, x1 = l.x1 - 0.5f, y1 = l.y1 - 0.5f;
    if (std::fabs(x0 - f.cx) < 0.01f && std::fabs(y0 - f.cy) < 0.01f && std::fabs(x1 - f.cx) < 0.01f &&
        std::fabs(y1 - (f.cy + f.r)) < 0.01f)
      lubber = true;
    // The selected heading 90 degrees right of the gyro's: the line to (r, 0), colour 46 at 0.75.
    if (std::fabs(x1 - (f.cx + f.r)) < 0.01f && std::fabs(y1 - f.cy) < 0.05f && std::fabs(l.a - 0.75f) < 0.01f)
      hdg = std::fabs(l.g - col_rgb[46][1]) < 0.01f;
    // The leg from entry 0 (5 nm south) to entry 1 (20 nm north), along x = cx, colour 52.
    if (std::fabs(l.r - col_rgb[52][0]) < 0.01f && std::fabs(l.g - col_rgb[52][1]) < 0.01f &&
        std::fabs(x0 - f.cx) < 0.2f && std::fabs(x1 - f.cx) < 0.2f) {
      plan = true;
      EXPECT_NEAR(y0, f.cy - f.r * 5 / 40, 0.3f);
      EXPECT_NEAR(y1, f.cy + f.r * 20 / 40, 0.3f);
    }
  }
  EXPECT_TRUE(lubber);
  EXPECT_TRUE(hdg);
  EXPECT_TRUE(plan);
  // An empty entry draws no leg; the plan starts at the active entry.
  nav.fms_lat[1] = nav.fms_lon[1] = 0.005f;
  int legs = 0;
  for (const Line& l : lines_of([] { OLD_update_EFIS_map(); }))
    legs += std::fabs(l.r - col_rgb[52][0]) < 0.01f && std::fabs(l.g - col_rgb[52][1]) < 0.01f;
  EXPECT_EQ(legs, 0);
}

TEST_F(LegacyEfisMap, HeadingReadoutBlendsToTheTrack) {
  struct Case {
    float psi, trk, v, var;
    const char* shown;
  } cases[] = {
      {10, 20, 0, 0, "010"}, {10, 20, 5, 0, "015"}, {10, 20, 10, 0, "020"}, {10, 20, 50, 0, "020"},
      {20, 10, 5, 0, "015"}, {10, 20, 0, -10.5f, "360"},  // 359.5 reads 360 on three digits
      {350, 350, 0, 10, "360"}, {0, 0, 0, -0.5f, "360"}, {NAN, 20, 5, 0, "000"}, {10, 20, 0, INFINITY, "000"},
  };
  slot(222);
  const float T = frame().T;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.psi << " " << c.trk << " " << c.v << " " << c.var);
    flt[0].psi = c.psi, flt[0].h_path = c.trk, flt[0].V_msc = c.v, env.mag_var = c.var;
    const auto qs = quads_of([] { OLD_update_EFIS_map(); });
    EXPECT_EQ(text_at(qs, T + 4 - 2), c.shown);
  }
}

// [SECTION] Symbols, labels and runway

TEST_F(LegacyEfisMap, VorDueNorthAtHalfRangeAndLabelsByRange) {
  add_navaid(3, "ISR", 8, 0);
  add_navaid(2, "PD", 10, 10);
  add_fix("WAYPT", 5, 3);
  struct Case {
    int         sel;
    const char *vor, *fix;
  } cases[] = {{1, "ISR", "WAYPT"}, {2, "ISR", ""}, {3, "", ""}};
  slot(222);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sel);
    nav.map_range_sel   = c.sel;
    const OldMapFrame f = frame();
    const auto qs = map_quads();
    const auto vor = symbols(qs, 41, 215);
    ASSERT_EQ(vor.size(), 1u);
    // Centred on (cx, cy + r/2) in whole pixels; the label 15 below, 3 a character to the left.
    const float X = std::round(f.cx), Y = std::round(f.cy + f.r * 8 / (float)f.range_nm);
    EXPECT_FLOAT_EQ(vor[0].x0, X - 7);
    EXPECT_FLOAT_EQ(vor[0].y0, Y - 7);
    EXPECT_EQ(text_at(qs, Y - 15), c.vor);
    // The fix's name only below 40 nm.
    const auto fix = symbols(qs, 41, 231);
    if (f.range_nm < 40) {
      ASSERT_EQ(fix.size(), 1u);
      EXPECT_EQ(text_at(qs, fix[0].y0 + 7 - 15), c.fix);
    }
  }
}

TEST_F(LegacyEfisMap, LowerCornersOnlyOnTheNavigationDisplay) {
  // 4 nm south and 10.2 west at 40 nm: (-50, -100) on the tall map, inside its rectangle but
  // left of the sector from (0, -115).
  slot(222);
  add_navaid(3, "CRN", -4, -10.2f);
  EXPECT_EQ(symbols(map_quads(), 41, 215).size(), 0u);
  // The navigation display in "DP" (the aircraft at (-8.5, 0), 40 nm to the top): that point and
  // one in its lower-left corner, (-35, -35), both drawn.
  slot(225);
  nav.arg_mode = 7;
  add_navaid(3, "LOW", -35, -26.5f);
  EXPECT_EQ(symbols(map_quads(), 41, 215).size(), 2u);
}

TEST_F(LegacyEfisMap, NorthUpInArModeOnly) {
  add_navaid(3, "NTH", 20, 0);
  flt[0].psi = 90;
  slot(225);
  for (int mode : {7, 9}) {
    SCOPED_TRACE(mode);
    nav.arg_mode        = mode;
    const OldMapFrame f = frame();
    const auto vor = symbols(map_quads(), 41, 215);
    ASSERT_EQ(vor.size(), 1u);
    // North up: due north straight above; heading up (east): to the left.
    const float X = std::round(mode == 9 ? f.cx : f.cx - f.r / 2), Y = std::round(mode == 9 ? f.cy + f.r / 2 : f.cy);
    EXPECT_NEAR(vor[0].x0 + 7, X, 1.01f);
    EXPECT_NEAR(vor[0].y0 + 7, Y, 1.01f);
  }
}

TEST_F(LegacyEfisMap, GpsDestinationsAndTheirIndexes) {
  add_navaid(2, "NDB", 10, 0);
  add_airport("KAAA", 5, 5);
  add_airport("KNRW", 8, -8, false);  // no runway: no place to draw
  nav.EFIS_ndb = nav.EFIS_apt = 0;
  slot(222);
  struct Case {
    int  type, use, index, apt_on;
    int  ndb, apt, runway;
  } cases[] = {
      {2, 0, 0, 0, 1, 0, 0},     // the GPS NDB, the layer off
      {2, 0, 7, 0, 0, 0, 0},     // its index past the vector
      {2, -1, 0, 0, 0, 0, 0},    // no destination
      {1, 0, 0, 1, 0, 0, 1},     // the GPS airport as a runway only
      {1, 0, 0, 0, 0, 0, 0},     // airports off: neither
      {1, 0, 5, 1, 0, 1, 0},     // past the vector: no runway, the list's airport drawn
      {1, 0, 1, 1, 0, 1, 0},     // no runway: nothing for it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.use << " " << c.index << " " << c.apt_on);
    nav.gps_type = c.type, nav.gps_use_index = c.use, nav.gps_ndb_index = nav.gps_apt_index = c.index;
    nav.EFIS_apt = c.apt_on;
    const auto qs = map_quads();
    EXPECT_EQ((int)symbols(qs, 56, 231).size(), c.ndb);
    EXPECT_EQ((int)symbols(qs, 56, 215).size(), c.apt);
    int runway = 0;
    for (const LegacyQuad& q : qs) runway += q.s0 == 66 && q.t0 == 97;  // needle 47
    EXPECT_EQ(runway, c.runway);
  }
}

// [SECTION] Traffic and the alert

TEST_F(LegacyEfisMap, TrafficColoursNumbersAndTheAlert) {
  struct Case {
    float dh_ft, d_nm;
    int   ground, colour;
    const char* number;
    int   sounds;
  } cases[] = {
      {300, 3, 0, 52, "~003", 0}, {900, 6, 0, 53, "~009", 0}, {-1200, 6, 0, 44, "-012", 0},
      {520, 3, 0, 53, "~005", 0}, {300, 4.5f, 0, 53, "~003", 0}, {50, 0.5f, 0, 52, "~001", 1},
      {50, 0.5f, 1, 52, "~001", 0}, {-99, 0.9f, 0, 52, "-001", 1},
  };
  slot(222);
  stg.num_acf = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dh_ft << " ft " << c.d_nm << " nm ground " << c.ground);
    flt[1].dob_x = 0, flt[1].dob_z = -c.d_nm * 1852.0;
    flt[1].dob_y = c.dh_ft / con.mtrstoft;
    flt[0].onground_any = c.ground;
    OLD_map_test_set_tcas_latch(0);
    SOUND_test_record(true);
    const auto qs = map_quads();
    quads_of([] { OLD_update_EFIS_map(); });  // a second frame of the same conflict
    int alerts = 0;
    for (const SoundSetCall& s : SOUND_test_calls()) alerts += s.snd_en == 71;
    SOUND_test_record(false);
    EXPECT_EQ(alerts, c.sounds);
    const OldMapFrame f = frame();
    const float px = f.cx, py = f.cy + f.k * c.d_nm * 1852.0f;
    std::vector<LegacyQuad> o, digits;
    for (const LegacyQuad& q : qs) {
      if (q.y0 == std::round(py - 2) - 2 && q.x0 == std::round(px - 2)) o.push_back(q);
      if (q.y0 == std::round(py - 10) - 2) digits.push_back(q);
    }
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(read_full(o, F110_S0, F110_T0), "o");
    EXPECT_TRUE(is_colour(o[0], c.colour));
    EXPECT_EQ(read_full(digits, F110_S0, F110_T0), c.number);
  }
}

TEST_F(LegacyEfisMap, LatchClearedWithTrafficOff) {
  slot(222);
  stg.num_acf = 2;
  flt[1].dob_z = -0.5 * 1852.0, flt[1].dob_y = 10;
  SOUND_test_record(true);
  OLD_update_EFIS_map();
  EXPECT_EQ(OLD_map_test_tcas_latch(), 1);
  nav.EFIS_tcas = 0;
  OLD_update_EFIS_map();
  EXPECT_EQ(OLD_map_test_tcas_latch(), 0);
  // Switched on during the conflict: the alert again in that frame.
  nav.EFIS_tcas = 1;
  OLD_update_EFIS_map();
  int alerts = 0;
  for (const SoundSetCall& s : SOUND_test_calls()) alerts += s.snd_en == 71;
  SOUND_test_record(false);
  EXPECT_EQ(alerts, 2);
  // The navigation display runs the layers without traffic: it clears the latch too.
  slot(225);
  OLD_update_EFIS_map();
  EXPECT_EQ(OLD_map_test_tcas_latch(), 0);
}

TEST_F(LegacyEfisMap, SymbolsKeepTheirSizeAndLabelsStopAtTheField) {
  vec_fix_struct f{};
  f.lat = lat_at(5), f.lon = -117.0f;
  std::memset(f.fix_name, 'Z', sizeof f.fix_name);  // no terminator
  vec_fix.push_back(f);
  fix_lcl_to_wrl[++fix_lcl_max] = 0;
  nav.map_range_sel             = 0;
  slot(222, 1.5f);
  const auto qs  = map_quads();
  const auto sym = symbols(qs, 41, 231);
  ASSERT_EQ(sym.size(), 1u);
  EXPECT_FLOAT_EQ(sym[0].h(), 14);
  // Six characters, 6 apart, each enlarged to 9 x 16.5.
  int z = 0;
  for (const LegacyQuad& q : qs) z += std::fabs(q.w() - 9) < 0.01f && q.y0 == sym[0].y0 + 7 - 15;
  EXPECT_EQ(z, (int)sizeof f.fix_name);
}

// [SECTION] Option buttons

TEST_F(LegacyEfisMap, OptionButtonsFlipOnEdgesNotInGaps) {
  struct Case {
    float size, dx, dy;
    int   menu, avio, before;
    int*  sw;
    int   after, cursor;
  } cases[] = {
      {1, -58, -9, -1, 1, 1, &nav.EFIS_wxr, 0, 10},  {1, -44, 5, -1, 1, 0, &nav.EFIS_wxr, 1, 10},
      {1, -38, 0, -1, 1, 1, &nav.EFIS_tcas, 0, 10},  {1, 56, -9, -1, 1, 1, &nav.EFIS_ndb, 0, 10},
      {1, 22, 0, -1, 1, 5, &nav.EFIS_vor, 0, 10},    {1, 16, 0, -1, 1, 0, &nav.EFIS_fix, 1, 10},
      {1, -43, 0, -1, 1, 1, &nav.EFIS_wxr, 1, 0},    {1, -43, 0, -1, 1, 1, &nav.EFIS_tcas, 1, 0},
      {1, -51, 5.1f, -1, 1, 1, &nav.EFIS_wxr, 1, 0}, {1, -51, -9.1f, -1, 1, 1, &nav.EFIS_wxr, 1, 0},
      {1, -51, 0, 2, 1, 1, &nav.EFIS_wxr, 1, 0},     {1, -51, 0, -1, 0, 1, &nav.EFIS_wxr, 1, 0},
      {2, -116, -18, -1, 1, 1, &nav.EFIS_wxr, 0, 10}, {2, -88, 10, -1, 1, 1, &nav.EFIS_wxr, 0, 10},
      {2, -87.9f, 10, -1, 1, 1, &nav.EFIS_wxr, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << " size " << c.size);
    slot(218, c.size);
    *c.sw = c.before, mnw.menu_up = c.menu, ins_avio = c.avio;
    click(c.dx, c.dy);
    OLD_update_EFIS_mode();
    EXPECT_EQ(*c.sw, c.after);
    EXPECT_EQ(mnw.cursor_type, c.cursor);
    mnw.menu_up = -1;
  }
}

TEST_F(LegacyEfisMap, OptionMarksAtTheButtonCentres) {
  nav.EFIS_tcas = 0, nav.EFIS_vor = 5;
  slot(218, 2);
  const auto qs = quads_of([] { OLD_update_EFIS_mode(); });
  ASSERT_EQ(qs.size(), 5u);
  const float centres[6] = {-102, -62, -22, 18, 58, 98};
  int k = 0;
  for (int i = 0; i < 6; ++i) {
    if (i == 1) continue;
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ((qs[(size_t)k].x0 + qs[(size_t)k].x1) / 2, centres[i]);
    EXPECT_FLOAT_EQ((qs[(size_t)k].y0 + qs[(size_t)k].y1) / 2, -4);
    EXPECT_FLOAT_EQ(qs[(size_t)k].w(), 60);
    EXPECT_FLOAT_EQ(qs[(size_t)k].h(), 40);
    EXPECT_FLOAT_EQ(qs[(size_t)k].s0, 385);
    EXPECT_FLOAT_EQ(qs[(size_t)k].t0, 222);
    ++k;
  }
  // Outlines on request, also while a menu is open; none without power.
  msc.show_hotspots = 1, mnw.menu_up = 2;
  EXPECT_EQ(lines_of([] { OLD_update_EFIS_mode(); }).size(), 6u * 4u);
  ins_avio = 0;
  EXPECT_TRUE(lines_of([] { OLD_update_EFIS_mode(); }).empty());
  EXPECT_TRUE(quads_of([] { OLD_update_EFIS_mode(); }).empty());
}

// [SECTION] The map's characters (the shared glyph drawing)

TEST_F(LegacyEfisMap, MapCharacterCases) {
  struct Case {
    int   code, font;
    float size, x;
    float s, t, qw, qh, qx;
    int   advance;
  } cases[] = {
      {'A', 110, 1, 100, 67, 387, 6, 11, 100, 6},   {'z', 110, 1, 100, 121, 409, 6, 11, 100, 6},
      {'`', 110, 1, 100, 37, 431, 6, 11, 100, 6},   {'~', 110, 1, 100, 1, 387, 6, 11, 100, 6},
      {200, 110, 1, 100, 1, 387, 6, 11, 100, 6},    {'A', 110, 1.5f, 100, 67, 387, 9, 16.5f, 100, 9},
      {'A', 110, 1.25f, 100, 67, 387, 7.5f, 13.75f, 100, 7}, {'A', 110, 0.5f, 100, 67, 387, 6, 11, 100, 6},
      {'A', 101, 2, 100, 381 + 66, 0, 12, 22, 100, 6}, {'A', 118, 1, 100, 132, 0, 12, 22, 100, 12},
      {'5', 116, 1, 100, 55.5f, 148, 6, 11, 99, 6}, {'5', 117, 1, 100, 55.5f, 130, 6, 11, 101, 6},
      {'F', 115, 1, 100, 73, 138, 6, 11, 100, 6},   {'A', 115, 1, 100, 1, 138, 6, 11, 100, 6},
      {' ', 112, 1, 100, 79, 178, 6, 11, 100, 6},   {' ', 116, 1, 100, 25.5f, 148, 6, 11, 99, 6},
      // Font 100 reads our interface image, whose glyphs stand in an 8-texel grid (W in cell 55):
      // the widths and rows of the proportional table, the columns of that grid.
      {'W', 100, 1, 100, 104, 22, 9, 10, 100, 9},   {'~', 100, 1, 100, 0, 0, 4, 10, 100, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " font " << c.font << " size " << c.size);
    ins_size = c.size;
    int        adv = 0;
    const auto qs  = quads_of([&] {
      glBegin(GL_QUADS);
      adv = OLD_OGL_char(c.x, 0, c.code, c.font);
      glEnd();
    });
    ASSERT_EQ(qs.size(), 1u);
    EXPECT_NEAR(qs[0].s0, c.s, 0.01f);
    EXPECT_NEAR(qs[0].t0, c.t, 0.01f);
    EXPECT_NEAR(qs[0].w(), c.qw, 0.01f);
    EXPECT_NEAR(qs[0].h(), c.qh, 0.01f);
    EXPECT_NEAR(qs[0].x0, c.qx, 0.01f);
    EXPECT_EQ(adv, c.advance);
  }
  ins_size = 1;
  const AlertRecord a = expect_fatal_alert([] {
    glBegin(GL_QUADS);
    OLD_OGL_char(0, 0, 'A', 102);
  });
  EXPECT_EQ(a.l1, "Asked for a font that does not set it's specs!");
  EXPECT_EQ(a.line, 180);
}

// [SECTION] EFIS elements

class LegacyEfisElements : public LegacyEfisMap {
protected:
  void SetUp() override {
    LegacyEfisMap::SetUp();
    wind.final_dir_true = 0, wind.final_spd_msc = 0;
    veh[0].gear.assign(10, veh_gear_struct{});
  }
  // The font 110 text of an element drawn with its bottom row at y (two below the anchor).
  static std::string element_text(int type, float y) {
    slot(type);
    return text_at(quads_of([] { OLD_update_EFIS_element(); }), y - 2);
  }
};

TEST_F(LegacyEfisElements, SpeedsWindAndCourses) {
  struct Case {
    float       dir, spd, var, psi;
    const char* dir_shown;
    float       arrow;  // degrees clockwise
  } cases[] = {
      {270, 0, 12, 30, "012", 150},     // calm: the variation alone, the arrow 180 - heading
      {270, 0.005f, 0, 0, "135", 315},  // half the direction
      {270, 5, 0, 0, "270", 90},
      {0, 5, -0.5f, 0, "360", 180},     // 359.5 on three digits
      {NAN, 5, 0, 0, "000", 0},
  };
  con.msctokts = 1.943844f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dir << " " << c.spd);
    wind.final_dir_true = c.dir, wind.final_spd_msc = c.spd, env.mag_var = c.var, flt[0].psi = c.psi;
    EXPECT_EQ(element_text(250, 0).substr(0, 3), c.dir_shown);
    // Needle 46 (16 x 16, pivot in its middle) about (-19, -12): its lower-left texel corner
    // lies at (-8, -8) from the pivot turned clockwise by the arrow's angle.
    const float a = c.arrow * (float)M_PI / 180, ex = -19 - 8 * std::cos(a) - 8 * std::sin(a),
                ey = -12 + 8 * std::sin(a) - 8 * std::cos(a);
    bool found = false;
    for (const LegacyQuad& q : quads_of([] { OLD_update_EFIS_element(); }))
      for (const FeedbackVertex& v : q.corners)
        if (std::fabs(v.s - 50) < 0.01f && std::fabs(v.t - 97) < 0.01f) {
          found = true;
          EXPECT_NEAR(v.x, ex, 0.02f);
          EXPECT_NEAR(v.y, ey, 0.02f);
        }
    EXPECT_TRUE(found);
  }
  struct Obs {
    float       crs;
    const char* shown;
  } obs[] = {{360, "0360"}, {-0.5f, "0360"}, {-90, "0270"}, {725, "0005"}, {NAN, "0000"}};
  for (const Obs& o : obs) {
    nav.OBS_mag[1][0] = o.crs;
    EXPECT_EQ(element_text(255, -4), o.shown) << o.crs;
  }
}

TEST_F(LegacyEfisElements, DmeSourcesAndTheWaypoint) {
  std::strcpy(nav.nav_id[0], "ISR"), std::strcpy(nav.nav_id[3], "PD"), std::strcpy(nav.nav_id[4], "KSBD");
  nav.has_dme[0] = 1, nav.dme_dist_nm[0] = 12.3f, nav.has_dme[3] = 0;
  nav.EFIS_1_sel[0] = 2;
  EXPECT_EQ(element_text(256, -5), "ISR");
  nav.EFIS_2_sel[0] = 0;
  EXPECT_EQ(element_text(257, -5), "---");
  nav.EFIS_1_sel[0] = 1;
  slot(256);
  EXPECT_TRUE(quads_of([] { OLD_update_EFIS_element(); }).empty()) << "selector 1: not even the tag";

  struct Case {
    float       zulu, dist, v_msc;
    const char* shown;  // the time row less its blanks
  } cases[] = {
      {3600, 10, 0, "16:00z"},   // at rest: 999 h to go, 15 h on the clock
      {0, 0, 0, "00:00z"},       // 0 nm at rest: no time to go
      {86400, 0, 10, "24:00z"},  // exactly 86400 stays
      {82800, 0, 10, "23:00z"},
      {NAN, NAN, 10, "00:00z"},
      {3000, -5, 10, "00:50z"},  // a distance below 0: no time to go
  };
  con.msctokts = 1.943844f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zulu << " " << c.dist << " " << c.v_msc);
    mnw.zulu_time = c.zulu, nav.dme_dist_nm[4] = c.dist, flt[0].V_msc = c.v_msc;
    std::string row;
    for (char ch : element_text(258, -3))
      if (ch != '~') row += ch;
    EXPECT_EQ(row, c.shown);
  }
}

TEST_F(LegacyEfisElements, FlapsGearAndTheGate) {
  // Full flaps: colour 50 from y 14 down 35.
  flt[0].fla1_rat = 1;
  slot(263);
  auto qs = quads_of([] { OLD_update_EFIS_element(); });
  ASSERT_EQ(qs.size(), 1u);
  EXPECT_FLOAT_EQ(qs[0].x0, -5);
  EXPECT_FLOAT_EQ(qs[0].w(), 9);
  EXPECT_FLOAT_EQ(qs[0].y0, -21);
  EXPECT_FLOAT_EQ(qs[0].y1, 14);
  EXPECT_TRUE(is_colour(qs[0], 50));
  flt[0].fail_stat[15] = FAIL_STAT_FAILED;
  EXPECT_TRUE(quads_of([] { OLD_update_EFIS_element(); }).empty()) << "EFIS 2 blanks the flaps";
  flt[0].fail_stat[15] = 0;

  struct Gear {
    float a, b, c;
    float t0;  // the lamp's row, or -1 for none
  } gears[] = {{0, 0, 0, 119}, {1, 1, 1, 119}, {0, 0.5f, 0, -1}, {1, 1, 0.98f, -1}};
  for (const Gear& g : gears) {
    SCOPED_TRACE(testing::Message() << g.a << " " << g.b << " " << g.c);
    veh[0].gear[0].dep_rat = g.a, veh[0].gear[1].dep_rat = g.b, veh[0].gear[2].dep_rat = g.c;
    slot(264);
    qs = quads_of([] { OLD_update_EFIS_element(); });
    ASSERT_EQ(qs.size(), g.t0 < 0 ? 0u : 1u);
    if (!qs.empty()) EXPECT_FLOAT_EQ(qs[0].s0, g.a > 0.5f ? 27 : 0);
  }

  // EFIS 1 failed or no power: every element blank, the delegated ones too; the silent types
  // draw nothing.
  for (int type = 235; type <= 264; ++type) {
    SCOPED_TRACE(type);
    slot(type);
    flt[0].fail_stat[14] = FAIL_STAT_FAILED;
    EXPECT_TRUE(quads_of([] { OLD_update_EFIS_element(); }).empty());
    flt[0].fail_stat[14] = 0;
    ins_avio             = 0;
    EXPECT_TRUE(quads_of([] { OLD_update_EFIS_element(); }).empty());
    ins_avio = 1;
    const bool silent = type == 238 || type == 241 || type == 242 || (type >= 247 && type <= 249) || type == 253 ||
                        type == 261;
    if (silent) EXPECT_TRUE(quads_of([] { OLD_update_EFIS_element(); }).empty());
  }
}

}  // namespace legacy_efis_map_test
