// The DSF tile reader: header checks, required atoms, properties and
// definitions, point values, passes, and the refusals of broken pools and
// scalings. Tiles are made with the DSF writer in memory.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dsf_test_support.h"

namespace {

const uint32_t HEAD = DSFW_ID("HEAD"), DEFN = DSFW_ID("DEFN"), GEOD = DSFW_ID("GEOD"), CMDS = DSFW_ID("CMDS"),
               PROP = DSFW_ID("PROP"), TERT = DSFW_ID("TERT"), OBJT = DSFW_ID("OBJT"), POLY = DSFW_ID("POLY"),
               NETW = DSFW_ID("NETW"), POOL = DSFW_ID("POOL"), SCAL = DSFW_ID("SCAL"), PO32 = DSFW_ID("PO32"),
               SC32 = DSFW_ID("SC32");

// The atoms of a minimal tile, one of them left out when 'skip' names it;
// 'geod' and 'cmds' are the contents of GEOD and CMDS.
std::string atoms_without(uint32_t skip, const std::string& geod = "", const std::string& cmds = "") {
  auto        st   = [&](uint32_t id) { return id == skip ? std::string() : DSFW_StringTable(id, {}); };
  std::string head = skip == HEAD ? "" : DSFW_Atom(HEAD, st(PROP));
  std::string defn = skip == DEFN ? "" : DSFW_Atom(DEFN, st(TERT) + st(OBJT) + st(POLY) + st(NETW));
  std::string g    = skip == GEOD ? "" : DSFW_Atom(GEOD, geod);
  std::string c    = skip == CMDS ? "" : DSFW_Atom(CMDS, cmds);
  // Stored out of order on purpose: the reader finds atoms by id.
  return c + g + defn + head;
}

std::string tile_with_geod(const std::string& geod, const std::string& cmds = "") {
  return DSFW_TileFromAtoms(atoms_without(0, geod, cmds));
}

// Objects at the points of a 3-plane pool whose planes are scaled as given.
std::string objects_tile(const std::vector<uint32_t>& raw, const std::vector<DSFW_Scaling>& scales, int points) {
  DSFW_Commands c;
  c.PoolSelect(0);
  c.ObjectRange(0, (uint16_t)points);
  return tile_with_geod(DSFW_PlanarTable(POOL, 16, points, 3, raw, {}) + DSFW_Scalings(SCAL, scales), c.bytes());
}

}  // namespace

TEST(DSFReader, RefusesTilesTooShortOrWithoutAtoms) {
  const std::string header = std::string("TOLVKDSF") + std::string("\x01\x00\x00\x00", 4);
  struct Case {
    std::string tile;
    const char* message;
  } cases[] = {
      {std::string(27, 'x'), "DSF ERROR: this file appears to not be atomic.\n"},
      {"", "DSF ERROR: this file appears to not be atomic.\n"},
      {header + std::string(16, '\0'), "DSF ERROR: this file appears to not to have any atoms.\n"},
  };
  for (const Case& c : cases) {
    DSFRecorder rec;
    std::string out;
    EXPECT_EQ(dsf_read(c.tile, nullptr, rec, &out), dsf_ErrNoAtoms);
    EXPECT_EQ(out, c.message);
    EXPECT_TRUE(rec.events.empty());
  }
}

TEST(DSFReader, ChecksTheCookieBeforeTheVersion) {
  struct Case {
    const char* cookie;
    int         version;
    int         code;
    const char* message;
  } cases[] = {
      {"TOLVKDSG", 2, dsf_ErrBadCookie, "DSF ERROR: We hit a bad cookie.  Expected: 'TOLVKDSF', got: 'TOLVKDSG'\n"},
      {"TOLVKDSF", 2, dsf_ErrBadVersion, "DSF ERROR: We hit a bad version.  Expected: 1, got: 2\n"},
      {"TOLVKDSF", 0, dsf_ErrBadVersion, "DSF ERROR: We hit a bad version.  Expected: 1, got: 0\n"},
  };
  for (const Case& c : cases) {
    DSFRecorder rec;
    std::string out;
    EXPECT_EQ(dsf_read(DSFW_TileFromAtoms(atoms_without(0), c.cookie, c.version), nullptr, rec, &out), c.code);
    EXPECT_EQ(out, c.message);
  }
}

// The first missing atom, in the reader's order, names itself; nothing
// fires, even when the passes would not use the atom.
TEST(DSFReader, AMissingAtomFailsBeforeAnyCallback) {
  struct Case {
    uint32_t    skip;
    const char* message;
  } cases[] = {
      {HEAD, "DSF ERROR: We are missing the metadata atom.\n"},
      {DEFN, "DSF ERROR: We are missing the definitions atom.\n"},
      {GEOD, "DSF ERROR: We are missing the geodata atom.\n"},
      {CMDS, "DSF ERROR: We are missing the commands atom.\n"},
      {PROP, "DSF ERROR: We are missing the properties atom.\n"},
      {TERT, "DSF ERROR: We are missing the terrain types atom.\n"},
      {OBJT, "DSF ERROR: We are missing the object defs atom.\n"},
      {POLY, "DSF ERROR: We are missing the polygon defs atom.\n"},
      {NETW, "DSF ERROR: We are missing the networks atom.\n"},
  };
  const int networks_only[] = {8, 0};
  for (const Case& c : cases) {
    DSFRecorder rec;
    std::string out;
    EXPECT_EQ(dsf_read(DSFW_TileFromAtoms(atoms_without(c.skip)), networks_only, rec, &out), dsf_ErrMissingAtom);
    EXPECT_EQ(out, c.message);
    EXPECT_TRUE(rec.events.empty());
  }
}

TEST(DSFReader, DeliversPropertiesThenDefinitionsInTableOrder) {
  DSFW_Tile t;
  t.properties = {{"sim/west", "-100"}, {"sim/south", "40"}};
  t.terrain    = {"t0", "t1"};
  t.polygons   = {"p0"};
  t.networks   = {"n0"};  // objects left empty: fires nothing
  DSFRecorder rec;
  EXPECT_EQ(dsf_read(DSFW_Write(t), nullptr, rec), dsf_ErrOK);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"prop sim/west=-100", "prop sim/south=40", "terrain t0",
                                                  "terrain t1", "polygon p0", "network n0", "pass 0"}));
}

TEST(DSFReader, AnOddPropertyFailsAfterTheWholePairs) {
  const std::string head = DSFW_Atom(HEAD, DSFW_StringTable(PROP, {"a", "1", "dangling"}));
  const std::string tile = DSFW_TileFromAtoms(head + atoms_without(HEAD));
  DSFRecorder       rec;
  std::string       out;
  EXPECT_EQ(dsf_read(tile, nullptr, rec, &out), dsf_ErrBadProperties);
  EXPECT_EQ(out, "DSF ERROR: We have an odd number of property strings.  The overhanging property is: dangling\n");
  EXPECT_EQ(rec.events, (std::vector<std::string>{"prop a=1"}));
}

TEST(DSFReader, PassesFireTheirCallbacksAndNextPass) {
  DSFW_Tile t;
  t.properties = {{"k", "v"}};
  t.objects    = {"o"};
  t.pools.push_back(dsf_counting_pool(3, 2));
  t.pools32.push_back(dsf_counting_pool(4, 2));
  t.pools32[0].values[3] = 1, t.pools32[0].values[7] = 2;  // node ids of a junction pair
  t.cmds.PoolSelect(0);
  t.cmds.JunctionOffset(0);
  t.cmds.Object(1);
  t.cmds.Polygon(0, {0, 1});
  t.cmds.TerrainPatch();
  t.cmds.PrimitiveRange(0, 0, 2);
  t.cmds.NetworkChainRange(0, 2);
  const std::string tile = DSFW_Write(t);

  // Per pass, how many events of each kind.
  DSFRecorder rec;
  ASSERT_EQ(dsf_read(tile, kLoadPasses, rec), dsf_ErrOK);
  std::vector<int> passes_at;
  for (size_t i = 0; i < rec.events.size(); ++i)
    if (rec.events[i].rfind("pass ", 0) == 0) passes_at.push_back((int)i);
  ASSERT_EQ(passes_at.size(), 4u);
  auto count_in = [&](int pass, const std::string& prefix) {
    int n = 0;
    for (int i = pass ? passes_at[(size_t)pass - 1] + 1 : 0; i < passes_at[(size_t)pass]; ++i)
      n += rec.events[(size_t)i].rfind(prefix, 0) == 0;
    return n;
  };
  const char* kinds[] = {"prop", "object o", "obj ", "poly", "patch", "vtx", "endpatch", "seg", "endseg"};
  const int   want[4][9] = {{1, 1, 1, 1, 1, 2, 1, 0, 0},
                            {0, 0, 1, 1, 1, 2, 1, 0, 0},
                            {0, 0, 0, 0, 0, 0, 0, 1, 1},
                            {0, 0, 0, 0, 0, 0, 0, 1, 1}};
  for (int p = 0; p < 4; ++p)
    for (int k = 0; k < 9; ++k) EXPECT_EQ(count_in(p, kinds[k]), want[p][k]) << "pass " << p << " " << kinds[k];
  EXPECT_EQ(rec.events[(size_t)passes_at[3]], "pass 3");

  // No list: one pass with everything, NextPass_f once with 0.
  DSFRecorder all;
  ASSERT_EQ(dsf_read(tile, nullptr, all), dsf_ErrOK);
  EXPECT_EQ(all.count("pass "), 1);
  EXPECT_EQ(all.events.back(), "pass 0");
  EXPECT_EQ(all.count("seg"), 1);
  EXPECT_EQ(all.count("obj "), 1);

  // A false answer after pass 0 cancels: pass 1 never starts.
  DSFRecorder cancel;
  cancel.cancel_after_pass0 = true;
  std::string out;
  EXPECT_EQ(dsf_read(tile, kLoadPasses, cancel, &out), dsf_ErrUserCancel);
  EXPECT_EQ(out, "");
  EXPECT_EQ(cancel.events.back(), "pass 0");
  EXPECT_EQ(cancel.count("pass "), 1);
}

// Point values: offset + raw x scale / 65535 in double precision, or the
// raw value itself when the scale is 0.
TEST(DSFReader, ScalesPointValues) {
  struct Case {
    uint32_t     raw;
    DSFW_Scaling s;
    double       want;
  } cases[] = {
      {300, {0, 5}, 300},        // scale 0: the raw value, no offset
      {65535, {2, -1}, 1},       // top of the range: offset + scale
      {0, {2, -1}, -1},          // bottom: the offset
      {32768, {1, -100}, -100 + 32768.0 / 65535},
  };
  for (const Case& c : cases) {
    DSFRecorder rec;
    ASSERT_EQ(dsf_read(objects_tile({c.raw, 0, 0}, {c.s, {0, 0}, {0, 0}}, 1), nullptr, rec), dsf_ErrOK);
    ASSERT_EQ(rec.values.size(), 1u);
    EXPECT_EQ(rec.values[0][0], c.want) << c.raw;
  }
  // 32-bit pools divide by 4294967295.
  DSFW_Commands c;
  c.PoolSelect(0);
  c.JunctionOffset(0);
  c.NetworkChain32({0, 1});
  const std::string geod = DSFW_PlanarTable(PO32, 32, 2, 4, {0xFFFFFFFFu, 0, 0, 1, 0, 0, 0, 2}, {}) +
                           DSFW_Scalings(SC32, {{4, -2}, {0, 0}, {0, 0}, {0, 0}});
  DSFRecorder rec;
  ASSERT_EQ(dsf_read(tile_with_geod(geod, c.bytes()), nullptr, rec), dsf_ErrOK);
  ASSERT_EQ(rec.values.size(), 2u);
  EXPECT_EQ(rec.values[0][0], 2.0);
  EXPECT_EQ(rec.values[1][0], -2.0);
}

TEST(DSFReader, RefusesBrokenScalingAtoms) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const std::string pool = DSFW_PlanarTable(POOL, 16, 1, 1, {5}, {});
  struct Case {
    const char* note;
    std::string scal;
    const char* message;
  } cases[] = {
      {"12 bytes", DSFW_Atom(SCAL, std::string(12, '\0')), "DSF ERROR: We overran our 16-bit scaling atom.\n"},
      {"4 bytes, 32-bit", DSFW_Atom(SC32, std::string(4, '\0')), "DSF ERROR: We overran our 32-bit scaling atom.\n"},
      {"infinite scale", DSFW_Scalings(SCAL, {{inf, 0}}),
       "DSF ERROR: We hit a scale or offset that is not a finite number in our 16-bit scaling atom.  Plane = 0.\n"},
      {"NaN offset", DSFW_Scalings(SCAL, {{1, 0}, {1, nan}}),
       "DSF ERROR: We hit a scale or offset that is not a finite number in our 16-bit scaling atom.  Plane = 1.\n"},
  };
  for (const Case& c : cases) {
    DSFRecorder rec;
    std::string out;
    EXPECT_EQ(dsf_read(tile_with_geod(pool + c.scal), nullptr, rec, &out), dsf_ErrMisformattedScalingAtom) << c.note;
    EXPECT_EQ(out, c.message) << c.note;
    EXPECT_TRUE(rec.events.empty()) << c.note;
  }
}

// A pool that declares more values than its bytes could encode (127 per
// byte at best) or a negative count fails with code 2 before allocating.
TEST(DSFReader, RefusesPoolsLargerThanTheirAtoms) {
  struct Case {
    int32_t points;
    int     planes;
    int     code;
  } cases[] = {
      {-1, 1, dsf_ErrOutOfMemory},
      {0x7FFFFFFF, 255, dsf_ErrOutOfMemory},
      {127 * 14 / 2 + 1, 2, dsf_ErrOutOfMemory},  // the 14-byte atom holds 889 values at most
      {127 * 14 / 2, 2, dsf_ErrOK},               // fits the bound; the planes decode as zeros
  };
  for (const Case& c : cases) {
    std::string body;
    body.append((const char*)&c.points, 4);
    body.push_back((char)c.planes);
    body.push_back('\x07');  // one unknown encoding byte: the pool stays zeros
    DSFRecorder rec;
    std::string out;
    EXPECT_EQ(dsf_read(tile_with_geod(DSFW_Atom(POOL, body)), nullptr, rec, &out), c.code) << c.points;
    if (c.code == dsf_ErrOutOfMemory) {
      EXPECT_EQ(out.rfind("DSF ERROR: A point pool is larger than its atom can hold.", 0), 0u) << out;
      EXPECT_TRUE(rec.events.empty());
    }
  }
}

// An atom too short to hold a table header is an empty pool: it keeps its
// number, so the pool after it is still pool 1.
TEST(DSFReader, AShortPoolAtomIsAnEmptyPoolThatKeepsItsNumber) {
  DSFW_Commands c;
  c.PoolSelect(1);
  c.Object(0);
  const std::string geod = DSFW_Atom(POOL, "abc") + DSFW_PlanarTable(POOL, 16, 1, 3, {7, 8, 9}, {}) +
                           DSFW_Scalings(SCAL, {}) + DSFW_Scalings(SCAL, {{0, 0}, {0, 0}, {0, 0}});
  DSFRecorder rec;
  ASSERT_EQ(dsf_read(tile_with_geod(geod, c.bytes()), nullptr, rec), dsf_ErrOK);
  EXPECT_EQ(rec.events[0], "obj 4294967295 7 8 9");
}

TEST(DSFReader, TheTrailerIsNeitherReadNorChecked) {
  DSFW_Tile t;
  t.properties = {{"a", "b"}};
  t.pools.push_back(dsf_counting_pool(3, 3));
  t.cmds.PoolSelect(0);
  t.cmds.ObjectRange(0, 3);
  const std::string tile = DSFW_Write(t);
  DSFRecorder       want;
  ASSERT_EQ(dsf_read(tile, nullptr, want), dsf_ErrOK);
  for (size_t i = tile.size() - 16; i < tile.size(); ++i) {
    std::string flipped = tile;
    flipped[i] ^= (char)0xA5;
    DSFRecorder rec;
    EXPECT_EQ(dsf_read(flipped, nullptr, rec), dsf_ErrOK);
    EXPECT_EQ(rec.events, want.events);
  }
}

// The terrain names alone, read ahead of a tile's load: the same names in
// table order for a tile the reader takes, nothing printed either way, and
// a refusal for every tile the reader refuses before its definitions.
TEST(DSFReader, TerrainDefinitionsAloneAreReadSilently) {
  auto each = [](const char* name, void* ref) { static_cast<std::vector<std::string>*>(ref)->push_back(name); };
  DSFW_Tile t;
  t.terrain  = {"lib/a.ter", "water", "b.png"};
  t.polygons = {"p0"};
  struct Case {
    const char*              what;
    std::string              tile;
    int                      result;
    std::vector<std::string> names;
  } cases[] = {
      {"a whole tile", DSFW_Write(t), 1, {"lib/a.ter", "water", "b.png"}},
      {"too short", std::string(27, 'x'), 0, {}},
      {"no atoms", std::string("TOLVKDSF\x01\x00\x00\x00", 12) + std::string(16, '\0'), 0, {}},
      {"a bad cookie", DSFW_TileFromAtoms(atoms_without(0), "TOLVKDSG", 1), 0, {}},
      {"a bad version", DSFW_TileFromAtoms(atoms_without(0), "TOLVKDSF", 2), 0, {}},
      {"no commands", DSFW_TileFromAtoms(atoms_without(CMDS)), 0, {}},
      {"no geodata", DSFW_TileFromAtoms(atoms_without(GEOD)), 0, {}},
      {"no terrain table", DSFW_TileFromAtoms(atoms_without(TERT)), 0, {}},
      // Refused later by the reader (the properties): the names are still read.
      {"no properties", DSFW_TileFromAtoms(atoms_without(PROP)), 1, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    CapturedOutput           capture;
    const auto* b = (const unsigned char*)c.tile.data();
    EXPECT_EQ(DSFReadTerrainDefs(b, b + c.tile.size(), each, &names), c.result) << c.what;
    EXPECT_EQ(capture.text(), "") << c.what;
    EXPECT_EQ(names, c.names) << c.what;
  }
}
