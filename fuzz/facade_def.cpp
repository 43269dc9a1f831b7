// The facade definition reader over arbitrary bytes, read in place from a
// block of exactly the data's size (any read past the data is an ASan
// report); then the floor count and the builder over fixed footprints (3,
// 4, 5, 90 and 256 points, as rings and open chains) into a counting
// receiver. The last bytes of the input, after the definition's "99" line
// or its end, also drive the tile loader's polygon callbacks and the roof
// tessellation callbacks in orders of their choosing. Fatal alerts throw
// FuzzAlert.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/hl_types_stg.h"
#include "core/mem_map.h"
#include "fuzz_support.h"
#include "scenery/FacadeObj.h"
#include "scenery/io_dsf.h"

namespace {

// Wall quads beyond this per input end the build early: the limits of a
// wall (4,096 panels, 256 floors) allow a million quads per edge, which the
// fuzzer need not count to the end to cover.
constexpr long kFacadeQuadBudget = 20000;

struct FacadeBudget {};

struct FacadeCount {
  long quads = 0, roof = 0, markers = 0;
};

void facade_count(int kind, int count, float* xyz, float* st, float, float, void* ref) {
  FacadeCount& c = *(FacadeCount*)ref;
  if (kind == FACADE_KIND_BEGIN || kind == FACADE_KIND_END) {
    if (count != 0 || xyz || st) __builtin_trap();
    ++c.markers;
    return;
  }
  if (count <= 0 || count >= FACADE_MAX_ROOF_PTS || !xyz || !st) __builtin_trap();
  // Every vertex is read, as the patch receiver reads them.
  volatile float sum = 0;
  for (int i = 0; i < 3 * count; ++i) sum = sum + xyz[i];
  for (int i = 0; i < 2 * count; ++i) sum = sum + st[i];
  if (kind == FACADE_KIND_QUADS && count == 4) {
    // Quads of walls (and the roof of four points) leave the builder
    // directly, never from inside the tessellator: stopping here unwinds
    // only our own frames.
    if (++c.quads > kFacadeQuadBudget) throw FacadeBudget{};
  } else {
    ++c.roof;
  }
}

Polygon3 facade_ring(int n, double radius) {
  Polygon3 p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.141592653589793 * i / n;
    // Every third point pulled in: not convex, so the tessellator cuts it.
    const double r = (n > 5 && i % 3 == 1) ? radius * 0.6 : radius;
    p.push_back({r * std::cos(a), 0, -r * std::sin(a)});
  }
  return p;
}

const std::vector<Polygon3>& facade_footprints() {
  static const std::vector<Polygon3> all = {facade_ring(3, 12), facade_ring(4, 20), facade_ring(5, 15),
                                            facade_ring(90, 60), facade_ring(256, 80)};
  return all;
}

// The polygon callbacks in an order the bytes choose.
void drive_polygons(FuzzBytes& in) {
  DSF_LoadState s{};
  DSF_CleanLoadState(&s);
  s.pass      = 1;
  s.is_forest = {0, 1, 0, 0};
  s.is_beach  = {0, 0, 1, 0};
  s.required_facs[3] = 2;
  uint8_t op;
  while (in.b(&op)) {
    uint8_t a = 0, b = 0;
    switch (op % 7) {
      case 0:
        in.b(&a), in.b(&b);
        stg.draw_objs_06 = (int8_t)b;
        DSF_BeginPolygon(a % 6, (unsigned short)(a * 257u), b % 8, &s);
        break;
      case 1: DSF_BeginPolygonWinding(&s); break;
      case 2: {
        double c[8] = {};
        for (double& v : c) {
          float f = 0;
          in.f(&f);
          v = f;
        }
        DSF_AddPolygonPoint(c, &s);
        break;
      }
      case 3: DSF_EndPolygonWinding(&s); break;
      case 4: DSF_EndPolygon(&s); break;
      case 5:
        in.b(&a);
        s.pass = a % 4;
        break;
      default:
        if (s.polygons.size() > 64) return;
        break;
    }
  }
  s.pass = 1;
  DSF_EndPolygon(&s);
  for (const DSF_PolygonInfo& p : s.polygons) {
    if (p.windings.empty()) __builtin_trap();  // a closed polygon has a winding
    if (p.type < 0 || p.type >= 4) __builtin_trap();
  }
  stg.draw_objs_06 = 1;
}

// The tessellation callbacks in an order the bytes choose.
void drive_tess(FuzzBytes& in, FacadeCount& count) {
  gExtrudeTessFunc = facade_count;
  gExtrudeTessRef  = &count;
  uint8_t op;
  while (in.b(&op)) {
    switch (op % 3) {
      case 0: ExtrudeTessBegin((unsigned)(op / 3) % 10); break;
      case 1: {
        float v[3] = {};
        in.f(&v[0]), in.f(&v[2]);
        ExtrudeTessVertex(v);
        break;
      }
      default:
        if (gExtrudePtCount > 0) ExtrudeTessEnd();
        break;
    }
    if (gExtrudePtCount < 0 || gExtrudePtCount >= FACADE_MAX_ROOF_PTS) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::unique_ptr<unsigned char[]> mem(new unsigned char[size ? size : 1]);
  if (size) std::memcpy(mem.get(), data, size);
  TolvMappedFile mf(nullptr, nullptr);
  mf.mBegin = size ? mem.get() : nullptr;
  mf.mEnd   = size ? mem.get() + size : nullptr;
  FacadeObj_t f;
  FacadeCount count;
  try {
    ReadFacadeObjText(&mf, f);
    // The small footprints at three heights, the large ones (whose roofs
    // the tessellator cuts, the input's slowest part) at one.
    for (const float height : {12.0f, -3.0f, 40.0f}) {
      const int32_t floors = FindFloorsForHeight(f, height);
      if (floors < 0) __builtin_trap();
      for (const Polygon3& fp : facade_footprints()) {
        if (fp.size() > 5 && height != 12.0f) continue;
        for (const bool ring : {true, false}) {
          f.is_ring = ring;
          BuildFacadeObj(f, fp, floors, Vector3{0, 1, 0}, facade_count, &count);
        }
      }
    }
  } catch (const FuzzAlert&) {
  } catch (const FacadeBudget&) {
  }
  // The bytes after the last line end drive the callbacks.
  size_t tail = size;
  while (tail > 0 && data[tail - 1] != '\n') --tail;
  FuzzBytes in{data + tail, size - tail};
  try {
    drive_polygons(in);
    drive_tess(in, count);
  } catch (const FuzzAlert&) {
  } catch (const FacadeBudget&) {
  }
  mf.mBegin = mf.mEnd = nullptr;
  return 0;
}
