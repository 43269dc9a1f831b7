// The identifier lookup: the entry of a kind with an identifier, nearest a
// position in plain degrees.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/hl_text.h"
#include "nav_fixture.h"

namespace {

class IdentLookup : public NavFixture {
protected:
  void SetUp() override {
    NavFixture::SetUp();
    // Airports: two KAAA (the second nearer 10 N 10 E), one without runways.
    add_airport("KAAA", 50.0f, 0.0f);        // 0
    add_airport("KAAA", 10.5f, 10.5f);       // 1
    add_airport("KBB", 30.0f, 30.0f);        // 2
    add_airport("KNOR", 0.0f, 0.0f, false);  // 3: no runway, no position
    add_airport("AB", 5.0f, 5.0f);           // 4
    add_airport("AB C", 6.0f, 6.0f);         // 5: a blank inside is kept as stored
    // Fixes.
    add_fix("ALPHA", 1.0f, 1.0f);   // 0
    add_fix("ALPHA", -1.0f, -1.0f); // 1
    add_fix("BRAVO", 2.0f, 2.0f);   // 2
    // Navaids: the six ship aids, then two VORs named ABC: at 60 N 1.5 E
    // (1.5 degrees from 60 N 0 E in plain degrees, 0.75 after shortening the
    // longitude by cos 60) and at 61 N 0 E (1.0 degree either way). Then an
    // NDB also named ABC, and two VORs at one point.
    env.planet = 0;
    IO_nav(0);  // no file: the ship aids alone
    for (int i = 0; i < 3; ++i) set_pos(i, 20.0f, 20.0f);   // carrier
    for (int i = 3; i < 6; ++i) set_pos(i, 25.0f, 25.0f);   // frigate
    add_nav(3, "ABC", 60.0f, 1.5f);   // 6
    add_nav(3, "ABC", 61.0f, 0.0f);   // 7
    add_nav(2, "ABC", 60.0f, 0.0f);   // 8
    add_nav(3, "TWN", 5.0f, 5.0f);    // 9
    add_nav(3, "TWN", 5.0f, 5.0f);    // 10
  }

  static void add_airport(const char* id, float lat, float lon, bool runway = true) {
    vec_apt_struct a{};
    TEXT_copy(a.apt_id, id);
    if (runway) a.rwy.push_back(vec_rwy_struct{.lat = lat, .lon = lon});
    vec_apt.push_back(a);
  }
  static void add_fix(const char* id, float lat, float lon) {
    vec_fix_struct f{lat, lon, {}};
    TEXT_copy(f.fix_name, id);
    vec_fix.push_back(f);
  }
  static void add_nav(int type, const char* id, float lat, float lon) {
    vec_nav_struct n{};
    n.type = type, n.lat = lat, n.lon = lon;
    TEXT_copy(n.nav_id, id);
    vec_nav.push_back(n);
  }
  static void set_pos(int i, float lat, float lon) { vec_nav[(size_t)i].lat = lat, vec_nav[(size_t)i].lon = lon; }
};

}  // namespace

TEST_F(IdentLookup, Table) {
  struct Case {
    const char* note;
    const char* id;
    int         type;
    float       lat, lon;
    bool        found;
    int         index;  // -7: untouched
  } cases[] = {
      {"VOR nearer in plain degrees", "ABC", 3, 60.0f, 0.0f, true, 7},
      {"VOR nearer the other one", "ABC", 3, 59.0f, 2.0f, true, 6},
      {"the NDB of the same identifier", "ABC", 2, 61.0f, 0.0f, true, 8},
      {"padded to four", "ABC ", 3, 60.0f, 0.0f, true, 7},
      {"two letters padded to four", "TWN ", 3, 0.0f, 0.0f, true, 9},
      {"equally near: the first", "TWN", 3, 5.0f, 5.0f, true, 9},
      {"wrong type", "ABC", 4, 60.0f, 0.0f, false, -7},
      {"lower case", "abc", 3, 60.0f, 0.0f, false, -7},
      {"unknown", "XYZ", 3, 60.0f, 0.0f, false, -7},
      {"empty", "", 3, 60.0f, 0.0f, false, -7},
      {"a point: no search", "anything at all", 29, 60.0f, 0.0f, true, 0},
      {"a point, empty", "", 29, 0.0f, 0.0f, true, 0},
      {"carrier localizer", "----", 4, 21.0f, 21.0f, true, 0},
      {"carrier glide slope", "----", 6, 21.0f, 21.0f, true, 1},
      {"carrier DME", "----", 12, 21.0f, 21.0f, true, 2},
      {"frigate localizer", "----", 4, 24.0f, 24.0f, true, 3},
      {"frigate glide slope", "----", 6, 24.0f, 24.0f, true, 4},
      {"frigate DME", "----", 12, 24.0f, 24.0f, true, 5},
      {"ship aids are not VORs", "----", 3, 24.0f, 24.0f, false, -7},
      {"airport: the nearer of two", "KAAA", 1, 10.0f, 10.0f, true, 1},
      {"airport: the other", "KAAA", 1, 45.0f, 0.0f, true, 0},
      {"airport padded", "KBB ", 1, 0.0f, 0.0f, true, 2},
      {"airport, two letters padded", "AB  ", 1, 0.0f, 0.0f, true, 4},
      {"AB C: its C dropped, AB and a blank match nothing", "AB C", 1, 6.0f, 6.0f, false, -7},
      {"airport without runways", "KNOR", 1, 0.0f, 0.0f, false, -7},
      {"airport, longer identifier", "KAAAA", 1, 10.0f, 10.0f, false, -7},
      {"airport, prefix only", "KAA", 1, 10.0f, 10.0f, false, -7},
      {"airport id is no navaid", "KAAA", 3, 10.0f, 10.0f, false, -7},
      {"fix: the nearer", "ALPHA", 11, -2.0f, -2.0f, true, 1},
      {"fix: the other", "ALPHA", 11, 2.0f, 2.0f, true, 0},
      {"fix, lower case", "bravo", 11, 2.0f, 2.0f, false, -7},
  };
  for (const Case& c : cases) {
    int index = -7;
    EXPECT_EQ(get_index_from_id(c.id, c.type, &index, c.lat, c.lon), c.found) << c.note;
    EXPECT_EQ(index, c.index) << c.note;
  }
}

// The caller's text stays as it was (taken by value).
TEST_F(IdentLookup, CallerTextUnchanged) {
  std::string id = "ABC ";
  int         index = 0;
  ASSERT_TRUE(get_index_from_id(id, 3, &index, 60.0f, 0.0f));
  EXPECT_EQ(id, "ABC ");
}
