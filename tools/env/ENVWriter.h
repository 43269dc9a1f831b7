// ENVWriter.h -- the project's own writer of the older binary ENV tiles and
// of the land-use table their reader loads: the sample tile, the tests, the
// fuzz seeds and the benchmarks make their tiles with it.
// Runs: build tools and tests; touches no global record of the program.
//
// A tile is an ENVW_Tile model written field by field in the byte order its
// letter names ('a' most significant byte first, 'i' least first; the two
// elevation bytes always high first). The model can also say how to break
// the file (wrong letter or version, missing terminators, a cut), for the
// readers' failure tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Cells of the grid per planet (0 Earth, 1 Mars); vertices are one more.
constexpr int ENVW_IMAX[2] = {150, 64};
constexpr int ENVW_JMAX[2] = {200, 64};

struct ENVW_Vertex {
  int32_t  code    = 0;      // position code: latitude step x 10000 + longitude step
  uint16_t elev    = 10000;  // metres + 10000
  int32_t  texture = 0;      // texture code: K M P R (ENVW_TexCode)
};

struct ENVW_Object {
  int32_t     type = 2;
  float       lat = 0, lon = 0;  // degrees
  float       psi = 0;           // degrees true
  std::string name;              // type 8: written into a 150-byte field
  bool        name_fills_field = false;  // the name's 150 bytes with no NUL
};

// A point of the float section (section 4).
struct ENVW_FloatPoint {
  float lat = 0, lon = 0;
  char  mark = 0;  // 'e' ends a chain, anything else an ordinary point
};

struct ENVW_Tile {
  char    letter  = 'i';  // 'a' or 'i' (anything else: a broken file)
  int32_t version = 650;  // 650, 631 or 61 (anything else: a broken file)
  int     planet  = 0;    // 0 Earth, 1 Mars: the grid's size
  int     lat = 0, lon = 0;  // the south-west corner

  // (imax + 1) x (jmax + 1) records, row by row from the south, each row
  // from the west; a shorter list is written as it is.
  std::vector<ENVW_Vertex> grid;

  // Earth (or any planet when write_sections): the sections after the grid.
  std::vector<ENVW_Object>     objects;
  std::vector<int32_t>         lines[6];  // integer sections 0-3 and 5 (a negative code ends a chain)
  std::vector<ENVW_FloatPoint> floats;    // section 4
  std::vector<std::string>     tex_names;  // the first of the 500 names; the rest empty

  // Breakage on request.
  bool write_sections   = false;  // also after a Mars grid
  bool no_terminators   = false;  // the object and point sections lack their ends
  long cut_to_bytes     = -1;     // the file cut to this length (-1: whole)
};

// The vertex (i, j)'s position code on a regular grid: steps rounded from
// i / imax and j / jmax of 9999.
int32_t ENVW_GridCode(int planet, int i, int j);
// A position code from degree fractions of the tile (0 .. 1 each).
int32_t ENVW_Code(double lat_frac, double lon_frac);
// A texture code from its parts.
int32_t ENVW_TexCode(int land_use, int rotation = 0, int col = 0, int row = 0, int tiles = 0);
// Metres to the stored elevation, rounded and held to -10000 .. 55535.
uint16_t ENVW_Elevation(double m);

// A regular grid for the tile: every vertex at its ENVW_GridCode, at
// elevation ele_m and of land use 'land_use'.
void ENVW_FlatGrid(ENVW_Tile& t, double ele_m, int land_use);
// The record of vertex (i, j) of a full grid.
ENVW_Vertex& ENVW_At(ENVW_Tile& t, int i, int j);

std::string ENVW_Write(const ENVW_Tile& t);
bool        ENVW_WriteFile(const ENVW_Tile& t, const std::string& path);  // folders made as needed

// The tile's file below a package: "Earth nav data/+30-120/+36-118.env".
std::string ENVW_TileRelPath(int planet, int lat, int lon);

// The land-use table "terrain:land_use.txt" (CR LF, version 3, four comment
// lines, 80 entries: word, code, name).
struct ENVW_LandUse {
  const char* word;  // the entry's class (not read by the program)
  int         code;  // 0 .. 97
  const char* name;  // image base name below "terrain:"
};
const std::vector<ENVW_LandUse>& ENVW_LandUses();
std::string                      ENVW_LandUseText();
// The same text with entry 'entry' given another code (a reader's failure test).
std::string ENVW_LandUseTextWithCode(int entry, int code);

// The sample tile: "+36-118" north of the demo area, drawn from the demo
// area's height rule (ENVW_SampleHeight, given by the caller so that this
// library needs no generator); lakes, a water coast, fields, forest, a town
// with a custom-texture patch, about 500 objects of every type, a highway,
// local roads sharing its junctions, a power line, sections 4 and 5 and one
// "UnTitled" name.
using ENVW_HeightFn = double (*)(double lat, double lon, bool* wet, void* ref);
void ENVW_SampleTile(ENVW_Tile& t, ENVW_HeightFn height, void* ref);
constexpr int ENVW_SAMPLE_LAT = 36, ENVW_SAMPLE_LON = -118;
