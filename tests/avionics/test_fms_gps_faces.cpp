// The GPS receiver's faces and the flight-management unit's keys and page on
// an offscreen window: clicks injected as window events, the text read back
// from a glyph image whose cells carry their own colour, the kind lamps
// from colour-coded frame strips; and pictures of the faces for a person.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "avionics/plan_test_support.h"
#include "core/hl_math_fun.h"
#include "panel/panel_test_support.h"
#include "platform/sys_input.h"
#include "../tools/interface_font.h"


namespace fms_gps_faces {

using namespace plan_test;


constexpr int   SLOT   = 5;
constexpr float WIN_X  = 512.0f, WIN_Y = 384.0f;
constexpr int   CELL_W = 6, ROW_H = 8;  // texels of one glyph cell

// Glyph cell c of row r: red carries the cell, green the row.
unsigned glyph_colour(int c, int r) { return (unsigned)(c * 4 + 10) << 16 | (unsigned)(r ? 100 : 200) << 8 | 0x20; }
// Frame f of a lamp strip: blue with the frame in its low bits.
unsigned frame_colour(int f) { return 0x0000F0u + (unsigned)f; }

char cell_char(int cell) {
  static const char* cells = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ%()-_+=|:<.>,?`*";
  return cell >= 0 && cell < 53 ? cells[cell] : '#';
}

class Faces : public PanelGL, public ::testing::WithParamInterface<float> {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    if (HasFatalFailure()) return;
    load_route_database();
    FMS_reset_unit_state();
    GPS_reset_unit_state();
    env.planet = 0, env.lat_sou = 33.0f, env.lon_wes = -119.0f;
    con.planet_rad = 6378145.0f;
    nav.nav_power[4] = 1;
    load_image(647 + 300 * 3 + SLOT, TXT_DIM * CELL_W, 2 * ROW_H,
               [](int x, int y) { return glyph_colour(x / CELL_W, y / ROW_H); });
  }
  void TearDown() override {
    clear_database();
    PanelGL::TearDown();
  }
  float s() const { return GetParam(); }
  void  lamp_strip(int frames) {
    load_image(647 + SLOT, 8 * frames, 8, [](int x, int) { return frame_colour(x / 8); });
  }
  void context(int type) {
    context_for(SLOT, type, s(), WIN_X, WIN_Y);
    ins_avio   = 1;
    ins_copi01 = 0;
  }
  // Window events at instrument point (x, y), clicked; then one call.
  void click(int type, float x, float y, void (*call)(int), int arg) {
    mnw.mouse_clicked = 0;
    mnw.win_x = mnw.win_y = 0.0f;
    SysInput in;
    in.x    = (int)std::lround(WIN_X + x * s());
    in.y    = 768 - (int)std::lround(WIN_Y + y * s());
    in.kind = SYS_IN_MOUSEMOVE;
    SYS_inject_input(in);
    in.kind = SYS_IN_BUTTONDOWN;
    SYS_inject_input(in);
    in.kind = SYS_IN_BUTTONUP;
    SYS_inject_input(in);
    SYS_pump_messages();
    context(type);
    call(arg);
    mnw.mouse_clicked = 0;
  }
  void fms_click(int type, float x, float y) { click(type, x, y, update_FMS, 1); }
  // One frame drawn with the mouse far away.
  void draw(int type, void (*call)(int), int arg) {
    glClear(GL_COLOR_BUFFER_BIT);
    mnw.mouse_clicked = 0;
    mnw.mx = mnw.my = -5000.0f;
    context(type);
    call(arg);
  }
  // The text of 'n' glyphs whose first has its lower-left at instrument
  // point (x, y), read from the frame ('#' where no glyph was drawn).
  // 'frac' picks the height inside the glyph where it is read: clear of a
  // cursor drawn over its lower or upper part.
  std::string text_at(const std::vector<uint8_t>& px, float x, float y, int n, float frac = 0.75f) {
    const float X  = std::round(x * s() + WIN_X), Y = std::round(y * s() + WIN_Y);
    const float gw = std::round(CELL_W * s()), gh = std::round(ROW_H * s());
    std::string out;
    for (int k = 0; k < n; ++k) {
      const int      sx = (int)(X + gw * k + gw / 2), sy = (int)(Y + gh * frac);
      const uint8_t* p  = &px[((size_t)sy * 1024 + sx) * 4];
      out += (p[1] == 200) ? cell_char((p[0] - 10) / 4) : '#';
    }
    return out;
  }
  // The lamp frame drawn at instrument point (x, y), -1 for none.
  int frame_at(const std::vector<uint8_t>& px, float x, float y) {
    const int      sx = (int)std::lround(x * s() + WIN_X), sy = (int)std::lround(y * s() + WIN_Y);
    const uint8_t* p  = &px[((size_t)sy * 1024 + sx) * 4];
    return p[2] >= 0xF0 && p[0] == 0 ? p[2] - 0xF0 : -1;
  }
};

// ---------------------------------------------------------------------------
// GPS faces
// ---------------------------------------------------------------------------

TEST_P(Faces, GpsFacesReadBack) {
  struct Face {
    int   type;
    float x0, y0;
    float ndb_x, ndb_y, apt_x, apt_y;  // the lamp points of the NDB and airport kinds
    int   frames, ndb_frame;
  } faces[] = {
      {204, 4, -4, 64, -18, 64, 12, 2, 1},
      {205, 12, -6, -65, -5, -65, 25, 2, 1},
      {206, 8, -4, 8 - 54, -4 + 33, -1000, -1000, 4, 2},
  };
  // The destination, an NDB whose name is longer than 19 characters.
  std::strcpy(vec_nav[0].nav_name, "San Bernardino Beacon NDB");
  nav.gps_type = GPS_KIND_NDB, nav.gps_use_index = 0, nav.gps_ndb_index = 0;
  nav.act_crs_mag[4]  = 359.6f;  // rounds up to 360, never 000
  nav.hdef_dots[4][0] = 7.0f;    // beyond the outer mark
  std::vector<uint8_t> px;  // one buffer for every frame
  for (const Face& f : faces) {
    SCOPED_TRACE(f.type);
    lamp_strip(f.frames);
    // 2.34 nm at a standstill: 2.3 nm, 140 minutes at the 1 knot floor.
    nav.dme_dist_nm[4] = 2.34f;
    flt[0].V_msc       = 0.0f;
    draw(f.type, update_GPS, 0);
    test_read_frame_into(px, 1024, 768);
    EXPECT_EQ(text_at(px, f.x0 - 65, f.y0 + 18, 20), "SAN BERNARDINO BEAC#");
    EXPECT_EQ(text_at(px, f.x0 - 65, f.y0 + 9, 4, 0.5f), "SBN#") << "the list cursor overlaps its top";
    EXPECT_EQ(text_at(px, f.x0 - 35, f.y0 + 9, 3), "360");
    EXPECT_EQ(text_at(px, f.x0 + 5, f.y0 + 9, 6), "0002.3");
    EXPECT_EQ(text_at(px, f.x0 + 10, f.y0, 3), "140");
    EXPECT_EQ(frame_at(px, f.ndb_x, f.ndb_y), f.ndb_frame) << "the lit lamp";
    if (f.type != 206) {
      EXPECT_EQ(frame_at(px, f.apt_x, f.apt_y), 0) << "an unlit lamp";
      EXPECT_EQ(text_at(px, f.x0 + 25, f.y0 - 9, 1), "O") << "7 dots: the o on the outer mark";
      EXPECT_EQ(text_at(px, f.x0 - 25, f.y0 - 9, 1), "|");
    } else {
      EXPECT_EQ(text_at(px, f.x0 + 25, f.y0 - 9, 1), "#") << "no deviation bar";
    }
    // 12.3 nm at half a knot (taken as 1): 738 minutes.
    nav.dme_dist_nm[4] = 12.3f;
    flt[0].V_msc       = 0.5f / con.msctokts;
    draw(f.type, update_GPS, 0);
    test_read_frame_into(px, 1024, 768);
    EXPECT_EQ(text_at(px, f.x0 + 10, f.y0, 3), "738");
    EXPECT_EQ(text_at(px, f.x0 - 40, f.y0, 4), "0001");
  }
  // Failed: nothing drawn.
  flt[0].fail_stat[21] = 6;
  draw(204, update_GPS, 0);
  test_read_frame_into(px, 1024, 768);
  EXPECT_EQ(text_at(px, 4 - 65, -4 + 9, 3), "###");
}

TEST_P(Faces, GpsControlsByClicks) {
  lamp_strip(2);
  nav.gps_apt_index = 0, nav.gps_fix_index = 1;
  // 204: FIX, then APT; mode right then select down edits character 1.
  click(204, 64, -33, update_GPS, 0);
  EXPECT_EQ(nav.gps_type, GPS_KIND_FIX);
  EXPECT_STREQ(nav.nav_id[4], "VIISB");
  click(204, 64, 8, update_GPS, 0);  // clear of select down's box, which overlaps APT's
  EXPECT_EQ(nav.gps_type, GPS_KIND_APT);
  EXPECT_STREQ(nav.nav_id[4], "KSBD");
  click(204, 73, 30, update_GPS, 0);
  EXPECT_EQ(GPS_scroll_mode(), 1);
  click(204, 63, 24, update_GPS, 0);
  EXPECT_STREQ(nav.nav_id[4], "LSBD") << "K + 1";
  click(204, 53, 30, update_GPS, 0);
  EXPECT_EQ(GPS_scroll_mode(), 0);
  // List mode: the identifier follows the index again.
  click(206, 25, -33, update_GPS, 0);  // 206's select down
  EXPECT_EQ(nav.gps_use_index, 1);
  EXPECT_STREQ(nav.nav_id[4], "XNRW");
  EXPECT_EQ(nav.gps_apt_index, 1) << "the kind's memory";
  // 205's VOR button.
  click(205, -65, 10, update_GPS, 0);
  EXPECT_EQ(nav.gps_type, GPS_KIND_VOR);
}

// Plug-in values through the panel call of every face: odd kinds, indices
// out of range, NaN readouts, an identifier filling its field; nothing read
// outside the lists, nothing drawn from a NaN.
TEST_P(Faces, GpsPanelSweepOfPluginValues) {
  lamp_strip(4);
  const int   kinds[] = {1, 3, 11, 7, 29};
  const int   idx[]   = {-5, 0, 1, INT_MAX};
  const float nan     = std::nanf("");
  for (int empty = 0; empty < 2; ++empty) {
    if (empty) clear_database();
    for (int type : {204, 205, 206})
      for (int k : kinds)
        for (int i : idx) {
          nav.gps_type = k, nav.gps_use_index = i;
          nav.act_crs_mag[4] = nan, nav.dme_dist_nm[4] = i == 0 ? nan : 1e30f, nav.hdef_dots[4][0] = nan;
          flt[0].V_msc       = i == 1 ? nan : -5.0f;
          std::memset(nav.nav_id[4], 'W', NAV_ID_CHARS - 1);
          nav.nav_id[4][NAV_ID_CHARS - 1] = 0;
          mnw.puff1 = 1;
          draw(type, update_GPS, 0);
          ASSERT_LT(std::strlen(nav.nav_id[4]), (size_t)NAV_ID_CHARS);
        }
  }
  mnw.puff1 = 0;
}

// ---------------------------------------------------------------------------
// Flight-management unit
// ---------------------------------------------------------------------------

struct UnitLayout {
  int   type;
  float T, L, Hc, Yc, Yt, Hk, Pk, Xk, Yk;
};
constexpr UnitLayout UNITS[] = {{207, 0, -2, 9, 12, -6, 7, 15, -5, 0}, {208, -17, -12, 6, 4, -8, 5, 10, -4, 4}};
constexpr float      CMD_X[5] = {-56, -33, -10, 13, 36};

// The keyboard key of a character.
void key_of(char c, int* col, int* row) {
  static const char* rows[5] = {"123ABCDE", "456FGHIJ", "789KLMNO", "\0010\002PQRST", "\003\004UVWXYZ"};
  for (int r = 0; r < 5; ++r)
    for (int k = 0; k < 8; ++k)
      if (rows[r][k] == c) {
        *col = k, *row = r;
        return;
      }
  *col = *row = -1;
}

class Unit : public Faces {
protected:
  void key(const UnitLayout& u, char c) {
    int col, row;
    key_of(c, &col, &row);
    ASSERT_GE(col, 0) << c;
    fms_click(u.type, u.Xk + 17.0f * col - 55.0f, u.Yk - 26.0f - u.Pk * row);
  }
  void type_text(const UnitLayout& u, const char* text) {
    for (const char* c = text; *c; ++c) key(u, *c);
  }
};

TEST_P(Unit, BuildsAPlanOnTheKeysAndShowsIt) {
  for (const UnitLayout& u : UNITS) {
    SCOPED_TRACE(u.type);
    FMS_reset_unit_state();
    // New plan at 47.459 N 122.309 W: truncated hundredths.
    flt[0].dob_lat = 47.459, flt[0].dob_lon = -122.309;
    fms_click(u.type, CMD_X[0], u.Yc);
    EXPECT_STREQ(nav.fms_idstr[0], "+47.45 -122.30");
    EXPECT_EQ(nav.fms_type[0], FMS_TYPE_LATLON);
    EXPECT_FLOAT_EQ(nav.fms_lat[0], 47.45f);
    EXPECT_FLOAT_EQ(nav.fms_lon[0], -122.30f);
    EXPECT_EQ(nav.fms_next_index, 1);
    EXPECT_EQ(nav.fms_disp_index, 1);
    // Entry 1 a VOR typed "MQX": the nearer of the two (searched from entry 0).
    fms_click(u.type, CMD_X[1], u.Yt);
    EXPECT_EQ(nav.fms_type[1], FMS_TYPE_VOR);
    type_text(u, "MQX");
    EXPECT_STREQ(nav.fms_idstr[1], "MQX");
    EXPECT_EQ(nav.fms_index[1], 2);
    EXPECT_FLOAT_EQ(nav.fms_lat[1], 34.483087f);
    // Its altitude on the third line key; letters write nothing but move on.
    fms_click(u.type, -76.0f, u.L + 41.0f);
    type_text(u, "9A5");
    EXPECT_STREQ(nav.fms_altstr[1], "9");
    EXPECT_EQ(nav.fms_altstr[1][2], '5');
    // The page of entry 1.
    draw(u.type, update_FMS, 1);
    const auto px = test_read_frame(1024, 768);
    EXPECT_EQ(text_at(px, -60, u.T + 65, 12), "PLAN SEGMENT");
    EXPECT_EQ(text_at(px, -60 + 13 * CELL_W, u.T + 65, 2), "02");
    EXPECT_EQ(text_at(px, -60, u.T + 55, 8), "VOR#MQX#");
    EXPECT_EQ(text_at(px, -60, u.T + 45, 12), "ISTOR VORTAC");
    EXPECT_EQ(text_at(px, -60, u.T + 35, 6), "FLY AT");
    EXPECT_EQ(text_at(px, -60 + 13 * CELL_W, u.T + 35, 2), "FT");
    EXPECT_EQ(text_at(px, -60, u.T + 25, 3), "DIS");
    EXPECT_EQ(text_at(px, -60 + 4 * CELL_W, u.T + 25, 7), "00000.0");
    EXPECT_EQ(text_at(px, -60 + 12 * CELL_W, u.T + 25, 6), "NM ETE");
    EXPECT_EQ(text_at(px, -60 + 19 * CELL_W, u.T + 25, 5), "00:00");
    // Previous on entry 0 and next on entry 99 stay; 99 shows segment 00.
    nav.fms_disp_index = 0;
    fms_click(u.type, CMD_X[1], u.Yc);
    EXPECT_EQ(nav.fms_disp_index, 0);
    nav.fms_disp_index = 99;
    fms_click(u.type, CMD_X[2], u.Yc);
    EXPECT_EQ(nav.fms_disp_index, 99);
    draw(u.type, update_FMS, 1);
    EXPECT_EQ(text_at(test_read_frame(1024, 768), -60 + 13 * CELL_W, u.T + 65, 2), "00");
    // Direct to entry 1.
    nav.fms_disp_index = 1;
    fms_click(u.type, CMD_X[4], u.Yc);
    EXPECT_EQ(nav.fms_next_index, 1);
    EXPECT_EQ(nav.gps_type, GPS_KIND_VOR);
    EXPECT_EQ(nav.gps_use_index, 2);
  }
}

TEST_P(Unit, CursorRulesAndTheSignKeyStayInTheFields) {
  const UnitLayout& u = UNITS[0];
  // A five-character fix: after the fifth the cursor is back at 0.
  nav.fms_disp_index = 3;
  fms_click(u.type, CMD_X[3], u.Yt);
  type_text(u, "VIISBZ");
  EXPECT_STREQ(nav.fms_idstr[3], "ZIISB");
  // An airport: four characters.
  fms_click(u.type, CMD_X[0], u.Yt);
  fms_click(u.type, -76.0f, u.L + 61.0f);  // the kind keys leave the cursor where it was
  type_text(u, "KSBDX");
  EXPECT_STREQ(nav.fms_idstr[3], "XSBD");
  // A lat/lon identifier skips the separators; back steps onto them.
  fms_click(u.type, CMD_X[4], u.Yt);
  fms_click(u.type, -76.0f, u.L + 61.0f);
  type_text(u, "0");
  type_text(u, "47");  // positions 1, 2: the cursor skips 3
  key(u, '\x01');      // back onto 3
  type_text(u, "5");   // typed at the separator: repaired to '.'
  EXPECT_STREQ(nav.fms_idstr[3], "+47.00 +000.00");
  // The empty entry: the keyboard writes nothing and the cursor stays.
  nav.fms_disp_index = 60;
  type_text(u, "AB");
  EXPECT_EQ(nav.fms_idstr[60][0], 0);
  // The sign key walks the cursor up to 13 while the altitude is typed; the
  // next digit still lands inside the five characters of entry 99's altitude.
  nav.fms_disp_index = 99;
  fms_click(u.type, CMD_X[1], u.Yt);
  fms_click(u.type, -76.0f, u.L + 41.0f);
  for (int k = 0; k < 10; ++k) fms_click(u.type, u.Xk + 64.0f, u.Pk - 22.0f + u.Yk);
  type_text(u, "7");
  EXPECT_LT(std::strlen(nav.fms_altstr[99]), (size_t)FMS_ALTSTR_CHARS);
  EXPECT_NE(std::memchr(nav.fms_altstr[99], '7', FMS_ALTSTR_CHARS - 1), nullptr);
  EXPECT_EQ(nav.fms_altstr[99][FMS_ALTSTR_CHARS - 1], 0);
  // Plug-in indices: the unit works on entries clamped into the table.
  for (int bad : {-5, 100, INT_MAX, INT_MIN}) {
    nav.fms_disp_index = bad, nav.fms_next_index = bad;
    fms_click(u.type, CMD_X[2], u.Yc);
    fms_click(u.type, CMD_X[3], u.Yc);
    fms_click(u.type, CMD_X[4], u.Yc);
    type_text(u, "1");
    draw(u.type, update_FMS, 1);
    EXPECT_GE(nav.fms_disp_index, 0);
    EXPECT_LE(nav.fms_disp_index, 99);
  }
  // Without power: no key works.
  ins_avio = 0;
  nav.fms_disp_index = 5;
  mnw.mouse_clicked  = 0;
  click(u.type, CMD_X[2], u.Yc, [](int) {
    ins_avio = 0;
    update_FMS(1);
  }, 0);
  EXPECT_EQ(nav.fms_disp_index, 5);
}

// Pictures for a person, with the generated art: the three GPS faces aimed
// at an airport 30 nm off, both units on entry 2 of the route;
// fms_gps_faces.png in the build folder.
TEST_P(Faces, PicturesForAPerson) {
  if (s() != 1.0f) GTEST_SKIP() << "one set of pictures";
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the generated art");
  const std::string saved_bmp = bmp_path, saved_app = app_path;
  app_path                    = app;
  const std::string ours      = app + "Resources/bitmaps/",
                    fixture   = std::filesystem::weakly_canonical(app + "../test_content/radio_fixture").string() +
                            "/Resources/bitmaps/";
  // Slot 10 + type - 204 per face: base image in layer 2 (drawn as the
  // panel's picture would show it), lamps in layer 0, text in layer 3.
  for (int t = 204; t <= 208; ++t) {
    std::string stem = ins_path[t].substr(0, ins_path[t].size() - 4);
    std::replace(stem.begin(), stem.end(), ':', '/');
    bmp_path = std::filesystem::exists(fixture + stem + ".png") ? fixture : ours;
    ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 1247 + 10 + t - 204, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                                  stem + ".png"))
        << t;
    for (int L : {0, 3}) {
      const std::string f = stem + "-" + std::to_string(L + 1) + ".png";
      if (std::filesystem::exists(bmp_path + f)) {
        ASSERT_TRUE(tman.load_texture(1, TEX_LOAD_TEXTURE, 647 + 300 * L + 10 + t - 204,
                                      TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES, f))
            << f;
      }
    }
  }
  bmp_path = saved_bmp, app_path = saved_app;
  flt[0].V_msc = 120.0f / con.msctokts;
  set_route();
  nav.fms_disp_index = 2, nav.fms_next_index = 2;
  flt[0].dob_lat = 34.2, flt[0].dob_lon = -117.1;
  mnw.puff1 = 1;
  ins_avio  = 1;
  update_FMS(0);  // the distance and time to entry 2
  // The GPS aimed at KSBD, 30 nm off.
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
  nav.act_crs_mag[4] = 74.6f, nav.dme_dist_nm[4] = 30.0f, nav.hdef_dots[4][0] = -1.2f;
  glClearColor(0.25f, 0.25f, 0.27f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  mnw.mx = mnw.my = -1000;
  const struct {
    int   type;
    float x, y;
  } at[] = {{204, 150, 640}, {205, 480, 640}, {206, 820, 640}, {207, 260, 260}, {208, 700, 300}};
  for (const auto& a : at) {
    context_for(10 + a.type - 204, a.type, 1.0f, a.x, a.y);
    ins_avio = 1;
    plot_ins_overlay(0, 0, 0, 0, 1, 0, 0, 2);
    if (a.type <= 206)
      update_GPS(0);
    else
      update_FMS(1);
  }
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  ASSERT_TRUE(test_write_build_png("fms_gps_faces.png", 1024, 768, px));
  // Display green of the text inside each face.
  for (const auto& a : at) {
    int n = 0;
    for (int y = (int)a.y - 40; y < (int)a.y + 40; ++y)
      for (int x = (int)a.x - 60; x < (int)a.x + 60; ++x) {
        const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
        n += p[1] > 200 && p[0] < 160 && p[2] < 180;
      }
    EXPECT_GT(n, 40) << "no text on type " << a.type;
  }
  // The display's text stays on each GPS face: no display green in the
  // rows of the face beside it, left of its image or right of it past the
  // lamps (type 204's, lit green, stand on its right edge).
  for (const auto& a : at) {
    if (a.type > 206) continue;
    const int slot = 1247 + 10 + a.type - 204;
    const int half_w = (int)(tman.tex_dx_vis(slot) / 2), half_h = (int)(tman.tex_dy_vis(slot) / 2);
    ASSERT_GT(half_w, 0) << a.type;
    int outside = 0, first_x = 1024;
    for (int y = (int)a.y - half_h; y < (int)a.y + half_h; ++y)
      for (int x = (int)a.x - half_w - 40; x < (int)a.x + half_w + 40; ++x) {
        if (x >= (int)a.x - half_w && x < (int)a.x + half_w + 12) continue;
        const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
        if (p[1] > 200 && p[0] < 160 && p[2] < 180) ++outside, first_x = std::min(first_x, x - (int)a.x);
      }
    EXPECT_EQ(outside, 0) << "type " << a.type << ": text beside the face, from x " << first_x;
  }
  // Each unit's keys carry their labels in light ink inside the rim: every
  // key some ink (a plain box has none), no two keys the same ink, and each
  // character key of the keyboard its own glyph of the mono font.
  for (const UnitLayout& u : UNITS) {
    SCOPED_TRACE(u.type);
    const float cx0 = u.type == 207 ? at[3].x : at[4].x, cy0 = u.type == 207 ? at[3].y : at[4].y;
    using Ink = std::set<std::pair<int, int>>;  // (column, row from the top), from the ink's corner
    auto ink_of = [&](float kx, float ky, float half) {
      Ink raw;
      int mx = INT_MAX, my = INT_MAX;
      for (int dy = -(int)half + 1; dy <= (int)half - 1; ++dy)
        for (int dx = -(int)half + 1; dx <= (int)half - 1; ++dx) {
          const uint8_t* p = &px[((size_t)(cy0 + ky + dy) * 1024 + (size_t)(cx0 + kx + dx)) * 4];
          if (p[0] > 200 && p[1] > 200 && p[2] > 200) raw.insert({dx, -dy}), mx = std::min(mx, dx), my = std::min(my, -dy);
        }
      Ink out;
      for (const auto& [x, y] : raw) out.insert({x - mx, y - my});
      return out;
    };
    std::vector<Ink> seen;
    auto             key = [&](float kx, float ky, float half, const char* what) {
      const Ink ink = ink_of(kx, ky, half);
      EXPECT_FALSE(ink.empty()) << "no label on the key " << what << " at " << kx << ", " << ky;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), ink), 0) << "the key " << what << " reads as another";
      seen.push_back(ink);
      return ink;
    };
    // A word's letters as tall as the mono font's capitals: 7 rows, what a
    // person reads at the unit's full scale.
    auto rows_of = [](const Ink& ink) {
      int n = 0;
      for (const auto& xy : ink) n = std::max(n, xy.second + 1);
      return n;
    };
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(rows_of(key(CMD_X[k], u.Yc, u.Hc, "command")), 7) << "the command key " << k << "'s word";
      EXPECT_EQ(rows_of(key(CMD_X[k], u.Yt, u.Hc, "kind")), 7) << "the kind key " << k << "'s word";
    }
    key(u.Xk + 64.0f, u.Pk - 22.0f + u.Yk, u.Hk, "sign");
    static const char* rows[5] = {"123ABCDE", "456FGHIJ", "789KLMNO", "b0ePQRST", "osUVWXYZ"};
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 8; ++c) {
        const char ch  = rows[r][c];
        const Ink  ink = key(u.Xk + 17.0f * c - 55.0f, u.Yk - 26.0f - u.Pk * r, u.Hk, std::string(1, ch).c_str());
        if (ch >= 'a') {  // back, end mark, open, save: words
          EXPECT_EQ(rows_of(ink), 7) << "the word on the key " << ch;
          continue;
        }
        Ink glyph;
        int gx = INT_MAX, gy = INT_MAX;
        for (const GlyphArt& g : MONO_GLYPHS) {
          if (g.c != ch) continue;
          int row = 0, col = 0;
          for (const char* q = g.rows; *q; ++q) {
            if (*q == '/') {
              ++row, col = 0;
              continue;
            }
            if (*q == '#') glyph.insert({col, row}), gx = std::min(gx, col), gy = std::min(gy, row);
            ++col;
          }
        }
        Ink norm;
        for (const auto& [x, y] : glyph) norm.insert({x - gx, y - gy});
        glyph = norm;
        EXPECT_EQ(ink, glyph) << "the key " << ch;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Scale, Faces, ::testing::Values(1.0f, 2.0f));
INSTANTIATE_TEST_SUITE_P(Scale, Unit, ::testing::Values(1.0f, 2.0f));

}  // namespace fms_gps_faces
