// The DSF command stream: pool selects, objects, chains, polygons, patches
// and primitives, comments, undefined codes, and the references outside the
// decoded pools that fail the tile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dsf_test_support.h"

namespace {

using Events = std::vector<std::string>;

// A pass list is an array of flag words ended by 0, so each of these asks dsf_read for exactly one
// pass with one kind of callback. Passing nullptr instead, as many tests below do, also gives a
// single pass, and there objects, chains, patches and polygons all fire.
const int kObjectsOnly[]  = {32, 0};
const int kPatchesOnly[]  = {4, 0};
const int kNetworksOnly[] = {8, 0};
const int kPropsOnly[]    = {1, 0};

// The two pool lists stay separate and each is numbered from 0, so pool 0 in p16 and pool 0 in p32
// are different pools. Tests that mix objects and chains rely on this: one PoolSelect(0) serves
// both.
std::string make_tile(const std::vector<DSFW_Pool>& p16, const std::vector<DSFW_Pool>& p32, const DSFW_Commands& c) {
  DSFW_Tile t;
  t.pools   = p16;
  t.pools32 = p32;
  t.cmds    = c;
  return DSFW_Write(t);
}

// A 32-bit pool of 'planes' planes whose point i is at (10 i, 10 i + 1,
// 10 i + 2), with the given node ids and, past plane 3, values 7, 8, 9.
DSFW_Pool chain_pool(int planes, const std::vector<double>& nodes) {
  // Values go in point by point, with all the planes of one point together. With planes = 7 and
  // node 2, point 1 is 10, 11, 12, 2, 7, 8, 9.
  std::vector<double> v;
  for (size_t i = 0; i < nodes.size(); ++i) {
    v.insert(v.end(), {10.0 * i, 10.0 * i + 1, 10.0 * i + 2, nodes[i]});
    // Runs only for more than four planes, and k is the plane number, so plane 4 gets 7, plane 5
    // gets 8 and plane 6 gets 9 at every point. A four-plane pool ends with the node id.
    for (int k = 4; k < planes; ++k) v.push_back(3.0 + k);
  }
  return dsf_exact_pool(planes, v);
}

// The recorder's line for a chain callback at point i (not curved).
std::string at(int i) { return " " + dsf_num(10.0 * i) + " " + dsf_num(10.0 * i + 1) + " " + dsf_num(10.0 * i + 2) + " 0 0 0"; }

}  // namespace

// A select is checked against the longer of the two lists, since the command does not say which
// kind of pool it means. With 2 and 5 pools, 3 is valid only as a 32-bit pool, and 5 is the first
// number neither list has. Whether the pool suits a command is settled when that command uses it.
TEST(DSFCommands, PoolSelectAcceptsANumberOfEitherList) {
  std::vector<DSFW_Pool> p16(2, dsf_counting_pool(3, 1)), p32(5, chain_pool(4, {0}));
  DSFW_Commands          ok;
  ok.PoolSelect(3);
  DSFRecorder rec;
  EXPECT_EQ(dsf_read(make_tile(p16, p32, ok), nullptr, rec), dsf_ErrOK);

  // The failing select stands alone, with no command that uses a point, so the error must come
  // from the select itself.
  DSFW_Commands bad;
  bad.PoolSelect(5);
  std::string out;
  EXPECT_EQ(dsf_read(make_tile(p16, p32, bad), nullptr, rec, &out), dsf_ErrPoolOutOfRange);
  EXPECT_EQ(out, "DSF ERROR: Pool out of range at pool select.  Desired = 5.  Normal pools = 2.  32-bit pools = 5.\n");
}

// The message prints the code in upper-case hex without padding, 19 as 0x13 and 255 as 0xFF; code
// 0 has its own text. Code 255 also shows that the byte is read as unsigned, as a signed read
// would give -1.
TEST(DSFCommands, ReservedAndUndefinedCodesFail) {
  struct Case {
    int         code;
    const char* message;
  } cases[] = {
      {0, "DSF ERROR: We hit the reserved command.\n"},
      {19, "DSF ERROR: We have an unknown command 0x13\n"},
      {22, "DSF ERROR: We have an unknown command 0x16\n"},
      {35, "DSF ERROR: We have an unknown command 0x23\n"},
      {255, "DSF ERROR: We have an unknown command 0xFF\n"},
  };
  for (const Case& c : cases) {
    DSFW_Commands cmds;
    // A valid comment goes first, so the reader has to step over it correctly to reach the bad
    // code. If it misjudged the comment's length, it would report some other byte.
    cmds.Comment("before");
    cmds.Raw(std::string(1, (char)c.code));
    DSFRecorder rec;
    std::string out;
    EXPECT_EQ(dsf_read(make_tile({}, {}, cmds), nullptr, rec, &out), dsf_ErrBadCommand) << c.code;
    EXPECT_EQ(out, c.message);
    // The recorder notes a pass only when the pass completes, so a failed read must leave no such
    // event.
    EXPECT_EQ(rec.count("pass"), 0);
  }
}

// A point with node id 0 is a shape point and any other id is a junction. A junction in the middle
// of a chain ends one segment and starts the next at the same place, so {0, 3, 2} gives two
// segments that share point 3.
TEST(DSFCommands, ChainsSplitIntoSegmentsAtJunctions) {
  // Points: 0 junction 5, 1 shape point, 2 junction 9, 3 junction 7.
  const std::vector<DSFW_Pool> p32 = {chain_pool(4, {5, 0, 9, 7})};
  struct Case {
    std::vector<uint32_t> points;
    Events                want;
  } cases[] = {
      {{0, 1, 2}, {"seg 3 2 5" + at(0), "shape" + at(1), "endseg 9" + at(2)}},
      {{0, 3, 2}, {"seg 3 2 5" + at(0), "endseg 7" + at(3), "seg 3 2 7" + at(3), "endseg 9" + at(2)}},
      {{0}, {}},                                      // a single junction fires nothing
      {{1, 2}, {"shape" + at(1), "endseg 9" + at(2)}},  // no junction needed at the start
  };
  for (const Case& c : cases) {
    DSFW_Commands cmds;
    cmds.PoolSelect(0);
    cmds.SetDefinition(3);
    cmds.RoadSubtype(2);
    // The 32-bit chain form takes its indices as they are, so no JunctionOffset is needed here.
    // The 16-bit forms in the next test do need one.
    cmds.NetworkChain32(c.points);
    DSFRecorder rec;
    ASSERT_EQ(dsf_read(make_tile({}, p32, cmds), kNetworksOnly, rec), dsf_ErrOK);
    Events want = c.want;
    // The pass event comes last and is the same for each case, so it is added here and not in the
    // table. For the single junction it is then the only event expected.
    want.push_back("pass 0");
    EXPECT_EQ(rec.events, want);
  }
}

// The 16-bit chain forms add junctionOffset; the range covers first + offset
// to end + offset - 1.
TEST(DSFCommands, ChainFormsWithAJunctionOffset) {
  // Point i carries node id i + 1, so the ids in the expected events tell which points were used:
  // points 2 and 3 show up as junctions 3 and 4.
  const std::vector<DSFW_Pool> p32 = {chain_pool(4, {1, 2, 3, 4, 5})};
  DSFW_Commands                cmds;
  cmds.PoolSelect(0);
  cmds.SetDefinition(0);
  // The offset stays in force for both chain commands that follow. The range 1 to 3 becomes 3 to 5
  // with the end left out, which is points 3 and 4. No road subtype is set, so it is reported as
  // 4294967295.
  cmds.JunctionOffset(2);
  cmds.NetworkChain({0, 1});     // points 2, 3
  cmds.NetworkChainRange(1, 3);  // points 3, 4
  DSFRecorder rec;
  ASSERT_EQ(dsf_read(make_tile({}, p32, cmds), nullptr, rec), dsf_ErrOK);
  EXPECT_EQ(rec.events, (Events{"seg 0 4294967295 3" + at(2), "endseg 4" + at(3), "seg 0 4294967295 4" + at(3),
                                "endseg 5" + at(4), "pass 0"}));
}

TEST(DSFCommands, NodeIdsTruncateAndClampAndSevenPlanesAreCurved) {
  // Plane 3 scaled (not raw): 12.9 decodes a hair off 12.9 and truncates to
  // 12; values outside 0 .. 4294967295 clamp to the ends.
  struct Case {
    double      node;
    float       scale, offset;
    std::string want;
  } cases[] = {
      {12.9, 100, 0, "12"},
      {-3, 20, -10, "0"},
      {6e9, 1e10f, 0, "4294967295"},
  };
  for (const Case& c : cases) {
    DSFW_Pool p               = chain_pool(4, {5.5, c.node});
    // Resetting the plane drops the settings chain_pool gave it, and the forced scale and offset
    // then make the node ids go through scaling. The range has to contain both nodes: scale 20
    // with offset -10 spans -10 to 10, which holds 5.5 and -3.
    p.plane(3)                = {};
    p.plane(3).force_scale    = true;
    p.plane(3).scale          = c.scale;
    p.plane(3).offset         = c.offset;
    DSFW_Commands cmds;
    cmds.PoolSelect(0);
    // NetworkChainRange adds the junction offset to its indices, so it has to be set even when it
    // is 0. Left unset, the chain fails with a point out of range, as a case further down shows.
    cmds.JunctionOffset(0);
    cmds.NetworkChainRange(0, 2);
    DSFRecorder rec;
    ASSERT_EQ(dsf_read(make_tile({}, {p}, cmds), nullptr, rec), dsf_ErrOK);
    // Two points give one opening event and one for the second point, and the pass event makes
    // three. The assert stops the test before the indexing below could run past the end.
    ASSERT_EQ(rec.events.size(), 3u);
    // The 26 characters cover "seg ", two ten-digit numbers and their spaces, and stop just before
    // the node id of point 0. That id is left out because at scale 1e10 neighbouring 32-bit steps
    // are about 2.3 apart, so 5.5 does not come back exactly.
    EXPECT_EQ(rec.events[0].substr(0, 26), "seg 4294967295 4294967295 ");
    // A node clamped to 0 is no longer a junction, so -3 turns the second point into a shape
    // point. Otherwise the compared length is 7 for "endseg ", the digits, and 1 for the space
    // after them, which keeps 12 from matching a longer number such as 129.
    if (c.want == "0")
      EXPECT_EQ(rec.events[1].substr(0, 5), "shape");
    else
      EXPECT_EQ(rec.events[1].substr(0, 8 + c.want.size()), "endseg " + c.want + " ");
  }
  // Six planes: not curved, coordinates 3 .. 5 carry nothing; seven: curved,
  // planes 4 .. 6.
  for (int planes : {6, 7}) {
    DSFW_Commands cmds;
    cmds.PoolSelect(0);
    cmds.NetworkChain32({0, 1});
    DSFRecorder rec;
    ASSERT_EQ(dsf_read(make_tile({}, {chain_pool(planes, {1, 2})}, cmds), nullptr, rec), dsf_ErrOK);
    // Planes 4 to 6 are used only when all three are there. With six planes the line ends in the
    // usual zeros of at(1), although planes 4 and 5 hold 7 and 8.
    if (planes == 6)
      EXPECT_EQ(rec.events[1], "endseg 2" + at(1));
    else
      EXPECT_EQ(rec.events[1], "endseg 2 curved 10 11 12 7 8 9");
  }
}

// With two pools the valid numbers are 0 and 1, so only the middle vertex, {2, 0}, is bad. The
// pass asks for objects only and would not fire primitives, yet the read fails, so vertices are
// checked whether or not they are delivered.
TEST(DSFCommands, CrossPoolVerticesNamingNoPoolFailInEveryPass) {
  struct Case {
    int         type;
    const char* message;
  } cases[] = {
      {0, "DSF ERROR: Pool out of range at triange cross-pool.  Desired = 2.  Normal pools = 2.\n"},
      {1, "DSF ERROR: Pool out of range at triange strip cross-pool.  Desired = 2.  Normal pools = 2.\n"},
      {2, "DSF ERROR: Pool out of range at triange fan cross-pool.  Desired = 2.  Normal pools = 2.\n"},
  };
  const std::vector<DSFW_Pool> p16(2, dsf_counting_pool(3, 2));
  for (const Case& c : cases) {
    DSFW_Commands cmds;
    cmds.PoolSelect(0);
    cmds.PrimitiveCrossPool(c.type, {{1, 0}, {2, 0}, {0, 1}});
    DSFRecorder rec;
    std::string out;
    EXPECT_EQ(dsf_read(make_tile(p16, {}, cmds), kObjectsOnly, rec, &out), dsf_ErrPoolOutOfRange);
    EXPECT_EQ(out, c.message);
    EXPECT_TRUE(rec.events.empty());
  }
}

// A new patch command closes the patch before it, and the end of the pass closes the last one.
// Values a command leaves out carry over: the final patch sets only flags 2 and keeps the LOD
// range 10 to 2000. The first patch has no earlier values and reports -1, -1 and flags 255.
TEST(DSFCommands, PatchesOpenAndCloseOnlyInPassesWithTheirFlag) {
  DSFW_Commands cmds;
  cmds.PoolSelect(0);
  cmds.SetDefinition(4);
  cmds.TerrainPatch();
  // The range 0 to 2 leaves out its end, so the strip has points 0 and 1. Point i of the counting
  // pool holds 100 i, 100 i + 1 and so on, which gives "vtx 0 1" and "vtx 100 101".
  cmds.PrimitiveRange(1, 0, 2);
  cmds.TerrainPatchFlagsLOD(3, 10, 2000);
  cmds.TerrainPatchFlags(2);
  const std::string tile = make_tile({dsf_counting_pool(2, 2)}, {}, cmds);
  DSFRecorder       with;
  ASSERT_EQ(dsf_read(tile, kPatchesOnly, with), dsf_ErrOK);
  EXPECT_EQ(with.events, (Events{"patch 4 -1 -1 255 2", "prim 1", "vtx 0 1", "vtx 100 101", "endprim", "endpatch",
                                 "patch 4 10 2000 3 2", "endpatch", "patch 4 10 2000 2 2", "endpatch", "pass 0"}));
  // The same bytes are read with a pass that wants objects only. The primitive is dropped together
  // with its patch, so no vertex arrives outside a patch.
  DSFRecorder without;
  ASSERT_EQ(dsf_read(tile, kObjectsOnly, without), dsf_ErrOK);
  EXPECT_EQ(without.events, (Events{"pass 0"}));
}

// Commands whose callbacks a pass does not fire still move the stream past
// all their points: the object after them reads right.
TEST(DSFCommands, SkippedCommandsStillMoveTheStream) {
  // Each command stores its length in its own way: index lists, nested counts, ranges and
  // pool-and-index pairs. Misjudging any of them would leave the reader in the middle of a
  // command, and the final object would come out wrong or not at all.
  DSFW_Commands cmds;
  cmds.PoolSelect(0);
  cmds.JunctionOffset(0);
  cmds.Polygon(1, {0, 1, 2});
  cmds.NestedPolygon(1, {{0, 1}, {2}});
  cmds.NestedPolygonRange(1, 0, {1, 3});
  cmds.NetworkChain({0, 1});
  cmds.NetworkChain32({0, 1});
  cmds.Primitive(0, {0, 1, 2});
  cmds.PrimitiveCrossPool(2, {{0, 0}, {0, 1}, {0, 2}});
  // 300 characters do not fit a one-byte length, so this comment needs a wider one. The next line
  // puts a single character into form 34, the one with a 32-bit length, so the size of the text
  // does not decide the form.
  cmds.Comment(std::string(300, 'c'));
  cmds.Comment("x", 34);
  // Point 2 of the counting pool starts 200, 201, 202, and an object uses just the first three of
  // the four planes. No definition was set, hence the 4294967295 in the expected line.
  cmds.Object(2);
  DSFRecorder rec;
  ASSERT_EQ(dsf_read(make_tile({dsf_counting_pool(4, 3)}, {chain_pool(4, {1, 2, 3})}, cmds), kObjectsOnly, rec),
            dsf_ErrOK);
  EXPECT_EQ(rec.events, (Events{"obj 4294967295 200 201 202", "pass 0"}));
}

// Ranges include their first point and leave out their end, so 6 to 6 is valid and yields nothing.
// A nested range lists boundaries: 10, 14, 17 means a winding of points 10 to 13 and one of 14 to
// 16, with no point shared.
TEST(DSFCommands, ObjectAndWindingRanges) {
  const std::vector<DSFW_Pool> p16 = {dsf_counting_pool(3, 20)};
  struct Case {
    const char* note;
    DSFW_Commands (*make)();
    Events want;
  } cases[] = {
      {"object range 4..6",
       [] {
         DSFW_Commands c;
         c.ObjectRange(4, 6);
         return c;
       },
       {"obj 7" + dsf_counting_point(4, 3), "obj 7" + dsf_counting_point(5, 3)}},
      {"object range 6..6",
       [] {
         DSFW_Commands c;
         c.ObjectRange(6, 6);
         return c;
       },
       {}},
      {"nested range 10, 14, 17",
       [] {
         DSFW_Commands c;
         c.NestedPolygonRange(9, 10, {14, 17});
         return c;
       },
       {"poly 7 9 3", "wind", "pt" + dsf_counting_point(10, 3), "pt" + dsf_counting_point(11, 3),
        "pt" + dsf_counting_point(12, 3), "pt" + dsf_counting_point(13, 3), "endwind", "wind",
        "pt" + dsf_counting_point(14, 3), "pt" + dsf_counting_point(15, 3), "pt" + dsf_counting_point(16, 3), "endwind",
        "endpoly"}},
      {"polygon range 3..5",
       [] {
         DSFW_Commands c;
         c.PolygonRange(1, 3, 5);
         return c;
       },
       {"poly 7 1 3", "wind", "pt" + dsf_counting_point(3, 3), "pt" + dsf_counting_point(4, 3), "endwind", "endpoly"}},
  };
  for (const Case& c : cases) {
    DSFW_Commands cmds;
    cmds.PoolSelect(0);
    cmds.SetDefinition(7);
    // Each case builds only the command under test, and its bytes are appended after the shared
    // pool select and definition. That is why every expected line starts with definition 7.
    cmds.Raw(c.make().bytes());
    DSFRecorder rec;
    ASSERT_EQ(dsf_read(make_tile(p16, {}, cmds), nullptr, rec), dsf_ErrOK) << c.note;
    Events want = c.want;
    want.push_back("pass 0");
    EXPECT_EQ(rec.events, want) << c.note;
  }
}

TEST(DSFCommands, DefinitionNumbersPassThroughUnchanged) {
  DSFW_Commands cmds;
  cmds.PoolSelect(0);
  // The numbers pass the usual limits: 200 is above a signed byte, 70000 above 16 bits and
  // 4000000000 above a signed 32-bit integer. A narrowing or sign slip in the reader would change
  // at least one of them.
  for (uint32_t def : {200u, 70000u, 4000000000u}) {
    cmds.SetDefinition(def);
    cmds.Object(0);
  }
  cmds.SetDefinition(5, 5);  // a small number in the 32-bit form
  cmds.Object(0);
  DSFRecorder rec;
  ASSERT_EQ(dsf_read(make_tile({dsf_counting_pool(3, 1)}, {}, cmds), nullptr, rec), dsf_ErrOK);
  EXPECT_EQ(rec.events, (Events{"obj 200 0 1 2", "obj 70000 0 1 2", "obj 4000000000 0 1 2", "obj 5 0 1 2", "pass 0"}));
}

// A command whose arguments or comment run past the atom fires nothing of
// its own; the pass closes an open patch and fails with code 9.
TEST(DSFCommands, AnOverrunFailsAfterClosingTheOpenPatch) {
  struct Case {
    const char* note;
    // The tails contain zero bytes, so each string is built with an explicit length; without it
    // the text would stop at the first zero. In the nested polygon the first winding is complete
    // and the second promises two points but has one, and still no polygon event may fire.
    std::string tail;
  } cases[] = {
      {"comment 32", std::string("\x22\x10\x00\x00\x00" "abc", 8)},
      {"comment 32 near 4 GB", std::string("\x22\xF8\xFF\xFF\xFF" "abc", 8)},
      {"object with one byte", std::string("\x07\x01", 2)},
      {"nested polygon, second winding short", std::string("\x0E\x00\x00\x02\x01\x00\x00\x02\x01\x00", 10)},
      {"triangle list short", std::string("\x17\x03\x00\x00\x01\x00", 6)},
  };
  for (const Case& c : cases) {
    DSFW_Commands cmds;
    cmds.PoolSelect(0);
    cmds.TerrainPatch();
    // The tail comes last in the atom, so there is nothing after it to supply the missing bytes. A
    // length of 0xFFFFFFF8 also tests the bounds check itself, as adding it to a 32-bit position
    // would wrap round to a small number.
    cmds.Raw(c.tail);
    DSFRecorder rec;
    std::string out;
    EXPECT_EQ(dsf_read(make_tile({dsf_counting_pool(3, 3)}, {}, cmds), nullptr, rec, &out),
              dsf_ErrMisformattedCommandAtom)
        << c.note;
    EXPECT_EQ(out, "DSF ERROR: We overran the command atom.\n") << c.note;
    // The patch was opened by an earlier, valid command, so it has to be closed even though the
    // pass fails. No pass event follows it.
    EXPECT_EQ(rec.events, (Events{"patch 4294967295 -1 -1 255 3", "endpatch"})) << c.note;
  }
}

// References outside the decoded pools fail in every pass, whatever its
// flags (here a pass of properties only), before anything of theirs fires.
TEST(DSFCommands, ReferencesOutsideThePoolsFailTheTile) {
  // The checks go from the pool to the point to the planes to the scale pairs, and each case
  // passes the earlier ones to fail at its own. 65535 in the first two messages is the pool number
  // in force before any select.
  struct Case {
    const char* note;
    void (*make)(DSFW_Commands&);
    int         code;
    const char* message;
  } cases[] = {
      {"object before any pool select", [](DSFW_Commands& c) { c.Object(0); }, dsf_ErrPoolOutOfRange,
       "DSF ERROR: Pool out of range at object.  Desired = 65535.  Point = 0.  Normal pools = 3.  32-bit pools = 1.\n"},
      {"patch before any pool select", [](DSFW_Commands& c) { c.TerrainPatch(); }, dsf_ErrPoolOutOfRange,
       "DSF ERROR: Pool out of range at terrain patch.  Desired = 65535.  Normal pools = 3.  32-bit pools = 1.\n"},
      {"chain from a pool only the 16-bit list has",
       [](DSFW_Commands& c) {
         // The select succeeds, since the 16-bit list has a pool 2. The chain then fails, because
         // chains look only in the 32-bit list and that has just pool 0.
         c.PoolSelect(2);
         c.NetworkChain32({0});
       },
       dsf_ErrPoolOutOfRange,
       "DSF ERROR: Pool out of range at network chain 32.  Desired = 2.  Point = 0.  Normal pools = 3.  32-bit pools = "
       "1.\n"},
      {"object past the pool's points",
       [](DSFW_Commands& c) {
         // The range names points 1, 2 and 3, and the pool's last point is 2. Points 1 and 2 are
         // valid, and the message names the first one that is not.
         c.PoolSelect(0);
         c.ObjectRange(1, 4);
       },
       dsf_ErrPoolOutOfRange, "DSF ERROR: Point out of range at object range.  Pool = 0.  Point = 3.  Points in pool = 3.\n"},
      {"chain with junctionOffset unset",
       [](DSFW_Commands& c) {
         // An unset offset counts as 4294967295, so index 0 becomes that point number. Pool 0
         // means the 32-bit pool here, hence the 2 points in the message.
         c.PoolSelect(0);
         c.NetworkChain({0, 1});
       },
       dsf_ErrPoolOutOfRange,
       "DSF ERROR: Point out of range at network chain.  Pool = 0.  Point = 4294967295.  Points in pool = 2.\n"},
      {"objects from a pool of two planes",
       [](DSFW_Commands& c) {
         c.PoolSelect(1);
         c.Object(0);
       },
       dsf_ErrPoolOutOfRange,
       "DSF ERROR: Too few planes at object.  Pool = 1.  Point = 0.  Planes = 2.  Needed = 3.\n"},
      {"cross-pool vertex from a pool of fewer planes",
       [](DSFW_Commands& c) {
         c.PoolSelect(0);
         // Every vertex must have at least as many planes as the selected pool. Pool 0 has 3, so
         // the vertex from pool 1 with its 2 planes is refused although the pool and the point
         // both exist.
         c.PrimitiveCrossPool(0, {{0, 0}, {1, 0}, {0, 1}});
       },
       dsf_ErrPoolOutOfRange,
       "DSF ERROR: Too few planes at triangle cross-pool.  Pool = 1.  Point = 0.  Planes = 2.  Needed = 3.\n"},
      {"plane without its scale pair",
       [](DSFW_Commands& c) {
         c.PoolSelect(2);
         c.Polygon(0, {0});
       },
       dsf_ErrMisformattedScalingAtom,
       "DSF ERROR: Missing scaling at polygon.  Pool = 2.  Point = 0.  Scaled planes = 2.  Needed = 3.\n"},
  };
  // Pool 0: 3 planes, 3 points. Pool 1: 2 planes. Pool 2: 3 planes with two
  // scale pairs. One 32-bit pool of 2 points.
  const std::string pools = DSFW_PlanarTable(DSFW_ID("POOL"), 16, 3, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}) +
                            DSFW_PlanarTable(DSFW_ID("POOL"), 16, 1, 2, {0, 1}, {}) +
                            DSFW_PlanarTable(DSFW_ID("POOL"), 16, 1, 3, {0, 1, 2}, {}) +
                            DSFW_PlanarTable(DSFW_ID("PO32"), 32, 2, 4, {0, 0, 0, 1, 0, 0, 0, 2}, {}) +
                            DSFW_Scalings(DSFW_ID("SCAL"), {{0, 0}, {0, 0}, {0, 0}}) +
                            DSFW_Scalings(DSFW_ID("SCAL"), {{0, 0}, {0, 0}}) +
                            DSFW_Scalings(DSFW_ID("SCAL"), {{0, 0}, {0, 0}}) +
                            DSFW_Scalings(DSFW_ID("SC32"), {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
  for (const Case& c : cases) {
    DSFW_Commands cmds;
    c.make(cmds);
    // The tile is put together atom by atom, which lets pool 2 have fewer scale pairs than planes.
    // Pools and scalings are matched by position, so the order of the tables in pools matters.
    const std::string atoms = DSFW_Atom(DSFW_ID("HEAD"), DSFW_StringTable(DSFW_ID("PROP"), {"a", "b"})) +
                              DSFW_Atom(DSFW_ID("DEFN"), DSFW_StringTable(DSFW_ID("TERT"), {}) +
                                                             DSFW_StringTable(DSFW_ID("OBJT"), {}) +
                                                             DSFW_StringTable(DSFW_ID("POLY"), {}) +
                                                             DSFW_StringTable(DSFW_ID("NETW"), {})) +
                              DSFW_Atom(DSFW_ID("GEOD"), pools) + DSFW_Atom(DSFW_ID("CMDS"), cmds.bytes());
    DSFRecorder rec;
    std::string out;
    EXPECT_EQ(dsf_read(DSFW_TileFromAtoms(atoms), kPropsOnly, rec, &out), c.code) << c.note;
    EXPECT_EQ(out, c.message) << c.note;
    // Properties are delivered before the commands are read, so this one event is expected even
    // from a tile that fails. A pass event after it would mean that the bad reference was let
    // through.
    EXPECT_EQ(rec.events, (Events{"prop a=b"})) << c.note;
  }
}
