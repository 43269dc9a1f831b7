// The forest definition reader over arbitrary bytes, read in place from a
// block of exactly the data's size (any read past the data is an ASan
// report), with stand-ins for the image search and load that hand out
// slots; then the planting over fixed polygons (a square, a ring with a
// hole, a thin triangle, one far from the origin) into a counting
// receiver, at the density the input's last byte gives. Fatal alerts (an
// image not found, an empty name) throw FuzzAlert.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/hl_types_stg.h"
#include "core/mem_map.h"
#include "fuzz_support.h"
#include "platform/sys_platform.h"
#include "scenery/fin_scn.h"

namespace {

int32_t forest_next_slot = 3050;

void forest_resolve_any(const std::string& folder, const std::string& name, std::string& out) {
  if (!name.empty() && name[0] != '!') out = folder + name;
}
int32_t forest_load_any(int32_t filter, const std::string& path) {
  if (path.empty() || filter != 23) __builtin_trap();
  return path.find('0') != std::string::npos ? 0 : forest_next_slot++;
}
const terrain_image_io forest_stand_ins{forest_resolve_any, forest_load_any};

// Receiver calls beyond this end the planting early: a definition may ask
// for millions of trees, which the fuzzer need not count to the end.
constexpr long kForestCallBudget = 20000;
struct ForestBudget {};

struct ForestCount {
  long calls = 0, trees = 0;
  float max_lod = 0;
};

void forest_count(int kind, int count, float* xyz, float* st, float near_lod, float far_lod, void* ref) {
  ForestCount& c = *(ForestCount*)ref;
  if (++c.calls > kForestCallBudget) throw ForestBudget{};
  if (kind == 6 || kind == 7) {
    if (count != 0 || xyz || st) __builtin_trap();
    return;
  }
  if (kind != 3 || count != 12 || !xyz || !st || near_lod != 0.0f || !(far_lod == c.max_lod || far_lod != far_lod))
    __builtin_trap();
  // Every value is read, as the patch receiver reads them, and is finite.
  for (int i = 0; i < 36; ++i)
    if (!std::isfinite(xyz[i])) __builtin_trap();
  for (int i = 0; i < 24; ++i)
    if (!std::isfinite(st[i])) __builtin_trap();
  ++c.trees;
}

Polygon3 forest_box(double x0, double z0, double x1, double z1) {
  return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
}

const std::vector<std::vector<Polygon3>>& forest_polygons() {
  static const std::vector<std::vector<Polygon3>> all = {
      {forest_box(0, 0, 250, 250)},
      {forest_box(-400, -300, 400, 300), forest_box(-100, -100, 100, 100)},
      {{{0, 0, 0}, {3, 0, 400}, {-2, 0, 380}}},
      {forest_box(9.0e6, -9.0e6, 9.0e6 + 300, -9.0e6 + 200)},
  };
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  forest_next_slot = 3050;
  std::unique_ptr<unsigned char[]> mem(new unsigned char[size ? size : 1]);
  if (size) std::memcpy(mem.get(), data, size);
  TolvMappedFile mf(nullptr, nullptr);
  mf.mBegin = size ? mem.get() : nullptr;
  mf.mEnd   = size ? mem.get() + size : nullptr;
  forest_info_struct f;
  const float        saved_ratio = stg.forest_ratio;
  stg.forest_ratio               = 1.0f;
  try {
    if (io_read_forest_text(&mf, "/fuzz/", f, forest_stand_ins)) {
      if (f.tex_ref != 0 && (f.tex_ref < 3050 || f.tex_ref >= forest_next_slot)) __builtin_trap();
      for (const tree_layer_struct& l : f.layers)
        if (l.trees.size() != l.percent.size() || l.trees.empty()) __builtin_trap();
      const float density = size ? data[size - 1] / 255.0f : 1.0f;
      for (const std::vector<Polygon3>& rings : forest_polygons()) {
        ForestCount count;
        count.max_lod = f.max_lod;
        try {
          extrude_forest(f, rings, density, forest_count, &count);
        } catch (const ForestBudget&) {
        }
      }
      extrude_forest_take_left_out();
    }
  } catch (const FuzzAlert&) {
  }
  stg.forest_ratio = saved_ratio;
  mf.mBegin = mf.mEnd = nullptr;
  return 0;
}
