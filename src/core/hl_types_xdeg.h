// hl_types_xdeg.h -- the grid of loaded scenery tiles: the tile record, its
// texture layers, and the records its bucket indexes hold (drawable terrain
// patches, placed objects, ground-height test patches) with their traits.
// Runs: main thread only. The scenery loaders fill the tiles and clear them
// (clear_degree); terrain drawing, culling, the terrain queries, the maps and
// the object and car drawing read them.
// Instances: xdeg[12][8], longitude tile first, built empty before the entry
// point; a region uses the first lon_secs x lat_secs of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <list>
#include <unordered_map>
#include <vector>

#include "core/CompGeomUtils.h"
#include "core/TolvBuckets.h"
#include "core/TolvCull.h"
#include "render/1_terrain.h"
#include "scenery/road_extrude.h"
#include "shell/hl_xdl.h"

constexpr int XDEG_LON_TILES = 12;
constexpr int XDEG_LAT_TILES = 8;
constexpr int XDEG_LEVELS    = 7;  // levels of every bucket index of a tile
// Placement rules of a tile's indexes (the mode of TolvBuckets::Reset):
// patches and objects go to one cell fitted to their size at their centre,
// ground-height patches to the smallest cell that wholly holds them.
constexpr int XDEG_PATCH_MODE = 0;  // xlay_struct::scene_buckets
constexpr int XDEG_OBJCT_MODE = 0;  // xlay_struct::objct_buckets
constexpr int XDEG_YTEST_MODE = 1;  // xdeg_struct::ytest_buckets

// Surface code of a ground-height patch: all bits set is water; otherwise
// from the top byte: first bump frequency (rad/m), first amplitude (1/256 m),
// second frequency, second amplitude.
constexpr uint32_t SURFACE_WATER = 0xFFFFFFFFu;

// ---------------------------------------------------------------------------
// Items of the bucket indexes
// ---------------------------------------------------------------------------

// One primitive of a terrain patch being built.
struct scene_pol_struct {
  int32_t                pol_type;  // OpenGL primitive: 3 line strip, 4 triangles, 5 strip, 6 fan, 7 quads, 8 quad strip
  std::vector<d3_struct> geo;       // points
  std::vector<d3_struct> nrm;       // one normal per point, or empty
  std::vector<d2_struct> color;     // first texture coordinates, or empty
  std::vector<d2_struct> alpha;     // second texture coordinates, or empty
  std::vector<uint8_t>   level;     // one alpha per point, or empty
};

// The build record of a terrain patch, alive while its tile loads.
struct scene_patch_struct_temp {
  std::vector<scene_pol_struct> scene_pol;
  float min_x, min_y, min_z;  // m, box of all points
  float max_x, max_y, max_z;
  xdl*  pre_dl;               // a display list the producer already started, or null
};

// Large point arrays kept between build records. A tile's loaders build
// records and free them all once the display lists are made; the next tile
// (or layer) builds as many again. An array growing from nothing past a few
// megabytes is copied at every doubling and written into fresh pages each
// time (the allocator gives large blocks back to the system when they are
// freed). So a record freed through scene_patch_temp_free keeps its arrays
// of SCENE_KEEP_MIN_BYTES or more, emptied (SCENE_KEEP_BYTES in all, the
// oldest freed first), and an array that grows past SCENE_KEEP_MIN_BYTES
// moves into a kept one (scene_storage_grow). Small arrays are left to the
// allocator, which keeps a patch's neighbours close in memory. What a record
// holds is the same either way; only where its storage comes from differs.
// Main thread only.
constexpr size_t SCENE_KEEP_BYTES     = size_t{32} << 20;
constexpr size_t SCENE_KEEP_MIN_BYTES = size_t{64} << 10;
// Frees a record (null is ignored), keeping its large arrays.
void scene_patch_temp_free(scene_patch_struct_temp* t);
// Room in v for at least 'need' points: when a kept array holds that many,
// v's points move into it (order and values unchanged) and true is
// returned; false leaves v alone. Asks below SCENE_KEEP_MIN_BYTES are false.
bool scene_storage_grow(std::vector<d3_struct>& v, size_t need);
bool scene_storage_grow(std::vector<d2_struct>& v, size_t need);
// Bytes of capacity kept now; scene_storage_release frees all of it.
size_t scene_storage_kept_bytes();
void   scene_storage_release();

// One drawable terrain patch. A patch is built with 'temp' and finished with
// 'patch_DL'; the two are kept apart so that a patch still being built is
// never taken for a finished one.
struct scene_patch_struct {
  float radius;                  // m, bounding sphere
  float center_x, center_y, center_z;
  float dis_near_sqr;            // m^2, drawn from this squared distance
  float dis_far_sqr;             // m^2, up to this one; -1 no far limit
  scene_patch_struct_temp* temp;      // build record while the tile loads, else null
  xdl*                     patch_DL;  // the finished display list, else null
};

// One placed object.
struct scene_objct_struct {
  int32_t M_SIM;   // model index into vec_mod
  float   xyz[3];  // m, local frame
  float   psi;     // degrees, heading
  float   the;     // degrees, pitch
  float   phi;     // degrees, roll
};

// One polygon of a ground-height test patch: every three consecutive corners
// are one triangle, wound clockwise seen from above (x east, z south).
// Without indices the corners are geo's records, in order; with them, corner
// k is geo[index(k)]: a scenery tile's mesh names each of its vertices about
// four times, and keeps it once (a record and three indices take 24 bytes a
// triangle where three records took 36). A tile's patch takes its indices
// from its display list's triangle run, which the list keeps in memory for
// its life (the patch and its list are freed together), so they are stored
// once; other polygons hold their own in ind.
struct ytest_pol_struct {
  std::vector<d3_struct> geo;
  std::vector<uint32_t>  ind;            // own corners as indices into geo, each below geo.size()
  const xdl*             tris = nullptr;  // else the list whose triangle indices (each below geo.size()) are the corners

  // Grid over the triangles, made by the terrain search (find_in_pol) on
  // its first visit of a large polygon: cell c (row-major, nx x nz cells
  // from (x0, z0), inv_x and inv_z cells per m) lists in
  // cell_tris[cell_start[c] .. cell_start[c + 1]) the numbers, ascending, of
  // the triangles that can hold a point of the cell. It holds triangle
  // numbers only, so a copy of the polygon keeps it valid; a change of geo's
  // or the indices' size or storage makes the next search build it again.
  // Corners moved in place after a search need clear_grid().
  struct grid_struct {
    const void*           geo_data = nullptr;  // geo.data(), index_bytes() and sizes the grid was made from
    const void*           ind_data = nullptr;
    size_t                geo_size = 0, ind_size = 0;
    bool                  built    = false;
    int32_t               nx = 0, nz = 0;
    double                x0 = 0, z0 = 0, inv_x = 0, inv_z = 0;  // m, cells per m
    std::vector<uint32_t> cell_start;
    std::vector<uint32_t> cell_tris;
  } grid;

  void clear_grid() { grid.built = false; }

  // The corner indices as bytes (4 a corner) and their count; null and 0:
  // geo in order.
  const uint8_t* index_bytes() const {
    if (tris) return tris->group->ind_buffer->data() + tris->tri_substart;
    return ind.empty() ? nullptr : (const uint8_t*)ind.data();
  }
  size_t index_count() const { return tris ? (size_t)tris->tri_count : ind.size(); }
  static uint32_t index_at(const uint8_t* bytes, size_t k) {
    uint32_t v;
    std::memcpy(&v, bytes + 4 * k, 4);
    return v;
  }

  // The corners with the index store looked up once, for loops over many
  // corners (corner(k) looks it up at every call).
  struct corner_list {
    d3_struct*     geo;
    const uint8_t* idx;  // null: geo in order
    d3_struct&     operator[](size_t k) const { return idx ? geo[index_at(idx, k)] : geo[k]; }
  };
  corner_list corner_view() { return {geo.data(), index_bytes()}; }

  size_t           corners() const { return index_count() ? index_count() : geo.size(); }
  d3_struct&       corner(size_t k) { return index_count() ? geo[index_at(index_bytes(), k)] : geo[k]; }
  const d3_struct& corner(size_t k) const { return index_count() ? geo[index_at(index_bytes(), k)] : geo[k]; }
};

// One ground-height test patch.
struct ytest_patch_struct {
  uint32_t patch_surface;     // surface code (SURFACE_WATER or packed bumps)
  float min_x, min_y, min_z;  // m, box of its polygons
  float max_x, max_y, max_z;
  std::vector<ytest_pol_struct> ytest_pol;
};

// ---------------------------------------------------------------------------
// Traits of the three indexes (coordinates: Point2.x local x, .y local z)
// ---------------------------------------------------------------------------

struct scene_patch_bucket_traits {
  static float X(const Point2& p) { return (float)p.x; }
  static float Y(const Point2& p) { return (float)p.y; }
  // The square of half side radius around the centre.
  static void GetObjectBounds(scene_patch_struct* p, Point2& min, Point2& max) {
    min.x = (double)(p->center_x - p->radius);
    min.y = (double)(p->center_z - p->radius);
    max.x = (double)(p->center_x + p->radius);
    max.y = (double)(p->center_z + p->radius);
  }
  // Frees the patch with its display list, or with its build record when it
  // was never finished. A patch with neither is corrupt: fatal alert.
  static void DestroyObject(scene_patch_struct* p);
};

struct scene_objct_bucket_traits {
  static float X(const Point2& p) { return (float)p.x; }
  static float Y(const Point2& p) { return (float)p.y; }
  // The square of half side cull_radius of the object's model around its
  // position plus the model's cull centre (not turned by the heading). An
  // object naming no loaded model is a point.
  static void GetObjectBounds(scene_objct_struct* o, Point2& min, Point2& max);
  static void DestroyObject(scene_objct_struct* o) { delete o; }
};

struct ytest_patch_bucket_traits {
  static float X(const Point2& p) { return (float)p.x; }
  static float Y(const Point2& p) { return (float)p.y; }
  static void  GetObjectBounds(ytest_patch_struct* p, Point2& min, Point2& max) {
    min.x = (double)p->min_x;
    min.y = (double)p->min_z;
    max.x = (double)p->max_x;
    max.y = (double)p->max_z;
  }
  // Both ends included.
  static bool ObjectTouchesPoint(ytest_patch_struct* p, const Point2& pt) {
    const float x = X(pt), z = Y(pt);
    return p->min_x <= x && x <= p->max_x && p->min_z <= z && z <= p->max_z;
  }
  static void MakePoint(float x, float z, Point2& pt) {
    pt.x = (double)x;
    pt.y = (double)z;
  }
  // Frees the patch with its polygons; null is ignored.
  static void DestroyObject(ytest_patch_struct* p) { delete p; }
};

// ---------------------------------------------------------------------------
// Texture layer and tile
// ---------------------------------------------------------------------------

// One texture layer of a tile (flags are one byte each). Its indexes' own
// destructors free no patch or object: clear_degree frees them.
struct xlay_struct {
  int32_t         plane_tex_ref;    // base texture slot; 128 the water layer
  int32_t         compo_tex_ref;    // composite texture slot, 0 none
  int32_t         night_tex_ref;    // night (lit) texture slot, 0 none
  int32_t         plane_bor_ref;    // border mask slot, 0 none
  uint8_t         on_sectional;     // also drawn on the sectional map
  uint8_t         before_airports;  // drawn before the airports
  uint8_t         use_night_lite;   // per frame: the night texture is in use
  int32_t         alpha_blnd_mode;  // 4 none, 5 blend, 6 alpha test, 7 both
  uint8_t         two_sided;        // drawn without face culling
  int32_t         poly_offset;      // polygon depth offset, 0 none
  uint8_t         project_texes;    // texture coordinates projected from position
  uint8_t         composite_texes;  // composite mode bits, 0 none
  uint8_t         has_night_lite;   // a night texture exists
  uint8_t         has_border_mask;  // a border mask exists
  uint8_t         zap_base_alpha;   // the base texture's alpha is discarded
  ogl_proj_struct cus_proj;         // projection of the base texture
  ogl_proj_struct com_proj;         // projection of the composite texture
  xdl_group*      dl_group;         // vertex-list group of the layer's geometry
  TolvBuckets<scene_patch_struct*, scene_patch_bucket_traits> scene_buckets;  // terrain patches
  int32_t scene_buckets_max_layer;  // deepest level holding a patch
  int32_t scene_buckets_max_lod;    // m, largest far distance; -1 unlimited
  TolvBuckets<scene_objct_struct*, scene_objct_bucket_traits> objct_buckets;  // placed objects
  int32_t  objct_buckets_max_layer;  // deepest level holding an object
  int32_t  objct_buckets_max_lod;    // m, largest far distance of the objects
  uint32_t layer_surface;            // surface code given to the layer's ground-height patches

  xlay_struct()
      : plane_tex_ref(0), compo_tex_ref(0), night_tex_ref(0), plane_bor_ref(0), on_sectional(0),
        before_airports(0), use_night_lite(0), alpha_blnd_mode(0), two_sided(0), poly_offset(0),
        project_texes(0), composite_texes(0), has_night_lite(0), has_border_mask(0), zap_base_alpha(0),
        cus_proj{0, 0}, com_proj{0, 0}, dl_group(nullptr), scene_buckets_max_layer(0), scene_buckets_max_lod(0),
        objct_buckets_max_layer(0), objct_buckets_max_lod(0), layer_surface(0) {}
};

// One object instance kept with a tile.
struct vec_ins_struct {
  int32_t mod;        // model index into vec_mod
  float   xyzpsi[4];  // m local x, y, z; degrees heading
};

// One car on a tile's roads.
struct vec_hwy_car_struct {
  int32_t r;    // road chain
  float   s;    // m along the chain
  float   dir;  // direction of travel along the chain
};

// One loaded one-degree tile. Cleared (clear_degree) before it is reloaded
// and when the region moves; the record itself stays in place for the run.
// Members are destroyed in the reverse order of declaration.
struct xdeg_struct {
  std::unordered_map<uint32_t, Sphere3> sphere_hash;  // bounding sphere per occupied bucket id
  std::list<xlay_struct>                tex_layers;   // texture layers in drawing order
  TolvCull<camera_cull_traits>          visibles;     // bucket visibility this frame
  TolvBuckets<ytest_patch_struct*, ytest_patch_bucket_traits> ytest_buckets;  // ground-height patches
  std::vector<vec_ins_struct>     vec_ins;      // object instances
  RoadDef_t                       road_def;     // road types of the tile's network
  RoadData                        road_data;    // road chains and junctions
  std::vector<vec_hwy_car_struct> vec_hwy_car;  // cars on the roads

  xdeg_struct() = default;
  // Frees the ground-height patches (plain memory). Drawable patches hold
  // display lists and are freed by clear_degree only, so that nothing here
  // touches OpenGL at process exit.
  ~xdeg_struct();
  xdeg_struct(const xdeg_struct&)            = delete;
  xdeg_struct& operator=(const xdeg_struct&) = delete;
};

extern xdeg_struct xdeg[XDEG_LON_TILES][XDEG_LAT_TILES];  // longitude tile, then latitude tile

// ---------------------------------------------------------------------------
// Setting up a tile's indexes. Every index of one tile gets the same extent
// (the tile's minimum and maximum local x and z, as the tile reader computes
// them and passes to the object bucketing) and XDEG_LEVELS levels; level 0
// is the whole extent, the deepest 64 x 64 cells. A reset drops the items an
// index still holds without destroying them.
// ---------------------------------------------------------------------------
struct xdeg_extent {
  Point2 min;  // m: x = local x, y = local z
  Point2 max;
};
inline void XDEG_reset_patches(xlay_struct& layer, const xdeg_extent& e) {
  layer.scene_buckets.Reset(XDEG_LEVELS, e.min, e.max, XDEG_PATCH_MODE);
}
inline void XDEG_reset_objects(xlay_struct& layer, const xdeg_extent& e) {
  layer.objct_buckets.Reset(XDEG_LEVELS, e.min, e.max, XDEG_OBJCT_MODE);
}
inline void XDEG_reset_ytest(xdeg_struct& tile, const xdeg_extent& e) {
  tile.ytest_buckets.Reset(XDEG_LEVELS, e.min, e.max, XDEG_YTEST_MODE);
}
