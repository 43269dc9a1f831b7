// The camera's sphere test, clip planes and eye position, as far as the
// culling of scenery buckets relies on them.

#include <gtest/gtest.h>

#include "render/HLCamera.h"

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
