// Where the viewer stands and looks in each view, frame by frame, over flat
// land with two airports; and the view and zoom commands, called directly
// and through the menu dispatcher and the key handler.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/terrain_query.h"
#include "nav/io_apt_nav.h"
#include "pluginhost/TolvPluginSeams.h"
#include "render/zoom.h"
#include "scenery/hl_least_scenery.h"
#include "shell/EVENT.h"
#include "shell/MENUS.h"
#include "shell/hl_mnw.h"
#include "support/test_support.h"

namespace view_placement_test {

constexpr double PI  = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;
constexpr float  DT  = 0.02f;  // mnw.prd_FM of these tests: 50 frames a second

// The airports of these tests: 0 with a tower 0.01 degrees north-east of the
// region's corner point, 1 with only a start location.
constexpr float TWR_LAT = 41.01f, TWR_LON = -98.49f, TWR_HGT = 30.0f;

class ViewPlacement : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    set_planet_specs(0);
    init_randrat();
    zoom = zoom_class{};
    zoom_test_reset_statics();
    TolvP_test_bind_camera_hook(nullptr);
    flat_ground_lay(40, -100, 0.0f, 0);  // land at sea level
    vec_apt.assign(2, vec_apt_struct{});
    vec_apt[0].twr_lat = TWR_LAT, vec_apt[0].twr_lon = TWR_LON, vec_apt[0].twr_hgt = TWR_HGT;
    vec_apt[1].sta.push_back({41.0f, -98.51f, 0.0f, "Default"});
    msc.loc_apt_wrl  = 0;
    mnw.prd_FM       = DT;
    mnw.prd_UI       = DT;
    mnw.miss_time    = 10.0f;
    mnw.totl_time    = 100.0f;
    mnw.x_res_now    = 1024;
    mnw.y_res_now    = 768;
    mnw.xy_scale_coc = 1.0f;
    ren.FOV          = 45.0f;
    ren.wpn_to_track = -1;
    ren.view_type_act = 1500;
    veh[0].size_tot  = 10.0f;
    veh[0].size_x    = 10.0f;
    fly(0, 100, 0, 0, 0, 0);
  }
  void TearDown() override {
    TolvP_test_bind_camera_hook(nullptr);
    flat_ground_clear();
    vec_apt.clear();
    zoom = zoom_class{};
    zoom_test_reset_statics();
    test_reset_records();
  }
  // The user's aircraft at (x, y, z), pitch, heading, roll in degrees.
  static void fly(double x, double y, double z, float the, float psi, float phi) {
    flt[0].dob_x = x, flt[0].dob_y = y, flt[0].dob_z = z;
    flt[0].the = the, flt[0].psi = psi, flt[0].phi = phi;
    flt[0].sin_the = (float)std::sin(the * DEG), flt[0].cos_the = (float)std::cos(the * DEG);
    flt[0].sin_psi = (float)std::sin(psi * DEG), flt[0].cos_psi = (float)std::cos(psi * DEG);
    flt[0].sin_phi = (float)std::sin(phi * DEG), flt[0].cos_phi = (float)std::cos(phi * DEG);
  }
  static void frames(int n) {
    for (int i = 0; i < n; i++) {
      mnw.totl_time += DT;
      zoom.update_per_frame();
    }
  }
  // The local point of a latitude and longitude at height 0.
  static void local(double lat, double lon, double* x, double* z) {
    double y;
    xdob_xyz_with_latlonel(x, &y, z, lat, lon, 0.0);
  }
};

// ---------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------

// The chase camera 20 m behind: along the heading (north) at 10 m/s, along
// the flight path (east) at 20 m/s, half way at 15 m/s.
TEST_F(ViewPlacement, ChaseBlendsHeadingAndPath) {
  struct Case {
    float speed, bearing_deg;  // the camera sits opposite this bearing
  } cases[] = {{5, 0}, {10, 0}, {15, 45}, {20, 90}, {40, 90}};
  for (const Case& c : cases) {
    SetUp();
    flt[0].V_msc = c.speed, flt[0].h_path = 90.0f, flt[0].v_path = 0.0f;
    zoom.Pcirc_dist = 20.0f;
    zoom.poke_view(1519);
    frames(1500);
    const double b = c.bearing_deg * DEG;
    EXPECT_NEAR(ren.view_xyz[0], -std::sin(b) * 20.0, 0.01) << c.speed;
    EXPECT_NEAR(ren.view_xyz[1], 100.0, 0.01) << c.speed;
    EXPECT_NEAR(ren.view_xyz[2], std::cos(b) * 20.0, 0.01) << c.speed;
    // Looking at the aircraft, give or take the shake of at most 0.2 degrees.
    EXPECT_NEAR(fltwrap(ren.final_psi - c.bearing_deg, -180.0f, 180.0f), 0.0f, 0.25f) << c.speed;
  }
}

// The tower view settles on the tower, the beacon 17.5 m up, the first
// start location 1.8 m up; with none of them, or no local airport, the eye
// stays where it was.
TEST_F(ViewPlacement, TowerPointOfTheLocalAirport) {
  struct Case {
    const char* note;
    int         apt;
    bool        beacon, start;
    float       lat, lon;  // as the airport record holds them
    double      height;    // -1: the old eye point stays
  } cases[] = {
      {"tower", 0, false, false, TWR_LAT, TWR_LON, TWR_HGT},
      {"beacon", 0, true, false, 41.02f, -98.48f, 17.5},
      {"first start location", 1, false, true, 41.0f, -98.51f, 1.8},
      {"no tower, beacon or start", 1, false, false, 0, 0, -1},
      {"no local airport", -1, false, false, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.beacon) {
      vec_apt[0].twr_lat = vec_apt[0].twr_lon = 0.0f;
      vec_apt[0].bcn_lat = 41.02f, vec_apt[0].bcn_lon = -98.48f;
    }
    if (!c.start) vec_apt[1].sta.clear();
    msc.loc_apt_wrl = c.apt;
    ren.view_xyz[0] = 7.0f, ren.view_xyz[1] = 50.0f, ren.view_xyz[2] = -9.0f;
    zoom.poke_view(1516);
    frames(2000);
    if (c.height < 0) {
      EXPECT_FLOAT_EQ(ren.view_xyz[0], 7.0f) << c.note;
      EXPECT_FLOAT_EQ(ren.view_xyz[1], 50.0f) << c.note;
      EXPECT_FLOAT_EQ(ren.view_xyz[2], -9.0f) << c.note;
    } else {
      double x, z;
      local(c.lat, c.lon, &x, &z);
      EXPECT_NEAR(ren.view_xyz[0], x, 0.05) << c.note;
      EXPECT_NEAR(ren.view_xyz[1], c.height, 0.01) << c.note;
      EXPECT_NEAR(ren.view_xyz[2], z, 0.05) << c.note;
    }
    EXPECT_TRUE(std::isfinite(ren.final_psi) && std::isfinite(ren.final_the)) << c.note;
  }
}

// The carrier's island, turned by the ship's roll 10, pitch 5 and heading
// 30 (hand arithmetic: s = 28 cos 10 + 35 sin 10 = 33.652, u = 29.606,
// v = 28.535, w = 13.538; x = s cos 30 - w sin 30 = 22.375, z = w cos 30 +
// s sin 30 = 28.551), at once without smoothing, when the ship is no
// farther than the tower; a tie goes to the carrier.
TEST_F(ViewPlacement, TowerViewOnTheCarrierIsland) {
  double tx, tz;
  local(TWR_LAT, TWR_LON, &tx, &tz);
  struct Case {
    const char* note;
    float       bx, bz;
    bool        island;
  } cases[] = {
      {"carrier nearer", 500.0f, 300.0f, true},
      {"carrier as far as the tower", (float)-tx, (float)-tz, true},
      {"carrier farther", (float)(-1.5 * tx), (float)(-1.5 * tz), false},
  };
  for (const Case& c : cases) {
    SetUp();
    fly(0, 100, 0, 0, 0, 0);
    stg.draw_boats     = 1;
    env.boat_x[0]      = c.bx, env.boat_y[0] = 0.0f, env.boat_z[0] = c.bz;
    env.boat_phi[0]    = 10.0f, env.boat_the[0] = 5.0f, env.boat_psi[0] = 30.0f;
    zoom.poke_view(1516);
    frames(1);
    if (c.island) {
      EXPECT_NEAR(ren.view_xyz[0], c.bx + 22.3745, 0.01) << c.note;
      EXPECT_NEAR(ren.view_xyz[1], 28.5347, 0.01) << c.note;
      EXPECT_NEAR(ren.view_xyz[2], c.bz + 28.5508, 0.01) << c.note;
    } else {
      // One frame of approach to the tower from where the eye was (0, 0, 0).
      EXPECT_NEAR(ren.view_xyz[0], DT * tx, 0.01) << c.note;
    }
  }
}

// An orbit camera pitched down below the aircraft is lifted to 1.7 m over
// the ground and keeps looking at the aircraft.
TEST_F(ViewPlacement, OrbitBelowGroundIsLiftedAndStillAimed) {
  fly(0, 3, 0, 0, 0, 0);
  zoom.Pcirc_dist = 30.0f;
  zoom.poke_view(1520);
  zoom.Pcirc_the_rad = -0.4f, zoom.Pcirc_psi_rad = 0.0f;
  frames(1500);
  EXPECT_NEAR(ren.view_xyz[1], 1.7f, 1e-3);
  const double dy = ren.view_xyz[1] - 3.0, dh = std::hypot(ren.view_xyz[0], ren.view_xyz[2]);
  EXPECT_NEAR(ren.final_the, -std::atan2(dy, dh) / DEG, 0.25);
  EXPECT_NEAR(dh, 30.0 * std::cos(0.4), 0.05);
}

// Over the top: a pitch of 100 is shown as 80 looking the other way, upside
// down (heading + 180, roll 180 - r).
TEST_F(ViewPlacement, PitchPastTheVertical) {
  fly(0, 100, 0, 100.0f, 30.0f, 20.0f);
  frames(1);
  EXPECT_NEAR(ren.final_the, 80.0f, 1e-3);
  EXPECT_NEAR(ren.final_psi, 210.0f, 1e-3);
  EXPECT_NEAR(ren.final_phi, 160.0f, 1e-3);
}

// The free camera takes the pilot's eye on the first frame of a flight and
// then stays while the aircraft flies away.
TEST_F(ViewPlacement, FreeCameraFrozenAfterTheFirstFrame) {
  veh[0].pe_xyz[0] = 0.0f, veh[0].pe_xyz[1] = 1.0f, veh[0].pe_xyz[2] = -3.0f;  // 3 m ahead, 1 m up
  fly(100, 200, 300, 0, 90, 0);  // heading east: ahead is +x
  zoom.poke_view(1542);
  ASSERT_EQ(ren.view_type_act, 1542);
  mnw.miss_time = 0.0f;  // the flight start sets it
  frames(1);
  EXPECT_NEAR(ren.view_xyz[0], 103.0f, 1e-3);
  EXPECT_NEAR(ren.view_xyz[1], 201.0f, 1e-3);
  EXPECT_NEAR(ren.view_xyz[2], 300.0f, 1e-3);
  EXPECT_NEAR(ren.final_psi, 90.0f, 1e-3);
  mnw.miss_time = 1.0f;
  for (int i = 0; i < 200; i++) {
    fly(100 + 50 * i, 200, 300, 0, 90, 0);
    frames(1);
  }
  EXPECT_NEAR(ren.view_xyz[0], 103.0f, 1e-3);
  EXPECT_NEAR(ren.viewer_x, 103.0f, 1e-3);
  EXPECT_NEAR(ren.final_psi, 90.0f, 1e-3);
  EXPECT_EQ(ren.final_phi, 0.0f);
}

// The zoom rises from 1 to 4 by at most 6 prd_FM of itself a frame.
TEST_F(ViewPlacement, ZoomRateLimited) {
  zoom.Preq_zoom = 4.0f;
  float prev     = zoom.Pact_zoom;
  int   n        = 0;
  for (; n < 100 && zoom.Pact_zoom < 4.0f; n++) {
    frames(1);
    EXPECT_LE(zoom.Pact_zoom - prev, 6.0f * DT * prev * 1.0001f) << n;
    EXPECT_GT(zoom.Pact_zoom, prev) << n;
    prev = zoom.Pact_zoom;
  }
  EXPECT_EQ(zoom.Pact_zoom, 4.0f);
  // 1.12^12 = 3.90, 1.12^13 = 4.36: the thirteenth frame reaches 4.
  EXPECT_EQ(n, 13);
}

// A plug-in that takes the camera: its eye, angles and zoom are used as
// written, no shake and no terrain clearance; a zoom of 0 or beyond 50000
// is clamped, a non-finite one leaves the zoom.
struct HookAnswer {
  float x, y, z, the, psi, phi, zoom;
};
HookAnswer s_hook;
int        camera_hook(float* x, float* y, float* z, float* the, float* psi, float* phi, float* zm) {
  *x = s_hook.x, *y = s_hook.y, *z = s_hook.z;
  *the = s_hook.the, *psi = s_hook.psi, *phi = s_hook.phi, *zm = s_hook.zoom;
  return 0;
}

TEST_F(ViewPlacement, CameraHookAnsweringZero) {
  struct Case {
    float zoom_in, zoom_out;
  } cases[] = {{3.0f, 3.0f}, {0.0f, 1.0f}, {-2.0f, 1.0f}, {1e9f, 50000.0f}, {NAN, 2.0f}, {INFINITY, 2.0f}};
  for (const Case& c : cases) {
    SetUp();
    zoom.poke_view(1520);  // an outside view: it would shake and clear the ground
    zoom.Preq_zoom = zoom.Pact_zoom = 2.0f;
    s_hook = {10.0f, -5.0f, 20.0f, 12.0f, 345.0f, -7.0f, c.zoom_in};
    TolvP_test_bind_camera_hook(camera_hook);
    frames(30);
    EXPECT_EQ(ren.view_xyz[0], 10.0f);
    EXPECT_EQ(ren.view_xyz[1], -5.0f) << "below the ground, as written";
    EXPECT_EQ(ren.view_xyz[2], 20.0f);
    EXPECT_EQ(ren.final_the, 12.0f);
    EXPECT_EQ(ren.final_psi, 345.0f);
    EXPECT_EQ(ren.final_phi, -7.0f);
    EXPECT_EQ(zoom.Pact_zoom, c.zoom_out) << c.zoom_in;
    const ZoomStatics s = zoom_test_statics();
    EXPECT_TRUE(std::isfinite(s.cv_psi) && std::isfinite(s.cv_the) && std::isfinite(s.cv_phi)) << c.zoom_in;
    EXPECT_TRUE(std::isfinite(mnw.x1_rat) && std::isfinite(mnw.y2_rat)) << c.zoom_in;
  }
}

// The weapon view follows the free-flying weapon of the highest slot.
TEST_F(ViewPlacement, WeaponViewTracksTheHighestSlot) {
  ASSERT_GE(veh[0].wpn.size(), 24u);
  auto arm = [](int i, int type, int free, int mode) {
    veh[0].wpn[i].type = type, veh[0].wpn[i].free_flyer = free, veh[0].wpn[i].action_mode = mode;
  };
  zoom.poke_view(1541);
  frames(1);
  EXPECT_EQ(ren.wpn_to_track, -1) << "none released";
  arm(3, 5, 1, 1);
  arm(7, 5, 1, 1);
  arm(9, 5, 0, 1);   // not a free flyer
  arm(11, 5, 1, 0);  // not released
  arm(12, 0, 1, 1);  // no weapon
  veh[0].wpn[7].x = 500.0f, veh[0].wpn[7].y = 80.0f, veh[0].wpn[7].z = -40.0f;
  frames(1);
  EXPECT_EQ(ren.wpn_to_track, 7);
  arm(23, 5, 1, 1);
  frames(1);
  EXPECT_EQ(ren.wpn_to_track, 23);
  ren.view_type_act = 1520;
  frames(1);
  EXPECT_EQ(ren.wpn_to_track, -1) << "only in the weapon view";
}

// No shake inside; outside at most 0.2 / zoom degrees of heading and pitch
// and 0.1 / zoom of roll, also after 60 hours of run (the noise grid's index
// passes the int range after about 51 hours).
TEST_F(ViewPlacement, CameraShake) {
  frames(50);
  ZoomStatics s = zoom_test_statics();
  EXPECT_EQ(s.cv_psi, 0.0f);
  EXPECT_EQ(ren.final_psi, 0.0f);
  EXPECT_EQ(ren.final_the, 0.0f);
  for (float z : {1.0f, 2.0f, 8.0f})
    for (double start_h : {0.0, 60.0}) {
      SetUp();
      mnw.totl_time = (float)(start_h * 3600.0);
      zoom.poke_view(1520);
      zoom.Preq_zoom = zoom.Pact_zoom = z;
      float most[3] = {0, 0, 0};
      for (int i = 0; i < 3000; i++) {
        frames(1);
        s = zoom_test_statics();
        most[0] = std::fmax(most[0], std::fabs(s.cv_psi));
        most[1] = std::fmax(most[1], std::fabs(s.cv_the));
        most[2] = std::fmax(most[2], std::fabs(s.cv_phi));
      }
      const std::string at = "zoom " + std::to_string(z) + " at " + std::to_string(start_h) + " h";
      EXPECT_LE(most[0], 0.2f / z) << at;
      EXPECT_LE(most[1], 0.2f / z) << at;
      EXPECT_LE(most[2], 0.1f / z) << at;
      EXPECT_GT(most[0], 0.01f / z) << at << ": it shakes";
    }
}

// The frustum ratios: FOV 45 gives -+tan 22.5 = 0.414214; a dome projection
// shifts both x ratios by 0.5 (1024 - 768) / 1024 = 0.125; an unusable field
// of view is taken as 45.
TEST_F(ViewPlacement, FrustumRatios) {
  struct Case {
    float fov;
    int   elum;
    float x1, x2;
  } cases[] = {
      {45.0f, 0, -0.414214f, 0.414214f},  {45.0f, 1, -0.289214f, 0.539214f}, {90.0f, 0, -1.0f, 1.0f},
      {NAN, 0, -0.414214f, 0.414214f},    {0.0f, 0, -0.414214f, 0.414214f},  {-5.0f, 0, -0.414214f, 0.414214f},
      {180.0f, 0, -0.414214f, 0.414214f}, {INFINITY, 0, -0.414214f, 0.414214f},
  };
  for (const Case& c : cases) {
    SetUp();
    ren.FOV = c.fov, ren.elum_renders = c.elum;
    zoom.poke_view(1520);  // outside: the centre row is the window's middle
    frames(1);
    EXPECT_NEAR(mnw.x1_rat, c.x1, 1e-5) << c.fov << " " << c.elum;
    EXPECT_NEAR(mnw.x2_rat, c.x2, 1e-5) << c.fov << " " << c.elum;
    const float t = c.fov == 90.0f ? 1.0f : 0.414214f;
    EXPECT_NEAR(mnw.y1_rat, -t, 1e-5) << c.fov;
    EXPECT_NEAR(mnw.y2_rat, t, 1e-5) << c.fov;
  }
  // Inside, the centre row is the panel's view centre: row 480 of 768 from
  // the bottom with the panel scrolled by 96 gives c = 384.
  SetUp();
  veh[0].HUD_ctr_y[0] = 480.0f;
  zoom.Pscroll_pix    = 96.0f;
  zoom.Pscroll_mode   = 3;  // no stop: the scroll stays
  frames(1);
  EXPECT_NEAR(mnw.y1_rat, -0.414214f, 1e-5);
  veh[0].HUD_ctr_y[0] = 576.0f;  // c = 480: y1 = -t 960 / 768, y2 = t 576 / 768
  frames(1);
  EXPECT_NEAR(mnw.y1_rat, -0.414214f * 1.25f, 1e-5);
  EXPECT_NEAR(mnw.y2_rat, 0.414214f * 0.75f, 1e-5);
}

// The final angles turn forward (0, 0, -1) and up (0, 1, 0) as the head's
// look, then the view's angles, then the projection's reference turn them:
// rebuilt here from rotation matrices about y (-heading), x (pitch) and z
// (-roll), for random offsets.
struct Mat {
  double m[3][3];
};
Mat mul(const Mat& a, const Mat& b) {
  Mat r{};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++) r.m[i][j] += a.m[i][k] * b.m[k][j];
  return r;
}
Mat attitude(double psi, double the, double phi) {
  const double p = -psi * DEG, t = the * DEG, r = -phi * DEG;
  const Mat    ry = {{{std::cos(p), 0, std::sin(p)}, {0, 1, 0}, {-std::sin(p), 0, std::cos(p)}}};
  const Mat    rx = {{{1, 0, 0}, {0, std::cos(t), -std::sin(t)}, {0, std::sin(t), std::cos(t)}}};
  const Mat    rz = {{{std::cos(r), -std::sin(r), 0}, {std::sin(r), std::cos(r), 0}, {0, 0, 1}}};
  return mul(ry, mul(rx, rz));
}

TEST_F(ViewPlacement, FinalAnglesRebuildTheTurnedVectors) {
  std::mt19937                           gen(60);
  std::uniform_real_distribution<double> ang(-170.0, 170.0), small(-60.0, 60.0);
  for (int n = 0; n < 200; n++) {
    SetUp();
    const float psi = (float)ang(gen), the = (float)small(gen), phi = (float)ang(gen);
    fly(0, 100, 0, the, psi, phi);
    ren.off_lat_deg = (float)small(gen), ren.off_vrt_deg = (float)small(gen) / 2, ren.off_phi_deg = (float)small(gen);
    ren.elum_ref_psi = (float)small(gen), ren.elum_ref_the = (float)small(gen) / 3, ren.elum_ref_phi = (float)small(gen);
    frames(1);
    const Mat all = mul(attitude(ren.elum_ref_psi, ren.elum_ref_the, ren.elum_ref_phi),
                        mul(attitude(psi, the, phi), attitude(ren.off_lat_deg, ren.off_vrt_deg, ren.off_phi_deg)));
    const Mat fin = attitude(ren.final_psi, ren.final_the, ren.final_phi);
    // Columns 2 (negated: forward) and 1 (up) of both turns agree.
    for (int i = 0; i < 3; i++) {
      EXPECT_NEAR(fin.m[i][2], all.m[i][2], 2e-4) << n << " forward " << i;
      EXPECT_NEAR(fin.m[i][1], all.m[i][1], 2e-4) << n << " up " << i;
    }
    EXPECT_GE(ren.final_psi, 0.0f);
    EXPECT_LE(ren.final_psi, 360.0f);
    EXPECT_NEAR(ren.sin_final_psi, std::sin(ren.final_psi * DEG), 1e-6);
  }
}

// The panel scroll and the look-down move with k = 4 prd_FM a frame.
TEST_F(ViewPlacement, ScrollAndLookDownSmoothing) {
  zoom.Pscroll_UP[0] = 200.0f, zoom.Pscroll_CTR[0] = 100.0f, zoom.Pscroll_DN[0] = 0.0f;
  zoom.Pscroll_mode = 0, zoom.Pscroll_pix = 100.0f;
  zoom.Preq_lookdown = -10.0f;
  frames(1);
  EXPECT_NEAR(zoom.Pscroll_pix, 108.0f, 1e-4);  // 100 + 0.08 (200 - 100)
  EXPECT_NEAR(zoom.Pact_lookdown, -0.8f, 1e-5);
  // The look-down tilts the inside view: one frame's -0.8 degrees.
  EXPECT_NEAR(ren.cockpit_the, 0.0f, 1e-6) << "the frame's look-down was taken before it moved";
  frames(1);
  EXPECT_NEAR(ren.cockpit_the, -0.8f, 1e-5);
}

// The scroll follows the stops of the view's panel image: a turned view
// without its own image takes the forward image's stops only while the
// cockpit object is drawn, else its own.
TEST_F(ViewPlacement, ScrollStopOfATurnedViewWithoutItsImage) {
  for (int i = 0; i < 9; i++) ren.view_bmp_avail[i] = i != 7, zoom.Pscroll_CTR[i] = 10.0f * i;
  veh[0].cockpit_M_inn = 3;
  for (int& k : veh[0].plot_OBJ7_cock) k = 1;
  veh[0].plot_OBJ7_cock_exact_fwd = 1;
  zoom.Pscroll_mode = 1, zoom.Pscroll_pix = 100.0f;
  ren.view_type_act = 1505;  // image 7, not loaded
  frames(1);
  EXPECT_NEAR(zoom.Pscroll_pix, 100.0f * (1 - 4 * DT), 1e-4) << "the forward image's stop 0";
  veh[0].cockpit_M_inn = -1;  // no cockpit object: its own image's stop, 70
  zoom.Pscroll_pix     = 100.0f;
  frames(1);
  EXPECT_NEAR(zoom.Pscroll_pix, 100.0f + (70.0f - 100.0f) * 4 * DT, 1e-4);
}

// The chase and orbit cameras never come closer than 1.5 aircraft sizes.
TEST_F(ViewPlacement, CameraDistanceFloor) {
  zoom.Pcirc_dist = 4.0f;
  frames(1);
  EXPECT_EQ(zoom.Pcirc_dist, 15.0f);
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

TEST_F(ViewPlacement, LookDownSteps) {
  const float want[] = {-5, -10, -15, 0, -5};
  for (float w : want) {
    zoom.poke_view(1501);
    EXPECT_EQ(zoom.Preq_lookdown, w);
  }
  EXPECT_EQ(ren.view_type_act, 1500) << "1501 selects no view";
  // Outside (1521 aside) it only clears.
  ren.view_type_act = 1520;
  zoom.poke_view(1501);
  EXPECT_EQ(zoom.Preq_lookdown, 0.0f);
  ren.view_type_act = 1521;
  zoom.poke_view(1501);
  EXPECT_EQ(zoom.Preq_lookdown, -5.0f);
}

TEST_F(ViewPlacement, ViewCodesAndTheirEffects) {
  struct Case {
    const char* note;
    int         from, code, to;
    bool        changes;  // a valid view change: zoom 1, looks off, background renewed
  } cases[] = {
      {"free camera on", 1500, 1542, 1542, true},   {"free camera off", 1542, 1542, 1500, true},
      {"1504 no view", 1511, 1504, 1511, false},    {"1530 no view", 1519, 1530, 1519, false},
      {"1527 no view", 1500, 1527, 1500, false},    {"1541 weapon", 1500, 1541, 1541, true},
      {"1526 linked", 1500, 1526, 1526, true},      {"1505", 1500, 1505, 1505, true},
  };
  for (const Case& c : cases) {
    SetUp();
    ren.view_type_act = c.from;
    zoom.Preq_lookdown = zoom.Pact_lookdown = -10.0f;
    zoom.Preq_zoom = zoom.Pact_zoom = 3.0f;
    ren.mouse_look = ren.joy_look = 1;
    const int calls = MACIBM_test_back_tex_calls();
    zoom.poke_view(c.code);
    EXPECT_EQ(ren.view_type_act, c.to) << c.note;
    EXPECT_EQ(zoom.Preq_lookdown, 0.0f) << c.note;
    EXPECT_EQ(zoom.Pact_lookdown, 0.0f) << c.note;
    EXPECT_EQ(zoom.Pact_zoom, c.changes ? 1.0f : 3.0f) << c.note;
    EXPECT_EQ(ren.mouse_look, c.changes ? 0 : 1) << c.note;
    EXPECT_EQ(MACIBM_test_back_tex_calls() - calls, c.changes ? 1 : 0) << c.note;
  }
}

// The runway view's spot: the nearer end of the nearest runway, 5 m in;
// taxiways do not count, and without a runway the spot keeps x and z and
// goes onto the ground.
TEST_F(ViewPlacement, RunwaySpot) {
  // A 2010 m north-south runway (heading 0) centred 0.01 degrees east of the
  // region's corner point: its ends 1000 m north and south of the centre.
  double cx, cz;
  local(41.0f, -98.49f, &cx, &cz);
  vec_rwy_struct rwy{};
  rwy.lat = 41.0f, rwy.lon = -98.49f, rwy.psi_true = 0.0f, rwy.len = 2010.0f;
  rwy.num_str[0] = '3', rwy.num_str[1] = '6';
  vec_rwy_struct taxi = rwy;
  taxi.num_str[0] = 'x', taxi.lon = -98.495f;
  vec_apt[0].rwy = {taxi, rwy};
  fly(cx, 100, cz - 900, 0, 0, 0);  // near the north end
  zoom.poke_view(1517);
  EXPECT_NEAR(zoom.Pspot_x, cx, 0.01);
  EXPECT_NEAR(zoom.Pspot_z, cz - 1000.0, 0.01);
  EXPECT_NEAR(zoom.Pspot_y, 0.0f, 1e-3);
  fly(cx, 100, cz + 5000, 0, 0, 0);
  zoom.poke_view(1517);
  EXPECT_NEAR(zoom.Pspot_z, cz + 1000.0, 0.01);
  // Only taxiways; then no airport at all.
  for (int apt : {0, -1}) {
    vec_apt[0].rwy = {taxi};
    msc.loc_apt_wrl = apt;
    zoom.Pspot_x = 123.0f, zoom.Pspot_y = 77.0f, zoom.Pspot_z = -456.0f;
    zoom.poke_view(1517);
    EXPECT_EQ(zoom.Pspot_x, 123.0f) << apt;
    EXPECT_EQ(zoom.Pspot_z, -456.0f) << apt;
    EXPECT_NEAR(zoom.Pspot_y, 0.0f, 1e-3) << apt;
  }
  // The camera glides there: k = 4 prd_FM zoom a frame.
  ren.view_xyz[0] = 123.0f, ren.view_xyz[1] = 50.0f, ren.view_xyz[2] = -456.0f;
  frames(1);
  EXPECT_NEAR(ren.view_xyz[1], 50.0f * (1 - 4 * DT), 1e-3);
}

// The 2-D map zoomed out below 1 snaps back to 1 and re-centres; pans are
// 5 % of the region's height over the zoom, a tenth with the shifted keys.
TEST_F(ViewPlacement, TwoDMapZoomAndPan) {
  mnw.top_win = 16, mnw.map_is_3d = 0;
  const float h = env.reg_z2_mtr - env.reg_z1_mtr;
  zoom.Pmap_zoom = 2.0f;
  zoom.poke_zoom(31744);
  EXPECT_NEAR(zoom.Pmap_osx_mtr, 0.05f * h / 2.0f, 0.5f);
  zoom.poke_zoom(50000);
  EXPECT_NEAR(zoom.Pmap_osz_mtr, -0.005f * h / 2.0f, 0.05f);
  zoom.poke_zoom(31745);
  EXPECT_FLOAT_EQ(zoom.Pmap_zoom, 2.1f);
  zoom.Pmap_zoom = 1.02f;
  zoom.poke_zoom(31746);
  EXPECT_EQ(zoom.Pmap_zoom, 1.0f);
  EXPECT_EQ(zoom.Pmap_osx_mtr, 0.0f);
  EXPECT_EQ(zoom.Pmap_osz_mtr, 0.0f);
  for (int i = 0; i < 100; i++) zoom.poke_zoom(31488);
  EXPECT_NEAR(zoom.Pmap_osx_mtr, -0.5f * (env.reg_x2_mtr - env.reg_x1_mtr), 0.5f) << "held at the edge";
}

// The 3-D map turns at w / zoom radians a second, pitch within +-0.49 pi,
// and not below the horizon on the map screens.
TEST_F(ViewPlacement, ThreeDMapTurns) {
  for (int screen : {16, 17}) {
    SetUp();
    mnw.top_win = screen, mnw.map_is_3d = 1;
    zoom.Pmap3_the_rad = 0.1f, zoom.Pmap3_psi_rad = 1.0f;
    zoom.poke_zoom(31488);
    EXPECT_NEAR(zoom.Pmap3_psi_rad, 1.0f + DT, 1e-6);
    zoom.poke_zoom(50003);
    EXPECT_NEAR(zoom.Pmap3_psi_rad, 1.0f + DT - 10 * DT, 1e-6);
    for (int i = 0; i < 500; i++) zoom.poke_zoom(32256);
    EXPECT_NEAR(zoom.Pmap3_the_rad, screen == 17 ? -0.49f * PI : 0.0f, 1e-5) << screen;
    for (int i = 0; i < 500; i++) zoom.poke_zoom(32000);
    EXPECT_NEAR(zoom.Pmap3_the_rad, 0.49f * PI, 1e-5) << screen;
    for (int i = 0; i < 100; i++) zoom.poke_zoom(31745);
    EXPECT_EQ(zoom.Pmap3_zoom, 20.0f);
    zoom.poke_zoom(50005);
    EXPECT_EQ(zoom.Pmap3_zoom, 20.0f) << "the steps-of-ten codes do not zoom it";
  }
}

// Shift-W moves the free camera 1250 m along the view, stopping at the
// region's edge; letters never take it below 1.75 m over the ground.
TEST_F(ViewPlacement, FreeCameraKeys) {
  zoom.poke_view(1542);
  ren.viewer_x = 0.0f, ren.viewer_y = 100.0f, ren.viewer_z = 0.0f;
  ren.sin_final_psi = 0.0f, ren.cos_final_psi = 1.0f;  // looking north (-z)
  ren.sin_final_the = 0.0f, ren.cos_final_the = 1.0f, ren.sin_final_phi = 0.0f, ren.cos_final_phi = 1.0f;
  zoom.poke_zoom('W');
  EXPECT_NEAR(ren.viewer_z, -1250.0f, 1e-3);
  zoom.poke_zoom('d');
  EXPECT_NEAR(ren.viewer_x, 50.0f, 1e-3);
  ren.viewer_z = env.reg_z1_mtr + 100.0f;
  zoom.poke_zoom('W');
  EXPECT_EQ(ren.viewer_z, env.reg_z1_mtr);
  for (int i = 0; i < 5; i++) zoom.poke_zoom('f');
  EXPECT_NEAR(ren.viewer_y, 1.75f, 1e-4);
  ren.viewer_x = 1e9f;
  zoom.poke_zoom('q');  // no move, the clamps still hold
  EXPECT_EQ(ren.viewer_x, env.reg_x2_mtr);
}

// Orbit: 0.4 w radians a second at any distance above 2 mm; zoom in
// shortens the distance by 4 prd_FM, and the placement keeps it at 1.5 sizes.
TEST_F(ViewPlacement, OrbitCommands) {
  zoom.poke_view(1519);
  zoom.Pcirc_dist = 40.0f;
  zoom.poke_zoom(32256);
  EXPECT_NEAR(zoom.Pcirc_the_rad, 0.4f * DT, 1e-6);
  zoom.poke_zoom(50000);
  EXPECT_NEAR(zoom.Pcirc_the_rad, 0.4f * DT * 11, 1e-6);
  zoom.poke_zoom(31744);
  EXPECT_NEAR(zoom.Pcirc_psi_rad, 2 * PI - 0.4f * DT, 1e-5) << "wrapped into 0 .. 2 pi";
  zoom.poke_zoom(31745);
  EXPECT_NEAR(zoom.Pcirc_dist, 40.0f * (1 - 4 * DT), 1e-4);
  zoom.poke_zoom(50004);
  EXPECT_NEAR(zoom.Pcirc_dist, 40.0f * (1 - 4 * DT), 1e-4) << "50004 does nothing here";
  zoom.Pcirc_dist = 12.0f;
  zoom.poke_zoom(31745);
  frames(1);
  EXPECT_EQ(zoom.Pcirc_dist, 15.0f);
}

// Plain views: zoom by 1.5 and 0.75, the arrows step the panel's scroll stop.
TEST_F(ViewPlacement, PlainViewCommands) {
  zoom.Pscroll_mode = 1;
  zoom.poke_zoom(31745);
  EXPECT_EQ(zoom.Preq_zoom, 1.5f);
  zoom.poke_zoom(50005);
  EXPECT_EQ(zoom.Preq_zoom, 1.125f);
  zoom.poke_zoom(32256);
  EXPECT_EQ(zoom.Pscroll_mode, 0);
  zoom.poke_zoom(32256);
  EXPECT_EQ(zoom.Pscroll_mode, 0);
  zoom.poke_zoom(50002);
  EXPECT_EQ(zoom.Pscroll_mode, 0) << "only the plain arrow scrolls";
  for (int i = 0; i < 3; i++) zoom.poke_zoom(32000);
  EXPECT_EQ(zoom.Pscroll_mode, 2);
  ren.view_type_act = 1514;
  zoom.poke_zoom(32256);
  EXPECT_EQ(zoom.Pscroll_mode, 2) << "not in the down view";
  // On another screen nothing happens.
  mnw.top_win = 3;
  zoom.poke_zoom(31745);
  EXPECT_EQ(zoom.Preq_zoom, 1.125f);
}

// The same commands through the menu dispatcher and the key handler.
TEST_F(ViewPlacement, DispatcherAndKeyHandler) {
  // Menu: 1502/1503 scroll, 1528/1529 zoom, view ids select views.
  zoom.Pscroll_mode = 1;
  APP_handlemenu(1502);
  EXPECT_EQ(zoom.Pscroll_mode, 0);
  APP_handlemenu(1503);
  EXPECT_EQ(zoom.Pscroll_mode, 1);
  APP_handlemenu(1528);
  EXPECT_EQ(zoom.Preq_zoom, 1.5f);
  APP_handlemenu(1529);
  EXPECT_EQ(zoom.Preq_zoom, 1.125f);
  for (int i = 0; i < 4; i++) APP_handlemenu(1501);
  EXPECT_EQ(zoom.Preq_lookdown, 0.0f);
  APP_handlemenu(1501);
  EXPECT_EQ(zoom.Preq_lookdown, -5.0f);
  // 1531: mouse look on from off, always the forward view.
  ren.view_type_act = 1519;
  ren.mouse_look    = 0;
  APP_handlemenu(1531);
  EXPECT_EQ(ren.view_type_act, 1500);
  EXPECT_EQ(ren.mouse_look, 1);
  APP_handlemenu(1531);
  EXPECT_EQ(ren.mouse_look, 0);
  APP_handlemenu(1542);
  EXPECT_EQ(ren.view_type_act, 1542);
  APP_handlemenu(1542);
  EXPECT_EQ(ren.view_type_act, 1500);

  // Keys: the arrows (kind 1) and the zoom slots 92, 93.
  APP_handlemenu(1520);
  const float before = zoom.Pcirc_the_rad;
  APP_handlekey(1, 0x7E00);
  EXPECT_NEAR(zoom.Pcirc_the_rad, fltwrap(before, -PI, PI) + 0.4f * DT, 1e-5);
  mnw.key[92] = '+', mnw.key[93] = '-';
  zoom.Pcirc_dist = 40.0f;
  APP_handlekey(0, '+');
  EXPECT_NEAR(zoom.Pcirc_dist, 40.0f * (1 - 4 * DT), 1e-4);
  APP_handlekey(0, '-');
  EXPECT_NEAR(zoom.Pcirc_dist, 40.0f * (1 - 4 * DT) * (1 + 4 * DT), 1e-4);
  // In the free camera a typed letter moves it.
  APP_handlemenu(1542);
  ren.viewer_x = 0.0f, ren.viewer_y = 100.0f, ren.viewer_z = 0.0f;
  ren.sin_final_psi = 0.0f, ren.cos_final_psi = 1.0f, ren.sin_final_the = 0.0f, ren.cos_final_the = 1.0f;
  ren.sin_final_phi = 0.0f, ren.cos_final_phi = 1.0f;
  APP_handlekey(0, 'w');
  EXPECT_NEAR(ren.viewer_z, -50.0f, 1e-3);
}

// ---------------------------------------------------------------------------
// Off the heap
// ---------------------------------------------------------------------------

TEST_F(ViewPlacement, NoHeapAllocation) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "no allocation counter under the sanitizers";
  const int views[] = {1500, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513, 1514, 1515, 1516,
                       1517, 1518, 1519, 1520, 1521, 1522, 1523, 1524, 1525, 1526, 1541, 1542};
  const int codes[] = {31488, 31744, 32256, 32000, 31745, 31746, 50000, 50001, 50002, 50003, 50004, 50005, 'W', 's'};
  stg.draw_boats = 1;
  veh[0].wpn[5].type = 5, veh[0].wpn[5].free_flyer = 1, veh[0].wpn[5].action_mode = 1;
  ren.FOV = NAN;  // the log line once
  zoom.update_per_frame();
  const int64_t before = test_alloc_count();
  for (int v : views) {
    zoom.poke_view(v);
    if (ren.view_type_act != v) zoom.poke_view(v);
    for (int i = 0; i < 1000; i++) {
      mnw.totl_time += DT;
      zoom.update_per_frame();
      zoom.poke_zoom(codes[i % (sizeof codes / sizeof codes[0])]);
    }
  }
  EXPECT_EQ(test_alloc_count() - before, 0);
}

}  // namespace view_placement_test
