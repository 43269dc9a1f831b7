// ENVWriter.cpp -- writes ENV tiles and the land-use table from their models
// (ENVWriter.h), and draws the sample tile.
// Runs: build tools and tests.

#include "ENVWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

// ---------------------------------------------------------------------------
// Codes
// ---------------------------------------------------------------------------

int32_t ENVW_Code(double lat_frac, double lon_frac) {
  // The scale is 9999 so that each step fits four decimal digits and the longitude can't carry
  // into the latitude. Fractions 0.5 and 0.25 give steps 5000 and 2500, hence code 50002500;
  // anything outside 0 to 1 is held to the tile's edge.
  const int q = (int)std::lround(std::clamp(lat_frac, 0.0, 1.0) * 9999.0);
  const int r = (int)std::lround(std::clamp(lon_frac, 0.0, 1.0) * 9999.0);
  return q * 10000 + r;
}

int32_t ENVW_GridCode(int planet, int i, int j) {
  // Without the casts the integer division would give 0 for every vertex short of the far edge.
  // Planet is used directly as an index here, so it must be 0 or 1.
  return ENVW_Code((double)j / ENVW_JMAX[planet], (double)i / ENVW_IMAX[planet]);
}

int32_t ENVW_TexCode(int land_use, int rotation, int col, int row, int tiles) {
  // Packs the parts as decimal digits: land use 10, rotation 1, column 2, row 3 and 4 tiles give
  // 234100010. Rotation, row and tiles must each stay a single digit, or they spill into the next
  // part.
  return col * 100000000 + row * 10000000 + tiles * 1000000 + rotation * 100000 + land_use;
}

uint16_t ENVW_Elevation(double m) {
  const long v = std::lround(m) + 10000;
  // The clamp comes before the narrowing, which would otherwise wrap: 1750 m is stored as 11750,
  // while 60000 m is held at 65535 and -12000 m at 0.
  return (uint16_t)std::clamp(v, 0L, 65535L);
}

// The size comes from t.planet, so set that first; any value but 0 takes the Mars size. The old
// grid is discarded.
void ENVW_FlatGrid(ENVW_Tile& t, double ele_m, int land_use) {
  const int imax = ENVW_IMAX[t.planet ? 1 : 0], jmax = ENVW_JMAX[t.planet ? 1 : 0];
  // An Earth grid holds 151 x 201 = 30351 vertices, a Mars grid 65 x 65 = 4225.
  t.grid.assign((size_t)(imax + 1) * (jmax + 1), ENVW_Vertex{});
  for (int j = 0; j <= jmax; ++j)
    for (int i = 0; i <= imax; ++i) {
      ENVW_Vertex& v = ENVW_At(t, i, j);
      v.code         = ENVW_GridCode(t.planet ? 1 : 0, i, j);
      v.elev         = ENVW_Elevation(ele_m);
      v.texture      = ENVW_TexCode(land_use);
    }
}

ENVW_Vertex& ENVW_At(ENVW_Tile& t, int i, int j) {
  // Rows are imax + 1 long, so on Earth vertex (3, 2) is record 2 x 151 + 3 = 305. The caller
  // keeps i and j within a full grid.
  return t.grid[(size_t)j * (ENVW_IMAX[t.planet ? 1 : 0] + 1) + (size_t)i];
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

namespace {

// Collects the file in memory. Integers and floats all pass through u32, the one place where the
// byte order is applied.
struct Out {
  std::string s;
  bool        big;  // 'a': most significant byte first
  void        byte(uint8_t b) { s.push_back((char)b); }
  void        u32(uint32_t v) {
    // Shifts make the result independent of the machine's own order: 650 (0x28A) becomes 00 00 02
    // 8A when big is set, otherwise 8A 02 00 00.
    if (big)
      for (int k = 3; k >= 0; --k) byte((uint8_t)(v >> (8 * k)));
    else
      for (int k = 0; k < 4; ++k) byte((uint8_t)(v >> (8 * k)));
  }
  void i32(int32_t v) { u32((uint32_t)v); }
  void f32(float v) {
    uint32_t u;
    // Copies the bit pattern; a cast would convert the value to a whole number instead.
    std::memcpy(&u, &v, 4);
    u32(u);
  }
  void field(const std::string& name, bool fill) {
    char f[150] = {};
    // The buffer starts zeroed, so a short name is padded with NULs. Without fill at most 149
    // bytes are copied and a NUL always ends the field; with fill a name of 150 bytes or more
    // takes it all.
    std::memcpy(f, name.data(), std::min(name.size(), fill ? (size_t)150 : (size_t)149));
    s.append(f, 150);
  }
};

}  // namespace

// Writes a 5-byte header, 10 bytes a vertex, then the objects, the line sections and the names.
// Nothing marks where the grid ends, so its length has to agree with the planet's size for a
// well-formed file.
std::string ENVW_Write(const ENVW_Tile& t) {
  Out o{std::string(), t.letter == 'a'};
  o.byte((uint8_t)t.letter);
  o.i32(t.version);
  for (const ENVW_Vertex& v : t.grid) {
    o.i32(v.code);
    // Written byte by byte to bypass u32, since this order does not follow the letter.
    o.byte((uint8_t)(v.elev >> 8));
    o.byte((uint8_t)(v.elev & 0xFF));
    o.i32(v.texture);
  }
  if (t.planet == 0 || t.write_sections) {
    for (const ENVW_Object& b : t.objects) {
      o.i32(b.type);
      o.f32(b.lat), o.f32(b.lon), o.f32(b.psi);
      // Only type 8 carries a name, so an object takes 16 bytes, or 166 with its name.
      if (b.type == 8) o.field(b.name, b.name_fills_field);
    }
    // The end mark stands where the next object's type would be, so no object may have type 99.
    if (!t.no_terminators) o.i32(99);
    // Version 61 stops after section 3 and 631 after section 4; any other number, even an invalid
    // one, gets all six.
    const int sections = t.version == 61 ? 4 : t.version == 631 ? 5 : 6;
    for (int s = 0; s < sections; ++s) {
      // Section 4 comes from t.floats, so whatever is put in t.lines[4] is not written.
      if (s == 4) {
        for (const ENVW_FloatPoint& p : t.floats) o.f32(p.lat), o.f32(p.lon), o.byte((uint8_t)p.mark);
        // The end record has the same 9-byte shape as a point and is told apart by its mark.
        if (!t.no_terminators) o.f32(0), o.f32(0), o.byte('g');
        continue;
      }
      for (int32_t c : t.lines[s]) o.i32(c);
      if (!t.no_terminators) o.i32(99);
    }
    // The table always takes 500 x 150 = 75000 bytes: missing names become zeroed fields, and
    // names past the 500th are dropped.
    for (int k = 0; k < 500; ++k) o.field(k < (int)t.tex_names.size() ? t.tex_names[k] : std::string(), false);
  }
  // Applied last, so the cut can fall anywhere, even inside the header. A length of 0 empties the
  // file, and one beyond its end changes nothing.
  if (t.cut_to_bytes >= 0 && (size_t)t.cut_to_bytes < o.s.size()) o.s.resize((size_t)t.cut_to_bytes);
  return o.s;
}

bool ENVW_WriteFile(const ENVW_Tile& t, const std::string& path) {
  std::error_code ec;
  // With ec given, a failure here does not throw; if the folder is missing, the open below fails
  // and the function returns false.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // Binary mode keeps the bytes from newline translation on Windows.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = ENVW_Write(t);
  f.write(bytes.data(), (std::streamsize)bytes.size());
  return (bool)f;
}

std::string ENVW_TileRelPath(int planet, int lat, int lon) {
  auto part = [](int v, int digits) {
    char b[8];
    // The sign is written apart from the digits so that the zero padding counts digits only: -7 in
    // two digits gives "-07", and 0 gives "+00".
    std::snprintf(b, sizeof b, "%c%0*d", v < 0 ? '-' : '+', digits, std::abs(v));
    return std::string(b);
  };
  // Integer division rounds toward zero, so the values are first shifted to be non-negative to
  // round down to the south-west. Longitude -118 becomes 62, then 60, then -120; unshifted it
  // would give -110.
  const int la10 = (lat + 90) / 10 * 10 - 90, lo10 = (lon + 180) / 10 * 10 - 180;
  return std::string(planet ? "Mars nav data/" : "Earth nav data/") + part(la10, 2) + part(lo10, 3) + "/" +
         part(lat, 2) + part(lon, 3) + ".env";
}

// ---------------------------------------------------------------------------
// The land-use table
// ---------------------------------------------------------------------------
// Codes 0 to 61, the four water codes 80 to 83 that the reader gives, and
// 84 to 97: 80 entries. The word is the entry's class; the name the base of
// its images (the texture pass draws "<name>0_000.png" and its mask).

const std::vector<ENVW_LandUse>& ENVW_LandUses() {
  // Built on the first call and kept, so the returned reference stays valid. An entry's position
  // is not always its code: position 62 holds code 80.
  static const std::vector<ENVW_LandUse> k = {
      {"bare", 0, "bare_soil"},          {"water", 1, "lake_water"},        {"grass", 2, "meadow_green"},
      {"grass", 3, "meadow_dry"},        {"crop", 4, "field_wheat"},        {"crop", 5, "field_corn"},
      {"crop", 6, "field_fallow"},       {"crop", 7, "orchard_rows"},       {"crop", 8, "vineyard_rows"},
      {"crop", 9, "field_irrigated"},    {"forest", 10, "forest_pine"},     {"forest", 11, "forest_oak"},
      {"forest", 12, "forest_mixed"},    {"forest", 13, "forest_sparse"},   {"scrub", 14, "chaparral"},
      {"scrub", 15, "sage_scrub"},       {"scrub", 16, "desert_scrub"},     {"desert", 17, "desert_sand"},
      {"desert", 18, "desert_pavement"}, {"desert", 19, "dune_field"},      {"rock", 20, "rock_granite"},
      {"rock", 21, "rock_basalt"},       {"rock", 22, "rock_red"},          {"rock", 23, "scree_slope"},
      {"snow", 24, "snow_field"},        {"snow", 25, "glacier_ice"},       {"wet", 26, "marsh_reed"},
      {"wet", 27, "salt_flat"},          {"wet", 28, "dry_lake_bed"},       {"wet", 29, "mud_flat"},
      {"urban", 30, "town_grid"},        {"urban", 31, "town_dense"},       {"urban", 32, "suburb_lawns"},
      {"urban", 33, "industrial_lots"},  {"urban", 34, "town_square"},      {"urban", 35, "parking_lots"},
      {"urban", 36, "rail_yard"},        {"urban", 37, "quarry_pit"},       {"urban", 38, "landfill"},
      {"urban", 39, "golf_course"},      {"grass", 40, "park_lawn"},        {"grass", 41, "alpine_meadow"},
      {"grass", 42, "tundra_moss"},      {"grass", 43, "savanna_yellow"},   {"grass", 44, "pasture_fenced"},
      {"crop", 45, "field_rice"},        {"crop", 46, "field_cotton"},      {"crop", 47, "field_alfalfa"},
      {"crop", 48, "greenhouse_rows"},   {"crop", 49, "field_stubble"},     {"forest", 50, "forest_fir"},
      {"forest", 51, "forest_burned"},   {"forest", 52, "forest_birch"},    {"forest", 53, "palm_grove"},
      {"forest", 54, "juniper_woods"},   {"scrub", 55, "creosote_flat"},    {"scrub", 56, "cactus_slope"},
      {"rock", 57, "lava_flow"},         {"rock", 58, "cliff_face"},        {"bare", 59, "gravel_wash"},
      {"bare", 60, "beach_sand"},        {"bare", 61, "river_bar"},         {"water", 80, "shore_water"},
      {"water", 81, "open_water"},       {"water", 82, "water_ripples"},    {"water", 83, "water_glints"},
      {"airport", 84, "airport_grass"},  {"airport", 85, "airport_apron"},  {"crop", 86, "field_sunflower"},
      {"crop", 87, "field_hay"},         {"grass", 88, "steppe_grass"},     {"scrub", 89, "heath_purple"},
      {"forest", 90, "forest_redwood"},  {"forest", 91, "forest_aspen"},    {"rock", 92, "badlands"},
      {"rock", 93, "canyon_wall"},       {"urban", 94, "mine_tailings"},    {"urban", 95, "solar_farm"},
      {"wet", 96, "rice_paddy"},         {"wet", 97, "tidal_flat"},
  };
  return k;
}

// Replaces the code at position 'entry' and leaves that line's word and name alone. A position
// outside the table changes nothing, which is how -1 yields the plain text.
static std::string land_use_text(int entry, int code) {
  std::string s = "I\r\n3 version\r\n";
  s += "land uses of the ENV tiles: word (class), code, image base name\r\n";
  s += "the reader keeps the position of each entry as its rank: lower ranks draw beneath\r\n";
  s += "codes 80 to 83 are the water codes the reader gives to water vertices\r\n";
  s += "images: terrain/<name>0_000.png and terrain/<name>0_000_C.png\r\n";
  const std::vector<ENVW_LandUse>& k = ENVW_LandUses();
  for (int n = 0; n < (int)k.size(); ++n)
    s += std::string(k[n].word) + " " + std::to_string(n == entry ? code : k[n].code) + " " + k[n].name + "\r\n";
  return s;
}

std::string ENVW_LandUseText() { return land_use_text(-1, 0); }
std::string ENVW_LandUseTextWithCode(int entry, int code) { return land_use_text(entry, code); }
