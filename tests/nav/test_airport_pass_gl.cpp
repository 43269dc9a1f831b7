// The airport pass and each airport's ground, recorded through OpenGL's
// feedback mode in an offscreen context: which list holds which record,
// buoys, the runway paint turned about in its second half, signs, beacons,
// windsocks, the glide-path indicators, the rebuild keys and what the map
// and the highway-in-the-sky view leave out. Runways are laid by hand as
// straight strips over flat land so that every expected position is hand
// arithmetic. Objects are stand-in markers: two points (the origin and 1 m
// ahead along -z) in a colour that names the marker.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "flightmodel/wind.h"
#include "models/SCN_START.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "panel/p_synvis.h"
#include "render/skycons.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"
#include "shell/HL_GRAPH.h"
#include "shell/graph_test_support.h"
#include "shell/hl_tables.h"
#include "core/hl_math_fun.h"
#include "shell/shell_test_support.h"
#include "shell/texman.h"
#include "support/test_support.h"

namespace {

constexpr float kGround = 100.0f;   // m, the flat land
constexpr float kL      = 2048.0f;  // m, half the side of the recorded box
constexpr int   kSide   = 256;      // pixels of the viewport

// Marker identities (the red and green channels of the marker's colour).
enum Marker {
  MK_BUOY = 1, MK_BEACON1, MK_BEACON2, MK_BEACON3, MK_POLE, MK_SOCK,
  MK_DIS1, MK_DIS2, MK_DIS3,
  MK_SIGN0 = 16,  // + 8 n + l for M_taxi_sign[n][l]
};

struct Placed {
  int   marker;
  float x, y, z;   // the origin, local metres
  float fx, fy, fz;  // unit vector from the origin to the nose
};

class AirportPassGL : public OffscreenGL {
protected:
  void SetUp() override {
    // Feedback leaves the software renderer's vertex store behind when the
    // context goes (see Feedback): what this thread allocates meanwhile is
    // not counted.
#if GRAPH_TEST_ASAN
    __lsan_disable();
#endif
    saved_ren_ = ren, saved_env_ = env, saved_atm_ = atm, saved_con_ = con, saved_mnw_ = mnw;
    saved_msc_ = msc, saved_stg_ = stg, saved_scn_ = scn;
    saved_lite_ = skyc.lite_rat_on_priv, saved_rwy_lites_ = skyc.runway_lites_on_priv;
    saved_wind_spd_ = wind.final_spd_msc, saved_wind_dir_ = wind.final_dir_true;
    std::memcpy(saved_lcl_, apt_lcl_to_wrl, sizeof saved_lcl_);
    saved_lcl_max_ = apt_lcl_max;
    ASSERT_NO_FATAL_FAILURE(open_window(kSide, kSide));
    set_unit_factors();
    set_planet_specs(0);
    init_lookup_tables();
    init_randrat();
    std::memset(&env, 0, sizeof env);
    std::memset(&msc, 0, sizeof msc);
    std::memset(&ren, 0, sizeof ren);
    std::memset(&scn, 0, sizeof scn);
    std::memset(&atm, 0, sizeof atm);
    probe_gl();
    ren.current_alpha = 1.0f;
    ren.apt_lite_rat  = 1.0f;
    ren.FOV           = 45.0f;
    mnw.totl_time = 0.0f, mnw.puff2 = 0;
    con.sl_T_cel = 15.0f;
    stg.draw_texlites = 0;
    skyc.lite_rat_on_priv     = 0.0f;
    skyc.runway_lites_on_priv = 1;
    wind.final_spd_msc = 0.0f, wind.final_dir_true = 0.0f;
    env.lat_sou = 40, env.lon_wes = -100;
    flat_ground_lay(40, -100, kGround, 0);
    vec_apt.clear();
    vec_rwy_geo.clear();
    vec_mod.clear();
    tman.reset_bind();
    build_DLs();
    APT_reset_pass();
    make_markers();
    apt_lcl_max = -1;
    glViewport(0, 0, kSide, kSide);
    look();
  }
  void TearDown() override {
    for (GLuint l : marker_lists_) glDeleteLists(l, 1);
    for (int i = 0; i < APT_LCL_CAP; i++)
      for (int32_t l : {ren.DL_apt_shoulder[i], ren.DL_apt_taxiways[i], ren.DL_apt_runways[i], ren.DL_apt_snow[i],
                        ren.DL_apt_signs[i]})
        glDeleteLists((GLuint)l, 1);
    APT_reset_pass();
    flat_ground_clear();
    vec_apt.clear();
    vec_rwy_geo.clear();
    vec_mod.clear();
    tman.reset_bind();
    win_.reset();
    ren = saved_ren_, env = saved_env_, atm = saved_atm_, con = saved_con_, mnw = saved_mnw_;
    msc = saved_msc_, stg = saved_stg_, scn = saved_scn_;
    skyc.lite_rat_on_priv = saved_lite_, skyc.runway_lites_on_priv = saved_rwy_lites_;
    wind.final_spd_msc = saved_wind_spd_, wind.final_dir_true = saved_wind_dir_;
    std::memcpy(apt_lcl_to_wrl, saved_lcl_, sizeof saved_lcl_);
    apt_lcl_max = saved_lcl_max_;
#if GRAPH_TEST_ASAN
    __lsan_enable();
#endif
  }

  // From above, north up: window (X, Y, D) is world ((X/256) 2L - L,
  // L (1 - 2 D), L - (Y/256) 2L).
  static void look() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kL, kL, -kL, kL, -kL, kL);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90, 1, 0, 0);  // world (x, y, z) to eye (x, -z, y): seen from above
  }
  static void world(const FeedbackVertex& v, float* x, float* y, float* z) {
    *x = v.x / kSide * 2 * kL - kL;
    *z = kL - v.y / kSide * 2 * kL;
    *y = kL * (1 - 2 * v.z);
  }

  // A marker model per identity: two points, unlit, in its colour.
  int marker(int id) {
    const GLuint l = glGenLists(1);
    marker_lists_.push_back(l);
    glNewList(l, GL_COMPILE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor4f((float)(id % 256) / 255.0f, (float)(id / 256) / 255.0f, 1.0f, 1.0f);
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, -1);
    glEnd();
    glEndList();
    vec_mod_struct m;
    m.vec_lod.resize(1);
    m.vec_lod[0].dl_day = m.vec_lod[0].dl_nit = (int32_t)l;
    vec_mod.push_back(m);
    return (int)vec_mod.size() - 1;
  }
  void make_markers() {
    ren.M_bouy          = marker(MK_BUOY);
    ren.M_beacon1       = marker(MK_BEACON1);
    ren.M_beacon2       = marker(MK_BEACON2);
    ren.M_beacon3       = marker(MK_BEACON3);
    ren.M_windsock_pole = marker(MK_POLE);
    ren.M_windsock_sock = marker(MK_SOCK);
    for (int k = 0; k < 3; k++) ren.M_dis_remaining[k] = marker(MK_DIS1 + k);
    for (int n = 0; n < 36; n++)
      for (int l = 0; l < 8; l++) ren.M_taxi_sign[n][l] = marker(MK_SIGN0 + 8 * n + l);
  }
  // The markers among recorded vertices (blue 1, in pairs).
  static std::vector<Placed> markers(const Feedback& fb) {
    std::vector<Placed> out;
    for (size_t i = 0; i + 1 < fb.vertices.size(); i++) {
      const FeedbackVertex &v = fb.vertices[i], &w = fb.vertices[i + 1];
      if (v.b < 0.999f || w.b < 0.999f || v.r != w.r || v.g != w.g) continue;
      Placed p;
      p.marker = (int)std::lround(v.r * 255) + 256 * (int)std::lround(v.g * 255);
      world(v, &p.x, &p.y, &p.z);
      float nx, ny, nz;
      world(w, &nx, &ny, &nz);
      p.fx = nx - p.x, p.fy = ny - p.y, p.fz = nz - p.z;
      out.push_back(p);
      i++;
    }
    return out;
  }
  static int count(const std::vector<Placed>& ps, int marker) {
    int n = 0;
    for (const Placed& p : ps) n += p.marker == marker;
    return n;
  }

  // A record laid straight from (x0, z0) to (x1, z1), 'width' wide, one
  // cross-section per entry of 'texes'; its index in the airport.
  int lay(int apt, const char* num, uint8_t surf, float x0, float z0, float x1, float z1, float width,
          const std::vector<int>& texes, uint8_t shoulder = 0) {
    vec_rwy_struct r{};
    for (int k = 0; k < 3 && num[k]; k++) r.num_str[k] = num[k];
    r.surf_tex = surf;
    r.shoulder = shoulder;
    const float dx = x1 - x0, dz = z1 - z0, len = std::hypot(dx, dz);
    r.len      = len;
    r.width    = width;
    r.psi_true = std::atan2(dx, -dz) * 57.29577951f;
    r.slope    = 300.03f;
    const float rx = -dz / len, rz = dx / len;  // to the right of the heading
    vec_rwy_geo_struct g;
    const int          n = (int)texes.size();
    for (int i = 0; i < n; i++) {
      const float        f = n > 1 ? (float)i / (float)(n - 1) : 0.0f;
      const float        cx = x0 + f * dx, cz = z0 + f * dz;
      vec_rwy_pol_struct p{};
      p.tex = (uint16_t)texes[(size_t)i];
      p.xyz[0][0] = cx - rx * width / 2, p.xyz[0][1] = kGround, p.xyz[0][2] = cz - rz * width / 2;
      p.xyz[1][0] = cx + rx * width / 2, p.xyz[1][1] = kGround, p.xyz[1][2] = cz + rz * width / 2;
      p.nrm[1] = 1;
      g.vec_rwy_pol.push_back(p);
    }
    r.geo_ind = (int32_t)vec_rwy_geo.size();
    vec_rwy_geo.push_back(g);
    vec_apt[(size_t)apt].rwy.push_back(r);
    return (int)vec_apt[(size_t)apt].rwy.size() - 1;
  }
  int new_airport(bool visible = true) {
    vec_apt_struct a{};
    a.apt_type = 1;
    std::strcpy(a.apt_id, "TEST");
    vec_apt.push_back(a);
    const int i = (int)vec_apt.size() - 1;
    apt_lcl_max++;
    apt_lcl_to_wrl[apt_lcl_max] = i;
    scn.apt_is_vis[apt_lcl_max] = visible ? 1 : 0;
    return i;
  }
  // The vertices one call emits.
  template <typename F>
  Feedback record(F draw, bool textured = false) {
    Feedback fb;
    fb.buf.resize(1 << 20);
    fb.textured = textured;
    look();
    fb.begin();
    draw();
    fb.end();
    return fb;
  }

  std::vector<GLuint>              marker_lists_;
  ren_struct saved_ren_;
  env_struct saved_env_;
  atm_struct saved_atm_;
  con_struct saved_con_;
  mnw_struct saved_mnw_;
  msc_struct saved_msc_;
  stg_struct saved_stg_;
  scn_struct saved_scn_;
  float      saved_lite_ = 0, saved_wind_spd_ = 0, saved_wind_dir_ = 0;
  int        saved_rwy_lites_ = 0, saved_lcl_max_ = -1;
  int32_t    saved_lcl_[APT_LCL_SLOTS];
};

}  // namespace

// ---------------------------------------------------------------------------
// Surfaces
// ---------------------------------------------------------------------------

// Each record north-south, 400 m long, at its own x: which lists hold its
// vertices, with snow falling.
TEST_F(AirportPassGL, EachRecordInItsLists) {
  enum { SHOULDER = 1, TAXIWAY = 2, RUNWAY = 4, SNOW = 8 };
  struct Case {
    const char* note;
    const char* num;
    uint8_t     surf, shoulder;
    int         lists;
  } cases[] = {
      {"paved runway", "09x", 113, 0, RUNWAY | SNOW},
      {"paved runway with asphalt shoulders", "18x", 113, 1, SHOULDER | RUNWAY | SNOW},
      {"paved taxiway", "xxx", 113, 0, TAXIWAY | SNOW},
      {"grass taxiway: blended in the runways list, no snow", "xxx", 115, 0, RUNWAY},
      {"dirt runway", "27x", 116, 0, RUNWAY},
      {"gravel runway", "27x", 117, 0, RUNWAY},
      {"dry lakebed runway", "27x", 118, 0, RUNWAY},
      {"grass helipad", "H1x", 121, 0, RUNWAY},
      {"concrete helipad", "H2x", 120, 0, RUNWAY | SNOW},
      {"water runway: buoys alone", "36x", 128, 1, 0},
  };
  const int apt = new_airport();
  const int n   = (int)std::size(cases);
  for (int i = 0; i < n; i++)
    lay(apt, cases[i].num, cases[i].surf, -1000.0f + 200.0f * (float)i, 200, -1000.0f + 200.0f * (float)i, -200, 30,
        {113, 113, 113}, cases[i].shoulder);
  con.sl_T_cel = -5.0f, atm.rain_set = 0.5f;
  plot_airports(0, 0);
  for (int i = 0; i < n; i++) EXPECT_EQ(has_alpha(apt, i), cases[i].surf >= 115 && cases[i].surf != 119 && cases[i].surf != 120 && cases[i].surf != 128) << cases[i].note;
  const int32_t lists[4] = {ren.DL_apt_shoulder[0], ren.DL_apt_taxiways[0], ren.DL_apt_runways[0], ren.DL_apt_snow[0]};
  for (int l = 0; l < 4; l++) {
    const Feedback fb = record([&] { glCallList((GLuint)lists[l]); });
    std::vector<int> hits(n, 0);
    float            min_x[16], max_x[16];
    for (int i = 0; i < n; i++) min_x[i] = 1e9f, max_x[i] = -1e9f;
    for (const FeedbackVertex& v : fb.vertices) {
      float x, y, z;
      world(v, &x, &y, &z);
      const int i = (int)std::lround((x + 1000.0f) / 200.0f);
      ASSERT_TRUE(i >= 0 && i < n) << x;
      hits[i]++;
      min_x[i] = std::min(min_x[i], x), max_x[i] = std::max(max_x[i], x);
    }
    for (int i = 0; i < n; i++) {
      EXPECT_EQ(hits[i] > 0, (cases[i].lists >> l & 1) != 0) << cases[i].note << " in list " << l;
      // Shoulders reach a quarter of the width (7.5 m) past each edge.
      if (l == 0 && hits[i]) {
        const float cx = -1000.0f + 200.0f * (float)i;
        EXPECT_NEAR(min_x[i], cx - 15.0f - 7.5f, 0.5f) << cases[i].note;
        EXPECT_NEAR(max_x[i], cx + 15.0f + 7.5f, 0.5f) << cases[i].note;
      }
    }
  }
}

TEST_F(AirportPassGL, TenBuoysAlongTheLeftEdgeAndTheWaveMend) {
  const int apt = new_airport();
  // Heading north from z = 450 to z = -450: the left edge at x = -15.
  lay(apt, "36x", 128, 0, 450, 0, -450, 30, {128, 128});
  struct Case {
    const char* note;
    float       height_m, length_m, totl_time_s;
    bool        still;  // every buoy at the water's height + 2 m
  } cases[] = {
      {"calm water", 0.0f, 15.0f, 0.0f, true},
      {"waves", 1.2192f, 18.288f, 3.0f, false},
      {"a wave length of 0 leaves them unbobbed", 1.2192f, 0.0f, 3.0f, true},
      {"a non-finite time leaves them unbobbed", 1.2192f, 18.288f, NAN, true},
      {"a phase past any wave number leaves them unbobbed", 1.2192f, 1e-30f, 3.0f, true},
  };
  for (const Case& c : cases) {
    atm.wave_height = c.height_m, atm.wave_length = c.length_m, atm.wave_speed = 5.0f, atm.wave_dir = 30;
    mnw.totl_time = c.totl_time_s;
    const Feedback      fb = record([] { plot_airports(0, 0); });
    std::vector<Placed> ps = markers(fb);
    ASSERT_EQ(count(ps, MK_BUOY), 10) << c.note;
    int i = 0, bobbed = 0;
    for (const Placed& p : ps) {
      if (p.marker != MK_BUOY) continue;
      EXPECT_NEAR(p.x, -15.0f, 0.1f) << c.note;
      EXPECT_NEAR(p.z, 450.0f - 100.0f * (float)i, 0.2f) << c.note << " buoy " << i;
      EXPECT_LE(std::fabs(p.y - (kGround + 2.0f)), 0.5f * c.height_m * 1.25f + 0.05f) << c.note;
      if (c.still) EXPECT_NEAR(p.y, kGround + 2.0f, 0.05f) << c.note;
      bobbed += std::fabs(p.y - (kGround + 2.0f)) > 0.05f;
      i++;
    }
    if (!c.still) EXPECT_GT(bobbed, 3) << c.note;
  }
}

// Paint 9 (threshold), 23 (number 1), 113, 113, 23, 9: the number at the far
// end, past the middle, takes s turned about (b gets 0, a gets 1) and t
// running back.
TEST_F(AirportPassGL, FarNumbersMirrored) {
  const int apt = new_airport();
  lay(apt, "01x", 113, 0, 500, 0, -500, 40, {9, 23, 113, 113, 23, 9});
  plot_airports(0, 0);
  const Feedback fb = record([] { glCallList((GLuint)ren.DL_apt_runways[0]); }, true);
  ASSERT_FALSE(fb.vertices.empty());
  // Per vertex: its cross-section (by z) and side (by x), with s and t.
  struct Seen {
    int   section;
    bool  right;
    float s, t;
  };
  std::vector<Seen> seen;
  for (const FeedbackVertex& v : fb.vertices) {
    float x, y, z;
    world(v, &x, &y, &z);
    seen.push_back({(int)std::lround((500.0f - z) / 200.0f), x > 0, v.s, v.t});
  }
  // Near half: b (right) at s 1, a at s 0; far half after the change at 4:
  // b at 0, a at 1.
  int near_ok = 0, far_ok = 0;
  for (const Seen& s : seen) {
    if (s.section <= 2) {
      EXPECT_FLOAT_EQ(s.s, s.right ? 1.0f : 0.0f) << "section " << s.section;
      near_ok++;
    }
    if (s.section == 5) {
      EXPECT_FLOAT_EQ(s.s, s.right ? 0.0f : 1.0f) << "section " << s.section;
      far_ok++;
    }
  }
  EXPECT_GT(near_ok, 0);
  EXPECT_GT(far_ok, 0);
  // t: 1, 2, 3, 4, 5 up to the change at section 4, then back down: 4 at 5.
  for (const Seen& s : seen)
    if (s.section == 5) EXPECT_FLOAT_EQ(s.t, 4.0f);
}

// ---------------------------------------------------------------------------
// Signs
// ---------------------------------------------------------------------------

TEST_F(AirportPassGL, SignsDesignatorsAndCrossings) {
  struct Case {
    const char* note;
    const char* num;
    int         near_index, far_index;  // the designator in direction 0 and 1
    int         letter_d0, letter_d1;
  } cases[] = {
      {"09", "09x", 27, 9, 0, 0},
      {"36", "36x", 18, 0, 0, 0},
      {"18L", "18L", 0, 18, 3, 1},
      {"27R", "27R", 9, 27, 1, 3},
  };
  for (const Case& c : cases) {
    vec_apt.clear(), vec_rwy_geo.clear(), apt_lcl_max = -1;
    APT_reset_pass();
    const int apt = new_airport();
    msc.loc_apt_wrl = apt;
    // North from z = 1000 to z = -1000, 40 m wide, no pads: total 2000 m.
    const int r = lay(apt, c.num, 113, 0, 1000, 0, -1000, 40, {113, 113});
    vec_apt[(size_t)apt].rwy[(size_t)r].dis_signs = 1;
    const Feedback      fb = record([] { plot_airports(0, 0); });
    std::vector<Placed> ps = markers(fb);
    const int d0 = MK_SIGN0 + 8 * c.near_index + c.letter_d0, d1 = MK_SIGN0 + 8 * c.far_index + c.letter_d1;
    // Direction 0 (f = 1): the far end, both sides; direction 1 the near end.
    EXPECT_EQ(count(ps, d0), 2) << c.note;
    EXPECT_EQ(count(ps, d1), 2) << c.note;
    for (const Placed& p : ps) {
      if (p.marker == d0) EXPECT_NEAR(p.z, -1000.0f, 0.3f) << c.note;
      if (p.marker == d1) EXPECT_NEAR(p.z, 1000.0f, 0.3f) << c.note;
      if (p.marker == d0 || p.marker == d1) EXPECT_NEAR(std::fabs(p.x), 23.0f, 0.2f) << c.note;
    }
    for (int k = 0; k < 3; k++) EXPECT_EQ(count(ps, MK_DIS1 + k), 4) << c.note << " " << k + 1 << "000 ft";
  }
  // A crossing runway over the 1000 ft sign of direction 1's left side
  // (x = -23, z = 1000 - 304.8) drops it; a crossing taxiway there does not.
  struct Cross {
    const char* note;
    const char* num;
    int         dis1;
  } crosses[] = {{"crossing runway", "27x", 3}, {"crossing taxiway", "xxx", 4}};
  for (const Cross& c : crosses) {
    vec_apt.clear(), vec_rwy_geo.clear(), apt_lcl_max = -1;
    APT_reset_pass();
    const int apt = new_airport();
    msc.loc_apt_wrl = apt;
    const int r = lay(apt, "36x", 113, 0, 1000, 0, -1000, 40, {113, 113});
    vec_apt[(size_t)apt].rwy[(size_t)r].dis_signs = 1;
    lay(apt, c.num, 113, -5, 695.2f, -80, 695.2f, 30, {113, 113});
    const Feedback      fb = record([] { plot_airports(0, 0); });
    std::vector<Placed> ps = markers(fb);
    EXPECT_EQ(count(ps, MK_DIS1), c.dis1) << c.note;
  }
}

// ---------------------------------------------------------------------------
// Beacons and windsocks
// ---------------------------------------------------------------------------

TEST_F(AirportPassGL, BeaconsTowersAndHeads) {
  // Airport 0 beacon within 0.01 degrees of 0, 0; airports 1 and 2 have one.
  const float where[3][2] = {{0.005f, -0.009f}, {33.1f, -119.2f}, {0.0f, 0.02f}};
  for (int i = 0; i < 3; i++) {
    const int a          = new_airport();
    vec_apt[(size_t)a].bcn_lat = where[i][0], vec_apt[(size_t)a].bcn_lon = where[i][1];
    vec_apt[(size_t)a].bcn_xyz[0] = 300.0f * (float)i, vec_apt[(size_t)a].bcn_xyz[1] = kGround;
  }
  skyc.runway_lites_on_priv = 0;
  struct Case {
    float t_s, head_deg;
  } cases[] = {{0.0f, 0.0f}, {2.5f, 100.0f}, {10.0f, 40.0f}, {9.0249f, 0.0f}, {9.0251f, 1.0f}};
  for (const Case& c : cases) {
    mnw.totl_time       = c.t_s;
    std::vector<Placed> ps = markers(record([] { plot_airports(0, 0); }));
    // Index 1 (odd) stands on tower 1, index 2 (even) on tower 2.
    ASSERT_EQ(count(ps, MK_BEACON1), 1);
    ASSERT_EQ(count(ps, MK_BEACON2), 1);
    ASSERT_EQ(count(ps, MK_BEACON3), 2);
    for (const Placed& p : ps) {
      if (p.marker == MK_BEACON1) EXPECT_NEAR(p.x, 300.0f, 0.1f);
      if (p.marker == MK_BEACON2) EXPECT_NEAR(p.x, 600.0f, 0.1f);
      if (p.marker != MK_BEACON3) continue;
      // Heading h turns the nose from -z toward +x: (sin h, -cos h).
      const float h = c.head_deg * 0.01745329252f;
      EXPECT_NEAR(p.fx, std::sin(h), 0.02f) << c.t_s;
      EXPECT_NEAR(p.fz, -std::cos(h), 0.02f) << c.t_s;
    }
  }
}

TEST_F(AirportPassGL, BeaconLightByType) {
  const int a                = new_airport();  // vec_apt index 0: P = totl_time
  vec_apt[(size_t)a].bcn_lat = 33.0f;
  struct Case {
    int   typ;
    float t_s;
    int   puff2;
    float r, g, b, alpha;  // before the fixed brightness factor
  } cases[] = {
      {0, 0.785398f, 0, 1, 1, 1, 0.5f},   // s1 = 0.71: white, s1^2
      {0, 3.926991f, 0, 0, 1, 0, 0.5f},   // s1 = -0.71: green
      {1, 3.926991f, 0, 0, 1, 0, 0.5f},   // any other type: the default
      {2, 3.926991f, 0, 1, 1, 0, 0.5f},   // yellow
      {2, 0.785398f, 0, 1, 1, 1, 0.5f},
      {3, 3.926991f, 0, 1, 1, 0, 1.0f},   // s2 = sin(5 pi / 2) = 1: yellow, s2^2
      {3, 5.497787f, 0, 0, 1, 0, 1.0f},   // s1 < 0, s2 = sin(7 pi / 2) = -1: green
      {4, 0.785398f, 0, 1, 1, 1, 1.0f},   // two flashes: s2^2
      {4, 3.926991f, 0, 0, 1, 0, 0.5f},
      {5, 3.926991f, 1, 1, 1, 1, 1.0f},
      {5, 0.785398f, 0, 1, 1, 1, 0.0f},
  };
  float factor = -1;  // the fixed brightness factor, one for every beacon
  for (const Case& c : cases) {
    vec_apt[(size_t)a].bcn_typ = (uint8_t)c.typ;
    mnw.totl_time = c.t_s, mnw.puff2 = c.puff2;
    const Feedback fb = record([] { plot_airports(0, 0); });
    // The tower's and the head's two points each, then the light.
    std::vector<Placed> ps = markers(fb);
    ASSERT_EQ(fb.points, (int)(2 * ps.size()) + 1) << c.typ << " at " << c.t_s;
    const FeedbackVertex& v = fb.vertices.back();
    EXPECT_NEAR(v.r, c.r, 1e-3f) << c.typ << " at " << c.t_s;
    EXPECT_NEAR(v.g, c.g, 1e-3f) << c.typ << " at " << c.t_s;
    EXPECT_NEAR(v.b, c.b, 1e-3f) << c.typ << " at " << c.t_s;
    if (c.alpha == 0.0f) {
      EXPECT_EQ(v.a, 0.0f);
      continue;
    }
    const float f = v.a / c.alpha;
    EXPECT_TRUE(f >= 0.5f && f <= 1.0f) << f;
    if (factor < 0) factor = f;
    EXPECT_NEAR(f, factor, 2e-3f) << c.typ << " at " << c.t_s;
    float x, y, z;
    world(v, &x, &y, &z);
    EXPECT_NEAR(y, 17.5f, 0.1f);  // 17.5 m above the beacon
  }
  // Lights off: no beacon light, the towers still stand.
  skyc.runway_lites_on_priv = 0;
  const Feedback fb         = record([] { plot_airports(0, 0); });
  EXPECT_EQ(fb.points, (int)(2 * markers(fb).size()));
}

TEST_F(AirportPassGL, WindsockCalmAndInAStrongWind) {
  const int a = new_airport();
  vec_apt[(size_t)a].soc.push_back({});
  vec_apt[(size_t)a].soc[0].soc_xyz[0] = 50, vec_apt[(size_t)a].soc[0].soc_xyz[1] = kGround;
  skyc.runway_lites_on_priv = 0;  // socks stand whatever the lights
  struct Case {
    float spd_msc, dir_deg, pitch_deg;
  } cases[] = {{0, 0, 0}, {0, 90, 0}, {5, 90, -45}, {10, 270, -90}, {30, 180, -90}};
  mnw.totl_time = 0;  // no swing at t = 0
  for (const Case& c : cases) {
    wind.final_spd_msc = c.spd_msc, wind.final_dir_true = c.dir_deg;
    std::vector<Placed> ps = markers(record([] { plot_airports(0, 0); }));
    ASSERT_EQ(count(ps, MK_POLE), 1);
    ASSERT_EQ(count(ps, MK_SOCK), 1);
    for (const Placed& p : ps) {
      if (p.marker != MK_SOCK) continue;
      EXPECT_NEAR(p.y, kGround + 3.5f, 0.05f);
      const float h = c.dir_deg * 0.01745329252f, th = c.pitch_deg * 0.01745329252f;
      EXPECT_NEAR(p.fy, std::sin(th), 0.02f) << c.spd_msc;
      EXPECT_NEAR(p.fx, std::sin(h) * std::cos(th), 0.02f) << c.spd_msc;
      EXPECT_NEAR(p.fz, -std::cos(h) * std::cos(th), 0.02f) << c.spd_msc;
    }
  }
}

// ---------------------------------------------------------------------------
// Glide-path indicators
// ---------------------------------------------------------------------------

// Four units 200 m north of the near end, one set for each end (1078..1081
// seen from end 0, 2078..2081 from end 1); the viewer 2000 m away on the
// approach side at a given angle above them.
TEST_F(AirportPassGL, IndicatorsSectorSlopeAndLightsOff) {
  const int a = new_airport();
  const int r = lay(a, "36x", 113, 0, 1000, 0, -1000, 45, {113, 113});
  vec_rwy_struct&     row = vec_apt[(size_t)a].rwy[(size_t)r];
  vec_rwy_geo_struct& g   = vec_rwy_geo[(size_t)row.geo_ind];
  for (int u = 0; u < 4; u++) g.vec_apt_lit.push_back({(uint16_t)(1078 + u), {-40.0f + 8.0f * (float)u, kGround, 800}});
  for (int u = 0; u < 4; u++) g.vec_apt_lit.push_back({(uint16_t)(2078 + u), {40.0f - 8.0f * (float)u, kGround, -800}});
  struct Case {
    const char* note;
    float       slope, psi_deg, angle_deg;
    int         lights_on;
    const char* colours;  // per unit 78..81 of the end faced: W white, R red; "" none drawn
  } cases[] = {
      {"on the centre line, 2.0", 300.03f, 0, 2.0f, 1, "RRRR"},
      {"3.0", 300.03f, 0, 3.0f, 1, "WWRR"},
      {"4.0", 300.03f, 0, 4.0f, 1, "WWWW"},
      {"lights off: still shown", 300.03f, 0, 3.0f, 0, "WWRR"},
      {"29 degrees off", 300.03f, 29, 3.0f, 1, "WWRR"},
      {"31 degrees off: none", 300.03f, 31, 3.0f, 1, ""},
      {"-31 degrees off: none", 300.03f, -31, 3.0f, 1, ""},
      {"end 1 at 3.0", 300.03f, 180, 3.0f, 1, "WWRR"},
      {"end 1, 151 degrees", 300.03f, 151, 3.0f, 1, "WWRR"},
      {"end 0 of 250.0350 at 3.0: 2.50 degrees", 250.0350f, 0, 3.0f, 1, "WWWW"},
      {"end 0 of 250.0350 at 2.3", 250.0350f, 0, 2.3f, 1, "WRRR"},
      {"end 1 of 250.0350 at 3.0: 3.50 degrees", 250.0350f, 180, 3.0f, 1, "RRRR"},
      {"end 1 of 250.0350 at 3.5", 250.0350f, 180, 3.5f, 1, "WWRR"},
  };
  for (const Case& c : cases) {
    row.slope                 = c.slope;
    skyc.runway_lites_on_priv = c.lights_on;
    const bool end1           = std::fabs(c.psi_deg) > 90;
    // End 0's units look south along +z, end 1's north along -z.
    const float uz   = end1 ? -800.0f : 800.0f;
    ren.view_xyz[0]  = 0;
    ren.view_xyz[2]  = end1 ? uz - 2000.0f : uz + 2000.0f;
    ren.view_xyz[1]  = kGround + 2000.0f * std::tan(c.angle_deg * 0.01745329252f);
    ren.final_psi    = c.psi_deg;
    const Feedback fb = record([] { plot_airports(0, 0); });
    std::string got;
    for (int u = 0; u < 4; u++) {
      const float ux = end1 ? 40.0f - 8.0f * (float)u : -40.0f + 8.0f * (float)u;
      for (const FeedbackVertex& v : fb.vertices) {
        float x, y, z;
        world(v, &x, &y, &z);
        if (std::fabs(x - ux) < 1 && std::fabs(z - uz) < 1) got += v.g > 0.5f ? 'W' : 'R';
      }
    }
    EXPECT_EQ(got, c.colours) << c.note;
  }
}

// ---------------------------------------------------------------------------
// Rebuilds and modes
// ---------------------------------------------------------------------------

TEST_F(AirportPassGL, EachRebuildKeyRecompilesAllLists) {
  new_airport();
  new_airport();
  lay(0, "36x", 113, 0, 500, 0, -500, 30, {113, 113});
  lay(1, "09x", 113, 500, 0, -500, 0, 30, {113, 113});
  struct Case {
    const char* note;
    void (*change)();
  } cases[] = {
      {"planet", [] { env.planet = 1; }},
      {"south edge", [] { env.lat_sou = 41; }},
      {"west edge", [] { env.lon_wes = -101; }},
      {"shadows", [] { ren.shadow_final_tex = 3049; }},
      {"landing-light map", [] { ren.plot_lan_litemap = 1; }},
      {"snow", [] { con.sl_T_cel = -3, atm.rain_set = 0.2f; }},
      {"signs lit", [] { skyc.lite_rat_on_priv = 2.0f; }},
  };
  long before = OGL_lists_compiled();
  plot_airports(0, 0);
  EXPECT_EQ(OGL_lists_compiled() - before, 10) << "the first pass compiles five lists per airport";
  for (const Case& c : cases) {
    before = OGL_lists_compiled();
    plot_airports(0, 0);
    plot_airports(1, 0);
    EXPECT_EQ(OGL_lists_compiled() - before, 0) << "before " << c.note;
    c.change();
    before = OGL_lists_compiled();
    plot_airports(0, 0);
    EXPECT_EQ(OGL_lists_compiled() - before, 10) << c.note;
  }
  // A corner off by a fraction truncates to the same whole degree.
  env.lon_wes = -101.4f;
  before      = OGL_lists_compiled();
  plot_airports(0, 0);
  EXPECT_EQ(OGL_lists_compiled() - before, 0);
}

TEST_F(AirportPassGL, MapAndHitsModesDrawSurfacesAlone) {
  const int seen = new_airport(true), hidden = new_airport(false);
  for (int a : {seen, hidden}) {
    msc.loc_apt_wrl = seen;
    const int r = lay(a, "36x", 113, 300.0f * (float)a, 500, 300.0f * (float)a, -500, 30, {113, 113});
    vec_apt[(size_t)a].rwy[(size_t)r].dis_signs = 1;
    vec_rwy_geo[(size_t)vec_apt[(size_t)a].rwy[(size_t)r].geo_ind].vec_apt_lit.push_back(
        {86, {300.0f * (float)a + 20, kGround, 0}});
    vec_apt[(size_t)a].bcn_lat = 33;
    vec_apt[(size_t)a].soc.push_back({});
  }
  plot_airports(0, 0);  // every list compiled
  // The area the synthetic-vision picture covered: far from both airports,
  // or round the hidden one (the runway's centre at x 300 x its index, z 0).
  const float    hx = 300.0f * (float)hidden;
  const HITS_box far_away{1.0e6f, 1.0e6f, 1.0e6f + 1.0f, 1.0e6f + 1.0f}, round_hidden{hx - 10, -10, hx + 10, 10};
  struct Case {
    const char* note;
    int         map, hits;
    bool        hidden_drawn, signs;
    HITS_box    covered;
  } cases[] = {
      {"world", 0, 0, false, true, far_away},
      {"map: every airport, no signs", 1, 0, true, false, far_away},
      {"highway in the sky: in view alone, no signs", 0, 1, false, false, far_away},
      {"highway in the sky: and the area its picture covers", 0, 1, true, false, round_hidden},
  };
  for (const Case& c : cases) {
    HITS_test_set_box(c.covered);
    const Feedback      fb = record([&] { plot_airports(c.map, c.hits); });
    std::vector<Placed> ps = markers(fb);
    int                 at_hidden = 0, lights = 0;
    for (const FeedbackVertex& v : fb.vertices) {
      float x, y, z;
      world(v, &x, &y, &z);
      at_hidden += std::fabs(x - 300.0f * (float)hidden) < 40;
      lights += v.b < 0.999f && std::fabs(x - 20.0f) < 0.5f;
    }
    EXPECT_EQ(at_hidden > 0, c.hidden_drawn) << c.note;
    const bool world_view = !c.map && !c.hits;
    EXPECT_EQ(count(ps, MK_BEACON3), world_view ? 1 : 0) << c.note;
    EXPECT_EQ(count(ps, MK_SOCK), world_view ? 1 : 0) << c.note;
    EXPECT_EQ(lights, world_view ? 1 : 0) << c.note;
    EXPECT_EQ(count(ps, MK_DIS1) > 0, c.signs) << c.note;
    EXPECT_GT(fb.polygons, 0) << c.note << ": the runways";
    if (c.map) EXPECT_FALSE(glIsEnabled(GL_FOG)) << c.note;
  }
  HITS_test_reset();
}

// Once the lists are ready, a pass of each kind allocates nothing and
// compiles nothing: the world view with a beacon, a windsock and lights (as
// points and as quads), the map and the highway-in-the-sky view.
TEST_F(AirportPassGL, ReadyPassesAllocateAndCompileNothing) {
  const int a = new_airport();
  msc.loc_apt_wrl = a;
  const int r = lay(a, "36x", 113, 0, 500, 0, -500, 30, {9, 23, 113, 113, 23, 9}, 1);
  vec_apt[(size_t)a].rwy[(size_t)r].dis_signs = 1;
  for (int code : {86, 1078, 1082, 1083, 2086}) vec_rwy_geo[0].vec_apt_lit.push_back({(uint16_t)code, {20, kGround, 0}});
  lay(a, "xxx", 128, 100, 500, 100, -500, 30, {128, 128});
  vec_apt[(size_t)a].bcn_lat = 33;
  vec_apt[(size_t)a].soc.push_back({});
  mnw.puff2 = 1;
  // One round of each kind first: the software renderer allocates its own
  // state the first time it meets each drawing state.
  auto round = [] {
    for (int texlites = 0; texlites < 2; texlites++) {
      stg.draw_texlites = texlites;
      plot_airports(0, 0);
      plot_airports(1, 0);
      plot_airports(0, 1);
    }
  };
  round();
  const long    lists  = OGL_lists_compiled();
  const int64_t before = test_alloc_count();
  round();
  const int64_t after = test_alloc_count();
  if (before >= 0) EXPECT_EQ(after - before, 0);  // the sanitizer builds count none
  EXPECT_EQ(OGL_lists_compiled(), lists);
}
