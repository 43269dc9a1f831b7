// test_legacy_gps_fms.cpp -- the legacy GPS receiver (204 to 206) and flight-management unit
// (207, 208) called as the legacy pass calls them, with the pointer as a frame leaves it and
// the navigation lists of the KSBD region: the buttons and keys by their boxes, the plan pass
// by hand arithmetic on short legs, the texts read back from the glyph cells they draw, the
// hot-spot outlines by the pixels they light.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "avionics/plan_test_support.h"
#include "legacy_panel/OLD_gps_fms.h"
#include "legacy_panel/legacy_test_support.h"

namespace legacy_gps_fms_test {

using namespace plan_test;

// One glyph of a legacy font drawn by a call.
struct Glyph {
  float       x, y;  // lower-left corner, instrument units
  std::string text;  // its character, a blank cell as ' '
};

class LegacyNavUnits : public LegacyGL {
protected:
  void SetUp() override {
    LegacyGL::SetUp();
    if (HasFatalFailure()) return;
    load_route_database();
    OLD_GPS_reset();
    OLD_FMS_reset();
    for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
    ins_avio = 1, ins_copi01 = 0;
    mnw.puff1 = 0, mnw.menu_up = -1;
    msc.show_hotspots = 0;
    flt[0].dob_lat = 34.095400, flt[0].dob_lon = -117.234501;  // on KSBD's first runway
    // The region around KSBD, as the flight start loads it.
    env.planet = 0, env.lat_sou = 33.0f, env.lon_wes = -119.0f;
    con.planet_rad = 6378145.0f;
    env.mag_var    = 0.0f;
  }
  void TearDown() override {
    clear_database();
    msc.show_hotspots = 0;
    LegacyGL::TearDown();
  }

  static PanelMouse click(float dx, float dy) { return PanelMouse{dx, dy, 1, 1, 0}; }

  // One frame of the GPS of 'type' with pointer 'm'.
  static void gps(int type, const PanelMouse& m = {}) {
    ins_type = type;
    set_panel_mouse(m, 0.0f, 0.0f);
    OLD_update_GPS(0);
  }
  // One frame of the unit of 'type' with pointer 'm'.
  static void fms(int type, const PanelMouse& m = {}) {
    ins_type = type;
    set_panel_mouse(m, 0.0f, 0.0f);
    OLD_update_FMS();
  }

  // The glyphs of the font whose cell 0 lies at texel (s0, t0): lower-left corner and character
  // (a blank cell as ' '); the decimal point a number lays over its digits is one unit lower.
  static std::vector<Glyph> glyphs(const std::vector<LegacyQuad>& qs, float s0, float t0) {
    const float size = ins_size > 1.0f ? ins_size : 1.0f;
    std::vector<Glyph> g;
    for (const LegacyQuad& q : qs) {
      if (std::fabs(q.w() - 6.0f * size) > 0.01f || std::fabs(q.h() - 11.0f * size) > 0.01f) continue;
      if (std::fabs(q.s1 - q.s0 - 6.0f) > 0.01f) continue;
      if (q.s0 < s0 - 0.5f || q.s0 > s0 + 20 * 6 + 0.5f || q.t0 < t0 - 0.5f || q.t0 > t0 + 4 * 11 + 0.5f) continue;
      const std::string c = read_full({q}, s0, t0);
      g.push_back({q.x0, q.y0, std::string(1, c[0] == '~' ? ' ' : c[0])});
    }
    return g;
  }
  // Whether 'text' stands with its first character's pen at (x, y) (glyphs 6 apart, 2 below the
  // pen): every character found at its place, whatever else overlaps there.
  static bool text_at(const std::vector<Glyph>& g, const std::string& text, float x, float y) {
    const float size = ins_size > 1.0f ? ins_size : 1.0f;
    for (size_t i = 0; i < text.size(); ++i) {
      bool found = false;
      for (const Glyph& r : g) found |= r.text[0] == text[i] && r.x == x + 6.0f * size * i && r.y == y - 2.0f;
      if (!found) return false;
    }
    return true;
  }
  // Whether 'text' stands anywhere.
  static bool has_text(const std::vector<Glyph>& g, const std::string& text) {
    for (const Glyph& r : g)
      if (r.text[0] == text[0] && text_at(g, text, r.x, r.y + 2.0f)) return true;
    return false;
  }
  static std::string dump(const std::vector<Glyph>& g) {
    std::vector<Glyph> s = g;
    std::stable_sort(s.begin(), s.end(), [](auto& a, auto& b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
    std::string out;
    float       y = 1e9f;
    for (const Glyph& r : s) {
      if (r.y != y) out += "\n" + std::to_string((int)r.y) + ": ", y = r.y;
      out += r.text;
    }
    return out;
  }
};

// Font 111's and 114's cell 0 on the near sheet.
constexpr float F111_S = 1, F111_T = 324, F114_S = 1, F114_T = 261;

// Five airports A0 to A4, each with a runway.
void five_airports() {
  vec_apt.clear();
  for (int i = 0; i < 5; ++i) {
    vec_apt_struct a{};
    std::snprintf(a.apt_id, sizeof a.apt_id, "A%d", i);
    a.apt_name = "Airport " + std::to_string(i);
    vec_rwy_struct r{};
    r.lat = 34.0f + i, r.lon = -117.0f;
    a.rwy.push_back(r);
    vec_apt.push_back(a);
  }
}

// ---------------------------------------------------------------------------
// GPS
// ---------------------------------------------------------------------------

// The centres of the faces' controls (the drawer's own table, written out from the face art).
struct GpsFaceCase {
  int   type;
  float apt[2], vor[2], ndb[2], fix[2], left[2], right[2], plus[2], minus[2];
};
const GpsFaceCase FACES[] = {
    {204, {64, 11}, {64, -4}, {64, -19}, {64, -34}, {53, 30}, {73, 30}, {63, 20}, {63, 40}},
    {205, {-64, 25}, {-64, 10}, {-64, -5}, {-64, -20}, {15, -45}, {35, -45}, {-5, -45}, {-25, -45}},
    {206, {-50, -16}, {-25, -16}, {-50, -33}, {-25, -33}, {0, -16}, {50, -16}, {25, -33}, {25, -16}},
};

TEST_F(LegacyNavUnits, GpsWithoutPowerDrawsNothingAndTakesNoClick) {
  ins_avio     = 0;
  nav.gps_type = GPS_KIND_VOR;
  for (const GpsFaceCase& f : FACES) {
    const auto qs = quads_of([&] { gps(f.type, click(f.apt[0], f.apt[1])); });
    EXPECT_TRUE(qs.empty()) << f.type;
    EXPECT_EQ(nav.gps_type, GPS_KIND_VOR) << f.type;
  }
}

TEST_F(LegacyNavUnits, GpsBrowseWrapsFiveAirportsOnEveryFace) {
  five_airports();
  for (const GpsFaceCase& f : FACES) {
    nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 4;
    gps(f.type, click(f.plus[0], f.plus[1]));
    EXPECT_EQ(nav.gps_use_index, 0) << f.type << " plus at 4";
    EXPECT_STREQ(nav.nav_id[NAV_GPS], "A0");
    EXPECT_EQ(nav.gps_apt_index, 0) << "the airport kind remembers it";
    gps(f.type, click(f.minus[0], f.minus[1]));
    EXPECT_EQ(nav.gps_use_index, 4) << f.type << " minus at 0";
    // Box edges belong to the box; one unit outside does not.
    gps(f.type, click(f.plus[0] + 6, f.plus[1] - 6));
    EXPECT_EQ(nav.gps_use_index, 0) << f.type << " on the corner";
    gps(f.type, click(f.plus[0] + 7, f.plus[1]));
    EXPECT_EQ(nav.gps_use_index, 0) << f.type << " outside";
  }
}

TEST_F(LegacyNavUnits, GpsKindButtonsReturnToTheirLastEntry) {
  nav.gps_apt_index = 0, nav.gps_vor_index = 2, nav.gps_ndb_index = 0, nav.gps_fix_index = 1;
  struct Case {
    int         k;  // 0 airport, 1 VOR, 2 NDB, 3 fix
    int         kind, index;
    const char* id;
  } cases[] = {{1, GPS_KIND_VOR, 2, "MQX"}, {3, GPS_KIND_FIX, 1, "VIISB"}, {2, GPS_KIND_NDB, 0, "SBN"},
               {0, GPS_KIND_APT, 0, "KSBD"}};
  for (const Case& c : cases) {
    const float* at = c.k == 0 ? FACES[1].apt : c.k == 1 ? FACES[1].vor : c.k == 2 ? FACES[1].ndb : FACES[1].fix;
    gps(205, click(at[0], at[1]));
    EXPECT_EQ(nav.gps_type, c.kind);
    EXPECT_EQ(nav.gps_use_index, c.index);
    EXPECT_STREQ(nav.nav_id[NAV_GPS], c.id);
  }
  EXPECT_EQ(OLD_GPS_scroll_mode(), 0) << "the kind buttons leave the mode";
}

TEST_F(LegacyNavUnits, GpsCursorArrowsWrapByKind) {
  const GpsFaceCase& f = FACES[0];
  struct Case {
    int  kind;
    bool right;
    int  from, to;
  } cases[] = {
      {GPS_KIND_FIX, true, 0, 1},   // a fix chosen in browse mode goes to its first character
      {GPS_KIND_FIX, false, 1, 5},  // and never back into browse mode
      {GPS_KIND_FIX, true, 5, 1},
      {GPS_KIND_APT, false, 1, 0},
      {GPS_KIND_APT, false, 0, 4},
      {GPS_KIND_APT, true, 4, 0},
      {GPS_KIND_VOR, false, 0, 4},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(OLD_GPS_scroll_mode(), c.from);
    nav.gps_type = c.kind;
    const float* at = c.right ? f.right : f.left;
    gps(204, click(at[0], at[1]));
    EXPECT_EQ(OLD_GPS_scroll_mode(), c.to) << c.kind << (c.right ? " right from " : " left from ") << c.from;
  }
}

TEST_F(LegacyNavUnits, GpsHeldArrowStepsTwoHundredASecond) {
  vec_apt.clear();
  for (int i = 0; i < 300; ++i) {
    vec_apt_struct a{};
    std::snprintf(a.apt_id, sizeof a.apt_id, "B%d", i);
    vec_apt.push_back(a);
  }
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = 0;
  const GpsFaceCase& f = FACES[0];
  auto frame = [&](int clicked, int delayed, float period) {
    mnw.prd_FM = period;
    gps(204, PanelMouse{f.plus[0], f.plus[1], clicked, 1, delayed});
  };
  frame(1, 0, 0.025f);
  EXPECT_EQ(nav.gps_use_index, 1) << "one step in the click frame";
  frame(0, 0, 0.025f);
  EXPECT_EQ(nav.gps_use_index, 1) << "none while the hold is shorter than 0.25 s";
  frame(0, 1, 0.025f);
  EXPECT_EQ(nav.gps_use_index, 6) << "200 x 0.025 once held";
  frame(0, 1, 0.005f);
  EXPECT_EQ(nav.gps_use_index, 7) << "at least one";
  frame(0, 1, 0.003f);
  EXPECT_EQ(nav.gps_use_index, 8);
  frame(0, 1, 5.0f);
  EXPECT_EQ(nav.gps_use_index, 208) << "at most 200";
  frame(0, 1, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(nav.gps_use_index, 209) << "a period that is no number steps one";
  // Held outside the box: nothing.
  gps(204, PanelMouse{f.plus[0] + 20, f.plus[1], 0, 1, 1});
  EXPECT_EQ(nav.gps_use_index, 209);
}

TEST_F(LegacyNavUnits, GpsEditStepsTheThirtySevenSymbols) {
  const GpsFaceCase& f = FACES[2];
  struct Case {
    const char* before;
    int         place;  // counted from 1
    bool        plus;
    const char* after;
  } cases[] = {
      {"Z", 1, true, " "},   {" ", 1, false, "Z"}, {"a", 1, true, "1"},  {"AB", 3, true, "AB1"},
      {"-", 1, true, "0"},   {"9", 1, true, "A"},  {"KSBD", 4, false, "KSBC"},
  };
  nav.gps_type = GPS_KIND_APT;
  for (const Case& c : cases) {
    // Into edit mode at the place: the right arrow from browse mode.
    OLD_GPS_reset();
    for (int k = 0; k < c.place; ++k) gps(206, click(f.right[0], f.right[1]));
    ASSERT_EQ(OLD_GPS_scroll_mode(), c.place);
    std::memset(nav.nav_id[NAV_GPS], 0, NAV_ID_CHARS);
    std::strcpy(nav.nav_id[NAV_GPS], c.before);
    const float* at = c.plus ? f.plus : f.minus;
    gps(206, click(at[0], at[1]));
    EXPECT_STREQ(nav.nav_id[NAV_GPS], c.after) << "'" << c.before << "' place " << c.place;
  }
}

TEST_F(LegacyNavUnits, GpsTypedIdentifierTakesTheNearerRecordAtThePulse) {
  nav.gps_type = GPS_KIND_VOR, nav.gps_use_index = 3;
  gps(204, click(FACES[0].right[0], FACES[0].right[1]));  // edit mode 1
  std::strcpy(nav.nav_id[NAV_GPS], "MQX");
  gps(204);
  EXPECT_EQ(nav.gps_use_index, 3) << "not before the one-second pulse";
  mnw.puff1 = 1;
  gps(204);
  EXPECT_EQ(nav.gps_use_index, 2) << "MQX near KSBD, not the one in Europe (index 1)";
  EXPECT_EQ(nav.gps_vor_index, 2);
  std::strcpy(nav.nav_id[NAV_GPS], "QQQ");
  gps(204);
  EXPECT_EQ(nav.gps_use_index, 2) << "no match keeps the last";
}

TEST_F(LegacyNavUnits, GpsBrowsesNavaidsOfItsKindOnly) {
  // vec_nav: 0 NDB SBN, 1 VOR MQX (far), 2 VOR MQX, 3 VOR SEA.
  const GpsFaceCase& f = FACES[0];
  struct Case {
    int  kind, from;
    bool plus;
    int  to;
  } cases[] = {
      {GPS_KIND_VOR, 1, true, 2}, {GPS_KIND_VOR, 3, true, 1}, {GPS_KIND_VOR, 1, false, 3},
      {GPS_KIND_NDB, 0, true, 0}, {GPS_KIND_VOR, -7, true, 1}, {GPS_KIND_VOR, INT32_MAX, false, 3},
  };
  for (const Case& c : cases) {
    nav.gps_type = c.kind, nav.gps_use_index = c.from;
    const float* at = c.plus ? f.plus : f.minus;
    gps(204, click(at[0], at[1]));
    EXPECT_EQ(nav.gps_use_index, c.to) << c.kind << " from " << c.from;
  }
  // No navaid of the kind: the index stays.
  vec_nav.resize(1);
  nav.gps_type = GPS_KIND_VOR, nav.gps_use_index = 5;
  gps(204, click(f.plus[0], f.plus[1]));
  EXPECT_EQ(nav.gps_use_index, 5);
}

TEST_F(LegacyNavUnits, GpsIndexSumsNeverOverflow) {
  five_airports();
  const GpsFaceCase& f = FACES[0];
  nav.gps_type = GPS_KIND_APT, nav.gps_use_index = INT32_MAX;
  gps(204, click(f.plus[0], f.plus[1]));
  EXPECT_EQ(nav.gps_use_index, (int)(((int64_t)INT32_MAX + 1) % 5));
  vec_apt.clear();
  nav.gps_use_index = INT32_MAX;
  gps(204, click(f.plus[0], f.plus[1]));
  EXPECT_EQ(nav.gps_use_index, INT32_MAX) << "an empty list's index saturates";
  nav.gps_use_index = INT32_MIN;
  gps(204, click(f.minus[0], f.minus[1]));
  EXPECT_EQ(nav.gps_use_index, INT32_MIN);
}

TEST_F(LegacyNavUnits, GpsReadOutsNameAndDeviation) {
  // GA: text origin (-7, -4), font 111.
  const float x0 = -7, y0 = -4;
  struct Case {
    float       course, dist_nm, v_msc, dots;
    const char* course_text;
    const char* dist_text;
    const char* gs_text;
    const char* ete_text;
    float       dot_dx;
    const char* note;
  } cases[] = {
      {-10, 30, 0, 0, "350", "00300", "0000", "999", 0, "course -10; at rest 30 nm is 1800 min: at most 999"},
      {360, 10, 0, 5, "360", "00100", "0000", "600", 25, "360 stays; below 1 kt the time takes 1 kt; dot held at +25"},
      {725, 0, 0, -0.5f, "005", "00000", "0000", "000", -5, "two turns off"},
      {std::numeric_limits<float>::quiet_NaN(), 12345, 0, std::numeric_limits<float>::quiet_NaN(), "000", "99990",
       "0000", "999", 0, "no number: course 0, dot centred; distance at most 9999"},
      {90, 60, 120.0f / 1.943844f, -3, "090", "00600", "0120", "030", -25, "60 nm at 120 kt"},
  };
  nav.gps_type = GPS_KIND_VOR, nav.gps_use_index = 2;
  for (const Case& c : cases) {
    nav.sel_crs_mag[NAV_GPS][0] = c.course;
    nav.dme_dist_nm[NAV_GPS]    = c.dist_nm;
    nav.hdef_dots[NAV_GPS][0]   = c.dots;
    flt[0].V_msc                = c.v_msc;
    const auto g = glyphs(quads_of([] { gps(204); }), F111_S, F111_T);
    SCOPED_TRACE(std::string(c.note) + ": " + dump(g));
    EXPECT_TRUE(text_at(g, c.course_text, x0 - 36, y0 + 10));
    EXPECT_TRUE(text_at(g, "mag", x0 - 18, y0 + 10));
    EXPECT_TRUE(text_at(g, c.dist_text, x0 + 6, y0 + 10));
    EXPECT_TRUE(text_at(g, "nm", x0 + 36, y0 + 10));
    EXPECT_TRUE(text_at(g, c.gs_text, x0 - 66, y0));
    EXPECT_TRUE(text_at(g, "kt", x0 - 42, y0));
    EXPECT_TRUE(text_at(g, c.ete_text, x0 + 6, y0));
    EXPECT_TRUE(text_at(g, "min", x0 + 24, y0));
    for (float mark : {-25.0f, 0.0f, 25.0f}) EXPECT_TRUE(text_at(g, "|", x0 + mark, y0 - 10));
    EXPECT_TRUE(text_at(g, "o", x0 + c.dot_dx, y0 - 10));
    EXPECT_TRUE(text_at(g, "Istor VORTAC", x0 - 66, y0 + 20));
    EXPECT_TRUE(text_at(g, "MQX", x0 - 66, y0 + 10)) << "the identifier follows the list in browse mode";
    EXPECT_TRUE(text_at(g, "_", x0 - 65, y0 + 18)) << "browse mark";
  }
}

TEST_F(LegacyNavUnits, GpsNamesAndLabelsByKind) {
  vec_nav[2].nav_name[0] = 0;
  std::strcpy(vec_nav[2].nav_name, "A Name Of Twenty Three");
  struct Case {
    int         type, kind, index;
    const char* name;  // null: no name line
    bool        label;
  } cases[] = {
      {204, GPS_KIND_LATLON, 0, "User-Defined Fix", false},
      {205, GPS_KIND_VOR, 2, "A Name Of Twenty Th", true},  // cut to 19
      {204, GPS_KIND_FIX, 1, nullptr, true},
      {206, GPS_KIND_APT, 0, "San Bernardino Intl", true},
      {204, GPS_KIND_APT, 9, nullptr, true},  // no such airport
  };
  for (const Case& c : cases) {
    nav.gps_type = c.kind, nav.gps_use_index = c.index;
    const auto  qs = quads_of([&] { gps(c.type); });
    const bool  hm = c.type == 206;
    const auto  g  = glyphs(qs, hm ? F114_S : F111_S, hm ? F114_T : F111_T);
    SCOPED_TRACE(std::to_string(c.type) + " kind " + std::to_string(c.kind) + ": " + dump(g));
    const float x0 = c.type == 204 ? -7 : c.type == 205 ? 17 : 10, y0 = c.type == 204 ? -4 : c.type == 205 ? -6 : -3;
    if (c.name) EXPECT_TRUE(text_at(g, c.name, x0 - 66, y0 + 20));
    else for (const Glyph& r : g) EXPECT_NE(r.y, y0 + 20 - 2) << "no name line";
    // The lit label: a cell of the GPS's own (30 x 16 or 30 x 8 texels).
    bool label = false;
    for (const LegacyQuad& q : qs) label |= std::fabs(q.s1 - q.s0 - 30.0f) < 0.01f;
    EXPECT_EQ(label, c.label);
  }
}

TEST_F(LegacyNavUnits, GpsLabelsSitOnTheirButtonsScaledButHmsIsFixed) {
  for (float size : {1.0f, 2.0f}) {
    ins_size = size;
    for (int type : {204, 205, 206}) {
      nav.gps_type     = GPS_KIND_NDB;
      const auto qs    = quads_of([&] { gps(type); });
      const LegacyQuad* label = nullptr;
      for (const LegacyQuad& q : qs)
        if (std::fabs(q.s1 - q.s0 - 30.0f) < 0.01f) label = &q;
      ASSERT_NE(label, nullptr) << type;
      const float cx = (label->x0 + label->x1) / 2, cy = (label->y0 + label->y1) / 2;
      const float* at = FACES[type - 204].ndb;
      EXPECT_NEAR(cx, type == 206 ? -40 : at[0] * size, 0.01f) << type << " size " << size;
      EXPECT_NEAR(cy, type == 206 ? 28 : at[1] * size, 0.01f) << type << " size " << size;
    }
  }
}

TEST_F(LegacyNavUnits, GpsHotSpotsOutlineTheEightBoxes) {
  // See-through sheets: the texts drawn over the outlines leave them showing.
  load_clear(OLD_SLOT_NEAR, 512, 512);
  msc.show_hotspots = 1;
  OGL_assigncolor(53, 1, 1, 1);
  for (float size : {1.0f, 2.0f})
    for (const GpsFaceCase& f : FACES) {
      glClear(GL_COLOR_BUFFER_BIT);
      ins_size = size;
      context_for(0, f.type, size, 512, 384);
      set_panel_mouse(PanelMouse{}, 512, 384);
      OLD_update_GPS(0);
      const float* centres[8] = {f.apt, f.vor, f.ndb, f.fix, f.left, f.right, f.plus, f.minus};
      for (int b = 0; b < 8; ++b) {
        const float h = b < 4 ? 8 : 6;
        const int   x1 = (int)(512 + (centres[b][0] - h) * size), y1 = (int)(384 + (centres[b][1] - h) * size);
        const int   x2 = (int)(512 + (centres[b][0] + h) * size) - 1, y2 = (int)(384 + (centres[b][1] + h) * size) - 1;
        EXPECT_NE(pixel_at(x1, y1), 0u) << f.type << " box " << b << " size " << size;
        // The upper-right corner pixel itself the rasterizer may leave out: its two neighbours on
        // the top and right edges, and nothing beyond them.
        EXPECT_NE(pixel_at(x2 - 1, y2), 0u) << f.type << " box " << b << " size " << size;
        EXPECT_NE(pixel_at(x2, y2 - 1), 0u) << f.type << " box " << b << " size " << size;
        EXPECT_NE(pixel_at(x1, (y1 + y2) / 2), 0u) << f.type << " box " << b;
      }
      mnw.win_x = mnw.win_y = 0;
    }
}

// ---------------------------------------------------------------------------
// FMS: layout, keys, page
// ---------------------------------------------------------------------------

struct UnitLayout {
  int   type;
  float text_dy, line_key_dy, key_half, cmd_y, type_y, pad_half, pitch, pad_dx, pad_dy;
};
const UnitLayout UNITS[] = {{207, 0, -2, 9, 12, -6, 7, 15, -5, 0}, {208, -19, -15, 6, 2, -10, 5, 10, -4, 1}};
constexpr float KEY_X[5] = {-56, -33, -10, 13, 36};

float pad_x(const UnitLayout& u, int k) { return u.pad_dx + 17 * k - 55; }
float pad_y(const UnitLayout& u, int j) { return u.pad_dy - 26 - u.pitch * j; }

TEST_F(LegacyNavUnits, FmsWithoutPowerIsBlankAndDeaf) {
  ins_avio = 0;
  set_route();
  nav.fms_next_index = 2, nav.fms_disp_index = 0;
  mnw.puff1 = 1;
  const auto qs = quads_of([] { fms(207, click(KEY_X[0], 12)); });
  EXPECT_TRUE(qs.empty());
  EXPECT_EQ(nav.fms_type[0], FMS_TYPE_AIRPORT) << "clear plan did not act";
  EXPECT_EQ(nav.fms_disp_index, 0) << "no page re-sync";
  EXPECT_EQ(OLD_FMS_readout().old_fms_next_index, -1);
}

TEST_F(LegacyNavUnits, FmsPageLinesAtTheUnitsHeights) {
  set_route();
  nav.fms_disp_index = 1;
  for (const UnitLayout& u : UNITS) {
    const auto g = glyphs(quads_of([&] { fms(u.type); }), F114_S, F114_T);
    SCOPED_TRACE(dump(g));
    const float dy = u.text_dy;
    struct Line {
      const char* text;
      float       x, y;
    } lines[] = {
        {"Plan Segment:", -45, 68}, {"02", 39, 68}, {"FIX", -60, 58}, {"ZPSHC", -36, 58}, {"_", -36, 56},
        {"Fly at", -60, 38}, {"6000", -18, 38}, {"DIS", -60, 28},
        {"ZPSHC", -60, 48},  // a fix's info line is its own identifier
    };
    for (const Line& l : lines) EXPECT_TRUE(text_at(g, l.text, l.x, l.y + dy)) << u.type << " '" << l.text << "'";
  }
  // An empty entry: "???" and no numbers, no info line.
  nav.fms_disp_index = 9;
  const auto g = glyphs(quads_of([&] { fms(207); }), F114_S, F114_T);
  EXPECT_TRUE(text_at(g, "???", -60, 58)) << dump(g);
  for (const Glyph& r : g) {
    EXPECT_FALSE(r.y == 26 && r.text[0] >= '0' && r.text[0] <= '9') << "no distance or time for an empty entry";
    EXPECT_NE(r.y, 48 - 2) << "no info line: " << r.text;
  }
}

TEST_F(LegacyNavUnits, FmsFunctionKeysInTableOrder) {
  for (const UnitLayout& u : UNITS) {
    SCOPED_TRACE(u.type);
    OLD_FMS_reset();
    set_route();
    nav.fms_disp_index = 2, nav.fms_next_index = 0;
    // Line key 3 right: the altitude.
    fms(u.type, click(76, u.line_key_dy + 40));
    EXPECT_EQ(OLD_FMS_readout().entry_alt, 1);
    // Line key 1 left: the identifier.
    fms(u.type, click(-76, u.line_key_dy + 60));
    EXPECT_EQ(OLD_FMS_readout().entry_alt, 0);
    // The shared edge of rows 2 and 3: both act, row 3 last.
    fms(u.type, click(-76, u.line_key_dy + 46));
    EXPECT_EQ(OLD_FMS_readout().entry_alt, 1);
    // Next entry: the entry left (2) is committed: MQX looked up near KSBD.
    nav.fms_lat[2] = 0, nav.fms_lon[2] = 0;
    fms(u.type, click(KEY_X[2], u.cmd_y));
    EXPECT_EQ(nav.fms_disp_index, 3);
    EXPECT_EQ(OLD_FMS_readout().entry_alt, 0);
    EXPECT_FLOAT_EQ(nav.fms_lat[2], 34.483087f);
    // Previous twice: 1, and at 0 it stays.
    fms(u.type, click(KEY_X[1], u.cmd_y));
    fms(u.type, click(KEY_X[1], u.cmd_y));
    fms(u.type, click(KEY_X[1], u.cmd_y));
    EXPECT_EQ(nav.fms_disp_index, 0);
    // Next at 99 stays.
    nav.fms_disp_index = 99;
    fms(u.type, click(KEY_X[2], u.cmd_y));
    EXPECT_EQ(nav.fms_disp_index, 99);
    // Direct to entry 2: active, the GPS's kind and index at once.
    nav.fms_disp_index = 2;
    fms(u.type, click(KEY_X[4], u.cmd_y));
    EXPECT_EQ(nav.fms_next_index, 2);
    EXPECT_EQ(nav.gps_type, FMS_TYPE_VOR);
    EXPECT_EQ(nav.gps_use_index, 2);
    // Clear entry: tab, blank, blank; the position stays.
    fms(u.type, click(KEY_X[3], u.cmd_y));
    EXPECT_EQ(nav.fms_type[2], 0);
    EXPECT_STREQ(nav.fms_idstr[2], "\t  ");
    EXPECT_STREQ(nav.fms_altstr[2], "");
    EXPECT_FLOAT_EQ(nav.fms_lat[2], 34.483087f);
    // Type keys: VOR and then, on the shared edge with the command row on the 207, both.
    std::strcpy(nav.fms_idstr[2], "SEA");
    fms(u.type, click(KEY_X[1], u.type_y));
    EXPECT_EQ(nav.fms_type[2], FMS_TYPE_VOR);
    EXPECT_EQ(nav.fms_index[2], 3) << "committed under its new kind";
    EXPECT_FLOAT_EQ(nav.fms_lat[2], 47.435333f);
    // Clear plan: every entry empty, active 0, entry 0 committed to the GPS.
    fms(u.type, click(KEY_X[0], u.cmd_y));
    EXPECT_EQ(nav.fms_next_index, 0);
    EXPECT_EQ(nav.fms_disp_index, 2) << "the page stays until the next pulse";
    EXPECT_EQ(nav.gps_type, 0);
    EXPECT_EQ(nav.fms_lat[2], 0.0f);
  }
}

TEST_F(LegacyNavUnits, FmsSharedEdgeOfCommandAndTypeRowActsOnBoth) {
  set_route();
  nav.fms_disp_index = 4, nav.fms_next_index = 0;
  fms(207, click(KEY_X[1], 3));  // previous entry, then VOR on the entry now shown (3)
  EXPECT_EQ(nav.fms_disp_index, 3);
  EXPECT_EQ(nav.fms_type[3], FMS_TYPE_VOR);
  fms(208, click(KEY_X[4], -4));  // direct to, then lat/lon
  EXPECT_EQ(nav.fms_next_index, 3);
  EXPECT_EQ(nav.fms_type[3], FMS_TYPE_LATLON);
}

TEST_F(LegacyNavUnits, FmsMenuOpenNoKeyButOutlines) {
  set_route();
  mnw.menu_up       = 3;
  msc.show_hotspots = 1;
  (void)quads_of([] { fms(207, click(KEY_X[0], 12)); });
  EXPECT_EQ(nav.fms_type[0], FMS_TYPE_AIRPORT);
  EXPECT_EQ(mnw.cursor_type, 0);
  mnw.menu_up = -1;
}

// The outlines of every key at ins_size 1 and 2: each key's lower-left and upper-right pixel
// lit, the centre of each keypad cell dark.
TEST_F(LegacyNavUnits, FmsHotSpotsOutlineEveryKeyWhereTheLayoutPutsIt) {
  load_clear(OLD_SLOT_NEAR, 512, 512);
  msc.show_hotspots = 1;
  OGL_assigncolor(53, 1, 1, 1);
  nav.fms_type[0] = 0;
  for (float size : {1.0f, 2.0f})
    for (const UnitLayout& u : UNITS) {
      glClear(GL_COLOR_BUFFER_BIT);
      context_for(0, u.type, size, 512, 384);
      set_panel_mouse(PanelMouse{}, 512, 384);
      OLD_update_FMS();
      std::vector<std::array<float, 4>> boxes;
      for (int row = 0; row < 3; ++row) {
        const float y1 = u.line_key_dy + 56 - 10 * row;
        boxes.push_back({-81, y1, -71, y1 + 10});
        boxes.push_back({71, y1, 81, y1 + 10});
      }
      for (float cy : {u.cmd_y, u.type_y})
        for (float x : KEY_X) boxes.push_back({x - u.key_half, cy - u.key_half, x + u.key_half, cy + u.key_half});
      const float sx = u.pad_dx + 64, sy = u.pitch - 22 + u.pad_dy;
      boxes.push_back({sx - u.pad_half, sy - u.pad_half, sx + u.pad_half, sy + u.pad_half});
      for (int k = 0; k < 8; ++k)
        for (int j = 0; j < 5; ++j)
          boxes.push_back({pad_x(u, k) - u.pad_half, pad_y(u, j) - u.pad_half, pad_x(u, k) + u.pad_half,
                           pad_y(u, j) + u.pad_half});
      ASSERT_EQ(boxes.size(), 57u);
      for (size_t b = 0; b < boxes.size(); ++b) {
        const auto& r  = boxes[b];
        const int   x1 = (int)std::lround(512 + r[0] * size), y1 = (int)std::lround(384 + r[1] * size);
        const int   x2 = (int)std::lround(512 + r[2] * size) - 1, y2 = (int)std::lround(384 + r[3] * size) - 1;
        EXPECT_NE(pixel_at(x1, y1), 0u) << u.type << " key " << b << " size " << size;
        EXPECT_NE(pixel_at(x2 - 1, y2), 0u) << u.type << " key " << b << " size " << size;
        EXPECT_NE(pixel_at(x2, y2 - 1), 0u) << u.type << " key " << b << " size " << size;
        if (b >= 17) EXPECT_EQ(pixel_at((x1 + x2) / 2, (y1 + y2) / 2), 0u) << u.type << " cell " << b;
      }
      mnw.win_x = mnw.win_y = 0;
    }
}

// ---------------------------------------------------------------------------
// FMS: keypad, sign key, commit, info line
// ---------------------------------------------------------------------------

TEST_F(LegacyNavUnits, FmsKeypadTypesTheIdentifierAndLooksItUp) {
  const UnitLayout& u = UNITS[0];
  nav.fms_disp_index  = 0;
  fms(207, click(KEY_X[0], u.type_y));  // airport kind on entry 0
  // K (3, 2), S (6, 3), B (4, 0), D (6, 0).
  const int keys[4][2] = {{3, 2}, {6, 3}, {4, 0}, {6, 0}};
  for (auto& k : keys) fms(207, click(pad_x(u, k[0]), pad_y(u, k[1])));
  EXPECT_STREQ(nav.fms_idstr[0], "KSBD");
  EXPECT_EQ(OLD_FMS_readout().entry_char, 0) << "four places: 0, 1, 2, 3, 0";
  EXPECT_EQ(nav.fms_index[0], 0);
  EXPECT_FLOAT_EQ(nav.fms_lat[0], 34.095400f) << "its first runway";
  EXPECT_FLOAT_EQ(nav.fms_lon[0], -117.234501f);
  // Entry 0 is the GPS's destination.
  EXPECT_STREQ(nav.nav_id[NAV_GPS], "KSBD");
  EXPECT_EQ(nav.gps_type, GPS_KIND_APT);
  EXPECT_EQ(nav.gps_use_index, 0);
  // The info line names it.
  const auto g = glyphs(quads_of([] { fms(207); }), F114_S, F114_T);
  EXPECT_TRUE(text_at(g, "San Bernardino Intl", -60, 48)) << dump(g);
}

TEST_F(LegacyNavUnits, FmsCursorSteps) {
  struct Case {
    int         kind, alt;
    int         from;
    int         k, j;  // cell, or k -1 the sign key
    int         to;
    const char* note;
  } cases[] = {
      {FMS_TYPE_LATLON, 0, 2, 0, 0, 4, "2 -> 4 past the point"},
      {FMS_TYPE_LATLON, 0, 5, 0, 0, 7, "5 -> 7 past the blank"},
      {FMS_TYPE_LATLON, 0, 10, 0, 0, 12, ""},
      {FMS_TYPE_LATLON, 0, 13, 0, 0, 0, "13 -> 0"},
      {FMS_TYPE_LATLON, 0, 4, 0, 3, 3, "back never skips"},
      {FMS_TYPE_AIRPORT, 0, 0, 0, 3, 0, "back at 0 stays"},
      {FMS_TYPE_AIRPORT, 0, 3, 4, 0, 0, "four places"},
      {FMS_TYPE_FIX, 0, 3, 4, 0, 4, "five places"},
      {FMS_TYPE_AIRPORT, 1, 3, 4, 0, 4, "altitude: five places, a letter moves"},
      {FMS_TYPE_AIRPORT, 0, 13, 0, 3, 3, "back from beyond the last place to it"},
      {FMS_TYPE_AIRPORT, 0, 2, -1, 0, 4, "sign key 2 -> 4"},
      {FMS_TYPE_AIRPORT, 0, 13, -1, 0, 0, "sign key 13 -> 0"},
      {FMS_TYPE_AIRPORT, 0, 10, -1, 0, 12, "sign key skips 11"},
  };
  const UnitLayout& u = UNITS[0];
  for (const Case& c : cases) {
    OLD_FMS_reset();
    clear_an_entry(0);
    nav.fms_type[0] = c.kind, nav.fms_disp_index = 0;
    if (c.alt) fms(207, click(-76, u.line_key_dy + 40));
    // Walk the cursor to 'from' with the sign key (it moves whatever the kind).
    const int via = c.from == 3 ? 4 : c.from;  // the sign key skips 3: from 4 the back key
    for (int g = 0; g < 40 && OLD_FMS_readout().entry_char != via; ++g) fms(207, click(u.pad_dx + 64, u.pitch - 22));
    nav.fms_type[0] = c.kind;
    if (via != c.from) fms(207, click(pad_x(u, 0), pad_y(u, 3)));
    ASSERT_EQ(OLD_FMS_readout().entry_char, c.from) << c.note;
    nav.fms_type[0] = c.kind;
    if (c.k < 0) fms(207, click(u.pad_dx + 64, u.pitch - 22));
    else fms(207, click(pad_x(u, c.k), pad_y(u, c.j)));
    EXPECT_EQ(OLD_FMS_readout().entry_char, c.to) << c.note;
  }
}

TEST_F(LegacyNavUnits, FmsSignKeyAndLatLonForm) {
  const UnitLayout& u = UNITS[0];
  nav.fms_disp_index  = 3;
  fms(207, click(KEY_X[4], u.type_y));  // entry 3 a lat/lon point: its empty text into the form
  EXPECT_STREQ(nav.fms_idstr[3], "+00.00 +000.00");
  // Sign '-' at 0, then 3, 4, . 5, 6 ; sign '-' at 7, then 1 1 7 . 2 5
  auto cell = [&](char ch) {
    for (int j = 0; j < 5; ++j)
      for (int k = 0; k < 8; ++k)
        if ("123ABCDE456FGHIJ789KLMNO<0$PQRSTlsUVWXYZ"[j * 8 + k] == ch) return fms(207, click(pad_x(u, k), pad_y(u, j)));
  };
  fms(207, click(u.pad_dx + 64, u.pitch - 22));
  EXPECT_EQ(nav.fms_idstr[3][0], '-');
  EXPECT_FLOAT_EQ(nav.fms_lat[3], 0.0f) << "the sign key alone commits nothing";
  for (char ch : std::string("3456")) cell(ch);
  fms(207, click(u.pad_dx + 64, u.pitch - 22));
  for (char ch : std::string("11725")) cell(ch);
  EXPECT_STREQ(nav.fms_idstr[3], "-34.56 -117.25");
  EXPECT_FLOAT_EQ(nav.fms_lat[3], (float)-34.56);
  EXPECT_FLOAT_EQ(nav.fms_lon[3], (float)-117.25);
  // A digit at a sign place becomes '+'; back to 3 and a digit there becomes '.'.
  OLD_FMS_reset();
  cell('9');
  EXPECT_EQ(nav.fms_idstr[3][0], '+');
  cell('1'), cell('2'), cell('<');  // at 4, back to 3
  cell('7');
  EXPECT_EQ(nav.fms_idstr[3][3], '.');
  // The info line's column labels.
  const auto g = glyphs(quads_of([] { fms(207); }), F114_S, F114_T);
  EXPECT_TRUE(text_at(g, "  ---lat ----lon", -60, 48)) << dump(g);
}

TEST_F(LegacyNavUnits, FmsAltitudeEntryStaysInsideItsField) {
  const UnitLayout& u = UNITS[0];
  nav.fms_disp_index  = 99;
  nav.fms_type[99]    = FMS_TYPE_AIRPORT;
  fms(207, click(-76, u.line_key_dy + 40));  // altitude
  // The sign key moves the cursor to 13 (writing signs into the identifier).
  for (int g = 0; g < 10; ++g) fms(207, click(u.pad_dx + 64, u.pitch - 22));
  ASSERT_EQ(OLD_FMS_readout().entry_char, 13);
  const nav_struct before = nav;
  fms(207, click(pad_x(u, 0), pad_y(u, 0)));  // '1'
  EXPECT_EQ(nav.fms_altstr[99][4], '1') << "brought to the last place of the altitude";
  EXPECT_EQ(nav.fms_altstr[99][5], 0) << "the terminator stays";
  EXPECT_EQ(std::memcmp(&nav.fms_lat, &before.fms_lat, sizeof nav.fms_lat), 0) << "nothing past the table";
  // "8500" typed: digits only.
  OLD_FMS_reset();
  fms(207, click(-76, u.line_key_dy + 40));
  std::memset(nav.fms_altstr[99], 0, FMS_ALTSTR_CHARS);
  const std::array<int, 2> digits[] = {{1, 2}, {1, 1}, {1, 3}, {1, 3}};
  for (auto& kj : digits) fms(207, click(pad_x(u, kj[0]), pad_y(u, kj[1])));
  EXPECT_STREQ(nav.fms_altstr[99], "8500");
  fms(207, click(pad_x(u, 5), pad_y(u, 0)));  // a letter stores nothing
  EXPECT_STREQ(nav.fms_altstr[99], "8500");
}

TEST_F(LegacyNavUnits, FmsSmallUnitSharedCellEdgeStoresTwice) {
  const UnitLayout& u = UNITS[1];
  nav.fms_disp_index  = 0;
  nav.fms_type[0]     = FMS_TYPE_FIX;
  // Between (3, 0) 'A' and (3, 1) 'F': y = pad_y(0) - 5.
  fms(208, click(pad_x(u, 3), pad_y(u, 0) - u.pad_half));
  EXPECT_EQ(std::string(nav.fms_idstr[0], 2), "AF");
  EXPECT_EQ(OLD_FMS_readout().entry_char, 2);
}

TEST_F(LegacyNavUnits, FmsFifthCharacterKeptAndNotFound) {
  const UnitLayout& u = UNITS[0];
  set_route();
  nav.fms_disp_index = 1;  // ZPSHC
  const float lat = nav.fms_lat[1];
  fms(207, click(KEY_X[0], u.type_y));  // now an airport
  const std::array<int, 2> keys[] = {{3, 2}, {6, 3}, {4, 0}, {6, 0}};
  for (auto& kj : keys) fms(207, click(pad_x(u, kj[0]), pad_y(u, kj[1])));
  EXPECT_STREQ(nav.fms_idstr[1], "KSBDC");
  EXPECT_EQ(nav.fms_lat[1], lat) << "no airport KSBDC: the position stays";
}

TEST_F(LegacyNavUnits, FmsLookUpGuardsItsVectors) {
  const UnitLayout& u = UNITS[0];
  set_route();
  nav.fms_disp_index = 1;
  // An airport without runways is no place to fly to: the look-up passes it by and the entry
  // keeps its index and position.
  std::strcpy(nav.fms_idstr[1], "XNRW");
  nav.fms_index[1] = 0;
  fms(207, click(KEY_X[0], u.type_y));
  EXPECT_EQ(nav.fms_index[1], 0);
  EXPECT_FLOAT_EQ(nav.fms_lat[1], 34.154715f);
  // An index outside its vector: an empty info line, no read outside.
  nav.fms_index[1] = 1000;
  nav.fms_type[1]  = FMS_TYPE_VOR;
  std::strcpy(nav.fms_idstr[1], "QQQ");
  const auto g = glyphs(quads_of([] { fms(207); }), F114_S, F114_T);
  for (const Glyph& r : g) EXPECT_NE(r.y, 48 - 2) << r.text;
  // Indexes a plug-in left anywhere: the page and keys use them held to 0 .. 99.
  nav.fms_disp_index = 5000, nav.fms_next_index = -40;
  fms(207, click(KEY_X[4], u.cmd_y));  // direct to the shown entry 99
  EXPECT_EQ(nav.fms_next_index, 99);
  nav.fms_disp_index = INT32_MIN;
  fms(207, click(KEY_X[1], u.cmd_y));
  EXPECT_EQ(nav.fms_disp_index, 0);
}

TEST_F(LegacyNavUnits, FmsUnterminatedIdentifierIsCutNotFatal) {
  set_route();
  std::memset(nav.fms_idstr[1], 'Q', sizeof nav.fms_idstr[1]);  // no terminator in the field
  std::memset(nav.fms_idstr[2], 'R', sizeof nav.fms_idstr[2]);
  nav.fms_next_index = 0, nav.fms_disp_index = 0;
  // Entry 0 passed: the pass hands entry 1 to the GPS.
  flt[0].dob_lat = 34.095400 - 5.0 / 60.0, flt[0].dob_lon = -117.234501, flt[0].psi = 180.0f;
  nav.fms_lat[1] = nav.fms_lon[1] = 0.0f;  // entry 1 ends no further leg
  mnw.puff1 = 1;
  fms(207);
  EXPECT_EQ(nav.fms_next_index, 1);
  EXPECT_EQ(std::strlen(nav.nav_id[NAV_GPS]), (size_t)FMS_IDSTR_CHARS - 1);
  EXPECT_TRUE(test_alerts().empty());
}

// ---------------------------------------------------------------------------
// FMS: the once-a-second pass
// ---------------------------------------------------------------------------

// The aircraft 'nm' nautical miles south of (lat, lon), on heading 'psi'.
void aircraft_south_of(float lat, float lon, double nm, float psi) {
  flt[0].dob_lat = lat - nm / 60.0;
  flt[0].dob_lon = lon;
  flt[0].psi     = psi;
}

TEST_F(LegacyNavUnits, FmsPassSequencesAndTimes) {
  env.mag_var = 0;
  // The region's centre on the route's meridian: a leg along it has a course of exactly 0.
  env.lon_wes = -117.0f - lon_secs_os[0];
  struct Case {
    const char* note;
    int         next, disp;
    double      south_nm;   // aircraft south of entry 'next' (negative: north of it)
    float       psi, v_msc;
    int         next_after;
    float       dis_nm;     // < 0: not checked
    int         hrs, min;
  } cases[] = {
      {"5 nm short, flying to it", 1, 1, 5, 0, 92.6f, 1, 5.0f, 0, 1},
      {"5 nm past, flying away", 1, 1, -5, 0, 92.6f, 2, 5.0f, 0, 1},
      {"a heading error of exactly 90 degrees is not behind", 1, 1, 5, 90, 92.6f, 1, 5.0f, 0, 1},
      {"nor of exactly -90", 1, 1, 5, 270, 92.6f, 1, 5.0f, 0, 1},
      {"90.5 degrees is", 1, 1, 5, 90.5f, 92.6f, 2, 5.0f, 0, 1},
      {"9.9 nm past", 1, 1, -9.9, 0, 92.6f, 2, -1, 0, 3},
      {"10.1 nm past is too far", 1, 1, -10.1, 0, 92.6f, 1, -1, 0, 3},
      {"active 99: no leg", 99, 99, 5, 180, 92.6f, 99, 0, 0, 0},
      {"active -5: from entry 0, no advance", -5, 0, 3, 180, 92.6f, -5, 3, 0, 1},
      {"shown before active: 0", 2, 1, 5, 0, 92.6f, 2, 0, 0, 0},
      // 1 nm at 0.01 m/s is 51 h 26 min; the region's flat frame makes this leg 0.2 % long
      // (within 10 min, checked below).
      {"at rest 1 nm short", 1, 1, 1, 0, 0, 1, 1, 51, 26},
      {"at rest 2 nm short", 1, 1, 2, 0, 0, 1, 2, 99, 59},
      {"speed not a number counts as resting", 1, 1, 1, 0, std::numeric_limits<float>::quiet_NaN(), 1, 1, 51, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    OLD_FMS_reset();
    for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
    // Entries 0 to 3 due north of each other, 30 nm apart, on the meridian of KSBD.
    for (int i = 0; i < 4; ++i) set_entry(i, FMS_TYPE_FIX, "FIX", "0", 34.0f + 0.5f * i, -117.0f, 0);
    set_entry(99, FMS_TYPE_FIX, "END", "0", 40.0f, -117.0f, 0);
    nav.fms_next_index = c.next, nav.fms_disp_index = c.disp;
    const int at = c.next < 0 ? 0 : c.next;
    aircraft_south_of(nav.fms_lat[at], nav.fms_lon[at], c.south_nm, c.psi);
    flt[0].V_msc = c.v_msc;
    mnw.puff1    = 1;
    fms(207);
    const OldFmsReadout r = OLD_FMS_readout();
    EXPECT_EQ(nav.fms_next_index, c.next_after);
    if (c.dis_nm >= 0) EXPECT_NEAR(r.dis_to_go_nm, c.dis_nm, 0.02f);
    EXPECT_NEAR(r.ete_hrs * 60 + r.ete_min, c.hrs * 60 + c.min, c.hrs == 51 ? 10 : 0);
    EXPECT_LT(r.ete_min, 60);
    if (c.next_after != c.next) {
      EXPECT_EQ(nav.fms_disp_index, c.next_after) << "the page jumps to the new active entry";
      EXPECT_EQ(nav.gps_type, FMS_TYPE_FIX);
      EXPECT_STREQ(nav.nav_id[NAV_GPS], "FIX");
    }
  }
}

TEST_F(LegacyNavUnits, FmsPassAdvancesTwoWhenTheNextIsAlsoBehind) {
  env.mag_var = 0;
  set_entry(4, FMS_TYPE_FIX, "KAY", "0", 34.0f, -117.0f, 0);
  set_entry(5, FMS_TYPE_FIX, "KAY1", "0", 34.0f - 3.0f / 60.0f, -117.0f, 0);  // 3 nm south of k
  set_entry(6, FMS_TYPE_FIX, "KAY2", "0", 36.0f, -117.0f, 0);
  nav.fms_next_index = 4, nav.fms_disp_index = 4;
  aircraft_south_of(34.0f, -117.0f, -1.0, 0.0f);  // 1 nm past k, heading north
  mnw.puff1 = 1;
  fms(207);
  EXPECT_EQ(nav.fms_next_index, 6);
  EXPECT_STREQ(nav.nav_id[NAV_GPS], "KAY2");
}

TEST_F(LegacyNavUnits, FmsPassEdgeCases) {
  env.mag_var = 0;
  // All empty: nothing, never advances.
  mnw.puff1 = 1;
  fms(207);
  EXPECT_EQ(OLD_FMS_readout().dis_to_go_nm, 0.0f);
  EXPECT_EQ(OLD_FMS_readout().ete_hrs, 0);
  EXPECT_EQ(nav.fms_next_index, 0);
  // An entry on the equator at 120 E is not empty.
  set_entry(0, FMS_TYPE_FIX, "EQ", "0", 0.0f, 120.0f, 0);
  flt[0].dob_lat = 0.0, flt[0].dob_lon = 120.0 - 5.0 / 60.0, flt[0].psi = 90.0f;
  fms(207);
  EXPECT_GT(OLD_FMS_readout().dis_to_go_nm, 1.0f) << "measured (far from the region the flat frame is coarse)";
  // Positions that are not numbers: no leg, no advance, no fault.
  set_entry(1, FMS_TYPE_FIX, "NAN", "0", std::numeric_limits<float>::quiet_NaN(), 1.0f, 0);
  set_entry(2, FMS_TYPE_FIX, "INF", "0", 1.0f, std::numeric_limits<float>::infinity(), 0);
  nav.fms_next_index = 1, nav.fms_disp_index = 2;
  fms(207);
  EXPECT_EQ(nav.fms_next_index, 1);
  EXPECT_EQ(OLD_FMS_readout().dis_to_go_nm, 0.0f);
}

TEST_F(LegacyNavUnits, FmsLegLengthBlendsFlatAndGreatCircle) {
  // The leg from the aircraft, due north: short legs are the flat length, long ones the great
  // circle's arc minutes (the two agree on a meridian to a few hundredths of a nm); at a mean
  // of 15 nm the length lies between them.
  env.mag_var = 0;
  struct Case {
    double nm;
    float  tol;
  } cases[] = {{5, 0.02f}, {15, 0.05f}, {30, 0.1f}};
  for (const Case& c : cases) {
    OLD_FMS_reset();
    set_entry(0, FMS_TYPE_FIX, "N", "0", 34.0f, -117.0f, 0);
    aircraft_south_of(34.0f, -117.0f, c.nm, 0.0f);
    nav.fms_next_index = 0, nav.fms_disp_index = 0;
    mnw.puff1 = 1;
    fms(207);
    EXPECT_NEAR(OLD_FMS_readout().dis_to_go_nm, c.nm, c.tol) << c.nm;
  }
  // 100 nm at 92.6 m/s: 2000 s, 0 h 33 min.
  OLD_FMS_reset();
  set_entry(0, FMS_TYPE_FIX, "N", "0", 34.0f, -117.0f, 0);
  aircraft_south_of(34.0f, -117.0f, 100.0, 0.0f);
  flt[0].V_msc = (float)(100.0 * 1852.0 / 2000.0);
  fms(207);
  EXPECT_EQ(OLD_FMS_readout().ete_hrs, 0);
  EXPECT_EQ(OLD_FMS_readout().ete_min, 33);
}

TEST_F(LegacyNavUnits, FmsAltitudeGoesToTheAutopilotOnTheGpsCourseOnly) {
  struct Case {
    int         hsi, hnav;
    const char* alt;
    float       expect;
  } cases[] = {
      {2, AP_HNAV_CAPTURED, "8500", 8500}, {0, AP_HNAV_CAPTURED, "8500", 1234}, {2, AP_HNAV_ARMED, "8500", 1234},
      {2, AP_HNAV_CAPTURED, "", 1234},     {2, AP_HNAV_CAPTURED, "+500", 1234}, {2, AP_HNAV_CAPTURED, "8-5", 1234},
  };
  for (const Case& c : cases) {
    set_entry(0, FMS_TYPE_FIX, "N", c.alt, 34.0f, -117.0f, 0);
    nav.fms_next_index = 0;
    nav.HSI_sel[0] = c.hsi, nav.mode_hnav = c.hnav;
    nav.alt_hold_ft_use = nav.alt_hold_ft_dial = 1234;
    mnw.puff1 = 1;
    fms(207);
    EXPECT_EQ(nav.alt_hold_ft_use, c.expect) << c.hsi << " " << c.hnav << " '" << c.alt << "'";
    EXPECT_EQ(nav.alt_hold_ft_dial, c.expect);
  }
}

TEST_F(LegacyNavUnits, FmsPageResyncsOncePerChangeOfTheActiveEntry) {
  set_route();
  nav.fms_next_index = 2;
  mnw.puff1          = 1;
  flt[0].psi         = 0;
  fms(207);
  EXPECT_EQ(nav.fms_disp_index, 2);
  nav.fms_disp_index = 4;  // paged by the user
  fms(207);
  EXPECT_EQ(nav.fms_disp_index, 4) << "paging is not undone";
  mnw.puff1 = 0;
  nav.fms_next_index = 3;
  fms(207);
  EXPECT_EQ(nav.fms_disp_index, 4) << "not between pulses";
}

TEST_F(LegacyNavUnits, FmsAndGpsFramesAllocateNothing) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "the sanitizer builds count no allocation";
  set_route();
  nav.gps_type = GPS_KIND_APT;
  msc.show_hotspots = 1;
  auto frame = [] {
    mnw.puff1 = 1;
    for (int t : {204, 205, 206}) gps(t, PanelMouse{0, 0, 0, 1, 1});
    for (int t : {207, 208}) fms(t);
  };
  EXPECT_EQ(allocations_after_warmup(frame), 0);
}

}  // namespace legacy_gps_fms_test
