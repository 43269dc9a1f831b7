// The terrain definition reader over arbitrary bytes, read in place from a
// block of exactly the data's size (any read past the data is an ASan
// report). The image search and the texture load are stand-ins that always
// succeed, handing out slots by load order; fatal alerts (an empty image
// name, no base image) throw FuzzAlert. An odd size reads with two texture
// units, an even one with four.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/hl_types.h"
#include "core/mem_map.h"
#include "fuzz_support.h"
#include "scenery/fin_scn.h"

namespace {

int32_t next_slot = 3050;

void resolve_any(const std::string& folder, const std::string& name, std::string& out) {
  if (!name.empty()) out = folder + name;
}

int32_t load_any(int32_t filter, const std::string& path) {
  if (path.empty() || (filter != 6 && filter != 7 && filter != 14 && filter != 15)) __builtin_trap();
  return next_slot++;
}

const terrain_image_io stand_ins{resolve_any, load_any};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  next_slot         = 3050;
  ren.num_tex_units = (size & 1) ? 2 : 4;
  std::unique_ptr<unsigned char[]> mem(new unsigned char[size ? size : 1]);
  if (size) std::memcpy(mem.get(), data, size);
  TolvMappedFile mf(nullptr, nullptr);
  mf.mBegin = size ? mem.get() : nullptr;
  mf.mEnd   = size ? mem.get() + size : nullptr;
  terrain_info_struct t;
  try {
    if (io_read_terrain_text(&mf, "fuzz.ter", "/fuzz/", t, stand_ins)) {
      // What a finished record always holds.
      if (t.plane_tex_ref < 3050 || t.plane_tex_ref >= next_slot) __builtin_trap();
      if (ren.num_tex_units <= 2 && t.compo_tex_ref != 0) __builtin_trap();
      if (t.composite_mode & ~15) __builtin_trap();
    }
  } catch (const FuzzAlert&) {
  }
  mf.mBegin = mf.mEnd = nullptr;
  return 0;
}
