// test_navigation_callbacks.cpp -- the plug-ins' navigation database and
// flight-plan callbacks over small databases built by hand: the reference
// walk, first and last of a type, searches by fragment, position,
// frequency and mask, entry info, and every flight-plan call, with the
// faults mended (unwritten types, overlong altitudes, negative type codes,
// a stale type index after a reload, out-of-range plan indexes).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/hl_text.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "pluginhost/TolvPNavigation.h"
#include "pluginmgr/VREKDefs.h"
#include "support/test_support.h"

namespace {

// Each test fills the global vectors vec_nav, vec_apt and vec_fix through the nav, apt and fix
// helpers, then calls the plug-in functions and compares what comes back. A reference packs the
// database in its top byte (0 navaids, 1 airports, 2 fixes) and the record's place in its vector
// below that, so the order of the helper calls decides every expected number. The flight-plan
// tests also read the global nav record, where the calls leave their results. The vectors outlive
// a test, so they are emptied on both sides of it, each time followed by
// TolvPNavigationDataChanged.
class NavCallbacks : public ::testing::Test {
 protected:
  // The notice comes while the vectors are still empty, and the tests add records afterwards
  // without a second one. They rely on the type index being built no earlier than the first lookup
  // by type.
  void SetUp() override {
    test_reset_records();
    vec_nav.clear();
    vec_apt.clear();
    vec_fix.clear();
    TolvPNavigationDataChanged();
  }
  void TearDown() override {
    vec_nav.clear();
    vec_apt.clear();
    vec_fix.clear();
    TolvPNavigationDataChanged();
  }
  // Elevation 100, heading 42 and region flag 1 are the same for every navaid; EntryInfo reads
  // them back. Inside the fixture this helper hides the global record of the same name, which is
  // why the tests write ::nav for the flight plan.
  static void nav(int type, const char* id, const char* name, float lat, float lon, int frq = 0) {
    vec_nav_struct v{};
    v.type = type;
    v.frq  = frq;
    v.lat  = lat;
    v.lon  = lon;
    v.ele_mtrs = 100.0f;
    v.psi_true = 42.0f;
    v.in_reg   = 1;
    TEXT_copy(v.nav_id, id);
    TEXT_copy(v.nav_name, name);
    vec_nav.push_back(v);
  }
  // An airport's position is carried by its runway. With runway false the lat and lon arguments go
  // unused and the airport has no position at all, which differs from one at 0, 0.
  static void apt(const char* id, const char* name, float lat, float lon, bool runway = true) {
    vec_apt_struct a{};
    TEXT_copy(a.apt_id, id);
    a.apt_name = name;
    a.ele_mtrs = 30.0f;
    if (runway) a.rwy.push_back(vec_rwy_struct{.lat = lat, .lon = lon});
    vec_apt.push_back(a);
  }
  // A fix has a single text, so a lookup gives it as both id and name.
  static void fix(const char* name, float lat, float lon) {
    vec_fix_struct f{};
    f.lat = lat;
    f.lon = lon;
    TEXT_copy(f.fix_name, name);
    vec_fix.push_back(f);
  }
  // Three navaids, two airports, one fix.
  static void small_database() {
    // The references in the trailing comments hold only for this order of calls. Tests add their
    // own records after these, so a new one put in between would shift the expected numbers.
    nav(2, "AB", "ALPHA BEACON", 10.0f, 10.0f, 350);  // 0 NDB
    nav(3, "VX", "VICTOR", 11.0f, 11.0f, 11370);      // 1 VOR
    nav(3, "VY", "YANKEE", 12.0f, 12.0f, 11420);      // 2 VOR
    apt("KSBD", "San Bernardino Intl", 34.09f, -117.24f);  // 0x01000000
    apt("KSNA", "John Wayne", 33.67f, -117.87f);           // 0x01000001
    fix("ZEBRA", 20.0f, 20.0f);                            // 0x02000000
  }
};

}  // namespace

TEST_F(NavCallbacks, TheWalkVisitsNavaidsAirportsAndFixes) {
  small_database();
  std::vector<NavAidRef> walk;
  // The walk should end at -1. The limit of 20 makes a walk that never ends fail the comparison
  // instead of hanging the test.
  for (NavAidRef r = TolvGetFirstNavAid(); r != -1 && walk.size() < 20; r = TolvGetNextNavAid(r)) walk.push_back(r);
  EXPECT_EQ(walk, (std::vector<NavAidRef>{0, 1, 2, 0x01000000, 0x01000001, 0x02000000}));
  const struct {
    NavAidRef from, next;
    const char* note;
  } rows[] = {
      {-1, -1, "none stays none"},
      {0x03000000, 0x03000001, "not a database: the next number"},
      {0x7FFFFFFF, INT32_MIN, "the next number wraps"},
      {-2, -1, "a negative database: the next number"},
  };
  // Outside the three databases the answer is plainly the reference plus one, so -2 gives -1,
  // which a caller reads as the end.
  for (const auto& row : rows) EXPECT_EQ(TolvGetNextNavAid(row.from), row.next) << row.note;
}

// Navaids of one type are added next to each other because the index keeps one run, a first and a
// last, for each type. D2 has simulator type 13 and directly follows D1, yet the DME row expects 5
// for both ends: type 13 is not counted as a DME.
TEST_F(NavCallbacks, FirstAndLastOfAType) {
  nav(2, "N1", "N1", 0, 0);   // 0
  nav(2, "N2", "N2", 0, 0);   // 1
  nav(3, "V1", "V1", 0, 0);   // 2
  nav(3, "V2", "V2", 0, 0);   // 3
  nav(4, "I1", "I1", 0, 0);   // 4
  nav(12, "D1", "D1", 0, 0);  // 5
  nav(13, "D2", "D2", 0, 0);  // 6
  apt("KAAA", "A", 1, 1);
  const struct {
    int32_t   type;
    NavAidRef first, last;
    const char* note;
  } rows[] = {
      {VREK_NAV_NDB, 0, 1, "the NDB run"},
      {VREK_NAV_VOR, 2, 3, "public 4 is simulator type 3"},
      {VREK_NAV_ILS, 4, 4, ""},
      {VREK_NAV_DME, 5, 5, ""},
      {VREK_NAV_LOCALIZER, -1, -1, "no such navaid"},
      {VREK_NAV_AIRPORT, 0x01000000, 0x01000000, "one airport"},
      {VREK_NAV_FIX, -1, -1, "no fixes"},
      {6, -1, -1, "a mask is no type: simulator type 0"},
      {VREK_NAV_LATLON, -1, -1, "type 29 is no navaid"},
      {-1, -1, -1, ""},
  };
  // The type is printed ahead of the note since some notes are empty.
  for (const auto& row : rows) {
    EXPECT_EQ(TolvFindFirstNavAidOfType(row.type), row.first) << row.type << " " << row.note;
    EXPECT_EQ(TolvFindLastNavAidOfType(row.type), row.last) << row.type << " " << row.note;
  }
  // Forty fixes: the last is 0x02000000 + 39.
  for (int i = 0; i < 40; ++i) fix("F", 0, 0);
  EXPECT_EQ(TolvFindFirstNavAidOfType(VREK_NAV_FIX), 0x02000000);
  EXPECT_EQ(TolvFindLastNavAidOfType(VREK_NAV_FIX), 0x02000027);
}

// The VORs sit at 1 and 3 with another type between them. The later run replaces the earlier one,
// so first and last are both 3 and the VOR at 1 is not reported.
TEST_F(NavCallbacks, TheTypeIndexFollowsAReloadAndIgnoresStrayCodes) {
  nav(-5, "NEG", "NEG", 0, 0);  // a code below the index: never stored before it
  nav(3, "V1", "V1", 0, 0);
  nav(40, "BIG", "BIG", 0, 0);  // past the index
  nav(3, "V2", "V2", 0, 0);     // a second run of VORs: the last run wins
  EXPECT_EQ(TolvFindFirstNavAidOfType(VREK_NAV_VOR), 3);
  EXPECT_EQ(TolvFindLastNavAidOfType(VREK_NAV_VOR), 3);
  EXPECT_EQ(TolvFindFirstNavAidOfType(0), -1);
  // The data loaded again (a planet switch): the index is built anew.
  vec_nav.clear();
  nav(2, "M1", "MARS ONE", 0, 0);
  nav(3, "M2", "MARS TWO", 0, 0);
  // Without this call the index could still answer 3 for the VORs, a place past the end of the two
  // records now loaded.
  TolvPNavigationDataChanged();
  EXPECT_EQ(TolvFindFirstNavAidOfType(VREK_NAV_VOR), 1);
  EXPECT_EQ(TolvFindLastNavAidOfType(VREK_NAV_NDB), 0);
}

// Without a position each match replaces the one before, so the last one searched wins, and fixes
// are searched ahead of airports and navaids. With a position a later match must be strictly
// nearer to replace the one held, so a tie stays with the first.
TEST_F(NavCallbacks, SearchesByFragmentPositionFrequencyAndMask) {
  // Fixes 0, 1 at the same point; a VOR there too; airports named KS*.
  fix("TIE", 5.0f, 5.0f);                                // 0x02000000
  fix("TIE", 5.0f, 5.0f);                                // 0x02000001
  fix("KSFIX", 0.0f, 0.0f);                              // 0x02000002
  nav(3, "TIE", "TIE VOR", 5.0f, 5.0f, 11370);           // 0
  nav(2, "KSN", "KS BEACON", 40.0f, -100.0f, 350);       // 1
  apt("KSBD", "San Bernardino", 34.0f, -117.0f);         // 0x01000000
  apt("KSNA", "Santa Ana", 33.6f, -117.8f);              // 0x01000001
  apt("KSXX", "No Runway", 0, 0, false);                 // 0x01000002
  apt("EGLL", "Heathrow", 51.4f, -0.4f);                 // 0x01000003
  // The point lies 0.1 degrees from KSBD on both axes, but 0.5 and 0.7 degrees from KSNA, so the
  // nearest airport is KSBD although KSNA comes later.
  float lat = 34.1f, lon = -117.1f, tieLat = 5.0f, tieLon = 5.0f;
  // No record has the frequency 999. In the row with the NDB it rules out KSN, which would
  // otherwise win as the last match, and leaves the fix KSFIX.
  int32_t freq = 11370, other = 999;
  const struct {
    const char *name, *id;
    float *lat, *lon;
    int32_t* frq;
    int32_t  mask;
    NavAidRef expected;
    const char* note;
  } rows[] = {
      {nullptr, "KS", nullptr, nullptr, nullptr, VREK_NAV_AIRPORT, 0x01000002, "the last airport with KS"},
      {nullptr, "KS", &lat, &lon, nullptr, VREK_NAV_AIRPORT, 0x01000000, "the nearest; no runway, no place"},
      {nullptr, "ks", nullptr, nullptr, nullptr, VREK_NAV_AIRPORT, -1, "case counts"},
      {"", "", nullptr, nullptr, nullptr, VREK_NAV_AIRPORT, 0x01000003, "empty fragments match all"},
      {"Santa", nullptr, nullptr, nullptr, nullptr, VREK_NAV_AIRPORT, 0x01000001, "by name"},
      {nullptr, "TIE", &tieLat, &tieLon, nullptr, VREK_NAV_FIX, 0x02000000, "a tie: the lower index"},
      {nullptr, "TIE", &tieLat, &tieLon, nullptr, VREK_NAV_FIX | VREK_NAV_VOR, 0x02000000, "a tie: the fix"},
      {nullptr, "TIE", nullptr, nullptr, nullptr, VREK_NAV_FIX | VREK_NAV_VOR, 0, "no position: the last, a navaid"},
      {nullptr, "TIE", &tieLat, nullptr, nullptr, VREK_NAV_FIX, 0x02000001, "half a position is none"},
      {nullptr, "KS", nullptr, nullptr, &other, VREK_NAV_FIX | VREK_NAV_AIRPORT, 0x01000002,
       "mask 513: a frequency binds navaids only"},
      {nullptr, "KS", nullptr, nullptr, &other, VREK_NAV_FIX | VREK_NAV_NDB, 0x02000002, "the NDB's frequency differs"},
      {nullptr, nullptr, nullptr, nullptr, &freq, VREK_NAV_VOR | VREK_NAV_NDB, 0, "by frequency"},
      {nullptr, "KSN", nullptr, nullptr, nullptr, VREK_NAV_VOR, -1, "the type mask excludes the NDB"},
      {nullptr, nullptr, nullptr, nullptr, nullptr, 0, -1, "an empty mask"},
  };
  // Criteria go in as pointers, and a null one places no limit on the search.
  for (const auto& row : rows)
    EXPECT_EQ(TolvFindNavAid(row.name, row.id, row.lat, row.lon, row.frq, row.mask), row.expected) << row.note;
}

TEST_F(NavCallbacks, EntryInfo) {
  small_database();
  // The caller's buffer has 300 characters, but the call writes at most 256: 255 letters and the
  // terminator.
  vec_apt[0].apt_name = std::string(300, 'n');  // past the 256-byte name buffer
  int32_t type = -9, frq = -9;
  float   lat = -9, lon = -9, hgt = -9, hdg = -9;
  char    id[8], name[300], reg = 9;
  // Refills every output with a value no record here holds, so a field that still shows it
  // afterwards was not written by the call.
  const auto clear = [&] {
    type = frq = -9;
    lat = lon = hgt = hdg = -9;
    std::strcpy(id, "-");
    std::strcpy(name, "-");
    reg = 9;
  };
  clear();
  TolvGetNavAidInfo(1, &type, &lat, &lon, &hgt, &frq, &hdg, id, name, &reg);
  EXPECT_EQ(type, VREK_NAV_VOR);
  EXPECT_EQ(lat, 11.0f);
  EXPECT_EQ(frq, 11370);
  EXPECT_EQ(hdg, 42.0f);
  EXPECT_EQ(hgt, 100.0f);
  EXPECT_STREQ(id, "VX");
  EXPECT_STREQ(name, "VICTOR");
  EXPECT_EQ(reg, 1);
  clear();
  TolvGetNavAidInfo(0x01000000, &type, &lat, &lon, &hgt, &frq, &hdg, id, name, &reg);
  EXPECT_EQ(type, VREK_NAV_AIRPORT);
  EXPECT_EQ(lat, 34.09f);
  EXPECT_EQ(hgt, 30.0f);
  EXPECT_EQ(frq, -9);  // airports write no frequency or heading
  EXPECT_EQ(hdg, -9.0f);
  EXPECT_STREQ(id, "KSBD");
  EXPECT_EQ(std::string(name), std::string(255, 'n'));
  clear();
  TolvGetNavAidInfo(0x02000000, &type, &lat, &lon, &hgt, &frq, &hdg, id, name, &reg);
  EXPECT_EQ(type, VREK_NAV_FIX);
  EXPECT_STREQ(id, "ZEBRA");
  EXPECT_STREQ(name, "ZEBRA");
  EXPECT_EQ(hgt, -9.0f);
  EXPECT_EQ(reg, 9);
  clear();
  // The reference -1 is answered with type 0 and placeholder texts but leaves the position alone,
  // unlike the bad references below, which write nothing.
  TolvGetNavAidInfo(-1, &type, &lat, &lon, &hgt, &frq, &hdg, id, name, &reg);
  EXPECT_EQ(type, 0);
  EXPECT_STREQ(id, "NTFND");
  EXPECT_STREQ(name, "NOT FOUND");
  EXPECT_EQ(lat, -9.0f);
  // Each of 3, 0x01000002 and 0x02000001 is one past the end of its list. The loop has to run
  // before KNOR is added further down, because that makes 0x01000002 a real airport.
  for (NavAidRef bad : {0x03000000, 0x00000003, 0x01000002, 0x02000001, -2}) {
    clear();
    TolvGetNavAidInfo(bad, &type, &lat, &lon, &hgt, &frq, &hdg, id, name, &reg);
    EXPECT_EQ(type, -9) << std::hex << bad;
    EXPECT_STREQ(id, "-") << std::hex << bad;
  }
  // Every output is optional, so a plug-in may pass null for whatever it does not want.
  TolvGetNavAidInfo(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // An airport without runways has no position to give.
  apt("KNOR", "No Runway", 0, 0, false);
  clear();
  TolvGetNavAidInfo(0x01000002, &type, &lat, &lon, nullptr, nullptr, nullptr, id, nullptr, nullptr);
  EXPECT_EQ(type, VREK_NAV_AIRPORT);
  EXPECT_EQ(lat, -9.0f);
  EXPECT_STREQ(id, "KNOR");
}

TEST_F(NavCallbacks, FlightPlanEntries) {
  small_database();
  // The count is taken from the id texts, so they must start out empty for the first expectation
  // of 0.
  std::memset(::nav.fms_idstr, 0, sizeof ::nav.fms_idstr);
  EXPECT_EQ(TolvCountFMSEntries(), 0);
  TolvSetFMSEntryLatLon(3, 47.5f, -122.25f, 12000);
  int32_t type = -9, ref = -9, alt = -9;
  float   lat = 0, lon = 0;
  char    id[FMS_IDSTR_CHARS];
  TolvGetFMSEntryInfo(3, &type, id, &ref, &alt, &lat, &lon);
  EXPECT_EQ(type, VREK_NAV_LATLON);
  // The id of a position is its coordinates, signed and with two decimals.
  EXPECT_STREQ(id, "+47.50 -122.25");
  EXPECT_EQ(ref, -1);
  EXPECT_EQ(alt, 12000);
  EXPECT_EQ(lat, 47.5f);
  // Entry 0 cleared: its tab counts it; entries 1 and 2 are empty or spaces.
  TolvClearFMSEntry(0);
  std::strcpy(::nav.fms_idstr[1], "   ");
  // Counting stops at the first blank entry. Entry 1 holds only spaces, so entry 3, though filled,
  // is not reached and the answer is 1 rather than 2.
  EXPECT_EQ(TolvCountFMSEntries(), 1);
  TolvGetFMSEntryInfo(0, &type, id, &ref, &alt, nullptr, nullptr);
  EXPECT_EQ(alt, 0);
  EXPECT_EQ(type, 0);
  // The lengths 4 and 6 take in the terminator, so the padding must match to the byte.
  EXPECT_EQ(std::memcmp(::nav.fms_altstr[0], "\t  ", 4), 0);
  EXPECT_EQ(std::memcmp(::nav.fms_idstr[0], "\t\t\t\t ", 6), 0);
  // A fix made the destination: the GPS flies to it.
  TolvSetFMSEntryInfo(2, 0x02000000, 5000);
  TolvSetDestinationFMSEntry(2);
  EXPECT_EQ(TolvGetDestinationFMSEntry(), 2);
  EXPECT_EQ(TolvGetGPSDestination(), 0x02000000);
  EXPECT_EQ(TolvGetGPSDestinationType(), VREK_NAV_FIX);
  TolvGetFMSEntryInfo(2, &type, id, &ref, &alt, &lat, &lon);
  EXPECT_EQ(type, VREK_NAV_FIX);
  EXPECT_STREQ(id, "ZEBRA");
  EXPECT_EQ(ref, 0x02000000);
  EXPECT_EQ(alt, 5000);
  EXPECT_EQ(lat, 20.0f);
  // An airport and a VOR.
  TolvSetFMSEntryInfo(4, 0x01000001, 0);
  // The plan keeps the reference in two parts, a type and a plain index: 0x01000001 becomes the
  // airport type and 1. The GPS destination below puts them together again.
  EXPECT_EQ(::nav.fms_type[4], FMS_TYPE_AIRPORT);
  EXPECT_EQ(::nav.fms_index[4], 1);
  TolvSetFMSEntryInfo(5, 2, 0);
  EXPECT_EQ(::nav.fms_type[5], FMS_TYPE_VOR);
  TolvSetDestinationFMSEntry(4);
  EXPECT_EQ(TolvGetGPSDestination(), 0x01000001);
  TolvSetDestinationFMSEntry(3);  // a position: its index 0
  // Here 0 is also the reference of the first navaid, so only the type tells a position apart.
  // TolvGetFMSEntryInfo gives -1 for the same entry.
  EXPECT_EQ(TolvGetGPSDestination(), 0);
  EXPECT_EQ(TolvGetGPSDestinationType(), VREK_NAV_LATLON);
  TolvSetDisplayedFMSEntry(7);
  EXPECT_EQ(TolvGetDisplayedFMSEntry(), 7);
  TolvSetDisplayedFMSEntry(-3);  // stored as given: the display clamps
  EXPECT_EQ(TolvGetDisplayedFMSEntry(), -3);
}

TEST_F(NavCallbacks, MendedFlightPlanFaults) {
  small_database();
  // All rows work on this one entry, each starting from what the row before left. The first two
  // expect ZEBRA because it is set here, and the fourth writes it again after NTFND.
  TolvSetFMSEntryInfo(6, 0x02000000, 100);
  const struct {
    NavAidRef   ref;
    int32_t     altitude;
    int32_t     type;  // fms_type afterwards
    const char *id, *alt;
    const char* note;
  } rows[] = {
      {0x03000000, 2000, FMS_TYPE_FIX, "ZEBRA", "2000", "unknown database: only the altitude changes"},
      {0x02000005, 3000, FMS_TYPE_FIX, "ZEBRA", "3000", "past the fixes: only the altitude"},
      {-1, 4000, FMS_TYPE_FIX, "NTFND", "4000", "none: the id says so, type and index stay"},
      {0x02000000, 123456, FMS_TYPE_FIX, "ZEBRA", "99999", "a long altitude is clamped to the field"},
      {0x02000000, -2147483647 - 1, FMS_TYPE_FIX, "ZEBRA", "-9999", "and a negative one"},
      {0, 0, FMS_TYPE_FIX, "AB", "0", "an NDB sets type 2"},
  };
  for (const auto& row : rows) {
    TolvSetFMSEntryInfo(6, row.ref, row.altitude);
    // The last row stores an NDB, so its type column does not apply; the type is checked after the
    // loop instead.
    if (row.ref != 0) EXPECT_EQ(::nav.fms_type[6], row.type) << row.note;
    EXPECT_STREQ(::nav.fms_idstr[6], row.id) << row.note;
    EXPECT_STREQ(::nav.fms_altstr[6], row.alt) << row.note;
  }
  EXPECT_EQ(::nav.fms_type[6], FMS_TYPE_NDB);
  // With two decimals 1e30 runs to more than thirty characters, so this also sends a very long
  // position through the id text.
  TolvSetFMSEntryLatLon(7, -1e30f, 1e30f, 999999);
  EXPECT_STREQ(::nav.fms_altstr[7], "99999");
  // Indexes outside the plan write and read nothing.
  const auto before = ::nav;
  // The values cover just below the first entry, an index past the end, and two extremes; 1 << 30
  // times four no longer fits in 32 bits.
  for (int32_t bad : {-1, 100, 1 << 30, INT32_MIN}) {
    TolvSetFMSEntryLatLon(bad, 1, 1, 1);
    TolvSetFMSEntryInfo(bad, 0, 1);
    TolvClearFMSEntry(bad);
    TolvSetDestinationFMSEntry(bad);
    int32_t type = -9;
    TolvGetFMSEntryInfo(bad, &type, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(type, -9);
  }
  EXPECT_EQ(std::memcmp(&before, &::nav, sizeof before), 0);
}
