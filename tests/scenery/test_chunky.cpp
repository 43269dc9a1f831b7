// Atoms, string tables, planar numeric tables and packed data over
// hand-made bytes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scenery/TolvChunkyFileUtils.h"

namespace {

const unsigned char* U(const std::string& s) { return (const unsigned char*)s.data(); }

std::string le32(uint32_t v) { return std::string((const char*)&v, 4); }
std::string le16(uint16_t v) { return std::string((const char*)&v, 2); }

std::string atom(uint32_t id, const std::string& contents) { return le32(id) + le32((uint32_t)contents.size() + 8) + contents; }

// A planar table atom: header, then the planes' bytes as given.
std::string table(int points, int planes, const std::string& plane_bytes) {
  return atom(TolvAtomID("POOL"), le32((uint32_t)points) + std::string(1, (char)planes) + plane_bytes);
}

std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back((char)b);
  return s;
}

TolvAtomContainer container(const std::string& s) { return TolvAtomContainer(TolvSpan(U(s), U(s) + s.size())); }

}  // namespace

TEST(AtomContainer, IdsStoreTheFirstCharacterInTheTopByte) {
  EXPECT_EQ(TolvAtomID("HEAD"), 0x48454144u);
  const std::string a = atom(TolvAtomID("HEAD"), "");
  EXPECT_EQ(a.substr(0, 4), "DAEH");
}

TEST(AtomContainer, FindsTheNthAtomOfAnIdAmongOthers) {
  const uint32_t    X = TolvAtomID("XXXX"), Y = TolvAtomID("YYYY");
  const std::string s = atom(X, "first") + atom(Y, "y") + atom(X, "third");
  const auto        c = container(s);
  TolvAtom          a;
  ASSERT_TRUE(c.GetNthAtomOfID(X, 1, a));
  TolvSpan body;
  a.GetContents(body);
  EXPECT_EQ(std::string((const char*)body.begin, body.size()), "third");
  EXPECT_EQ(a.begin, U(s) + 13 + 9);
  EXPECT_FALSE(c.GetNthAtomOfID(X, 2, a));
  ASSERT_TRUE(c.GetNthAtomOfID(Y, 0, a));
  EXPECT_EQ(a.end - a.begin, 9);
  EXPECT_FALSE(container("").GetNthAtomOfID(X, 0, a));
}

TEST(AtomContainer, AnEightByteAtomIsFoundAndIsAnEmptyStringTable) {
  const std::string s = atom(TolvAtomID("PROP"), "");
  TolvAtom          a;
  ASSERT_TRUE(container(s).GetNthAtomOfID(TolvAtomID("PROP"), 0, a));
  TolvSpan body;
  a.GetContents(body);
  EXPECT_TRUE(body.empty());
  EXPECT_EQ(TolvAtomStringTable(a).GetFirstString(), nullptr);
}

// Lengths below 8, past the container, or so large that begin + length
// would wrap end the walk: the atom is not found, nor anything after it.
TEST(AtomContainer, AnAtomRunningPastItsContainerIsNotFound) {
  const uint32_t X = TolvAtomID("XXXX"), Y = TolvAtomID("YYYY");
  struct Case {
    uint32_t    length;
    bool        atom_after;  // a good X atom follows in the container
    const char* note;
  } cases[] = {{7, true, "below the header"}, {0, true, "zero"}, {21, false, "one byte past"},
               {0xFFFFFFF8u, true, "near 4 GB"}, {0xFFFFFFFFu, true, "all ones"}};
  for (const Case& c : cases) {
    const std::string s = atom(Y, "ok") + le32(X) + le32(c.length) + "twelve bytes" + (c.atom_after ? atom(X, "") : "");
    TolvAtom          a;
    EXPECT_FALSE(container(s).GetNthAtomOfID(X, 0, a)) << c.note;
    EXPECT_TRUE(container(s).GetNthAtomOfID(Y, 0, a)) << c.note;
  }
  // A header cut short by the container's end.
  const std::string cut = atom(Y, "") + le32(X) + "ab";
  TolvAtom          a;
  EXPECT_FALSE(container(cut).GetNthAtomOfID(X, 0, a));
}

TEST(StringTable, VisitsEveryStringOnceAndStopsAtTheEnd) {
  const std::string         s = atom(TolvAtomID("PROP"), std::string("a\0bc\0", 5));
  const TolvAtomStringTable t(TolvAtom(U(s), U(s) + s.size()));
  const char*               a = t.GetFirstString();
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a, "a");
  const char* b = t.GetNextString(a);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b, "bc");
  EXPECT_EQ(t.GetNextString(b), nullptr);
  EXPECT_EQ(t.GetNextString(nullptr), nullptr);
}

// A string whose zero byte would lie outside the atom is never returned,
// even when the byte after the atom happens to be zero.
TEST(StringTable, AStringWithoutItsZeroByteInsideTheAtomIsNull) {
  const std::string         first = atom(TolvAtomID("PROP"), "abc") + std::string(1, '\0');
  const TolvAtomStringTable t1(TolvAtom(U(first), U(first) + first.size() - 1));
  EXPECT_EQ(t1.GetFirstString(), nullptr);

  const std::string         second = atom(TolvAtomID("PROP"), std::string("a\0bc", 4)) + std::string(1, '\0');
  const TolvAtomStringTable t2(TolvAtom(U(second), U(second) + second.size() - 1));
  ASSERT_NE(t2.GetFirstString(), nullptr);
  EXPECT_EQ(t2.GetNextString(t2.GetFirstString()), nullptr);
}

TEST(PlanarTable, DecodesEachEncoding) {
  struct Case {
    const char*           note;
    std::string           plane;  // encoding byte and data
    std::vector<uint16_t> want;
  } cases[] = {
      {"raw", B({0}) + le16(7) + le16(65535) + le16(3), {7, 65535, 3}},
      {"differenced wraps", B({1}) + le16(65535) + le16(2), {65535, 1}},
      {"run-length 83 v 02 a b", B({2, 0x83}) + le16(9) + B({2}) + le16(4) + le16(5), {9, 9, 9, 4, 5}},
      {"run-length differenced", B({3, 0x82}) + le16(10) + B({1}) + le16(65535), {10, 20, 19}},
      // A record of count 0 yields nothing; the next header is read.
      {"count-0 records", B({2, 0x00, 0x80, 0x82}) + le16(6), {6, 6}},
  };
  for (const Case& c : cases) {
    const int                        n = (int)c.want.size();
    const std::string                t = table(n, 1, c.plane);
    const TolvAtomPlanerNumericTable tab(TolvAtom(U(t), U(t) + t.size()));
    EXPECT_EQ(tab.GetArraySize(), n) << c.note;
    EXPECT_EQ(tab.GetPlaneCount(), 1) << c.note;
    std::vector<uint16_t> out((size_t)n, 0xAAAA);
    EXPECT_EQ(tab.DecompressShort(1, n, 1, out.data()), 1) << c.note;
    EXPECT_EQ(out, c.want) << c.note;
  }
}

TEST(PlanarTable, ThirtyTwoBitSumsWrap) {
  const std::string t = table(3, 1, B({3, 0x01}) + le32(0xFFFFFFFFu) + B({0x82}) + le32(2));
  const TolvAtomPlanerNumericTable tab(TolvAtom(U(t), U(t) + t.size()));
  std::vector<uint32_t>            out(3);
  EXPECT_EQ(tab.DecompressInt(1, 3, 1, out.data()), 1);
  EXPECT_EQ(out, (std::vector<uint32_t>{0xFFFFFFFFu, 1, 3}));
}

TEST(PlanarTable, InterleavedAndPlanarLayouts) {
  // Plane x: 1 2 3 raw; plane y: 7 7 7 as one run.
  const std::string t = table(3, 2, B({0}) + le16(1) + le16(2) + le16(3) + B({2, 0x83}) + le16(7));
  const TolvAtomPlanerNumericTable tab(TolvAtom(U(t), U(t) + t.size()));
  std::vector<uint16_t>            out(6);
  EXPECT_EQ(tab.DecompressShort(2, 3, 1, out.data()), 2);
  EXPECT_EQ(out, (std::vector<uint16_t>{1, 7, 2, 7, 3, 7}));
  EXPECT_EQ(tab.DecompressShort(2, 3, 0, out.data()), 2);
  EXPECT_EQ(out, (std::vector<uint16_t>{1, 2, 3, 7, 7, 7}));
}

TEST(PlanarTable, MissingAndUnknownPlanes) {
  // Three planes declared, data for two: the third keeps the caller's fill.
  {
    const std::string t = table(2, 3, B({0}) + le16(1) + le16(2) + B({0}) + le16(3) + le16(4));
    const TolvAtomPlanerNumericTable tab(TolvAtom(U(t), U(t) + t.size()));
    std::vector<uint16_t>            out(6, 99);
    EXPECT_EQ(tab.DecompressShort(3, 2, 0, out.data()), 2);
    EXPECT_EQ(out, (std::vector<uint16_t>{1, 2, 3, 4, 99, 99}));
  }
  // Encoding 7 leaves its plane alone; the next plane starts at the byte
  // after it.
  {
    const std::string t = table(2, 2, B({7, 0}) + le16(5) + le16(6));
    const TolvAtomPlanerNumericTable tab(TolvAtom(U(t), U(t) + t.size()));
    std::vector<uint16_t>            out(4, 99);
    EXPECT_EQ(tab.DecompressShort(2, 2, 0, out.data()), 2);
    EXPECT_EQ(out, (std::vector<uint16_t>{99, 99, 5, 6}));
  }
}

// Plane data that runs out: what was decoded stays, the rest keeps the
// caller's fill, and nothing past the table's end is read (the bytes after
// it would decode to 0x4242).
TEST(PlanarTable, APlaneThatRunsOutKeepsWhatTheBufferHeld) {
  struct Case {
    const char*           note;
    std::string           plane;
    std::vector<uint16_t> want;
  } cases[] = {
      {"raw, one byte short", B({0}) + le16(1) + le16(2) + B({0x42}), {1, 2, 99, 99}},
      {"differenced", B({1}) + le16(5), {5, 99, 99, 99}},
      {"literal record cut", B({2, 0x04}) + le16(8) + le16(9), {8, 9, 99, 99}},
      {"run without its value", B({2, 0x01}) + le16(3) + B({0x83, 0x42}), {3, 99, 99, 99}},
      {"header missing", B({3, 0x82}) + le16(1), {1, 2, 99, 99}},
      {"encoding byte only", B({2}), {99, 99, 99, 99}},
  };
  for (const Case& c : cases) {
    const std::string                t = table(4, 1, c.plane) + "BBBBBBBB";
    const TolvAtomPlanerNumericTable tab(TolvAtom(U(t), U(t) + t.size() - 8));
    std::vector<uint16_t>            out(4, 99);
    EXPECT_EQ(tab.DecompressShort(1, 4, 1, out.data()), 0) << c.note;
    EXPECT_EQ(out, c.want) << c.note;
  }
}

TEST(PlanarTable, AnAtomShorterThanThirteenBytesIsEmpty) {
  const std::string                t = atom(TolvAtomID("POOL"), le32(5));  // 12 bytes
  const TolvAtomPlanerNumericTable tab(TolvAtom(U(t), U(t) + t.size()));
  EXPECT_EQ(tab.GetArraySize(), 0);
  EXPECT_EQ(tab.GetPlaneCount(), 0);
  uint16_t out = 7;
  EXPECT_EQ(tab.DecompressShort(1, 1, 1, &out), 0);
  EXPECT_EQ(out, 7);
}

TEST(RLEDecoder, FetchesRunsLiteralsAndStopsAtTheEnd) {
  const std::string     d = B({0x00, 0x82}) + le16(4) + B({0x01}) + le16(5) + B({0x02}) + le16(6);
  RLEDecoder<uint16_t>  r;
  r.p   = U(d);
  r.end = U(d) + d.size();
  EXPECT_EQ(r.Fetch(), 4);
  EXPECT_TRUE(r.is_run);
  EXPECT_EQ(r.p, U(d) + 2);  // stays on the run's value
  EXPECT_EQ(r.Fetch(), 4);
  EXPECT_EQ(r.p, U(d) + 4);  // past it once the run ends
  EXPECT_EQ(r.Fetch(), 5);
  EXPECT_EQ(r.Fetch(), 6);  // the literal of two has one value left
  EXPECT_FALSE(r.overrun);
  EXPECT_EQ(r.Fetch(), 0);
  EXPECT_TRUE(r.overrun);
}

TEST(PackedData, ReadsFieldsAndFlagsAnOverrun) {
  float             f = 2.5f;
  const std::string s = atom(TolvAtomID("CMDS"), B({9}) + le16(513) + le32(70000) + std::string((const char*)&f, 4) + B({1}));
  TolvAtomPackedData p(TolvAtom(U(s), U(s) + s.size()));
  EXPECT_EQ(p.ReadUInt8(), 9);
  EXPECT_EQ(p.ReadUInt16(), 513);
  EXPECT_EQ(p.ReadUInt32(), 70000u);
  EXPECT_EQ(p.ReadFloat32(), 2.5f);
  EXPECT_FALSE(p.Done());
  EXPECT_FALSE(p.overrun);
  EXPECT_EQ(p.ReadUInt16(), 0);  // one byte left
  EXPECT_TRUE(p.overrun);
  EXPECT_EQ(p.position, p.end);
  p.Reset();
  EXPECT_FALSE(p.Advance(0xFFFFFFFFull));  // a length near 4 GB does not wrap
  EXPECT_TRUE(p.overrun);
}

// A table of no points decodes its planes' encoding bytes and touches no
// buffer (an empty pool hands in a null one).
TEST(PlanarTable, NoPointsNeedNoBuffer) {
  const std::string                t = table(0, 3, B({0, 2, 3}));
  const TolvAtomPlanerNumericTable tab(TolvAtom(U(t), U(t) + t.size()));
  EXPECT_EQ(tab.DecompressShort(3, 0, 1, nullptr), 3);
  EXPECT_EQ(tab.DecompressInt(3, 0, 0, nullptr), 3);
}
