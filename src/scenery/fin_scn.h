// fin_scn.h -- finishing a loaded scenery region: the runway geometry
// records, the runway builder that fills them and the terrain queries read, the
// terrain definitions the tile loader reads, and patch display lists, the
// layers' bucket summaries and the mesh receiver that files generated
// geometry into patches.
// Runs: main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/CompGeomUtils.h"  // Polygon3
#include "core/hl_types_xdeg.h"  // ogl_proj_struct

// ---------------------------------------------------------------------------
// Runway geometry of the loaded region (vec_rwy_geo, core/hl_types.h)
// ---------------------------------------------------------------------------
// Emptied by the region start; one record per runway row of every airport
// of the region appended by UTIL_build_runways in the region finish
// (airports in apt_lcl_to_wrl order, rows in rwy order; the row's geo_ind
// names it); then unchanged until the next region start. Read each frame by
// the airport drawing and the terrain queries.

// One cross-section of a runway's pavement strip. Cross-section 0 lies at the
// outer edge of the runway's own end's blast pad, the last one at the far
// end's; quad k joins cross-sections k and k + 1.
struct vec_rwy_pol_struct {
  uint16_t tex;        // texture slot of the paint from here to the next cross-section
  float    xyz[2][3];  // m, local frame: [0] the left end, [1] the right end, seen along psi_true
  // Unit normal of the quad from here to the next cross-section (the last
  // one: of the quad before it). The terrain queries take the plane through
  // the right end as y = right.y - nrm[0] (x - right.x) - nrm[2] (z - right.z).
  float nrm[3];
};

// One light point. color is a palette index plus 1000 for a light seen only
// from the runway's own end (end 0), 2000 only from the far end (end 1).
struct vec_apt_lit_struct {
  uint16_t color;   // palette index + direction part
  float    xyz[3];  // m, local frame
};

// The drawable geometry of one runway row of an airport.
struct vec_rwy_geo_struct {
  std::vector<vec_rwy_pol_struct> vec_rwy_pol;  // pavement strip, from the own end to the far end
  std::vector<vec_apt_lit_struct> vec_apt_lit;  // light points, in the light pass's order
};

// Builds the runway geometry of airport apt_wrl (an index into vec_apt; an
// index outside it does nothing): for each of its rows, in order, appends
// one vec_rwy_geo_struct with its pavement strip and sets the row's geo_ind
// (and sets markings to 0 on a taxiway or an unpaved or water row, a lasting
// change of the navigation record); then the light points of every row.
// Heights come from the loaded tiles (return_terrain_y slot 26): call it
// after the last tile of the region is finished. Main thread.
void UTIL_build_runways(int apt_wrl);

// The value at x of the line through (x1, y1) and (x2, y2), extrapolating
// outside them; (y1 + y2) / 2 when x1 == x2.
float extrap(float x1, float y1, float x2, float y2, float x);

// 1 when (x, z) lies inside or on the quadrilateral p1, p2, p3, p4 (three
// floats each, x and z used), given clockwise seen from above; 0 outside,
// and 0 when any side has zero length.
char inside_cw_reg_vecs(const float* p1, const float* p2, const float* p3, const float* p4, float x, float z);

// ---------------------------------------------------------------------------
// Terrain definitions (".ter", "TERRAIN" version 800)
// ---------------------------------------------------------------------------

// One terrain definition as read: its texture slots (0 = none; the slots
// belong to the texture manager and outlive the record), projection, alpha,
// composite, water and bump settings.
class TolvMappedFile;

struct terrain_info_struct {
  int32_t         plane_tex_ref;     // base image
  int32_t         compo_tex_ref;     // composite image
  int32_t         night_tex_ref;     // night (lit) image
  int32_t         plane_bor_ref;     // border mask, alpha only
  int32_t         projected;         // 1: texture coordinates from positions, in metres
  int32_t         zap_alpha;         // 1: the base image's alpha is dropped
  int32_t         composite_mode;    // bits: 1 composite image, 2 base alpha inverted,
                                     // 4 composite alpha inverted, 8 composite borders
  ogl_proj_struct plane_projection{0.0f, 0.0f};  // m per repeat of the base image
  ogl_proj_struct compo_projection{0.0f, 0.0f};  // m per repeat of the composite
  int32_t         is_water;          // 1: "WET"
  float           bump_freq1;        // rad/m
  float           bump_amp1;         // m
  float           bump_freq2;        // rad/m
  float           bump_amp2;         // m
};

// How the reader finds and loads the images a definition names: the
// resource resolver (kind 1 under parent kind 2) and the texture manager's
// load (complain 1, TEX_LOAD_TEXTURE, slot TEX_DYNAMIC). Tests and the fuzz target pass
// stand-ins; the program's are terrain_image_io_default().
struct terrain_image_io {
  void (*resolve)(const std::string& folder, const std::string& name, std::string& out_path);
  int32_t (*load)(int32_t filter, const std::string& path);
};
const terrain_image_io& terrain_image_io_default();
// Tests and fuzz targets only: the image search and load io_read_terrain
// uses ('io' must outlive its use); null puts the program's back.
void terrain_image_io_set(const terrain_image_io* io);
// The search and load in force: the stand-in set last, or the program's.
const terrain_image_io& terrain_image_io_current();

// Maps a definition file (terrain, forest, facade, beach, road network) for
// its reader, as file->retry(mapped_path, max_bytes) does. While the
// definitions are held (a region's tiles load), every such file goes into
// one reserved range, unmapped in one step when the hold ends: the unmap of
// each small file on its own stopped every CPU the graphics driver's
// threads ran on to flush their address caches, a hundred times a region.
// Main thread only.
unsigned char* io_map_definition(TolvMappedFile* file, const char* mapped_path, size_t max_bytes);
// Starts (true) or ends (false) the hold; ending it unmaps the range unless
// a reader still holds a file in it (then the next end does).
void io_definition_files_hold(bool on);

// Reads the definition at 'inPath' into 'terrain', loading each image it
// names. False, with the defaults in the record and nothing reported, when
// the file cannot be mapped or its header is not "A"/"I", 800, "TERRAIN".
// A missing image, an image that loads to slot 0 and a file without a base
// image are fatal alerts. Main thread only (it loads textures).
bool io_read_terrain(const std::string& inPath, terrain_info_struct& terrain);

// The same over a file already mapped ([mBegin, mEnd), nothing past it is
// read), the record's defaults written first: 'inPath' is the path as
// passed (for the alert), 'folder' the definition's converted folder.
bool io_read_terrain_text(TolvMappedFile* file, const std::string& inPath, const std::string& folder,
                          terrain_info_struct& terrain, const terrain_image_io& io);

// The images io_read_terrain(inPath, ...) will load, in its order, each with
// the filter it will pass: appended to 'out'. Found as that load finds
// them, but nothing is loaded, logged or reported (an image not found is
// left out). False when the file cannot be read as a definition. Main
// thread only (the resource search's caches).
struct TerrainImage {
  std::string path;
  int32_t     filter;
};
bool io_list_terrain_images(const std::string& inPath, std::vector<TerrainImage>& out);

// ---------------------------------------------------------------------------
// Patch display lists and the bucket summaries of a tile's layers
// ---------------------------------------------------------------------------
// Texture units (bit n = unit n) reading a patch list's first / second
// coordinate pair, following the terrain pass's unit order: base (and the
// composite texture on unit 1), then the mask unit when there is a border or
// a composite, then the night unit. Unprojected, the base, composite and
// night units read the first pair and a border mask the second; projected,
// those units get generated coordinates and a border mask reads the first
// pair. A composite without border masks by the vertex alpha alone and reads
// no coordinates. 'composite' is bit 0 of the layer's composite_texes.
// Safe on a worker: touches no global record.
void UTIL_patch_unit_masks(bool projected, bool border, bool night, bool composite, uint8_t* tex1_map,
                           uint8_t* tex2_map);

// Sets the patch's centre and radius from its build record's box, turns the
// record into a display list in the layer's group (or takes the record's
// ready-made list) and frees the record. Fatal when the first primitive of a
// patch of a non-composite layer carries per-vertex alpha.
void UTIL_build_DL(xlay_struct* our_layer, scene_patch_struct* patch);
// The same, but the build record stays with the patch (patch->temp) for the
// caller to free (scene_patch_temp_free), after taking back its arrays.
void UTIL_build_DL_keep_temp(xlay_struct* our_layer, scene_patch_struct* patch);
// The far-distance summary of the layer's patches (objects) under bucket id,
// and the bucket's sphere in the tile's sphere_hash.
void UTIL_compute_patch_bucketsize(uint32_t id, xlay_struct* our_layer, xdeg_struct* our_degree);
void UTIL_compute_instance_bucketsize(uint32_t id, xlay_struct* our_layer, xdeg_struct* our_degree);

// ---------------------------------------------------------------------------
// Mesh extrusion: generators hand each primitive to a receiver
// ---------------------------------------------------------------------------

// kind: 0 triangles, 1 strip, 2 fan, 3 quads, 4 quad strip, 5 line strip,
// 6 begin and 7 end of a group; count vertices; xyz count x 3 floats (local
// metres); sts count x 2 floats or null; near/far viewing distances in
// metres (far -1 none); ref handed back unchanged.
using ExtrudeFunc_f = void (*)(int kind, int count, float* xyz, float* sts, float near_lod, float far_lod,
                               void* ref);

// The extrusion grid of one layer: patches by cell (zi * x_divs + xi) and
// by distance pair.
struct extrude_helper {
  float                                         x_min = 0, x_max = 0, z_min = 0, z_max = 0;
  int                                           x_divs = 0, z_divs = 0;
  std::vector<std::vector<scene_patch_struct*>> patches;
  scene_patch_struct*                           current_patch    = nullptr;
  float                                         current_lod_near = -1, current_lod_far = -1;
  std::vector<scene_patch_struct*>*             current_bucket = nullptr;
};
// Note the order of the extents: both minima, then both maxima.
void SetupExtrusionHelper(int x_divs, int z_divs, float x_min, float z_min, float x_max, float z_max,
                          extrude_helper* helper);
// The receiver; ref is an extrude_helper*.
void ExtrudeToPatch(int kind, int count, float* xyz, float* sts, float near_lod, float far_lod, void* ref);
// Builds every patch of the helper into the layer's group and files it in
// the layer's patch index (x outer, z inner). The helper's lists then no
// longer own the patches.
void BucketExtrusion(xlay_struct* layer, extrude_helper* helper);

// ---------------------------------------------------------------------------
// Forest definitions (".for", "FOREST" version 800) and their trees
// (fin_scn_forest.cpp)
// ---------------------------------------------------------------------------
// A record is filled by io_read_forest when the tile loader reads the
// definitions of a tile, lives as long as that tile's load state, and is
// read by extrude_forest for each forest polygon of the tile.

// One tree image of the forest's texture and the heights of its trees.
// Texture values are fractions of the texture (the file's values divided by
// its "SCALE_X" and "SCALE_Y" in force at the "TREE" line).
struct tree_info_struct {
  float s1;          // left edge of the image
  float sc;          // trunk across the image, fraction of its width from the left edge
  float s2;          // right edge
  float t1;          // bottom edge
  float t2;          // top edge
  float a;           // width / height of the image, in texture units
  float min_height;  // m, smallest planted tree
  float max_height;  // m, largest planted tree
};

// The trees of one layer number: percent[i] is the share, in percent, of
// trees[i] (as written, not normalised; shares summing below 100 leave
// points empty).
struct tree_layer_struct {
  std::vector<tree_info_struct> trees;
  std::vector<float>            percent;
};

struct forest_info_struct {
  int32_t                        tex_ref     = 0;        // texture slot (tman), 0 none
  std::vector<tree_layer_struct> layers;                 // in order of first appearance of their numbers
  float                          max_lod     = 20000.0f;  // m: trees are drawn from 0 to this far
  float                          x_spacing_m = 100.0f;   // grid step along x
  float                          z_spacing_m = 100.0f;   // grid step along z (rows)
  float                          x_random_m  = 0.0f;     // largest shift of a tree from its grid point along x
  float                          z_random_m  = 0.0f;     // ... along z
};

// Reads the definition at 'inPath' into 'forest', every field set to its
// default first. False, with the defaults and nothing reported, when the
// file cannot be mapped or its header is not "A"/"I", 800, "FOREST". A
// texture not found or loaded to slot 0 is a fatal alert. Values are stored
// as written (extrude_forest leaves out what it cannot plant). Main thread
// only (it loads textures). The images are found and loaded through the
// terrain definitions' terrain_image_io (terrain_image_io_set puts a
// stand-in in place for both readers).
bool io_read_forest(const std::string& inPath, forest_info_struct& forest);
// The same over a file already mapped ([mBegin, mEnd), nothing past it is
// read): 'folder' is the definition's converted folder.
bool io_read_forest_text(TolvMappedFile* file, const std::string& folder, forest_info_struct& forest,
                         const terrain_image_io& io);

// Plants the trees of one forest polygon ('windings': the outer ring and
// its holes, local metres, x and z read) and hands each to 'func' as three
// crossed quads (kind 3, 12 vertices, near 0 and far max_lod); each grid
// point's layers are bracketed by kind 6 per layer and one kind 7. The
// polygon's density (0 to 1) is multiplied by stg.forest_ratio. Draws from
// SYS_rand: per candidate the x and z shifts, the pick, the density test
// and the height. A forest whose spacings are not finite and above 0, or
// whose polygon box holds more than FOREST_MAX_GRID_POINTS, is left out
// (nothing sent; counted for extrude_forest_take_left_out); a tree with a
// vertex or texture value not finite is not sent. Main thread only.
constexpr double FOREST_MAX_GRID_POINTS = 16777216.0;  // 2^24
void extrude_forest(const forest_info_struct& inForestInfo, const std::vector<Polygon3>& inWindings,
                    float inDensity, ExtrudeFunc_f inExtrudeFunc, void* inRef);
// The number of forests extrude_forest has left out since the last call
// (the tile loader logs it once per tile).
int extrude_forest_take_left_out();

// ---------------------------------------------------------------------------
// Airport areas and tile seams (fin_scn_seams.cpp): built by the region
// start, asked by every tile reader, emptied by the region finish.
// ---------------------------------------------------------------------------

// The parcel grid of airport areas: 720 x 480 cells of 500 m around the
// region's origin. Column = trunc(x x 0.002) + 360, row = trunc(z x 0.002)
// + 240 (toward zero: column 360 and row 240 are 1000 m wide); cell =
// column + 720 x row, used only within 0 .. 345,599.
inline constexpr int APT_PARCEL_COLS  = 720;
inline constexpr int APT_PARCEL_ROWS  = 480;
inline constexpr int APT_PARCEL_CELLS = APT_PARCEL_COLS * APT_PARCEL_ROWS;

// mode 0: builds the areas of the region's airports (apt_lcl_to_wrl[0 ..
//         apt_lcl_max]): each runway layout's box widened 1000 m; the
//         higher airport owns a shared cell, the first listed at equal
//         elevation; types 16, 17 and 20 own none. An airport whose box is
//         not finite or wider than the grid owns none either (one line in
//         Error.out). 'point' is not read.
// mode 1: the elevation (m) of the airport whose area holds point's x and
//         z (bounds included), only the cell's owner tested; else -1.
// mode 2: empties the areas ('point' may be null). Other modes: nothing.
// Every mode but 1 answers -1. Main thread only.
float handle_airport(d3_struct* point, int mode);

// The parcel cell of a local point, or -1 outside 0 .. 345,599 (a column
// past the grid's side falls into a neighbouring row, as the grid has it).
int handle_airport_cell(float x, float z);

// The seam table: per tile of the region ([lon_os 0..11][lat_os 0..7]) the
// vertices its reader recorded on its east and north edges.
struct edge_struct {
  std::vector<d3_struct> rgt_edge_geo;  // east edge, in recording order
  std::vector<d3_struct> top_edge_geo;  // north edge
  std::vector<d3_struct> rgt_edge_nrm;  // normals of rgt_edge_geo, entry by entry
  std::vector<d3_struct> top_edge_nrm;  // normals of top_edge_geo
};

// mode 0: empties every tile's lists (the indices and points are not read).
// mode 1 / 2: records *geo and *nrm on tile (lon_os, lat_os)'s east / north
//             edge.
// mode 3 / 4: moves *geo and *nrm onto the nearest vertex (horizontal
//             distance under 100,000 m, the first of equals) recorded on the
//             east edge of the west neighbour / the north edge of the south
//             neighbour; unchanged when there is none (also in column or
//             row 0).
// A tile outside the region's 12 x 8 and other modes do nothing.
// Main thread only.
void handle_edge(int lon_os, int lat_os, d3_struct* geo, d3_struct* nrm, int mode);
// The table itself, for tests.
const edge_struct& handle_edge_record(int lon_os, int lat_os);

// ---------------------------------------------------------------------------
// Roads, NAVAID objects and object placements of a tile
// ---------------------------------------------------------------------------
struct io_objct_struct;
class RoadDef_t;

// Finishes a tile's roads and objects after its terrain and ground-height
// patches: road layers (one per road texture, patches bucketed), an object
// on every navigation aid strictly inside (lat, lon)..(lat+1, lon+1) from
// vec_nav index 4 on, one object layer per day texture of tex_refs, and
// every placement filed in its layer's object index (height from the
// terrain, slot 26, when calc_y). Placements of model -1 are skipped; those
// naming no loaded model, off the finite numbers, or without a layer are
// dropped and counted in one Error.out line. The callback and ref are not
// used. A NAVAID type without an object and a NAVAID object that cannot be
// loaded are fatal.
void bucket_roads_and_objects(xdeg_struct* degree, int lat_file, float min_x, float max_x, int lon_file,
                              float min_z, float max_z, std::vector<io_objct_struct>& object_instances,
                              std::map<int, int>& tex_refs, RoadDef_t& inDef, void* callback, void* ref);

// Road extrusion's object receiver: inRef is the vector of io_objct_struct,
// inRef2 the map of day to night texture slots.
void ReceiveObjFunc(double x, double y, double z, double r, bool calc_y, int obj, void* inRef, void* inRef2);

// The library path of the object placed on the navigation aid at vec_nav
// index 'index' of type 'type', with its heading; null for a type without
// an object.
const char* NAVAID_object_path(int type, int index);

// Where the object of a navigation aid stands, degrees: at the aid, but for
// a glide slope, whose record holds the glide path's point on the runway's
// centre line: its mast stands GLIDE_SLOPE_MAST_SIDE_M to the left of the
// course from there, beside the runway and its shoulders.
// 150 m: glide-slope antennas are commonly sited 400 to 600 ft (about 120
// to 180 m) to the side of the runway centre line (the FAA's ILS siting
// order, 6750.16); the middle of that range.
struct vec_nav_struct;
inline constexpr double GLIDE_SLOPE_MAST_SIDE_M = 150.0;
void NAVAID_object_latlon(const vec_nav_struct& n, double* lat, double* lon);
