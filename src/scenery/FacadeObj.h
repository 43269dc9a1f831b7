// FacadeObj.h -- the in-memory record of one facade definition: a building
// raised along a polygon footprint, with its levels of detail and kinds of
// wall. The facade reader fills it; the tile loader keeps one per variant of
// each polygon definition; the facade builder reads it.
// Runs: main thread only. Plain values, copied member by member.
// The reader and the builders (FacadeObj.cpp) follow the records.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/CompGeomUtils.h"
#include "scenery/fin_scn.h"  // ExtrudeFunc_f

// One kind of wall.
struct FacadeWall_t {
  double                               min_width  = 0;  // m: a side of at least this length can take the wall ...
  double                               max_width  = 0;  // m: ... and of less than this
  double                               x_scale    = 0;  // m of wall per unit of s
  double                               y_scale    = 0;  // m of wall per unit of t
  double                               roof_slope = 0;  // degrees; 0 a flat roof
  std::vector<std::pair<float, float>> s_panels;        // left and right s of each panel: left, center, right panels
  int32_t                              left   = 0;      // number of left-end panels (first of s_panels)
  int32_t                              center = 0;      // number of centre panels (repeated to fill the side)
  int32_t                              right  = 0;      // number of right-end panels (last)
  std::vector<std::pair<float, float>> t_floors;        // lower and upper t of each floor: bottom, middle, top floors
  int32_t                              bottom = 0;      // number of bottom floors
  int32_t                              middle = 0;      // number of middle floors (repeated to reach the height)
  int32_t                              top    = 0;      // number of top floors
};

// One level of detail.
struct FacadeLOD_t {
  float                     lod_near = 0;  // m, near end of its viewing range
  float                     lod_far  = 0;  // m, far end
  std::vector<FacadeWall_t> walls;         // in file order
  std::vector<double>       roof_s;        // roof texture s per corner (modulo the count)
  std::vector<double>       roof_t;        // roof texture t per corner
};

// One facade definition.
struct FacadeObj_t {
  std::string              texture;      // as written, relative to the definition's folder
  std::string              texture_lit;  // night texture, empty for none
  bool                     is_ring;      // closed footprint: every side walled, may get a roof
  bool                     two_sided;    // the layer is drawn two-sided
  std::vector<FacadeLOD_t> lods;         // in file order

  FacadeObj_t() : is_ring(false), two_sided(false) {}
};

// ---------------------------------------------------------------------------
// Reading a definition ("FACADE" 800)
// ---------------------------------------------------------------------------

// Fills 'facade' from the definition file at 'path' (program path notation).
// True when the header holds and the body was read to its end or to its
// "99" line; false for a missing or empty file, a bad header, or a "WALL" or
// "ROOF" line before any "LOD" or a wall line while the current level has
// no wall. After false the record holds what was read up to the fault.
// Shows no message. 'texture' keeps its value when the file names none.
bool ReadFacadeObjFile(const char* path, FacadeObj_t& facade);
// The same over a file already mapped (its bytes up to mEnd, never past).
class TolvMappedFile;
bool ReadFacadeObjText(TolvMappedFile* file, FacadeObj_t& facade);

// ---------------------------------------------------------------------------
// Building: every primitive goes to the mesh receiver ('sink' and 'ref')
// ---------------------------------------------------------------------------

// Limits of one wall. More panels than these along an edge, or floors up a
// wall, are built as this many, stretched to the size the full count gives.
constexpr int32_t FACADE_MAX_PANELS = 4096;
constexpr int32_t FACADE_MAX_FLOORS = 256;
// Points of a roof outline, and vertices of one roof primitive.
constexpr int32_t FACADE_MAX_ROOF_PTS = 256;

// Floors of a building 'height_mtrs' tall, by the first wall of the first
// level (the roof floor counted); 0 for a definition without levels or
// walls. A wall whose scale or middle floors give no size gets its bottom
// and top floors.
int32_t FindFloorsForHeight(const FacadeObj_t& facade, float height_mtrs);

// Builds every level of 'facade' over 'footprint' (counter-clockwise seen
// from the tip of 'up'), framed by a begin (kind 6) and an end (kind 7)
// marker. Raises the fatal alert "Too many pts in roof polygon" for a ring
// of more than FACADE_MAX_ROOF_PTS points whose level has roof corners,
// after that level's walls.
void BuildFacadeObj(const FacadeObj_t& facade, const Polygon3& footprint, int32_t floors, const Vector3& up,
                    ExtrudeFunc_f sink, void* ref);
// One level 'lod' of BuildFacadeObj, without the markers.
void BuildFacadeObjLOD(int32_t lod, const FacadeObj_t& facade, const Polygon3& footprint, int32_t floors,
                       const Vector3& up, ExtrudeFunc_f sink, void* ref);

// One wall along 'base' (its top edge, for the leaning roof floor, along
// 'roof'), as kind-3 quads; returns its height in metres, 0.0 when it
// builds nothing (no floors asked, no panel width, a wall without panels
// or floors).
double BuildOneFacade(const FacadeWall_t& fac, const Segment3& base, const Segment3& roof, int32_t floors,
                      int32_t panels, const Vector3& up, bool roof_floor, double lod_near, double lod_far,
                      ExtrudeFunc_f sink, void* ref);
// One quad of a wall: panels [left, right) of s_panels and floors
// [bottom, top) of t_floors, from fraction h_start to h_end along the edge
// and from v_start to v_end (t units) up it.
void BuildOnePanel(const FacadeWall_t& fac, const Segment3& base, const Segment3& roof, const Vector3& up,
                   int32_t left, int32_t bottom, int32_t right, int32_t top, double h_start, double v_start,
                   double h_end, double v_end, bool use_roof, ExtrudeFunc_f sink, float lod_near, float lod_far,
                   void* ref);

// ---------------------------------------------------------------------------
// Roof tessellation: the tessellator's callbacks and the state they share
// with BuildFacadeObjLOD, which sets it just before each roof of more than
// four points. Main thread only; one roof at a time.
// ---------------------------------------------------------------------------

// Receiver kinds of the tessellator's primitives (ExtrudeFunc_f).
enum : int32_t {
  FACADE_KIND_TRIANGLES = 0,
  FACADE_KIND_STRIP     = 1,
  FACADE_KIND_FAN       = 2,
  FACADE_KIND_QUADS     = 3,
  FACADE_KIND_QUAD_STRIP = 4,
  FACADE_KIND_BEGIN     = 6,
  FACADE_KIND_END       = 7,
};

extern ExtrudeFunc_f gExtrudeTessFunc;     // the receiver of the roof
extern void*         gExtrudeTessRef;      // its opaque pointer
extern float         gExtrudeTessLODNear;  // the level's distances, m
extern float         gExtrudeTessLODFar;
extern float         gExtrudeTessS1, gExtrudeTessT1;  // texture at the low corner: roof corner 0
extern float         gExtrudeTessS2, gExtrudeTessT2;  // texture span: corner (2 mod count) less corner 0
extern float         gExtrudeX1, gExtrudeZ1;          // m, smallest x and z of the roof
extern float         gExtrudeX2, gExtrudeZ2;          // m, extent in x and z (largest less smallest)
extern int32_t       gExtrudeMode;                    // receiver kind of the primitive being collected
extern float         gExtrudeXYZ[FACADE_MAX_ROOF_PTS][3];
extern float         gExtrudeST[FACADE_MAX_ROOF_PTS][2];
extern int32_t       gExtrudePtCount;  // points collected so far

// The tessellator's begin callback: 'gl_type' 4..8 (triangles, strip, fan,
// quads, quad strip) becomes the kind 0..4; the count starts at 0.
void ExtrudeTessBegin(unsigned int gl_type);
// The vertex callback: 'vertex' is three floats. A list, fan or strip that
// would pass 255 vertices goes out in parts that make the same triangles in
// the same turn (a fan's first and last vertex and a strip's last two are
// repeated). A quad primitive that reaches 256 vertices raises the fatal
// alert "Ran out of facade points.".
void ExtrudeTessVertex(float* vertex);
// The end callback: the collected primitive goes to gExtrudeTessFunc.
void ExtrudeTessEnd();
