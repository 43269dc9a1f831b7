// The mesh receiver over arbitrary calls: each record of the input is one
// call (kind, count, distances, whether texture coordinates come, then the
// floats), filed into a small grid; then every patch is built into display
// lists in memory (no GL context: the lists are never finalised) and filed
// in the layer's patch index, whose bucket summaries are then taken.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/hl_types_xdeg.h"
#include "fuzz_support.h"
#include "scenery/fin_scn.h"

namespace {

struct PatchReader {
  const uint8_t* p;
  size_t         n;
  bool           take(void* out, size_t k) {
    if (k == 0) return true;
    if (n < k) return false;
    std::memcpy(out, p, k);
    p += k;
    n -= k;
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PatchReader         r{data, size};
  float          ext[4] = {0, 0, 1000, 1000};
  uint8_t        divs[2] = {4, 4};
  r.take(ext, sizeof ext);
  r.take(divs, 2);
  extrude_helper h;
  SetupExtrusionHelper(divs[0] % 9, divs[1] % 9, ext[0], ext[1], ext[2], ext[3], &h);
  std::vector<float> xyz, sts;
  for (int calls = 0; calls < 64; ++calls) {
    uint8_t head[3];
    float   lod[2];
    if (!r.take(head, 3) || !r.take(lod, sizeof lod)) break;
    const int kind  = (int8_t)head[0] % 10;
    const int count = head[1] % 17;
    xyz.assign((size_t)count * 3, 0.0f);
    sts.assign((size_t)count * 2, 0.0f);
    r.take(xyz.data(), xyz.size() * 4);
    if (head[2] & 1) r.take(sts.data(), sts.size() * 4);
    ExtrudeToPatch(kind, count, count ? xyz.data() : nullptr, (head[2] & 1) ? sts.data() : nullptr, lod[0], lod[1],
                   &h);
  }
  xlay_struct layer;
  layer.dl_group = xdl_allocate_group(0, 0);
  layer.scene_buckets.Reset(7, Point2{ext[0], ext[1]}, Point2{ext[2], ext[3]}, 0);
  std::vector<scene_patch_struct*> all;
  for (auto& cell : h.patches) all.insert(all.end(), cell.begin(), cell.end());
  BucketExtrusion(&layer, &h);
  xdeg_struct           deg;
  std::vector<uint32_t> ids;
  for (size_t level = 0; level < layer.scene_buckets.mItems.size(); ++level)
    for (auto& [index, items] : layer.scene_buckets.mItems[level]) ids.push_back(((uint32_t)level << 24) | index);
  for (uint32_t id : ids) UTIL_compute_patch_bucketsize(id, &layer, &deg);
  const bool held = layer.dl_group->ref_count > 0;
  for (scene_patch_struct* p : all) scene_patch_bucket_traits::DestroyObject(p);
  if (!held) xdl_destroy_group(layer.dl_group);
  return 0;
}
