// test_lightning_stars.cpp -- the star catalogue reader and its ten lists,
// the star points by band, brightness and twinkle, the star field through
// the sky's turns; lightning's start rule, thunder, duration, flicker, the
// flash seen from afar and the drawn bolt (offscreen window).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "devices/sound_local.h"
#include "platform/sys_test_seams.h"
#include "render/2_plot_frame.h"
#include "render/HLCamera.h"
#include "render/clouds.h"
#include "render/hl_world_tex_table.h"
#include "render/lightning-stars.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/shell_test_support.h"
#include "shell/texman.h"
#include "support/picture_support.h"
#include "support/test_support.h"

namespace lightning_stars_test {

constexpr double R_SPHERE = 1759.4;  // the star sphere's radius, m
constexpr double PI       = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// The catalogue reader, without a window
// ---------------------------------------------------------------------------

// What the reader sent, as text: "o3" opens band 3, "e" ends a band, "*"
// is a star (kept in 'pts').
struct RecordSink : star_sink {
  std::string        events;
  std::vector<float> pts;
  void open_band(int band) override { events += "o" + std::to_string(band); }
  void end_band() override { events += "e"; }
  void star(float x, float y, float z) override {
    events += "*";
    pts.insert(pts.end(), {x, y, z});
  }
};

// Reads 'body' from an exactly sized copy (ASan sees a read past its end).
RecordSink read_body(const std::string& body, int* count = nullptr) {
  std::vector<unsigned char> bytes(body.begin(), body.end());
  RecordSink                 s;
  const int n = STAR_read_catalogue(bytes.empty() ? nullptr : bytes.data(), 0, (int)bytes.size(), &s);
  if (count) *count = n;
  return s;
}

TEST(StarReader, BandsAndEndsOfTheData) {
  const struct {
    const char* body;
    const char* events;
    const char* note;
  } cases[] = {
      {"6 0 -1.46\r\n6 0 0.5\r\n25 0 0\r\n99\r\n", "o0**e", "two bright stars, closed"},
      {"6 0 2\r\n25 0 2\r\n99\r\n", "o0eo1*e", "first star of magnitude 2: band 0 opened empty"},
      {"6 0 0.5\r\n6 0 3.5\r\n6 0 9\r\n25 0 9\r\n99\r\n", "o0*eo1eo2*eo3eo4eo5eo6eo7eo8eo9*e", "every band passed"},
      {"99\r\n6 0 1\r\n25 0 1\r\n", "", "\"99\" first: the header only"},
      {"6 0 1\r\n6 0 2\r\n", "o0*eo1*e", "no closing line: the open band is ended"},
      {"6 0 1\n6 0 1\n6 0 1\n99\n", "o0***e", "LF line ends: every star"},
      {"6 0 1 Alp CMa\n6 0 1   \n99\n", "o0**e", "names and blanks after the magnitude"},
      {"6 0 1\r\n25 0 1\r\n6 0 1\r\n99\r\n", "o0*e", "a star after the closing line has no list"},
      {"6 0 1\r\n99", "o0*e", "\"99\" without a line end reads as a closing line"},
      {"6 0", "o0*e", "tokens stop at the end of the data"},
      {"6 0 123456789012345678901234567890\r\n", "o0eo1eo2eo3eo4eo5eo6eo7eo8eo9*e", "long digits, no overflow"},
      {"6 0 1\r\n6 0 -1000\r\n6 0 1\r\n", "o0**eo0*e", "band 0 opened again is ended first"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_body(c.body).events, c.events) << c.note;
}

TEST(StarReader, PlacesOnTheSphere) {
  // Vertex (-R sin a cos d, -R cos a cos d, -R sin d), a = RA x 15 degrees.
  const double h = R_SPHERE * std::sqrt(0.5);
  const struct {
    const char* line;
    double      x, y, z;
  } cases[] = {
      {"0 0 1", 0, -R_SPHERE, 0},  {"6 0 1", -R_SPHERE, 0, 0}, {"18 0 1", R_SPHERE, 0, 0},
      {"12 0 1", 0, R_SPHERE, 0},  {"5.5 90 1", 0, 0, -R_SPHERE}, {"13 -90 1", 0, 0, R_SPHERE},
      {"3 45 1", -0.5 * R_SPHERE, -0.5 * R_SPHERE, -h}, {"+6 -.0 1", -R_SPHERE, 0, 0},
  };
  for (const auto& c : cases) {
    const RecordSink s = read_body(std::string(c.line) + "\r\n99\r\n");
    ASSERT_EQ(s.pts.size(), 3u) << c.line;
    EXPECT_NEAR(s.pts[0], c.x, 0.01) << c.line;
    EXPECT_NEAR(s.pts[1], c.y, 0.01) << c.line;
    EXPECT_NEAR(s.pts[2], c.z, 0.01) << c.line;
  }
  // Every other byte is a digit: "1x" is 1 x 10 + ('x' - 48) = 82 hours,
  // above 24: a closing line.
  EXPECT_EQ(read_body("1x 0 1\r\n").events, "o0e");
}

// ---------------------------------------------------------------------------
// The lists and the points, on an offscreen window
// ---------------------------------------------------------------------------

constexpr int W = 512, H = 512;

// A catalogue file of version 'version' with the given star lines.
std::string catalogue(const std::string& lines, const char* version = "740") {
  return std::string("A\r\n") + version + " version\r\n" + lines + "25 0 9\r\n99\r\n";
}

// The vertices a list sends: drawn as 1-pixel points in a view box that
// holds the whole star sphere, each adding exactly 1 to the red of its pixel
// (1/255 blended by addition), so the red summed over the frame counts them
// however many share a pixel (fewer than 255 do).
int list_points(int32_t id) {
  glViewport(0, 0, W, H);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-2000, 2000, -2000, 2000, -2000, 2000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  OGL_setstate(1, 0, 3, 5, 9, 11);
  glBlendFunc(GL_ONE, GL_ONE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glPointSize(1);
  glColor4ub(1, 0, 0, 255);
  glBegin(GL_POINTS);
  glCallList((GLuint)id);
  glEnd();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const std::vector<uint8_t> px = test_read_frame(W, H);
  int                        points = 0;
  for (size_t i = 0; i < px.size(); i += 4) points += px[i];
  return points;
}

class StarGL : public OffscreenGL {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    ren.current_alpha = 1;
    ASSERT_NO_FATAL_FAILURE(open_window(W, H));
    probe_gl();
    set_pix_specs(0);
    saved_ear_ = ear_path;
    ear_path   = dir_.path() + "Earth nav data:";
    std::memset(star.DL_stars, 0, sizeof star.DL_stars);
    std::memcpy(saved_rand_, randrat, sizeof saved_rand_);
  }
  void TearDown() override {
    for (int32_t& id : star.DL_stars)
      if (id) glDeleteLists((GLuint)id, 1), id = 0;
    std::memcpy(randrat, saved_rand_, sizeof saved_rand_);
    ear_path = saved_ear_;
    win_.reset();
    test_reset_records();
  }
  void write(const std::string& text) const { dir_.write("Earth nav data/astro.dat", text); }
  // An orthographic view down -z of the sphere's disc, black behind.
  static void ortho_view() {
    glViewport(0, 0, W, H);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1000, 1000, -1000, 1000, -2000, 2000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The pixel of a model point in ortho_view.
  static void px_of(double x, double y, int* px, int* py) {
    *px = (int)std::floor((x + 1000.0) / 2000.0 * W);
    *py = (int)std::floor((y + 1000.0) / 2000.0 * H);
  }
  TestTempDir                      dir_;
  std::string                      saved_ear_;
  float                            saved_rand_[2];
};

TEST_F(StarGL, ListsPerBandAndFilesThatKeepThem) {
  // Two stars in band 0, none in 1 and 2, one in 3, one in 9.
  write(catalogue("6 0 -1.46 Sirius\r\n1 10 0.5\r\n2 20 4.5\r\n3 30 8.2\r\n"));
  star.star_build();
  const int want[STAR_BANDS] = {2, 0, 0, 1, 0, 0, 0, 0, 0, 1};
  for (int b = 0; b < STAR_BANDS; b++) {
    ASSERT_NE(star.DL_stars[b], 0) << b;
    EXPECT_TRUE(glIsList((GLuint)star.DL_stars[b])) << b;
    EXPECT_EQ(list_points(star.DL_stars[b]), want[b]) << b;
  }
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

  // Another version, no file, an empty file: the lists stay as they are.
  int32_t kept[STAR_BANDS];
  std::memcpy(kept, star.DL_stars, sizeof kept);
  const struct {
    const char* text;  // null: no file
    const char* note;
  } keep[] = {{"A\r\n741 version\r\n6 0 1\r\n99\r\n", "version 741"}, {nullptr, "no file"}, {"", "empty file"}};
  for (const auto& k : keep) {
    if (k.text) write(k.text);
    else std::remove((dir_.path() + "Earth nav data/astro.dat").c_str());
    star.star_build();
    for (int b = 0; b < STAR_BANDS; b++) {
      EXPECT_EQ(star.DL_stars[b], kept[b]) << k.note;
      EXPECT_TRUE(glIsList((GLuint)star.DL_stars[b])) << k.note;
    }
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << k.note;
  }

  // A good catalogue replaces them: the old lists go, bands it does not
  // reach are left empty, not with the old stars.
  write("A\r\n740 version\r\n6 0 2\r\n25 0 2\r\n99\r\n");
  star.star_build();
  for (int b = 0; b < STAR_BANDS; b++) EXPECT_FALSE(glIsList((GLuint)kept[b])) << b;
  EXPECT_EQ(list_points(star.DL_stars[0]), 0);
  EXPECT_EQ(list_points(star.DL_stars[1]), 1);
  for (int b = 2; b < STAR_BANDS; b++) EXPECT_EQ(star.DL_stars[b], 0) << b;
  // "99" first: a catalogue without stars.
  write("A\r\n740 version\r\n99\r\n6 0 1\r\n");
  star.star_build();
  for (int b = 0; b < STAR_BANDS; b++) EXPECT_EQ(star.DL_stars[b], 0) << b;
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  // Bands without lists draw nothing, in space (every band showing) and at
  // sea level: no call of list 0, which would be an error.
  for (const float b : {0.0f, 1.0f}) {
    star.star_plot(1, b);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << "b " << b;
  }
}

TEST_F(StarGL, BrightnessOfEachBandInSpaceAndAtSeaLevel) {
  // One star per band on a circle of declination 60 (radius R/2 in the
  // view), band b at RA 2.4 b hours.
  const double mags[STAR_BANDS] = {0, 2, 3.5, 4.5, 5.5, 6.2, 6.7, 7.2, 7.7, 8.5};
  std::string  lines;
  for (int b = 0; b < STAR_BANDS; b++) lines += std::to_string(2.4 * b) + " 60 " + std::to_string(mags[b]) + "\r\n";
  write(catalogue(lines));
  star.star_build();
  // The band colours and visibilities of the table: at b = 0 (space) amp is
  // 0.4, w = 0.4 + o limited to 1; at b = 1 (sea level) amp is 0, w = o.
  const float rgb[STAR_BANDS][3] = {{1, 1, 0.92f}, {1, 1, 0.96f}, {1, 1, 1},          {1, 1, 1},          {1, 1, 1},
                                    {0.96f, 0.96f, 1}, {0.92f, 0.92f, 1}, {0.88f, 0.88f, 1}, {0.84f, 0.84f, 1}, {0.8f, 0.8f, 1}};
  const float w_space[STAR_BANDS] = {1, 1, 1, 0.8f, 0.5f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
  const float w_sea[STAR_BANDS]   = {1, 1, 0.7f, 0.4f, 0.1f, 0, 0, 0, 0, 0};
  // Twinkle at sea level: T = 0.5 + 0.5 n, n = randrat[0] at time 0.
  randrat[0] = 0.6f;
  const struct {
    float        a, b, T;
    const float* w;
  } cases[] = {{1, 0, 1, w_space}, {1, 1, 0.8f, w_sea}, {0.5f, 0, 1, w_space}, {0, 0, 1, w_space}};
  std::vector<uint8_t> px;  // one buffer for every case's frame
  for (const auto& c : cases) {
    mnw.real_time = 0;
    ortho_view();
    star.star_plot(c.a, c.b);
    test_read_frame_into(px, W, H);
    int lit_total = 0;
    for (size_t i = 0; i < px.size(); i += 4) lit_total += px[i] + px[i + 1] + px[i + 2] > 0;
    int lit_expected = 0;
    for (int b = 0; b < STAR_BANDS; b++) {
      const double a = 2.4 * b * PI / 12, d = 60 * PI / 180;
      int          x, y;
      px_of(-R_SPHERE * std::sin(a) * std::cos(d), -R_SPHERE * std::cos(a) * std::cos(d), &x, &y);
      // The brightest pixel near the star, and how many are lit there.
      int best[3] = {0, 0, 0}, lit = 0;
      for (int dy = -3; dy <= 3; dy++)
        for (int dx = -3; dx <= 3; dx++) {
          const uint8_t* p = &px[((size_t)(y + dy) * W + (x + dx)) * 4];
          if (p[0] + p[1] + p[2] == 0) continue;
          lit++;
          if (p[0] + p[1] + p[2] > best[0] + best[1] + best[2]) best[0] = p[0], best[1] = p[1], best[2] = p[2];
        }
      const float alpha = c.a * c.w[b] * c.T;
      for (int k = 0; k < 3; k++)
        EXPECT_NEAR(best[k], 255 * rgb[b][k] * alpha, 2) << "band " << b << " a " << c.a << " b " << c.b;
      const int size = alpha > 0 ? (b == 0 ? 4 : 1) : 0;  // 2 x 2 pixels for band 0
      EXPECT_EQ(lit, size) << "band " << b << " a " << c.a << " b " << c.b;
      lit_expected += size;
    }
    EXPECT_EQ(lit_total, lit_expected) << "a " << c.a << " b " << c.b;
  }
  // Night vision: every band green.
  ren.night_vision_on = 1;
  ortho_view();
  star.star_plot(1, 0);
  test_read_frame_into(px, W, H);
  int x, y, rb = 0, g = 0;
  px_of(0, -R_SPHERE * 0.5, &x, &y);
  for (int dy = -3; dy <= 3; dy++)
    for (int dx = -3; dx <= 3; dx++) {
      const uint8_t* p = &px[((size_t)(y + dy) * W + (x + dx)) * 4];
      rb = std::max(rb, p[0] + p[2]);
      g  = std::max<int>(g, p[1]);
    }
  EXPECT_EQ(rb, 0);
  EXPECT_EQ(g, 255);
}

TEST_F(StarGL, TwinkleBetweenNeighbouringRatios) {
  // At 0.1 s x = 0.5: n halfway between randrat[0] and randrat[1].
  write(catalogue("6 60 2\r\n"));
  star.star_build();
  randrat[0] = 0.2f;
  randrat[1] = 1.0f;
  const struct {
    float t_s, b, T;
  } cases[] = {{0, 1, 0.6f}, {0.1f, 1, 0.8f}, {0.2f, 1, 1.0f}, {-0.1f, 1, 0.8f}, {0.1f, 0.5f, 0.75f + 0.6f * 0.25f}};
  std::vector<uint8_t> px;  // one buffer for every case's frame
  for (const auto& c : cases) {
    mnw.real_time = c.t_s;
    ortho_view();
    star.star_plot(1, c.b);
    test_read_frame_into(px, W, H);
    int x, y;
    px_of(-0.5 * R_SPHERE, 0, &x, &y);  // RA 6 h, declination 60
    int g = 0;
    for (int dy = -2; dy <= 2; dy++)
      for (int dx = -2; dx <= 2; dx++) g = std::max<int>(g, px[((size_t)(y + dy) * W + x + dx) * 4 + 1]);
    // band 1 at b = 1: w = 1; at b = 0.5: amp = 0.4 sqrt 0.5, w = 1.
    EXPECT_NEAR(g, 255 * c.T, 2) << c.t_s << " " << c.b;
  }
}

TEST_F(StarGL, PlotMakesNoListsAndNoErrors) {
  write(catalogue("6 0 0\r\n6 0 5\r\n"));
  star.star_build();
  int32_t ids[STAR_BANDS];
  std::memcpy(ids, star.DL_stars, sizeof ids);
  // No heap once the software driver has built its state variants in the
  // first frames: counted over the last fifty.
  int64_t heap0 = 0;
  for (int f = 0; f < 100; f++) {
    if (f == 50) heap0 = test_alloc_count();
    mnw.real_time = 0.05f * f;
    star.star_plot(1, 0.3f);
  }
  const int64_t heap1 = test_alloc_count();
  if (heap0 >= 0) EXPECT_EQ(heap1 - heap0, 0) << "star_plot allocated";
  EXPECT_EQ(std::memcmp(ids, star.DL_stars, sizeof ids), 0);
  // New list ids are handed out above the highest in use: none appeared.
  int32_t top = 0;
  for (int32_t id : ids) top = std::max(top, id);
  int made = 0;
  for (GLuint id = (GLuint)top + 1; id <= (GLuint)top + 1000; id++) made += glIsList(id) ? 1 : 0;
  EXPECT_EQ(made, 0) << "star_plot made lists";
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// The sky of a clear night with the frame's own drawing: black sky images,
// the sun and the moon below the south pole.
class StarSky : public StarGL {
protected:
  void SetUp() override {
    StarGL::SetUp();
    ren.FOV           = 60;
    ren.stars_are_vis = 1;
    atm.vis_sky       = 40 / con.mtrstonm;
    con.planet_rad    = 6378145.0f;
    clear_sky_fields();
    skyc.sig_rat_bot  = 1;
    skyc.lgt_dec_sun_mon_any[0] = skyc.lgt_dec_sun_mon_any[1] = -90;
    skyc.lgt_the_sun_mon_any[0] = skyc.lgt_the_sun_mon_any[1] = -90;
    test_reset_textures();
    scratch_dx = 64, scratch_dy = 16;
    std::memset(scratch_array, 0, 64 * 16 * 3);
    tman.load_texture(1, TEX_LOAD_TEXTURE, 353, TEX_FORMAT_RGB, "scratch_array-test");
    for (int slot : {322, 328, wtex_moon_slot(12)}) {
      scratch_dx = scratch_dy = 8;
      std::memset(scratch_array, 0, 8 * 8 * 4);
      tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA, "scratch_array-black");
    }
    skyc.moon_tex = wtex_moon_slot(12);
  }
  void TearDown() override {
    test_reset_textures();
    clear_sky_fields();
    StarGL::TearDown();
  }
  // The sky fields the sky's drawing reads, at their start-up zero (a dark
  // sky: no ambient light, black fog, sun and moon).
  static void clear_sky_fields() {
    skyc.sig_rat_bot = skyc.view_sig_earth_rat = skyc.side_time_hrs = skyc.del_psi_from_sun = 0;
    skyc.moon_tex                                                                    = 0;
    for (int k = 0; k < 3; k++) {
      skyc.lgt_amb[k] = skyc.fog_col[k] = skyc.sun_col[k] = skyc.mon_col[k] = 0;
      skyc.lgt_azi_sun_mon_any[k] = skyc.lgt_dec_sun_mon_any[k] = skyc.lgt_the_sun_mon_any[k] = 0;
    }
    skyc.fog_col[3] = 0;
  }
  // The sky at a whole-degree latitude (longitude 118 W) and sidereal time,
  // seen at heading psi and pitch the from sea level.
  std::vector<uint8_t> sky(int lat, float sid_hrs, float psi, float the) {
    env.lat_sou        = lat - lat_secs_os[0];
    env.lon_wes        = -118 - lon_secs_os[0];
    flt[0].dob_lat     = lat;
    flt[0].dob_lon     = -118;
    skyc.side_time_hrs = sid_hrs;
    ren.final_psi = psi, ren.final_the = the, ren.final_phi = 0;
    ren.sin_final_psi = std::sin(psi * con.degtorad), ren.cos_final_psi = std::cos(psi * con.degtorad);
    ren.view_ele_msl  = 0;
    const float e     = std::tan(0.5f * ren.FOV * con.degtorad);
    mnw.x1_rat = -e, mnw.x2_rat = e, mnw.y1_rat = -e, mnw.y2_rat = e;
    OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix, 1.0f,
                 21000.0f, 1.0f);
    xcam.Rotate(ren.final_phi, 0, 0, 1);
    xcam.Rotate(ren.final_the, -1, 0, 0);
    xcam.Rotate(ren.final_psi, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(xcam.mModelView);
    WORLD_plot_sky(20000, 0);
    return test_read_frame(W, H);
  }
};

// The pole star through the sky's own turns: the frame rotates by the
// viewer's latitude and the sidereal time, so a star at declination +90
// stands due north at an elevation equal to the latitude, whatever the time.
TEST_F(StarSky, PoleStarDueNorthAtTheLatitude) {
  write(catalogue("2.5 90 0 pole\r\n"));
  star.star_build();
  for (int lat : {34, 60}) {
    for (float sid : {0.0f, 6.0f, 13.7f}) {
      const std::vector<uint8_t> px = sky(lat, sid, 0, (float)lat);
      // The bright 2 x 2 star: its pixels' centre.
      double sx = 0, sy = 0;
      int    n  = 0;
      for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
          const uint8_t* p = &px[((size_t)y * W + x) * 4];
          if (p[0] > 200 && p[1] > 200) sx += x, sy += y, n++;
        }
      ASSERT_EQ(n, 4) << "lat " << lat << " sidereal " << sid;
      EXPECT_NEAR(sx / n, W / 2 - 0.5, 1.0) << "lat " << lat << " sidereal " << sid;
      EXPECT_NEAR(sy / n, H / 2 - 0.5, 1.0) << "lat " << lat << " sidereal " << sid;
    }
  }
}

// Orion on the meridian from 34 N, looking south 40 degrees up, with the
// generated Earth catalogue. The sky's sidereal time runs 12 hours ahead of
// the local sidereal time (it is the local solar time plus the days since
// the March equinox: at noon on the equinox it reads 12 where the local
// sidereal time is 0). Each named star must be lit where the textbook
// horizon coordinates put it (altitude and azimuth from hour angle and
// declination), projected by the 60-degree view. Writes
// star_field_orion.png for a person to look at.
TEST_F(StarSky, OrionInItsPlace) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  const std::string text = test_read_file(app + "Resources/Earth nav data/astro.dat");
  ear_path               = app + "Resources:Earth nav data:";
  star.star_build();
  skyc.view_sig_earth_rat = 0.5f;
  const double lst_h = 5.5, lat = 34, psi = 180, the = 40;
  const std::vector<uint8_t> px = sky((int)lat, (float)(lst_h + 12), (float)psi, (float)the);
  EXPECT_TRUE(test_write_build_png("star_field_orion.png", W, H, px));
  const double d = PI / 180, f = 0.5 * W / std::tan(30 * d);
  // Betelgeuse, Rigel, Bellatrix, two belt stars, Sirius.
  for (const char* hr : {"HR 2061 ", "HR 1713 ", "HR 1790 ", "HR 1903 ", "HR 1948 ", "HR 2491 "}) {
    // The star's line in the catalogue.
    const size_t at = text.find(hr);
    ASSERT_NE(at, std::string::npos) << hr;
    const size_t bol = text.rfind('\n', at) + 1;
    double       ra, dec, mag;
    ASSERT_EQ(std::sscanf(text.c_str() + bol, "%lf %lf %lf", &ra, &dec, &mag), 3) << hr;
    // East, north, up of the star (hour angle H west of the meridian).
    const double ha = (lst_h - ra) * 15 * d, dl = dec * d, ph = lat * d;
    const double v[3] = {-std::cos(dl) * std::sin(ha),
                         std::sin(dl) * std::cos(ph) - std::cos(dl) * std::cos(ha) * std::sin(ph),
                         std::sin(dl) * std::sin(ph) + std::cos(dl) * std::cos(ha) * std::cos(ph)};
    // The view's forward, right and up axes in east, north, up.
    const double a = psi * d, e = the * d;
    const double fw[3] = {std::sin(a) * std::cos(e), std::cos(a) * std::cos(e), std::sin(e)};
    const double rt[3] = {std::cos(a), -std::sin(a), 0};
    const double up[3] = {-std::sin(a) * std::sin(e), -std::cos(a) * std::sin(e), std::cos(e)};
    auto dot = [&](const double* u) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
    const double sx = W / 2 + f * dot(rt) / dot(fw), sy = H / 2 + f * dot(up) / dot(fw);
    int          lit = 0;
    for (int y = (int)sy - 2; y <= (int)sy + 2; y++)
      for (int x = (int)sx - 2; x <= (int)sx + 2; x++)
        if (x >= 0 && y >= 0 && x < W && y < H) lit += px[((size_t)y * W + x) * 4] > 150;  // bands 0 to 2 only
    EXPECT_GT(lit, 0) << hr << " expected near " << sx << ", " << sy;
  }
}

// ---------------------------------------------------------------------------
// Lightning
// ---------------------------------------------------------------------------

// The draws of one strike: distance, bearing, 3 x 199 x 3 for the channels
// (all halfway), duration, then the flicker of each frame.
std::vector<int> strike_script(int r_dist, int r_bearing, int r_dur, const std::vector<int>& flicker) {
  std::vector<int> s = {r_dist, r_bearing};
  s.insert(s.end(), 3 * 199 * 3, 16384);
  s.push_back(r_dur);
  s.insert(s.end(), flicker.begin(), flicker.end());
  return s;
}
// The rand() that gives distance D: D = r x 50000 / 32767 + 0.01.
int rand_for_distance(float d_mtr) { return (int)std::lround((d_mtr - 0.01) * 32767.0 / 50000.0); }

class Lightning : public OffscreenGL {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    con.planet_rad   = 6378145.0f;
    con.sl_T_cel     = 15;
    atm.tstm_set     = 50;
    atm.prim_layer   = 0;
    atm.base_h_MSL[0] = 1500;
    atm.vis_sky      = 16000;
    mnw.puff05       = 1;
    mnw.totl_time    = 100;
    ligt             = ligt_class{};
    // A storm cloud everywhere: the whole grid full.
    std::fill(&clou_class::parcel_rho[0][0][0], &clou_class::parcel_rho[0][0][0] + sizeof clou_class::parcel_rho / 4,
              1.0f);
    clou.all_bucs_dx = clou.all_bucs_dz = 100000;
    clou.all_bucs_dh = 10000;
    SOUND_test_record(true);
  }
  void TearDown() override {
    std::memset(clou_class::parcel_rho, 0, sizeof clou_class::parcel_rho);
    clou = clou_class{};
    ligt = ligt_class{};
    SOUND_test_record(false);
    SYS_test_rand_script({});
    SYS_test_rand_reset();
    test_reset_records();
  }
  static int thunder_calls(float* level) {
    int n = 0;
    for (const SoundSetCall& c : SOUND_test_calls())
      if (c.snd_en == 29) n++, *level = c.vol_rat;
    return n;
  }
};

TEST_F(Lightning, StartsOnlyInAWarmStormUnderDenseCloud) {
  const struct {
    float tstm, sl_T;
    int   puff;
    bool  cloud, strike;
    const char* note;
  } cases[] = {
      {50, 15, 1, true, true, "storm, warm, pulse, cloud"}, {0, 15, 1, true, false, "no storm"},
      {50, 0, 1, true, false, "0 C at sea level"},          {50, -5, 1, true, false, "freezing"},
      {50, 15, 0, true, false, "between pulses"},           {50, 15, 1, false, false, "clear air"},
  };
  for (const auto& c : cases) {
    atm.tstm_set = c.tstm;
    con.sl_T_cel = c.sl_T;
    mnw.puff05   = c.puff;
    ligt         = ligt_class{};
    if (!c.cloud) std::memset(clou_class::parcel_rho, 0, sizeof clou_class::parcel_rho);
    SYS_test_rand_script(strike_script(rand_for_distance(20000), 0, 0, {32767}));
    ligt.build();
    EXPECT_EQ(ligt.in_prog(), c.strike) << c.note;
    EXPECT_EQ(ligt.strike_alpha > 0, c.strike) << c.note;
    // Without the gate open nothing is drawn; in clear air only the place is.
    const int next = SYS_rand();
    if (!c.strike) EXPECT_EQ(next, c.tstm > 0 && c.sl_T > 0 && c.puff && !c.cloud ? 16384 : rand_for_distance(20000))
        << c.note;
  }
}

TEST_F(Lightning, ThunderByDistance) {
  // q = 3 nm / D: above 0.3 inside 10 nm (18520 m), full at 3 nm (5556 m).
  const struct {
    float d_mtr;
    int   calls;
    float level;
  } cases[] = {{20000, 0, 0}, {5000, 1, 1.0f}, {11112, 1, 0.5f}, {18000, 1, 5556.0f / 18000.0f}};
  for (const auto& c : cases) {
    ligt = ligt_class{};
    SOUND_test_record(true);
    SYS_test_rand_script(strike_script(rand_for_distance(c.d_mtr), 8192, 0, {32767}));
    ligt.build();
    ASSERT_TRUE(ligt.in_prog()) << c.d_mtr;
    EXPECT_NEAR(ligt.strike_distance_mtr, c.d_mtr, 2) << c.d_mtr;
    float level = -1;
    EXPECT_EQ(thunder_calls(&level), c.calls) << c.d_mtr;
    if (c.calls) EXPECT_NEAR(level, c.level, 0.002f) << c.d_mtr;
  }
}

TEST_F(Lightning, LastsFourToEightTenthsAndFlickers) {
  const struct {
    int   r_dur;
    float last_s;
  } cases[] = {{0, 0.4f}, {32767, 0.8f}, {16384, 0.6f}};
  for (const auto& c : cases) {
    ligt          = ligt_class{};
    mnw.totl_time = 100;
    SYS_test_rand_script(strike_script(rand_for_distance(8000), 0, c.r_dur, {32767, 32767, 32767, 0}));
    ligt.build();
    EXPECT_NEAR(ligt.strike_stop_time - 100, c.last_s, 1e-3f);
    EXPECT_FLOAT_EQ(ligt.brt_rat_strike(), 1.0f);
    mnw.puff05 = 0;
    // 0.1 s before the end: half strength.
    mnw.totl_time = ligt.strike_stop_time - 0.1f;
    ligt.build();
    EXPECT_NEAR(ligt.strike_alpha, 0.5f, 1e-3f);
    EXPECT_TRUE(ligt.in_prog());
    // The stop time itself: over, no flash, and no draw.
    mnw.totl_time = ligt.strike_stop_time;
    ligt.build();
    EXPECT_FALSE(ligt.in_prog());
    EXPECT_EQ(ligt.strike_alpha, 0.0f);
    EXPECT_EQ(SYS_rand(), 32767) << "no flicker drawn after the stop";
    mnw.puff05 = 1;
  }
  // A flicker draw of 0 leaves the frame dark inside a strike.
  ligt          = ligt_class{};
  mnw.totl_time = 100;
  SYS_test_rand_script(strike_script(rand_for_distance(8000), 0, 0, {0}));
  ligt.build();
  EXPECT_TRUE(ligt.in_prog());
  EXPECT_EQ(ligt.strike_alpha, 0.0f);
}

TEST_F(Lightning, NoHeapPerFrame) {
  SOUND_test_record(false);
  SYS_test_rand_reset();
  const int64_t heap0   = test_alloc_count();
  int           strikes = 0;
  for (int f = 0; f < 600; f++) {  // ten seconds at 60 frames a second
    mnw.totl_time = 100 + f / 60.0f;
    mnw.puff05    = f % 30 == 0;
    const bool was = ligt.in_prog();
    ligt.build();
    strikes += !was && ligt.in_prog();
    (void)ligt.brt_rat_view();
  }
  const int64_t heap1 = test_alloc_count();
  EXPECT_GT(strikes, 10);
  if (heap0 >= 0) EXPECT_EQ(heap1 - heap0, 0) << "ligt_class::build allocated";
}

TEST_F(Lightning, FlashSeenFromTheViewer) {
  const float nm = con.nmtomtrs;
  const struct {
    int   planet;
    float vis_mtr, dist_mtr, seen;
  } cases[] = {
      {0, 0, 5 * nm, 0},          {0, 0, 2.5f * nm, 0.5f},    {0, 0, 6 * nm, 0},      {0, 1e6f, 46300, 0},
      {0, 1e6f, 23150, 0.5f},     {0, 1e6f, 60000, 0},        {1, 1e6f, 92600, 0.5f}, {1, 1e6f, 185200, 0},
      {0, -5 * nm, 1000, 0.5f},   {0, -9 * nm, 100000, 0.5f},
  };
  for (const auto& c : cases) {
    env.planet               = c.planet;
    atm.vis_sky              = c.vis_mtr;
    ligt.strike_alpha        = 1;
    ligt.strike_distance_mtr = c.dist_mtr;
    EXPECT_NEAR(ligt.brt_rat_view(), c.seen, 1e-4f) << c.planet << " " << c.vis_mtr << " " << c.dist_mtr;
  }
}

// The bolt drawn: a strike 5 km north, the viewer at 500 m looking north.
class LightningGL : public Lightning {
protected:
  void SetUp() override {
    Lightning::SetUp();
    ren.FOV           = 60;
    ren.current_alpha = 1;
    ASSERT_NO_FATAL_FAILURE(open_window(W, H));
    probe_gl();
    set_pix_specs(0);
    OGL_assigncolor(89, 1, 1, 0.9f);
  }
  void TearDown() override {
    win_.reset();
    Lightning::TearDown();
  }
  // The bolt from (0, top, -5000) straight down to the ground at x = 0.
  void bolt(float top_y) {
    for (int ch = 0; ch < 3; ch++)
      for (int p = 0; p < 200; p++) {
        ligt.strike_xyz[ch][p][0] = 10.0f * ch;
        ligt.strike_xyz[ch][p][1] = top_y * (1.0f - p / 199.0f);
        ligt.strike_xyz[ch][p][2] = -5000;
      }
  }
  int lit_pixels() {
    const float e = std::tan(0.5f * ren.FOV * con.degtorad);
    mnw.x1_rat = -e, mnw.x2_rat = e, mnw.y1_rat = -e, mnw.y2_rat = e;
    OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix,
                 1.0f, 50000.0f, 1.0f);
    xcam.Translate(0, -500, 0);  // the eye 500 m up
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(xcam.mModelView);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ligt.plot();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    const std::vector<uint8_t> px = test_read_frame(W, H);
    int                        n  = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += px[i] > 0;
    return n;
  }
};

TEST_F(LightningGL, BoltLightsPixelsOnlyWhenItsTopIsInView) {
  const struct {
    float top_y, alpha;
    bool  lit;
    const char* note;
  } cases[] = {
      {1500, 1, true, "top in view"},
      {1500, 0, false, "between flickers"},
      // 20 km up at 5 km: 76 degrees above the view; the channel still
      // crosses it, but the sphere round its first point does not.
      {20000, 1, false, "top out of view"},
  };
  for (const auto& c : cases) {
    bolt(c.top_y);
    ligt.strike_alpha = c.alpha;
    const int n       = lit_pixels();
    if (c.lit) EXPECT_GT(n, 100) << c.note;
    else EXPECT_EQ(n, 0) << c.note;
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE) << c.note;
  }
  // The glow: pixels beside the core take the faint passes only.
  bolt(1500);
  ligt.strike_alpha = 1;
  lit_pixels();
  float w = 0;
  glGetFloatv(GL_LINE_WIDTH, &w);
  EXPECT_EQ(w, 1.0f);
}

// A strike as build makes it, 5 km north of the viewer, from the cloud base
// (1500 m) plus 200 m down towards the ground: lit where channel 0 starts,
// dark above it. Writes lightning_bolt.png for a person to look at.
TEST_F(LightningGL, StrikeDrawnAsBuilt) {
  SYS_test_rand_reset();
  SYS_test_rand_script({rand_for_distance(5000), 0});  // due north; the channels from the generator
  ligt.build();
  ASSERT_TRUE(ligt.in_prog());
  EXPECT_NEAR(ligt.strike_xyz[0][0][2], -5000, 1);
  EXPECT_NEAR(ligt.strike_xyz[0][0][1], 1700, 2);
  ligt.strike_alpha = 1;
  lit_pixels();
  const std::vector<uint8_t> px = test_read_frame(W, H);
  EXPECT_TRUE(test_write_build_png("lightning_bolt.png", W, H, px));
  // The top of channel 0 in the view from 500 m: 1200 m up at 5000 m.
  const double f   = 0.5 * W / std::tan(30 * PI / 180);
  const int    top = (int)std::lround(H / 2 + f * 1200.0 / 5000.0);
  const int    cx  = (int)std::lround(W / 2 + f * ligt.strike_xyz[0][0][0] / 5000.0);
  int          lit_at_top = 0, lit_above = 0;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      const bool lit = px[((size_t)y * W + x) * 4] > 0;
      if (y > top + 8) lit_above += lit;
      if (std::abs(y - top) <= 2 && std::abs(x - cx) <= 2) lit_at_top += lit;
    }
  EXPECT_GT(lit_at_top, 0);
  EXPECT_EQ(lit_above, 0);
}

// The cloud grid's parcel indices.
TEST(CloudGrid, ParcelIndices) {
  clou                    = clou_class{};
  clou.cld_buc00_origin_x = 1000;
  clou.cld_buc00_origin_z = -2000;
  clou.all_bucs_dx = clou.all_bucs_dz = 25500;  // 100 m a parcel
  clou.all_bucs_dh        = 6300;               // 100 m a layer
  const struct {
    float x, z, y;
    int   i, k, j;
  } cases[] = {
      {1000, -2000, 0, 0, 0, 0},       {1150, -2150, 150, 1, 1, 1},  {1000 + 25500, -2000 - 25500, 6300, 255, 255, 63},
      {1000 + 25600, -2000 - 25600, 9000, 0, 0, 63}, {850, -1850, -50, 255, 255, 0},
      {NAN, INFINITY, NAN, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clou.ret_parcel_i(c.x), c.i) << c.x;
    EXPECT_EQ(clou.ret_parcel_k(c.z), c.k) << c.z;
    EXPECT_EQ(clou.ret_parcel_j(c.y), c.j) << c.y;
  }
  // Far off the field: still a parcel of the grid.
  for (float v : {1e30f, -1e30f, 3e9f, -3e9f}) {
    EXPECT_GE(clou.ret_parcel_i(v), 0) << v;
    EXPECT_LE(clou.ret_parcel_i(v), 255) << v;
    EXPECT_GE(clou.ret_parcel_k(v), 0) << v;
    EXPECT_LE(clou.ret_parcel_k(v), 255) << v;
    EXPECT_GE(clou.ret_parcel_j(v), 0) << v;
    EXPECT_LE(clou.ret_parcel_j(v), 63) << v;
  }
  EXPECT_EQ(clou.parcel_rho_ijk(-1, 0, 0), 0.0f);
  EXPECT_EQ(clou.parcel_rho_ijk(0, 64, 0), 0.0f);
  EXPECT_EQ(clou_class::CLOU_intlim(300, 0, 255), 255);
  EXPECT_EQ(clou_class::CLOU_intlim(-3, 0, 255), 0);
  // No field: every point in parcel 0.
  clou = clou_class{};
  EXPECT_EQ(clou.ret_parcel_i(5000), 0);
  EXPECT_EQ(clou.ret_parcel_j(5000), 0);
}

}  // namespace lightning_stars_test

namespace lightning_stars_test {

// ---------------------------------------------------------------------------
// The generated catalogues of the app folder
// ---------------------------------------------------------------------------

struct CatStar {
  double ra_h, dec_deg, mag;
};

// The star lines of a catalogue text: after "A" and the version line, up to
// the closing line (RA above 24); *closed tells whether it and "99" came.
std::vector<CatStar> catalogue_stars(const std::string& text, bool* closed) {
  std::vector<CatStar> out;
  *closed     = false;
  size_t pos  = 0;
  int    line = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    const std::string l = text.substr(pos, eol - pos);
    pos                 = eol + 1;
    if (line++ < 2) continue;
    CatStar s{};
    if (std::sscanf(l.c_str(), "%lf %lf %lf", &s.ra_h, &s.dec_deg, &s.mag) != 3) break;
    if (s.ra_h > 24) {
      *closed = text.compare(pos, std::string::npos, "99\r\n") == 0;
      break;
    }
    out.push_back(s);
  }
  return out;
}

// The Bright Star Catalogue's copy: declination, RA, magnitude per line.
std::vector<CatStar> bsc_stars(const std::string& text) {
  std::vector<CatStar> out;
  size_t               pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    const std::string l = text.substr(pos, eol - pos);
    pos                 = eol + 1;
    CatStar s{};
    if (l.empty() || l[0] == '#') continue;
    if (std::sscanf(l.c_str(), "%lf %lf %lf", &s.dec_deg, &s.ra_h, &s.mag) == 3) out.push_back(s);
  }
  return out;
}

TEST(StarCatalogue, EarthFileHoldsTheBrightStarCatalogue) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  const std::string earth = test_read_file(app + "Resources/Earth nav data/astro.dat");
  ASSERT_FALSE(earth.empty());
  EXPECT_EQ(earth.compare(0, 16, "A\r\n740 version\r\n"), 0);
  EXPECT_EQ(test_read_file(app + "Resources/Mars nav data/astro.dat"), earth) << "Mars takes the same sky";
  bool                       closed = false;
  const std::vector<CatStar> stars  = catalogue_stars(earth, &closed);
  EXPECT_TRUE(closed) << "a closing line, then 99";
  // 9,096 stars (the catalogue's count), Sirius first.
  ASSERT_EQ(stars.size(), 9096u);
  EXPECT_NEAR(stars[0].mag, -1.46, 1e-9);
  EXPECT_NEAR(stars[0].ra_h, 6.7525, 1e-9);
  EXPECT_NEAR(stars[0].dec_deg, -16.7161, 1e-9);
  for (size_t i = 0; i < stars.size(); i++) {
    ASSERT_TRUE(stars[i].ra_h >= 0 && stars[i].ra_h < 24) << i;
    ASSERT_TRUE(stars[i].dec_deg >= -90 && stars[i].dec_deg <= 90) << i;
    if (i) ASSERT_LE(stars[i - 1].mag, stars[i].mag) << "brightest first, line " << i;
  }
  // Line for line the catalogue's stars.
  const std::string bsc_text = test_read_file("/usr/share/xplanet/stars/BSC");
  if (bsc_text.empty()) TEST_SKIP_OR_FAIL_IN_CI("no /usr/share/xplanet/stars/BSC (tools/deps.sh installs xplanet)");
  const std::vector<CatStar> bsc = bsc_stars(bsc_text);
  ASSERT_EQ(bsc.size(), stars.size());
  for (size_t i = 0; i < bsc.size(); i++) {
    ASSERT_NEAR(stars[i].ra_h, bsc[i].ra_h, 5e-5) << i;
    ASSERT_NEAR(stars[i].dec_deg, bsc[i].dec_deg, 5e-5) << i;
    ASSERT_NEAR(stars[i].mag, bsc[i].mag, 5e-3) << i;
  }
}

TEST_F(StarGL, EarthCatalogueBuildsTenLists) {
  const std::string app = test_app_folder();
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  ear_path = app + "Resources:Earth nav data:";
  star.star_build();
  // The catalogue's counts per band (below 1.5, 1.5 to 3, ..., 8 and
  // fainter), counted in its copy by the magnitude column.
  const int want[STAR_BANDS] = {22, 148, 343, 1091, 3419, 3332, 691, 44, 6, 0};
  int       total            = 0;
  for (int b = 0; b < STAR_BANDS; b++) {
    ASSERT_NE(star.DL_stars[b], 0) << b;
    const int n = list_points(star.DL_stars[b]);
    EXPECT_EQ(n, want[b]) << b;
    total += n;
  }
  EXPECT_EQ(total, 9096);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

}  // namespace lightning_stars_test
