// The demo area in the running program: a start in a copy of the app folder
// with the generated tiles, on an offscreen window, in this process.
// ctest: one process per test (each test starts the whole program); the
// cases also pass in any order in one process.

#include <gtest/gtest.h>

#include <set>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "core/terrain_query.h"
#include "demo_area_start.h"
#include "demo_region.h"
#include "nav/1_airports.h"
#include "nav/1_map.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "pluginhost/TolvPluginSeams.h"
#include "platform/sys_gl.h"
#include "platform/sys_window.h"
#include "render/1_terrain.h"
#include "render/HLCamera.h"
#include "render/zoom.h"
#include "scenery/INITNAV.h"
#include "shell/EVENT.h"
#include "shell/HL_GRAPH.h"
#include "shell/SIM_MAIN.h"
#include "shell/hl_mnw.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;


// Elevation (m above the sphere) of the ground the program finds under a
// point, through the scenery slot; the ground's normal too. The point is
// taken at about the ground's height: x and z of one latitude and longitude
// move with the elevation (by 15 m at 2,000 m, 50 km out).
double ground_ele(double lat, double lon, float nrm[3] = nullptr, double near_ele = 0.0) {
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, near_ele);
  const float gy = return_terrain_y((float)x, (float)z, TERRAIN_SLOT_SCENERY);
  if (nrm)
    for (int k = 0; k < 3; ++k) nrm[k] = env.terrain_nrm[k];
  double la, lo, ele;
  xdob_latlonel_with_xyz(&la, &lo, &ele, x, gy, z);
  return ele;
}

// Degrees between a ground normal and the local vertical at a point.
double tilt_deg(double lat, double lon, double ele, const float nrm[3]) {
  double x0, y0, z0, x1, y1, z1;
  xdob_xyz_with_latlonel(&x0, &y0, &z0, lat, lon, ele);
  xdob_xyz_with_latlonel(&x1, &y1, &z1, lat, lon, ele + 1.0);
  const double d = (x1 - x0) * nrm[0] + (y1 - y0) * nrm[1] + (z1 - z0) * nrm[2];
  const double n = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
  return std::acos(std::min(1.0, d / n)) * 180.0 / kPi;
}

// KSBD's runway strip every 50 m along and across, and every other
// airport of the region at its first runway's centre. With the user's flattening on, the loader puts each vertex of an airport's
// area at the height the airport's elevation has where (x, e, z) lies, which
// is the elevation itself near the region's centre and up to about a metre
// above it 150 km out; the terrain as made is then only checked to be level.
// The airports whose flattened ground (box and 2 km round it) meets that
// of an airport of another elevation: there the generator's higher one
// wins and the loader flattens each to its own, so neither answer is the
// other's (real fields a few kilometres apart).
std::set<std::string> overlapping_airports(const demo::World& w) {
  std::set<std::string> ids;
  for (size_t i = 0; i < w.airports.size(); ++i)
    for (size_t j = i + 1; j < w.airports.size(); ++j) {
      const demo::Airport &a = w.airports[i], &b = w.airports[j];
      if (a.ele_m == b.ele_m) continue;
      if (a.x0 - 4.0 < b.x1 && b.x0 - 4.0 < a.x1 && a.y0 - 4.0 < b.y1 && b.y0 - 4.0 < a.y1) ids.insert(a.id), ids.insert(b.id);
    }
  return ids;
}

void expect_airports_flat(bool loader_flattens, const std::set<std::string>& overlapping) {
  const double psi = ksbd::rwy_psi * kPi / 180.0, len = ksbd::rwy_len_ft * 0.3048, wid = ksbd::rwy_wid_ft * 0.3048;
  const double m_lat = 110.95e3, m_lon = 111.32e3 * std::cos(ksbd::lat * kPi / 180.0);
  for (double a = -len / 2; a <= len / 2; a += 50.0)
    for (double c = -wid / 2 + 0.5; c <= wid / 2; c += 50.0) {
      const double lat = ksbd::lat + (a * std::cos(psi) - c * std::sin(psi)) / m_lat;
      const double lon = ksbd::lon + (a * std::sin(psi) + c * std::cos(psi)) / m_lon;
      float        nrm[3];
      const double ele = ground_ele(lat, lon, nrm, ksbd::elev_ft * 0.3048);
      ASSERT_NEAR(ele, ksbd::elev_ft * 0.3048, 0.1) << a << " " << c;
      ASSERT_LT(tilt_deg(lat, lon, ele, nrm), 0.1) << a << " " << c;
    }
  int seen = 0;
  for (int i = 0; i <= apt_lcl_max; ++i) {
    const vec_apt_struct& ap = vec_apt[(size_t)apt_lcl_to_wrl[i]];
    if (ap.apt_type != 1 || ap.rwy.empty()) continue;
    const double lat = ap.rwy[0].lat, lon = ap.rwy[0].lon;
    if (lat < 33 || lat >= 35 || lon < -119 || lon >= -116) continue;
    if (overlapping.count(std::string(ap.apt_id, strnlen(ap.apt_id, 4)))) continue;
    float        nrm[3];
    const double ele = ground_ele(lat, lon, nrm, ap.ele_mtrs);
    if (loader_flattens) {
      EXPECT_NEAR(ele, ap.ele_mtrs, 1.5) << ap.apt_id;
      // Level: 300 m each way along the runway's heading.
      const double psi_r = ap.rwy[0].psi_true * kPi / 180.0;
      for (double a : {-300.0, 300.0})
        EXPECT_NEAR(ground_ele(lat + a * std::cos(psi_r) / m_lat, lon + a * std::sin(psi_r) / m_lon, nullptr, ele), ele, 0.1)
            << ap.apt_id;
    } else {
      EXPECT_NEAR(ele, ap.ele_mtrs, 0.1) << ap.apt_id;
      EXPECT_LT(tilt_deg(lat, lon, ele, nrm), 0.1) << ap.apt_id;
    }
    ++seen;
  }
  EXPECT_GE(seen, 3);
}

}  // namespace

// No default tile in the region; every airport flat at its elevation with
// the user's flattening on and off; the aircraft on KSBD's runway at the
// field's elevation.
TEST(DemoArea, FirstRegionIsTheGeneratedTerrainFlatAtTheAirports) {
  AppFolder app(AppFolder::DEMO_TILES);
  ASSERT_TRUE(app.ok());
  start_with_demo_tiles(app);
  for (int lon_os = 0; lon_os < 3; ++lon_os)
    for (int lat_os = 0; lat_os < 2; ++lat_os) {
      const xdeg_struct& t      = xdeg[lon_os][lat_os];
      bool               land   = false;
      for (const xlay_struct& l : t.tex_layers) land |= l.plane_tex_ref != 128;
      EXPECT_TRUE(land) << "slot " << lon_os << "," << lat_os << " holds the default water tile";
    }
  const std::string err = test_read_file(app.file("Error.out"));
  EXPECT_EQ(err.find("DSF load failed"), std::string::npos) << err;
  EXPECT_EQ(err.find("Failed to find resource"), std::string::npos) << err;

  const flt_struct& f = flt[0];
  EXPECT_NEAR(f.dob_ele - veh[0].h_eqlbm, ksbd::elev_ft * 0.3048, 1.0);
  EXPECT_FALSE(terrain_is_wet((float)f.dob_x, (float)f.dob_z, TERRAIN_SLOT_USER));

  demo::World w = demo::default_world();
  std::string error;
  const std::vector<vec_apt_struct> kept = vec_apt;
  ASSERT_TRUE(demo::load_airports(app.path(), w, &error)) << error;
  vec_apt = kept;
  const std::set<std::string> overlapping = overlapping_airports(w);
  const int flat = stg.flat_airports;
  expect_airports_flat(flat != 0, overlapping);
  stg.flat_airports = !flat;
  load_region(1);
  expect_airports_flat(flat == 0, overlapping);
  stg.flat_airports = flat;
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
}

// The program's ground is the generator's mesh: heights and water at 10,000
// points over the region less a 2,500 m margin, seams included; ships on
// the sea, a fire site found.
TEST(DemoArea, GroundAndWaterAreTheGeneratorsMesh) {
  AppFolder app(AppFolder::DEMO_TILES);
  ASSERT_TRUE(app.ok());
  start_with_demo_tiles(app);
  demo::World w = demo::default_world();
  std::string error;
  const std::vector<vec_apt_struct> kept = vec_apt;
  ASSERT_TRUE(demo::load_airports(app.path(), w, &error)) << error;
  vec_apt = kept;
  const std::set<std::string> overlapping = overlapping_airports(w);
  std::vector<demo::Mesh> meshes(6);
  for (int k = 0; k < 6; ++k) demo::build_mesh(w, 33 + k / 3, -119 + k % 3, meshes[(size_t)k]);

  std::mt19937 rng(7);
  const double mlat = 2500.0 / 110.95e3, mlon = 2500.0 / (111.32e3 * std::cos(35.0 * kPi / 180.0));
  std::uniform_real_distribution<double> la(33.0 + mlat, 35.0 - mlat), lo(-119.0 + mlon, -116.0 - mlon);
  int checked = 0, wet_ok = 0;
  for (int i = 0; i < 10000; ++i) {
    double lat = la(rng), lon = lo(rng);
    if (i < 200) lat = 34.0 + (i % 2 ? 1e-7 : -1e-7);  // either side of the row seam
    if (i >= 200 && i < 400) lon = -118.0 + (i % 2 ? 1e-7 : -1e-7);  // a column seam
    const demo::Mesh& m = meshes[(size_t)((std::floor(lat) - 33) * 3 + (std::floor(lon) + 119))];
    double            h;
    bool              wet;
    ASSERT_TRUE(demo::mesh_height(m, lat, lon, &h, &wet)) << lat << " " << lon;
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, h);
    // Inside the program's own 2,500 m margin (its bounds take 60 nautical
    // miles a degree, a little off the tiles' edges).
    if (x < env.reg_x1_mtr + 2500 || x > env.reg_x2_mtr - 2500 || z < env.reg_z1_mtr + 2500 || z > env.reg_z2_mtr - 2500)
      continue;
    ASSERT_EQ(find_terrain_poly((float)x, (float)z, TERRAIN_SLOT_SCENERY), 1) << lat << " " << lon;
    // Inside an airport's area the loader's own flattening answers (see
    // expect_airports_flat).
    const double px = (lon - ksbd::lon) * 111.32 * std::cos(ksbd::lat * kPi / 180.0), py = (lat - ksbd::lat) * 110.95;
    bool         in_area = false, contested = false;
    for (const demo::Airport& a : w.airports) {
      in_area |= a.x0 <= px && px <= a.x1 && a.y0 <= py && py <= a.y1;
      contested |= overlapping.count(a.id) && a.x0 - 2.0 <= px && px <= a.x1 + 2.0 && a.y0 - 2.0 <= py && py <= a.y1 + 2.0;
    }
    if (contested) continue;
    const double tol = stg.flat_airports && in_area ? 1.5 : 0.1;
    EXPECT_NEAR(ground_ele(lat, lon, nullptr, h), h, tol) << lat << " " << lon;
    const bool pw = terrain_is_wet((float)x, (float)z, TERRAIN_SLOT_SCENERY) != 0;
    wet_ok += pw == wet;
    ++checked;
  }
  EXPECT_GT(checked, 9600);  // less the margin and the contested ground between neighbouring fields
  EXPECT_GE(wet_ok, checked - 5);  // a point on a shore edge may fall to either triangle
  // Ships on the sea, not the lake; a fire site on the hills.
  for (int s = 0; s < 4; ++s) {
    double slat, slon, sele;
    xdob_latlonel_with_xyz(&slat, &slon, &sele, env.boat_x[s], env.boat_y[s], env.boat_z[s]);
    int wet = 0;
    demo::height(w, slat, slon, &wet);
    EXPECT_EQ(wet, demo::SEA) << s << " " << slat << " " << slon;
  }
  EXPECT_EQ(scn.fire_avail, 1);
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
}

namespace {

using Picture = std::vector<uint8_t>;  // 1024 x 768 RGBA, rows bottom first

// The horizon's row (from the bottom) in the last frame: a point 50 km out
// along the view's heading at the eye's height, projected with the camera
// the frame drew its world with (taken at drawing phase 2). -1 before one.
int& last_horizon() {
  static int row = -1;
  return row;
}
int catch_horizon(int phase) {
  if (phase != 2) return 1;
  double eye[3];
  xcam.CalcLocation(eye);
  const double* M = xcam.mModelView;  // the eye looks along -z of its frame: world -(M[2], M[6], M[10])
  double        fx = -M[2], fz = -M[10];
  const double  len = std::hypot(fx, fz);
  if (len > 0) fx /= len, fz /= len;
  const double far[3] = {eye[0] + 50000.0 * fx, eye[1], eye[2] + 50000.0 * fz};
  double       pix[2];
  xcam.mtr_to_pix(far, pix);
  last_horizon() = (int)std::lround(pix[1] * mnw.xy_scale_now + mnw.win_y);
  return 1;
}

// One frame of a view, read back; also written to the build folder as PNG.
// 'horizon' receives the frame's horizon row.
Picture shoot(int view, const std::string& png, int* horizon = nullptr) {
  zoom.poke_view(view);
  last_horizon() = -1;
  TolvP_test_bind_drawing_hook(catch_horizon);
  MACIBM_event_proc();
  TolvP_test_bind_drawing_hook(nullptr);
  if (horizon) *horizon = last_horizon();
  Picture px = test_read_frame(1024, 768);
  test_write_build_png(png, 1024, 768, px);
  return px;
}

// Below the horizon (less a margin for its dip and the haze band): the share
// of pixels that differ from the sky sampled 40 rows above it, and the share
// whose green is at least their blue (grass, rock and sand are; the sea, lit
// or hazy, is bluer than it is green).
// 'rows' limits the count to that many rows below the horizon's margin (0:
// every row down to the bottom).
void ground_stats(const Picture& px, int horizon, double* not_sky, double* green, int rows = 0) {
  const uint8_t* sky = &px[((size_t)std::min(767, horizon + 40) * 1024 + 512) * 4];
  double         n = 0, differ = 0, greener = 0;
  for (int y = rows > 0 ? std::max(0, horizon - 10 - rows) : 0; y < horizon - 10; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint8_t* p = &px[((size_t)y * 1024 + x) * 4];
      differ += std::abs(p[0] - sky[0]) + std::abs(p[1] - sky[1]) + std::abs(p[2] - sky[2]) > 12;
      greener += p[1] >= p[2];
      ++n;
    }
  *not_sky = n ? differ / n : 0;
  *green   = n ? greener / n : 0;
}

}  // namespace

// The default start in daylight, looking forward without the panel, and
// from 3,000 ft over the field: land below the horizon, not sky, and land
// coloured (a good share of it at least as green as blue; on the first run
// 1.0 on the runway and 0.51 from above, grey rock taking the rest; 0.29
// from above since the forward view puts the horizon 208 rows under the
// window's top, where 108 showed more of the green field under the
// aircraft), where
// the default water tiles seen from the same places (the region loaded again
// without the demo tiles) are blue throughout (0.00 on the first run).
// View 1500 is written for a person to look at.
TEST(DemoArea, PictureShowsTheGeneratedLand) {
  AppFolder app(AppFolder::DEMO_TILES);
  ASSERT_TRUE(app.ok());
  start_with_demo_tiles(app);  // 16:00 UTC, morning daylight at KSBD
  mnw.top_win = 0;
  int           horizon = -1;
  const Picture forward = shoot(1526, "demo_area_1526.png", &horizon);
  shoot(1500, "demo_area_1500.png");
  ASSERT_GT(horizon, 100);
  ASSERT_LT(horizon, 728);
  double not_sky, green;
  ground_stats(forward, horizon, &not_sky, &green);
  EXPECT_GE(not_sky, 0.9);
  // On the runway its grey surface fills the near picture: the land's
  // colour is counted in the 100 rows below the horizon, where the grass on
  // both sides is most of the width.
  ground_stats(forward, horizon, &not_sky, &green, 100);
  EXPECT_GE(green, 0.3);

  // 3,000 ft over the field.
  const double at[3] = {flt[0].dob_x, flt[0].dob_y, flt[0].dob_z};
  auto         climb = [&] {
    xdob_xyz_with_latlonel(&flt[0].dob_x, &flt[0].dob_y, &flt[0].dob_z, ksbd::lat, ksbd::lon,
                                   ksbd::elev_ft * 0.3048 + 914.4);
  };
  climb();
  int           high_horizon = -1;
  const Picture high         = shoot(1526, "demo_area_3000ft.png", &high_horizon);
  ASSERT_GT(high_horizon, 100);
  ASSERT_LT(high_horizon, 728);
  double high_not_sky, high_green;
  ground_stats(high, high_horizon, &high_not_sky, &high_green);
  EXPECT_GE(high_not_sky, 0.9);
  EXPECT_GE(high_green, 0.2);
  flt[0].dob_x = at[0], flt[0].dob_y = at[1], flt[0].dob_z = at[2];

  // The same views over the default water tiles.
  std::filesystem::remove_all(app.file("Custom Scenery/Tolvik Default Demo Area/Earth nav data/+30-120"));
  load_region(1);
  const Picture low_water = shoot(1526, "demo_area_1526_water.png", &horizon);
  double        water_not_sky, water_green;
  ground_stats(low_water, horizon, &water_not_sky, &water_green, 100);
  EXPECT_LT(water_green, 0.05);
  climb();
  const Picture water = shoot(1526, "demo_area_3000ft_water.png", &horizon);
  ground_stats(water, horizon, &water_not_sky, &water_green);
  EXPECT_LT(water_green, 0.05);
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
}

// The map's tabs drawn by the terrain and airport passes, straight down from
// 10 km over KSBD: the height tab tints the land from the chart's height
// colours (light greens and yellows at the valley's 1,000-2,000 ft), the
// radar tab paints it the dark green of its own land image, and both leave
// the scenery's objects out; the textured tab draws the world's own images.
// The airports' surfaces lie on every tab, unless a plug-in declines them.
// The three pictures are written for a person to look at.
TEST(DemoArea, MapTabsFromAbove) {
  AppFolder app(AppFolder::DEMO_TILES);
  ASSERT_TRUE(app.ok());
  start_with_demo_tiles(app);
  mnw.top_win = 0;
  xcam.SetupFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 60000.0);
  xcam.Identity();
  xcam.Rotate(90, 1, 0, 0);
  xcam.Translate(-flt[0].dob_x, -(flt[0].dob_y + 10000.0), -flt[0].dob_z);
  struct Shares {
    double green_dark, light_tint, clear, grey;
  };
  auto shoot_tab = [&](int tab, int* objects) {
    stg.mapW_tab = tab;
    glViewport(0, 0, 1024, 768);
    // The last frame's 2-D pass left depth writes off: on, or the clear
    // keeps its depths.
    OGL_setstate(1, 0, 0, 4, 8, 10);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(xcam.mPerspective);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(xcam.mModelView);
    OGL_terrain_grid(1, 0);  // the airports' surfaces too
    *objects = ren.num_objects;
    const Picture px = test_read_frame(1024, 768);
    test_write_build_png("demo_area_map_tab_" + std::to_string(tab) + ".png", 1024, 768, px);
    Shares s{};
    const double n = 1024.0 * 768.0;
    for (size_t i = 0; i < px.size(); i += 4) {
      const int r = px[i], g = px[i + 1], b = px[i + 2];
      s.clear += (r < 5 && g < 5 && b > 250) / n;
      s.green_dark += (g > r + 40 && g > b + 40 && g < 140) / n;
      s.light_tint += (r > 110 && g > 110 && b < g) / n;
      s.grey += (std::abs(r - g) < 20 && std::abs(g - b) < 20 && r > 30) / n;  // the runway
    }
    return s;
  };
  int          objects_height = -1, objects_radar = -1, objects_textured = -1;
  const Shares height   = shoot_tab(2, &objects_height);
  const Shares radar    = shoot_tab(3, &objects_radar);
  const Shares textured = shoot_tab(4, &objects_textured);
  EXPECT_EQ(objects_height, 0);
  EXPECT_EQ(objects_radar, 0);
  for (const Shares* s : {&height, &radar, &textured}) EXPECT_LT(s->clear, 0.01);
  EXPECT_GT(height.light_tint, 0.8);
  EXPECT_LT(height.green_dark, 0.05);
  EXPECT_GT(radar.green_dark, 0.8);
  EXPECT_LT(radar.light_tint, 0.05);
  EXPECT_LT(textured.green_dark, 0.5);
  // The airports are drawn between the hooks' phase 4 and 5: a plug-in
  // answering 0 at phase 4 keeps the runway off the map.
  EXPECT_GT(radar.grey, 0.001);
  TolvP_test_bind_drawing_hook([](int phase) { return phase == 4 ? 0 : 1; });
  int          objects_hidden = -1;
  const Shares hidden         = shoot_tab(3, &objects_hidden);
  TolvP_test_bind_drawing_hook(nullptr);
  EXPECT_EQ(hidden.grey, 0.0);
  EXPECT_GT(hidden.green_dark, 0.99);
  std::printf("map tabs: height tint %.2f dark %.2f; radar tint %.2f dark %.2f; textured tint %.2f dark %.2f, "
              "%d objects\n",
              height.light_tint, height.green_dark, radar.light_tint, radar.green_dark, textured.light_tint,
              textured.green_dark, objects_textured);
  stg.mapW_tab = 0;
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
}

// The terrain pass over the demo region from cameras all around KSBD: every
// heading by 45 degrees, pitch -90 to 90, from the field to 20 km out, in
// the 3-D view, terrain-only and each map tab. It must draw without an
// OpenGL error (and, in the sanitizer build, without a memory fault), and
// leave no array buffer bound after a whole pass.
TEST(DemoArea, TerrainPassSweepOfViews) {
  AppFolder app(AppFolder::DEMO_TILES);
  ASSERT_TRUE(app.ok());
  start_with_demo_tiles(app);
  mnw.top_win = 0;
  const double x0 = flt[0].dob_x, y0 = flt[0].dob_y, z0 = flt[0].dob_z;
  int          drawn = 0;
  while (glGetError() != GL_NO_ERROR) {
  }
  // No pixel of the sweep is read: a viewport of 16 x 12 pixels (the
  // window's shape) sends the pass the same patches and calls and leaves
  // the renderer next to nothing to fill, 960 passes of the whole region.
  glViewport(0, 0, 16, 12);
  for (double out_m : {0.0, 2000.0, 20000.0})
    for (int heading = 0; heading < 360; heading += 45)
      for (int pitch : {-90, -30, 0, 30, 90}) {
        const double h = heading * kPi / 180.0;
        xcam.SetupFrustum(-0.5, 0.5, -0.375, 0.375, 1.0, 60000.0);
        xcam.Identity();
        xcam.Rotate(-pitch, 1, 0, 0);
        xcam.Rotate(heading, 0, 1, 0);
        xcam.Translate(-(x0 + out_m * std::sin(h)), -(y0 + 300.0), -(z0 - out_m * std::cos(h)));
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(xcam.mPerspective);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(xcam.mModelView);
        const struct {
          int map, only, tab;
        } passes[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 0, 4}, {1, 0, 5}};
        for (const auto& p : passes) {
          stg.mapW_tab = p.tab;
          OGL_terrain_grid(p.map, p.only);
          drawn += ren.num_patches;
          ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << heading << " " << pitch << " " << out_m << " map " << p.map
                                                      << " only " << p.only << " tab " << p.tab;
          if (p.only) continue;
          GLint buf = -1;
          glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &buf);
          ASSERT_EQ(buf, 0);
        }
      }
  EXPECT_GT(drawn, 0);
  std::printf("%d patches drawn\n", drawn);
  stg.mapW_tab = 0;
  MACIBM_finishup(1);
  SYS_video_shutdown();  // the window goes, as after the program's run
}

namespace {

// The map window over the demo area at KSBD: every chart tab and the 3-D
// view drawn by the window itself, written for a person to look at; a click
// on the map restarts the user's aircraft at the point under the mouse.
TEST(DemoArea, MapWindowTabsAndClick) {
  AppFolder app(AppFolder::DEMO_TILES);
  ASSERT_TRUE(app.ok());
  EndRunWithTheTest end_run;
  start_with_demo_tiles(app);
  // The map is drawn here outside a frame, so the interface's manual
  // lighting tint is whatever the last frame drawn in this process left
  // (a frame sets it from the sky's light, at least 0.75): 1, the value
  // before any frame, whichever case ran before. A drawn frame sets its own.
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
  MACIBM_startwind(16, "test");
  ASSERT_EQ(mnw.top_win, 16);
  mnw.mouse_clicked = 0;
  mnw.mx = mnw.my = -100;
  for (int tab = 0; tab <= 6; tab++) {
    stg.mapW_tab  = tab < 6 ? tab : 0;
    mnw.map_is_3d = tab == 6;
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    manage_map();
    const Picture px = test_read_frame(1024, 768);
    test_write_build_png(tab < 6 ? "map_window_tab_" + std::to_string(tab) + ".png" : "map_window_3d.png", 1024, 768,
                         px);
    if (tab == 5) {
      // Grey away from the symbols, at the map's top left.
      const uint8_t* c = &px[((size_t)650 * 1024 + 40) * 4];
      EXPECT_NEAR(c[0], 204, 2);
      EXPECT_NEAR(c[2], 204, 2);
    }
  }
  // KSBD's symbol in the queue, on the map.
  mnw.map_is_3d = 0;
  stg.mapW_tab  = 0;
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  manage_map();
  const Picture tab0      = test_read_frame(1024, 768);
  bool          ksbd_seen = false;
  float         ksbd_x = 0, ksbd_y = 0;
  for (size_t i = 2; i < plot_2d.size(); i++)
    if (plot_2d[i].type == 1 && std::strcmp(vec_apt[(size_t)plot_2d[i].index].apt_id, ksbd::id) == 0) {
      ksbd_seen = plot_2d[i].x_pix > zoom.Pmap_x1_pix && plot_2d[i].x_pix < zoom.Pmap_x2_pix;
      ksbd_x = plot_2d[i].x_pix, ksbd_y = plot_2d[i].y_pix;
    }
  EXPECT_TRUE(ksbd_seen);
  // Its name under the symbol reads over the user's aircraft and the
  // runways' localizer feathers, which stand on the airport: in the band of
  // its first line, 30 units either side of the symbol, none of their black
  // ink, the name's own ink and a light box behind it.
  int black = 0, ink = 0, light = 0;
  for (int y = (int)(ksbd_y + mnw.win_y) - 14; y < (int)(ksbd_y + mnw.win_y) - 6; ++y)
    for (int x = (int)(ksbd_x + mnw.win_x) - 30; x < (int)(ksbd_x + mnw.win_x) + 30; ++x) {
      const uint8_t* p = &tab0[((size_t)y * 1024 + (size_t)x) * 4];
      black += p[0] + p[1] + p[2] < 90;
      ink += p[2] > p[0] + 60;
      light += p[0] > 180 && p[1] > 180 && p[2] > 180;
    }
  EXPECT_EQ(black, 0) << "the name under the symbols round it";
  EXPECT_GT(ink, 20) << "the name's letters";
  EXPECT_GT(light, 120) << "its box";

  // A click 100 pixels right of and 50 above the centre, at 3000 ft.
  stg.cus_acf_to_place = 0;
  stg.cus_alt_mtrs     = 914.4f;
  stg.cus_v_msc        = 60;
  mnw.mx = zoom.Pmap_xc_pix + 100, mnw.my = zoom.Pmap_yc_pix + 50, mnw.mouse_clicked = 1;
  const double cx = zoom.Pmap_osx_mtr, cz = zoom.Pmap_osz_mtr;
  manage_map();
  mnw.mouse_clicked = 0;
  EXPECT_EQ(mnw.top_win, 0) << "back to flying";
  // One pixel's worth on the ground: the region's north-south extent over
  // the zoom and the camera's spread.
  const double m_per_px = (env.reg_z2_mtr - env.reg_z1_mtr) / 5.0 / (30.0 / 90.0) * 0.75 * 2 * (30.0 / 90.0) /
                          (zoom.Pmap_x2_pix - zoom.Pmap_x1_pix);
  double lat, lon, ele;
  xdob_latlonel_with_xyz(&lat, &lon, &ele, flt[0].dob_x, flt[0].dob_y, flt[0].dob_z);
  EXPECT_NEAR(lat, stg.cus_lat, 1e-4);
  EXPECT_NEAR(lon, stg.cus_lon, 1e-4);
  EXPECT_NEAR(flt[0].dob_x - cx, 100 * m_per_px, 2 * m_per_px);
  EXPECT_NEAR(cz - flt[0].dob_z, 50 * m_per_px, 2 * m_per_px);
  EXPECT_NEAR(flt[0].dob_ele, 914.4, 1.0);
}

}  // namespace
