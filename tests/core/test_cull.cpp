// Bucket visibility culling of a tile against perspective and orthographic
// cameras.

#include <gtest/gtest.h>

#include "core/TolvCull.h"
#include "core/hl_types_xdeg.h"
#include "render/HLCamera.h"

namespace {

// The eye sits at (10, 20, 30) looking along -z; spheres are given relative
// to the eye.
constexpr double kEye[3] = {10, 20, 30};

void put(xdeg_struct& tile, uint32_t id, double ex, double ey, double ez, double r) {
  tile.sphere_hash[id] = {{kEye[0] + ex, kEye[1] + ey, kEye[2] + ez}, r * r};
}

void place_eye(xcam_class& cam) {
  cam.Identity();
  cam.Translate(-kEye[0], -kEye[1], -kEye[2]);
}

}  // namespace

TEST(BucketCull, PerspectiveWalk) {
  xcam_class cam;
  cam.SetupFrustum(-1, 1, -1, 1, 1, 1000);
  place_eye(cam);
  xdeg_struct tile;
  tile.visibles.Reset(3);
  const uint32_t k0 = TolvBucket_Compose(1, 0, 0), k1 = TolvBucket_Compose(1, 1, 0);
  const uint32_t k2 = TolvBucket_Compose(1, 0, 1), k3 = TolvBucket_Compose(1, 1, 1);
  put(tile, 0, 0, 0, -100, 200);
  put(tile, k0, 0, 0, -50, 10);                          // in front
  put(tile, k1, 0, 0, 50, 10);                           // behind the eye
  put(tile, k2, 0, 0, -1.5, 1);                          // straddles the near plane
  put(tile, k3, 0, 0, -2000, 10);                        // beyond the far plane
  put(tile, TolvBucket_Compose(2, 0, 0), 500, 0, -100, 10);  // right of the frustum
  put(tile, TolvBucket_Compose(2, 1, 0), 0, 0, -60, 5);      // in view, under k0
  // Under the hidden k1: in view, but never visited, so its entry keeps
  // what an earlier pass left.
  const uint32_t under_k1 = TolvBucket_GetChild(k1, 0);
  put(tile, under_k1, 0, 0, -50, 5);
  tile.visibles.mVisible[2][TolvBucket_GetIndex(under_k1)]   = true;
  tile.visibles.mDistances[2][TolvBucket_GetIndex(under_k1)] = 123;

  EXPECT_EQ(tile.visibles.Cull(&cam, &tile), 4);
  EXPECT_EQ(tile.visibles.mTotalVisible, 4);
  const auto& vis  = tile.visibles.mVisible;
  const auto& dist = tile.visibles.mDistances;
  EXPECT_TRUE(vis[0][0]);
  EXPECT_TRUE(vis[1][0]);
  EXPECT_FALSE(vis[1][1]);
  EXPECT_TRUE(vis[1][2]);
  EXPECT_FALSE(vis[1][3]);
  EXPECT_FALSE(vis[2][0]);
  EXPECT_TRUE(vis[2][1]);
  EXPECT_TRUE(vis[2][TolvBucket_GetIndex(under_k1)]);
  EXPECT_EQ(dist[2][TolvBucket_GetIndex(under_k1)], 123);
  EXPECT_FLOAT_EQ(dist[0][0], 10000);  // 100 m away
  EXPECT_FLOAT_EQ(dist[1][0], 2500);
  EXPECT_FLOAT_EQ(dist[1][2], 2.25);
  EXPECT_FLOAT_EQ(dist[2][1], 3600);
}

TEST(BucketCull, OrthographicWalk) {
  xcam_class cam;
  cam.SetupFrustum(-1, 1, -1, 1, 1, 1000);  // side planes an orthographic camera must ignore
  cam.SetupOrtho(-100, 100, -50, 50, 0, 500);
  place_eye(cam);
  xdeg_struct tile;
  tile.visibles.Reset(2);
  put(tile, 0, 0, 0, -10, 1000);
  put(tile, TolvBucket_Compose(1, 0, 0), 150, 0, -10, 49);  // right of the box
  put(tile, TolvBucket_Compose(1, 1, 0), 0, 60, -10, 5);    // above it
  put(tile, TolvBucket_Compose(1, 0, 1), 90, 0, -10, 1);    // inside, off the old frustum
  put(tile, TolvBucket_Compose(1, 1, 1), 0, 0, 10, 1);      // behind the eye
  EXPECT_EQ(tile.visibles.Cull(&cam, &tile), 2);
  const auto& vis = tile.visibles.mVisible;
  EXPECT_TRUE(vis[0][0]);
  EXPECT_FALSE(vis[1][0]);
  EXPECT_FALSE(vis[1][1]);
  EXPECT_TRUE(vis[1][2]);
  EXPECT_FALSE(vis[1][3]);
  EXPECT_FLOAT_EQ(tile.visibles.mDistances[1][2], 8200);  // 90^2 + 10^2
}

// The last level is tested but has no children to visit (there is no
// storage for them: a visit would read past the state).
TEST(BucketCull, LastLevelHasNoChildren) {
  xcam_class cam;
  cam.SetupOrtho(-100, 100, -100, 100, 0, 500);
  place_eye(cam);
  xdeg_struct tile;
  tile.visibles.Reset(2);
  put(tile, 0, 0, 0, -10, 100);
  for (unsigned k = 0; k < 4; ++k) put(tile, TolvBucket_GetChild(0, k), 0, 0, -10, 10);
  EXPECT_EQ(tile.visibles.Cull(&cam, &tile), 5);
}

TEST(BucketCull, NothingVisibleWithoutRootSphereOrLevels) {
  xcam_class cam;
  cam.SetupFrustum(-1, 1, -1, 1, 1, 1000);
  place_eye(cam);
  xdeg_struct tile;
  // As constructed: no levels, and the sphere map is not looked at.
  EXPECT_EQ(tile.visibles.Cull(&cam, &tile), 0);
  EXPECT_TRUE(tile.sphere_hash.empty());
  // A root of radius 0 hides everything and leaves the other entries alone.
  tile.visibles.Reset(7);
  put(tile, 0, 0, 0, -10, 0);
  put(tile, TolvBucket_Compose(1, 0, 0), 0, 0, -10, 5);
  tile.visibles.mVisible[0][0] = true;
  tile.visibles.mVisible[1][0] = true;
  EXPECT_EQ(tile.visibles.Cull(&cam, &tile), 0);
  EXPECT_FALSE(tile.visibles.mVisible[0][0]);
  EXPECT_TRUE(tile.visibles.mVisible[1][0]);
  // Resetting keeps what existed and sizes level L to 4^L entries.
  tile.visibles.Reset(3);
  ASSERT_EQ(tile.visibles.mVisible.size(), 3u);
  EXPECT_EQ(tile.visibles.mVisible[2].size(), 16u);
  EXPECT_EQ(tile.visibles.mDistances[2].size(), 16u);
  EXPECT_TRUE(tile.visibles.mVisible[1][0]);
}
