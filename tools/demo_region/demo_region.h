// demo_region.h -- the demo area's terrain: a height field, land classes and
// a crack-free mesh per one-degree tile, written as DSF tiles into the
// "Tolvik Default Demo Area" package. The large scale comes from the planet's
// land rule (tools/planet_land.h), so coasts and airport elevations agree
// with the generated planet data; the airports come from the generated
// "apt.dat" files read with the program's own reader, and their runway
// rectangles from the program's own layout function, so nothing is copied.
//
// Everything here is a pure function of the world record and its arguments:
// tiles can be built on any thread, and two runs give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DSFW_Tile;
class DSFW_Builder;

namespace demo {

// An airport whose ground is flattened: its widened runway box in the
// generator's plane (km east and north of KSBD), its elevation.
struct Airport {
  struct Runway {
    double ax, ay, bx, by;  // km, the centres of its two ends (blast pads included)
    double half_width;      // km
  };
  std::vector<Runway> runways;
  std::string id;
  int         type  = 1;  // header row code
  double      ele_m = 0;
  double      lat = 0, lon = 0;       // first runway's centre
  double      x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // flattened box, km
};

// A round lake: its surface level and extent.
struct Lake {
  double x = 0, y = 0, r = 0;  // km
  double level = 0;            // m
};

// The area written: tiles [lat_s, lat_n) x [lon_w, lon_e), and what the
// height field needs besides the land rule.
struct World {
  int                  lat_s = 32, lat_n = 36, lon_w = -120, lon_e = -115;
  std::vector<Airport> airports;
  std::vector<Lake>    lakes;  // the basin's lake, then ponds at seaplane bases
  // The airports filed by square cell of the plane (index_airports): each
  // cell lists, in the order of 'airports', those whose flattened box comes
  // within AIRPORT_REACH_KM of it. Used while 'indexed' equals the number of
  // airports; otherwise every airport is asked.
  struct Cells {
    double                             x0 = 0, y0 = 0;  // km, the south-west corner of cell 0
    int                                cols = 0, rows = 0;
    size_t                             indexed = 0;
    std::vector<std::vector<uint32_t>> cells;
  } cells;
  // The land's floor moved to meet the airports' real elevations: a grid of
  // offsets in metres (fit_floor), read bilinearly; empty leaves the land as
  // designed.
  struct Floor {
    double             x0 = 0, y0 = 0, step_km = 1.0;
    int                cols = 0, rows = 0;
    std::vector<float> dz;
  } floor;
};

// How far from an airport's box its influence reaches (the flattening's 2 km,
// the approaches' 3 km beyond the runway ends less the box's margin), and the
// cells' size.
inline constexpr double AIRPORT_REACH_KM = 3.5, AIRPORT_CELL_KM = 5.0;
// The ground turns from a field's level to the land's over this distance
// from its box (dry within the first 2 km, as the land class says). What the
// fitted floor leaves of a field's difference from the land is a few hundred
// metres among the range's relief; the blend's steepest slope is 1.5 times
// that over the distance, so 3 km keeps 400 m under 12 degrees, below the
// mesh's finest refinement slope of 18 (2 km gave 17).
inline constexpr double AIRPORT_BLEND_KM = 3.0;

// Files the airports of 'w' by cell (load_airports calls it).
void index_airports(World& w);

// Fits the land's floor to the airports of 'w' (load_airports calls it,
// before the lakes): each field asks for the difference between its real
// elevation and the designed land at its centre, and the floor takes a
// Gaussian-weighted mean of those differences over about 10 km. The land
// was designed round KSBD alone; the real fields round it lie up to a
// kilometre below or above it, and each sat in a pit or on a mesa whose
// 2 km walls were steeper than 18 degrees (and refined the mesh to its
// finest level round every field).
void fit_floor(World& w);

// The designed land's height at a point, with the floor's offset.
double land_height(const World& w, double lat, double lon);

// The demo area's rectangle (20 tiles round the six of the first region).
World default_world();

// Reads the airports of the app folder's planet and demo package "apt.dat"
// (the package's airports replace the planet's of the same identifier),
// keeps those whose first runway lies inside the rectangle, and computes
// their flattened boxes with the program's runway layout. Then places the
// lakes. False with a message when a file cannot be read.
bool load_airports(const std::string& app_folder, World& w, std::string* error);

// Where water lies.
enum { DRY = 0, SEA = 1, LAKE = 2 };

// The ground (or water surface) height in metres at a point, and whether
// water covers it.
double height(const World& w, double lat, double lon, int* wet = nullptr);

// What covers a point (DRY, SEA or LAKE): height()'s answer in 'wet', for a
// fraction of its work.
int water_at(const World& w, double lat, double lon);

// One tile's mesh. Vertices are on a lattice of 1/2240 degree of latitude
// by 1/1920 of longitude, snapped to the tile's 16-bit position steps and
// their heights to the elevation plane's steps, so that what is written is
// exactly what is meshed; tiles sharing an edge share its vertices.
struct Mesh {
  int                   lat = 0, lon = 0;  // south-west corner
  std::vector<double>   v;                 // lon, lat, elevation, nx, nz per vertex
  std::vector<uint32_t> tri;               // three vertex numbers per triangle, clockwise seen from above
  std::vector<int16_t>  def;               // per triangle: index into terrain_names(); 0 water
  std::vector<int16_t>  border;            // per triangle: border definition drawn over it, -1 none
  std::vector<uint8_t>  border_alpha;      // per triangle corner (3 each): 0 or 1
  std::vector<uint32_t> cell_first;        // per base cell (row by row from the south-west), its first triangle; one more at the end
};

// One object placement.
struct Placement {
  int    def;       // into object_names()
  double lon, lat;  // degrees
  double heading;   // degrees true
};

// The tiles' object definitions: the thinnable town buildings first, then
// from required_objects() on the airport and landmark objects that every
// density setting from 1 up keeps ("sim/require_object" "1/k").
const std::vector<std::string>& object_names();
int                             required_objects();

// The placements inside one tile: town buildings, KSBD's hangars and example
// object by the apron, lit masts on hill tops, a chimney, a movie screen.
// None on water, on ground sloping more than 8 degrees, within 150 m of a
// runway or under its approach.
void place_objects(const World& w, int lat, int lon, std::vector<Placement>& out);

// One facade footprint: counter-clockwise seen from above, as (lon, lat)
// pairs in degrees, each on the tile's 16-bit position steps.
struct FacadeFootprint {
  int                 def;       // into facade_names()
  uint16_t            height_m;  // the polygon's parameter
  std::vector<double> lonlat;
};

// The tiles' facade definitions: the thinnable town buildings first, then
// from required_facades() on KSBD's hangars, terminal and fence, which
// every density setting from 1 up keeps ("sim/require_facade" "1/k").
const std::vector<std::string>& facade_names();
int                             required_facades();

// The footprints inside one tile (by their first point): town blocks of
// offices in the centres, houses round them and warehouses at the edges;
// at KSBD hangars and a terminal by the apron and a fence along both sides
// of the field. Under the same rules as the objects' placements, and none
// where an object stands.
void place_facades(const World& w, int lat, int lon, std::vector<FacadeFootprint>& out);

// The tile's terrain definition names: "terrain_Water" first, then every
// "lib/terrain/<name>.ter" of the built-in library, in table order.
const std::vector<std::string>& terrain_names();

void build_mesh(const World& w, int lat, int lon, Mesh& out);

// The mesh's own answer at a point of its tile: the height of the triangle
// holding it and whether that triangle is water. False outside every
// triangle.
bool mesh_height(const Mesh& m, double lat, double lon, double* height_m, bool* wet);

// The triangle of the mesh holding a point (its number; -1 outside every
// triangle), with the point's barycentric weights of its second and third
// corners in u and v.
int mesh_triangle_at(const Mesh& m, double lat, double lon, double* u, double* v);

// Keeps only the triangles of the n x n base cells from (ci, cj) (cells
// counted from the tile's south-west corner), for small sample tiles.
void trim_mesh(Mesh& m, int ci, int cj, int n);

// The tile model as written: properties, definitions, patches (one per
// definition per block of an 8 x 8 grid, base patches flag 1, border patches
// flag 2, near 0 and far -1), longitude and latitude planes with the tile's
// corner as offset and scale 1, an elevation plane of one scale and offset
// for every tile (steps of 0.05 m from sea level), and the tile's object
// placements unless with_objects is false.
void build_tile(const World& w, const Mesh& m, DSFW_Tile& out, bool with_objects = true);

// Our road network's chains inside the tile (demo_roads.cpp), on the
// mesh's own heights, with the network definition "lib/roads/tolvik.net";
// elevations use the tile's elevation plane (ele_scale, ele_offset). Adds
// nothing to a tile no route reaches.
void add_roads(const World& w, const Mesh& m, DSFW_Builder& b, DSFW_Tile& t, float ele_scale, float ele_offset);

// Our forests and beaches inside the tile (demo_nature.cpp): forest stands
// on the mesh's forest and scrub ground and beaches along every coast of
// its water, as polygons of "lib/forests/*.for" and "lib/beaches/coast.bch"
// listed after the facades' definitions. Adds nothing to a tile without
// either.
void add_nature(const Mesh& m, DSFW_Builder& b, DSFW_Tile& t);

// "Custom Scenery/Tolvik Default Demo Area/Earth nav data/+30-120/+33-119.dsf"
std::string tile_path(int lat, int lon);

// Builds and writes every tile of the world below app_folder, on up to
// 'threads' threads. False with a message on the first failure.
bool write_tiles(const World& w, const std::string& app_folder, int threads, std::string* error);

}  // namespace demo
