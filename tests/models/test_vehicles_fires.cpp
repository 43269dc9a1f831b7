// Vehicles and forest fires: the twelve vehicle models (size, paint band,
// the boat's bow, equal cars), the vehicle list's reset and which records
// it draws (distance, type, a count past the list); the fire's flames laid
// across the wind, their frames over time, what the camera culls and the
// smoke column.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <cmath>
#include <limits>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "models/SCN_CARS.h"
#include "models/SCN_PUFFS.h"
#include "platform/sys_platform.h"
#include "platform/sys_test_seams.h"
#include "render/puffs.h"
#include "render/skycons.h"
#include "shell/scene_view_support.h"

namespace vehicles_fires_test {

// [SECTION] Vehicle models

struct Extent {
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  float t_lo = 1e9f, t_hi = -1e9f, s_lo = 1e9f, s_hi = -1e9f;
  void  add(int axis, float v) { lo[axis] = std::min(lo[axis], v), hi[axis] = std::max(hi[axis], v); }
};

class VehicleGL : public SceneViewGL {
protected:
  void SetUp() override {
    SceneViewGL::SetUp();
    glDisable(GL_CULL_FACE);
  }
  // The model of a type as OpenGL receives it, from the side (x, y) and from
  // above (z), at 32 px a metre.
  static Extent model(int type, std::vector<FeedbackVertex>* above = nullptr) {
    Extent   e;
    Feedback fb;
    fb.textured = true;
    view(32, false);
    fb.begin();
    init_a_car_geo(type);
    fb.end();
    for (const FeedbackVertex& v : fb.vertices) {
      e.add(0, wx(v, 32)), e.add(1, wy(v, 32));
      e.t_lo = std::min(e.t_lo, v.t), e.t_hi = std::max(e.t_hi, v.t);
      e.s_lo = std::min(e.s_lo, v.s), e.s_hi = std::max(e.s_hi, v.s);
    }
    view(32, true);
    fb.begin();
    init_a_car_geo(type);
    fb.end();
    for (const FeedbackVertex& v : fb.vertices) e.add(2, -wy(v, 32));
    if (above) *above = fb.vertices;
    return e;
  }
};

TEST_F(VehicleGL, EachTypeHasItsSizeAndPaintBand) {
  // Length, width, height (m) and the band's texel rows (34 a band of 256;
  // the boat the whole image).
  const struct {
    int   type;
    float length, width, height;
    int   band;  // -1 the whole image
    const char* note;
  } cases[] = {
      {0, 4.56438f, 1.86944f, 1.21158f, 0, "car, band 0"},
      {3, 4.56438f, 1.86944f, 1.21158f, 3, "car, band 3"},
      {5, 4.56438f, 1.86944f, 1.21158f, 1, "second set of cars repeats the bands"},
      {CAR_POLICE, 4.56438f, 1.86944f, 1.21158f, 4, "police car"},
      {CAR_FIRE_ENGINE, 11.0f, 2.4f, 2.5f, 5, "fire engine"},
      {CAR_TRACTOR, 5.0f, 2.4f, 2.5f, 6, "tractor"},
      {CAR_BOAT, 8.0f, 2.0f, 1.5f, -1, "boat"},
  };
  for (const auto& c : cases) {
    const Extent e = model(c.type);
    EXPECT_NEAR(e.hi[0] - e.lo[0], c.width, 0.05f) << c.note;
    EXPECT_NEAR(e.lo[0] + e.hi[0], 0.0f, 0.05f) << c.note << ": centred across";
    EXPECT_NEAR(e.hi[2] - e.lo[2], c.length, 0.05f) << c.note;
    EXPECT_NEAR(e.lo[2] + e.hi[2], 0.0f, 0.05f) << c.note << ": centred along";
    EXPECT_NEAR(e.hi[1], c.height, 0.05f) << c.note;
    EXPECT_GE(e.lo[1], -0.02f) << c.note << ": nothing below the ground";
    const float t1 = c.band < 0 ? 0.0f : 34.0f * c.band / 256, t2 = c.band < 0 ? 1.0f : (34.0f * c.band + 33) / 256;
    EXPECT_GE(e.t_lo, t1 - 1e-4f) << c.note;
    EXPECT_NEAR(e.t_hi, t2, 1e-4f) << c.note << ": the roof reaches the band's top";
    EXPECT_NEAR(e.s_lo, 0.0f, 1e-4f) << c.note;
    EXPECT_NEAR(e.s_hi, 1.0f, 1e-4f) << c.note;
  }
  // The saloon touches the ground between its wheels (stations 2, 3, 6, 7):
  // its lowest point is the ground and takes the band's bottom row.
  const Extent car = model(0);
  EXPECT_NEAR(car.lo[1], 0.0f, 0.02f);
  EXPECT_NEAR(car.t_lo, 0.0f, 1e-4f);
}

TEST_F(VehicleGL, TheSecondSetOfCarsIsTheFirstAndUnknownTypesEmitNothing) {
  std::vector<FeedbackVertex> a, b;
  model(0, &a);
  model(4, &b);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); i++) {
    EXPECT_FLOAT_EQ(a[i].x, b[i].x) << i;
    EXPECT_FLOAT_EQ(a[i].y, b[i].y) << i;
    EXPECT_FLOAT_EQ(a[i].t, b[i].t) << i;
  }
  for (int type : {-1, CAR_TYPES, 1000}) {
    std::vector<FeedbackVertex> none;
    model(type, &none);
    EXPECT_TRUE(none.empty()) << type;
  }
}

TEST_F(VehicleGL, TheBoatsBowIsAPoint) {
  std::vector<FeedbackVertex> above;
  const Extent                e = model(CAR_BOAT, &above);
  int                         at_bow = 0;
  for (const FeedbackVertex& v : above) {
    if (std::fabs(-wy(v, 32) - e.lo[2]) > 0.02f) continue;
    at_bow++;
    EXPECT_NEAR(wx(v, 32), 0.0f, 0.02f) << "every point of the bow lies on the centre line";
  }
  EXPECT_GT(at_bow, 0);
  // The transom is 0.8 of the beam.
  float stern_half = 0;
  for (const FeedbackVertex& v : above)
    if (std::fabs(-wy(v, 32) - e.hi[2]) < 0.02f) stern_half = std::max(stern_half, std::fabs(wx(v, 32)));
  EXPECT_NEAR(stern_half, 0.8f * 1.0f, 0.03f);
}

// [SECTION] The vehicle list

class VehicleListGL : public VehicleGL {
protected:
  void SetUp() override {
    VehicleGL::SetUp();
    int32_t* const lists[CAR_TYPES] = {&ren.DL_vett0, &ren.DL_vett1, &ren.DL_vett2, &ren.DL_vett3,
                                       &ren.DL_vett4, &ren.DL_vett5, &ren.DL_vett6, &ren.DL_vett7,
                                       &ren.DL_cop,   &ren.DL_fire,  &ren.DL_tractor, &ren.DL_boat};
    for (int t = 0; t < CAR_TYPES; t++) {
      *lists[t] = (int32_t)glGenLists(1);
      glNewList((GLuint)*lists[t], GL_COMPILE);
      init_a_car_geo(t);
      glEndList();
    }
  }
  void TearDown() override {
    vec_any_car.clear();
    VehicleGL::TearDown();
  }
  static vec_any_car_struct car(int type, float x, float z, float psi, float dis_m) {
    vec_any_car_struct c{};
    c.type            = type;
    c.xyzpsidissqr[0] = x, c.xyzpsidissqr[2] = z, c.xyzpsidissqr[3] = psi;
    c.xyzpsidissqr[4] = dis_m * dis_m;
    return c;
  }
  // The vertices plot_cars sends, seen from above at 'scale' px a metre.
  static std::vector<FeedbackVertex> drawn(float scale = 8) {
    view(scale, true);
    Feedback fb(1 << 20);
    fb.begin();
    plot_cars();
    fb.end();
    glDisable(GL_CULL_FACE);
    return fb.vertices;
  }
};

TEST_F(VehicleListGL, ResetEmptiesTheListAndSetsTheRanges) {
  const struct {
    int   lights;
    float moving_m2;
  } cases[] = {{0, 3429904.0f}, {1, 46300.0f * 46300.0f}};
  for (const auto& c : cases) {
    ren.car_size           = 7;
    skyc.car_lites_on_priv = c.lights;
    car_reset();
    EXPECT_EQ(ren.car_size, 0);
    EXPECT_FLOAT_EQ(scn.sqr_max_dis_parked, 3429904.0f) << c.lights;
    EXPECT_FLOAT_EQ(scn.sqr_max_dis_moving, c.moving_m2) << c.lights;
  }
}

TEST_F(VehicleListGL, RecordsCloserThanAMileOfAKnownTypeAreDrawn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    int   type;
    float dis_m;
    bool  drawn;
    const char* note;
  } cases[] = {
      {0, 1851.0f, true, "inside the mile"},       {0, 1853.0f, false, "beyond it"},
      {CAR_TYPES, 10.0f, false, "type 12"},        {-1, 10.0f, false, "type -1"},
      {CAR_BOAT, 0.0f, true, "the boat at the eye"}, {3, nan, false, "a distance that is no number"},
  };
  for (const auto& c : cases) {
    vec_any_car  = {car(c.type, 0, 0, 0, c.dis_m)};
    ren.car_size = 1;
    EXPECT_EQ(!drawn().empty(), c.drawn) << c.note;
  }
}

TEST_F(VehicleListGL, ACountPastTheListDrawsOnlyTheRecordsThereAre) {
  vec_any_car = {car(0, -20, 0, 0, 100), car(0, 20, 0, 0, 100)};
  ren.car_size = 1;
  const size_t one = drawn().size();
  ASSERT_GT(one, 0u);
  const struct {
    int    size;
    size_t cars;
  } cases[] = {{2, 2}, {5, 2}, {1 << 30, 2}, {0, 0}, {-3, 0}};
  for (const auto& c : cases) {
    ren.car_size = c.size;
    EXPECT_EQ(drawn().size(), c.cars * one) << c.size;  // ASan sees any read past the vector
  }
}

TEST_F(VehicleListGL, AHeadingTurnsTheFrontClockwiseSeenFromAbove) {
  // Heading 0 lies along z (north), 90 along x (east): the police car's
  // length shows across the window.
  const struct {
    float psi, along_x, along_z;
  } cases[] = {{0, 1.86944f, 4.56438f}, {90, 4.56438f, 1.86944f}, {180, 1.86944f, 4.56438f}};
  for (const auto& c : cases) {
    vec_any_car  = {car(CAR_POLICE, 10, -5, c.psi, 50)};
    ren.car_size = 1;
    float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    for (const FeedbackVertex& v : drawn(32)) {
      x0 = std::min(x0, wx(v, 32)), x1 = std::max(x1, wx(v, 32));
      z0 = std::min(z0, -wy(v, 32)), z1 = std::max(z1, -wy(v, 32));
    }
    EXPECT_NEAR(x1 - x0, c.along_x, 0.05f) << c.psi;
    EXPECT_NEAR(z1 - z0, c.along_z, 0.05f) << c.psi;
    EXPECT_NEAR((x0 + x1) / 2, 10.0f, 0.05f) << c.psi;
    EXPECT_NEAR((z0 + z1) / 2, -5.0f, 0.05f) << c.psi;
  }
}

// [SECTION] Fires

class FireGL : public SceneViewGL {
protected:
  void SetUp() override {
    SceneViewGL::SetUp();
    glDisable(GL_CULL_FACE);
    FIRE_test_forget_tables();
    // The pattern: every flame 40 m short of its base distance, 40 m to the
    // side, and flame k starting on frame k (rand 2731 k: 12 x 2731 k / 32768
    // truncates to k).
    std::vector<int> script;
    for (int k = 1; k <= 8; k++) script.push_back(0);
    for (int k = 0; k <= 8; k++) script.push_back(SYS_RAND_MAX);
    for (int k = 0; k < SCN_FIRES; k++) script.push_back(2731 * k);
    SYS_test_rand_script(script);
    scn.firexyz[0][0] = 100, scn.firexyz[0][2] = -200;
    PUFF_test_record(true);
  }
  void TearDown() override {
    PUFF_test_record(false);
    SYS_test_rand_script({});
    FIRE_test_forget_tables();
    SceneViewGL::TearDown();
  }
  // Flame k relative to flame 0, after a call at wind direction 'dir'.
  static void place(float dir) {
    atm.set_wind_dir_mag[0] = dir;
    Feedback fb;
    fb.begin();
    plot_fires();
    fb.end();
  }
  static float dx(int k) { return scn.firexyz[k][0] - scn.firexyz[0][0]; }
  static float dz(int k) { return scn.firexyz[k][2] - scn.firexyz[0][2]; }
  // The frame (0..11) flame k shows, -1 when it is not drawn.
  static int frame_of(int k) {
    for (int i = 0; i < SCN_FIRES; i++) scn.fire_on[i] = i == k;
    view(1, false);
    Feedback fb;
    fb.textured = true;
    fb.begin();
    plot_fires();
    fb.end();
    if (fb.vertices.empty()) return -1;
    float t = 1e9f;
    for (const FeedbackVertex& v : fb.vertices) t = std::min(t, v.t);
    return (int)std::lround(t * 12);
  }
};

TEST_F(FireGL, FlamesLieAlongTheBearingWithTheirSidewaysOffsets) {
  // Wind from 0: the bearing a is 90 (east), the sideways term runs along
  // (-cos a, sin a) = +z.
  view(1, false);
  place(0);
  const float base[SCN_FIRES] = {0, 50, 150, 200, 250, 300, 350, 400, 450, 0};
  for (int k = 1; k <= 8; k++) {
    EXPECT_NEAR(dx(k), base[k] - 40, 1e-3f) << k;
    EXPECT_NEAR(dz(k), 40, 1e-3f) << k;
  }
  // Flame 9 stands on flame 0 but shows its own frame.
  EXPECT_FLOAT_EQ(scn.firexyz[9][0], scn.firexyz[0][0]);
  EXPECT_FLOAT_EQ(scn.firexyz[9][2], scn.firexyz[0][2]);
  EXPECT_FLOAT_EQ(scn.firexyz[0][0], 100.0f);
  EXPECT_FLOAT_EQ(scn.firexyz[0][2], -200.0f);
  mnw.totl_time = 0;
  EXPECT_EQ(frame_of(0), 0);
  EXPECT_EQ(frame_of(9), 9);
}

TEST_F(FireGL, AWindFrom315Or135PutsEveryFlameOnOneLine) {
  view(1, false);
  const struct {
    float dir;
    bool  one_line;
  } cases[] = {{315, true}, {135, true}, {0, false}, {200, false}};
  for (const auto& c : cases) {
    place(c.dir);
    float worst = 0;  // distance of a flame from the line through flame 0 along (1, -1)
    for (int k = 1; k < SCN_FIRES; k++) worst = std::max(worst, std::fabs(dx(k) + dz(k)) / std::sqrt(2.0f));
    if (c.one_line)
      EXPECT_LT(worst, 0.01f) << c.dir;
    else
      EXPECT_GT(worst, 10.0f) << c.dir;
  }
}

TEST_F(FireGL, AWindChangeSwingsFlamesOneToNineAboutFlameZero) {
  view(1, false);
  place(0);
  float before[SCN_FIRES][2];
  for (int k = 0; k < SCN_FIRES; k++) before[k][0] = dx(k), before[k][1] = dz(k);
  place(90);
  for (int k = 1; k <= 8; k++) {
    EXPECT_NEAR(std::hypot(dx(k), dz(k)), std::hypot(before[k][0], before[k][1]), 1e-2f) << k;
    EXPECT_GT(std::hypot(dx(k) - before[k][0], dz(k) - before[k][1]), 1.0f) << k << " moved";
  }
  EXPECT_NEAR(dx(9), 0.0f, 1e-4f);
  EXPECT_NEAR(dz(9), 0.0f, 1e-4f);
}

TEST_F(FireGL, FramesAdvanceTenASecondAndRepeatEvery1p2Seconds) {
  atm.set_wind_dir_mag[0] = 0;
  const struct {
    float t;
    int   phase;
  } cases[] = {{0, 0}, {0.1f, 1}, {0.55f, 5}, {1.15f, 11}, {1.2f, 0}, {1.3f, 1}, {-0.05f, 11}, {std::numeric_limits<float>::infinity(), 0}};
  for (const auto& c : cases) {
    mnw.totl_time = c.t;
    for (int k : {0, 3, 9}) EXPECT_EQ(frame_of(k), (c.phase + k) % 12) << "t " << c.t << " flame " << k;
  }
  mnw.totl_time = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(frame_of(2), 2) << "a time that is no number shows the first phase";
}

TEST_F(FireGL, AFlameIsA70By52MetreBoardFacingTheViewer) {
  atm.set_wind_dir_mag[0] = 0;
  const struct {
    float psi, across;  // the viewer's heading, the board's width seen from the side
  } cases[] = {{0, 70}, {90, 0}, {60, 35}};
  for (const auto& c : cases) {
    ren.final_psi = c.psi;
    for (int i = 0; i < SCN_FIRES; i++) scn.fire_on[i] = i == 0;
    view(2, false);
    Feedback fb;
    fb.begin();
    plot_fires();
    fb.end();
    ASSERT_FALSE(fb.vertices.empty()) << c.psi;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const FeedbackVertex& v : fb.vertices) {
      x0 = std::min(x0, wx(v, 2)), x1 = std::max(x1, wx(v, 2));
      y0 = std::min(y0, wy(v, 2)), y1 = std::max(y1, wy(v, 2));
    }
    EXPECT_NEAR(x1 - x0, c.across, 0.5f) << c.psi;
    EXPECT_NEAR(y1 - y0, 52.5f, 0.5f) << c.psi;
    EXPECT_NEAR((x0 + x1) / 2, 100.0f, 0.5f) << c.psi;
  }
  // Outside the camera's box (100 m beyond its edge and more): nothing.
  ren.final_psi     = 0;
  scn.firexyz[0][0] = 5000;
  EXPECT_EQ(frame_of(0), -1);
}

TEST_F(FireGL, SmokeRisesTenTimesASecondFromAnyFlameBurningOrNot) {
  view(1, false);
  atm.set_wind_dir_mag[0] = 0;
  place(0);  // the pattern is drawn; the script's next values pick the flames
  for (int i = 0; i < SCN_FIRES; i++) scn.fire_on[i] = 0;
  PUFF_test_record(true);
  // One second at 50 frames, the 0.1 s pulse on every fifth.
  std::vector<int> picks;
  for (int f = 0; f < 10; f++) {
    picks.push_back((f * 3277) % (SYS_RAND_MAX + 1));
    for (int n = 0; n < 8; n++) picks.push_back(0);  // the puff's own eight draws
  }
  SYS_test_rand_script(picks);
  for (int f = 0; f < 50; f++) {
    mnw.puff10 = f % 5 == 0;
    plot_fires();
  }
  const std::vector<PuffCall>& calls = PUFF_test_calls();
  ASSERT_EQ(calls.size(), 10u);
  for (size_t i = 0; i < calls.size(); i++) {
    const int k = (int)(i * 3277 % 32768) * 10 / 32768;  // 0, 1, 2, ... 9
    EXPECT_EQ(k, (int)i);
    EXPECT_FLOAT_EQ(calls[i].x, scn.firexyz[k][0]) << i;
    EXPECT_FLOAT_EQ(calls[i].y, scn.firexyz[k][1] + 20) << i;
    EXPECT_FLOAT_EQ(calls[i].z, scn.firexyz[k][2]) << i;
    EXPECT_FLOAT_EQ(calls[i].vx, 0) << i;
    EXPECT_FLOAT_EQ(calls[i].vy, 30) << i;
    EXPECT_FLOAT_EQ(calls[i].vz, 0) << i;
    EXPECT_FLOAT_EQ(calls[i].size, 10) << i;
    EXPECT_EQ(calls[i].color, 17) << i;
    EXPECT_FLOAT_EQ(calls[i].alpha, 2) << i;
  }
}

TEST_F(FireGL, AWindThatIsNoNumberDrawsNoFlameAwayFromTheBase) {
  view(1, false);
  for (int i = 0; i < SCN_FIRES; i++) scn.fire_on[i] = 1;
  mnw.puff10 = 1;
  place(std::numeric_limits<float>::quiet_NaN());
  // Flames 1..9 have no place; the puff that picks one starts nothing
  // (spawn_puff refuses what is no number), and nothing crashes.
  EXPECT_FLOAT_EQ(scn.firexyz[0][0], 100.0f);
  SUCCEED();
}

}  // namespace vehicles_fires_test

namespace vehicles_fires_test {

// [SECTION] The flame's picture

// The frame of the fire image a flame shows on screen: drawn on black from
// the side, 6 px a metre, and compared with each of the image's twelve
// frames blended the same way; the closest frame wins.
class FirePixelsGL : public FireGL {
protected:
  void SetUp() override {
    FireGL::SetUp();
    load_world_image(317, "fire/", "fire.png");
    const char* app = std::getenv("KAVREL_APP_DIR");
    ASSERT_TRUE(image.read(std::string(app ? app : "app") + "/Resources/bitmaps/world/fire/fire.png"));
  }
  int frame_on_screen() {
    view(kScale, false);
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, 0.0f);  // the fog the fire switches on hides nothing
    glDepthMask(GL_TRUE);          // a depth buffer is cleared only where it may be written
    clear();
    for (int i = 0; i < SCN_FIRES; i++) scn.fire_on[i] = i == 0;
    plot_fires();
    const int x0 = W / 2 - (int)(35 * kScale), y0 = H / 2, w = (int)(70 * kScale), h = (int)(52.5f * kScale);
    const std::vector<uint8_t> px = read(x0, y0, w, h);
    int    best = -1;
    double best_err = 1e300;
    for (int f = 0; f < 12; f++) {
      double err = 0;
      for (int gy = 0; gy < 24; gy++)
        for (int gx = 0; gx < 24; gx++) {
          const float s = (gx + 0.5f) / 24, v = (gy + 0.5f) / 24;
          const int   tx = std::min(image.width - 1, (int)(s * image.width));
          const int   ty = std::min(image.height - 1, (int)((f / 12.0f + v * 0.0833f) * image.height));
          const uint8_t* t = image.texel(tx, ty);
          const uint8_t* p = &px[((size_t)(int)(v * h) * w + (int)(s * w)) * 4];
          for (int c = 0; c < 3; c++) {
            const double e = p[c] - t[c] * t[3] / 255.0;
            err += e * e;
          }
        }
      if (err < best_err) best_err = err, best = f;
    }
    return best;
  }
  static constexpr float kScale = 6;
  RawPng                 image;
};

TEST_F(FirePixelsGL, AFlameShowsItsFrameAndTheNextATenthOfASecondLater) {
  atm.set_wind_dir_mag[0] = 0;
  scn.firexyz[0][0] = 0, scn.firexyz[0][2] = 0;
  glDisable(GL_FOG);
  const struct {
    float t;
    int   frame;  // flame 0 starts on frame 0
  } cases[] = {{0.0f, 0}, {0.1f, 1}, {0.75f, 7}, {0.85f, 8}, {1.2f, 0}};
  for (const auto& c : cases) {
    mnw.totl_time = c.t;
    EXPECT_EQ(frame_on_screen(), c.frame) << c.t;
  }
  // For a person: the whole line of ten flames on a green slope, seen
  // across the wind from 500 m.
  mnw.totl_time = 0.35f;
  for (int i = 0; i < SCN_FIRES; i++) scn.fire_on[i] = 1;
  const float eye[3] = {205, 40, 650};
  picture_view(eye, 0, 2, 3000);
  plot_fires();
  glFinish();
  EXPECT_TRUE(test_write_build_png("fire_flames_in_line.png", W, H, read(0, 0, W, H)));
}

}  // namespace vehicles_fires_test

namespace vehicles_fires_test {

// [SECTION] Random states (the sanitizer builds watch these)

TEST_F(VehicleListGL, RandomRecordsAndCountsDrawWithoutFault) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  uint32_t    seed = 9135;
  auto        next = [&] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  for (int round = 0; round < 20; round++) {
    vec_any_car.assign(next() % 50, vec_any_car_struct{});
    for (vec_any_car_struct& c : vec_any_car) {
      c.type = (int)(next() % 20) - 4;
      for (float& v : c.xyzpsidissqr) v = next() % 10 == 0 ? nan : (float)(next() % 4000) - 2000;
    }
    const int32_t sizes[] = {-1, 0, (int32_t)vec_any_car.size(), (int32_t)vec_any_car.size() + 5, 1 << 30};
    ren.car_size          = sizes[next() % 5];
    skyc.car_lites_on_priv = (int)(next() & 1);
    mnw.puff5 = mnw.puff20 = mnw.puff10 = mnw.puff2 = (int)(next() & 1);
    view(0.2f, true);
    plot_cars();
  }
  skyc.car_lites_on_priv = 0;
  SUCCEED();
}

TEST_F(FireGL, RandomWindsPositionsAndTimesDrawWithoutFault) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float odd[] = {nan, inf, -inf, 1e30f, -1e30f, 0.0f, 315.0f, 90.0f};
  uint32_t    seed  = 9143;
  auto        pick  = [&] { return seed = seed * 1664525u + 1013904223u, odd[(seed >> 8) % 8]; };
  view(1, false);
  for (int round = 0; round < 40; round++) {
    atm.set_wind_dir_mag[0] = pick();
    scn.firexyz[0][0] = pick(), scn.firexyz[0][2] = pick();
    mnw.totl_time     = pick();
    ren.final_psi     = pick();
    mnw.prd_FM        = 0;
    mnw.puff10        = round & 1;
    for (int k = 0; k < SCN_FIRES; k++) scn.fire_on[k] = (round >> (k % 4)) & 1;
    plot_fires();
  }
  SUCCEED();
}

}  // namespace vehicles_fires_test

namespace vehicles_fires_test {

// [SECTION] Picture

TEST_F(VehicleListGL, PictureOfTheTwelveVehiclesByDay) {
  load_world_image(314, "", "cars.png");
  // Types 0 to 5 left to right in the front row, 6 to 11 behind, 7 m
  // apart, each turned 30 degrees from facing the viewer; the eye 36 m back
  // and 10 m up.
  vec_any_car.clear();
  auto place = [](int t, float* x, float* z) { *x = -17.5f + 7.0f * (t % 6), *z = t < 6 ? 0.0f : -16.0f; };
  for (int t = 0; t < CAR_TYPES; t++) {
    float x, z;
    place(t, &x, &z);
    vec_any_car.push_back(car(t, x, z, 150, 30));
  }
  ren.car_size       = CAR_TYPES;
  const float eye[3] = {0, 10, 36};
  picture_view(eye, 0, 14, 300);
  plot_cars();
  glFinish();
  const std::vector<uint8_t> px = read(0, 0, W, H);
  EXPECT_TRUE(test_write_build_png("vehicles_twelve_by_day.png", W, H, px));
  // Every vehicle shows, lit and painted: the pixel at its middle (0.6 m
  // up) is neither sky nor ground, nor black.
  for (int t = 0; t < CAR_TYPES; t++) {
    float x, z;
    place(t, &x, &z);
    int wx_, wy_;
    project(x, 0.6f, z, &wx_, &wy_);
    ASSERT_TRUE(wx_ >= 0 && wx_ < W && wy_ >= 0 && wy_ < H) << t;
    const uint8_t* p = &px[((size_t)wy_ * W + wx_) * 4];
    EXPECT_GT(std::max({p[0], p[1], p[2]}), 30) << "vehicle " << t << " lit";
    const bool sky = p[0] == 140 && p[2] > 220;
    EXPECT_FALSE(sky) << "vehicle " << t;
  }
}

}  // namespace vehicles_fires_test
