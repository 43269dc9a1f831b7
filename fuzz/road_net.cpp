// The road network over arbitrary bytes. The first byte picks the part:
// - even: the bytes after it are a road network definition file, read in a
//   package written once at start (one object, pole.obj; no image, so a
//   "TEXTURE" line ends in its fatal alert, which throws FuzzAlert);
// - odd: the bytes drive the DSF segment callbacks (passes 2 and 3 with the
//   count sized between them, random orders, node ids, subtypes and
//   densities), then the chains are sorted and extruded into counting
//   receivers with a definition whose values come from the bytes too, and
//   the graph is cleared; then legacy segments with random ids are added,
//   merged and bucketed.
// The load state, the tile's graph and definition are reset after each run.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_xdeg.h"
#include "fuzz_support.h"
#include "nav/io_apt_nav.h"
#include "scenery/io_dsf.h"
#include "scenery/road_extrude.h"

namespace road_net_fuzz {

std::string g_app;  // the temporary program folder, with its final '/'

// What the receivers saw; every vertex is read so ASan sees a short array.
struct Counts {
  long   vertices = 0, objects = 0, groups = 0;
  double sum      = 0;
};

void count_geo(int kind, int count, float* xyz, float* st, float, float, void* ref) {
  Counts& c = *(Counts*)ref;
  if (kind == ROAD_GEO_BEGIN_GROUP || kind == ROAD_GEO_END_GROUP) {
    if (count != 0 || xyz || st) __builtin_trap();
    ++c.groups;
    return;
  }
  if (kind != ROAD_GEO_QUAD_STRIP && kind != ROAD_GEO_LINE_STRIP) __builtin_trap();
  for (int i = 0; i < 3 * count; ++i) c.sum += xyz[i];
  if (st)
    for (int i = 0; i < 2 * count; ++i) c.sum += st[i];
  c.vertices += count;
}

void count_obj(double x, double y, double z, double r, bool, int obj, void* ref, void*) {
  Counts& c = *(Counts*)ref;
  if (obj < 0) __builtin_trap();  // an object that failed to load is never placed
  c.sum += x + y + z + r;
  ++c.objects;
}

float take_float(FuzzBytes& in) {
  float v = 0;
  in.f(&v);
  return v;
}
uint8_t take_byte(FuzzBytes& in) {
  uint8_t v = 0;
  in.b(&v);
  return v;
}
uint32_t take_id(FuzzBytes& in) {
  // Mostly small ids, so that segments share junctions; now and then any.
  const uint8_t k = take_byte(in);
  if (k < 200) return k % 8;
  int32_t v = 0;
  in.i(&v);
  return (uint32_t)v;
}

// One DSF point: a position in the tile 47..48 N, 8..9 E, or raw values.
void take_point(FuzzBytes& in, double p[6]) {
  const uint8_t k = take_byte(in);
  if (k < 240) {
    p[0] = 8.0 + take_byte(in) / 255.0;
    p[1] = 47.0 + take_byte(in) / 255.0;
    p[2] = take_byte(in);
  } else {
    p[0] = take_float(in);
    p[1] = take_float(in);
    p[2] = take_float(in);
  }
  p[3] = p[4] = p[5] = 0;
}

// A definition with road types 0..3 on layers 0 and 1 and the wire layer 2.
void make_def(FuzzBytes& in, RoadDef_t& d) {
  d.Clear();
  d.texes = {3050, 3051, ROAD_WIRE_SLOT};
  for (int t = 0; t < 4; ++t) {
    RoadDef_t::RoadType& rt = d.road_types[t];
    rt.tex_index            = (int8_t)take_byte(in) % 3;
    rt.width                = take_float(in);
    rt.length               = take_float(in);
    rt.has_wires            = take_byte(in) & 1;
    for (int k = take_byte(in) % 3; k > 0; --k) {
      RoadDef_t::SegPart& p = rt.segments.emplace_back();
      p.dx[0] = take_float(in), p.dx[1] = take_float(in), p.dy[0] = take_float(in), p.s[1] = take_float(in);
    }
    for (int k = rt.has_wires ? take_byte(in) % 2 + 1 : 0; k > 0; --k)
      rt.wires.push_back({0, 1, take_float(in), take_float(in), take_float(in)});
    for (int k = take_byte(in) % 3; k > 0; --k) {
      RoadDef_t::ObjSpec& o = rt.objects.emplace_back();
      o.model_index         = (take_byte(in) & 1) ? 0 : -1;
      o.dx = take_float(in), o.rotation = take_float(in), o.dist = take_float(in), o.offset = take_float(in);
    }
  }
}

void run_segments(FuzzBytes& in) {
  xdeg_struct&  tile = xdeg[0][0];
  DSF_LoadState s{};
  s.degree = &tile;
  DSF_CleanLoadState(&s);
  for (int i = 0; i < 3; ++i) s.minxyz[i] = -60000, s.maxxyz[i] = 60000;
  stg.draw_vecs_03   = (int8_t)take_byte(in) % 5;
  stg.flat_airports  = take_byte(in) & 1;
  // The same script in both passes, as the parser delivers one file twice.
  const uint8_t* script = in.p;
  const size_t   len    = in.n;
  for (int pass = 2; pass <= 3; ++pass) {
    s.pass = pass;
    FuzzBytes cmd{script, len};
    for (int steps = 0; steps < 400 && cmd.n > 0; ++steps) {
      double        p[6];
      const uint8_t op = take_byte(cmd);
      switch (op % 4) {
        case 0: {
          const uint8_t sub = take_byte(cmd);
          const uint32_t subtype = sub < 250 ? sub % 70 : 0xFFFFFFFFu - sub;
          const uint32_t node    = take_id(cmd);
          take_point(cmd, p);
          DSF_BeginSegment(0, subtype, node, p, false, &s);
          break;
        }
        case 1:
        case 2:
          take_point(cmd, p);
          DSF_AddSegmentShapePoint(p, false, &s);
          break;
        default: {
          const uint32_t node = take_id(cmd);
          take_point(cmd, p);
          DSF_EndSegment(node, p, false, &s);
          break;
        }
      }
    }
    if (pass == 2) DSF_NextPass(2, &s);
  }
  tile.road_data.ProcessChainsPreallocated();
  // Every stored chain is linked both ways.
  for (RoadChain_t& c : tile.road_data.final_chains[0]) {
    if (!c.start_node || !c.end_node) __builtin_trap();
  }
  FuzzBytes rest{script + len / 2, len - len / 2};
  make_def(rest, tile.road_def);
  Counts counts;
  for (int layer = -1; layer < 4; ++layer)
    tile.road_data.ExtrudeArea(layer, tile.road_def, 0, 0, count_geo, count_obj, &counts, &counts, nullptr);
  tile.road_data.Clear();
  tile.road_def.Clear();

  // The legacy path with random ids.
  RoadData lg;
  FuzzBytes env_in{script, len};
  for (int i = 0; i < 200 && env_in.n > 0; ++i) {
    const uint32_t a = take_id(env_in), b = take_id(env_in);
    const float    pa[3] = {take_float(env_in), 0, take_float(env_in)};
    const float    pb[3] = {(float)(take_byte(env_in)), 0, (float)take_byte(env_in)};
    RoadChain_t*   c     = lg.AddSimpleSegment(take_byte(env_in) % 3, a, b, pa, pb, true);
    if (take_byte(env_in) & 1) lg.AddShapePoint(c, 1, pb);
  }
  lg.ProcessChains(true, -1000, 1000, -1000, 1000);
  RoadDef_t d;
  FuzzBytes def_in{script, len};
  make_def(def_in, d);
  for (int layer = 0; layer < 3; ++layer) lg.ExtrudeArea(layer, d, 0, 0, count_geo, count_obj, &counts, &counts, nullptr);
}

void run_definition(const uint8_t* data, size_t size) {
  {
    std::ofstream f(g_app + "Custom Scenery/pkg/roads.net", std::ios::binary | std::ios::trunc);
    f.write((const char*)data, (std::streamsize)size);
  }
  RoadDef_t d;
  d.road_types[99].width = 1;  // a read starts from empty
  try {
    const bool ok = d.ReadFromDef((g_app + "Custom Scenery:pkg:roads.net").c_str());
    if (!ok && (!d.road_types.empty() || !d.texes.empty())) __builtin_trap();
    // The layer tables agree: one offset per layer; the wire layer last.
    if (d.offsets.size() != d.texes.size()) __builtin_trap();
    for (const auto& [id, t] : d.road_types) {
      if (t.has_wires && (d.texes.empty() || d.texes.back() != ROAD_WIRE_SLOT)) __builtin_trap();
      for (const RoadDef_t::ObjSpec& o : t.objects)
        if (o.model_index < -1) __builtin_trap();
    }
  } catch (const FuzzAlert&) {
  }
}

}  // namespace road_net_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace road_net_fuzz;
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  g_app = fuzz_temp_folder("road_net");
  std::filesystem::create_directories(g_app + "Custom Scenery/pkg");
  std::ofstream(g_app + "Custom Scenery/pkg/pole.obj", std::ios::binary) << "A\n700\n\ntex\nend\n";
  set_resource_paths(g_app.c_str());
  set_unit_factors();
  set_planet_specs(0);
  env.planet  = 0;
  env.lat_sou = 47;
  env.lon_wes = 8;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace road_net_fuzz;
  if (size == 0 || size > (1u << 16)) return 0;
  if ((data[0] & 1) == 0) {
    run_definition(data + 1, size - 1);
  } else {
    FuzzBytes in{data + 1, size - 1};
    run_segments(in);
  }
  return 0;
}
