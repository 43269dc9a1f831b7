// TolvCull.h -- which buckets of a scenery tile the camera can see: a walk
// of the bucket quadtree from the root that tests each bucket's bounding
// sphere and records visibility and squared camera distance per bucket.
// Runs: main thread only, inside the terrain pass, once per tile and frame.
// Reads: the tile's sphere_hash (adds an empty entry for a bucket without
// one). Writes: its own state only.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/CompGeomUtils.h"
#include "core/TolvBuckets.h"

// Names the kind of test: bounding spheres against the camera's view volume.
struct camera_cull_traits {};

template <class Traits>
class TolvCull {
public:
  // Per level L, 4^L entries indexed by the bucket's cell index. Entries
  // below a bucket found invisible keep values of earlier passes; readers
  // descend only through visible buckets.
  std::vector<std::vector<bool>>  mVisible;
  std::vector<std::vector<float>> mDistances;  // m^2, squared distance camera to sphere centre
  int32_t                         mTotalVisible;  // buckets found visible by the last pass

  TolvCull() : mTotalVisible(0) { Reset(0); }

  // Sizes the state for 'levels' levels (at most 13); entries that existed
  // keep their values, new ones are false and 0.
  void Reset(unsigned levels) {
    if (levels > TOLV_BUCKET_MAX_LEVEL + 1) levels = TOLV_BUCKET_MAX_LEVEL + 1;
    mVisible.resize(levels);
    mDistances.resize(levels);
    for (unsigned L = 0; L < levels; ++L) {
      const size_t cells = (size_t)1 << (2 * L);
      mVisible[L].resize(cells, false);
      mDistances[L].resize(cells, 0.0f);
    }
  }

  // One pass over the tile's buckets from the root; returns the number found
  // visible (0 without levels, and then the sphere map is not read).
  // Camera: SphereInView(x, y, z, r) and CalcLocation(double[3]), as
  // xcam_class has them. Tile: a sphere_hash from bucket id to Sphere3.
  template <class Camera, class Tile>
  int Cull(Camera* cam, Tile* tile) {
    mTotalVisible = 0;
    if (!mVisible.empty()) CullBucket(0, cam, tile);
    return mTotalVisible;
  }

private:
  template <class Camera, class Tile>
  void CullBucket(uint32_t id, Camera* cam, Tile* tile) {
    const unsigned L = TolvBucket_GetLevel(id);
    const unsigned i = TolvBucket_GetIndex(id);
    // A bucket without geometry below it has the empty sphere and hides its
    // subtree.
    const Sphere3& s = tile->sphere_hash[id];
    const bool visible =
        s.radius_squared != 0.0 && cam->SphereInView(s.c.x, s.c.y, s.c.z, std::sqrt(s.radius_squared));
    if (!visible) {
      mVisible[L][i] = false;
      return;
    }
    double pos[3];
    cam->CalcLocation(pos);
    const float dy    = (float)(pos[1] - s.c.y);
    const float dx    = (float)(pos[0] - s.c.x);
    const float dz    = (float)(pos[2] - s.c.z);
    mDistances[L][i]  = dy * dy + dx * dx + dz * dz;
    mVisible[L][i]    = true;
    mTotalVisible    += 1;
    if (L + 1 < mVisible.size())
      for (unsigned k = 0; k < 4; ++k) CullBucket(TolvBucket_GetChild(id, k), cam, tile);
  }
};
