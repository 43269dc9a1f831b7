// The sample ENV tile (+36-118, the "Tolvik ENV Sample" package) in the
// whole program: started in this process on an offscreen window in a fresh
// copy of the app folder with the demo tiles, paused at noon in clear air,
// then moved north so that the region holds the sample tile above the demo
// area's +35-118. The ground the aircraft would stand on comes from the
// tile's height patches (a plateau that falls to sea level at its south
// edge), the two tiles meet without a step or a crack, "Error.out" names no fault, and
// three pictures are written in the build folder for a person: 3,000 ft over
// the town, the shore of a lake, the seam between the two tiles, each from a
// camera placed by a plug-in camera function.
// ctest: one process per test (the test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_xdeg.h"
#include "core/terrain_query.h"
#include "pluginhost/TolvPluginSeams.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "scenery/INITNAV.h"
#include "scripted_run.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell/hl_xdl.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace env_sample_program_test {

constexpr int   W = 1024, H = 768;
constexpr float DEG = 0.01745329252f;
constexpr float FT3000 = 3000 * 0.3048f;

namespace sr = scripted_run;

// The sample tile's places (tools/env/ENVSample.cpp: the town's centre at
// 0.50, 0.45 of the tile, the first lake at 0.30, 0.22, a radius of 0.045).
constexpr double TOWN_LAT = 36.50, TOWN_LON = -117.55;
constexpr double LAKE_LAT = 36.30, LAKE_LON = -117.78, LAKE_R_LAT = 0.045;
constexpr double SEAM_LAT = 36.0, SEAM_LON = -117.5;
// The highway's point at 0.52 of the tile's height (its longitude 0.45 +
// 0.06 + 0.03 sin(6 x 0.52) of the width), where a town street leaves it
// west.
constexpr double JUNCTION_LAT = 36.52, JUNCTION_LON = -118.0 + 0.45 + 0.06 + 0.03 * 0.02159;

struct Camera {
  float eye[3], at[3];
};
bool   s_cam_on = false;
Camera s_cam{};

int camera_hook(float* x, float* y, float* z, float* pitch, float* heading, float* roll, float* zoom) {
  if (!s_cam_on) return 1;
  *x = s_cam.eye[0], *y = s_cam.eye[1], *z = s_cam.eye[2];
  const float dx = s_cam.at[0] - s_cam.eye[0], dy = s_cam.at[1] - s_cam.eye[1], dz = s_cam.at[2] - s_cam.eye[2];
  *heading = std::atan2(dx, -dz) / DEG;
  *pitch   = std::atan2(dy, std::hypot(dx, dz)) / DEG;
  *roll    = 0;
  *zoom    = 1;
  return 0;
}

// Local metres of a point on the ground, its height from the terrain query.
void ground_at(double lat, double lon, float* out) {
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, 0.0);
  out[0] = (float)x, out[2] = (float)z;
  out[1] = return_terrain_y(out[0], out[2], TERRAIN_SLOT_VIEW);
}
// Height above sea level of local point p.
double elevation_of(const float* p) {
  double lat, lon, ele;
  xdob_latlonel_with_xyz(&lat, &lon, &ele, p[0], p[1], p[2]);
  return ele;
}

// A camera 3,000 ft above the ground at 'at', 'back_m' back from it along
// the bearing 'from_deg' (0 north), looking at it.
Camera camera_over(double lat, double lon, float from_deg, float back_m) {
  Camera c{};
  ground_at(lat, lon, c.at);
  const double dlat = back_m * std::cos(from_deg * DEG) / 111195.0;
  const double dlon = back_m * std::sin(from_deg * DEG) / (111195.0 * std::cos(lat * DEG));
  ground_at(lat + dlat, lon + dlon, c.eye);
  c.eye[1] = c.at[1] + FT3000;
  return c;
}

struct Scene {
  const char* png;
  double      lat, lon;
  float       from_deg, back_m;
};
const Scene SCENES[] = {
    {"env_sample_program_town_from_3000ft.png", TOWN_LAT, TOWN_LON, 180, 1500},
    {"env_sample_program_lake_shore.png", LAKE_LAT, LAKE_LON + 0.03, 150, 2500},
    {"env_sample_program_seam.png", SEAM_LAT, SEAM_LON, 290, 3000},
    {"env_sample_program_roads.png", JUNCTION_LAT, JUNCTION_LON, 180, 1500},
};
constexpr int SCENE_COUNT = sizeof SCENES / sizeof SCENES[0];

constexpr int SHIFT_FRAME = 5, FIRST_FRAME = 40, PER_SCENE = 20;
constexpr int UNDRAWN = 1 << 20;

// What the script found once the region held the sample tile.
struct Found {
  bool   shifted = false, typed = false;
  int    env_answers = 0, points = 0;     // points of the tile the height query answered from its own patches
  double min_ele = 1e9, max_ele = -1e9;   // m, over the tile's middle
  double south_max = 0;                   // m, largest |elevation| along the tile's south row
  double lake_spread = 0;                 // m, largest height difference within the lake
  int    seam_points = 0, seam_equal = 0; // seam corners of the sample tile, and those the other tile shares
  int    dsf_points = 0, dsf_own = 0;      // the other tile's seam corners, and those the sample lacks
  double seam_step = 0;                   // m, largest height step across the seam
} s_found;

std::vector<std::vector<uint8_t>> s_shots;

// The corners of tile xdeg[lon][lat]'s height patches that lie on latitude
// 'lat_deg' (within 1 m).
std::vector<d3_struct> corners_on(int lon, int lat, double lat_deg) {
  std::vector<d3_struct> out;
  for (const auto& level : xdeg[lon][lat].ytest_buckets.mItems)
    for (const auto& cell : level)
      for (const ytest_patch_struct* p : cell.second)
        for (const ytest_pol_struct& pol : p->ytest_pol)
          for (size_t k = 0; k < pol.corners(); ++k) {
            const d3_struct& d = pol.corner(k);
            double           la, lo, el;
            xdob_latlonel_with_xyz(&la, &lo, &el, d.xyz[0], d.xyz[1], d.xyz[2]);
            if (std::fabs(la - lat_deg) * 111195.0 < 1.0) out.push_back(d);
          }
  return out;
}

// The region now spans 35 to 37 N, 119 to 116 W: the sample tile is
// xdeg[1][1], the demo area's +35-118 below it xdeg[1][0].
void check_ground() {
  Found& f = s_found;
  for (int a = 1; a <= 9; a++)
    for (int b = 1; b <= 9; b++) {
      const double lat = 36.0 + a * 0.1, lon = -118.0 + b * 0.1;
      double       x, y, z;
      xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, 0.0);
      f.points++;
      f.env_answers += find_in_deg(1, 1, (float)x, (float)z, TERRAIN_SLOT_VIEW);
      float p[3];
      ground_at(lat, lon, p);
      if (a >= 3) f.min_ele = std::fmin(f.min_ele, elevation_of(p)), f.max_ele = std::fmax(f.max_ele, elevation_of(p));
    }
  for (int b = 0; b <= 20; b++) {
    float p[3];
    ground_at(36.0 + 0.2 / 111.195, -118.0 + 0.025 + b * 0.0475, p);  // 200 m inside
    f.south_max = std::fmax(f.south_max, std::fabs(elevation_of(p)));
  }
  float lake_mid[3];
  ground_at(LAKE_LAT, LAKE_LON, lake_mid);
  for (int k = 0; k < 8; k++) {
    float p[3];
    ground_at(LAKE_LAT + 0.5 * LAKE_R_LAT * std::cos(k * 45 * DEG), LAKE_LON + 0.5 * LAKE_R_LAT / 0.8 * std::sin(k * 45 * DEG), p);
    // Heights above sea level: the local frame's y falls away with the
    // planet's curve (some 16 m over these 2.5 km, 100 km from its origin).
    f.lake_spread = std::fmax(f.lake_spread, std::fabs(elevation_of(p) - elevation_of(lake_mid)));
  }
  // The seam: every corner of the sample tile on 36 N against the demo
  // tile's corners there; and the ground 1 m either side of it.
  const std::vector<d3_struct> env_side = corners_on(1, 1, SEAM_LAT), dsf_side = corners_on(1, 0, SEAM_LAT);
  f.seam_points = (int)env_side.size();
  f.dsf_points  = (int)dsf_side.size();
  for (const d3_struct& d : dsf_side) {
    bool shared = false;
    for (const d3_struct& e : env_side)
      shared = shared || (std::fabs(e.xyz[0] - d.xyz[0]) < 0.01f && std::fabs(e.xyz[2] - d.xyz[2]) < 0.01f);
    f.dsf_own += !shared;
  }
  for (const d3_struct& e : env_side)
    for (const d3_struct& d : dsf_side)
      if (std::fabs(e.xyz[0] - d.xyz[0]) < 0.01f && std::fabs(e.xyz[2] - d.xyz[2]) < 0.01f &&
          std::fabs(e.xyz[1] - d.xyz[1]) < 0.01f) {
        f.seam_equal++;
        break;
      }
  for (int b = 0; b <= 30; b++) {
    const double lon = -118.0 + 0.01 + b * 0.0326;
    float        n[3], s[3];
    ground_at(SEAM_LAT + 1.0 / 111195.0, lon, n);
    ground_at(SEAM_LAT - 1.0 / 111195.0, lon, s);
    f.seam_step = std::fmax(f.seam_step, std::fabs(n[1] - s[1]));
  }
}

void set_scene(int k) {
  s_cam    = camera_over(SCENES[k].lat, SCENES[k].lon, SCENES[k].from_deg, SCENES[k].back_m);
  s_cam_on = true;
  // The aircraft 400 m behind the camera, out of the picture.
  const float dx = s_cam.at[0] - s_cam.eye[0], dz = s_cam.at[2] - s_cam.eye[2], d = std::hypot(dx, dz);
  flt[0].dob_x = s_cam.eye[0] - 400 * dx / d;
  flt[0].dob_y = s_cam.eye[1];
  flt[0].dob_z = s_cam.eye[2] - 400 * dz / d;
}

bool shot_at(int frame) { return frame >= FIRST_FRAME && (frame - FIRST_FRAME) % PER_SCENE == PER_SCENE - 1; }

// Pixels of 'px' in the rectangle x0..x1, y0..y1 (rows from the bottom)
// for which 'is' holds.
int count_px(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1, bool (*is)(const uint8_t*)) {
  int n = 0;
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) n += is(&px[((size_t)y * W + x) * 4]);
  return n;
}
bool is_water(const uint8_t* p) { return p[2] > p[0] + 30; }
bool is_land(const uint8_t* p) { return p[0] + p[1] > 2 * p[2] + 20; }
// The town's tile roofs, red against its gardens and streets.
bool is_roof(const uint8_t* p) { return p[0] > p[1] + 40 && p[0] > p[2] + 50; }
// Asphalt: a neutral grey, where the land beside it (town, fields, woods)
// is brown or green, its blue at least 13 below its red at noon.
bool is_asphalt(const uint8_t* p) { return std::abs(p[0] - p[2]) <= 6 && p[0] + p[1] + p[2] > 3 * 60; }
// The legacy objects' light grey paint (buildings, pylons, masts), blue
// above its red where the land is brown or green.
bool is_object(const uint8_t* p) { return p[2] >= p[0] + 3; }

struct Blob {
  int n, w, h;  // pixels, width, height
};
// The separate patches of 'is' pixels in the picture (4-connected).
std::vector<Blob> blobs_of(const std::vector<uint8_t>& px, bool (*is)(const uint8_t*)) {
  std::vector<uint8_t> seen((size_t)W * H, 0);
  std::vector<int>     stack;
  std::vector<Blob>    out;
  for (int start = 0; start < W * H; start++) {
    if (seen[(size_t)start] || !is(&px[(size_t)start * 4])) continue;
    int x0 = W, x1 = -1, y0 = H, y1 = -1, n = 0;
    seen[(size_t)start] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
      const int k = stack.back(), x = k % W, y = k / W;
      stack.pop_back();
      n++, x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (const auto& q : next) {
        if (q[0] < 0 || q[0] >= W || q[1] < 0 || q[1] >= H) continue;
        const int j = q[1] * W + q[0];
        if (seen[(size_t)j] || !is(&px[(size_t)j * 4])) continue;
        seen[(size_t)j] = 1;
        stack.push_back(j);
      }
    }
    out.push_back({n, x1 - x0 + 1, y1 - y0 + 1});
  }
  return out;
}
// The clear sky's colour: light and blue. Land and water never reach it at
// noon; a crack between two tiles would show it.
bool is_sky(const uint8_t* p) { return p[0] + p[1] + p[2] > 560 && p[2] > p[0]; }

TEST(ENVSampleProgram, SampleTileLoadsMeetsTheDemoAreaAndIsDrawn) {
  AppFolder app(AppFolder::DEMO_TILES);
  if (!app.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app, true, nullptr, 0, [] {
    set_unit_factors();
    set_clear_weather();
    ren.FOV = 45.0f;  // the user's field of view: the writer's zeroed records leave the world undrawn
  }));
  test_reset_records();
  sr::reset();
  s_shots.clear();
  s_found  = Found{};
  s_cam_on = false;
  SYS_test_reset_input();
  EVENT_test_set_clock(sr::clock);
  EVENT_test_set_before_swap(sr::before_swap);
  TolvP_test_bind_camera_hook(camera_hook);
  sr::s_script = [] {
    sr::s_draw_every = shot_at(sr::s_frame + 1) ? 1 : UNDRAWN;
    if (sr::s_frame == 2) mnw.paused = 1;
    if (sr::s_frame == 3) {
      mnw.use_sys_time = 0;
      mnw.locl_time    = 12 * 3600.0f;
      atm.vis_rep      = 40 * con.nmtomtrs;
    }
    if (sr::s_frame == SHIFT_FRAME) {
      // North of the seam (the region's centre rounds to the degree north
      // of its south edge), then over the town, 3,000 ft above the plateau.
      check_for_shift(36.3, TOWN_LON);
      flt_struct& a = flt[0];
      a.dob_lat = TOWN_LAT, a.dob_lon = TOWN_LON, a.dob_ele = 2000.0 + FT3000;
      xdob_xyz_with_latlonel(&a.dob_x, &a.dob_y, &a.dob_z, a.dob_lat, a.dob_lon, a.dob_ele);
      mnw.zulu_time     = (float)std::fmod((12.0 - TOWN_LON / 15.0) * 3600.0 + 86400.0, 86400.0);
      s_found.shifted   = env.lat_sou == 35.0f && env.lon_wes == -119.0f;
      if (s_found.shifted) check_ground();
    }
    // An outside view (chase, command slot 85): no panel over the picture.
    if (sr::s_frame == FIRST_FRAME - 20) s_found.typed = press_slot_key(85);
    if (sr::s_frame < FIRST_FRAME - 1) return;
    if (!s_found.shifted) {
      close_window();
      return;
    }
    const int k = sr::s_frame < FIRST_FRAME ? 0 : (sr::s_frame - FIRST_FRAME) / PER_SCENE;
    if (!shot_at(sr::s_frame)) {
      set_scene(k);
      return;
    }
    std::vector<uint8_t> px = test_read_frame(W, H);
    EXPECT_TRUE(test_write_build_png(SCENES[k].png, W, H, px));
    s_shots.push_back(std::move(px));
    if (k + 1 < SCENE_COUNT) set_scene(k + 1);
    else close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EVENT_test_set_clock(nullptr);
  EVENT_test_set_before_swap(nullptr);
  EVENT_test_set_draw_every(1);
  TolvP_test_bind_camera_hook(nullptr);
  sr::s_script = nullptr;
  s_cam_on     = false;

  const Found& f = s_found;
  ASSERT_TRUE(f.shifted) << "the region moved to 35 N, 119 W";
  std::printf("ground: %d of %d points from the sample tile, %.0f to %.0f m, south row within %.2f m of sea level, "
              "lake flat within %.2f m; seam: %d of %d corners shared, step %.3f m; %d of the demo tile's %d seam corners "
              "not the sample's\n",
              f.env_answers, f.points, f.min_ele, f.max_ele, f.south_max, f.lake_spread, f.seam_equal,
              f.seam_points, f.seam_step, f.dsf_own, f.dsf_points);
  // The tile answers for its own ground: from the valley floor the real
  // fields set (about 150 m) to the range's 2,000 m, sea level along its
  // south row, a level lake.
  EXPECT_EQ(f.env_answers, f.points);
  EXPECT_GT(f.min_ele, 100.0);
  EXPECT_LT(f.max_ele, 2600.0);
  EXPECT_LT(f.south_max, 20.0);
  EXPECT_LT(f.lake_spread, 0.1);
  // The seam: the sample's corners on 36 N are the demo tile's, the demo
  // tile's are all the sample's too (its finer edge is taken into the
  // sample's edge triangles), and the ground steps nowhere across it.
  EXPECT_GT(f.seam_points, 150);
  EXPECT_EQ(f.seam_equal, f.seam_points);
  EXPECT_GT(f.dsf_points, 150);
  EXPECT_EQ(f.dsf_own, 0);
  EXPECT_LT(f.seam_step, 0.05);
  // "Error.out" names the packages, the sample among them, and no fault:
  // the program's alerts and the loaders' complaints end in '!' or say
  // what could not be done.
  // The app folder ships the administration plug-in, which loads quietly.
  const std::string err = test_read_file(app.file("Error.out"));
  EXPECT_NE(err.find("Tolvik ENV Sample"), std::string::npos) << err;
  for (const char* bad : {"!", "Could not", "could not", "Failed", "failed", "missing"})
    EXPECT_EQ(err.find(bad), std::string::npos) << bad << " in:\n" << err;
  EXPECT_TRUE(f.typed);
  ASSERT_EQ(s_shots.size(), (size_t)SCENE_COUNT);
  // The town's patch fills the lower left of its picture: its roofs show
  // as roofs (about 5 % of the patch's pixels; at 16 texels a block they
  // ran into the gardens' green and the streets' grey as brown, none red).
  const auto& town  = s_shots[0];
  const int   roofs = count_px(town, 0, 0, 699, 367, is_roof);
  std::printf("town picture: %d roof pixels of %d\n", roofs, 700 * 368);
  EXPECT_GT(roofs, 700 * 368 / 50);
  // The town's buildings (a house every 500 m or so, the four office
  // sizes among them) and the power line's pylons leaving the centre to
  // the north-east: each object a separate grey shape on the land. Of the
  // town's buildings only 6 shapes showed while the walk over the object
  // buckets passed none beyond a bucket's own size; 17 now, three of them
  // pylons (26 m high: 3 to 4 by 11 to 14 px, two of them at least three
  // times as high as wide).
  int objects = 0, pylons = 0;
  for (const Blob& b : blobs_of(town, is_object)) {
    objects += b.n >= 12;
    pylons += b.h >= 10 && b.h >= 3 * b.w;
  }
  std::printf("town picture: %d objects, %d of them tall and thin\n", objects, pylons);
  EXPECT_GE(objects, 12);
  EXPECT_GE(pylons, 2);
  // The lake in the middle of its picture, its far shore's land at the top.
  const auto& lake = s_shots[1];
  EXPECT_GT(count_px(lake, W / 2 - 40, H / 2 - 40, W / 2 + 40, H / 2 + 40, is_water), 81 * 81 * 9 / 10);
  EXPECT_GT(count_px(lake, 0, H - 60, W - 1, H - 1, is_land), W * 60 / 5);
  // The seam runs through the middle of its picture, land on both sides.
  // A gap between the tiles (a step of heights, a row of missing
  // triangles) shows the sky along it, hundreds of pixels; a corner of one
  // tile that is no corner of the other (a T-joint) lets single pixels of
  // sky through: none may show.
  const auto& seam = s_shots[2];
  const int   sky  = count_px(seam, 0, 0, W - 1, H * 2 / 3, is_sky);
  std::printf("seam picture: %d pixels of sky below the horizon\n", sky);
  EXPECT_EQ(sky, 0);
  EXPECT_GT(count_px(seam, 0, 0, W / 4, H / 4, is_land), W / 4 * H / 4 * 9 / 10);
  EXPECT_GT(count_px(seam, W * 3 / 4, 0, W - 1, H / 4, is_land), W / 4 * H / 4 * 9 / 10);
  // The highway (24 m in the legacy network) runs up the roads picture
  // through its centre, about 1,800 m from the camera: some 17 px across
  // (the focal length 512 / tan 22.5 deg = 1,236 px). Every row near the
  // centre but the street's (it joins there) holds that much grey asphalt
  // beside the paint: 13 to 16 px in this picture; half the width or
  // twice it fails.
  const auto& roads    = s_shots[3];
  int         hw_least = W, hw_most = 0;
  for (int y = H / 2 - 100; y <= H / 2 + 100; y += 10) {
    if (std::abs(y - H / 2) < 20) continue;
    const int n = count_px(roads, W / 2 - 100, y, W / 2 + 100, y, is_asphalt);
    hw_least = std::min(hw_least, n), hw_most = std::max(hw_most, n);
  }
  std::printf("roads picture: highway %d to %d px across\n", hw_least, hw_most);
  EXPECT_GE(hw_least, 10);
  EXPECT_LE(hw_most, 24);
  // The town street (6 m) leaves the highway west from the picture's
  // centre and crosses the left half a few rows either side of it: a
  // column of asphalt at least 1 px high in every column there, where the
  // land 40 to 90 rows below it (nearer the camera) holds none.
  // (A building may stand in a column or two of the land.)
  int street_cols = 0, land_cols = 0;
  for (int x = 20; x < W / 2 - 40; x += 10) {
    street_cols += count_px(roads, x, H / 2 - 40, x, H / 2 + 10, is_asphalt) > 0;
    land_cols += count_px(roads, x, H / 2 - 130, x, H / 2 - 80, is_asphalt) > 0;
  }
  const int cols = (W / 2 - 40 - 20 + 9) / 10;
  std::printf("roads picture: the street in %d of %d columns, grey in %d columns of the land below\n", street_cols,
              cols, land_cols);
  EXPECT_EQ(street_cols, cols);
  EXPECT_LE(land_cols, 3);
}

}  // namespace env_sample_program_test
