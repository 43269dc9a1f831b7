// The planet seen from orbit: what each call rebuilds, loads, unloads and
// draws (lists compiled, tile files read, slots changed), the tiles' names
// and places at the date line and near the south pole, the pole normals,
// and the picture from 400 km straight down over tiles of solid colours.

#include <gtest/gtest.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "platform/sys_gl.h"
#include "render/1_planet.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/shell_test_support.h"
#include "shell/texman.h"
#include "shell/texman_test_seams.h"
#include "support/gl_feedback.h"
#include "support/picture_support.h"
#include "support/test_support.h"

namespace planet_test {

constexpr float EARTH_RAD_M = 6378145.0f;

// Solid colours of the fixtures' images.
struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb LO_GREY = {150, 150, 150}, MIDDLE = {220, 30, 30}, OTHER = {30, 220, 30}, MARKER = {30, 30, 220};

void xdob_xyz_with_latlonel_f(float* out, double lat, double lon) {
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, 0.0);
  out[0] = (float)x, out[1] = (float)y, out[2] = (float)z;
}

class PlanetGL : public OffscreenGL {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    con.planet_rad = EARTH_RAD_M;
    ASSERT_NO_FATAL_FAILURE(open_gl(1024, 768));
    app_path = dir_.path();
    bmp_path = app_path + "Resources:bitmaps:";
    std::filesystem::create_directories(dir_.path() + "Resources/bitmaps/earth orbit textures");
    ASSERT_TRUE(image("earth1.png", 8, LO_GREY));
    ASSERT_TRUE(image("earth2.png", 8, LO_GREY));
    tman.load_texture(1, TEX_LOAD_TEXTURE, 305, TEX_FORMAT_RGB, "earth1.png");
    tman.load_texture(1, TEX_LOAD_TEXTURE, 306, TEX_FORMAT_RGB, "earth2.png");
    PLANET_forget_run();
    OGL_assigncolor(44, 1.0f, 1.0f, 1.0f);  // the palette's white, as start-up sets it
    mnw.tex_res = 5;                          // textures at full resolution
    env.planet       = 0;
    stg.draw_planet  = 1;
    atm.vis_ground   = 10000.0f;
    skyc.far_fog     = 1000.0f;  // fogged: drawn only when something changed
    env.lat_sou      = 40.0f;
    env.lon_wes      = -120.0f;
  }
  void TearDown() override {
    tex_test_record_loads(false);
    PLANET_forget_run();
    close_gl();
    test_reset_records();
  }
  // A square image of one colour under the bitmaps folder.
  bool image(const std::string& name, int side, Rgb c) {
    std::vector<uint8_t> px((size_t)side * side * 4);
    for (size_t n = 0; n < px.size(); n += 4) px[n] = c.r, px[n + 1] = c.g, px[n + 2] = c.b, px[n + 3] = 255;
    return test_write_png(dir_.path() + "Resources/bitmaps/" + name, side, side, px.data());
  }
  // The tile of south-west corner (lat, lon) in whole degrees.
  bool tile(int lat, int lon, Rgb c) {
    char name[PLANET_TILE_NAME];
    PLANET_tile_name(lat + 90, lon + 180, name);
    std::string path = name;
    std::replace(path.begin(), path.end(), ':', '/');
    return image(path, 16, c);
  }
  struct Counts {
    long                     lists;
    std::vector<std::string> loads;  // file names read
    bool                     drawn;  // polygons reached the feedback
  };
  // One call, seen from 400 km over the region corner.
  static Counts call() {
    tex_test_record_loads(true);
    const long before = OGL_lists_compiled();
    look_down(env.lat_sou + 0.5, env.lon_wes + 0.5, 400000.0, 90.0);
    Feedback fb(1 << 22);
    fb.begin();
    OGL_manage_planet();
    fb.end();
    Counts c{OGL_lists_compiled() - before, {}, fb.polygons > 0};
    for (const TexLoadRecord& r : tex_test_recorded_loads())
      c.loads.push_back(std::filesystem::path(r.path).filename().string());
    tex_test_record_loads(false);
    return c;
  }
  static void tiles(int32_t t[3][3]) {
    uint32_t lo, hi;
    PLANET_test_state(t, &lo, &hi);
  }
  // The camera 'alt' m straight above (lat, lon), north up, fov degrees
  // high; light 0 from above the point; fog far beyond the planet.
  static void look_down(double lat, double lon, double alt, double fov) {
    double e[3], c[3], n[3];
    xdob_xyz_with_latlonel(&e[0], &e[1], &e[2], lat, lon, alt);
    xdob_xyz_with_latlonel(&c[0], &c[1], &c[2], lat, lon, 0.0);
    xdob_xyz_with_latlonel(&n[0], &n[1], &n[2], lat + 0.01, lon, 0.0);
    glViewport(0, 0, 1024, 768);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov, 1024.0 / 768.0, 1000.0, 3.0e7);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(e[0], e[1], e[2], c[0], c[1], c[2], n[0] - c[0], n[1] - c[1], n[2] - c[2]);
    const GLfloat up[4] = {(GLfloat)(e[0] - c[0]), (GLfloat)(e[1] - c[1]), (GLfloat)(e[2] - c[2]), 0.0f};
    const GLfloat white[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, up);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glFogf(GL_FOG_START, 1.0e9f);
    glFogf(GL_FOG_END, 2.0e9f);
  }
  TestTempDir dir_;
};

// ---------------------------------------------------------------------------
// What each call does
// ---------------------------------------------------------------------------
TEST_F(PlanetGL, RebuildsReloadsAndDrawsOnlyOnChange) {
  for (int lat = 30; lat <= 50; lat += 10)
    for (int lon = -130; lon <= -110; lon += 10) ASSERT_TRUE(tile(lat, lon, OTHER));
  int32_t t0[3][3];

  // First frame, fogged: both lists built, nine tiles read, both drawn.
  Counts c = call();
  EXPECT_EQ(c.lists, 2);
  EXPECT_EQ(c.loads.size(), 9u);
  EXPECT_TRUE(c.drawn) << "a change draws even in fog";
  tiles(t0);
  std::vector<uint32_t> changes;
  for (auto& col : t0)
    for (int32_t s : col) {
      EXPECT_NE(s, 0);
      changes.push_back(tman.changes(s));
    }

  // Nothing moved, still fogged: nothing built, read or drawn.
  c = call();
  EXPECT_EQ(c.lists, 0);
  EXPECT_TRUE(c.loads.empty());
  EXPECT_FALSE(c.drawn);

  // Fog exactly 5 nm beyond the ground visibility: still not drawn.
  skyc.far_fog = 5.0f * con.nmtomtrs + atm.vis_ground;
  EXPECT_FALSE(call().drawn);
  // A metre more and it shows, from the lists as they are.
  skyc.far_fog += 1.0f;
  c = call();
  EXPECT_TRUE(c.drawn);
  EXPECT_EQ(c.lists, 0);
  skyc.far_fog = 1000.0f;

  // One degree east within the block: both lists again, no tile touched.
  env.lon_wes = -119.0f;
  c = call();
  EXPECT_EQ(c.lists, 2);
  EXPECT_TRUE(c.loads.empty());
  int32_t t1[3][3];
  tiles(t1);
  EXPECT_EQ(std::memcmp(t0, t1, sizeof t0), 0);
  size_t n = 0;
  for (auto& col : t0)
    for (int32_t s : col) EXPECT_EQ(tman.changes(s), changes[n++]) << "slot " << s << " kept";

  // Into the next block east: nine unloaded and asked for again (the six
  // that exist, west of 100 W, read), both rebuilt.
  env.lon_wes = -110.0f;
  c = call();
  EXPECT_EQ(c.lists, 2);
  EXPECT_EQ(c.loads.size(), 6u);
  n = 0;
  for (auto& col : t0)
    for (int32_t s : col) EXPECT_GT(tman.changes(s), changes[n++]) << "slot " << s << " unloaded";
}

TEST_F(PlanetGL, SettingAndPlanetCountAsChanges) {
  for (int lat = 30; lat <= 50; lat += 10)
    for (int lon = -130; lon <= -110; lon += 10) ASSERT_TRUE(tile(lat, lon, OTHER));
  call();
  // The patch off: only the sphere is rebuilt; the tiles stay in their slots.
  int32_t before[3][3], after[3][3];
  tiles(before);
  stg.draw_planet = 0;
  Counts c = call();
  EXPECT_EQ(c.lists, 1);
  EXPECT_TRUE(c.loads.empty());
  tiles(after);
  EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
  // Back on: a change of block, nine reads.
  stg.draw_planet = 1;
  c = call();
  EXPECT_EQ(c.lists, 2);
  EXPECT_EQ(c.loads.size(), 9u) << "all nine read again";
  // Mars: the sphere only.
  env.planet = 1;
  c = call();
  EXPECT_EQ(c.lists, 1);
  EXPECT_TRUE(c.loads.empty());
}

TEST_F(PlanetGL, TileNamesAtTheDateLineAndNearThePole) {
  struct Case {
    const char*              note;
    float                    lat, lon;
    std::vector<std::string> want;  // column a, then row b
  } cases[] = {
      {"175 E: columns 160 E, 170 E, 180 W", 0.0f, 175.0f,
       {"-10+160.png", "+00+160.png", "+10+160.png", "-10+170.png", "+00+170.png", "+10+170.png", "-10-180.png",
        "+00-180.png", "+10-180.png"}},
      {"85 S: rows 90 S, 90 S, 80 S", -85.0f, 0.0f,
       {"-90-010.png", "-90-010.png", "-80-010.png", "-90+000.png", "-90+000.png", "-80+000.png", "-90+010.png",
        "-90+010.png", "-80+010.png"}},
      {"corner 0, 0: plus zero", 0.0f, 0.0f,
       {"-10-010.png", "+00-010.png", "+10-010.png", "-10+000.png", "+00+000.png", "+10+000.png", "-10+010.png",
        "+00+010.png", "+10+010.png"}},
      {"180 W: wraps west to 170 E", 85.0f, -180.0f,
       {"+70+170.png", "+80+170.png", "+80+170.png", "+70-180.png", "+80-180.png", "+80-180.png", "+70-170.png",
        "+80-170.png", "+80-170.png"}},
  };
  for (const Case& c : cases) {
    PLANET_forget_run();
    std::set<std::string> files(c.want.begin(), c.want.end());
    for (const std::string& f : files)
      ASSERT_TRUE(image("earth orbit textures/" + f, 8, OTHER)) << f;
    env.lat_sou = c.lat;
    env.lon_wes = c.lon;
    const Counts got = call();
    EXPECT_EQ(got.loads.size(), files.size()) << c.note << ": a slot already holding the file is not read again";
    int32_t t[3][3];
    tiles(t);
    std::vector<std::string> names;
    for (auto& col : t)
      for (int32_t s : col) names.push_back(s ? std::filesystem::path(tman.get_path(s)).string() : "");
    for (size_t n = 0; n < 9; n++) {
      const std::string& name = names[n];
      EXPECT_EQ(name.substr(name.size() - std::min(name.size(), c.want[n].size())), c.want[n]) << c.note << " " << n;
    }
    if (c.lat == -85.0f)
      for (int a = 0; a < 3; a++) EXPECT_EQ(t[a][0], t[a][1]) << "one slot fills both southern rows";
  }
}

TEST(PlanetNormal, PolesAndOutward) {
  set_unit_factors();
  con.planet_rad = EARTH_RAD_M;
  env.lat_sou = 40.0f, env.lon_wes = -120.0f;
  float a[3], e[3], n[3], N[3];
  // The south pole row: every vertex of the row is the same point.
  xdob_xyz_with_latlonel_f(a, -90.0, 0.0);
  xdob_xyz_with_latlonel_f(e, -90.0, 2.0);
  xdob_xyz_with_latlonel_f(n, -88.0, 0.0);
  PLANET_normal(a, e, n, N);
  EXPECT_EQ(N[0], 0.0f);
  EXPECT_EQ(N[1], 1.0f);
  EXPECT_EQ(N[2], 0.0f);
  // At the region corner the normal points up, out of the planet.
  xdob_xyz_with_latlonel_f(a, 40.0, -120.0);
  xdob_xyz_with_latlonel_f(e, 40.0, -119.6);
  xdob_xyz_with_latlonel_f(n, 40.4, -120.0);
  PLANET_normal(a, e, n, N);
  EXPECT_NEAR(N[1], 1.0f, 1e-3f);
  EXPECT_NEAR(std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]), 1.0f, 1e-5f);
}

// ---------------------------------------------------------------------------
// The picture
// ---------------------------------------------------------------------------
// A pixel's fixture colour: 'M' middle tile, 'O' another tile, 'B' marker,
// 'L' low-resolution sphere, '.' black, '?' other.
char kind(const uint8_t* p) {
  const int r = p[0], g = p[1], b = p[2];
  if (r < 20 && g < 20 && b < 20) return '.';
  if (std::abs(r - g) < 12 && std::abs(g - b) < 12) return 'L';
  if (r > 2 * g && r > 2 * b) return 'M';
  if (g > 2 * r && g > 2 * b) return 'O';
  if (b > 2 * r && b > 2 * g) return 'B';
  return '?';
}

TEST_F(PlanetGL, FromFourHundredKilometresStraightDown) {
  // Tiles around 40 N 120 W, the one east of the middle missing; the middle
  // tile carries a marker from 46 to 47 N and 117 to 116 W, north-west of
  // its centre (45 N, 115 W).
  for (int lat = 30; lat <= 50; lat += 10)
    for (int lon = -130; lon <= -110; lon += 10)
      if (!(lat == 40 && lon == -110) && !(lat == 40 && lon == -120)) ASSERT_TRUE(tile(lat, lon, OTHER));
  {
    std::vector<uint8_t> px(128 * 128 * 4);
    for (int k = 0; k < 128; k++)  // row k from the south (t = 0 south)
      for (int i = 0; i < 128; i++) {
        const bool mark = i >= 38 && i < 51 && k >= 77 && k < 90;
        const Rgb  c    = mark ? MARKER : MIDDLE;
        uint8_t*   p    = &px[((size_t)k * 128 + i) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
      }
    ASSERT_TRUE(test_write_png(dir_.path() + "Resources/bitmaps/earth orbit textures/+40-120.png", 128, 128,
                               px.data()));
  }
  skyc.far_fog = 1.0e8f;
  look_down(45.0, -115.0, 400000.0, 90.0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  OGL_manage_planet();
  std::vector<uint8_t> px(1024 * 768 * 4);
  ASSERT_TRUE(SYS_read_back_buffer(0, 0, 1024, 768, px.data()));
  test_write_build_png("planet_from_400km.png", 1024, 768, px);
  auto at = [&](int x, int y) { return kind(&px[((size_t)y * 1024 + x) * 4]); };
  EXPECT_EQ(at(512, 384), 'M') << "the middle tile under the camera";
  // North up, west left: the marker 1.5 degrees north, 1.5 west of the centre.
  int bx = 0, by = 0, nb = 0;
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++)
      if (at(x, y) == 'B') bx += x, by += y, nb++;
  ASSERT_GT(nb, 0) << "marker not seen";
  EXPECT_LT(bx / nb, 512) << "marker west of the centre";
  EXPECT_GT(by / nb, 384) << "marker north of the centre";
  // East of 110 W the tile is missing: the sphere's grey; west of 120 W a tile.
  EXPECT_EQ(at(1015, 384), 'L');
  EXPECT_EQ(at(8, 384), 'O');
}

TEST_F(PlanetGL, FarSideCulled) {
  // The sphere alone (Mars), seen from 400 km: with the start-up's face
  // culling the faces turned away are dropped, and the near side remains.
  env.planet   = 1;
  skyc.far_fog = 1.0e8f;
  look_down(40.5, -119.5, 400000.0, 90.0);
  Feedback fb(1 << 22);
  fb.begin();
  OGL_manage_planet();
  fb.end();
  const int culled = fb.polygons;
  glDisable(GL_CULL_FACE);
  fb.begin();
  lo_res_planet(0);
  fb.end();
  glEnable(GL_CULL_FACE);
  EXPECT_GT(culled, 0) << "the near side is front-facing";
  EXPECT_GT(fb.polygons, culled) << "the far side is culled";
}

}  // namespace planet_test
