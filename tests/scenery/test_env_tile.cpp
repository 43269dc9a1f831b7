// The ENV tile reader: the scanners and codes, the header and the refusals,
// the grid's values and alerts, the land-use table, the section decoder, the
// grid height lookup, and the grid's unfolding, water codes, normals,
// flattening and seams. Tiles come from our ENV writer (tools/env/).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include <fcntl.h>
#include <unistd.h>

#include "ENVWriter.h"
#include "demo_region.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "dsf_fixture_package.h"
#include "dsf_region_tile.h"
#include "env_test_support.h"
#include "nav/io_apt_nav.h"
#include "nav/ksbd.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"
#include "scenery/io_env.h"
#include "scenery/io_locate.h"
#include "support/picture_support.h"

namespace {

// ---------------------------------------------------------------------------
// Scanners and codes
// ---------------------------------------------------------------------------

TEST(ENVScanners, FourByteValuesByOrderAndEnd) {
  const unsigned char b[] = {0x00, 0x00, 0x01, 0x00};
  struct Case {
    int         rev, pos, end;
    int32_t     value;
    int         pos_after;
    const char* note;
  } cases[] = {
      {1, 0, 4, 256, 4, "big-endian file: reversed"},
      {0, 0, 4, 65536, 4, "little-endian file: as stored"},
      {0, 4, 4, 0, 4, "at the end: 0, not moved"},
      {1, 1, 4, 0, 1, "three bytes left: 0, not moved"},
      {0, 2, 4, 0, 2, "two bytes left"},
      {0, 3, 4, 0, 3, "one byte left"},
      {0, 0, 3, 0, 0, "end inside the value"},
  };
  const int32_t saved = rev_inf_bin;
  for (const Case& c : cases) {
    rev_inf_bin = c.rev;
    int pos     = c.pos;
    EXPECT_EQ(BIN_MAP_int_scan(b, pos, c.end), c.value) << c.note;
    EXPECT_EQ(pos, c.pos_after) << c.note;
    pos = c.pos;
    const float f = BIN_MAP_flt_scan(b, pos, c.end);
    EXPECT_EQ(pos, c.pos_after) << c.note;
    if (c.value == 0) EXPECT_EQ(f, 0.0f) << c.note;
  }
  // A float in either order; single bytes never reversed.
  const float          v  = -1.5f;
  unsigned char        le[4], be[4];
  std::memcpy(le, &v, 4);
  std::memcpy(be, &v, 4);
  rev_byte_order4(be);
  for (int rev : {0, 1}) {
    rev_inf_bin = rev;
    int pos     = 0;
    EXPECT_EQ(BIN_MAP_flt_scan(rev ? be : le, pos, 4), v);
    pos = 2;
    EXPECT_EQ(BIN_MAP_chr_scan(b, pos, 4), (char)0x01);
    EXPECT_EQ(pos, 3);
    pos = 4;
    EXPECT_EQ(BIN_MAP_chr_scan(b, pos, 4), 0);
    EXPECT_EQ(pos, 4);
  }
  rev_inf_bin = saved;
}

TEST(ENVCodes, PositionCodes) {
  // One step is 1/9999 degree; steps 0 and 9999 are the edges exactly.
  const float step = (float)(1.0 / 9999.0);
  struct Case {
    int64_t     code;
    float       lat, lon;
    const char* note;
  } cases[] = {
      {0, 47.0f, 8.0f, "south-west corner"},
      {99999999, 48.0f, 9.0f, "north-east corner"},
      {10000, 47.0f + step, 8.0f, "one step north"},
      {-1, 47.0f, 9.0f, "-1 reads as 9999: south-east corner"},
      {-20000, 47.0f - step, 8.0f, "one step south of the tile"},
      {2147483648ll, 47.0f + (float)(214748.0 / 9999.0), 8.0f + (float)(3648.0 / 9999.0),
       "2^31, the magnitude of a chain end -2^31"},
  };
  for (const Case& c : cases) {
    float lat = -1, lon = -1;
    code_to_lat_lon64(c.code, lat, lon, 47.0f, 8.0f);
    EXPECT_EQ(lat, c.lat) << c.note;
    EXPECT_EQ(lon, c.lon) << c.note;
    if (c.code >= INT32_MIN && c.code <= INT32_MAX) {
      code_to_lat_lon((int32_t)c.code, lat, lon, 47.0f, 8.0f);
      EXPECT_EQ(lat, c.lat) << c.note;
    }
  }
}

TEST(ENVCodes, CheckNanLimits) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float v;
    int   bad;
  } cases[] = {{1.0e10f, 1}, {-1.0e10f, 1}, {inf, 1},    {-inf, 1}, {std::nanf(""), 1},
               {9.9e9f, 0},  {0.0f, 0},     {std::numeric_limits<float>::denorm_min(), 0}};
  for (const Case& c : cases) EXPECT_EQ(check_nan(c.v), c.bad) << c.v;
  EXPECT_EQ(intmin2(-3, 2), -3);
  EXPECT_EQ(intmin2(7, 7), 7);
}

TEST(ENVCodes, TextureCodes) {
  struct Case {
    int32_t     code;
    int         land_use, rotation, col, row, tiles, body;
    const char* note;
  } cases[] = {
      {3000047, 47, 0, 0, 0, 3, 3, "land use 47, body 3"},
      {123401015, 1015, 4, 1, 2, 3, 0, "custom texture 15, rotation 4, 4 x 4 tiles at column 1 row 2"},
      {100015, 15, 1, 0, 0, 0, 0, "rotation 1"},
      {399999, 99999, 3, 0, 0, 0, 0, "rotation 3, land use past 1000 clears the body"},
  };
  for (const Case& c : cases) {
    const ENV_TexCode t = ENV_decode_texture_code(c.code);
    EXPECT_EQ(t.land_use, (uint16_t)c.land_use) << c.note;
    EXPECT_EQ(t.rotation, c.rotation) << c.note;
    EXPECT_EQ(t.col, c.col) << c.note;
    EXPECT_EQ(t.row, c.row) << c.note;
    EXPECT_EQ(t.tiles, c.tiles) << c.note;
    EXPECT_EQ(t.body, c.body) << c.note;
  }
  // The body code keeps 8 bits: 9 9 9 -> 999 mod 256 = 231.
  EXPECT_EQ(ENV_decode_texture_code(999000047).body, 231);
}

// ---------------------------------------------------------------------------
// Tiles read from a package
// ---------------------------------------------------------------------------

class ENVTile : public DSFPackage {
protected:
  int32_t saved_flat = 0, saved_rev = 0;
  void    SetUp() override {
    DSFPackage::SetUp();
    set_unit_factors();
    set_planet_specs(0);
    saved_flat        = stg.flat_airports;
    saved_rev         = rev_inf_bin;
    stg.flat_airports = 0;
    env.lat_sou       = 46;
    env.lon_wes       = 7;
    reset_land_use();
    // The land uses of these tiles (1 on Mars, recoded to 80-83 on Earth).
    env_test_content(app, {1, 4, 47, 80, 81, 82, 83});
    handle_edge(0, 0, nullptr, nullptr, 0);
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) clear_degree(&xdeg[i][j]);
    handle_edge(0, 0, nullptr, nullptr, 0);
    handle_airport(nullptr, 2);
    vec_apt.clear();
    apt_lcl_max = -1;
    reset_land_use();
    stg.flat_airports = saved_flat;
    rev_inf_bin       = saved_rev;
    set_planet_specs(0);
    env.lat_sou = env.lon_wes = 0;
    DSFPackage::TearDown();
  }
  static void reset_land_use() {
    landuse_path.clear();
    landuse_rank.clear();
    land_use_inited = 0;
  }
  static ENVW_Tile flat(int lat, int lon, double ele_m, int land_use = 4, int planet = 0) {
    ENVW_Tile t;
    t.lat = lat, t.lon = lon, t.planet = planet;
    ENVW_FlatGrid(t, ele_m, land_use);
    return t;
  }
  std::string rel(const ENVW_Tile& t) const { return ENVW_TileRelPath(t.planet, t.lat, t.lon); }
  int         load(const ENVW_Tile& t, int lat_index = 0, int lon_index = 0) {
    put(rel(t), ENVW_Write(t));
    // As the region loader does: the entry is emptied before its tile is read.
    clear_degree(&xdeg[lon_index][lat_index]);
    return read_ENV_file(t.lat, lat_index, t.lon, lon_index, package());
  }
  // The local position of a vertex as the reader places it, from its code
  // (edges snapped) and elevation.
  static void expected_xyz(int planet, int i, int j, int32_t code, double ele_m, int lat, int lon, float out[3]) {
    float la, lo;
    code_to_lat_lon(code, la, lo, (float)lat, (float)lon);
    if (i == 0) lo = (float)lon;
    if (i == file_imax[planet]) lo = (float)lon + 1.0f;
    if (j == 0) la = (float)lat;
    if (j == file_jmax[planet]) la = (float)lat + 1.0f;
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, la, lo, ele_m);
    out[0] = (float)x, out[1] = (float)y, out[2] = (float)z;
  }
};

TEST_F(ENVTile, PathsByPlanet) {
  struct Case {
    int         planet, lat, lon;
    const char* rel;
  } cases[] = {
      {0, 42, -76, "Earth nav data/+40-080/+42-076.env"},
      {0, 36, -118, "Earth nav data/+30-120/+36-118.env"},
      {1, -3, 4, "Mars nav data/-10+000/-03+004.env"},
  };
  for (const Case& c : cases) {
    env.planet = c.planet;
    EXPECT_EQ(ENVW_TileRelPath(c.planet, c.lat, c.lon), c.rel);
    std::string want = pkg_file(c.rel);
    EXPECT_EQ(ENV_tile_path(c.lat, c.lon, package()), want) << c.rel;
  }
}

// The three headers load and build layers; no file, version 700 and the
// letter 'x' give 0 with no alert and leave the tile's entry as it was.
TEST_F(ENVTile, HeadersAndRefusals) {
  struct Case {
    char        letter;
    int32_t     version;
    const char* bytes;  // the first five, as written
    int         result;
  } cases[] = {
      {'i', 650, "\x69\x8A\x02\x00\x00", 1},
      {'a', 650, "\x61\x00\x00\x02\x8A", 1},
      {'a', 61, "\x61\x00\x00\x00\x3D", 1},
      {'i', 631, "\x69\x77\x02\x00\x00", 1},
      {'i', 700, "\x69\xBC\x02\x00\x00", 0},
      {'x', 650, "\x78\x8A\x02\x00\x00", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    SCOPED_TRACE(c.letter);
    ENVW_Tile t = flat(47, 8, 500);
    t.letter = c.letter, t.version = c.version;
    const std::string bytes = ENVW_Write(t);
    EXPECT_EQ(bytes.substr(0, 5), std::string(c.bytes, 5));
    clear_degree(&xdeg[0][0]);
    xdeg[0][0].tex_layers.emplace_back();
    xer_log.emplace();
    put(rel(t), ENVW_Write(t));
    EXPECT_EQ(read_ENV_file(t.lat, 0, t.lon, 0, package()), c.result);
    EXPECT_EQ(log(), "");
    // A refused file leaves the entry as it was; a read one adds its layers.
    if (c.result) EXPECT_GT(xdeg[0][0].tex_layers.size(), 1u);
    else EXPECT_EQ(xdeg[0][0].tex_layers.size(), 1u);
    if (c.result) EXPECT_EQ(rev_inf_bin, c.letter == 'a' ? 1 : 0);
  }
  std::filesystem::remove_all(app.path() + "Custom Scenery/pkg/Earth nav data");
  EXPECT_EQ(read_ENV_file(47, 0, 8, 0, package()), 0);
  EXPECT_EQ(log(), "");
}

// Offsets are int32: a file of 2^31 bytes (sparse, nothing written) is no
// tile, with one line in "Error.out".
TEST_F(ENVTile, FileOfTwoGigabytesIsRefused) {
  put(rel(flat(47, 8, 0)), "");
  const std::string path = pkg_file(rel(flat(47, 8, 0)));
  const int         fd   = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 1ll << 31), 0);
  ::close(fd);
  EXPECT_EQ(read_ENV_file(47, 0, 8, 0, package()), 0);
  const std::string l = log();
  EXPECT_EQ(std::count(l.begin(), l.end(), '\n'), 1) << l;
  EXPECT_NE(l.find("ENV load: "), std::string::npos) << l;
  std::filesystem::remove(path);
}

// Elevation bytes, texture codes and position codes of single vertices.
TEST_F(ENVTile, VertexValues) {
  ENVW_Tile t = flat(47, 8, 0, 4);
  struct Case {
    int         i, j;
    uint16_t    elev;
    int32_t     texture;
    double      ele_m;
    uint16_t    land_use;
    uint8_t     body;
    const char* note;
  } cases[] = {
      {5, 5, 0x2710, 3000047, 0, 47, 3, "27 10: 0 m; land use 47, body 3"},
      {6, 5, 0x0000, 123401015, -10000, 1015, 0, "00 00: -10000 m; custom texture 15"},
      {7, 5, 0xFFFF, 4, 55535, 4, 0, "FF FF: 55535 m"},
  };
  for (const Case& c : cases) {
    ENVW_Vertex& v = ENVW_At(t, c.i, c.j);
    v.elev = c.elev, v.texture = c.texture;
  }
  ENVW_At(t, 0, 3).code = -20000;  // one step south of the tile, in the column that never unfolds: accepted
  for (char letter : {'i', 'a'}) {
    SCOPED_TRACE(letter);
    t.letter = letter;
    ASSERT_EQ(load(t), 1);
    for (const Case& c : cases) {
      float want[3];
      expected_xyz(0, c.i, c.j, ENVW_GridCode(0, c.i, c.j), c.ele_m, 47, 8, want);
      EXPECT_EQ(plane_xyz7[c.i][c.j][1], want[1]) << c.note;
      EXPECT_EQ(land_use7[c.i][c.j], c.land_use) << c.note;
      EXPECT_EQ(ter_body_id7[c.i][c.j], c.body) << c.note;
    }
    float want[3];
    expected_xyz(0, 0, 3, -20000, 0, 47, 8, want);
    EXPECT_EQ(plane_xyz7[0][3][2], want[2]);
  }
}

// A grid the file cuts short reads as the scanners give it: past the end a
// 4-byte value is 0 and the cursor stays. Cut 3 bytes into the last
// record's texture code, the last vertex keeps its position and elevation
// but reads texture code 0 (body 0); one byte more and the grid is whole.
// On Mars: nothing is read after the grid.
TEST_F(ENVTile, GridCutShortInItsLastRecord) {
  env.planet = 1;
  set_planet_specs(1);
  env.lat_sou = -4;
  env.lon_wes = 3;
  env_test_content(app, {0});  // what texture code 0 names
  ENVW_Tile t = flat(-3, 4, 100, 1, 1);
  for (int i : {63, 64}) ENVW_At(t, i, 64).texture = 3000001;  // body 3
  const int grid_end = ENV_HEADER_BYTES + 65 * 65 * ENV_VERTEX_BYTES;
  const struct Case {
    int         cut;  // bytes kept
    uint8_t     last_body;
    const char* note;
  } cases[] = {
      {grid_end - 1, 0, "texture code 3 bytes short: read as 0"},
      {grid_end, 3, "the grid whole, nothing after it"},
  };
  for (char letter : {'i', 'a'})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << letter << ": " << c.note);
      t.letter = letter;
      put(rel(t), ENVW_Write(t).substr(0, (size_t)c.cut));
      clear_degree(&xdeg[0][0]);
      ASSERT_EQ(read_ENV_file(-3, 0, 4, 0, package()), 1);
      EXPECT_EQ(ter_body_id7[63][64], 3);
      EXPECT_EQ(ter_body_id7[64][64], c.last_body);
      float want[3];
      expected_xyz(1, 64, 64, ENVW_GridCode(1, 64, 64), 100, -3, 4, want);
      EXPECT_EQ(plane_xyz7[64][64][1], want[1]);
    }
}

// On the equator: near 47 N a float cannot tell 0.0010001 degrees south of
// the edge from the bound 0.001 (its step there is 0.0000038).
TEST_F(ENVTile, VertexOutsideTheTileIsFatal) {
  env.lat_sou = -1;
  ENVW_Tile t = flat(0, 8, 0);
  ENVW_At(t, 3, 3).code = -110000;  // ten steps south: 0.0010001 degrees
  put(rel(t), ENVW_Write(t));
  const AlertRecord a = expect_fatal_alert([&] { read_ENV_file(0, 0, 8, 0, package()); });
  EXPECT_EQ(a.l1, "Terrain lat/lon out of range!");
  EXPECT_EQ(a.l2, pkg_file(rel(t)));
  EXPECT_STREQ(a.file, "io_env");
  EXPECT_EQ(a.line, 512);
}

// ---------------------------------------------------------------------------
// The land-use table
// ---------------------------------------------------------------------------

TEST_F(ENVTile, LandUseTable) {
  const std::vector<ENVW_LandUse>& k = ENVW_LandUses();
  ASSERT_EQ(k.size(), 80u);
  for (int code : {0, 1, 14, 15, 80, 81, 82, 83, 97}) {
    bool found = false;
    for (const ENVW_LandUse& e : k) found = found || e.code == code;
    EXPECT_TRUE(found) << code;
  }
  ASSERT_EQ(load(flat(47, 8, 0)), 1);
  EXPECT_EQ(land_use_inited, 1);
  EXPECT_EQ(landuse_path.size(), 80u);
  EXPECT_EQ(landuse_path[14], "terrain:chaparral0_000");
  EXPECT_EQ(landuse_rank[14], 14);
  EXPECT_EQ(landuse_rank[97], 79);
  EXPECT_EQ(landuse_path[97], "terrain:tidal_flat0_000");

  // Read once a run: a broken file read later changes nothing.
  app.write("Resources/bitmaps/terrain/land_use.txt", ENVW_LandUseTextWithCode(3, 98));
  ASSERT_EQ(load(flat(47, 8, 0)), 1);
  EXPECT_EQ(landuse_rank[3], 3);

  // Code 97 given twice keeps its first entry; 98 and a missing file end
  // the program.
  struct Case {
    int         entry, code, line;
    const char* l1;
  } cases[] = {
      {0, 97, 0, nullptr},
      {5, 98, 489, "Invalid land-use!"},
      {5, -1, 489, "Invalid land-use!"},
      {0, 0, 480, "Could not open the land_use7 file!"},
  };
  for (const Case& c : cases) {
    reset_land_use();
    const std::string path = app.path() + "Resources/bitmaps/terrain/land_use.txt";
    if (c.line == 480) std::filesystem::remove(path);
    else app.write("Resources/bitmaps/terrain/land_use.txt", ENVW_LandUseTextWithCode(c.entry, c.code));
    if (!c.l1) {
      ENV_read_land_use();
      EXPECT_EQ(landuse_rank[97], 0);
      EXPECT_EQ(landuse_path[97], "terrain:bare_soil0_000");
      continue;
    }
    const AlertRecord a = expect_fatal_alert([&] { ENV_read_land_use(); });
    EXPECT_EQ(a.l1, c.l1);
    EXPECT_EQ(a.l4, path);
    EXPECT_EQ(a.line, c.line);
    EXPECT_STREQ(a.file, "io_env");
  }
}

// ---------------------------------------------------------------------------
// The section decoder
// ---------------------------------------------------------------------------

struct Decoded {
  ENV_Sections s;
  int          pos = 0, end = 0;
};
Decoded decode(const ENVW_Tile& t) {
  static std::string bytes;
  bytes = ENVW_Write(t);
  Decoded       d;
  const int32_t saved = rev_inf_bin;
  rev_inf_bin         = t.letter == 'a';
  d.pos       = ENV_HEADER_BYTES + ENV_VERTEX_BYTES * (int)t.grid.size();
  d.end       = (int)bytes.size();
  ENV_decode_sections((const unsigned char*)bytes.data(), d.pos, d.end, t.version, (float)t.lat, (float)t.lon, d.s);
  rev_inf_bin = saved;
  return d;
}

TEST(ENVSections, EveryFormByVersionAndOrder) {
  ENVW_Tile t;
  t.lat = 47, t.lon = 8;
  ENVW_FlatGrid(t, 0, 4);
  t.objects = {{2, 47.5f, 8.5f, 90.0f, ""}, {8, 47.25f, 8.75f, 45.0f, "hangar"}, {7, 47.1f, 8.1f, 0.0f, ""}};
  t.lines[0] = {10000, -20002};
  t.lines[3] = {99999999, INT32_MIN};
  t.floats   = {{47.2f, 8.2f, 'o'}, {47.3f, 8.3f, 'e'}};
  t.lines[5] = {5, -6};
  t.tex_names = {"town", "UnTitled", "", "untitled", "Lake"};
  for (int version : {650, 631, 61})
    for (char letter : {'i', 'a'}) {
      SCOPED_TRACE(version);
      SCOPED_TRACE(letter);
      t.version = version, t.letter = letter;
      const Decoded d = decode(t);
      EXPECT_EQ(d.pos, d.end);
      ASSERT_EQ(d.s.objects.size(), 3u);
      EXPECT_EQ(d.s.objects[1].name, "hangar");
      EXPECT_EQ(d.s.objects[1].psi, 45.0f);
      EXPECT_EQ(d.s.objects[2].type, 7);
      EXPECT_EQ(d.s.line_count, ENV_line_sections(version));
      ASSERT_EQ(d.s.lines[0].size(), 2u);
      EXPECT_TRUE(d.s.lines[0][1].last);
      EXPECT_EQ(d.s.lines[0][1].code, 20002);
      ASSERT_EQ(d.s.lines[3].size(), 2u);
      EXPECT_EQ(d.s.lines[3][0].lat, 48.0f);
      EXPECT_EQ(d.s.lines[3][1].code, 2147483648ll);  // -2^31 taken in 64 bits
      EXPECT_GT(d.s.lines[3][1].lat, 49.0f);          // outside the tile
      EXPECT_EQ(d.s.lines[4].size(), version == 61 ? 0u : 2u);
      if (version != 61) {
        EXPECT_EQ(d.s.lines[4][1].lat, 47.3f);
        EXPECT_TRUE(d.s.lines[4][1].last);
      }
      EXPECT_EQ(d.s.lines[5].size(), version == 650 ? 2u : 0u);
      EXPECT_EQ(d.s.tex_names[0], "town");
      EXPECT_EQ(d.s.tex_names[1], "");
      EXPECT_EQ(d.s.tex_names[3], "");
      EXPECT_EQ(d.s.tex_names[4], "Lake");
    }
}

TEST(ENVSections, FilesCutShortOrUnterminated) {
  ENVW_Tile t;
  t.lat = 47, t.lon = 8;
  ENVW_FlatGrid(t, 0, 4);
  t.objects   = {{2, 47.5f, 8.5f, 0.0f, ""}};
  t.lines[1]  = {1, 2, -3};
  t.tex_names = {"a", "b", std::string(150, 'n')};
  const int grid_end = ENV_HEADER_BYTES + ENV_VERTEX_BYTES * (int)t.grid.size();

  // A name of 150 bytes without a NUL is taken whole.
  Decoded d = decode(t);
  EXPECT_EQ(d.s.tex_names[2], std::string(149, 'n'));  // the writer keeps a NUL unless told
  ENVW_Object o{8, 47.5f, 8.5f, 0.0f, std::string(150, 'q'), true};
  t.objects.push_back(o);
  d = decode(t);
  ASSERT_EQ(d.s.objects.size(), 2u);
  EXPECT_EQ(d.s.objects[1].name, std::string(150, 'q'));

  // Without terminators every loop ends at the end of the file.
  t.no_terminators = true;
  d                = decode(t);
  EXPECT_EQ(d.pos, d.end);
  t.no_terminators = false;

  // Cut inside the table: that field and every later one empty. Cut inside
  // an object's name: the name is what is left. Cut 1-3 bytes into the
  // first object: no object, and the float section's points read as zeros
  // up to the end.
  const int full = (int)ENVW_Write(t).size();
  t.cut_to_bytes = full - 500 * 150 + 150 + 20;
  d              = decode(t);
  EXPECT_EQ(d.s.tex_names[0], "a");
  EXPECT_EQ(d.s.tex_names[1], "");
  const int name_at = grid_end + 16 + 16;  // second object's name field
  t.cut_to_bytes    = name_at + 10;
  d                 = decode(t);
  ASSERT_EQ(d.s.objects.size(), 2u);
  EXPECT_EQ(d.s.objects[1].name, std::string(10, 'q'));
  EXPECT_EQ(d.pos, d.end);
  for (int extra : {1, 2, 3}) {
    t.cut_to_bytes = grid_end + extra;
    d              = decode(t);
    EXPECT_TRUE(d.s.objects.empty());
    EXPECT_TRUE(d.s.lines[0].empty());
    EXPECT_EQ(d.pos, d.end);
  }
}

// A Mars tile reads 65 x 65 vertices and stops; Earth sections after its
// grid change nothing, and no land use is recoded.
TEST_F(ENVTile, MarsReadsItsGridOnly) {
  env.planet = 1;
  set_planet_specs(1);
  env.lat_sou = -4;
  env.lon_wes = 3;
  ENVW_Tile t = flat(-3, 4, 100, 1, 1);
  ENVW_At(t, 10, 10).elev = ENVW_Elevation(250);
  ASSERT_EQ(t.grid.size(), 65u * 65u);
  ASSERT_EQ(load(t), 1);
  std::vector<float>    xyz(&plane_xyz7[0][0][0], &plane_xyz7[0][0][0] + 65 * ENV_GRID_J * 3);
  std::vector<uint16_t> lu(&land_use7[0][0], &land_use7[0][0] + 65 * ENV_GRID_J);
  t.write_sections = true;
  t.objects        = {{2, -2.5f, 4.5f, 0, ""}};
  t.lines[0]       = {1, -2};
  ASSERT_EQ(load(t), 1);
  for (int i = 0; i <= 64; ++i)
    for (int j = 0; j <= 64; ++j) {
      ASSERT_EQ(std::memcmp(plane_xyz7[i][j], &xyz[(i * ENV_GRID_J + j) * 3], 12), 0) << i << "," << j;
      ASSERT_EQ(land_use7[i][j], 1) << i << "," << j;
    }
  float want[3];
  expected_xyz(1, 10, 10, ENVW_GridCode(1, 10, 10), 250, -3, 4, want);
  EXPECT_EQ(plane_xyz7[10][10][1], want[1]);
  expected_xyz(1, 64, 64, ENVW_GridCode(1, 64, 64), 100, -3, 4, want);
  EXPECT_EQ(plane_xyz7[64][64][0], want[0]);

  // The lookup never reads past 64: everything beyond is NaN.
  for (int i = 0; i < ENV_GRID_I; ++i)
    for (int j = 0; j < ENV_GRID_J; ++j)
      if (i > 64 || j > 64) plane_xyz7[i][j][0] = plane_xyz7[i][j][1] = plane_xyz7[i][j][2] = std::nanf("");
  int ci = 100, cj = 100;
  for (float fx : {-0.1f, 0.3f, 0.99f, 1.2f})
    for (float fz : {-0.1f, 0.5f, 1.1f}) {
      const float x = plane_xyz7[0][0][0] + fx * (plane_xyz7[64][0][0] - plane_xyz7[0][0][0]);
      const float z = plane_xyz7[0][0][2] + fz * (plane_xyz7[0][64][2] - plane_xyz7[0][0][2]);
      const float y = find_local_y(x, z, ci, cj);
      EXPECT_TRUE(std::isfinite(y)) << fx << " " << fz;
      EXPECT_LE(ci, 63);
      EXPECT_LE(cj, 63);
    }
}

// ---------------------------------------------------------------------------
// Grid height lookup on grids laid by hand
// ---------------------------------------------------------------------------

// A regular lattice of 100 m: x = 100 i, z = -100 j, height from 'h'.
template <class H> void lay_lattice(H h) {
  for (int i = 0; i < ENV_GRID_I; ++i)
    for (int j = 0; j < ENV_GRID_J; ++j) {
      const float x = 100.0f * i, z = -100.0f * j;
      plane_xyz7[i][j][0] = x, plane_xyz7[i][j][1] = h(x, z), plane_xyz7[i][j][2] = z;
    }
}
float bumpy(float x, float z) { return 200.0f + 0.00001f * x * x + 0.00002f * z * z + 0.01f * x; }

// The height at (x, z) of the plane through three vertices, by Cramer's
// rule on their differences (independent of the lookup's own form).
double plane_at(const float* a, const float* b, const float* c, double x, double z) {
  const double ux = b[0] - a[0], uz = b[2] - a[2], vx = c[0] - a[0], vz = c[2] - a[2];
  const double det = ux * vz - vx * uz;
  const double s = ((x - a[0]) * vz - (z - a[2]) * vx) / det, t = (ux * (z - a[2]) - uz * (x - a[0])) / det;
  return a[1] + s * (b[1] - a[1]) + t * (c[1] - a[1]);
}

class ENVLookup : public ::testing::Test {
protected:
  int32_t saved_planet = 0;
  void    SetUp() override { saved_planet = env.planet, env.planet = 0; }
  void    TearDown() override { env.planet = saved_planet; }
};

TEST_F(ENVLookup, CachedCellDiagonalAndClamp) {
  lay_lattice(bumpy);
  struct Case {
    float       x, z;
    int         i, j;          // the cache passed
    int         i_out, j_out;  // written back
    uint64_t    max_tests;
    const char* note;
  } cases[] = {
      {520, -530, 5, 5, 5, 5, 3, "inside the first triangle: three edge tests"},
      {580, -580, 5, 5, 5, 5, 6, "inside the second: at most six"},
      {550, -550, 5, 5, 5, 5, 3, "on the diagonal: the first triangle"},
      {20, -19930, -5, 1000, 0, 199, 3, "(-5, 1000) held to (0, 199) first"},
  };
  for (const Case& c : cases) {
    int            i = c.i, j = c.j;
    const uint64_t before = find_local_y_edge_tests;
    const float    y      = find_local_y(c.x, c.z, i, j);
    EXPECT_LE(find_local_y_edge_tests - before, c.max_tests) << c.note;
    EXPECT_EQ(i, c.i_out) << c.note;
    EXPECT_EQ(j, c.j_out) << c.note;
    const int ci = c.i_out, cj = c.j_out;
    const bool second = (c.x - 100.0f * ci) + (-c.z - 100.0f * cj) > 100.0f;
    const double want = second ? plane_at(plane_xyz7[ci + 1][cj + 1], plane_xyz7[ci][cj + 1], plane_xyz7[ci + 1][cj], c.x, c.z)
                               : plane_at(plane_xyz7[ci][cj], plane_xyz7[ci + 1][cj], plane_xyz7[ci][cj + 1], c.x, c.z);
    EXPECT_NEAR(y, want, 1e-3) << c.note;
  }
}

// 50 m past each edge, beside a border cell (off its diagonal's line): the border
// triangle's plane, extended; the cell comes back as that border cell.
TEST_F(ENVLookup, PastEachEdgeTheBorderPlane) {
  lay_lattice(bumpy);
  struct Case {
    float       x, z;
    int         ci, cj;
    bool        second;
    const char* note;
  } cases[] = {
      {-50, -7080, 0, 70, false, "west"},
      {3080, 50, 30, 0, false, "south"},
      {15050, -7080, 149, 70, true, "east"},
      {3080, -20050, 30, 199, true, "north"},
  };
  for (const Case& c : cases) {
    for (int start : {0, 1}) {
      int         i = start ? 75 : 0, j = start ? 100 : 0;
      const float y = find_local_y(c.x, c.z, i, j);
      const int   a = c.ci, b = c.cj;
      const double want = c.second ? plane_at(plane_xyz7[a + 1][b + 1], plane_xyz7[a][b + 1], plane_xyz7[a + 1][b], c.x, c.z)
                                   : plane_at(plane_xyz7[a][b], plane_xyz7[a + 1][b], plane_xyz7[a][b + 1], c.x, c.z);
      EXPECT_NEAR(y, want, 1e-3) << c.note;
      EXPECT_EQ(i, c.ci) << c.note;
      EXPECT_EQ(j, c.cj) << c.note;
    }
  }
}

// Vertex [6][5] moved onto the line through [5][5] and [5][6]: the first
// triangle of cell (5, 5) has no area. A point on that line answers its
// first vertex's height and leaves the cache as given.
TEST_F(ENVLookup, CollinearTriangleGivesItsFirstVertex) {
  lay_lattice(bumpy);
  plane_xyz7[6][5][0] = 500.0f, plane_xyz7[6][5][2] = -700.0f;
  int         i = 5, j = 5;
  const float y = find_local_y(500.0f, -550.0f, i, j);
  EXPECT_EQ(y, plane_xyz7[5][5][1]);
  EXPECT_EQ(i, 5);
  EXPECT_EQ(j, 5);
}

TEST_F(ENVLookup, NanHeightIsFatal) {
  lay_lattice(bumpy);
  int               i = 0, j = 0;
  const AlertRecord a = expect_fatal_alert([&] { find_local_y(std::nanf(""), -500.0f, i, j); });
  EXPECT_EQ(a.l1, "Nan value!");
  EXPECT_EQ(a.line, 207);
  EXPECT_STREQ(a.file, "io_env");
}

// A crafted grid whose x does not grow along i (every column alike) cannot
// send the walk round for ever.
TEST_F(ENVLookup, GridThatDoesNotGrowEndsItsWalk) {
  for (int i = 0; i < ENV_GRID_I; ++i)
    for (int j = 0; j < ENV_GRID_J; ++j) {
      plane_xyz7[i][j][0] = (i % 2) ? 100.0f : -100.0f;
      plane_xyz7[i][j][1] = 5.0f;
      plane_xyz7[i][j][2] = (j % 2) ? 100.0f : -100.0f;
    }
  int i = 70, j = 70;
  EXPECT_EQ(find_local_y(0.0f, 0.0f, i, j), 5.0f);
}

// ---------------------------------------------------------------------------
// The grid of a writer-made tile
// ---------------------------------------------------------------------------

// Random points of a rolling writer-made tile against a search of every
// triangle: within 1 mm, with the cache carried from point to point.
TEST_F(ENVTile, LookupMatchesBruteForce) {
  ENVW_Tile t = flat(47, 8, 0);
  for (int j = 0; j <= 200; ++j)
    for (int i = 0; i <= 150; ++i)
      ENVW_At(t, i, j).elev = ENVW_Elevation(800 + 300 * std::sin(i * 0.11) * std::cos(j * 0.07) + 3 * ((i * 7 + j * 13) % 11));
  ASSERT_EQ(load(t), 1);
  std::mt19937                          rng(126);
  std::uniform_real_distribution<float> fi(0.5f, 149.5f), fj(0.5f, 199.5f);
  int                                   ci = 0, cj = 0;
  const int                             n  = 300 / TEST_SANITIZED_SHARE;
  for (int k = 0; k < n; ++k) {
    const float a = fi(rng), b = fj(rng);
    const int   i0 = (int)a, j0 = (int)b;
    // A point inside cell (i0, j0) by bilinear weights of its corners.
    const float u = a - i0, v = b - j0;
    float       x = 0, z = 0;
    for (int di : {0, 1})
      for (int dj : {0, 1}) {
        const float w = (di ? u : 1 - u) * (dj ? v : 1 - v);
        x += w * plane_xyz7[i0 + di][j0 + dj][0];
        z += w * plane_xyz7[i0 + di][j0 + dj][2];
      }
    double want = std::nan("");
    for (int i = 0; i < 150 && std::isnan(want); ++i)
      for (int j = 0; j < 200 && std::isnan(want); ++j)
        for (int s = 0; s < 2 && std::isnan(want); ++s) {
          const float* A = s ? plane_xyz7[i + 1][j + 1] : plane_xyz7[i][j];
          const float* B = s ? plane_xyz7[i][j + 1] : plane_xyz7[i + 1][j];
          const float* C = s ? plane_xyz7[i + 1][j] : plane_xyz7[i][j + 1];
          const double ux = B[0] - A[0], uz = B[2] - A[2], vx = C[0] - A[0], vz = C[2] - A[2];
          const double det = ux * vz - vx * uz;
          const double p = ((x - A[0]) * vz - (z - A[2]) * vx) / det, q = (ux * (z - A[2]) - uz * (x - A[0])) / det;
          if (p >= -1e-9 && q >= -1e-9 && p + q <= 1 + 1e-9) want = A[1] + p * (B[1] - A[1]) + q * (C[1] - A[1]);
        }
    ASSERT_FALSE(std::isnan(want)) << k;
    EXPECT_NEAR(find_local_y(x, z, ci, cj), want, 1e-3) << k;
  }
}

// West and east columns at exactly W and W + 1, south and north rows at S
// and S + 1, whatever the codes say; a regular grid does not unfold.
TEST_F(ENVTile, EdgesSnapAndRegularGridStays) {
  ENVW_Tile t = flat(47, 8, 300);
  for (int j = 0; j <= 200; ++j) ENVW_At(t, 0, j).code += 5, ENVW_At(t, 150, j).code -= 5;
  for (int i = 0; i <= 150; ++i) ENVW_At(t, i, 0).code += 50000, ENVW_At(t, i, 200).code -= 50000;
  ASSERT_EQ(load(t), 1);
  for (int j = 0; j <= 200; ++j)
    for (int i = 0; i <= 150; ++i) {
      float want[3];
      expected_xyz(0, i, j, ENVW_At(t, i, j).code, 300, 47, 8, want);
      ASSERT_EQ(std::memcmp(plane_xyz7[i][j], want, 12), 0) << i << "," << j;
    }
  double lat, lon, ele;
  xdob_latlonel_with_xyz(&lat, &lon, &ele, plane_xyz7[0][77][0], plane_xyz7[0][77][1], plane_xyz7[0][77][2]);
  EXPECT_NEAR(lon, 8.0, 1e-6);
}

// Vertex [5][5] of a 100 m lattice at (430, -430): west of its south
// neighbour (500, -400), south of its west neighbour (400, -500) and on the
// folded side of the line between them (x - z = 900 there, 860 here). It
// moves by (+10, -10) until x - z reaches 900: to (460, -460).
TEST_F(ENVTile, FoldedVertexMovesInTenMetreSteps) {
  lay_lattice([](float, float) { return 0.0f; });
  plane_xyz7[5][5][0] = 430.0f, plane_xyz7[5][5][2] = -430.0f;
  plane_xyz7[9][9][0] = 970.0f, plane_xyz7[9][9][2] = -970.0f;  // the mirror case, east and north: to (940, -940)
  ENV_unfold_grid();
  EXPECT_EQ(plane_xyz7[5][5][0], 460.0f);
  EXPECT_EQ(plane_xyz7[5][5][2], -460.0f);
  EXPECT_EQ(plane_xyz7[9][9][0], 940.0f);
  EXPECT_EQ(plane_xyz7[9][9][2], -940.0f);
  EXPECT_EQ(plane_xyz7[6][6][0], 600.0f);
  // Rows and columns 0 and past 148 / 198 never move.
  plane_xyz7[0][5][0] = -30.0f;
  ENV_unfold_grid();
  EXPECT_EQ(plane_xyz7[0][5][0], -30.0f);
}

TEST_F(ENVTile, WaterCodes) {
  for (auto& col : land_use7)
    for (uint16_t& v : col) v = 4;
  struct Case {
    int         i, j;
    bool        water_round;  // the eight vertices two steps away are water
    uint16_t    want;
    const char* note;
  } cases[] = {
      {20, 41, false, 82, "the 10-step lattice"},
      {16, 8, false, 83, "the 8-step lattice"},
      {25, 45, true, 81, "water all round"},
      {25, 55, false, 80, "land two steps away"},
      {0, 5, true, 81, "at the west border, clamped"},
      {31, 42, true, 82, "all round on the 10-step lattice: 82 wins"},
  };
  for (const Case& c : cases) {
    land_use7[c.i][c.j] = ENV_LU_WATER;
    if (c.water_round)
      for (int di : {-2, 0, 2})
        for (int dj : {-2, 0, 2}) {
          const int a = intlim(c.i + di, 0, 150), b = intlim(c.j + dj, 0, 200);
          if (a != c.i || b != c.j) land_use7[a][b] = 85;
        }
  }
  ENV_water_codes();
  for (const Case& c : cases) EXPECT_EQ(land_use7[c.i][c.j], c.want) << c.note;
  EXPECT_EQ(land_use7[50][50], 4);
  land_use7[7][199] = 33, land_use7[7][200] = 1;
  ENV_copy_top_land_use();
  EXPECT_EQ(land_use7[7][200], 33);
}

TEST_F(ENVTile, NormalsOfFlatAndSlopedGrids) {
  lay_lattice([](float, float) { return 250.0f; });
  ENV_grid_normals(0, 0);
  for (int i = 0; i <= 150; ++i)
    for (int j = 0; j <= 200; ++j) {
      ASSERT_EQ(plane_nrm7[i][j][0], 0.0f);
      ASSERT_EQ(plane_nrm7[i][j][1], 1.0f);
      ASSERT_EQ(plane_nrm7[i][j][2], 0.0f);
    }
  // A slope of 1 in 10 up to the east shades as 1 in 5: n = (-0.2, 1, 0)
  // normalised.
  lay_lattice([](float x, float) { return 0.1f * x; });
  ENV_grid_normals(0, 0);
  const double len = std::sqrt(1.04);
  EXPECT_NEAR(plane_nrm7[40][40][0], -0.2 / len, 1e-6);
  EXPECT_NEAR(plane_nrm7[40][40][1], 1.0 / len, 1e-6);
  EXPECT_NEAR(plane_nrm7[0][40][0], -0.2 / len, 1e-6);  // one-sided at the border
}

// KSBD (1,159 ft = 353.26 m) in tile +34-118: with flattening on, the
// vertices in its area lie at its elevation (converted back); off, none.
TEST_F(ENVTile, FlatteningUnderKsbd) {
  env.lat_sou = 33;
  env.lon_wes = -119;
  region_add_ksbd();
  for (int flat_on : {1, 0}) {
    SCOPED_TRACE(flat_on);
    stg.flat_airports = flat_on;
    ASSERT_EQ(load(flat(34, -118, 500)), 1);
    int at_airport = 0, near = 0;
    for (int i = 0; i <= 150; ++i)
      for (int j = 0; j <= 200; ++j) {
        double lat, lon, ele;
        const float* p = plane_xyz7[i][j];
        xdob_latlonel_with_xyz(&lat, &lon, &ele, p[0], p[1], p[2]);
        if (std::fabs(ele - 353.2632) < 0.05) ++at_airport;
        else EXPECT_NEAR(ele, 500.0, 0.05) << i << "," << j;
        near += std::fabs(lon - ksbd::lon) < 0.01 && std::fabs(lat - ksbd::lat) < 0.005;
      }
    EXPECT_GT(near, 0);
    if (flat_on) EXPECT_GE(at_airport, near);
    else EXPECT_EQ(at_airport, 0);
  }
}

// A tile east of a writer-made DSF tile takes its west column from that
// tile's recorded east edge bit for bit, and one north of it its south row;
// with indexes 0, 0 nothing is matched.
TEST_F(ENVTile, SeamsWithDSFNeighbours) {
  env.lat_sou = 47;
  env.lon_wes = 8;
  const std::vector<DSFRegionPt> west = {{9.0, 47.0, 100, 0.1, 0}, {9.0, 47.5, 200, 0.2, 0}, {9.0, 48.0, 300, 0.3, 0},
                                         {8.5, 47.5, 150, 0, 0}};
  put_tile(tile_rel(47, 8), region_tile(47, 8, west, {0, 1, 3, 1, 2, 3}));
  ASSERT_EQ(read_DSF_file(47, 0, 8, 0, package()), 1);
  const std::vector<d3_struct> east = handle_edge_record(0, 0).rgt_edge_geo;
  const std::vector<d3_struct> east_n = handle_edge_record(0, 0).rgt_edge_nrm;
  const std::vector<d3_struct> top = handle_edge_record(0, 0).top_edge_geo;
  ASSERT_GE(east.size(), 3u);
  ASSERT_GE(top.size(), 1u);

  auto in = [](const float* p, const std::vector<d3_struct>& v) {
    for (const d3_struct& e : v)
      if (std::memcmp(p, e.xyz, 12) == 0) return true;
    return false;
  };
  // East neighbour (lon_index 1): every west-column vertex is a recorded one.
  ASSERT_EQ(load(flat(47, 9, 50), 0, 1), 1);
  for (int j = 0; j <= 200; ++j) {
    ASSERT_TRUE(in(plane_xyz7[0][j], east)) << j;
    ASSERT_TRUE(in(plane_nrm7[0][j], east_n)) << j;
  }
  EXPECT_FALSE(in(plane_xyz7[1][100], east));
  // North neighbour (lat_index 1): its south row on the recorded north edge.
  ASSERT_EQ(load(flat(48, 8, 50), 1, 0), 1);
  for (int i = 0; i <= 150; ++i) ASSERT_TRUE(in(plane_xyz7[i][0], top)) << i;
  // Indexes 0, 0: the tile's own vertices.
  ASSERT_EQ(load(flat(47, 9, 50), 0, 0), 1);
  for (int j = 0; j <= 200; ++j) ASSERT_FALSE(in(plane_xyz7[0][j], east)) << j;
}

// ---------------------------------------------------------------------------
// The sample tile the build writes
// ---------------------------------------------------------------------------

// The app folder's "+36-118.env": the same bytes as a fresh draw from the
// demo area's rule; read by the program's reader with the app's land-use
// table; every section the writer promises; its south row at sea level,
// where the demo area's tile +35-118 ends. A map of its land use and
// relief goes to env_sample_map.png in the build folder.
TEST_F(ENVTile, SampleTileOfTheApp) {
  const std::string app_dir = test_app_folder();
  if (app_dir.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  const std::string rel   = "Custom Scenery/Tolvik ENV Sample/" + ENVW_TileRelPath(0, 36, -118);
  const std::string bytes = test_read_file(app_dir + rel);
  ASSERT_FALSE(bytes.empty()) << rel;
  EXPECT_EQ(bytes.substr(0, 5), std::string("\x69\x8A\x02\x00\x00", 5));

  // Drawn again here, byte for byte.
  struct World {
    demo::World w;
  } sw{demo::default_world()};
  sw.w.lat_n = 38;
  std::string error;
  ASSERT_TRUE(demo::load_airports(app_dir, sw.w, &error)) << error;
  test_reset_records();
  ENVW_Tile t;
  ENVW_SampleTile(
      t,
      [](double lat, double lon, bool* wet, void* ref) {
        int          kind = demo::DRY;
        double       h    = demo::height(((World*)ref)->w, lat, lon, &kind);
        const double u    = std::fmin(std::fmax((lat - 36) * 110.95 / 12.0, 0.0), 1.0);
        if (kind != demo::LAKE) h *= u * u * (3 - 2 * u);
        *wet = kind != demo::DRY;
        return h;
      },
      &sw);
  EXPECT_TRUE(ENVW_Write(t) == bytes) << "the sample differs from a fresh draw";

  // The program's reader over the app's own table, images and library.
  set_resource_paths(app_dir.c_str());
  DSF_ScanSceneryFolder();
  env.lat_sou = 35, env.lon_wes = -119;
  const int read = read_ENV_file(36, 1, -118, 1, app_dir + "Custom Scenery:Tolvik ENV Sample:");
  clear_degree(&xdeg[1][1]);
  scenery_packages.clear(), dsf_library.clear();
  ASSERT_EQ(read, 1);
  EXPECT_EQ(landuse_path.size(), 80u);
  int water[4] = {0, 0, 0, 0}, custom = 0, fields = 0, forest = 0, town = 0;
  for (int i = 0; i <= 150; ++i)
    for (int j = 0; j <= 200; ++j) {
      const int lu = land_use7[i][j];
      if (lu >= 80 && lu <= 83) ++water[lu - 80];
      custom += lu == 1000;
      fields += lu == 4 || lu == 5 || lu == 6 || lu == 47;
      forest += lu >= 10 && lu <= 12;
      town += lu == 30 || lu == 31;
      ASSERT_NE(lu, 1) << "water is recoded";
    }
  for (int k = 0; k < 4; ++k) EXPECT_GT(water[k], 0) << 80 + k;
  EXPECT_GT(custom, 16);
  EXPECT_GT(fields, 500);
  EXPECT_GT(forest, 100);
  EXPECT_GT(town, 100);
  for (int i = 0; i <= 150; ++i) ASSERT_EQ(ENVW_At(t, i, 0).elev, 10000) << i;  // 0 m on 36 N

  // The sections.
  Decoded d = decode(t);
  EXPECT_EQ(d.pos, d.end);
  int types[10] = {};
  for (const ENV_Object& o : d.s.objects) {
    ++types[o.type >= 0 && o.type < 10 ? o.type : 9];
    EXPECT_TRUE(o.lat >= 36 && o.lat <= 37 && o.lon >= -118 && o.lon <= -117) << o.lat << " " << o.lon;
  }
  EXPECT_GE(d.s.objects.size(), 450u);
  EXPECT_LE(d.s.objects.size(), 550u);
  for (int type : {2, 3, 5, 6, 7, 8}) EXPECT_GT(types[type], 0) << type;
  int shared = 0;
  for (const ENV_Point& a : d.s.lines[1])
    for (const ENV_Point& b : d.s.lines[0]) shared += a.code == b.code;
  EXPECT_GE(shared, 6);
  for (int s = 0; s < 6; ++s) EXPECT_FALSE(d.s.lines[s].empty()) << s;
  EXPECT_EQ(d.s.tex_names[0], "env_sample_town");
  EXPECT_EQ(d.s.tex_names[1], "");

  // The map (rows from the south: the writer puts the first row at the
  // bottom): land use by colour, shaded by the reader's normals; objects as
  // black dots.
  const int          W = 151 * 4, H = 201 * 4;
  std::vector<uint8_t> px((size_t)W * H * 4, 255);
  for (int i = 0; i <= 150; ++i)
    for (int j = 0; j <= 200; ++j) {
      const int lu = land_use7[i][j];
      uint8_t   c[3];
      if (lu >= 80 && lu <= 83) c[0] = 40, c[1] = 90, c[2] = (uint8_t)(160 + 20 * (lu - 80));
      else if (lu >= 1000) c[0] = 200, c[1] = 60, c[2] = 200;
      else if (lu == 30 || lu == 31 || lu == 39) c[0] = 150, c[1] = 150, c[2] = 150;
      else if (lu >= 10 && lu <= 12) c[0] = 30, c[1] = 110, c[2] = 40;
      else if (lu == 4 || lu == 5 || lu == 6 || lu == 47) c[0] = 200, c[1] = 190, c[2] = 90;
      else if (lu == 20 || lu == 24) c[0] = 230, c[1] = 230, c[2] = 230;
      else c[0] = 150, c[1] = 140, c[2] = 100;
      const float shade = 0.55f + 0.45f * std::fmax(0.0f, 0.5f * plane_nrm7[i][j][1] - 0.5f * plane_nrm7[i][j][0]);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          uint8_t* p = &px[((size_t)(j * 4 + y) * W + (size_t)(i * 4 + x)) * 4];
          for (int k = 0; k < 3; ++k) p[k] = (uint8_t)(c[k] * shade);
          p[3] = 255;
        }
    }
  for (const ENV_Object& o : d.s.objects) {
    const int x = (int)((o.lon + 118) * 150 * 4), y = (int)((o.lat - 36) * 200 * 4);
    if (x >= 1 && x < W - 1 && y >= 1 && y < H - 1)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) std::memset(&px[((size_t)(y + dy) * W + (size_t)(x + dx)) * 4], 0, 3);
  }
  // Chains as lines: roads red, the power line orange.
  for (int s = 0; s < 6; ++s)
    for (size_t k = 0; k + 1 < d.s.lines[s].size(); ++k) {
      const ENV_Point &p = d.s.lines[s][k], &q = d.s.lines[s][k + 1];
      if (p.last) continue;
      for (int n = 0; n <= 64; ++n) {
        const float lon = p.lon + (q.lon - p.lon) * n / 64.0f, lat = p.lat + (q.lat - p.lat) * n / 64.0f;
        const int   x = (int)((lon + 118) * 150 * 4), y = (int)((lat - 36) * 200 * 4);
        if (x < 0 || x >= W || y < 0 || y >= H) continue;
        uint8_t* c = &px[((size_t)y * W + (size_t)x) * 4];
        c[0] = s == 3 ? 255 : 220, c[1] = s == 3 ? 170 : 30, c[2] = 30;
      }
    }
  EXPECT_TRUE(test_write_build_png("env_sample_map.png", W, H, px));
}

}  // namespace
