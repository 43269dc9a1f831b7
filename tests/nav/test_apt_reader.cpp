// The airport reader and writer: "apt.dat" into vec_apt and apt_hash, the
// package append, the written file, the runway end designators.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "nav_fixture.h"

namespace {

const char* const k_hdr810 = "I\n810 Version - airport test data\n";
const char* const k_hdr715 = "A\n715 Version\n";

// A runway row of version 810 (or, without the slope, 715/703).
std::string rwy(const char* num, double lat = 34.0, double lon = -117.0, double len_ft = 5000,
                double width_ft = 100, int surf = 1, bool slope = true) {
  char b[300];
  // After the code 10 come 14 tokens, latitude through the final 1, and the slope makes a
  // fifteenth. Length prints without decimals while width keeps two, so a width of 0.5 reaches the
  // file as 0.50, but a length of 0.5 becomes 0 where ties round to even.
  snprintf(b, sizeof b, "10 %.6f %.6f %s 60.00 %.0f 0.0000 0.0000 %.2f 111111 %d 0 2 0.25 1%s\n", lat, lon, num,
           len_ft, width_ft, surf, slope ? " 0300.0300" : "");
  return b;
}
// The header's fields are code, elevation in feet, tower flag, a 0, identifier, then the name,
// which runs to the line end. A header alone is not a valid airport: without a runway row after it
// the reader raises an alert.
std::string apt(const char* id, const char* name = "Test Field", int code = 1) {
  return std::to_string(code) + " 1000 1 0 " + id + " " + name + "\n";
}

class AptReader : public NavFixture {
protected:
  // Writes the text with the wanted line ends as the planet's own apt.dat, then sets env.planet so
  // that IO_apt looks for that same file. Planet 0 is Earth; other values write the Mars file. A
  // fatal alert passes through as an exception.
  int read_apt(int planet, const std::string& lf_text, const char* eol = "\n", int mode = 0) {
    dir_.write(planet == 0 ? "Earth nav data/apt.dat" : "Mars nav data/apt.dat", with_line_ends(lf_text, eol));
    env.planet = planet;
    return IO_apt(mode, "");
  }
  // Reads expecting a fatal alert; gives its record.
  AlertRecord fatal(const std::string& lf_text, const char* eol = "\n") {
    try {
      read_apt(0, lf_text, eol);
    } catch (const TestAlert& a) {
      return a.rec;
    }
    // ADD_FAILURE records the failure and carries on, because the ASSERT macros cannot be used in
    // a function that returns a value. The caller then gets an empty record, so its own checks
    // fail too.
    ADD_FAILURE() << "no alert for:\n" << lf_text;
    return {};
  }
};

// Checks the four text lines, kind, return screen and source name of an alert. The line number is
// left to the caller, which reads r.line itself.
void expect_alert(const AlertRecord& r, const char* l1, const std::string& l2, const std::string& l3,
                  const std::string& l4, const std::string& note) {
  EXPECT_EQ(r.l1, l1) << note;
  EXPECT_EQ(r.l2, l2) << note;
  EXPECT_EQ(r.l3, l3) << note;
  EXPECT_EQ(r.l4, l4) << note;
  EXPECT_EQ(r.kind, ALERT_FATAL) << note;
  EXPECT_EQ(r.return_screen, 0) << note;
  ASSERT_NE(r.file, nullptr) << note;
  EXPECT_STREQ(r.file, "io_apt_nav") << note;
}

// Compares identifier, name, elevation, runways and starts exactly, with no tolerance. Beacons,
// windsocks, tower and frequencies are not looked at. A failed ASSERT leaves this helper but not
// the test that called it.
void expect_same_airports(const std::vector<vec_apt_struct>& a, const std::vector<vec_apt_struct>& b,
                          const std::string& note) {
  // The sizes are asserted, not just expected, because the loops below index b by a's counts.
  ASSERT_EQ(a.size(), b.size()) << note;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_STREQ(a[i].apt_id, b[i].apt_id) << note;
    EXPECT_EQ(a[i].apt_name, b[i].apt_name) << note;
    EXPECT_EQ(a[i].ele_mtrs, b[i].ele_mtrs) << note;
    ASSERT_EQ(a[i].rwy.size(), b[i].rwy.size()) << note;
    for (size_t k = 0; k < a[i].rwy.size(); ++k) {
      // A bytewise comparison, stricter than comparing fields: floats must have identical bits,
      // and padding bytes, if the struct has them, count as well.
      EXPECT_EQ(memcmp(&a[i].rwy[k], &b[i].rwy[k], sizeof(vec_rwy_struct)), 0) << note << " runway " << k;
    }
    ASSERT_EQ(a[i].sta.size(), b[i].sta.size()) << note;
    for (size_t k = 0; k < a[i].sta.size(); ++k) {
      EXPECT_EQ(a[i].sta[k].psi, b[i].sta[k].psi) << note;
      EXPECT_EQ(a[i].sta[k].sta_name, b[i].sta[k].sta_name) << note;
    }
  }
}

}  // namespace

// One airport with every kind of row, read field by field.
TEST_F(AptReader, RowsFillTheRecord) {
  // The rows hold out-of-range values, doubled spaces and an identifier of five letters on
  // purpose, so that one read shows the cuts, clamps and unit changes together.
  const std::string text = std::string(k_hdr810) + "17 1159 1 0 KSBDX -San Bernardino Intl\n" +
                           "10  34.095400 -117.235000 06x  60.000 10000 1000.0000  200.0500  200 358358  6 5 -1 1.70 3 0300.0300\n"
                           "14 34.1 -117.2 50 0 Tower Viewpoint\n"
                           "15 34.09 -117.23 -90 Ramp one\n"
                           "18 34.2 -117.1 3 Rotating Beacon\n"
                           "19 34.0 -117.3 7 Windsock\n"
                           "51 12300 MULTICOM\n"
                           "56 70000 DEP\n"
                           "99\n";
  for (const char* eol : k_line_ends) {
    const std::string note = line_end_name(eol);
    clear_records();
    ASSERT_EQ(read_apt(0, text, eol), 1) << note;
    ASSERT_EQ(vec_apt.size(), 1u) << note;
    const vec_apt_struct& a = vec_apt[0];
    EXPECT_EQ(a.apt_type, 17) << note;
    // KSBDX is cut to its first four characters, which are also what the key is made from.
    EXPECT_STREQ(a.apt_id, "KSBD") << note;
    // The dash in front of the name in the file comes back as a space.
    EXPECT_EQ(a.apt_name, " San Bernardino Intl") << note;
    EXPECT_FLOAT_EQ(a.ele_mtrs, 1159 * 0.3048f) << note;
    EXPECT_EQ(a.atc_twr, 1) << note;
    // Heights and runway sizes are in feet in the file and metres in the record: 50 ft gives 15.24
    // m.
    EXPECT_FLOAT_EQ(a.twr_hgt, 50 * 0.3048f) << note;
    EXPECT_EQ(a.bcn_typ, 3) << note;
    EXPECT_EQ(a.int_unicom, 12300) << note;
    EXPECT_EQ(a.str_unicom, "MULTICOM") << note;
    EXPECT_EQ(a.int_departure, 4464) << note;  // 70000 keeps its low 16 bits
    ASSERT_EQ(a.rwy.size(), 1u) << note;
    const vec_rwy_struct& r = a.rwy[0];
    // Three characters are compared by count, since a full designator leaves no room to rely on a
    // terminator.
    EXPECT_EQ(memcmp(r.num_str, "06x", 3), 0) << note;
    EXPECT_FLOAT_EQ(r.psi_true, 60.0f) << note;
    EXPECT_FLOAT_EQ(r.len, 3048.0f) << note;
    EXPECT_FLOAT_EQ(r.width, 60.96f) << note;
    // Unlike length and width, this value and the next are kept as they stand in the file, with no
    // change to metres.
    EXPECT_FLOAT_EQ(r.disp, 1000.0f) << note;
    EXPECT_FLOAT_EQ(r.blast, 200.05f) << note;
    EXPECT_EQ(r.i_code, 358358) << note;
    EXPECT_EQ(r.surf_tex, 119) << note;  // code 6
    // This and the next three checks show values pulled into range: 5 becomes 2, -1 becomes 0,
    // 1.70 becomes 1.0 and 3 becomes 1.
    EXPECT_EQ(r.shoulder, 2) << note;
    EXPECT_EQ(r.markings, 0) << note;
    EXPECT_EQ(r.roughness, 1.0f) << note;
    EXPECT_EQ(r.dis_signs, 1) << note;
    EXPECT_FLOAT_EQ(r.slope, 300.03f) << note;
    ASSERT_EQ(a.sta.size(), 1u) << note;  // no "Default" beside a start row
    // The file says -90; a full turn is added to bring it into range.
    EXPECT_EQ(a.sta[0].psi, 270.0f) << note;
    EXPECT_EQ(a.sta[0].sta_name, "Ramp one") << note;
    ASSERT_EQ(a.soc.size(), 1u) << note;
    // The reader keeps the 7 as it is. The writer is what turns a lit value into 1, as the Writer
    // test shows.
    EXPECT_EQ(a.soc[0].lit, 7) << note;
    // The hash maps a packed identifier to the airport's index in vec_apt, so the sole airport has
    // 0.
    EXPECT_EQ(apt_hash.at(apt_key("KSBD")), 0) << note;
    EXPECT_EQ(copyright_apt, "Version - airport test data") << note;
  }
}

// Versions: 715 and 703 read 14 runway tokens and give slope 300.03; 800 is
// refused (mode 2: 0, nothing changed; mode 0: the access alert).
TEST_F(AptReader, Versions) {
  // The first runway has no slope token and the second has one. Under 715 and 703 that last token
  // is left over after the 14, and the read must still end with two airports.
  const std::string body = apt("OLD") + rwy("09x", 1, 1, 5000, 100, 1, false) + apt("NXT") + rwy("18x");
  for (const char* v : {"715", "703"}) {
    clear_records();
    ASSERT_EQ(read_apt(0, std::string("I\n") + v + " Version\n" + body + "99\n"), 1) << v;
    ASSERT_EQ(vec_apt.size(), 2u) << v;
    EXPECT_FLOAT_EQ(vec_apt[0].rwy[0].slope, 300.03f) << v;
    EXPECT_EQ(vec_apt[0].rwy[0].dis_signs, 1) << v;
    EXPECT_STREQ(vec_apt[1].apt_id, "NXT") << v;  // the next row starts where 14 tokens end
  }
  // 810 takes the slope token.
  clear_records();
  // Written by hand because rwy() prints the slope 300.03, which equals the default; a different
  // value proves that the token itself is read.
  read_apt(0, std::string(k_hdr810) + apt("NEW") + "10 1 1 09x 90 5000 0 0 100 0 1 0 0 0 0 0250.0150\n99\n");
  EXPECT_FLOAT_EQ(vec_apt[0].rwy[0].slope, 250.015f);

  // Refused: mode 2 leaves the database, mode 0 clears it and alerts.
  const std::string refused = "I\n800 Version\n" + body + "99\n";
  clear_records();
  read_apt(0, std::string(k_hdr810) + apt("KEEP") + rwy("01x") + "99\n");
  dir_.write("pkg/Earth nav data/apt.dat", refused);
  // Paths handed to IO_apt use colons between directories, while the fixture writes the same file
  // with slashes.
  EXPECT_EQ(IO_apt(2, dir_.path() + "pkg:Earth nav data:apt.dat"), 0);
  EXPECT_EQ(IO_apt(2, dir_.path() + "missing:apt.dat"), 0);
  // KEEP is still there after both the refused version and the missing file, so mode 2 must not
  // clear anything before it knows the file is usable.
  ASSERT_EQ(vec_apt.size(), 1u);
  EXPECT_EQ(apt_hash.size(), 1u);
  const AlertRecord r = fatal(refused);
  expect_alert(r, "I am unable to access the airport data file!", "The path I am looking at is as follows:",
               dir_.path() + "Earth nav data/apt.dat", "", "800");
  // The reported number is pinned like the text, so a change to it fails here and in
  // FatalAirports.
  EXPECT_EQ(r.line, 302);
  // Mode 0 has emptied both containers by the time the alert is thrown, so the caller is left with
  // no airports and not with the old ones.
  EXPECT_TRUE(vec_apt.empty());
  EXPECT_TRUE(apt_hash.empty());
  // Other modes do nothing.
  EXPECT_EQ(IO_apt(3, ""), 0);
  EXPECT_EQ(IO_apt(-1, ""), 0);
}

// The end line, the identifiers and their keys, code 20, taxiways, the
// surface table and rows that are no row.
TEST_F(AptReader, EndLineIdentifiersAndSurfaces) {
  struct Case {
    const char* note;
    std::string text;
    size_t      airports;
  } cases[] = {
      {"99 stops", apt("AAA") + rwy("01x") + "99\n" + apt("BBB") + rwy("01x"), 1},
      {"99 at the very end is a row", apt("AAA") + rwy("01x") + apt("BBB") + rwy("01x") + "99", 2},
      {" 99 is a row", apt("AAA") + rwy("01x") + " 99\n" + apt("BBB") + rwy("01x") + "99\n", 2},
      {"no end line", apt("AAA") + rwy("01x"), 1},
  };
  // An end line is 99 at the very start of a line with a line end after it. AAA comes before the
  // 99 and BBB after it, so one airport means the read stopped there and two means it went on.
  for (const Case& c : cases)
    for (const char* eol : k_line_ends) {
      clear_records();
      // A file without an end line still succeeds; reaching the end of the text is enough.
      EXPECT_EQ(read_apt(0, k_hdr810 + c.text, eol), 1) << c.note;
      EXPECT_EQ(vec_apt.size(), c.airports) << c.note << ", " << line_end_name(eol);
    }

  clear_records();
  // ABCDE and ABCD shorten to the same key. The code 20 airport repeats xxx without the duplicate
  // alert that two 04L rows raise in FatalAirports.
  read_apt(0, std::string(k_hdr810) + apt("ABCDE") + rwy("01x") + apt("AB", "Second", 20) + rwy("xxx") + rwy("xxx") +
                  rwy("04L") + rwy("04R") + apt("ABCD", "Same key") + rwy("H1x") + "99\n");
  ASSERT_EQ(vec_apt.size(), 3u);
  EXPECT_STREQ(vec_apt[0].apt_id, "ABCD");
  EXPECT_STREQ(vec_apt[1].apt_id, "AB");
  EXPECT_EQ(vec_apt[1].apt_type, 20);
  EXPECT_EQ(vec_apt[1].rwy.size(), 4u);
  // The first character goes in the lowest byte: 'A' is 0x41 and 'B' is 0x42, so AB gives 0x4241
  // and the unused upper bytes stay zero.
  EXPECT_EQ(apt_key("AB"), 'A' + ('B' << 8));
  EXPECT_EQ(apt_key("ABCD"), 0x44434241);
  // Three airports but two keys, as the third one shares the first one's.
  EXPECT_EQ(apt_hash.size(), 2u);
  EXPECT_EQ(apt_hash.at(apt_key("ABCD")), 0);  // the first keeps it
  EXPECT_EQ(apt_hash.at(apt_key("AB")), 1);

  // Surface codes.
  const std::pair<int, int> surf[] = {{1, 113}, {2, 114}, {3, 115},  {4, 116},  {5, 117},  {6, 119},  {7, 120},
                                      {8, 121}, {9, 122}, {10, 105}, {11, 106}, {12, 118}, {13, 128}, {0, 113},
                                      {14, 113}, {99, 113}, {-1, 113}};
  std::string many = std::string(k_hdr810) + apt("SRF");
  // Each runway is named after its index, x0 to x16, which fits three characters and keeps the
  // names distinct, so no duplicate alert interrupts the read. Codes outside 1 to 13 are expected
  // to give the same surface as code 1.
  for (size_t i = 0; i < std::size(surf); ++i) many += rwy(("x" + std::to_string(i)).c_str(), 1, 1, 100, 100, surf[i].first);
  clear_records();
  read_apt(0, many + "99\n");
  for (size_t i = 0; i < std::size(surf); ++i) EXPECT_EQ(vec_apt[0].rwy[i].surf_tex, surf[i].second) << surf[i].first;

  // Unknown codes consume only their code: "7 1 1" are three codes.
  clear_records();
  // Once the 7 is consumed, the rest of that line, "1 1000 0 0 NEW Hidden airport", reads as an
  // ordinary header.
  read_apt(0, std::string(k_hdr810) + apt("UNK") + rwy("01x") + "7 1 1000 0 0 NEW Hidden airport\n" + rwy("02x") +
                  "99\n");
  ASSERT_EQ(vec_apt.size(), 2u);
  EXPECT_STREQ(vec_apt[1].apt_id, "NEW");
  EXPECT_EQ(vec_apt[1].apt_name, "Hidden airport");
  // Runway 02x follows the header found inside the row, so it belongs to NEW and UNK keeps just
  // 01x.
  EXPECT_EQ(vec_apt[0].rwy.size(), 1u);
}

// Designators longer than the field and the guarded copy.
TEST_F(AptReader, RunwayNumberField) {
  // A fourth character is dropped, and a short designator is filled up with zero bytes.
  read_apt(0, std::string(k_hdr810) + apt("LNG") + rwy("04LX") + rwy("3") + "99\n");
  EXPECT_EQ(memcmp(vec_apt[0].rwy[0].num_str, "04L", 3), 0);
  EXPECT_EQ(memcmp(vec_apt[0].rwy[1].num_str, "3\0\0", 3), 0);
  // A slightly long designator is cut quietly, but a token of 500 characters raises an alert that
  // carries the whole token in its fourth line.
  const std::string huge(500, '7');
  const AlertRecord r = fatal(std::string(k_hdr810) + apt("LNG") + "10 1 1 " + huge + " 0 100 0 0 100 0 1 0 0 0 0 300\n99\n");
  EXPECT_EQ(r.l1, "String too long!");
  EXPECT_EQ(r.l4, huge);
}

// Start headings, default starts and the clamps.
TEST_F(AptReader, StartsAndHeadings) {
  // An infinite heading skips its row (test_nav_bad_values.cpp).
  const std::pair<const char*, float> psi[] = {{"-90", 270}, {"370", 10}, {"360", 360},  {"720", 360},
                                               {"0", 0},     {"-360", 0}, {"1e30", 0}};
  std::string text = std::string(k_hdr810) + apt("STA") + rwy("09x", 10, 20);
  // The starts lie at 1 2, far from the runway at 10 20. That raises no alert, unlike a beacon or
  // windsock so placed.
  for (auto& p : psi) text += std::string("15 1 2 ") + p.first + " Start\n";
  text += apt("DEF") + "10 5.5 6.5 27x 270.0 5000 0 0 100 0 1 0 0 0 0 300\n" + "99\n";
  read_apt(0, text);
  ASSERT_EQ(vec_apt.size(), 2u);
  ASSERT_EQ(vec_apt[0].sta.size(), std::size(psi));
  for (size_t i = 0; i < std::size(psi); ++i) {
    const float got = vec_apt[0].sta[i].psi;
    EXPECT_TRUE(std::isfinite(got) && got >= 0 && got <= 360) << i;
    // Whole turns are added or taken off until the heading is within 0 to 360, both ends allowed:
    // 370 gives 10, 720 gives 360 and -360 gives 0. The last entry, 1e30, is checked for range
    // alone, since a float that large cannot resolve single degrees.
    if (i < 6) EXPECT_EQ(got, psi[i].second) << psi[i].first;
  }
  ASSERT_EQ(vec_apt[1].sta.size(), 1u);
  EXPECT_EQ(vec_apt[1].sta[0].sta_name, "Default");
  EXPECT_EQ(vec_apt[1].sta[0].lat, 5.5f);
  EXPECT_EQ(vec_apt[1].sta[0].lon, 6.5f);
  // The default start takes the runway's position but not its heading, which is 270 here.
  EXPECT_EQ(vec_apt[1].sta[0].psi, 0.0f);
}

// The fatal airports, each with its four lines and line number.
TEST_F(AptReader, FatalAirports) {
  // The position cases put the object 0.3 off in both latitude and longitude. Those with the
  // beacon or windsock ahead of the runway show that the check waits until the airport's rows are
  // all in, as there is nothing to measure against before.
  struct Case {
    const char* note;
    std::string body;
    const char* l1;
    int         line;
  } cases[] = {
      {"no runways (last airport)", apt("NOR", "Nowhere"), "Airport found with no runways!", 340},
      {"no runways (next header)", apt("NOR", "Nowhere") + apt("OK") + rwy("01x"), "Airport found with no runways!", 340},
      {"duplicate 04L", apt("DUP", "Nowhere") + rwy("04L") + rwy("04L"), "Oops!", 361},
      {"width 0.5 ft", apt("WID", "Nowhere") + rwy("04L", 1, 1, 5000, 0.5), "The apt data file has a runway width  of less than 1 foot!", 372},
      {"length 0.5 ft", apt("LEN", "Nowhere") + rwy("04L", 1, 1, 0.5), "The apt data file has a runway length of less than 1 foot!", 378},
      {"beacon 0.3/0.3", apt("BCN", "Nowhere") + rwy("04L", 10, 10) + "18 10.3 10.3 1 B\n", "Found a bad-location beacon!", 390},
      {"beacon before the runway", apt("BCN", "Nowhere") + "18 10.3 10.3 1 B\n" + rwy("04L", 10, 10), "Found a bad-location beacon!", 390},
      {"windsock 0.3/0.3", apt("SOC", "Nowhere") + rwy("04L", 10, 10) + "19 9.7 9.7 1 W\n", "Found a bad-location windsock!", 396},
      {"windsock before the runway", apt("SOC", "Nowhere") + "19 9.7 9.7 1 W\n" + rwy("04L", 10, 10) + apt("NXT") + rwy("01x"),
       "Found a bad-location windsock!", 396},
  };
  for (const Case& c : cases)
    for (const char* eol : k_line_ends) {
      const std::string note = std::string(c.note) + ", " + line_end_name(eol);
      clear_records();
      const AlertRecord r = fatal(k_hdr810 + c.body + "99\n", eol);
      EXPECT_EQ(r.l1, c.l1) << note;
      EXPECT_EQ(r.line, c.line) << note;
      EXPECT_STREQ(r.file, "io_apt_nav") << note;
      EXPECT_EQ(r.kind, ALERT_FATAL) << note;
      // The alerts put the airport's name on different lines. The first letter of the title tells
      // them apart: A and T have it on the fourth line, O on the third and F on the second.
      const bool name_l4 = r.l1[0] == 'A' || r.l1[0] == 'T';
      EXPECT_EQ(name_l4 ? r.l4 : r.l1[0] == 'O' ? r.l3 : r.l2, "Nowhere") << note;
    }
  // No 99 follows here, so this also shows that the last airport is checked when the text simply
  // ends.
  const AlertRecord d = fatal(k_hdr810 + apt("DUP", "Nowhere") + rwy("04L") + rwy("04L"));
  expect_alert(d, "Oops!", "I found duplicate runways at the following airport:", "Nowhere",
               "You better delete the dup runways!", "dup");
  const AlertRecord b = fatal(k_hdr810 + apt("BCN", "Nowhere") + rwy("04L", 10, 10) + "18 10.3 10.3 1 B\n");
  expect_alert(b, "Found a bad-location beacon!", "Nowhere",
               "Pull this bad-location beacon out of apt.dat or get it within 10 miles of the airport!", "", "beacon");

  // Accepted: 2 feet wide, a beacon 0.5 north on the same longitude, one
  // near in latitude only, a windsock before its runway but near it.
  clear_records();
  // Being near on one axis is enough: the beacon is 0.5 off in latitude on the same longitude, and
  // the second windsock is a full degree off in longitude but 0.1 in latitude.
  EXPECT_EQ(read_apt(0, std::string(k_hdr810) + apt("OK") + "19 10.1 10.1 1 W\n" + rwy("04L", 10, 10, 5000, 2) +
                            "18 10.5 10 1 B\n19 10.1 11 0 W\n99\n"),
            1);
  EXPECT_NEAR(vec_apt[0].rwy[0].width, 0.6096f, 1e-6);
}

// Rows before the first header belong to no airport and are dropped.
TEST_F(AptReader, RowsBeforeTheFirstHeader) {
  // The early beacon at 50 50 is far from runway 02x at 34 -117 on both axes, so handing it to ONE
  // would raise the beacon alert.
  read_apt(0, std::string(k_hdr810) + rwy("01x") + "18 50 50 1 B\n15 1 1 0 S\n51 12300 U\n" + apt("ONE") + rwy("02x") +
                  "99\n");
  ASSERT_EQ(vec_apt.size(), 1u);
  EXPECT_EQ(vec_apt[0].rwy.size(), 1u);
  EXPECT_EQ(vec_apt[0].int_unicom, 0);
  EXPECT_EQ(vec_apt[0].bcn_lat, 0.0f);
  // The early start named S was dropped too, so ONE gets the default start.
  EXPECT_EQ(vec_apt[0].sta[0].sta_name, "Default");
}

// A package file is appended; existing keys stay with their airport.
TEST_F(AptReader, PackageAppends) {
  read_apt(0, std::string(k_hdr810) + apt("KSBD", "Planet") + rwy("06x") + apt("AAA") + rwy("01x") + "99\n");
  // The package differs from the planet file in version and line ends, so neither may be carried
  // over from the first read.
  dir_.write("Custom Scenery/Pkg/Earth nav data/apt.dat",
             with_line_ends(std::string(k_hdr715) + apt("KSBD", "Package") + rwy("06x", 1, 1, 5000, 100, 1, false) +
                                apt("NEW") + rwy("01x", 1, 1, 5000, 100, 1, false) + "99\n",
                            "\r\n"));
  EXPECT_EQ(IO_apt(2, dir_.path() + "Custom Scenery:Pkg:Earth nav data:apt.dat"), 1);
  ASSERT_EQ(vec_apt.size(), 4u);
  EXPECT_EQ(vec_apt[2].apt_name, "Package");
  // The package's KSBD sits in vec_apt at index 2, but a lookup by key still finds the planet's
  // airport at 0.
  EXPECT_EQ(apt_hash.at(apt_key("KSBD")), 0);
  EXPECT_EQ(apt_hash.at(apt_key("NEW")), 3);
  EXPECT_EQ(copyright_apt, "Version");
}

// The written file: a golden runway row, the rows left out, and a file read
// back equal within the roundings.
TEST_F(AptReader, Writer) {
  // Tower flag 7, height 50.4, light 3 and the names W and T are there to be changed by the
  // writer. The beacon at latitude 0.005 passes the distance check because its longitude is close
  // to the runway's.
  const std::string text = std::string(k_hdr715) + "1 1159 7 0 KSBD San Bernardino\n" +
                           "10 34.0954 -117.235 06x 60.0 10000 1000.0000 0.0000 200 358358 2 1 2 0.25 1\n" +
                           "19 34.1 -117.2 3 W\n14 34.1 -117.2 50.4 0 T\n18 0.005 -117.2 3 B\n" +
                           "54 11880 TWR\n" + apt("NOF") + rwy("H1x") + "99\n";
  read_apt(0, text);
  // A copy is needed, as the later reads replace the global records.
  const std::vector<vec_apt_struct> first = vec_apt;
  const std::string out = dir_.path() + "out/apt.dat";
  // The placeholder is there to bring the out directory into being before the writer opens its
  // file in it.
  dir_.write("out/placeholder", "");
  ASSERT_EQ(IO_apt(1, dir_.path() + "out:apt.dat"), 1);
  const std::string w = test_read_file(out);
  // Whatever was read, the output is version 810 with a slope on each runway. Rows come in the
  // writer's order, not the input's, with fixed names for windsock and tower. 34.0954 shows as
  // 34.095402 because the record holds a float.
  const std::string expect =
      "I\r\n810 Version\r\n"
      "\r\n 1   1159 1 1 KSBD San Bernardino\r\n"
      "10   34.095402  -117.235001 06x  60.000 10000 1000.0000    0.0000  200   358358  2 1 2 0.25 1  300.0300\r\n"
      "15   34.095402  -117.235001   0.00 Default\r\n"
      "19   34.099998  -117.199997 1 Windsock\r\n"
      "14   34.099998  -117.199997  50 1 Tower Viewpoint\r\n"
      "54 11880 TWR\r\n";
  EXPECT_EQ(w.substr(0, expect.size()), expect);
  EXPECT_NE(w.find("NOF Test Field\r\n10"), std::string::npos);
  EXPECT_EQ(w.find("\r\n18 "), std::string::npos);  // a beacon within 0.01 of latitude 0
  // The line end after 99 matters: without it the reader would not take it as the end line.
  EXPECT_EQ(w.substr(w.size() - 4), "99\r\n");

  clear_records();
  env.planet = 0;
  ASSERT_EQ(IO_apt(0, dir_.path() + "out:apt.dat"), 1);
  ASSERT_EQ(vec_apt.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_STREQ(vec_apt[i].apt_id, first[i].apt_id);
    // Elevation is written in whole feet, so it can move by half a foot, 0.1524 m.
    EXPECT_NEAR(vec_apt[i].ele_mtrs, first[i].ele_mtrs, 0.1525);
    ASSERT_EQ(vec_apt[i].rwy.size(), first[i].rwy.size());
    EXPECT_EQ(memcmp(vec_apt[i].rwy[0].num_str, first[i].rwy[0].num_str, 3), 0);
    EXPECT_NEAR(vec_apt[i].rwy[0].lat, first[i].rwy[0].lat, 1e-5);
    EXPECT_EQ(vec_apt[i].rwy[0].surf_tex, first[i].rwy[0].surf_tex);
    // The default start was written as a real start row, so reading it back gives one start and no
    // second default.
    EXPECT_EQ(vec_apt[i].sta.size(), first[i].sta.size());
  }
  EXPECT_EQ(vec_apt[0].int_tower, 11880);
  // The light was 3 in the first records; the written 1 is what comes back.
  EXPECT_EQ(vec_apt[0].soc[0].lit, 1);
  // Read back from 810 the second time, the records are the same again.
  const std::vector<vec_apt_struct> second = vec_apt;
  // The first round trip may round values. The second starts from rounded ones, so it must
  // reproduce them bit for bit, which is why the exact comparison can be used.
  ASSERT_EQ(IO_apt(1, dir_.path() + "out:apt.dat"), 1);
  ASSERT_EQ(IO_apt(0, dir_.path() + "out:apt.dat"), 1);
  expect_same_airports(vec_apt, second, "second round");
}

// Runway end designators.
TEST_F(AptReader, RunwayEndDesignators) {
  // The far end is the number 18 away, with L and R swapped and C and x kept: 09L gives 27R and
  // 36x gives 18x. Another letter such as Q is dropped at the far end, and H1 gets words for its
  // directions.
  struct Case {
    const char* num;
    const char* end1;
    const char* end2;
  } cases[] = {
      {"09L", "0 9 L", "2 7 R"}, {"27R", "2 7 R", "0 9 L"}, {"18C", "1 8 C", "3 6 C"},
      {"36x", "3 6 x", "1 8 x"}, {"01x", "0 1 x", "1 9 x"}, {"00x", "0 0 x", "1 8 x"},
      {"NEL", "N E L", "1 7 R"}, {"xxx", "x x x", "x x x"}, {"H1x", "H 1 to North", "H 1 to South"},
      {"9\0\0", "9 ", "2 7 "},   {"36Q", "3 6 Q", "1 8 "},   {"-1x", "- 1 x", "0 9 x"},
  };
  // One blank airport is enough, since the designators come from the record and no file has to be
  // read.
  vec_apt.emplace_back();
  for (const Case& c : cases) {
    vec_apt[0].rwy.assign(1, vec_rwy_struct{});
    // Copied by count because one case has zero bytes inside it, where a string copy would stop
    // early.
    memcpy(vec_apt[0].rwy[0].num_str, c.num, 3);
    // Both strings start with old text, so the comparison fails if the call appends to them or
    // leaves one untouched.
    std::string e1 = "old", e2 = "old";
    get_rway_strings(0, 0, &e1, &e2);
    EXPECT_EQ(e1, c.end1) << c.num;
    EXPECT_EQ(e2, c.end2) << c.num;
  }
}
