// The camera's sphere test, clip planes and eye position, as far as the
// culling of scenery buckets relies on them; its projections' fields and the
// projection of points to interface positions.

#include <gtest/gtest.h>

#include <cmath>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "render/HLCamera.h"
#include "shell/shell_test_support.h"

TEST(Camera, PerspectiveSphereTest) {
  xcam_class cam;
  cam.SetupFrustum(-1, 1, -1, 1, 1, 1000);  // 90 degrees each way
  cam.Identity();
  cam.SetFakeFarClippingPlane(50);
  struct Case {
    const char* note;
    double      x, y, z, r;
    bool        in;
  } cases[] = {
      {"nearest point inside the culling far plane", 0, 0, -50.5, 1, true},
      {"wholly beyond the culling far plane", 0, 0, -51.5, 1, false},
      {"touches the near plane from the eye's side", 0, 0, -0.5, 0.5, true},
      {"wholly between eye and near plane", 0, 0, -0.4, 0.5, false},
      {"straddles the near plane", 0, 0, -1.5, 1, true},
      {"behind the eye", 0, 0, 10, 1, false},
      {"right of the frustum", 20, 0, -10, 1, false},
      {"reaches in from the right", 10.5, 0, -10, 1, true},
      {"above the frustum", 0, 20, -10, 1, false},
      {"left of the frustum", -20, 0, -10, 1, false},
      {"below the frustum", 0, -20, -10, 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(cam.SphereInView(c.x, c.y, c.z, c.r), c.in) << c.note;
}

// An orthographic set-up tests its box and ignores the side planes left by
// an earlier perspective set-up.
TEST(Camera, OrthographicSphereTest) {
  xcam_class cam;
  cam.SetupFrustum(-1, 1, -1, 1, 1, 1000);
  cam.SetupOrtho(-100, 100, -50, 50, 0, 500);
  cam.Identity();
  struct Case {
    const char* note;
    double      x, y, z, r;
    bool        in;
  } cases[] = {
      {"outside the old frustum, inside the box", 90, 0, -10, 1, true},
      {"right of the box", 150, 0, -10, 49, false},
      {"reaches in from the right", 150, 0, -10, 51, true},
      {"above the box", 0, 60, -10, 5, false},
      {"behind the eye", 0, 0, 10, 1, false},
      {"beyond the far plane", 0, 0, -600, 50, false},
  };
  for (const Case& c : cases) EXPECT_EQ(cam.SphereInView(c.x, c.y, c.z, c.r), c.in) << c.note;
}

TEST(Camera, EyePosition) {
  xcam_class cam;
  cam.Identity();
  cam.Translate(-10, -20, -30);
  double at[3];
  cam.CalcLocation(at);
  EXPECT_DOUBLE_EQ(at[0], 10);
  EXPECT_DOUBLE_EQ(at[1], 20);
  EXPECT_DOUBLE_EQ(at[2], 30);
  // Turned a quarter about y: the eye stays where it was put.
  cam.Identity();
  cam.Rotate(90, 0, 1, 0);
  cam.Translate(-10, -20, -30);
  cam.CalcLocation(at);
  EXPECT_NEAR(at[0], 10, 1e-12);
  EXPECT_NEAR(at[1], 20, 1e-12);
  EXPECT_NEAR(at[2], 30, 1e-12);
  // A zero axis turns nothing; a singular model-view puts the eye at 0.
  double before[16];
  for (int i = 0; i < 16; ++i) before[i] = cam.mModelView[i];
  cam.Rotate(30, 0, 0, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(cam.mModelView[i], before[i]);
  for (double& m : cam.mModelView) m = 0;
  cam.mLocationStale = true;
  cam.CalcLocation(at);
  EXPECT_EQ(at[0], 0);
  EXPECT_EQ(at[1], 0);
  EXPECT_EQ(at[2], 0);
  EXPECT_FALSE(cam.mLocationStale);
}

TEST(Camera, StartsOrthographicWithIdentityMatricesAndStaleLocation) {
  const xcam_class cam;
  EXPECT_TRUE(cam.mIsOrtho);
  EXPECT_TRUE(cam.mLocationStale);
  for (int k = 0; k < 16; k++) {
    const double id = k % 5 == 0 ? 1.0 : 0.0;  // the diagonal: elements 0, 5, 10, 15
    EXPECT_EQ(cam.mPerspective[k], id) << k;
    EXPECT_EQ(cam.mModelView[k], id) << k;
  }
  EXPECT_EQ(cam.mNear, 0);
  EXPECT_EQ(cam.mFakeFar, 0);
  EXPECT_EQ(cam.mTop[2], 0);
}

// The projections' matrices and bounds, worked by hand: frustum l -1, r 3,
// b -2, t 2, n 2, f 10; box l 0, r 4, b 0, t 2, n -1, f 1.
TEST(Camera, ProjectionFields) {
  xcam_class cam;
  double     eye[3];
  cam.CalcLocation(eye);
  cam.SetupFrustum(-1, 3, -2, 2, 2, 10);
  const double frustum[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0.5, 0, -1.5, -1, 0, 0, -5, 0};
  for (int k = 0; k < 16; k++) EXPECT_DOUBLE_EQ(cam.mPerspective[k], frustum[k]) << k;
  EXPECT_FALSE(cam.mIsOrtho);
  EXPECT_TRUE(cam.mLocationStale);
  EXPECT_EQ(cam.mNear, -2);
  EXPECT_EQ(cam.mFar, -10);
  EXPECT_EQ(cam.mFakeFar, -10);
  cam.CalcLocation(eye);
  cam.SetFakeFarClippingPlane(50);
  EXPECT_EQ(cam.mFakeFar, -50);
  EXPECT_FALSE(cam.mLocationStale);  // the culling distance moves no eye
  EXPECT_EQ(cam.mFar, -10);

  cam.SetupOrtho(0, 4, 0, 2, -1, 1);
  const double box[16] = {0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
  for (int k = 0; k < 16; k++) EXPECT_DOUBLE_EQ(cam.mPerspective[k], box[k]) << k;
  EXPECT_TRUE(cam.mIsOrtho);
  EXPECT_EQ(cam.mOrthoLeft, 0);
  EXPECT_EQ(cam.mOrthoRight, 4);
  EXPECT_EQ(cam.mOrthoBottom, 0);
  EXPECT_EQ(cam.mOrthoTop, 2);
  EXPECT_EQ(cam.mNear, 1);
  EXPECT_EQ(cam.mFakeFar, -1);
  // The side planes of the frustum before stay.
  EXPECT_NE(cam.mRight[0], 0);
}

// A 90-degree frustum: the corner directions (+-1, +-1, -1) / sqrt 3; two
// neighbours' cross product is a third of (0, -2, -2) and its turns, of
// length sqrt(8) / 3, the sine of the 70.5 degrees between them.
TEST(Camera, SidePlanesPointInward) {
  xcam_class cam;
  cam.SetupOrtho(-100, 100, -50, 50, 0, 500);
  cam.SetupFrustum(-1, 1, -1, 1, 1, 1000);
  const double t = 2.0 / 3.0;
  const struct {
    const char*   name;
    const double* n;
    double        want[3];
  } planes[] = {{"top", cam.mTop, {0, -t, -t}},
                {"right", cam.mRight, {-t, 0, -t}},
                {"bottom", cam.mBottom, {0, t, -t}},
                {"left", cam.mLeft, {t, 0, -t}}};
  for (const auto& p : planes)
    for (int i = 0; i < 3; i++) EXPECT_NEAR(p.n[i], p.want[i], 1e-15) << p.name << " " << i;
  // The box left by the orthographic set-up stays but is not tested: in the
  // box, outside the frustum.
  EXPECT_EQ(cam.mOrthoRight, 100);
  cam.Identity();
  EXPECT_FALSE(cam.SphereInView(20, 0, -10, 1));
}

TEST(Camera, SphereTouchingItsLimits) {
  xcam_class cam;
  cam.SetupFrustum(-1, 1, -1, 1, 1, 1000);
  cam.Identity();
  cam.SetFakeFarClippingPlane(50);
  // Its nearest point on the culling far plane: in.
  EXPECT_TRUE(cam.SphereInView(0, 0, -51, 1));
  // A sphere around the eye, reaching past the near plane (an aircraft's
  // 100 m around the viewer in it).
  EXPECT_TRUE(cam.SphereInView(0, 0, 0, 100));
  EXPECT_TRUE(cam.SphereInView(0, 0, 0, 1.5));
  // Outside the right plane by exactly its radius: out; a hair larger: in.
  const double ex = 12, ez = -10;
  const double r  = -(cam.mRight[0] * ex + cam.mRight[2] * ez);
  ASSERT_GT(r, 0);
  EXPECT_FALSE(cam.SphereInView(ex, 0, ez, r));
  EXPECT_TRUE(cam.SphereInView(ex, 0, ez, std::nextafter(r, 2 * r)));
}

TEST(Camera, LocationIsComputedOncePerChange) {
  xcam_class cam;
  cam.Identity();
  cam.Translate(-10, -20, -30);
  double at[3];
  cam.CalcLocation(at);
  // Written behind the camera's back: the cached eye is returned.
  cam.mModelView[12] = 99;
  cam.CalcLocation(at);
  EXPECT_DOUBLE_EQ(at[0], 10);
  // A turn about no axis changes nothing but marks the location stale.
  cam.Rotate(30, 0, 0, 0);
  EXPECT_TRUE(cam.mLocationStale);
  cam.CalcLocation(at);
  EXPECT_DOUBLE_EQ(at[0], -99);
}

// Points to interface positions through an offset viewport, an interface
// origin and scale. Hand arithmetic: x = (width (ndc x + 1) / 2 + x0 - win_x)
// / scale, likewise y.
TEST(Camera, PointsToInterfacePositions) {
  OffscreenWindow win;
  ASSERT_NE(win.window(), nullptr) << SYS_window_error();
  const mnw_struct saved = mnw;
  struct Case {
    const char* note;
    bool        ortho;
    int         vp[4];  // x0, y0, width, height
    float       win_x, win_y, scale;
    double      xyz[3];
    double      want[2];
  } cases[] = {
      // Box -100 .. 100 by -50 .. 50.
      {"box centre", true, {100, 50, 800, 600}, 20, 10, 1.25f, {0, 0, 0}, {384, 272}},
      {"box corner", true, {100, 50, 800, 600}, 20, 10, 1.25f, {100, 50, 0}, {704, 512}},
      {"box quarter", true, {100, 50, 800, 600}, 20, 10, 1.25f, {-50, -25, 0}, {224, 152}},
      // 90-degree frustum, near 1: (0.5, 0.25, -1) and (1, 0.5, -2) at ndc (0.5, 0.25).
      {"ahead", false, {0, 0, 1000, 500}, 0, 0, 1, {0.5, 0.25, -1}, {750, 312.5}},
      {"ahead, twice as far", false, {0, 0, 1000, 500}, 0, 0, 1, {1, 0.5, -2}, {750, 312.5}},
      {"ahead, offset viewport, scale 1.25", false, {100, 50, 800, 600}, 20, 10, 1.25f, {1, 0.5, -2}, {544, 332}},
      // w = -1: mirrored through the viewport's centre (500, 250).
      {"behind the eye", false, {0, 0, 1000, 500}, 0, 0, 1, {0.5, 0.25, 1}, {250, 187.5}},
      // w = 0: clip x 3, y 2 taken as they are.
      {"in the eye's plane", false, {0, 0, 1000, 500}, 0, 0, 1, {3, 2, 0}, {2000, 750}},
  };
  for (const Case& c : cases) {
    xcam_class cam;
    if (c.ortho)
      cam.SetupOrtho(-100, 100, -50, 50, -1, 1);
    else
      cam.SetupFrustum(-1, 1, -1, 1, 1, 1000);
    cam.Identity();
    glViewport(c.vp[0], c.vp[1], c.vp[2], c.vp[3]);
    mnw.win_x = c.win_x, mnw.win_y = c.win_y, mnw.xy_scale_now = c.scale;
    double out[2] = {-1, -1};
    cam.mtr_to_pix(c.xyz, out);
    EXPECT_NEAR(out[0], c.want[0], 1e-9) << c.note;
    EXPECT_NEAR(out[1], c.want[1], 1e-9) << c.note;
  }
  // The model-view applies first: the eye moved 10 m back sees the box's
  // origin where it was.
  xcam_class cam;
  cam.SetupFrustum(-1, 1, -1, 1, 1, 1000);
  cam.Identity();
  cam.Translate(0, 0, -10);
  glViewport(0, 0, 1000, 500);
  mnw.win_x = mnw.win_y = 0, mnw.xy_scale_now = 1;
  const double at[3] = {5, 2.5, 0};  // eye space (5, 2.5, -10): ndc (0.5, 0.25)
  double       out[2];
  cam.mtr_to_pix(at, out);
  EXPECT_NEAR(out[0], 750, 1e-9);
  EXPECT_NEAR(out[1], 312.5, 1e-9);
  mnw.win_x = saved.win_x, mnw.win_y = saved.win_y, mnw.xy_scale_now = saved.xy_scale_now;
}

// A sphere around the viewer itself, at the radii the scene's callers use
// (fires and other aircraft 100 m, ships 500 m, lightning 1000 m, an airport
// of one 2000 m runway 1500 m, ship wakes 3 nm = 5556 m), is in view from
// any eye point and heading. One smaller than the near distance lies wholly
// between the eye and the near plane and is out, as the test is written.
TEST(Camera, ViewersOwnSphere) {
  const double radii[] = {100, 500, 1000, 1500, 5556};
  const struct Pose {
    double x, y, z, psi, the, phi;
  } poses[] = {{0, 0, 0, 0, 0, 0}, {1200, 35, -800, 210, -12, 5}, {-5e4, 3000, 7e4, 359, 80, -170}};
  for (const Pose& p : poses) {
    xcam_class cam;
    cam.SetupFrustum(-0.414, 0.414, -0.31, 0.31, 1, 40000);  // 45 degrees across, near 1 m
    cam.Identity();
    cam.SetFakeFarClippingPlane(20000);
    cam.Rotate(p.phi, 0, 0, 1);
    cam.Rotate(p.the, -1, 0, 0);
    cam.Rotate(p.psi, 0, 1, 0);
    cam.Translate(-p.x, -p.y, -p.z);
    for (double r : radii) EXPECT_TRUE(cam.SphereInView(p.x, p.y, p.z, r)) << r << " at " << p.x;
    EXPECT_FALSE(cam.SphereInView(p.x, p.y, p.z, 0.5)) << "inside the near distance, at " << p.x;
  }
}
