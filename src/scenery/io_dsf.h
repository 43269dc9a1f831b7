// io_dsf.h -- the DSF tile loader: finds one tile of a scenery package, runs
// the DSF reader over it in four passes with the load state below, and
// finishes the tile from what the callbacks collected; the definition,
// property, network and pass callbacks; scenery-local coordinates.
// Runs: main thread only (reads env and con, writes xdeg, vec_mod, the
// texture manager and the tile context globals).
// Calling order: IO_scene clears a tile, calls read_DSF_file per package
// until one returns 1, then finishes the tile.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CompGeomUtils.h"
#include "scenery/BeachObj.h"
#include "scenery/FacadeObj.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"
#include "core/hl_types_xdeg.h"

struct xdeg_struct;
struct xlay_struct;
struct scene_patch_struct;
struct ytest_patch_struct;

// Latitude and longitude in degrees and elevation in metres to the local
// frame of the loaded region, as floats: the double-precision conversion
// xdob_xyz_with_latlonel rounded once when stored.
void xyz_with_latlonel(float* x, float* y, float* z, double lat, double lon, double ele);

// ---------------------------------------------------------------------------
// Records of one tile load
// ---------------------------------------------------------------------------

// One part (positions, normals, ...) of the vertices of the primitive being
// read, one entry a vertex. The store only grows, and is kept from one
// primitive to the next; an append is a store and a count, its growth a
// call of its own: no container call on the path taken for every vertex,
// where one would not be inlined in every build.
template <class T>
struct DSF_PrimitiveParts {
  std::vector<T> store;
  size_t         count = 0;

  void     clear() { count = 0; }
  size_t   size() const { return count; }
  T*       data() { return store.data(); }
  const T* data() const { return store.data(); }
  T&       operator[](size_t i) { return store.data()[i]; }
  // The next entry, its value left to the caller to write.
  [[gnu::always_inline]] T& add() {
    if (count == store.size()) grow();
    return store.data()[count++];
  }
  [[gnu::always_inline]] void push_back(const T& v) { add() = v; }
  [[gnu::noinline]] void grow() { store.resize(store.empty() ? 256 : 2 * store.size()); }
};

// A terrain patch built in pass 1 and the layer that draws it.
struct scene_DSF_PatchInfo {
  scene_patch_struct* scene_patch;
  xlay_struct*        layer;
};
// Its ground-height test twin.
struct ytest_DSF_PatchInfo {
  ytest_patch_struct* ytest_patch;
};

// One object placement of the tile.
struct io_objct_struct {
  int32_t M_DSF;  // object definition while loading, then the vec_mod index; -1
                  // skipped
  float xyz[3];   // m, local frame (x east, y up, z south)
  float psi;      // degrees clockwise from north, as the tile gives it
  char  calc_y;   // 1: the height comes from the terrain when bucketed
};

// One polygon kept in pass 1. Points are (latitude, longitude, elevation)
// until the finishing step converts them to local metres.
struct DSF_PolygonInfo {
  int32_t                           type;     // polygon definition index
  bool                              needs_y;  // depth below 3: height from the terrain
  std::vector<Polygon3>             windings;
  std::vector<Polygon3>             normals;   // empty below depth 4, else one per winding
  std::vector<std::vector<int32_t>> subtypes;  // empty below depth 6, else one per winding
  int16_t                           param;     // the 16-bit parameter, bit for bit
};

// The state of one tile load, handed to every callback as its last argument.
// Created empty per call; DSF_CleanLoadState resets its scalars only.
struct DSF_LoadState {
  int32_t pass;                      // pass in progress, 0..3 (4 after the last)
  double  west, south, east, north;  // degrees, from the tile's properties
  double  minxyz[3];                 // m, box of the tile's terrain (+-100 m per patch)
  double  maxxyz[3];
  bool    do_flatten;             // flatten terrain around airports
  int32_t required_objs[7];       // per density level: lowest definition always kept,
                                  // -1 none
  int32_t      required_facs[7];  // the same for facades
  xdeg_struct* degree;            // the tile being filled
  std::string  custom_package;

  std::vector<xlay_struct*>        terrain_to_layer;  // per terrain definition, null when removed
  std::vector<xlay_struct*>        terrain_to_border;
  std::vector<xlay_struct*>        shared_layer_mapping;  // 2t base, 2t+1 border
  std::vector<int32_t>             layer_sizes_i;         // triangles per mapping entry
  std::vector<int32_t>             layer_sizes_g;         // vertices per mapping entry
  std::vector<int32_t>             patch_sizes_i;         // per patch
  std::vector<int32_t>             patch_sizes_g;
  std::vector<scene_DSF_PatchInfo> scene_patches;
  std::vector<ytest_DSF_PatchInfo> ytest_patches;
  DSF_PrimitiveParts<d3_struct>    cur_geo;
  DSF_PrimitiveParts<d3_struct>    cur_nrm;
  DSF_PrimitiveParts<d2_struct>    cur_st1;
  DSF_PrimitiveParts<d2_struct>    cur_st2;
  DSF_PrimitiveParts<uint8_t>      cur_lev;
  int32_t                          prim_vert_count;
  int32_t                          patch_ctr;
  scene_patch_struct*              scene_cur_patch;
  ytest_patch_struct*              ytest_cur_patch;
  int32_t                          cur_pol_type;
  int32_t                          cur_patch_terrain_type;
  xlay_struct*                     cur_patch_layer;
  int32_t                          cur_patch_layer_num;
  int32_t                          cur_patch_st_depth;
  int32_t                          bad_terrain_patches;  // patches naming no terrain definition

  std::vector<std::vector<int32_t>> DSF_to_SIM;  // per object definition: vec_mod indices of its variants
  std::map<int32_t, int32_t>        tex_refs;    // day slot -> night slot of every model named
  int32_t                           obj_count;
  int32_t                           obj_pure_count;
  std::vector<io_objct_struct>      object_instances;
  std::vector<DSF_PolygonInfo>      polygons;

  std::vector<std::vector<FacadeObj_t>>        facade_defs;
  std::vector<std::vector<forest_info_struct>> forest_defs;
  std::vector<std::vector<BeachDef_t>>         beach_defs;
  std::vector<int32_t>                         is_forest;
  std::vector<int32_t>                         is_beach;
  std::vector<std::vector<int32_t>>            facade_forest_tex_refs;  // per definition, per variant
  std::vector<std::vector<int32_t>>            facade_forest_lit_refs;  // 0 none

  Polygon3*             cur_poly_winding;
  Polygon3*             cur_poly_nrml_winding;
  std::vector<int32_t>* cur_poly_subtype;
  DSF_PolygonInfo*      cur_poly_info;
  int32_t               cur_poly_depth;
  int32_t               bad_polygon_defs;  // polygons dropped for a definition index past the list

  int32_t            max_node_id;
  int32_t            chain_counts[1][1];
  int32_t            take_it;
  bool               seg_open;  // a DSF_BeginSegment waits for its DSF_EndSegment
  uint32_t           cur_start_node_id;
  float              cur_start_node_loc[3];
  uint32_t           cur_road_type;
  std::vector<float> cur_shape_pts;

  std::unordered_map<int32_t, int32_t> debug_vec_hist;        // left empty
  std::map<std::string, std::string>   vec_obj_locate_cache;  // left empty
};

// The terrain definitions of a region load. While one of these lives (they
// nest; load_region holds one around its tiles), each .ter file a tile names
// is located and read once, for the first tile naming it from that package,
// and the later tiles take the same record: its images were loaded by that
// first read, and the texture manager answers a second load of a loaded
// image with its slot, so a second read would give the same record. Outside
// one, every tile locates and reads its own. The outermost one also holds
// the definition files (io_map_definition): they are unmapped together when
// it ends. Main thread only.
struct DSF_TerrainDefBatch {
  DSF_TerrainDefBatch();
  ~DSF_TerrainDefBatch();
  DSF_TerrainDefBatch(const DSF_TerrainDefBatch&)            = delete;
  DSF_TerrainDefBatch& operator=(const DSF_TerrainDefBatch&) = delete;
};

// The tile context of the last read_DSF_file call.
extern int32_t g_lat_file, g_lon_file, g_lat_os, g_lon_os;

// Reads the tile (lat, lon) of 'package' into xdeg[lon_os][lat_os]: 1 when
// read and finished; 0 when the file is missing or empty (nothing logged,
// the tile untouched) or the reader failed (one line in Error.out, the
// tile emptied). A definition that cannot be found or loaded is fatal.
int read_DSF_file(int lat, int lat_os, int lon, int lon_os, const std::string& package);

// The images read_DSF_file(lat, .., lon, .., package) will load for the
// tile's terrain definitions, appended to 'out' in their order with their
// filters (see io_list_terrain_images): found as that read finds them, but
// nothing is loaded, logged or drawn. A definition already in 'seen' (by
// package and name) is passed over and each new one added, as the region's
// DSF_TerrainDefBatch reads each once. False when the package holds no tile
// file the read would take up (missing, empty, too large, or refused
// before its definitions): the read then tries the next package. Only the
// file's header and definitions are touched. Main thread only.
bool DSF_list_terrain_images(int lat, int lon, const std::string& package, std::set<std::string>& seen,
                             std::vector<TerrainImage>& out);

// Finishing after the last pass: buckets the patches, picks each object's
// and polygon's variant, buckets roads and objects, builds the polygons.
// 'path' names the tile in the log line of skipped records.
void DSF_FinishTile(DSF_LoadState& s, int lat, int lon, const std::string& path);

// Resets the scalars of the load state; lists, maps, pointers, bounds and
// the package are left as they are.
void DSF_CleanLoadState(DSF_LoadState* state);

// The definition callbacks: one entry per definition in the per-definition
// lists, in pass 0 only.
void DSF_AcceptTerrainDef(const char* hard_path, void* inRef);
void DSF_AcceptObjectDef(const char* hard_path, void* inRef);
void DSF_AcceptPolygonDef(const char* hard_path, void* inRef);
void DSF_AcceptNetworkDef(const char* hard_path, void* inRef);
void DSF_AcceptProperty(const char* inProp, const char* inValue, void* inRef);

// One object placement (coords: longitude, latitude in degrees; rotation:
// heading in degrees). Thins by stg.draw_objs_06 (clamped to 0..6), keeping
// the definitions required at that level; pass 0 counts what it keeps,
// pass 1 fills object_instances by index (never past its size).
void DSF_AddObject(unsigned int object, const double* coords, double rotation, void* inRef);

// The polygon callbacks (io_dsf_poly.cpp), pass 1 only: each retained
// polygon (every forest and beach, the facades that pass the density test)
// is appended to 'polygons' with its windings as read (x latitude, y
// longitude, z elevation), normals from depth 4 and subtypes from depth 6.
// A definition index past the tile's polygon definitions drops the polygon
// and is counted in bad_polygon_defs; a polygon closed without a winding
// is removed again. Calling order: DSF_BeginPolygon, then per winding
// DSF_BeginPolygonWinding, DSF_AddPolygonPoint per point (as many doubles
// as the depth), DSF_EndPolygonWinding; then DSF_EndPolygon.
void DSF_BeginPolygon(unsigned int polygon, unsigned short param, int depth, void* inRef);
void DSF_BeginPolygonWinding(void* inRef);
void DSF_AddPolygonPoint(const double* coords, void* inRef);
void DSF_EndPolygonWinding(void* inRef);
void DSF_EndPolygon(void* inRef);
// The road segments of the tile (coords: longitude, latitude in degrees,
// elevation in m; the curve flag and its extra values are ignored). Every
// begin sets take_it from stg.draw_vecs_03 and the signed subtype (3 all;
// 2: 0-41; 1: 0-25, 54-57, 62; 0 none) and opens a segment; a shape point
// or an end with no open segment is ignored in every pass. Pass 2 counts the
// taken segments and the largest node id; pass 3 stores them into the
// tile's road_data at the slots counted, with the airport height.
void DSF_BeginSegment(unsigned int network, unsigned int subtype, unsigned int node, const double* coords,
                      bool curved, void* inRef);
void DSF_AddSegmentShapePoint(const double* coords, bool curved, void* inRef);
void DSF_EndSegment(unsigned int node, const double* coords, bool curved, void* inRef);
// Whether a segment of road subtype 'subtype' is drawn at road density
// 'level' (stg.draw_vecs_03).
bool DSF_road_taken(int level, int32_t subtype);

// End of a pass: sizes the stores of the next pass. False (the read stops,
// code 12) only when a layer's buffers or the road store would not fit
// 32-bit sizes.
bool DSF_NextPass(int finished_pass_index, void* inRef);

// Bytes of one vertex record of a terrain layer's lists: its group is made at this
// times the vertices counted.
int DSF_layer_vertex_bytes(const xlay_struct& layer);

// The first layer of the tile with these fourteen settings (unless
// force_new), else a new one appended to its list with empty indexes and no
// group. *out_made_new, when given, tells which. Sets no projection or
// surface.
xlay_struct* UTIL_find_build_layer(xdeg_struct* ioDegree, int plane_tex_ref, int compo_tex_ref, int night_tex_ref,
                                   int plane_bor_ref, uint8_t on_sectional, uint8_t before_airports,
                                   int alpha_blnd_mode, uint8_t two_sided, int poly_offset, uint8_t project_texes,
                                   uint8_t composite_texes, uint8_t has_night_lite, uint8_t has_border_mask,
                                   uint8_t zap_base_alpha, int* out_made_new, int force_new);

// The surface word of a terrain file's layers: bump frequency 1, amplitude 1
// x 256, frequency 2, amplitude 2 x 256, high byte first, each toward zero
// and cut to 8 bits (not finite: 0; beyond the int range: saturated first).
uint32_t DSF_bump_surface(const terrain_info_struct& t);
