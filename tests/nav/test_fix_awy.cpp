// The fix reader ("fix.dat" into vec_fix) and the airway reader ("awy.dat"
// into vec_loa and vec_hia).

#include <gtest/gtest.h>

#include <string>

#include "nav_fixture.h"

namespace {

class FixAwy : public NavFixture {
protected:
  int read(const char* name, int planet, const std::string& lf_text, const char* eol = "\n") {
    dir_.write(std::string(planet == 0 ? "Earth nav data/" : "Mars nav data/") + name, with_line_ends(lf_text, eol));
    env.planet = planet;
    return name[0] == 'f' ? IO_fix(0) : IO_awy(0);
  }
};

}  // namespace

// Headers and files without data: both readers, both planets, every line end.
TEST_F(FixAwy, HeadersAndEmptyFiles) {
  struct Case {
    const char* note;
    const char* fix;
    const char* awy;
    int         result;
  } cases[] = {
      {"header only", "I\n600 Version\n", "A\n640 Version\n", 1},
      {"header and 99", "I\n600 Version\n99\n", "I\n640 Version\n99\n", 1},
      {"longer version", "I\n6001\n99\n", "I\n6401\n99\n", 1},
      {"other version", "I\n601\n1 2 ABC\n99\n", "I\n641\nA 1 2 B 3 4 1 0 0 N\n99\n", 0},
      {"wrong letter", "X\n600\n1 2 ABC\n99\n", "X\n640\nA 1 2 B 3 4 1 0 0 N\n99\n", 0},
      {"empty", "", "", 0},
  };
  for (const Case& c : cases)
    for (int planet : {0, 1})
      for (const char* eol : k_line_ends) {
        const std::string note = std::string(c.note) + ", " + line_end_name(eol);
        vec_fix.assign(3, vec_fix_struct{});
        vec_loa.assign(2, vec_awy_struct{});
        vec_hia.assign(2, vec_awy_struct{});
        EXPECT_EQ(read("fix.dat", planet, c.fix, eol), c.result) << note;
        EXPECT_EQ(read("awy.dat", planet, c.awy, eol), c.result) << note;
        EXPECT_TRUE(vec_fix.empty() && vec_loa.empty() && vec_hia.empty()) << note;
      }
  // Missing files, another planet code, other modes.
  TestTempDir none;
  ear_path = none.path() + "Earth nav data:";
  vec_fix.assign(2, vec_fix_struct{});
  vec_loa.assign(1, vec_awy_struct{});
  env.planet = 0;
  EXPECT_EQ(IO_fix(1), 1);
  EXPECT_EQ(IO_awy(7), 1);
  EXPECT_EQ(vec_fix.size(), 2u);
  EXPECT_EQ(vec_loa.size(), 1u);
  EXPECT_EQ(IO_fix(0), 0);
  EXPECT_EQ(IO_awy(0), 0);
  EXPECT_TRUE(vec_fix.empty() && vec_loa.empty());
  dir_.write("Earth nav data/fix.dat", "I\n600\n1 2 ABC\n99\n");
  env.planet = 2;
  EXPECT_EQ(IO_fix(0), 0);
  EXPECT_EQ(IO_awy(0), 0);
}

// Fix rows: spacing, tabs, names, line ends, rows cut short.
TEST_F(FixAwy, FixRows) {
  const std::string text =
      "I\n600 Version - fixes\n"
      "  47.5   -122.25   ALPHA\n"
      "\n\n"
      "-33.125 151.5 BRAVO5X\n"
      "20 5\t9 TAB\n"
      "1 2 A B \n"
      "0.5 0.25 \n"
      "99\n"
      "1 1 AFTER\n";
  for (const char* eol : k_line_ends) {
    const std::string note = line_end_name(eol);
    clear_records();
    ASSERT_EQ(read("fix.dat", 0, text, eol), 1) << note;
    ASSERT_EQ(vec_fix.size(), 5u) << note;
    EXPECT_EQ(vec_fix[0].lat, 47.5f) << note;
    EXPECT_EQ(vec_fix[0].lon, -122.25f) << note;
    EXPECT_STREQ(vec_fix[0].fix_name, "ALPHA") << note;
    EXPECT_STREQ(vec_fix[1].fix_name, "BRAVO") << note;  // six or more keep five
    EXPECT_EQ(vec_fix[2].lat, 20.0f) << note;
    EXPECT_EQ(vec_fix[2].lon, 119.0f) << note;  // "5<tab>9": the tab a digit worth -39 (a longitude on the globe)
    EXPECT_STREQ(vec_fix[2].fix_name, "TAB") << note;
    EXPECT_STREQ(vec_fix[3].fix_name, "A B ") << note;  // blanks inside and after are kept
    EXPECT_STREQ(vec_fix[4].fix_name, "") << note;
  }
  // Cut short by the end of the data: zeros and an empty name.
  clear_records();
  ASSERT_EQ(read("fix.dat", 1, "I\n600\n5 6 OK\n7"), 1);
  ASSERT_EQ(vec_fix.size(), 2u);
  EXPECT_EQ(vec_fix[1].lat, 7.0f);
  EXPECT_EQ(vec_fix[1].lon, 0.0f);
  EXPECT_STREQ(vec_fix[1].fix_name, "");
  // A name of 500 characters is the guarded copy's alert, whatever else
  // the row holds: the rows before it stay whole and none of it is kept.
  const std::string latin1_name = std::string(81, '\xa4') + std::string(29, '\xe8') + std::string(47, '\xa4');
  const std::string long_rows[] = {
      "1 1 " + std::string(500, 'Q') + "\n99\n",
      "95 1 " + std::string(500, 'Q') + "\n99\n",  // out of range too
      // Found by fuzzing: a lone "e", 0xff bytes, Latin-1 letters and a NUL,
      // a CR-only header line and no end line.
      " e " + std::string(4, '\xff') + std::string(22, ' ') + latin1_name + std::string(97, ' ') + latin1_name +
          std::string(95, ' ') + std::string(1, '\0') + "   .A",
  };
  for (const std::string& row : long_rows) {
    clear_records();
    dir_.write("Earth nav data/fix.dat", "I\n600 V3\r47.5 -122.25 ALPHA\n" + row);
    env.planet = 0;
    try {
      IO_fix(0);
      ADD_FAILURE() << "no alert: " << row.substr(0, 12);
    } catch (const TestAlert& a) {
      EXPECT_EQ(a.rec.l1, "String too long!");
    }
    ASSERT_EQ(vec_fix.size(), 1u) << row.substr(0, 12);
    EXPECT_STREQ(vec_fix[0].fix_name, "ALPHA");
    EXPECT_EQ(vec_fix[0].lat, 47.5f);
  }
  clear_records();
  read("fix.dat", 0, "I\n600\n1 1 " + std::string(499, 'Q') + "\n99\n");
  EXPECT_STREQ(vec_fix[0].fix_name, "QQQQQ");
}

// Airway rows: the two sequences, dropped types, names, short rows.
TEST_F(FixAwy, AirwayRows) {
  const std::string text =
      "I\n640 Version - airways\n"
      "ABC  10.5 -20.25 DEF 11.5 -21.25 1 100 200 V23\n"
      "\n"
      "GHI 1 2 JKL 3 4 2 180 450 J5-J7 upper \n"
      "X 1 1 Y 2 2 0 0 0 zero\n"
      "X 1 1 Y 2 2 3 0 0 three\n"
      "X 1 1 Y 2 2 -1 0 0 minus\n"
      "P 5 5 Q 5 5 +2 0 0 same ends\n"
      "99\n"
      "A 1 1 B 2 2 1 0 0 AFTER\n";
  for (const char* eol : k_line_ends) {
    const std::string note = line_end_name(eol);
    clear_records();
    ASSERT_EQ(read("awy.dat", 0, text, eol), 1) << note;
    ASSERT_EQ(vec_loa.size(), 1u) << note;
    ASSERT_EQ(vec_hia.size(), 2u) << note;
    const vec_awy_struct& a = vec_loa[0];
    EXPECT_EQ(a.lat[0], 10.5f) << note;
    EXPECT_EQ(a.lon[0], -20.25f) << note;
    EXPECT_EQ(a.lat[1], 11.5f) << note;
    EXPECT_EQ(a.lon[1], -21.25f) << note;
    EXPECT_EQ(a.awy_name, "V23") << note;
    EXPECT_EQ(vec_hia[0].awy_name, "J5-J7 upper ") << note;
    EXPECT_EQ(vec_hia[1].awy_name, "same ends") << note;
    EXPECT_EQ(vec_hia[1].lat[0], vec_hia[1].lat[1]) << note;
  }
  // Cut short: without the type dropped, without the name kept empty.
  clear_records();
  ASSERT_EQ(read("awy.dat", 1, "I\n640\nA 1 1 B 2 2 2 0 0"), 1);
  ASSERT_EQ(vec_hia.size(), 1u);
  EXPECT_EQ(vec_hia[0].awy_name, "");
  clear_records();
  ASSERT_EQ(read("awy.dat", 1, "I\n640\nA 1 1 B 2"), 1);
  EXPECT_TRUE(vec_loa.empty() && vec_hia.empty());
}
