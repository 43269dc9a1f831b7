// The map window: the placement message, the aircraft label text, the
// layout, tab colours and layers, the custom placement values, and, in an
// offscreen 1024 x 768 context over a fixture region, the symbol queue, the
// symbols' corners, the follow switch, the map click, the pixels of the
// grey tab, the scale and an airport at the centre, the range rings, the
// frequency box, the approach profile and the 3-D view's sky.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "devices/HL_NET.h"
#include "nav/1_map.h"
#include "nav/io_apt_nav.h"
#include "render/HLCamera.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/graph_test_support.h"
#include "shell/hl_tables.h"
#include "support/picture_support.h"
#include "support/test_support.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Runs 'call'; false (and a failure naming the alert) when it raised a fatal alert.
template <class F>
bool expect_no_fatal(F call) {
  try {
    call();
    return true;
  } catch (const TestAlert& a) {
    ADD_FAILURE() << "fatal alert: " << a.rec.l1 << " / " << a.rec.l3;
    return false;
  }
}

// ---------------------------------------------------------------------------
// No drawing
// ---------------------------------------------------------------------------

struct StgGuard {
  stg_struct saved = stg;
  ~StgGuard() { stg = saved; }
};

TEST(MapText, PlacementMessageHasSevenFixedFields) {
  StgGuard g;
  stg.cus_lon = -117.25f, stg.cus_lat = 34.125f, stg.cus_psi_true = 60.5f, stg.cus_alt_mtrs = 350.5f;
  stg.cus_v_msc = 45.5f, stg.cus_pwr = 0.25f, stg.cus_acf_to_place = 3;
  char text[PMAP_CHARS + 1];
  map_pmap_text(text);
  EXPECT_STREQ(text, "382750053412500610003510004602503");

  // Values that do not fit a field are clamped into it: the text stays 33.
  struct Case {
    float alt, psi, v, pwr;
    int   acf;
    const char* tail;  // from offset 14
  } cases[] = {
      {-50.0f, 0.0f, 0.0f, 0.0f, 0, "0000000000000000000"},
      {kNaN, kNaN, kNaN, kNaN, 0, "0000000000000000000"},
      {1e9f, 1e9f, 1e9f, 1e9f, 120, "9999999999999999999"},
      {-1e9f, -1e9f, -1e9f, -1e9f, -3, "0000000000000000000"},
  };
  for (const Case& c : cases) {
    stg.cus_alt_mtrs = c.alt, stg.cus_psi_true = c.psi, stg.cus_v_msc = c.v, stg.cus_pwr = c.pwr;
    stg.cus_acf_to_place = c.acf;
    map_pmap_text(text);
    EXPECT_EQ(std::strlen(text), 33u) << c.alt;
    EXPECT_STREQ(text + 14, c.tail) << c.alt;
  }
  stg.cus_lon = kNaN, stg.cus_lat = 1e9f;
  map_pmap_text(text);
  EXPECT_EQ(std::string(text, 14), "00000009999999");
}

TEST(MapText, AircraftLabelUsesTheTextAsAFormatOnlyWhenItTakesOneNumber) {
  struct Case {
    const char* format;
    const char* label;
  } cases[] = {
      {"Aircraft %1.0f", "Aircraft 3"},
      {"%5.2f%% plane", " 3.00% plane"},
      {"Aircraft %d", "Aircraft %d 3"},     // an integer conversion: not a format for a double
      {"Aircraft %s", "Aircraft %s 3"},
      {"%f %f", "%f %f 3"},                // two conversions
      {"Aircraft", "Aircraft 3"},         // none
      {"%*f", "%*f 3"},                    // width from the arguments
      {"%1000f", "%1000f 3"},              // no field that wide
      {"%n", "%n 3"},
      {"%", "% 3"},
      {"", " 3"},
  };
  char out[64];
  for (const Case& c : cases) {
    map_aircraft_label(out, sizeof out, c.format, 3.0);
    EXPECT_STREQ(out, c.label) << c.format;
  }
  // A short buffer is never overrun.
  char small[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  map_aircraft_label(small, 5, "Aircraft %1.0f", 12345.0);
  EXPECT_STREQ(small, "Airc");
  EXPECT_EQ(small[5], 'x');
}

// Every language's text 626 is a format the label can use.
TEST(MapText, ShippedAircraftLabelTakesOneNumber) {
  const char* app = std::getenv("KAVREL_APP_DIR");
  ASSERT_NE(app, nullptr);
  int found = 0;
  for (const char* lang : {"english", "french", "german", "italian", "spanish", "korean", "portugese"}) {
    const std::string text = test_read_file(std::string(app) + "/Resources/text/" + lang + "/Tolvik.txt");
    const size_t      at   = text.find("\n626 ");
    ASSERT_NE(at, std::string::npos) << lang;
    const size_t end = text.find_first_of("\r\n", at + 1);
    EXPECT_TRUE(map_format_takes_one_double(text.substr(at + 5, end - at - 5).c_str())) << lang;
    found++;
  }
  EXPECT_EQ(found, 7);
}

// The right-hand column's labels stay clear of the map's frame on the
// 1024-wide window: a value field's label ends 12 units left of its digits,
// an aircraft item's label goes right of its radio item (the item sits
// inside the frame's reach, so nothing may stand on its left).
TEST(MapText, RightColumnLabelsClearTheMapFrame) {
  const char* app = std::getenv("KAVREL_APP_DIR");
  ASSERT_NE(app, nullptr);
  const std::string file = test_read_file(std::string(app) + "/Resources/text/english/Tolvik.txt");
  auto text = [&](int n) {
    // The texts follow the header's version line ("1 ..."): from text 0 on.
    const std::string key = "\n" + std::to_string(n) + " ";
    const size_t      at  = file.find(key, file.find("\n0 "));
    EXPECT_NE(at, std::string::npos) << n;
    if (at == std::string::npos) return std::string();
    const size_t end = file.find_first_of("\r\n", at + 1);
    return file.substr(at + key.size(), end - at - key.size());
  };
  const float W = 1024.0f, frame_right = W - 119.0f + 5.0f;
  struct Field {
    int   text;
    float x;
  } fields[] = {{0, W - 47.0f}, {1, W - 77.0f}, {2, W - 67.0f}, {36, W - 47.0f}};
  for (const Field& f : fields) {
    const std::string label = text(f.text);
    std::string_view  l1, l2, help;
    label0to12h(label, &l1, &l2, &help);
    EXPECT_GE(f.x - 12.0f - BTN_text_width(l1), frame_right) << label;
  }
  char item[64];
  map_aircraft_label(item, sizeof item, text(626).c_str(), 9.0);
  for (const std::string& label : {text(530), std::string(item)}) {
    std::string_view l1, l2, help;
    label0to12h(label, &l1, &l2, &help);
    EXPECT_TRUE(l1.empty()) << label;
    EXPECT_FALSE(l2.empty()) << label;
    EXPECT_LE(W - 101.0f + 12.0f + BTN_text_width(l2), W - 10.0f) << label;
  }
}

TEST(MapLayout, PanesSitByScreen) {
  struct Case {
    int   screen;
    float x1, ybot, y1;
    bool  profile, instructor;
  } cases[] = {{16, 15, 15, 15, false, false}, {18, 163, 55, 265, true, true}, {23, 15, 15, 225, true, false}};
  for (const Case& c : cases) {
    const map_layout_struct L = map_layout(c.screen);
    EXPECT_EQ(L.x1, c.x1) << c.screen;
    EXPECT_EQ(L.ybot, c.ybot) << c.screen;
    EXPECT_EQ(L.y1, c.y1) << c.screen;
    EXPECT_EQ(L.profile, c.profile) << c.screen;
    EXPECT_EQ(L.instructor, c.instructor) << c.screen;
  }
}

TEST(MapLayers, TabsAndZoomSwitchLayersAndColours) {
  struct Case {
    int   tab;
    float zoom;
    bool  nav, roads, terrain, radar;
    int   apt, twr, navc;
  } cases[] = {
      {0, 1.0f, true, false, true, false, 60, 65, 67},   {1, 1.0f, true, false, true, false, 60, 65, 67},
      {2, 1.5f, false, true, true, false, 61, 65, 60},   {2, 1.51f, true, true, true, false, 61, 65, 60},
      {2, 5.0f, true, true, true, false, 61, 65, 60},    {3, 5.0f, false, false, true, true, 62, 62, 62},
      {4, 5.0f, false, true, true, false, 44, 44, 56},   {5, 1.0f, true, false, false, false, 60, 65, 67},
      {99, 5.0f, false, false, true, false, 60, 65, 67}, {-1, 5.0f, false, false, true, false, 60, 65, 67},
  };
  for (const Case& c : cases) {
    const map_layers_struct l = map_layers(c.tab, c.zoom);
    EXPECT_EQ(l.nav, c.nav) << c.tab << " " << c.zoom;
    EXPECT_EQ(l.roads, c.roads) << c.tab;
    EXPECT_EQ(l.terrain, c.terrain) << c.tab;
    EXPECT_EQ(l.radar, c.radar) << c.tab;
    const map_tab_colours_struct col = map_tab_colours(c.tab);
    EXPECT_EQ(col.apt, c.apt) << c.tab;
    EXPECT_EQ(col.apt_twr, c.twr) << c.tab;
    EXPECT_EQ(col.nav, c.navc) << c.tab;
  }
}

TEST(MapPlacement, OpeningInFlightTakesTheAircraftsValuesOnTheGroundKeepsThem) {
  StgGuard g;
  flt[0].engn.resize(8);
  stg.cus_psi_true = 10, stg.cus_alt_mtrs = 20, stg.cus_v_msc = 30, stg.cus_pwr = 0.4f;
  flt[0].psi = 250, flt[0].dob_ele = 1500.25, flt[0].V_msc = 60, flt[0].engn[0].thro_ref = 0.8f;
  flt[0].onground_any = 1;
  set_placement_specs();
  EXPECT_EQ(stg.cus_psi_true, 10);
  EXPECT_EQ(stg.cus_alt_mtrs, 20);
  EXPECT_EQ(stg.cus_v_msc, 30);
  EXPECT_EQ(stg.cus_pwr, 0.4f);
  flt[0].onground_any = 0;
  set_placement_specs();
  EXPECT_EQ(stg.cus_psi_true, 250);
  EXPECT_EQ(stg.cus_alt_mtrs, 1500.25f);
  EXPECT_EQ(stg.cus_v_msc, 60);
  EXPECT_EQ(stg.cus_pwr, 0.8f);
}

TEST(MapPlacement, SpeedLimitIsOneAndAHalfVneLowAndOrbitalSpeedAboveTheAir) {
  StgGuard g;
  set_unit_factors();
  env.planet = 0;
  set_planet_specs(0);
  veh[0].Vne_kts = 200;
  stg.cus_alt_mtrs = 0;
  EXPECT_NEAR(map_speed_limit_kts(), 300.0f, 0.5f);
  stg.cus_alt_mtrs = 400000;  // far above the air: density ratio at its floor
  const float v_orb = std::sqrt(con.planet_mu / (400000 + con.planet_rad)) * con.msctokts;
  EXPECT_NEAR(map_speed_limit_kts(), v_orb, 1.0f);
  EXPECT_GT(map_speed_limit_kts(), 10000.0f);
}

TEST(MapProfile, HeightLinesEvery500FeetOnEarth) {
  set_unit_factors();
  EXPECT_EQ(map_height_step_ft(), 500);
}

// ---------------------------------------------------------------------------
// In a context, over a fixture region
// ---------------------------------------------------------------------------

// A region of 3 x 2 degrees around 34 N, 117.5 W, its local frame at the
// centre; the fixture airport "XMAP" at sea level on the region's centre.
class MapGL : public GraphFeedbackGL {
protected:
  void SetUp() override {
    GraphFeedbackGL::SetUp();
    saved_stg = stg;
    set_unit_factors();
    env             = {};
    env.planet      = 0;
    set_planet_specs(0);
    env.lat_sou     = 33.0f;
    env.lon_wes     = -119.0f;
    env.reg_x1_mtr  = -138000, env.reg_x2_mtr = 138000;
    env.reg_z1_mtr  = -111000, env.reg_z2_mtr = 111000;
    mnw.win_x = 0, mnw.win_y = 0, mnw.win_dx = 1024, mnw.win_dy = 768;
    mnw.top_win = 16, mnw.map_is_3d = 0, mnw.mouse_clicked = 0, mnw.mx = -100, mnw.my = -100;
    mnw.prd_UI = 0.05f;
    mnw.menu_up = -1;
    stg.mapW_tab = 0, stg.num_acf = 1, stg.draw_boats = 0, stg.cus_acf_to_place = 0;
    zoom.Pmap_zoom = 1.5f, zoom.Pmap_osx_mtr = 0, zoom.Pmap_osz_mtr = 0;
    for (auto& f : flt) f.dob_x = f.dob_z = 9.9e9, f.dob_y = 0;
    flt[0].dob_x = 1000, flt[0].dob_z = -2000;
    veh[0].size_x = 10, veh[0].size_z = 10;
    vec_apt.clear(), vec_nav.clear(), vec_fix.clear(), vec_loa.clear(), vec_hia.clear();
    apt_lcl_max = -1, fix_lcl_max = -1, loa_lcl_max = -1, hia_lcl_max = -1;
    vec_nav.resize(6);  // the ships' aids, which the frame moves: outside the region
    add_airport("XMAP", 34.0f, -117.5f, 0.0f);
    pat.snap[0].byt_dat[0] = 0;
    for (auto& s : pat.snap) s.byt_dat[0] = 0;
    map_test_reset();
    map_forget_positions();
    NET_test_record(true);
    net.use_ip[17] = net.got_ip[17] = 0;
  }
  void TearDown() override {
    stg = saved_stg;
    vec_apt.clear(), vec_nav.clear(), vec_fix.clear(), vec_loa.clear(), vec_hia.clear();
    apt_lcl_max = fix_lcl_max = loa_lcl_max = hia_lcl_max = -1;
    mnw.top_win = 0;
    GraphFeedbackGL::TearDown();
  }
  int add_airport(const char* id, float lat, float lon, float ele) {
    vec_apt_struct a{};
    std::strncpy(a.apt_id, id, 4);
    a.apt_name = id;
    a.ele_mtrs = ele;
    a.in_reg   = 1;
    vec_rwy_struct r{};
    r.lat = lat, r.lon = lon, r.psi_true = 90, r.len = 3000, r.width = 45;
    std::memcpy(r.num_str, "09 ", 3);
    a.rwy.push_back(r);
    vec_apt.push_back(a);
    apt_lcl_to_wrl[++apt_lcl_max] = (int)vec_apt.size() - 1;
    return (int)vec_apt.size() - 1;
  }
  void add_nav(int type, float lat, float lon) {
    vec_nav_struct n{};
    n.type = type, n.lat = lat, n.lon = lon, n.frq = 11340, n.in_reg = 1;
    std::strcpy(n.nav_id, "XNV");
    std::strcpy(n.nav_name, "FIXTURE STATION");
    vec_nav.push_back(n);
  }
  // A solid white atlas in slot 329.
  void white_atlas() {
    static std::vector<uint8_t> white(512 * 512 * 4, 255);
    glBindTexture(GL_TEXTURE_2D, 329);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 512, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    tman.ref_dat[329].ogl_num = 329;
    tman.reset_bind();
  }
  void centre_on_airport() {
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, vec_apt[0].rwy[0].lat, vec_apt[0].rwy[0].lon, 0.0);
    zoom.Pmap_osx_mtr = (float)x, zoom.Pmap_osz_mtr = (float)z;
  }
  void frame() {
    clear();
    manage_map();
  }
  stg_struct saved_stg;
};

TEST_F(MapGL, QueueHoldsGridCornersThenOnePassOverTheLocalLists) {
  add_nav(3, 34.1f, -117.4f);
  add_nav(1, 34.1f, -117.4f);   // an airport's code in the navaid file: no symbol
  add_nav(40, 34.1f, -117.4f);  // unknown
  add_nav(-5, 34.1f, -117.4f);
  add_nav(5, 34.1f, -117.4f);
  vec_nav.back().psi_true = 77;
  const vec_nav_struct outside = [] {
    vec_nav_struct n = vec_nav[6];
    n.in_reg         = 0;  // outside the region
    return n;
  }();
  vec_nav.push_back(outside);
  vec_awy_struct w{{34.0f, 34.2f}, {-117.6f, -117.3f}, "V12"};
  vec_loa.push_back(w), vec_loa.push_back(w);
  loa_lcl_to_wrl[0] = 1, loa_lcl_max = 0;
  vec_hia.push_back(w);
  hia_lcl_to_wrl[0] = 0, hia_lcl_max = 0;
  vec_fix.push_back({34.05f, -117.45f, "XFIX"});
  fix_lcl_to_wrl[0] = 0, fix_lcl_max = 0;
  env.mag_var = -12;
  stg.num_acf = 2;
  map_forget_positions();
  const int skipped0 = map_skipped_navaids();
  struct Case {
    int   tab;
    float zoom;
    std::vector<int> types;  // from entry 2
  } cases[] = {
      {0, 1.5f, {1, 22, 22, 3, 5, 24, 24}},
      {1, 6.0f, {1, 23, 23, 11, 3, 5, 24, 24}},
      {2, 1.5f, {1, 24, 24}},
      {4, 6.0f, {1, 24, 24}},
      {5, 6.0f, {1, 11, 3, 5, 24, 24}},
      {99, 6.0f, {1, 24, 24}},
  };
  for (const Case& c : cases) {
    stg.mapW_tab   = c.tab;
    zoom.Pmap_zoom = c.zoom;
    frame();
    ASSERT_GE(plot_2d.size(), 2u);
    std::vector<int> types;
    for (size_t i = 2; i < plot_2d.size(); i++) types.push_back(plot_2d[i].type);
    EXPECT_EQ(types, c.types) << "tab " << c.tab << " zoom " << c.zoom;
    for (size_t i = 2; i < plot_2d.size(); i++) {
      const plot_2d_struct& e = plot_2d[i];
      if (e.type == 3) {
        EXPECT_EQ(e.psi, -12.0f);
      } else if (e.type == 5) {
        EXPECT_EQ(e.psi, 77.0f);
      } else if (e.type == 22) {
        EXPECT_EQ(e.index, 1);
      } else if (e.type == 24) {
        EXPECT_EQ(e.color, e.index == 0 ? 71 : 72);
      } else if (e.type == 1) {
        EXPECT_EQ(e.color, map_tab_colours(c.tab).apt);
      }
    }
  }
  EXPECT_GT(map_skipped_navaids(), skipped0);
}

// A planet-size airport list: 300 local airports on a grid about the map's
// centre and, at the same points, 3000 that are not in the local list. The
// queue visits the local list once: each local airport once, no other.
TEST_F(MapGL, PlanetSizeListGivesEachOfThreeHundredLocalAirportsOneSymbol) {
  const int first_local = (int)vec_apt.size();
  for (int k = 0; k < 299; k++)
    add_airport("XLOC", 34.0f + 0.04f * (float)(k / 20 - 7), -117.5f + 0.04f * (float)(k % 20 - 10), 0.0f);
  const int locals = apt_lcl_max + 1;
  ASSERT_EQ(locals, 300);
  for (int k = 0; k < 3000; k++) {
    const vec_apt_struct copy = vec_apt[(size_t)(first_local + k % 299)];
    vec_apt.push_back(copy);  // not in the local list
  }
  stg.mapW_tab   = 5;
  zoom.Pmap_zoom = 1.0f;
  map_forget_positions();
  frame();
  std::vector<int> seen(vec_apt.size(), 0);
  for (size_t i = 2; i < plot_2d.size(); i++)
    if (plot_2d[i].type == 1) {
      ASSERT_GE(plot_2d[i].index, 0);
      ASSERT_LT(plot_2d[i].index, (int)vec_apt.size());
      seen[(size_t)plot_2d[i].index]++;
    }
  for (int a = 0; a < (int)vec_apt.size(); a++) EXPECT_EQ(seen[(size_t)a], a < first_local + 299 ? 1 : 0) << a;
}

TEST_F(MapGL, TextureSymbolCornersFollowTheTurn) {
  Feedback fb;
  fb.textured = true;
  fb.begin();
  plot_icon(500, 1, 300, 0, 90.0f, 60);  // airport, 14 x 16 texels
  fb.end();
  ASSERT_EQ(fb.polygons, 2);  // a quad as two triangles
  // Corners (-a,-b), (-a,b), (a,b), (a,-b) turned 90 degrees clockwise: a = 7, b = 8.
  const float want[4][2] = {{492, 307}, {508, 307}, {508, 293}, {492, 293}};
  std::vector<std::pair<float, float>> got;
  for (const FeedbackVertex& v : fb.vertices) got.push_back({v.x, v.y});
  for (const auto& w : want) {
    bool found = false;
    for (const auto& g : got) found |= std::fabs(g.first - w[0]) < 0.01f && std::fabs(g.second - w[1]) < 0.01f;
    EXPECT_TRUE(found) << w[0] << "," << w[1];
  }
  // The first emitted corner carries (s1, t1) = (378, 238) / 512.
  EXPECT_NEAR(fb.vertices[0].x, 492, 0.01f);
  EXPECT_NEAR(fb.vertices[0].y, 307, 0.01f);
  EXPECT_NEAR(fb.vertices[0].s, 378.0f / 512, 1e-5f);
  EXPECT_NEAR(fb.vertices[0].t, 238.0f / 512, 1e-5f);
}

TEST_F(MapGL, UnknownSymbolTypeIsFatal) {
  const AlertRecord a = expect_fatal_alert([] { plot_icon(100, 10, 100, 0, 0, 60); });
  EXPECT_EQ(a.l1, "Bad plot_icon type!");
  EXPECT_EQ(a.l2, "Type is:");
  EXPECT_EQ(a.l3, "(10.00)");
  EXPECT_EQ(a.l4, "");
}

TEST_F(MapGL, FollowButtonCentresOnceOnTheMapAndLatchesOnTheInstructorMap) {
  zoom.Pmap_zoom = 5;
  for (int screen : {16, 23, 18}) {
    mnw.top_win   = screen;
    map_test_reset();
    zoom.Pmap_osx_mtr = zoom.Pmap_osz_mtr = 0;
    const float ybot = map_layout(screen).ybot;
    mnw.mx = 1024 - 60, mnw.my = ybot + 3, mnw.mouse_clicked = 1;
    frame();
    EXPECT_EQ(zoom.Pmap_osx_mtr, 1000.0f) << screen;
    EXPECT_EQ(zoom.Pmap_osz_mtr, -2000.0f) << screen;
    EXPECT_EQ(map_reset_to_acf(), screen == 18 ? 1 : 0) << screen;
    mnw.mouse_clicked = 0, mnw.mx = mnw.my = -100;
    flt[0].dob_x = 3000;
    frame();
    EXPECT_EQ(zoom.Pmap_osx_mtr, screen == 18 ? 3000.0f : 1000.0f) << screen;
    flt[0].dob_x = 1000;
  }
  // At zoom 1 the switch turns off.
  zoom.Pmap_zoom = 1;
  frame();
  EXPECT_EQ(map_reset_to_acf(), 0);
}

TEST_F(MapGL, ZoomBelowOneSnapsAndRecentres) {
  mnw.top_win       = 16;
  zoom.Pmap_zoom    = 1.02f;
  zoom.Pmap_osx_mtr = 5000;
  zoom.poke_zoom(31746);
  EXPECT_EQ(zoom.Pmap_zoom, 1.0f);
  EXPECT_EQ(zoom.Pmap_osx_mtr, 0.0f);
  // Arrows move 5 % of the north-south extent over the zoom, within half the region.
  zoom.Pmap_zoom = 2;
  zoom.poke_zoom(31744);
  EXPECT_NEAR(zoom.Pmap_osx_mtr, 0.05f * 222000 / 2, 0.5f);
  zoom.Pmap_osx_mtr = 137000;
  zoom.poke_zoom(31744);
  EXPECT_EQ(zoom.Pmap_osx_mtr, 138000.0f);
}

TEST_F(MapGL, InstructorClickSendsOnePlacementMessageMatchingTheClick) {
  mnw.top_win      = 18;
  net.use_ip[17]   = net.got_ip[17] = 1;
  stg.cus_acf_to_place = 0;
  flt[0].engn.resize(8);
  frame();  // lays the rectangle out
  mnw.mx = zoom.Pmap_x1_pix, mnw.my = zoom.Pmap_y1_pix, mnw.mouse_clicked = 1;  // on the edge: inside
  ASSERT_TRUE(expect_no_fatal([&] { frame(); }));
  std::vector<NetSentPacket> pmap;
  for (const auto& p : NET_test_sent())
    if (p.label == "PMAP") pmap.push_back(p);
  ASSERT_EQ(pmap.size(), 1u);
  EXPECT_EQ(pmap[0].slot, 17);
  ASSERT_EQ(pmap[0].data.size(), 33u);
  char want[PMAP_CHARS + 1];
  map_pmap_text(want);
  EXPECT_EQ(std::string(pmap[0].data.begin(), pmap[0].data.end()), std::string(want));
  // The click's point: the map's lower left corner lies south-west of its centre.
  EXPECT_LT(stg.cus_lat, 34.0f);
  EXPECT_LT(stg.cus_lon, -117.5f);
  EXPECT_EQ(mnw.top_win, 18);

  // Outside the map (on the widget column) nothing is placed.
  NET_test_record(true);
  mnw.mx = 1000, mnw.my = 300;
  frame();
  EXPECT_TRUE(NET_test_sent().empty());
}

TEST_F(MapGL, ThreeDViewPlacesNothingAndDrawsNoControls) {
  mnw.map_is_3d = 1;
  mnw.mx = 400, mnw.my = 300, mnw.mouse_clicked = 1;
  net.use_ip[17] = net.got_ip[17] = 1;
  mnw.top_win = 18;
  const float x1 = zoom.Pmap_x1_pix = -1;
  frame();
  EXPECT_TRUE(NET_test_sent().empty());
  EXPECT_EQ(zoom.Pmap_x1_pix, x1);  // the 2-D rectangle not laid out
}

TEST_F(MapGL, GreyTabScaleAndAirportAtTheCentre) {
  white_atlas();
  stg.mapW_tab = 5;
  flt[0].dob_x = 90000;  // the user's aircraft well off the airport
  std::vector<uint8_t> px;  // one buffer for every case's frame
  for (float z : {1.5f, 500.0f}) {
    zoom.Pmap_zoom = z;
    centre_on_airport();
    frame();
    test_read_frame_into(px, 1024, 768);
    auto at = [&](int x, int y) { return &px[((size_t)y * 1024 + x) * 4]; };
    const int xc = (int)zoom.Pmap_xc_pix, yc = (int)zoom.Pmap_yc_pix;
    EXPECT_EQ(xc, 460);
    EXPECT_EQ(yc, 358);
    // Background grey away from symbols.
    for (const auto& p : {std::pair<int, int>{300, 600}, {800, 200}, {600, 650}}) {
      const uint8_t* c = at(p.first, p.second);
      EXPECT_NEAR(c[0], 204, 2) << p.first << "," << p.second;
      EXPECT_NEAR(c[1], 204, 2);
      EXPECT_NEAR(c[2], 204, 2);
    }
    // The airport symbol: 14 x 16 in palette 60 (0.2, 0.2, 0.8) centred on the map.
    const uint8_t* in = at(xc + 5, yc + 6);
    EXPECT_NEAR(in[0], 51, 3) << z;
    EXPECT_NEAR(in[2], 204, 3) << z;
    const uint8_t* out = at(xc + 9, yc);
    EXPECT_NEAR(out[0], 204, 2) << z;
    // The scale's bottom line on row y1 + 5, black.
    const uint8_t* line = at(500, (int)zoom.Pmap_y1_pix + 5);
    EXPECT_LT(line[0] + line[1] + line[2], 10) << z;
    if (z == 1.5f) test_write_build_png("map_grey_tab.png", 1024, 768, px);
  }
}

TEST_F(MapGL, InstructorMapRingsAroundTheUser) {
  white_atlas();
  mnw.top_win   = 18;
  stg.mapW_tab  = 5;
  zoom.Pmap_zoom = 5;
  zoom.Pmap_osx_mtr = 1000, zoom.Pmap_osz_mtr = -2000;
  flt[0].dob_y = 0;
  Feedback fb;
  fb.buf.resize(1 << 22);  // the whole screen
  frame();  // lay out
  fb.begin();
  frame();
  fb.end();
  // Vertices at 100 and 50 px from the centre in palette 62 (0.2, 0.2, 0.2).
  const float xc = zoom.Pmap_xc_pix + 0.5f, yc = zoom.Pmap_yc_pix + 0.5f;
  int at100 = 0, at50 = 0;
  for (const FeedbackVertex& v : fb.vertices) {
    if (std::fabs(v.r - 0.2f) > 0.01f || std::fabs(v.b - 0.2f) > 0.01f) continue;
    const float d = std::hypot(v.x - xc, v.y - yc);
    at100 += std::fabs(d - 100) < 0.6f;
    at50 += std::fabs(d - 50) < 0.6f;
  }
  EXPECT_GT(at100, 60);
  EXPECT_GT(at50, 60);
}

TEST_F(MapGL, ApproachScreenFrequencyBoxAndGlidePath) {
  mnw.top_win     = 23;
  msc.plt_apt_wrl = 0;
  vec_apt[0].int_tower = 11870;
  vec_apt[0].str_tower = "TWR";
  flt[0].psi = 90;  // runway 09 best: approach from the left
  Feedback fb;
  fb.buf.resize(1 << 22);
  frame();
  fb.begin();
  map_profile(15);
  fb.end();
  // The glide path from (x0, ybot) to (x0 - 1000, ybot + sin 3 x 6000), x0 = x2 - 15.
  const float x0 = zoom.Pmap_x2_pix - 15, ybot = 15;
  bool glide = false;
  for (size_t i = 0; i + 1 < fb.vertices.size(); i += 2) {
    const FeedbackVertex &a = fb.vertices[i], &b = fb.vertices[i + 1];
    if (std::fabs(a.x - (x0 + 0.5f)) < 0.6f && std::fabs(a.y - (ybot + 0.5f)) < 0.6f) glide = true;
    (void)b;
  }
  EXPECT_TRUE(glide);

  // The frequency box half-blended over the map.
  stg.mapW_tab = 5;
  frame();
  const std::vector<uint8_t> px = test_read_frame(1024, 768);

  // The glide path drawn in palette 41 through (x0 - 100, ybot + 31) within
  // a pixel (sin 3 x 6 x 100 = 31.4), and not 5 pixels off it.
  {
    const int gx = (int)(mnw.win_x + x0 - 100), gy = (int)(mnw.win_y + ybot + 31);
    auto in_41 = [&](int y) {
      const uint8_t* c = &px[((size_t)y * 1024 + gx) * 4];
      for (int k = 0; k < 3; k++)
        if (std::abs(c[k] - (int)(col_rgb[41][k] * 255.0f)) > 3) return false;
      return true;
    };
    EXPECT_TRUE(in_41(gy - 1) || in_41(gy) || in_41(gy + 1)) << gx << "," << gy;
    EXPECT_FALSE(in_41(gy - 5) || in_41(gy + 5));
  }
  const int      x = (int)zoom.Pmap_x2_pix - 120, y = (int)zoom.Pmap_y2_pix - 72;
  const uint8_t* c = &px[((size_t)y * 1024 + x) * 4];
  EXPECT_LT(c[0], 200);  // darker than the map's 204 grey: blended
  EXPECT_GT(c[0], 20);
  test_write_build_png("map_approach_screen.png", 1024, 768, px);
}

TEST_F(MapGL, ProfileReferenceEndPicksTheBestAlignedEndFirstWins) {
  vec_apt[0].rwy.clear();
  vec_rwy_struct r{};
  r.lat = 34, r.lon = -117.5f, r.len = 3000;
  struct Case {
    std::vector<float> psis;  // runway headings; 'x' taxiway marked by negative
    float              heading, a;
  } cases[] = {
      {{-90.0f}, 45.0f, 45.0f},          // only a taxiway: the aircraft's heading
      {{90.0f, 270.0f}, 0.0f, 90.0f},     // 90 and 270 tie: the first record
      {{90.0f}, 180.0f, 90.0f},           // 90 first-named end against its reciprocal: tie, first end
      {{60.0f, 300.0f}, 290.0f, 300.0f},
      {{60.0f}, 250.0f, 240.0f},
  };
  for (const Case& c : cases) {
    vec_apt[0].rwy.clear();
    for (float p : c.psis) {
      r.psi_true = std::fabs(p);
      std::memcpy(r.num_str, p < 0 ? "x1 " : "09 ", 3);
      vec_apt[0].rwy.push_back(r);
    }
    flt[0].psi = c.heading;
    EXPECT_EQ(map_reference_end(0).a, c.a) << c.heading;
  }
  EXPECT_EQ(map_reference_end(99).a, 250.0f);  // no such airport
}

TEST_F(MapGL, PathVerticesOnlyBetweenValidSlotsColouredEveryThird) {
  OGL_assigncolor(74, 0, 0, 0);
  OGL_assigncolor(75, 1, 0, 0);
  for (int i : {10, 11, 12, 13, 20, 30, 31}) pat.snap[i].byt_dat[0] = 1;
  Feedback fb;
  fb.begin();
  glBegin(GL_LINE_STRIP);
  for (int i = 0; i < PAT_SNAPS; i++) plot_path_pix(i, (float)i, 100.0f);
  glEnd();
  fb.end();
  // Slots 11, 12, 13 draw (a strip 11-12-13), 31 alone after 30 gives a strip of one vertex: no line.
  std::vector<float> xs;
  for (const FeedbackVertex& v : fb.vertices) xs.push_back(v.x);
  ASSERT_EQ(fb.lines, 2);
  EXPECT_EQ(fb.vertices[0].x, 11.0f);
  EXPECT_EQ(fb.vertices[3].x, 13.0f);
  // Slot 12 (a multiple of 3) red, 11 and 13 black.
  EXPECT_EQ(fb.vertices[1].r, 1.0f);
  EXPECT_EQ(fb.vertices[0].r, 0.0f);
  EXPECT_EQ(fb.vertices[3].r, 0.0f);
}

TEST_F(MapGL, ThreeDViewOverAnEmptyTerrainIsSkyColoured) {
  mnw.map_is_3d = 1;
  skyc.raw_sky_256[0][8][32][8][0] = 100;
  skyc.raw_sky_256[0][8][32][8][1] = 150;
  skyc.raw_sky_256[0][8][32][8][2] = 200;
  frame();
  const std::vector<uint8_t> px = test_read_frame(1024, 768);
  const uint8_t*             c  = &px[((size_t)400 * 1024 + 500) * 4];
  EXPECT_NEAR(c[0], 100, 2);
  EXPECT_NEAR(c[1], 150, 2);
  EXPECT_NEAR(c[2], 200, 2);
  test_write_build_png("map_3d_view.png", 1024, 768, px);
}

TEST_F(MapGL, SweepOfBadValuesRaisesNoAlert) {
  for (int t : {-5, 0, 1, 10, 11, 16, 22, 23, 24, 25, 28, 29, 40}) add_nav(t, 34.05f, -117.45f);
  vec_awy_struct w{{34.0f, 34.2f}, {-117.6f, -117.3f}, "J1"};
  vec_loa.push_back(w);
  loa_lcl_to_wrl[0] = 5, loa_lcl_to_wrl[1] = 0, loa_lcl_max = 1;  // one index past the vector
  veh[0].size_x = 0;
  stg.num_acf = 3;
  map_forget_positions();
  msc.plt_apt_wrl = 77;
  map_set_ref_apt("XMAP", 55);
  const float vals[] = {kNaN, 1e9f, -1e9f};
  for (int screen : {16, 18, 23})
    for (int tab : {0, 1, 2, 3, 4, 5, 99})
      for (float v : vals) {
        mnw.top_win = screen, stg.mapW_tab = tab;
        stg.cus_alt_mtrs = stg.cus_psi_true = stg.cus_v_msc = stg.cus_pwr = v;
        zoom.Pmap_zoom = 6;
        EXPECT_TRUE(expect_no_fatal([&] { frame(); })) << screen << " " << tab;
        char text[PMAP_CHARS + 1];
        map_pmap_text(text);
        EXPECT_EQ(std::strlen(text), 33u);
      }
  // No region at all.
  env.reg_x1_mtr = env.reg_x2_mtr = env.reg_z1_mtr = env.reg_z2_mtr = 0;
  for (int is3d : {0, 1}) {
    mnw.map_is_3d = is3d;
    EXPECT_TRUE(expect_no_fatal([&] { frame(); }));
  }
}

// The altitude passes through feet every frame and keeps its value; the
// speed field stops at the limit of the custom altitude.
TEST_F(MapGL, PlacementFieldsKeepAltitudeAndLimitSpeed) {
  veh[0].Vne_kts   = 200;
  stg.cus_alt_mtrs = 1234.5f;
  stg.cus_v_msc    = 1000;
  for (int i = 0; i < 20; i++) frame();
  EXPECT_NEAR(stg.cus_alt_mtrs, 1234.5f, 1e-3f);
  EXPECT_NEAR(stg.cus_v_msc * con.msctokts, map_speed_limit_kts(), 0.01f);
  EXPECT_LT(map_speed_limit_kts(), 400.0f);
}

TEST_F(MapGL, DateAndTimeLines) {
  const std::string saved = stl.text[712];
  stl.text[712]           = "March";
  char line[64];
  map_date_line(line, sizeof line, 5, 2, 2026);
  EXPECT_STREQ(line, "05 March 2026");
  map_time_line(line, sizeof line, 9, 7);
  EXPECT_STREQ(line, "09:07 local");
  map_date_line(line, sizeof line, 5, 99, 2026);  // no such month: January's text
  EXPECT_EQ(std::string(line).substr(0, 3), "05 ");
  stl.text[712] = saved;
}

// The six runway buttons of the instructor map each send one "PAPT" of 20
// bytes to slot 17 naming the airport, start type, runway and end; a taxiway
// gets no row; the reference text is upper-cased in its first four letters.
TEST_F(MapGL, RunwayButtonsSendTheirAirportStarts) {
  mnw.top_win = 18;
  net.use_ip[17] = net.got_ip[17] = 1;
  vec_rwy_struct taxi = vec_apt[0].rwy[0];
  std::memcpy(taxi.num_str, "x1 ", 3);
  vec_apt[0].rwy.insert(vec_apt[0].rwy.begin(), taxi);  // record 0 a taxiway: record 1 the runway
  map_set_ref_apt("xmapq", 0);
  frame();
  const float ry = zoom.Pmap_y2_pix - 6;
  struct Case {
    float x, y;
    int   type, backwards;
  } cases[] = {{36, ry - 31, 601, 0}, {91, ry - 31, 602, 0}, {136, ry - 31, 603, 0},
               {36, ry - 56, 601, 1}, {91, ry - 56, 602, 1}, {136, ry - 56, 603, 1}};
  for (const Case& c : cases) {
    NET_test_record(true);
    mnw.mx = c.x, mnw.my = c.y, mnw.mouse_clicked = 1;
    EXPECT_TRUE(expect_no_fatal([&] { frame(); }));
    mnw.mouse_clicked = 0;
    std::vector<NetSentPacket> papt;
    for (const auto& p : NET_test_sent())
      if (p.label == "PAPT") papt.push_back(p);
    ASSERT_EQ(papt.size(), 1u) << c.x << "," << c.y;
    ASSERT_EQ(papt[0].data.size(), 20u);
    papt_struct got;
    std::memcpy(&got, papt[0].data.data(), 20);
    EXPECT_STREQ(got.apt_ID, "XMAP");
    EXPECT_EQ(got.type_start, c.type);
    EXPECT_EQ(got.lcl_rwy_ram, 1);
    EXPECT_EQ(got.backwards, c.backwards);
    EXPECT_EQ(msc.backwards, c.backwards);
    EXPECT_EQ(msc.plt_apt_wrl, 0);
  }
}

// Frames of the map after the first two take nothing from the heap.
TEST_F(MapGL, NoHeapAllocationPerFrameAfterTheFirst) {
  add_nav(3, 34.1f, -117.4f);
  map_forget_positions();
  for (int tab : {0, 2, 5}) {
    stg.mapW_tab   = tab;
    zoom.Pmap_zoom = 6;
    frame();  // the first frames size the queue and the drawing's buffers
    frame();
    const int64_t before = test_alloc_count();
    frame();
    frame();
    EXPECT_EQ(test_alloc_count() - before, 0) << tab;
  }
}

// The symbols of the built interface image: each rectangle the map cuts a
// symbol from holds ink, and every symbol drawn in white over black for a
// person to look at.
TEST_F(MapGL, SymbolArtSitsInItsRectangles) {
  RawPng png;
  ASSERT_TRUE(png.read(built_interface_png()));
  struct Rect {
    int type, s1, s2, t1, t2;
  } rects[] = {{1, 378, 392, 238, 254}, {2, 378, 392, 256, 272}, {3, 306, 377, 219, 290}, {6, 396, 410, 238, 254},
               {7, 396, 410, 256, 272}, {11, 378, 392, 220, 236}, {12, 450, 464, 274, 290}, {14, 405, 413, 282, 290},
               {15, 414, 430, 255, 272}, {25, 467, 482, 238, 289}, {26, 485, 500, 238, 289}, {27, 450, 464, 256, 272},
               {28, 450, 464, 238, 254}};
  for (const Rect& r : rects) {
    int ink = 0;
    for (int t = r.t1; t < r.t2; t++)
      for (int s = r.s1; s < r.s2; s++) ink += png.ink(s, t);
    EXPECT_GT(ink, 8) << r.type;
  }
  OGL_assigncolor(60, 1, 1, 1);
  zoom.Pmap_zoom = 4;
  vec_nav.resize(7);
  std::strcpy(vec_nav[6].nav_id, "XNV");
  std::strcpy(vec_nav[6].nav_name, "FIXTURE");
  vec_nav[6].frq = 11340;
  clear();
  int x = 60;
  for (const Rect& r : rects) {
    plot_icon((float)x, r.type, 600.0f, r.type >= 2 && r.type <= 15 ? 6 : 0, 0.0f, 60);
    x += r.type == 3 ? 110 : 70;
  }
  test_write_build_png("map_symbols.png", 1024, 768, test_read_frame(1024, 768));
}

}  // namespace
