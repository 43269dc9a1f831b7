// DSFWriter.h -- the project's own DSF tile writer: every tile the program
// reads is made with it (content generators, tests, fuzz seeds, benchmarks).
// Runs: build tools and tests; touches no global record of the program.
//
// A tile is a DSFW_Tile model: properties, definition tables, 16- and 32-bit
// point pools held as doubles and quantized on writing (per plane scale and
// offset, fitted or forced), and a command stream written with
// DSFW_Commands. DSFW_Builder adds geometry at a higher level and fills the
// pools itself (a new 16-bit pool every 65,536 points, since point numbers
// are 16-bit). Building blocks (atoms, tables, headers) let tests and fuzz
// targets assemble tiles the model cannot express.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------
// Pools
// ---------------------------------------------------------------------------

// Plane encodings of a planar numeric table.
enum {
  dsfw_EncAuto    = -1,  // the smallest of the four (ties: the lowest number)
  dsfw_EncRaw     = 0,
  dsfw_EncDiff    = 1,
  dsfw_EncRLE     = 2,
  dsfw_EncRLEDiff = 3
};

// How one plane is written.
struct DSFW_PlaneOptions {
  // Forced scale and offset: tile edges decode exactly when the edge values
  // are the offset and offset + scale. A forced scale of 0 stores each value
  // rounded to an integer as the raw value itself (node ids).
  bool  force_scale = false;
  float scale       = 0;
  float offset      = 0;
  int   encoding    = dsfw_EncAuto;
};

// One point pool: 'planes' values per point, kept interleaved.
struct DSFW_Pool {
  int                            planes = 0;
  std::vector<double>            values;  // points x planes
  std::vector<DSFW_PlaneOptions> opts;    // empty, or one per plane

  size_t   points() const { return planes ? values.size() / (size_t)planes : 0; }
  uint32_t add(const double* v) {
    values.insert(values.end(), v, v + planes);
    return (uint32_t)(points() - 1);
  }
  DSFW_PlaneOptions& plane(int k) {
    if (opts.size() < (size_t)planes) opts.resize((size_t)planes);
    return opts[(size_t)k];
  }
};

// The scale and offset written for a plane of values (bits 16 or 32).
struct DSFW_Scaling {
  float scale;
  float offset;
};
DSFW_Scaling DSFW_FitPlane(const DSFW_Pool& pool, int plane);
// The raw value written for v under a scaling: the nearest step, clamped
// into the pool's range.
uint32_t DSFW_Quantize(double v, DSFW_Scaling s, int bits);
// What the reader makes of a raw value.
double DSFW_Dequantize(uint32_t raw, DSFW_Scaling s, int bits);

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

// The command stream, written form by form. Point numbers are in the pool
// last selected. The list forms hold at most 255 points (255 windings).
class DSFW_Commands {
public:
  void PoolSelect(uint16_t pool);
  void JunctionOffset(uint32_t offset);
  // The shortest of the three forms unless 'form' (3, 4 or 5) is given.
  void SetDefinition(uint32_t def, int form = 0);
  void RoadSubtype(uint8_t subtype);
  void Object(uint16_t point);
  void ObjectRange(uint16_t first, uint16_t end);
  void NetworkChain(const std::vector<uint16_t>& points);  // junctionOffset added by the reader
  void NetworkChainRange(uint16_t first, uint16_t end);    // likewise
  void NetworkChain32(const std::vector<uint32_t>& points);
  void Polygon(uint16_t param, const std::vector<uint16_t>& points);
  void PolygonRange(uint16_t param, uint16_t first, uint16_t end);
  void NestedPolygon(uint16_t param, const std::vector<std::vector<uint16_t>>& windings);
  void NestedPolygonRange(uint16_t param, uint16_t first, const std::vector<uint16_t>& ends);
  void TerrainPatch();
  void TerrainPatchFlags(uint8_t flags);
  void TerrainPatchFlagsLOD(uint8_t flags, float near_m, float far_m);
  // type 0 triangles, 1 strip, 2 fan.
  void Primitive(int type, const std::vector<uint16_t>& points);
  void PrimitiveCrossPool(int type, const std::vector<std::pair<uint16_t, uint16_t>>& pool_points);
  void PrimitiveRange(int type, uint16_t first, uint16_t end);
  // The shortest of the three forms unless 'form' (32, 33 or 34) is given.
  void Comment(const std::string& text, int form = 0);
  // Bytes as they stand (broken streams for tests).
  void Raw(const std::string& bytes) { mBytes += bytes; }

  const std::string& bytes() const { return mBytes; }
  void               clear() { mBytes.clear(); }

private:
  void u8(uint32_t v);
  void u16(uint32_t v);
  void u32(uint32_t v);
  std::string mBytes;
};

// ---------------------------------------------------------------------------
// Tiles
// ---------------------------------------------------------------------------

struct DSFW_Tile {
  std::vector<std::pair<std::string, std::string>> properties;
  std::vector<std::string>                         terrain, objects, polygons, networks;
  std::vector<DSFW_Pool>                           pools, pools32;
  DSFW_Commands                                    cmds;
};

// The tile's bytes: header, HEAD, DEFN, GEOD (the POOL atoms, then PO32,
// SCAL, SC32), CMDS and a zero trailer. Deterministic.
std::string DSFW_Write(const DSFW_Tile& tile);
bool        DSFW_WriteFile(const DSFW_Tile& tile, const std::string& path);

// Reads a tile written by DSFW_Write back into a model: pool values decoded
// with the tile's own scalings (kept as forced scalings, so writing the model
// again gives the same bytes when the planes were auto-encoded), commands as
// raw bytes. False for a tile it cannot take apart.
bool DSFW_Import(const std::string& bytes, DSFW_Tile& out);

// Building blocks.
constexpr uint32_t DSFW_ID(const char (&s)[5]) {
  return ((uint32_t)(uint8_t)s[0] << 24) | ((uint32_t)(uint8_t)s[1] << 16) | ((uint32_t)(uint8_t)s[2] << 8) |
         (uint32_t)(uint8_t)s[3];
}
std::string DSFW_Atom(uint32_t id, const std::string& contents);
std::string DSFW_StringTable(uint32_t id, const std::vector<std::string>& strings);
// A planar numeric table atom of raw values (interleaved, points x planes),
// each plane in its encoding (one per plane, or dsfw_EncAuto).
std::string DSFW_PlanarTable(uint32_t id, int bits, int points, int planes, const std::vector<uint32_t>& raw,
                             const std::vector<int>& encodings);
std::string DSFW_Scalings(uint32_t id, const std::vector<DSFW_Scaling>& pairs);
// Header (cookie, version), the atoms as given, 16 zero bytes.
std::string DSFW_TileFromAtoms(const std::string& atoms, const char* cookie = "TOLVKDSF", int32_t version = 1);
// One plane's encoded bytes (encoding byte first) and the encoding chosen.
std::string DSFW_EncodePlane(const std::vector<uint32_t>& raw, int bits, int encoding, int* chosen = nullptr);

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

// Adds geometry to a tile, filling pools by plane count: points go to the
// open pool of their kind until it holds 65,536 (16-bit) points, then a new
// pool opens; pool selects and definitions are written as needed.
class DSFW_Builder {
public:
  explicit DSFW_Builder(DSFW_Tile& tile) : mTile(tile) {}

  // Options for every pool opened from now on with this plane count.
  void SetPlaneOptions(int bits, int planes, const std::vector<DSFW_PlaneOptions>& opts);

  // A terrain patch: 'points' (planes values each) and triangles as
  // indexes into them (three per triangle). At most 65,536 points.
  void Patch(uint32_t terrain, uint8_t flags, float near_m, float far_m, int planes,
             const std::vector<double>& points, const std::vector<uint32_t>& triangles);
  // One object at (lon, lat) with its heading (a pool of 3 planes).
  void Object(uint32_t def, double lon, double lat, double heading);
  // A network chain of at most 255 points (lon, lat, elevation, node id and,
  // with 7 planes, the three curve values); node ids 0 are shape points.
  // Plane 3 is written with scale 0 unless options say otherwise.
  void Chain(uint32_t network, uint8_t subtype, int planes, const std::vector<double>& points);
  // A polygon of windings (each a list of points of 'planes' values).
  void Polygon(uint32_t def, uint16_t param, int planes, const std::vector<std::vector<double>>& windings);

private:
  // Room for n more points in the open pool of this kind; returns its number.
  uint16_t pool_for(int bits, int planes, size_t n);
  void     select(int bits, uint16_t pool);
  void     definition(uint32_t def);

  struct Open {
    int bits, planes, pool;
  };
  DSFW_Tile&                                                         mTile;
  std::vector<Open>                                                  mOpen;
  std::vector<std::pair<std::pair<int, int>, std::vector<DSFW_PlaneOptions>>> mOpts;
  int                                                                mSelected = -1;  // pool number last selected
  uint32_t                                                           mDef      = 0xFFFFFFFF;
  bool                                                               mHaveDef  = false;
  int                                                                mSubtype  = -1;
};
