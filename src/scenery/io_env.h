// io_env.h -- the reader of the older binary ENV tiles: the byte-order
// scanners, position codes, the terrain grid of one tile with its height
// lookup, the land-use table, and the decoder of the sections after the grid
// (objects, linear features, custom texture names); the grid's textures
// (io_env_tex.cpp), its layers and patches (io_env_layers.cpp), and the
// objects, roads and power lines (io_env_roads.cpp).
// Runs: main thread only, while IO_scene loads a tile. Reads: env, stg,
// rev_inf_bin, the seam table. Writes: the working grid below (rewritten by
// every tile), the land-use table (once per run).
//
// File layout (every 4-byte value in the order the header letter names:
// 'a' most significant byte first, 'i' least significant first):
//   offset 0  char   'a' or 'i'
//   offset 1  int32  version: 650, 631 or 61
//   offset 5  the vertex grid, (imax+1) x (jmax+1) records of 10 bytes, rows
//             south to north, each row west to east:
//               int32 position code, elevation high byte, low byte
//               (always high first), int32 texture code
//   Earth only, then: objects (type 99 ends), 4/5/6 point sections (by
//   version 61/631/650), 500 custom texture names of 150 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TolvMappedFile;

// ---------------------------------------------------------------------------
// File facts
// ---------------------------------------------------------------------------

constexpr int ENV_VERSION_650 = 650;  // six point sections
constexpr int ENV_VERSION_631 = 631;  // five (adds the float section 4)
constexpr int ENV_VERSION_61  = 61;   // four

constexpr int ENV_HEADER_BYTES = 5;   // letter and version
constexpr int ENV_VERTEX_BYTES = 10;  // one grid record

// Cells of the grid per planet (0 Earth, 1 Mars); vertices are one more.
constexpr int file_imax[2] = {150, 64};
constexpr int file_jmax[2] = {200, 64};
// The working arrays hold the larger planet's vertices.
constexpr int ENV_GRID_I = 151;
constexpr int ENV_GRID_J = 201;

// Position codes: two four-digit steps, latitude above longitude, 9999
// steps to the degree (step 9999 is the north or east edge).
constexpr int ENV_CODE_STEPS = 9999;
constexpr int ENV_CODE_SPLIT = 10000;

// Elevations are stored as metres + 10000 in two bytes.
constexpr int ENV_ELEVATION_BIAS_M = 10000;

// A land use of ENV_CUSTOM_TEXTURE + k names custom texture entry k.
constexpr int ENV_CUSTOM_TEXTURE = 1000;
constexpr int ENV_TEXTURE_NAMES  = 500;
constexpr int ENV_NAME_BYTES     = 150;

// Land-use codes the reader itself gives meaning to.
constexpr int ENV_LU_WATER      = 1;   // in the file: water
constexpr int ENV_LU_WATER_EDGE = 80;  // water, before recoding
constexpr int ENV_LU_WATER_OPEN = 81;  // water with water all round
constexpr int ENV_LU_WATER_GRID = 82;  // a water vertex of the 10-step lattice
constexpr int ENV_LU_WATER_DOT  = 83;  // a water vertex of the 8-step lattice
constexpr int ENV_LU_MAX        = 97;  // highest code of the land-use table
constexpr int ENV_LANDUSE_ENTRIES = 80;

// Object types (section 2).
constexpr int ENV_OBJ_BUILDING    = 2;
constexpr int ENV_OBJ_RADIO_TOWER = 3;
constexpr int ENV_OBJ_SMOKESTACK  = 5;
constexpr int ENV_OBJ_COOLING     = 6;
constexpr int ENV_OBJ_CUSTOM      = 8;
constexpr int ENV_SECTION_END     = 99;  // ends the object and integer point sections

// The point sections: 0-2 roads, 3 power lines, 4 (float form) and 5 read
// and dropped.
constexpr int ENV_LINE_SECTIONS_MAX = 6;
constexpr int ENV_LINE_FLOATS       = 4;  // the section of float points
constexpr char ENV_FLOAT_POINT_END  = 'g';
constexpr char ENV_FLOAT_CHAIN_END  = 'e';

// A computed height must lie strictly between these (check_nan); the
// program's limits of a sane value.
constexpr float min_val = -1.0e10f;
constexpr float max_val = 1.0e10f;

// ---------------------------------------------------------------------------
// Scanners over a mapped file: 'pos' is a byte offset, read and advanced;
// 'end' one past the last byte that may be read. A scan that would pass
// 'end' (a 4-byte scan with 0 to 3 bytes left) yields 0 and does not move.
// 4-byte values are reversed when rev_inf_bin is 1; a char never.
// ---------------------------------------------------------------------------

char    BIN_MAP_chr_scan(const unsigned char* buf, int& pos, int end);
int32_t BIN_MAP_int_scan(const unsigned char* buf, int& pos, int end);
float   BIN_MAP_flt_scan(const unsigned char* buf, int& pos, int end);

// Reverses 4 bytes in place.
void rev_byte_order4(void* p);

// The position a code names in the one-degree tile whose south-west corner
// is (south, west): a negative code has 10000 added, then latitude step
// code / 10000 and longitude step code % 10000, each step / 9999 rounded
// to float before the edge is added.
void code_to_lat_lon(int32_t code, float& lat, float& lon, float south, float west);
// The same over 64 bits: the decoder's codes of chain ends (the magnitude
// of a negative int32, which for -2^31 needs 33 bits).
void code_to_lat_lon64(int64_t code, float& lat, float& lon, float south, float west);

// 1 when v is NaN, infinite, or not strictly between min_val and max_val.
int check_nan(float v);

int intmin2(int a, int b);

// ---------------------------------------------------------------------------
// Texture codes: decimal digits KMPRRRRRR (see ENV_decode_texture_code).
// ---------------------------------------------------------------------------

struct ENV_TexCode {
  int      col;       // K: tile column of a custom texture
  int      row;       // M: tile row
  int      tiles;     // P: the texture is cut into (P + 1) x (P + 1) tiles
  int      rotation;  // 0 none, 1 to 4 (the hundred-thousands digit of R)
  uint16_t land_use;  // R less its rotation, kept in 16 bits
  uint8_t  body;      // (100 K + 10 M + P) mod 256; 0 for a custom texture
};
ENV_TexCode ENV_decode_texture_code(int32_t code);

// ---------------------------------------------------------------------------
// The working grid of the tile being read, [i east][j north]. Only
// [0 .. imax][0 .. jmax] of the planet is in use (65 x 65 on Mars).
// ---------------------------------------------------------------------------

extern float    plane_xyz7[ENV_GRID_I][ENV_GRID_J][3];  // m, local frame (x east, y up, z south)
extern float    plane_nrm7[ENV_GRID_I][ENV_GRID_J][3];  // unit normal of the doubled-height surface
extern uint16_t land_use7[ENV_GRID_I][ENV_GRID_J];      // land-use code, or 1000 + custom texture
extern uint8_t  ter_body_id7[ENV_GRID_I][ENV_GRID_J];   // body code (transitions)

// For the end of a region's load: the working grids (these and the texture
// pass's below, 8.65 MiB in all) are zeroed, their pages given back to the
// system, and the layer pass's scratch is freed. Nothing reads them between
// tiles: each tile rewrites what it reads, so the next region's first tile
// starts from the zeroed grids a first load starts from.
void ENV_release_working_grid();

// A vertex's texture choice (the texture pass fills it).
struct terrain_type {
  uint8_t use_alpha_blend;
  int32_t plane_tex_ref7;
  int32_t plane_bor_ref7;
};

// The terrain height (m) of the grid at local (x, z). i and j are the
// caller's cell cache: tried first (at most six edge tests), then a walk
// along the grid and a 3 x 3 window; written back with the cell used unless
// the chosen triangle is degenerate (its first vertex's height is then the
// answer). A point past the grid's edge takes a border triangle's plane. A
// height that is not sane raises the fatal "Nan value!" alert.
float find_local_y(float x, float z, int& i, int& j);

// Edge tests made by find_local_y since the program started (for tests and
// benchmarks).
extern uint64_t find_local_y_edge_tests;

// ---------------------------------------------------------------------------
// The land-use table ("terrain:land_use.txt" under bmp_path), read by the
// first tile of the run and kept.
// ---------------------------------------------------------------------------

extern std::map<int, std::string> landuse_path;  // code -> "terrain:" + name + "0_000"
extern std::map<int, int>         landuse_rank;  // code -> entry number 0 .. 79
extern int                        land_use_inited;

// Reads the table; a missing file or a code outside 0 .. 97 raises a fatal
// alert. A code given twice keeps its first entry.
void ENV_read_land_use();

// ---------------------------------------------------------------------------
// Sections after the grid (Earth only). Decoded in file order; every loop
// ends at its terminator or at the end of the file. Nothing is checked
// against the tile here: the objects and roads pass does that.
// ---------------------------------------------------------------------------

struct ENV_Object {
  int32_t     type;      // ENV_OBJ_*, any other value is dropped later
  float       lat, lon;  // degrees
  float       psi;       // degrees clockwise from true north
  std::string name;      // type 8: the field up to its first NUL (all 150 bytes when none)
};

struct ENV_Point {
  int64_t code;      // position code (its magnitude for a chain's last point); 0 in the float section
  float   lat, lon;  // degrees
  bool    last;      // ends its chain
};

struct ENV_Sections {
  std::vector<ENV_Object> objects;
  int                     line_count = 0;  // 4, 5 or 6
  std::vector<ENV_Point>  lines[ENV_LINE_SECTIONS_MAX];
  // Entry k of the custom texture table; empty for an empty field, for
  // "untitled" in any case, and for fields the file cuts short.
  std::array<std::string, ENV_TEXTURE_NAMES> tex_names;
};

// The number of point sections of a version (4, 5 or 6; 0 for others).
int ENV_line_sections(int version);

// Decodes sections 2 to 4 from 'pos' (just past the grid); 'pos' ends past
// what was read. Position codes decode against the tile (south, west).
void ENV_decode_sections(const unsigned char* buf, int& pos, int end, int version, float south, float west,
                         ENV_Sections& out);

// ---------------------------------------------------------------------------
// Textures of the grid (io_env_tex.cpp). Every quad (i, j) of the grid,
// i < imax and j < jmax, has up to four layers stored with its vertex
// [i][j]: a base texture and up to three overlays, each blended in through a
// cell of its land use's border-mask image. Corners are numbered SW 0, NW 1,
// NE 2, SE 3 ([i][j], [i][j+1], [i+1][j+1], [i+1][j]).
// ---------------------------------------------------------------------------

constexpr int ENV_LAYERS       = 4;
constexpr int ENV_CORNERS      = 4;
constexpr int ENV_BORDER_MASKS = 14;   // mask numbers 1 .. 14 (0: no pattern)
constexpr int ENV_WATER_SLOT   = 128;  // fixed texture slot of water: projected, never loaded here
constexpr int ENV_LU_LAKE      = 14;   // land uses drawn with the water slot
constexpr int ENV_LU_SEA       = 15;   // (and what an unknown land use becomes)
// Filter words passed to the texture manager.
constexpr int ENV_FILTER_TERRAIN = 4;
constexpr int ENV_FILTER_BORDER  = 6;
constexpr int ENV_FILTER_CUSTOM  = 15;

// Rewritten by every tile; layer 0 holds the vertex's own texture and border
// mask until the transitions run. 0: no layer.
extern uint16_t plane_tex_ref7[ENV_GRID_I][ENV_GRID_J][ENV_LAYERS];
extern uint16_t plane_bor_ref7[ENV_GRID_I][ENV_GRID_J][ENV_LAYERS];
// (s, t) of each layer at each corner: colour image, border-mask image.
extern float color_st7[ENV_GRID_I][ENV_GRID_J][ENV_LAYERS][ENV_CORNERS][2];
extern float alpha_st7[ENV_GRID_I][ENV_GRID_J][ENV_LAYERS][ENV_CORNERS][2];

// Texture slot -> rank of the land use that first used it in this tile;
// emptied at the end of every tile.
extern std::map<int, int> texref_rank;

// The (s, t) of each mask's cell of the 8 x 2 border-mask atlas at the four
// corners; row 0 is unused.
extern const float st_of_border_texes[ENV_BORDER_MASKS + 1][ENV_CORNERS][2];

// Slots by the rank of their land use (a slot without a rank is entered at
// 0); equal ranks are one key.
struct sort_by_landuse {
  bool operator()(int a, int b) const;
};
// Terrain types by texture, then border mask (use_alpha_blend takes no
// part: two types differing only in it are the same key).
struct terrain_type_less {
  bool operator()(const terrain_type& a, const terrain_type& b) const {
    return a.plane_tex_ref7 != b.plane_tex_ref7 ? a.plane_tex_ref7 < b.plane_tex_ref7
                                                : a.plane_bor_ref7 < b.plane_bor_ref7;
  }
};

// The mask number of the set of corners holding an overlay; 0 for none or
// all four.
int ENV_corner_mask(bool sw, bool nw, bool ne, bool se);

// The steps, in their order within a load:
// - the grid read zeroes a vertex's references and, for a custom-texture
//   tile (rotation 1 to 4), writes layer 0's coordinates;
void ENV_custom_tile_st(int i, int j, const ENV_TexCode& t);
// - Earth: loads the named custom textures from the package (silent when
//   missing), records them in old_cus_texes and gives their vertices them;
void ENV_custom_textures(const ENV_Sections& s, const std::string& package);
// - each vertex's texture and border mask (an unknown land use becomes 15;
//   a land-use image that cannot be loaded is fatal);
void ENV_vertex_textures();
// - the overlays and masks of each quad, then the colour coordinates;
void ENV_transitions();
void ENV_texture_coords();
// - the distinct terrain types in drawing order: plain textures by rank,
//   then their bordered overlays, custom textures last; slot 128 always.
std::vector<terrain_type> ENV_terrain_types();
// - the end of the tile: texref_rank and the remembered types emptied.
void ENV_textures_done();
// The texture steps of a load in their order, for a grid already read with
// its normals: custom textures (Earth, names from 's'), vertex textures,
// transitions, colour coordinates.
void ENV_grid_textures(const ENV_Sections& s, const std::string& package);

// ---------------------------------------------------------------------------
// Layers and patches (io_env_layers.cpp): the textured grid into the tile's
// layers, patches of 15 x 20 quads (Mars 16 x 16) and ground-height patches.
// ---------------------------------------------------------------------------

struct xdeg_struct;
struct xdeg_extent;

// Surface code of the height patches of every layer but water's.
constexpr uint32_t ENV_SURFACE_LAND = 0x01060406u;

// The extent of the tile's indexes: the box of the four 10 x 10 corner
// blocks of the grid, 100 m wider each way.
xdeg_extent ENV_tile_extent();
// One layer per entry of 'list' (ENV_terrain_types) with a texture, in its
// order; a patch no quad of the layer touches is not kept. Plain layers feed
// the tile's height index, overlays do not. Vertices of the east and north
// edges are recorded for the neighbours (the tile at lon_index, lat_index).
void ENV_build_layers(xdeg_struct* d, const std::vector<terrain_type>& list, int lat_index, int lon_index);
// Frees the scratch ENV_build_layers keeps from tile to tile.
void ENV_release_layer_scratch();

// ---------------------------------------------------------------------------
// Objects and linear features (io_env_roads.cpp), Earth only.
// ---------------------------------------------------------------------------

struct io_objct_struct;
class RoadData;
class RoadDef_t;

constexpr int ENV_LINE_POWER = 3;  // the power-line section
// Road type per point section; -1: the section makes no road.
extern const int kRoadTranslations[ENV_LINE_SECTIONS_MAX];
extern const float powerline_sep;  // m, spacing of a power line's pylons

// The point state of the linear features, kept across tiles: current and
// previous local position, their cells (find_local_y's cache), the previous
// point's junction and position.
extern float   x_new, y_new, z_new, x_old, y_old, z_old;
extern int32_t i_new, j_new, i_old, j_old;
extern int32_t last_node_id;
extern float   last_xyz[3];

struct shape_pt_holder {
  float xyz[3];
};
// A segment's shape points by squared horizontal distance from its start.
using ENV_ShapePoints = std::map<float, shape_pt_holder>;

// The shape points of the segment (x_old, z_old) -> (x_new, z_new), added
// to 'buf': where it crosses the edges of the terrain triangles of the
// cells from (i_old, j_old) to (i_new, j_new); or a power line's pylons,
// round(length / powerline_sep) - 1 of them, heights from the grid.
void ENV_terrain_crossings(ENV_ShapePoints& buf);
void ENV_powerline_points(ENV_ShapePoints& buf);

// The library path of an object type at its placed heading (degrees); ""
// for none (a NaN heading of a building, types other than 2, 3, 5, 6).
const char* ENV_object_path(int type, float heading);
// The placements of the tile's objects, with their models' texture pairs.
// An object outside the tile (NaN included) is fatal; one whose model does
// not load places nothing.
void ENV_place_objects(const ENV_Sections& s, int lat_sou, int lon_wes, const std::string& package,
                       const std::string& path, std::vector<io_objct_struct>& out, std::map<int, int>& tex_pairs);
// Roads and power lines into 'roads': junctions numbered from 1 by point
// code across all sections, shape points where a road crosses the terrain's
// triangle edges (none within 1 m of an end) and pylons every 500 m or so.
// A point outside the tile is fatal.
void ENV_linear_features(RoadData& roads, const ENV_Sections& s, int lat_sou, int lon_wes);
// The legacy road network definition at 'path' into 'def', as
// RoadDef_t::ReadFromDef gives it. The definition last read is kept and
// copied for the next tile while the file keeps its path, size and time
// (one changed within the last two seconds is always read) and the texture
// slots and models the read loaded still hold them. False as ReadFromDef.
bool ENV_read_legacy_net(RoadDef_t& def, const std::string& path);
// Tests only: how many times ENV_read_legacy_net has read a file.
int ENV_legacy_net_file_reads();
// The end of every tile (Mars too): the legacy road network definition
// (fatal when it cannot be found or read), the road chains processed over
// the extent, roads and objects filed into the tile's layers.
void ENV_finish_roads(xdeg_struct* d, int lat_sou, int lon_wes, const xdeg_extent& e,
                      std::vector<io_objct_struct>& objects, std::map<int, int>& tex_pairs);

// ---------------------------------------------------------------------------
// Tile loading
// ---------------------------------------------------------------------------

// The path of the tile (lat_sou, lon_wes) in 'package' (ending with a
// separator) for the current planet, separators converted.
std::string ENV_tile_path(int lat_sou, int lon_wes, const std::string& package);

// Loads the tile (lat_sou, lon_wes) of 'package' into xdeg[lon_index]
// [lat_index]. 1: read and built. 0: the package has no ENV file for the
// tile, or one of another letter or version, or one too large for int32
// offsets (a line in "Error.out"): the tile is untouched, no alert. Other
// failures raise fatal alerts.
int read_ENV_file(int lat_sou, int lat_index, int lon_wes, int lon_index, const std::string& package);

// read_ENV_file on a file already mapped ('path' names it in alerts,
// 'package' is the folder its custom textures and objects come from): the
// header check and every step after the mapping. Needs the OpenGL context.
int ENV_read_mapped(TolvMappedFile* file, int lat_sou, int lat_index, int lon_wes, int lon_index,
                    const std::string& path, const std::string& package);

// The steps of a load, in their order (tests call them one by one on a
// grid they lay themselves).
struct ENV_Load {
  const unsigned char* buf = nullptr;
  int                  pos = 0, end = 0;  // the cursor, past the header after the check
  int                  version = 0;
  int                  lat_sou = 0, lat_index = 0, lon_wes = 0, lon_index = 0;
  std::string          path;
};
void ENV_read_grid(ENV_Load& ld);                 // the vertices, flattening and west/south seams
void ENV_copy_top_land_use();                     // row 199 into row 200
void ENV_unfold_grid();                           // folded vertices moved in 10 m steps
void ENV_water_codes();                           // Earth: 1 -> 80 -> 81/82/83
void ENV_grid_normals(int lat_index, int lon_index);  // doubled-height normals, west/south seams
