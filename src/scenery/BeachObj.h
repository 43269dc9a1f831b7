// BeachObj.h -- beaches: the beach definition record and its reader
// (".bch", "BEACH" 800), the builder that lays a definition's tiles along a
// coastline, and the quad merger that joins the pieces it cuts.
// Runs: main thread, while a DSF tile loads. A record is filled once by
// LoadBeachDef from the tile's polygon definitions and lives as long as the
// tile's load state; BuildBeach reads it for each beach polygon.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/CompGeomUtils.h"
#include "scenery/fin_scn.h"  // ExtrudeFunc_f, terrain_image_io

// One rectangle of the beach texture, in texture units (the file's values
// divided by the "SCALE_X" / "SCALE_Y" in force at its line).
struct BeachTile_t {
  float s1;  // where the tile begins along the coast
  float s2;  // where it ends along the coast
  float t1;  // sea-side edge of the strip
  float tr;  // the texture row that lies on the coastline
  float t2;  // land-side edge of the strip
};

// A transition key: the neighbouring run's code in the high 16 bits, the
// run's own in the low, worked unsigned (negative codes wrap, never UB).
inline int32_t BEACH_xon_key(int32_t neighbour, int32_t own) {
  return (int32_t)(((uint32_t)neighbour << 16) | (uint32_t)own);
}

struct BeachDef_t {
  int32_t tex_id  = 0;     // texture slot of the base image (tman), 0 none
  float   s_scale = 0.0f;  // m of coast the whole texture width covers ("SIZE_X"); 0 until given
  float   t_scale = 0.0f;  // m across the strip the whole texture height covers ("SIZE_Y"); 0 until given
  std::multimap<int32_t, BeachTile_t> tiles;          // regular tiles by beach code, in line order
  std::multimap<int32_t, BeachTile_t> left_xons;      // tiles ending a run, by transition key ("XONL")
  std::multimap<int32_t, BeachTile_t> right_xons;     // tiles beginning a run, by transition key ("XONR")
  std::map<int32_t, float>            tile_widths;    // m of coast per regular tile, by code
  std::map<int32_t, float>            tile_landside;  // m from the coastline to the land edge, by code
  std::map<int32_t, float>            tile_seaside;   // m from the coastline to the sea edge, by code
};

// ---------------------------------------------------------------------------
// Reading a definition
// ---------------------------------------------------------------------------

// Fills 'outBeach' (a fresh record: only tex_id is reset, the containers
// only grow) from the definition at 'inPath'. False, with nothing but
// tex_id (0) touched, when the file cannot be mapped or its header is not
// "A"/"I", 800, "BEACH". An image not found or loaded to slot 0, and a file
// that loads no image, are fatal alerts. A "SCALE_X" or "SCALE_Y" of 0 or
// not finite divides nothing. The image is found and loaded through the
// terrain definitions' terrain_image_io.
bool LoadBeachDef(const char* inPath, BeachDef_t& outBeach);
// The same over a file already mapped: 'inPath' as passed (for the alert),
// 'folder' the definition's converted folder.
bool LoadBeachDefText(TolvMappedFile* file, const char* inPath, const std::string& folder, BeachDef_t& outBeach,
                      const terrain_image_io& io);

// ---------------------------------------------------------------------------
// Building a beach
// ---------------------------------------------------------------------------

// Most tiles (each two units) laid along one run of one beach code: a
// longer run gets this many, stretched to fill it.
constexpr int32_t BEACH_MAX_RUN_TILES = 65536;

// Lays the strip of 'inDef' along the coastline 'inPts' (local metres) with
// one normal and one beach code per point (the code of the segment that
// starts there), closed into a ring or open. Calls 'inFunc' with kind 6,
// then the quads (kind 3, 4 vertices, near 0, far -1) through one
// StQuadMerger, then kind 7; 'inRef' goes with every call. A closed ring of
// fewer than 3 points calls nothing; an open chain of fewer than 2, or
// normals or codes fewer than the points, sends only kinds 6 and 7. A code
// missing from the per-code maps is added there as 0 (its strip has no
// width); a run of a code without tiles places only its crossovers, and a
// run of no length places nothing.
void BuildBeach(BeachDef_t& inDef, const Polygon3& inPts, const Polygon3& inNormals,
                const std::vector<int32_t>& inSubTypes, bool inClosed, ExtrudeFunc_f inFunc, void* inRef);

// ---------------------------------------------------------------------------
// The quad merger
// ---------------------------------------------------------------------------
// A quad is 12 floats (x, y, z of vertices 0 to 3) and 8 texture floats (s,
// t of each); 0-1 is its start edge, 3-2 its end edge, and a fraction f runs
// along the sides 0->3 and 1->2. A quad whose start edge equals the held
// quad's end edge exactly (positions and texture) extends it; anything else
// sends the held quad to the callback (kind 3, count 4, near 0, far -1) and
// is held in its place. The callback gets pointers to the held arrays,
// valid during the call only. Lives on the builder's stack; allocates
// nothing.
class StQuadMerger {
public:
  StQuadMerger(ExtrudeFunc_f inFunc, void* inRef);
  ~StQuadMerger();  // flushes
  StQuadMerger(const StQuadMerger&)            = delete;
  StQuadMerger& operator=(const StQuadMerger&) = delete;

  // Sends the held quad, if any; nothing is held afterwards.
  void Flush();
  // Merges 'geo'/'sts' into the held quad or holds it.
  void AddQuad(const float* geo, const float* sts);
  // The piece of 'geo' between fractions l1 and l2 (each clamped into the
  // quad), carrying 'sts' unchanged.
  void AddQuadScaled(const float* geo, float l1, float l2, const float* sts);
  // 'segs' quads laid end to end, 'fracs' their lengths: the part from l1
  // to l2 (same unit), with the texture 'sts' stretched over it. Each piece
  // but the last is sent at once; the last stays held. Adds nothing when
  // segs < 1, no quad holds l1, l1 >= l2, or a value it reads is not finite.
  void AddMultiQuadScaled(const float* geo, const float* fracs, int segs, float l1, float l2, const float* sts);
  // The same, the walk starting at quad 'first' with the running length
  // 's_first' it has there (the float sum of fracs[0 .. first - 1]): quads
  // ending at or before l1 take no part, so a builder laying tiles in order
  // along a long run need not walk its start again.
  void AddMultiQuadScaledFrom(const float* geo, const float* fracs, int segs, int first, float s_first, float l1,
                              float l2, const float* sts);

  bool          mHasGeo;   // a quad is held
  float         mGeo[12];  // the held quad's positions (meaningful while mHasGeo)
  float         mSts[8];   // its texture coordinates
  ExtrudeFunc_f mFunc;     // the geometry callback
  void*         mRef;      // handed to every call of mFunc
};
