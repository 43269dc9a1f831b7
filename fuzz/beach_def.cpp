// The beach definition reader over arbitrary bytes (the first two bytes
// give the definition's length; it is read in place from a block of exactly
// that size, so any read past it is an ASan report), with stand-ins for the
// image search and load; then the rest of the bytes: beaches of that
// definition along chains they describe (points, normals and codes, open
// or closed, NaN and infinities included, sometimes normals or codes fewer
// than the points) into a counting receiver, and a quad merger under calls
// of their choosing. Fatal alerts throw FuzzAlert.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/mem_map.h"
#include "fuzz_support.h"
#include "scenery/BeachObj.h"

namespace {

int32_t beach_next_slot = 3050;

void beach_resolve_any(const std::string& folder, const std::string& name, std::string& out) {
  if (!name.empty() && name[0] != '!') out = folder + name;
}
int32_t beach_load_any(int32_t filter, const std::string& path) {
  if (path.empty() || filter != 7) __builtin_trap();
  return path.find('0') != std::string::npos ? 0 : beach_next_slot++;
}
const terrain_image_io beach_stand_ins{beach_resolve_any, beach_load_any};

// Quads beyond this are counted no more (a run may hold 65,536 tiles and a
// chain 255 runs); the receiver never throws, since the merger calls it
// again from its destructor.
constexpr long   kBeachQuadBudget = 20000;
constexpr double kBeachChainTiles = 4000;

struct BeachCount {
  long quads = 0, opens = 0, closes = 0;
  bool full  = false;
};

void beach_count(int kind, int count, float* xyz, float* st, float near_lod, float far_lod, void* ref) {
  BeachCount& c = *(BeachCount*)ref;
  if (near_lod != 0.0f || far_lod != -1.0f) __builtin_trap();
  if (kind == 6 || kind == 7) {
    if (count != 0 || xyz || st) __builtin_trap();
    (kind == 6 ? c.opens : c.closes) += 1;
    return;
  }
  if (kind != 3 || count != 4 || !xyz || !st) __builtin_trap();
  volatile float sum = 0;  // every value read, as the patch receiver reads them
  for (int i = 0; i < 12; ++i) sum = sum + xyz[i];
  for (int i = 0; i < 8; ++i) sum = sum + st[i];
  if (++c.quads > kBeachQuadBudget) c.full = true;
}

// One chain from the bytes: a count, the closed flag and a variant, then
// per point x, z, y and a normal and a code.
bool beach_chain(FuzzBytes& in, BeachDef_t& def, BeachCount& count) {
  uint8_t n = 0, flags = 0;
  if (!in.b(&n) || !in.b(&flags)) return false;
  Polygon3             pts, normals;
  std::vector<int32_t> codes;
  for (int k = 0; k < n; ++k) {
    float   x = 0, z = 0, nx = 0;
    uint8_t code = 0;
    if (!in.f(&x) || !in.f(&z) || !in.f(&nx) || !in.b(&code)) break;
    pts.push_back({x, (double)(code & 0xF0), z});
    normals.push_back({nx, 1.0, 0.0});
    // Codes 0 to 3 mostly (the definition's and one without tiles), now
    // and then a far one (negative, or beyond 16 bits).
    codes.push_back(code & 0x80 ? (int32_t)((uint32_t)code << 24) : (int32_t)(code & 3));
  }
  if (flags & 2 && !normals.empty()) normals.pop_back();
  if (flags & 4 && !codes.empty()) codes.pop_back();
  // A chain of more tiles than this (its length over its codes' tile
  // lengths) is left out: each run may hold 65,536, and the fuzzer need not
  // lay them all (the unit suite lays a full run).
  double tiles = 0;
  for (size_t k = 0; k + 1 < pts.size() && k < codes.size(); ++k) {
    const double len = std::hypot(pts[k + 1].x - pts[k].x, pts[k + 1].z - pts[k].z);
    if (std::isnan(len)) continue;  // a run holding it has no length and lays nothing
    auto w = def.tile_widths.find(codes[k]);
    if (w != def.tile_widths.end() && w->second > 0 && std::isfinite(w->second)) tiles += len / w->second;
  }
  if (!(tiles <= kBeachChainTiles)) return true;
  const long before = count.quads;
  BuildBeach(def, pts, normals, codes, (flags & 1) != 0, beach_count, &count);
  // Opening and closing calls pair up, unless a closed ring was too short.
  if (count.opens != count.closes) __builtin_trap();
  if ((flags & 1) && pts.size() < 3 && count.quads != before) __builtin_trap();
  return !count.full;
}

// The merger under calls the bytes choose.
void beach_merger(FuzzBytes& in, BeachCount& count) {
  StQuadMerger m(beach_count, &count);
  float        geo[12 * 4], fracs[4], sts[8];
  uint8_t      op;
  while (!count.full && in.b(&op)) {
    for (float& v : geo)
      if (!in.f(&v)) return;
    for (float& v : sts) in.f(&v);
    for (float& v : fracs) in.f(&v);
    float l1 = 0, l2 = 0;
    in.f(&l1), in.f(&l2);
    switch (op % 4) {
      case 0: m.AddQuad(geo, sts); break;
      case 1: m.AddQuadScaled(geo, l1, l2, sts); break;
      case 2: m.AddMultiQuadScaled(geo, fracs, (int)(op / 4) % 6 - 1, l1, l2, sts); break;
      default: m.Flush(); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 16)) return 0;
  beach_next_slot = 3050;
  size_t def_len  = (size_t)data[0] | (size_t)data[1] << 8;
  if (def_len > size - 2) def_len = size - 2;
  std::unique_ptr<unsigned char[]> mem(new unsigned char[def_len ? def_len : 1]);
  if (def_len) std::memcpy(mem.get(), data + 2, def_len);
  TolvMappedFile mf(nullptr, nullptr);
  mf.mBegin = def_len ? mem.get() : nullptr;
  mf.mEnd   = def_len ? mem.get() + def_len : nullptr;
  BeachDef_t def;
  BeachCount count;
  FuzzBytes  in{data + 2 + def_len, size - 2 - def_len};
  try {
    if (LoadBeachDefText(&mf, "/fuzz/b.bch", "/fuzz/", def, beach_stand_ins)) {
      if (def.tex_id < 3050 || def.tex_id >= beach_next_slot) __builtin_trap();
      for (int k = 0; k < 8 && beach_chain(in, def, count); ++k) {
      }
    }
  } catch (const FuzzAlert&) {
  }
  beach_merger(in, count);
  mf.mBegin = mf.mEnd = nullptr;
  return 0;
}
