// test_scene_pass.cpp -- the scene of the moment: the local-airport sweep
// (case tables on a made-up region), the built-in lists and the balloon's
// envelope read back through OpenGL's feedback, the scene pass's balloons,
// approach boxes, markers and refuelling, the other aircraft and the
// cockpit-scale pass, in an offscreen window. No list is made and nothing is
// allocated per frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "flightmodel/WPN.h"
#include "flightmodel/hl_inline.h"
#include "models/SCN_START.h"
#include "models/pln_plot.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_test_seams.h"
#include "pluginhost/TolvPluginSeams.h"
#include "render/HLCamera.h"
#include "render/hl_least_render.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "scenery/fin_scn.h"
#include "core/terrain_query.h"
#include "shell/HL_GRAPH.h"
#include "shell/graph_test_support.h"
#include "support/picture_support.h"
#include "support/test_support.h"
#include "obj_writer.h"
#include "scenery/IO_OBJ.h"
#include "shell/texman_test_support.h"
#include "scenery/obj_gl_test_support.h"

namespace scene_pass_test {

// Every sphere in view: an orthographic box far larger than any test world.
void camera_sees_all() {
  xcam             = xcam_class();
  xcam.mIsOrtho    = true;
  xcam.mNear       = 1e12;
  xcam.mFakeFar    = -1e12;
  xcam.mOrthoLeft  = xcam.mOrthoBottom = -1e12;
  xcam.mOrthoRight = xcam.mOrthoTop = 1e12;
}
// Only spheres reaching into the box |x| <= half, |y| <= half (eye axes,
// identity model-view) are in view.
void camera_sees_box(double half) {
  camera_sees_all();
  xcam.mOrthoLeft  = xcam.mOrthoBottom = -half;
  xcam.mOrthoRight = xcam.mOrthoTop = half;
}

// ---------------------------------------------------------------------------
// Local airports
// ---------------------------------------------------------------------------

// One runway whose strip runs from (x0, z) to (x1, z), 30 m wide.
vec_rwy_struct add_runway(const char* num, float lat, float lon, float psi, float x0, float x1, float z) {
  vec_rwy_struct r{};
  std::memcpy(r.num_str, num, std::min<size_t>(3, std::strlen(num)));
  r.lat      = lat;
  r.lon      = lon;
  r.psi_true = psi;
  r.len      = std::fabs(x1 - x0);
  r.geo_ind  = (int32_t)vec_rwy_geo.size();
  vec_rwy_geo_struct g;
  vec_rwy_pol_struct a{}, b{};
  a.xyz[0][0] = x0, a.xyz[0][2] = z - 15, a.xyz[1][0] = x0, a.xyz[1][2] = z + 15;
  b.xyz[0][0] = x1, b.xyz[0][2] = z - 15, b.xyz[1][0] = x1, b.xyz[1][2] = z + 15;
  g.vec_rwy_pol = {a, b};
  vec_rwy_geo.push_back(g);
  return r;
}

// n airports, airport i at latitude 34 + i/100 degrees, its runway strip
// 1000 m long at x = 5000 i.
void make_region(int n) {
  vec_apt.clear();
  vec_rwy_geo.clear();
  for (int i = 0; i < n; i++) {
    vec_apt_struct a{};
    a.apt_type = 1;
    std::snprintf(a.apt_id, sizeof a.apt_id, "A%03d", i);
    a.rwy.push_back(add_runway("09", 34.0f + i * 0.01f, -117.0f, 90.0f, 5000.0f * i, 5000.0f * i + 1000.0f, 0.0f));
    vec_apt.push_back(std::move(a));
    apt_lcl_to_wrl[i] = i;
  }
  apt_lcl_max = n - 1;
}

class SceneLocalAirports : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    SCN_test_reset_statics();
    camera_sees_all();
    env.lon_wes = -118;
    env.lat_sou = 33;
    flt[0].dob_lat = 34.0;
    flt[0].dob_lon = -117.0;
    msc.loc_apt_wrl = 0;
  }
  void TearDown() override {
    vec_apt.clear();
    vec_rwy_geo.clear();
    apt_lcl_max = -1;
    SCN_test_reset_statics();
    test_reset_records();
  }
  // The local airports one step examines (their flags are rewritten).
  static std::vector<int> step_window(int full) {
    std::memset(scn.apt_is_vis, 7, sizeof scn.apt_is_vis);
    find_apt_lcl(full);
    std::vector<int> seen;
    for (int i = 0; i < APT_LCL_CAP; i++)
      if (scn.apt_is_vis[i] != 7) seen.push_back(i);
    return seen;
  }
  static std::vector<int> range(int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; i++) v.push_back(i);
    return v;
  }
};

TEST_F(SceneLocalAirports, StepsWalkTwentyFiveAirportsInWindowsOfEleven) {
  make_region(25);
  EXPECT_EQ(step_window(1), range(0, 24)) << "flight start: the whole region";
  EXPECT_EQ(step_window(0), range(0, 10));
  EXPECT_EQ(step_window(0), range(10, 20));
  EXPECT_EQ(step_window(0), range(20, 24)) << "the third step completes the sweep";
  EXPECT_EQ(step_window(0), range(0, 10)) << "and the next starts again";
}

TEST_F(SceneLocalAirports, ClosestIsCommittedOnlyAtTheEndOfASweep) {
  make_region(25);
  find_apt_lcl(1);
  EXPECT_EQ(msc.loc_apt_wrl, 0);
  EXPECT_STREQ(msc.apt_id_str_NOW, "A000");
  // The aircraft moves next to airport 22: steps 0..10 and 10..20 change
  // nothing, the third one commits it.
  flt[0].dob_lat  = 34.22;
  msc.lcl_rwy_ram = 5;
  find_apt_lcl(0);
  find_apt_lcl(0);
  EXPECT_EQ(msc.loc_apt_wrl, 0);
  EXPECT_EQ(msc.lcl_rwy_ram, 5);
  find_apt_lcl(0);
  EXPECT_EQ(msc.loc_apt_wrl, 22);
  EXPECT_EQ(msc.ai_apt_wrl_use, 22);
  EXPECT_EQ(msc.ai_rwy_wrl_use, 0);
  EXPECT_EQ(msc.lcl_rwy_ram, 0);
  EXPECT_STREQ(msc.apt_id_str_NOW, "A022");
  // The box holds both ends of the strip.
  EXPECT_FLOAT_EQ(msc.loc_apt_min_x, 110000.0f);
  EXPECT_FLOAT_EQ(msc.loc_apt_max_x, 111000.0f);
  EXPECT_FLOAT_EQ(msc.loc_apt_min_z, -15.0f);
  EXPECT_FLOAT_EQ(msc.loc_apt_max_z, 15.0f);
}

TEST_F(SceneLocalAirports, OneOrNoAirport) {
  make_region(1);
  find_apt_lcl(1);
  msc.bucket_code[3][4] = 2;
  // One airport: every step is a whole sweep over it; an unchanged closest
  // airport is not committed again.
  EXPECT_EQ(step_window(0), range(0, 0));
  EXPECT_EQ(msc.bucket_code[3][4], 2);
  EXPECT_EQ(step_window(0), range(0, 0));

  // None: nothing but the sweep's own state changes.
  apt_lcl_max     = -1;
  msc.loc_apt_wrl = 77;
  std::strcpy(msc.apt_id_str_NOW, "KXYZ");
  EXPECT_EQ(step_window(1), std::vector<int>{});
  EXPECT_EQ(step_window(0), std::vector<int>{});
  EXPECT_EQ(msc.loc_apt_wrl, 77);
  EXPECT_STREQ(msc.apt_id_str_NOW, "KXYZ");
  EXPECT_EQ(msc.bucket_code[3][4], 2);
}

TEST_F(SceneLocalAirports, SeaplaneBasesHeliportsAndTheirKinNeverClosestYetFlagged) {
  make_region(3);
  flt[0].dob_lat = 34.01;  // on airport 1
  camera_sees_box(6000);   // airports 0 and 1 in view, 2 (x 10000) not
  const struct {
    uint8_t type;
    int     closest;
  } cases[] = {{1, 1}, {16, 0}, {17, 0}, {20, 0}};
  for (const auto& c : cases) {
    vec_apt[1].apt_type = c.type;
    find_apt_lcl(1);
    EXPECT_EQ(msc.loc_apt_wrl, c.closest) << (int)c.type;
    EXPECT_EQ(scn.apt_is_vis[1], 1) << (int)c.type;
    EXPECT_EQ(scn.apt_is_vis[2], 0) << (int)c.type;
  }
}

TEST_F(SceneLocalAirports, AFlightStartShowsEveryAirportUntilTheNextStepTestsThemAll) {
  make_region(25);
  camera_sees_box(100);  // only airport 0's runway (x 0..1000) reaches into view
  find_apt_lcl(1);
  ASSERT_EQ(scn.apt_is_vis[0], 1);
  ASSERT_EQ(scn.apt_is_vis[24], 0);
  vec_apt[7].rwy.clear();  // an airport without runways is never shown
  apt_lcl_in_view_until_next_step();
  for (int i = 0; i < 25; i++) EXPECT_EQ(scn.apt_is_vis[i], i == 7 ? 0 : 1) << i;
  // The next step tests every airport, not only its own window of eleven.
  find_apt_lcl(0);
  for (int i = 0; i < 25; i++) EXPECT_EQ(scn.apt_is_vis[i], i == 0 ? 1 : 0) << i;
}

TEST_F(SceneLocalAirports, TrafficDirectionFromTheLowestWind) {
  make_region(1);
  const struct {
    float wind, rwy;
    int   dir;
  } cases[] = {
      {270, 90, -1},          // straight down the runway from behind: 180
      {260, 250, 1},          // 10 degrees off the nose
      {0, 90, -1},            // 90 exactly is not below 90
      {1e30f, 90, 0},         // huge but finite: wrapped at once (either answer)
      {-1e30f, 90, 0},
      {NAN, 90, -1},          // not finite: the opposite direction
      {INFINITY, 90, -1},
      {90 + 360 * 7, 90, 1},  // seven turns round
  };
  for (const auto& c : cases) {
    vec_apt[0].rwy[0].psi_true = c.rwy;
    atm.set_wind_dir_mag[0]    = c.wind;
    msc.ai_directn_use         = 99;
    find_apt_lcl(1);
    if (c.dir == 0)
      EXPECT_TRUE(msc.ai_directn_use == 1 || msc.ai_directn_use == -1) << c.wind;
    else
      EXPECT_EQ(msc.ai_directn_use, c.dir) << c.wind << " on " << c.rwy;
  }
}

TEST_F(SceneLocalAirports, RegionShiftCommitsInTheSameCall) {
  make_region(25);
  find_apt_lcl(1);
  find_apt_lcl(0);  // a sweep under way
  flt[0].dob_lat = 34.17;
  env.lon_wes    = -117;  // one degree east
  find_apt_lcl(0);
  EXPECT_EQ(msc.loc_apt_wrl, 17);
  EXPECT_EQ(step_window(0), range(0, 10)) << "the sweep starts afresh";
}

TEST_F(SceneLocalAirports, TaxiwayMarkHidesLaterRecordsAndUnbuiltGeometryTakesNoPart) {
  make_region(1);
  vec_apt_struct& a = vec_apt[0];
  camera_sees_box(1000);  // the first runway (x 0..1000) in view
  a.rwy[0]          = add_runway("09", 34.0f, -117.0f, 90.0f, 50000, 51000, 0);  // out of view
  a.rwy.push_back(add_runway("x", 34.0f, -117.0f, 90.0f, 60000, 60100, 0));      // taxiway piece
  a.rwy.push_back(add_runway("27", 34.0f, -117.0f, 270.0f, 0, 1000, 0));          // in view, after it
  find_apt_lcl(1);
  EXPECT_EQ(scn.apt_is_vis[0], 0) << "the record after the taxiway mark is not tested";
  std::memcpy(a.rwy[1].num_str, "14", 2);
  find_apt_lcl(1);
  EXPECT_EQ(scn.apt_is_vis[0], 1);

  // Geometry not (yet) built: past the vector, or an empty strip. Neither
  // is tested nor grows the box; the built runway still counts.
  a.rwy[2].geo_ind = (int32_t)vec_rwy_geo.size() + 5;
  find_apt_lcl(1);
  EXPECT_EQ(scn.apt_is_vis[0], 0);
  vec_rwy_geo[(size_t)a.rwy[0].geo_ind].vec_rwy_pol.clear();
  find_apt_lcl(1);
  EXPECT_EQ(scn.apt_is_vis[0], 0);
  EXPECT_FLOAT_EQ(msc.loc_apt_min_x, 60000.0f) << "only the taxiway piece is left for the box";
  EXPECT_FLOAT_EQ(msc.loc_apt_max_x, 60100.0f);
  a.rwy[2].geo_ind = -1;
  find_apt_lcl(1);
  EXPECT_EQ(scn.apt_is_vis[0], 0);
}

// ---------------------------------------------------------------------------
// GL: the lists and the passes
// ---------------------------------------------------------------------------

std::map<std::string, int>& calls() {
  static std::map<std::string, int> m;
  return m;
}
void note_call(const char* name) { calls()[name]++; }

std::vector<std::pair<int, int>>& drawn_planes() {
  static std::vector<std::pair<int, int>> v;
  return v;
}
void note_plane(int p, int mode) { drawn_planes().push_back({p, mode}); }

int s_declined_phase = 0;
int drawing_hook(int phase) { return phase == s_declined_phase ? 0 : 1; }
int s_planes_answer = 0;
int planes_answer(int) { return s_planes_answer; }

constexpr int W = 1024, H = 768;

class SceneGL : public GraphFeedbackGL {
protected:
  void SetUp() override {
    test_reset_records();
    GraphFeedbackGL::SetUp();
    SCN_test_reset_statics();
    SYS_test_rand_reset();
    LEAST_trace_bind(note_call);
    SCN_test_bind_plane_drawer(note_plane);
    calls().clear();
    drawn_planes().clear();
    mnw.top_win       = 0;
    mnw.prd_FM        = 0.05f;
    ren.num_tex_units = 2;
    ren.wpn_to_track  = -1;
    ren.view_type_act = 1517;  // outside: no cockpit pass unless a test asks
    apt_lcl_max       = -1;
    stg.num_acf       = 1;
    camera_sees_all();
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
  }
  void TearDown() override {
    LEAST_trace_bind(nullptr);
    SCN_test_reset_statics();
    TolvP_test_bind_drawing_hook(nullptr);
    TolvP_test_bind_planes_to_handle(nullptr);
    s_declined_phase = 0;
    vec_bro.clear();
    nav_hash.clear();
    vec_nav.clear();
    GraphFeedbackGL::TearDown();
    test_reset_records();
  }
  // An orthographic window onto local metres seen from the south (x right,
  // y up), 2 * half wide; z keeps window depth 0.5 - z / (2 depth).
  static void ortho_world(double half, double depth = 1e5) {
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half, half, -half * H / W, half * H / W, -depth, depth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  static double world_x(const FeedbackVertex& v, double half) { return (v.x / W * 2.0 - 1.0) * half; }
  static double world_y(const FeedbackVertex& v, double half) { return (v.y / H * 2.0 - 1.0) * half * H / W; }
};

// The names the lists got, every field.
std::vector<int32_t> all_list_names() {
  std::vector<int32_t> v = {ren.DL_balloon, ren.DL_carr,  ren.DL_frig,  ren.DL_opla,  ren.DL_orig,
                            ren.DL_vett0,   ren.DL_vett1, ren.DL_vett2, ren.DL_vett3, ren.DL_vett4,
                            ren.DL_vett5,   ren.DL_vett6, ren.DL_vett7, ren.DL_cop,   ren.DL_fire,
                            ren.DL_tractor, ren.DL_boat};
  for (int i = 0; i < APT_LCL_CAP; i++)
    for (int32_t n : {ren.DL_apt_shoulder[i], ren.DL_apt_taxiways[i], ren.DL_apt_runways[i], ren.DL_apt_snow[i],
                      ren.DL_apt_signs[i]})
      v.push_back(n);
  return v;
}

TEST_F(SceneGL, ListsAreDistinctAndAirportNamesInSlotOrder) {
  build_DLs();
  const std::vector<int32_t> names = all_list_names();
  const std::set<int32_t>    distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), names.size());
  EXPECT_EQ(distinct.count(0), 0u);
  // Shoulder, taxiways, runways, snow, signs of each slot, slot after slot,
  // between the sea structures and the first vehicle.
  int32_t prev = ren.DL_orig;
  for (int i = 0; i < APT_LCL_CAP; i++)
    for (int32_t n : {ren.DL_apt_shoulder[i], ren.DL_apt_taxiways[i], ren.DL_apt_runways[i], ren.DL_apt_snow[i],
                      ren.DL_apt_signs[i]}) {
      ASSERT_GT(n, prev) << "slot " << i;
      prev = n;
    }
  EXPECT_GT(ren.DL_vett0, prev);
  EXPECT_GT(ren.DL_carr, ren.DL_balloon);
  EXPECT_GT(ren.DL_boat, ren.DL_tractor);
}

TEST_F(SceneGL, BalloonEnvelopeRingsBasketAndCulling) {
  build_DLs();
  constexpr double half = 30.0, depth = 100.0;  // 45 m high: crown to basket
  ortho_world(half, depth);
  glDisable(GL_TEXTURE_2D);
  // The list itself: culling on after it, whatever it was before.
  for (bool before : {false, true}) {
    if (before) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glCallList((GLuint)ren.DL_balloon);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << "culling is on again after the list";
  }
  // Its drawing, recorded (the software renderer cannot replay a list in
  // feedback mode). Face culling hides half the envelope from any one side:
  // both faces' passes together hold every vertex.
  Feedback fb;
  fb.buf.resize(1 << 20);
  fb.textured = true;
  std::vector<FeedbackVertex> all;
  std::vector<std::vector<FeedbackVertex>> polys;
  for (GLenum face : {GL_BACK, GL_FRONT}) {
    glEnable(GL_CULL_FACE);
    glCullFace(face);
    fb.begin();
    SCN_draw_balloon();
    fb.end();
    all.insert(all.end(), fb.vertices.begin(), fb.vertices.end());
    for (size_t k = 0; k < fb.polygon_first.size(); k++) {
      const size_t b = (size_t)fb.polygon_first[k];
      const size_t e = k + 1 < fb.polygon_first.size() ? (size_t)fb.polygon_first[k + 1] : fb.vertices.size();
      polys.emplace_back(fb.vertices.begin() + (long)b, fb.vertices.begin() + (long)e);
    }
  }
  glCullFace(GL_BACK);

  // Rings of the envelope (above the burner's top at -13.95 m) by height.
  std::map<long, std::pair<double, double>> ring;  // y in mm -> (y, r)
  double                                    crown_t = -1, basket_low = 0;
  for (const FeedbackVertex& v : all) {
    const double x = world_x(v, half), y = world_y(v, half), z = (0.5 - v.z) * 2.0 * depth;
    if (y < basket_low) basket_low = y;
    if (y < -13.9) continue;
    const double r = std::sqrt(x * x + z * z);
    auto&        e = ring[std::lround(y * 100.0)];
    e              = {y, std::max(e.second, r)};
    if (y > 6.49) crown_t = v.t;
  }
  ASSERT_EQ(ring.size(), 24u);
  auto widest = std::max_element(ring.begin(), ring.end(),
                                 [](const auto& a, const auto& b) { return a.second.second < b.second.second; });
  EXPECT_NEAR(widest->second.second, 8.72, 0.005);
  EXPECT_NEAR(widest->second.first, -0.17, 0.005);
  // The lowest ring: the mean angle truncated toward zero (a floor or the
  // exact mean ends at a radius of 0.57 or 0.66).
  EXPECT_NEAR(ring.begin()->second.second, 0.746, 0.003);
  EXPECT_NEAR(ring.begin()->second.first, -13.565, 0.003);
  // Ring 22 stops just above -12.7 and the profile goes on one more.
  EXPECT_NEAR(std::next(ring.begin())->second.first, -12.69998, 0.003);
  EXPECT_NEAR(crown_t, 1.0, 1e-4);
  EXPECT_NEAR(basket_low, -17.0, 1e-3);

  // The strips: feedback hands back the strips' polygons, each between two
  // neighbouring rings. The vertices met between each pair of rings
  // (position and texture column, both faces' passes together) are the
  // strip's: 23 strips of 19 columns on each of their two rings.
  std::vector<long> ring_cm;
  for (const auto& r : ring) ring_cm.push_back(r.first);
  std::map<std::pair<long, long>, std::set<std::array<long, 4>>> strip;
  for (const auto& p : polys) {
    long lo = LONG_MAX, hi = LONG_MIN;
    for (const FeedbackVertex& v : p) {
      const long y = std::lround(world_y(v, half) * 100.0);
      lo = std::min(lo, y), hi = std::max(hi, y);
    }
    if (world_y(p[0], half) < -13.9 || lo == hi) continue;  // basket and burner; flat faces
    auto& s = strip[{lo, hi}];
    for (const FeedbackVertex& v : p)
      s.insert({std::lround(v.x * 10.0), std::lround(v.y * 10.0), std::lround(v.z * 1e5), std::lround(v.s * 1000.0)});
  }
  ASSERT_EQ(strip.size(), 23u);
  for (size_t i = 0; i + 1 < ring_cm.size(); i++) {
    const auto it = strip.find({ring_cm[i], ring_cm[i + 1]});
    ASSERT_NE(it, strip.end()) << "no strip between the rings at " << ring_cm[i] << " and " << ring_cm[i + 1] << " cm";
    EXPECT_EQ(it->second.size(), 38u) << "strip between the rings at " << ring_cm[i] << " and " << ring_cm[i + 1] << " cm";
  }
}

TEST_F(SceneGL, BalloonsFlyInMildClearDaylightOnly) {
  build_DLs();
  ortho_world(20000);
  stg.draw_misc = 1;
  atm.vis_rep   = 20.0f * con.nmtomtrs;
  const struct {
    float T, vis_nm;
    int   runway_lites;
    bool  fly;
  } cases[] = {
      {15.0f, 20, 0, true},  {25.0f, 20, 0, true},  {14.9f, 20, 0, false}, {25.1f, 20, 0, false},
      {20.0f, 20, 1, false}, {20.0f, 5, 0, false},  {20.0f, 5.1f, 0, true},
  };
  for (const auto& c : cases) {
    con.sl_T_cel                 = c.T;
    atm.vis_rep                  = c.vis_nm * con.nmtomtrs;
    skyc.runway_lites_on_priv    = c.runway_lites;
    calls().clear();
    APP_3D_scenery();
    EXPECT_EQ(calls()["OGL_person"], c.fly ? 16 : 0) << c.T << " C, " << c.vis_nm << " nm, lights " << c.runway_lites;
  }
}

TEST_F(SceneGL, BalloonBeyondThreeMilesComesBackDueNorthOnRandZero) {
  build_DLs();
  ortho_world(20000);
  stg.draw_misc  = 1;
  con.sl_T_cel   = 20;
  atm.vis_rep    = 20 * con.nmtomtrs;
  flt[0].dob_x   = 1000;
  flt[0].dob_z   = -2000;
  const float R  = 3 * con.nmtomtrs;
  // Balloon 0 just beyond the circle, the others inside it.
  for (int i = 0; i < SCN_BALLOONS; i++) scn.balloon_x[i] = 1000 + 100.0f * (i + 1), scn.balloon_z[i] = -2000;
  scn.balloon_x[0] = 1000 + R + 1;
  SYS_test_rand_script({0});
  APP_3D_scenery();
  EXPECT_NEAR(scn.balloon_x[0], 1000.0f, 0.01f);
  EXPECT_NEAR(scn.balloon_z[0], -2000.0f - R, 0.01f);
  for (int i = 1; i < SCN_BALLOONS; i++) EXPECT_FLOAT_EQ(scn.balloon_x[i], 1000 + 100.0f * (i + 1)) << i;
  for (int i = 0; i < SCN_BALLOONS; i++) EXPECT_NEAR(scn.balloon_y[i] - return_terrain_y(scn.balloon_x[i], scn.balloon_z[i], 77 + i), 100.0f, 0.01f);
}

// The approach boxes: lines drawn at alpha 0.5; markers at 0.4.
struct Lines {
  int    boxes = 0, markers = 0;
  double box_x = 0, marker_x = 0;  // mean window x of each kind
};
Lines count_lines(const Feedback& fb) {
  Lines l;
  for (size_t i = 0; i + 1 < fb.vertices.size(); i += 2) {
    const FeedbackVertex& v = fb.vertices[i];
    const double          x = 0.5 * (v.x + fb.vertices[i + 1].x);
    if (std::fabs(v.a - 0.5f) < 0.01f) l.boxes++, l.box_x += x;
    if (std::fabs(v.a - 0.4f) < 0.01f) l.markers++, l.marker_x += x;
  }
  if (l.boxes) l.box_x /= l.boxes;
  if (l.markers) l.marker_x /= l.markers;
  return l;
}

TEST_F(SceneGL, ApproachBoxesFollowNavOneAndTheLastMatchingMarkerWins) {
  ortho_world(20000);
  ren.show_path = 4;
  // Two ILS: NAV1 (receiver 0) east of the window's centre, NAV2 west.
  for (int r = 0; r < 2; r++) {
    nav.nav_type[r]        = 4;
    nav.slope[r]           = 3.0f;
    nav.sel_crs_true[r][0] = 0.0f;
    nav.X_nav[r] = nav.X_gls[r] = r == 0 ? 6000.0f : -6000.0f;
    nav.Z_gls[r]                = -300.0f;
  }
  Feedback fb;
  fb.buf.resize(1 << 20);
  fb.begin();
  APP_3D_scenery();
  fb.end();
  Lines l = count_lines(fb);
  EXPECT_EQ(l.boxes, 31 * 4) << "31 boxes of four sides, 500 m to 15,500 m";
  EXPECT_GT(l.box_x, W / 2) << "NAV1's";
  // Only NAV2 tuned to an ILS.
  nav.nav_type[0] = 2;
  fb.begin();
  APP_3D_scenery();
  fb.end();
  l = count_lines(fb);
  EXPECT_EQ(l.boxes, 31 * 4);
  EXPECT_LT(l.box_x, W / 2) << "NAV2's";
  // A glide slope of exactly 1 degree: none.
  nav.nav_type[0] = 4;
  nav.slope[0]    = 1.0f;
  fb.begin();
  APP_3D_scenery();
  fb.end();
  EXPECT_EQ(count_lines(fb).boxes, 0);
  nav.slope[0] = 3.0f;

  // Markers filed at frequency 0, placed by their local x: two outer
  // markers of the tuned station (the second met last), one of another
  // station, one out of the region.
  env.lat_sou     = 34;
  env.lon_wes     = -118;
  stl.nav_name[0] = "KSBD ILS 06";
  struct M {
    const char* name;
    double      x;
    int         in_reg;
  } marks[] = {{"KSBD ILS", 2000, 1}, {"KSBD ILS", 4000, 1}, {"KXXX ILS", -4000, 1}, {"KSBD ILS", 9000, 0}};
  for (const M& m : marks) {
    vec_nav_struct n{};
    double         lat, lon, ele;
    xdob_latlonel_with_xyz(&lat, &lon, &ele, m.x, 0.0, 0.0);
    n.type     = 7;
    n.lat      = (float)lat;
    n.lon      = (float)lon;
    n.ele_mtrs = (float)ele;
    n.in_reg   = (uint8_t)m.in_reg;
    std::strcpy(n.nav_name, m.name);
    nav_hash.insert(0, (int32_t)vec_nav.size());
    vec_nav.push_back(n);
  }
  const double x = 4000, half = 20000;
  fb.begin();
  APP_3D_scenery();
  fb.end();
  l = count_lines(fb);
  EXPECT_EQ(l.markers, 7) << "one crossed frame of eight vertices";
  // The frame stands symmetric about the marker along x.
  EXPECT_NEAR((l.marker_x / W * 2 - 1) * half, x, 5.0) << "the last matching marker";
  // A tuned name of four characters matches nothing.
  stl.nav_name[0] = "KSBD";
  fb.begin();
  APP_3D_scenery();
  fb.end();
  EXPECT_EQ(count_lines(fb).markers, 0);
}

TEST_F(SceneGL, RefuellingHoseAndFlow) {
  ortho_world(2000);
  veh[0].has_refuel = veh[1].has_refuel = 1;
  veh[0].num_tanks                      = 4;
  veh[0].m_fuel_tot                     = 10000;
  for (int i = 0; i < 3; i++) veh[0].tank_rat[i] = 0.3f;
  for (int p = 0; p < 2; p++) flt[p].cos_phi = flt[p].cos_the = flt[p].cos_psi = 1;
  const float flow = con.lbstokgs * con.lb_per_gallon_jet * 1100.0f / 60.0f;  // 1100 US gal/min
  const struct {
    float d;
    int   hose;
    bool  flows;
  } cases[] = {{4.9f, 1, true}, {5.0f, 1, false}, {249.0f, 1, false}, {250.0f, 0, false}};
  for (const auto& c : cases) {
    flt[1].dob_x = c.d;
    for (int i = 0; i < 3; i++) flt[0].m_fuel[i] = 100;
    Feedback fb;
    fb.buf.resize(1 << 20);
    fb.begin();
    APP_3D_scenery();
    fb.end();
    EXPECT_EQ(fb.lines, c.hose) << c.d;
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(flt[0].m_fuel[i], 100 + (c.flows ? flow / 4 * mnw.prd_FM : 0), 1e-3) << c.d << " tank " << i;
  }
  // A full tank stays full; no tanks take nothing.
  flt[1].dob_x     = 1;
  flt[0].m_fuel[0] = 3000;
  APP_3D_scenery();
  EXPECT_FLOAT_EQ(flt[0].m_fuel[0], 3000);
  veh[0].num_tanks = 0;
  flt[0].m_fuel[1] = 5;
  APP_3D_scenery();
  EXPECT_FLOAT_EQ(flt[0].m_fuel[1], 5);
}

TEST_F(SceneGL, DecliningPhaseEightHidesOnlyTheObjectsOfTheMoment) {
  build_DLs();
  stg.draw_misc      = 1;
  con.sl_T_cel       = 20;
  atm.vis_rep        = 20 * con.nmtomtrs;
  atm.rain_rat_acf   = 0.5f;
  ren.view_type_act  = 1505;  // inside: the cockpit pass runs, own aircraft drawn
  veh[0].plot_outer_acf[1] = 1;
  TolvP_test_bind_drawing_hook(drawing_hook);
  for (int declined : {0, 8}) {
    s_declined_phase = declined;
    calls().clear();
    drawn_planes().clear();
    APP_3D_scenery();
    EXPECT_EQ(calls()["OGL_person"], declined == 8 ? 0 : 16) << declined;
    EXPECT_EQ(calls()["plot_explosions"], declined == 8 ? 0 : 1) << declined;
    EXPECT_EQ(calls()["plot_cars"], declined == 8 ? 0 : 1) << declined;
    EXPECT_EQ(calls()["OGL_rain"], 1) << declined;
    EXPECT_EQ(calls()["car_reset"], 1) << declined;
    EXPECT_EQ(drawn_planes(), (std::vector<std::pair<int, int>>{{0, 2}})) << "the cockpit pass, " << declined;
  }
}

// A balloon 60 m ahead of the eye, level with its widest ring, drawn by the
// scene pass (no envelope image loaded: plain white, lit from the eye). Its
// picture (scene_balloon_60m.png) shows the pear-shaped envelope, the
// burner under its mouth and the basket below, apart.
TEST_F(SceneGL, PictureOfABalloonSixtyMetresAhead) {
  build_DLs();
  stg.draw_misc = 1, con.sl_T_cel = 20, atm.vis_rep = 20 * con.nmtomtrs;
  scn.balloon_x[0] = 0, scn.balloon_z[0] = -60;
  for (int i = 1; i < SCN_BALLOONS; i++) scn.balloon_x[i] = 0, scn.balloon_z[i] = 1000;  // behind the eye
  const float eye_y = return_terrain_y(0, -60, 77) + 100;
  glViewport(0, 0, W, H);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.5, 0.5, -0.375, 0.375, 1, 5000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const float light[4] = {0, 0, 1, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  glTranslatef(0, -eye_y, 0);
  // Clear air: fog that starts beyond the picture.
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 4000);
  glFogf(GL_FOG_END, 5000);
  glEnable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  APP_3D_scenery();
  glFinish();
  const std::vector<uint8_t> px = read(0, 0, W, H);
  EXPECT_TRUE(test_write_build_png("scene_balloon_60m.png", W, H, px));
  // Window pixel of balloon point (x, y) in the plane of its axis.
  auto at = [&](double x, double y) {
    const int wx = (int)std::lround((x / 60.0 / 0.5 + 1) * 0.5 * W);
    const int wy = (int)std::lround((y / 60.0 / 0.375 + 1) * 0.5 * H);
    // Shaded white on black: the far sides fall to a dim grey.
    const uint8_t* p = &px[((size_t)wy * W + wx) * 4];
    return std::max({p[0], p[1], p[2]}) > 40;
  };
  const struct {
    double      x, y;
    bool        lit;
    const char* what;
  } cases[] = {
      {0, 0, true, "envelope at its widest"},    {8.3, -0.2, true, "its edge at 8.7 m"},
      {9.1, -0.2, false, "beyond it"},           {0, 6.2, true, "crown"},
      {0, 6.8, false, "above the crown"},        {0, -14.2, true, "burner"},
      {0.6, -14.2, false, "beside the burner"},  {0, -14.8, false, "between burner and the passengers' heads"},
      {0, -15.4, true, "a passenger's head over the basket's rim"},
      {0.4, -16.4, true, "basket"},              {1.0, -16.4, false, "beside the basket"},
      {0, -17.3, false, "below the basket"},
  };
  for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.lit) << c.what;
}

// ---------------------------------------------------------------------------
// Other aircraft
// ---------------------------------------------------------------------------

TEST_F(SceneGL, OtherAircraftSlotsByViewAndManager) {
  for (int p = 0; p < 10; p++) veh[p].size_tot = 10, flt[p].dob_x = 100.0 * p;
  ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0;
  TolvP_test_bind_planes_to_handle(planes_answer);
  const struct {
    int         num_acf, view, answer, first, last;
    const char* note;
  } cases[] = {
      {10, 1500, 10, 1, 9, "inside: not the user's"},  {10, 1517, 10, 0, 9, "outside: all"},
      {10, 1521, 10, 0, 9, "orbit view counts as outside here"},
      {10, 1500, 3, 1, 2, "manager keeps 7"},          {10, 1517, 3, 0, 2, "manager keeps 7, outside"},
      {10, 1517, 50, 0, 9, "an answer past the slots"}, {10, 1517, -4, 0, -1, "a negative answer"},
      {10, 1517, 0, 0, -1, "the manager flies them all"},
      // Fewer aircraft than slots: an answer past them draws only those flown.
      {4, 1517, 10, 0, 3, "an answer of all the slots with 4 aircraft"},
      {4, 1500, 50, 1, 3, "an answer past the slots with 4 aircraft, inside"},
      {1, 1517, 10, 0, 0, "the user's aircraft alone"},
  };
  for (const auto& c : cases) {
    stg.num_acf       = c.num_acf;
    ren.view_type_act = c.view;
    s_planes_answer   = c.answer;
    drawn_planes().clear();
    plot_airplanes();
    std::vector<std::pair<int, int>> want;
    for (int p = c.first; p <= c.last; p++) want.push_back({p, 1});
    EXPECT_EQ(drawn_planes(), want) << c.note;
  }
}

TEST_F(SceneGL, FarAircraftShowOnlyTheirLights) {
  stg.num_acf       = 2;
  ren.view_type_act = 1517;
  veh[1].size_tot   = 10;
  const struct {
    float sizes, zoom;
    int   mode;
  } cases[] = {{199, 1, 1}, {201, 1, 0}, {399, 2, 1}, {401, 2, 0}};
  for (const auto& c : cases) {
    flt[1].dob_x   = c.sizes * veh[1].size_tot;
    zoom.Pact_zoom = c.zoom;
    drawn_planes().clear();
    plot_airplanes();
    ASSERT_EQ(drawn_planes().size(), 2u);
    EXPECT_EQ(drawn_planes()[1].second, c.mode) << c.sizes << " sizes at zoom " << c.zoom;
  }
  // Out of the camera's view: not drawn at all.
  camera_sees_box(50);
  flt[1].dob_x = 1000;
  drawn_planes().clear();
  plot_airplanes();
  EXPECT_EQ(drawn_planes().size(), 1u);
  zoom.Pact_zoom = 1;
}

TEST_F(SceneGL, WeaponsAndAimingLines) {
  ortho_world(5000);
  stg.num_acf = 2;
  veh[1].wpn.assign(VEH_WPN, wpn_struct{});
  veh[0].wpn.assign(VEH_WPN, wpn_struct{});
  for (int p = 0; p < 2; p++) flt[p].cos_the = flt[p].cos_psi = 1;
  const struct {
    int  type, free_flyer, action_mode;
    bool drawn, line;
  } cases[] = {
      {1, 0, 0, true, true},   {2, 1, 0, true, true},   {1, 1, 1, true, false}, {1, 1, 2, false, false},
      {3, 0, 0, true, false},  {0, 0, 0, false, false},
  };
  for (int view : {1517, 1500})
    for (const auto& c : cases) {
      ren.view_type_act = view;
      for (int p = 0; p < 2; p++) {
        wpn_struct& w = veh[p].wpn[5];
        w.type = c.type, w.free_flyer = c.free_flyer, w.action_mode = c.action_mode;
        w.las_range = 1000;
        wpn_slots_note(p);
      }
      calls().clear();
      Feedback fb;
      fb.buf.resize(1 << 20);
      fb.begin();
      plot_airplanes();
      fb.end();
      // Weapons of the slots drawn (not the user's inside); aiming lines of
      // both aircraft in every view.
      const int slots = view == 1500 ? 1 : 2;
      EXPECT_EQ(calls()["plot_weapon"], c.drawn ? slots : 0) << view << " type " << c.type;
      EXPECT_EQ(fb.lines, c.line ? 2 : 0) << view << " type " << c.type << " mode " << c.action_mode;
    }
  // The line runs las_range along the heading: north (-z) at heading 0,
  // pitched up by the sine of the pitch.
  veh[0].wpn[5]  = wpn_struct{};
  wpn_struct& w  = veh[1].wpn[5];
  w              = wpn_struct{};
  w.type         = 1;
  w.las_range    = 1000;
  wpn_slots_note(0), wpn_slots_note(1);
  flt[1].sin_the = 0.5f, flt[1].cos_the = std::sqrt(0.75f);
  Feedback fb;
  fb.buf.resize(1 << 20);
  fb.begin();
  plot_airplanes();
  fb.end();
  ASSERT_EQ(fb.lines, 1);
  EXPECT_NEAR(world_y(fb.vertices[1], 5000) - world_y(fb.vertices[0], 5000), 500.0, 1.0);
}

TEST_F(SceneGL, ChuteAndReleasedBodies) {
  ortho_world(100);
  stg.num_acf       = 1;
  veh[0].chute_area = 20;
  veh[0].chute_Y    = 1;
  stg.chute_on      = 1;
  plot_airplanes();
  EXPECT_EQ(calls()["plot_chute"], 1);
  stg.chute_on = 0;
  calls().clear();
  plot_airplanes();
  EXPECT_EQ(calls()["plot_chute"], 0);

  // One sprite per body in flight, facing the viewer, 3 m square.
  vec_bro.assign(3, vec_bro_struct{});
  vec_bro[0].type = 4, vec_bro[0].x = 10;
  vec_bro[2].type = 3, vec_bro[2].x = -10;
  Feedback fb;
  fb.buf.resize(1 << 20);
  fb.begin();
  plot_airplanes();
  fb.end();
  EXPECT_EQ(fb.polygons >= 2 && fb.polygons <= 4, true) << fb.polygons;
  double xmin = 1e9, xmax = -1e9;
  for (const auto& v : fb.vertices) xmin = std::min(xmin, world_x(v, 100)), xmax = std::max(xmax, world_x(v, 100));
  EXPECT_NEAR(xmin, -11.5, 0.05);
  EXPECT_NEAR(xmax, 11.5, 0.05);
}

// ---------------------------------------------------------------------------
// Cockpit-scale pass
// ---------------------------------------------------------------------------

class SceneCockpitGL : public SceneGL {
protected:
  void SetUp() override {
    SceneGL::SetUp();
    mnw.x1_rat = -1, mnw.x2_rat = 1, mnw.y1_rat = -1, mnw.y2_rat = 1;
    mnw.x1_pix = 0, mnw.y1_pix = 0, mnw.x2_pix = W, mnw.y2_pix = H;
    mnw.xy_scale_now = 1, mnw.xy_scale_coc = 1;
    zoom.Pact_zoom     = 1;
    veh[0].cockpit_M_inn = veh[0].cockpit_M_out = -1;
    veh[0].wpn.assign(VEH_WPN, wpn_struct{});
    veh[0].wpn[2].type = 4;
    ren.view_type_act = 1500;
  }
  // Polygons of the panel quad and the calls of the aircraft and weapon.
  struct Seen {
    int  quad_vertices, own, weapons;
  };
  Seen run(Feedback& fb) {
    calls().clear();
    drawn_planes().clear();
    fb.begin();
    SCN_cockpit_pass();
    fb.end();
    return {(int)fb.vertices.size(), (int)drawn_planes().size(), calls()["plot_weapon"]};
  }
};

TEST_F(SceneCockpitGL, WhatEachViewShowsFromThePilotsSeat) {
  const struct {
    int   view;
    float psi, lookdown, scale_coc;
    int   outer;  // plot_outer_acf of every view kind
    bool  quad, own;
    const char* note;
  } cases[] = {
      {1500, 20, 0, 1, 0, true, false, "no cockpit objects, head turned: the panel quad"},
      {1500, 0, 0, 1, 0, false, false, "exactly ahead: the flat panel instead"},
      {1500, 20, -5, 1, 0, false, false, "looking down counts as ahead"},
      {1500, 20, 0, 1.5f, 0, false, false, "cockpit scale above 1"},
      {1521, 20, 0, 1, 1, true, true, "orbit view: quad and own aircraft"},
      {1505, 20, 0, 1, 1, false, true, "another inside view: own aircraft only"},
      {1514, 20, 0, 1, 1, false, false, "1514 hides the aircraft"},
      {1525, 20, 0, 1, 1, false, false, "1525"},
      {1526, 20, 0, 1, 1, false, false, "1526"},
      {1542, 20, 0, 1, 1, false, false, "1542"},
  };
  for (const auto& c : cases) {
    ren.view_type_act  = c.view;
    ren.cockpit_psi    = c.psi;
    zoom.Pact_lookdown = c.lookdown;
    mnw.xy_scale_coc   = c.scale_coc;
    for (int k = 0; k < 3; k++) veh[0].plot_outer_acf[k] = c.outer;
    Feedback fb;
    fb.buf.resize(1 << 20);
    const Seen s = run(fb);
    EXPECT_EQ(s.quad_vertices > 0, c.quad) << c.note;
    EXPECT_EQ(s.own, c.own ? 1 : 0) << c.note;
    EXPECT_EQ(s.weapons, c.own ? 1 : 0) << c.note;
  }
  // A released weapon in flight stays out of this pass.
  ren.view_type_act   = 1505;
  veh[0].wpn[2].free_flyer = 1, veh[0].wpn[2].action_mode = 2;
  Feedback fb;
  fb.buf.resize(1 << 20);
  EXPECT_EQ(run(fb).weapons, 0);
  zoom.Pact_lookdown = 0;
}

TEST_F(SceneCockpitGL, PanelQuadStandsWhereTheFlatPanelWouldAndTurnsWithTheHead) {
  // Nearly ahead: the view's edges; at 20 degrees where the projection
  // puts the turned edges.
  for (float psi : {0.02f, 20.0f}) {
    ren.cockpit_psi = psi;
    Feedback fb;
    fb.buf.resize(1 << 20);
    run(fb);
    ASSERT_FALSE(fb.vertices.empty()) << psi;
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (const auto& v : fb.vertices)
      xmin = std::min<double>(xmin, v.x), xmax = std::max<double>(xmax, v.x), ymin = std::min<double>(ymin, v.y),
      ymax = std::max<double>(ymax, v.y);
    // A corner (x, 0, -1) turned by psi about +y lands at x' = x cos psi -
    // sin psi, depth x sin psi + cos psi; the frustum's edges are +-1 at
    // unit depth.
    const double p = psi * M_PI / 180.0;
    auto         win = [&](double x) {
      const double xe = x * std::cos(p) - std::sin(p), de = x * std::sin(p) + std::cos(p);
      return (xe / de + 1.0) * 0.5 * W;
    };
    if (psi < 1) {
      EXPECT_NEAR(xmin, 0, 1.0);
      EXPECT_NEAR(xmax, W, 1.0);
      EXPECT_NEAR(ymin, 0, 1.0);
      EXPECT_NEAR(ymax, H, 1.0);
    } else {
      // Clipped at the window's edge on the side it turns away from.
      EXPECT_NEAR(xmin, std::max(0.0, win(-1)), 1.0);
      EXPECT_NEAR(xmax, std::min<double>(W, win(1)), 1.0);
      EXPECT_LT(win(-1), 0.5 * W * 0.2) << "the quad has moved";
    }
  }
}

// The aircraft's own cockpit object, "<name>_cockpit.obj", written with the
// object writer beside the aircraft: a white square of 1 m at 2 m ahead of
// the pilot's eye. Drawn in the pass's own projection (the frustum's edges
// at +-1 across and +-0.75 up at unit depth, 1024 x 768), turned with the
// head, and left to the flat panel when looking exactly ahead unless the
// aircraft asks for it there too. The window has the object drawing's
// default state, as the program sets it.
class SceneCockpitObjectGL : public TexmanTest {
protected:
  HWND__* win = nullptr;
  void SetUp() override {
    TexmanTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(obj_gl_open(win, W, H));
    set_resource_paths(dir.path().c_str());
    set_unit_factors();
    vec_mod.clear();
    vec_mod_index.clear();
    obj_reset_statics();
    ren.deg_per_mtr_x = ren.deg_per_mtr_z = 0;
    ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0;
    skyc.cockpit_lites_on_priv = 0;
    mnw.x1_rat = -1, mnw.x2_rat = 1, mnw.y1_rat = -1, mnw.y2_rat = 1;
    mnw.x1_pix = 0, mnw.y1_pix = 0, mnw.x2_pix = W, mnw.y2_pix = H;
    mnw.xy_scale_now = 1, mnw.xy_scale_coc = 1;
    zoom.Pact_zoom     = 1;
    zoom.Pact_lookdown = 0;
    ren.cockpit_the    = 0;
    mnw.top_win        = 0;
    ren.wpn_to_track   = -1;
    veh[0].wpn.assign(VEH_WPN, wpn_struct{});
  }
  void TearDown() override {
    vec_mod.clear();
    vec_mod_index.clear();
    veh[0].cockpit_M_inn = veh[0].cockpit_M_out = -1;
    for (int k = 0; k < 3; k++) veh[0].plot_OBJ7_cock[k] = 0;
    veh[0].plot_OBJ7_cock_exact_fwd = 0;
    unload_test_textures();
    obj_gl_close(win);
  }
};

TEST_F(SceneCockpitObjectGL, DrawnFromTheEyeAndTurnedWithTheHead) {
  write_test_png(dir.path() + "Aircraft/white.png", 8, 8, PNG_COLOR_TYPE_RGB,
                 [](int, int) { return Px{255, 255, 255, 255}; });
  OBJW_Statement sq;
  sq.keyword = "quad";
  sq.points  = {{-0.5f, 0.5f, -2, 0, 1}, {0.5f, 0.5f, -2, 1, 1}, {0.5f, -0.5f, -2, 1, 0}, {-0.5f, -0.5f, -2, 0, 0}};
  OBJW_Object700 obj;
  obj.texture    = "white";
  obj.statements = {sq};
  ASSERT_TRUE(OBJW_WriteText(dir.path() + "Aircraft/Trainer_cockpit.obj", OBJW_Text(obj)));
  const int M = build_obs("Aircraft:Trainer_cockpit.obj", 1, 0);
  ASSERT_GE(M, 0);
  veh[0].cockpit_M_inn = veh[0].cockpit_M_out = M;
  for (int k = 0; k < 3; k++) veh[0].plot_OBJ7_cock[k] = 1, veh[0].plot_outer_acf[k] = 0;
  veh[0].pe_xyz[0] = veh[0].pe_xyz[1] = veh[0].pe_xyz[2] = 0;
  veh[0].cockpit_xyz[0] = veh[0].cockpit_xyz[1] = veh[0].cockpit_xyz[2] = 0;

  const struct {
    int         view;
    float       psi;
    int         exact_fwd;
    bool        drawn;
    const char* note;
  } cases[] = {
      {1500, 0, 0, false, "exactly ahead: the flat panel shows instead"},
      {1500, 0, 1, true, "exactly ahead, the aircraft asks for its object there too"},
      {1500, 20, 0, true, "head turned 20 degrees"},
      {1505, 0, 0, true, "another inside view"},
      {1514, 0, 1, false, "the down view never shows it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    ren.view_type_act               = c.view;
    ren.cockpit_psi                 = c.psi;
    veh[0].plot_OBJ7_cock_exact_fwd = c.exact_fwd;
    EXPECT_EQ(plot_OBJ7_cock() != 0, c.drawn);
    glViewport(0, 0, W, H);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SCN_cockpit_pass();
    const std::vector<uint8_t> px = test_read_frame(W, H);
    long   n = 0;
    int    xmin = W, xmax = -1, ymin = H, ymax = -1, top = 0;
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        const uint8_t* p = &px[((size_t)y * W + x) * 4];
        top              = std::max(top, p[0] + p[1] + p[2]);
        if (p[0] + p[1] + p[2] <= 60) continue;
        n++;
        xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
      }
    if (!c.drawn) {
      EXPECT_EQ(n, 0);
      continue;
    }
    ASSERT_GT(n, 0) << "brightest " << top;
    // The square's side edges (x = +-0.5, z = -2) turned by psi about +y.
    const double p    = c.psi * M_PI / 180.0;
    auto         edge = [&](double x) {
      const double xe = x * std::cos(p) - 2.0 * std::sin(p), de = x * std::sin(p) + 2.0 * std::cos(p);
      return (xe / de + 1.0) * 0.5 * W;
    };
    EXPECT_NEAR(xmin, edge(-0.5), 2.0);
    EXPECT_NEAR(xmax + 1, edge(0.5), 2.0);
    EXPECT_NEAR(0.5 * (ymin + ymax), 0.5 * H, 2.0);
    // Half a metre at 2 m ahead: a third of the half-height up (the nearer
    // edge, taller when turned, sets the height).
    if (c.psi == 0) EXPECT_NEAR(ymax - ymin + 1, 2.0 * 0.25 / 0.75 * 0.5 * H, 3.0);
    if (c.psi == 0) {
      EXPECT_NEAR(xmax - xmin + 1, 0.25 * W, 3.0);
      EXPECT_NEAR((double)n, 0.25 * W * (0.25 / 0.75 * H), 0.03 * n);
    }
    if (c.psi == 0 && c.exact_fwd) EXPECT_TRUE(test_write_build_png("scene_cockpit_object.png", W, H, px));
  }
}

// ---------------------------------------------------------------------------
// No list and no heap per frame
// ---------------------------------------------------------------------------

TEST_F(SceneGL, HundredFramesMakeNoListAndAllocateNothing) {
  build_DLs();
  make_region(25);
  ortho_world(20000);
  stg.draw_misc = 1, con.sl_T_cel = 20, atm.vis_rep = 20 * con.nmtomtrs;
  ren.show_path = 4, nav.nav_type[0] = 4, nav.slope[0] = 3;
  scn.vis_math_level = 2, veh[0].size_tot = 10;
  veh[0].has_refuel = veh[1].has_refuel = 1, veh[0].num_tanks = 3;
  stg.num_acf = 3;
  for (int p = 0; p < 3; p++) veh[p].wpn.assign(VEH_WPN, wpn_struct{});
  vec_bro.assign(4, vec_bro_struct{});
  vec_bro[1].type = 3;
  ren.view_type_act = 1517;
  // Recorders that keep nothing: the frames' own allocations are counted.
  LEAST_trace_bind(nullptr);
  SCN_test_bind_plane_drawer([](int, int) {});
  // Warm: the balloons placed, the constants set, the driver's state
  // variants of both views made.
  for (int f = 0; f < 10; f++) {
    ren.view_type_act = f % 2 ? 1517 : 1500;
    APP_3D_scenery();
    plot_airplanes();
  }
  const long    lists  = OGL_lists_compiled();
  const int64_t allocs = test_alloc_count();
  for (int f = 0; f < 100; f++) {
    ren.view_type_act = f % 2 ? 1517 : 1500;
    APP_3D_scenery();
    plot_airplanes();
  }
  EXPECT_EQ(OGL_lists_compiled(), lists);
  if (allocs >= 0) EXPECT_EQ(test_alloc_count(), allocs);
  vec_apt.clear();
  vec_rwy_geo.clear();
}

// Odd states the passes must survive: positions not a number, a region with
// no airports or with 300 of them (runways with and without built strips),
// no tanks, an aircraft of size 0, a manager answering past the slots. Run
// under the sanitizers, the passes read and write only what is theirs.
TEST_F(SceneGL, OddStatesDrawWithoutFault) {
  build_DLs();
  ortho_world(20000);
  std::mt19937 rng(66);
  auto         pick = [&](std::initializer_list<float> v) {
    return *(v.begin() + std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng));
  };
  TolvP_test_bind_planes_to_handle(planes_answer);
  for (int round = 0; round < 40; round++) {
    make_region(round % 3 == 0 ? 0 : round % 3 == 1 ? APT_LCL_CAP : 7);
    for (size_t a = 0; a < vec_apt.size(); a += 5) vec_apt[a].rwy[0].geo_ind = 100000;  // not built
    if (round % 4 == 0) vec_rwy_geo.clear();  // between region start and finish
    const float odd = pick({0.0f, NAN, INFINITY, -1e30f, 1e6f, 3.0f});
    flt[0].dob_x = odd, flt[0].dob_lat = pick({NAN, 34.0f});
    flt[1].dob_x = pick({NAN, 4.0f});
    veh[0].size_tot = pick({0.0f, -1.0f, NAN, 1e-30f, 40.0f});
    veh[0].num_tanks = (int)pick({0, 1, 3, 4});
    veh[0].has_refuel = veh[1].has_refuel = 1;
    atm.set_wind_dir_mag[0] = pick({NAN, 1e30f, 270.0f});
    stg.draw_misc = 1, con.sl_T_cel = 20, atm.vis_rep = 20 * con.nmtomtrs;
    scn.balloon_x[round % SCN_BALLOONS] = pick({NAN, 0.0f, 1e9f});
    ren.show_path = 4, nav.nav_type[0] = 4, nav.slope[0] = pick({NAN, 3.0f});
    nav.X_gls[0] = pick({NAN, 100.0f});
    scn.vis_math_level = 2;
    stg.num_acf = (int)pick({0, 1, 10, 50});
    s_planes_answer = (int)pick({-3, 0, 5, 50});
    ren.view_type_act = (int)pick({1500, 1505, 1517, 1521});
    env.lon_wes = (int)pick({-118, -117});
    find_apt_lcl(round % 2);
    APP_3D_scenery();
    plot_airplanes();
  }
  vec_apt.clear();
  vec_rwy_geo.clear();
  apt_lcl_max = -1;
}

}  // namespace scene_pass_test
