// The DSF tile loader over tiles the DSF writer builds from the input:
// definitions picked from the fixture package's names (and names it lacks),
// properties, patches, objects, chains with arbitrary node ids and polygons
// naming definition indices in and out of range. The same package as
// dsf_load, written once at start; no image is loaded.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DSFWriter.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "dsf_package.h"
#include "fuzz_support.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"
#include "scenery/io_scn.h"
#include "shell/texman.h"

namespace {

// Set once at start and then only read; paths are appended to it directly, so it has to end in a
// slash.
std::string g_model_app;


// Reads past the end yield 0 rather than failing, so a command begun on the last byte still gets
// all its values. The wider readers are built on u8 and share its cursor.
struct Bytes {
  const uint8_t* d;
  size_t         n, i = 0;
  uint32_t       u8() { return i < n ? d[i++] : 0; }
  uint32_t       u16() { return u8() | u8() << 8; }
  uint32_t       u32() { return u16() | u16() << 16; }
  // Both ends are reachable: 0 gives 0.0 and 65535 gives exactly 1.0, so scaled coordinates can
  // land on a tile's edge.
  double         unit() { return u16() / 65535.0; }
  bool           more() const { return i < n; }
};

// The moduli in the target are written as literals (7 here, then 2, 4, 2, 6 and 8), so a name
// added to a table is picked only once its modulus grows too.
const char* const kTerrain[]  = {"water",         "terrain_Water", "terrain_VirtualOrtho01", "t.ter", "w.ter",
                                 "unknown token", "none.ter"};
const char* const kObjects[]  = {"objects/a.obj", "none.obj"};
const char* const kPolygons[] = {"trees.for", "sand.bch", "f.fac", "none.for"};
const char* const kNetworks[] = {"roads.net", "none.net"};
const char* const kProps[]    = {"sim/west",           "sim/require_object",       "sim/require_facade",
                                 "sim/creation_agent", "ondrel/internal_revision", "sim/north"};
// Besides plain numbers these hold a negative part, a space after the slash, a value beyond 32
// bits, a non-number and one beyond the range of a double.
const char* const kValues[]   = {"8", "3/120", "-1/2", "2/ 7", "99999999999/1", "0", "x", "1e400"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  g_model_app = fuzz_dsf_package("dsf_load_model", "A\n800\nOBJ\n");
  // An output stream creates no folders, so the tile's folder must exist before the first run.
  std::filesystem::create_directories(g_model_app + "Custom Scenery/pkg/Earth nav data/+40+000");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes     in{data, size};
  DSFW_Tile t;
  for (uint32_t k = in.u8() % 4; k--;) t.properties.push_back({kProps[in.u8() % 6], kValues[in.u8() % 8]});
  for (uint32_t k = in.u8() % 4; k--;) t.terrain.push_back(kTerrain[in.u8() % 7]);
  for (uint32_t k = in.u8() % 3; k--;) t.objects.push_back(kObjects[in.u8() % 2]);
  for (uint32_t k = in.u8() % 3; k--;) t.polygons.push_back(kPolygons[in.u8() % 4]);
  for (uint32_t k = in.u8() % 3; k--;) t.networks.push_back(kNetworks[in.u8() % 2]);
  DSFW_Builder b(t);
  for (int cmd = 0; cmd < 16 && in.more(); ++cmd) {
    // The terrain list holds at most three entries and the others two, so 3 to 5 are out of range
    // for every kind.
    const uint32_t def = in.u8() % 6;  // beyond the definitions now and then
    switch (in.u8() % 4) {
      case 0: {
        // Three vertices of 5 to 8 values each, joined by indices 0, 1, 2 into one triangle.
        const int           planes = 5 + (int)(in.u8() % 4);
        std::vector<double> pts;
        for (int p = 0; p < 3 * planes; ++p) pts.push_back(in.unit());
        b.Patch(def, (uint8_t)in.u8(), -1, -1, planes, pts, {0, 1, 2});
        break;
      }
      case 1:
        b.Object(def, 8 + in.unit(), 47 + in.unit(), in.unit() * 360);
        break;
      case 2: {
        std::vector<double> pts;
        const int           n = 2 + (int)(in.u8() % 3);
        for (int p = 0; p < n; ++p) {
          pts.insert(pts.end(), {8 + in.unit(), 47 + in.unit(), in.unit() * 100});
          // The first and last nodes take any id; an inner node gets 0 when its choice byte is
          // odd.
          pts.push_back(p == 0 || p == n - 1 ? (double)in.u32() : (double)(in.u8() % 2 ? 0 : in.u32()));
        }
        b.Chain(def, (uint8_t)in.u8(), 4, pts);
        break;
      }
      default: {
        const int           planes = 2 + (int)(in.u8() % 6);
        std::vector<double> w;
        // The first value of each point is a longitude from 8 to 9, the rest lie in 47 to 48: with
        // 4 planes, p = 0, 4 and 8 are longitudes.
        for (int p = 0; p < 3 * planes; ++p) w.push_back(p % planes == 0 ? 8 + in.unit() : 47 + in.unit());
        b.Polygon(def, (uint16_t)in.u16(), planes, {w});
        break;
      }
    }
  }
  {
    // The inner scope closes the stream, so the whole tile is on disk before the loader opens it.
    std::ofstream f(g_model_app + "Custom Scenery/pkg/Earth nav data/+40+000/+47+008.dsf", std::ios::binary);
    f << DSFW_Write(t);
  }
  try {
    read_DSF_file(47, 0, 8, 0, g_model_app + "Custom Scenery:pkg:");
  } catch (const FuzzAlert&) {
  }
  // Runs after an alert as well, so a partly loaded tile does not carry over into the next input.
  clear_degree(&xdeg[0][0]);
  return 0;
}
