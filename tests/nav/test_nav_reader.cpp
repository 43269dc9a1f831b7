// The navaid reader: "nav.dat" into vec_nav and nav_hash, the ship aids
// first on Earth. Every fixture is read with LF, CR LF and CR line ends.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nav_fixture.h"

namespace {

const char* const k_hdr740 = "I\n740 Version - test data\n";
const char* const k_nav_hdr810 = "A\n810 Version - test data\n";

// Three plain rows: a VOR, an NDB and an ILS localizer.
const char* const k_rows =
    "3 47.5 -122.375 1000 11580 130 20 SEA Seattle\n"
    "2 47.25 -122.5 300 362 50 0 NB Beacon Hill\n"
    "4 47.4375 -122.3125 400 11030 18 160.5 ISEA Seattle Rwy 16L\n";

class NavReader : public NavFixture {};

}  // namespace

// The versions, the header and the files with no data, on both planets.
// Earth keeps its six ship aids whatever the file; Mars holds only rows.
TEST_F(NavReader, HeaderAndFilesWithoutData) {
  const std::string rows = k_rows;
  struct Case {
    const char* note;
    bool        write;  // false: no "nav.dat" at all
    std::string text;
    int         result;
    size_t      rows;
  } cases[] = {
      {"version 740", true, k_hdr740 + rows + "99\n", 1, 3},
      {"version 810", true, k_nav_hdr810 + rows + "99\n", 1, 3},
      {"810 with no end line", true, k_nav_hdr810 + rows, 1, 3},
      {"empty lines after the header and between rows", true,
       "I\n740\n\n\n" + rows.substr(0, 46) + "\n\n" + rows.substr(46) + "\n99\n", 1, 3},
      {"another version", true, "I\n750 Version\n" + rows + "99\n", 0, 0},
      {"version 74", true, "I\n74\n" + rows, 0, 0},
      {"first letter neither I nor A", true, "X\n740\n" + rows, 0, 0},
      {"file ends after line 1", true, "I\n", 0, 0},
      {"empty file", true, "", 0, 0},
      {"missing file", false, "", 0, 0},
      {"header and 99 only", true, "I\n740 Version\n99\n", 1, 0},
  };
  for (const Case& c : cases)
    for (int planet : {0, 1})
      for (const char* eol : k_line_ends) {
        const std::string note = std::string(c.note) + (planet ? ", Mars, " : ", Earth, ") + line_end_name(eol);
        clear_records();
        TestTempDir fresh;  // a missing file is missing in a folder of its own
        ear_path = fresh.path() + "Earth nav data:";
        mar_path = fresh.path() + "Mars nav data:";
        if (c.write) fresh.write(planet ? "Mars nav data/nav.dat" : "Earth nav data/nav.dat", with_line_ends(c.text, eol));
        env.planet = planet;
        EXPECT_EQ(IO_nav(0), c.result) << note;
        const size_t ships = planet == 0 ? 6 : 0;
        EXPECT_EQ(vec_nav.size(), ships + c.rows) << note;
        EXPECT_EQ(hash_entries(), ships + c.rows) << note;
        if (planet == 0 && vec_nav.size() >= 6) {
          EXPECT_STREQ(vec_nav[0].nav_name, "USS Enterprise") << note;
        }
      }
}

// Both versions give the same records from the same rows, and the version
// line's notice is kept for the writer.
TEST_F(NavReader, VersionsReadAlike) {
  const std::string rows = k_rows;
  read_nav(0, k_hdr740 + rows + "99\n");
  const std::vector<vec_nav_struct> from740 = vec_nav;
  EXPECT_EQ(copyright_nav, "Version - test data");
  read_nav(0, k_nav_hdr810 + rows + "99\n");
  ASSERT_EQ(vec_nav.size(), from740.size());
  for (size_t i = 0; i < from740.size(); ++i) expect_same_aid(vec_nav[i], from740[i], "record " + std::to_string(i));
}

// What each field of a row becomes. Values chosen so that the expected ones
// are exact (or, for products, checked to the float's last few bits).
TEST_F(NavReader, RowFields) {
  for (const char* eol : k_line_ends) {
    const std::string note = line_end_name(eol);
    ASSERT_EQ(read_nav(0, std::string(k_hdr740) + k_rows + "99\n", eol), 1) << note;
    ASSERT_EQ(vec_nav.size(), 9u) << note;

    const vec_nav_struct& v = vec_nav[6];  // first file row after the six ship aids
    EXPECT_EQ(v.type, 3) << note;
    EXPECT_EQ(v.lat, 47.5f) << note;
    EXPECT_EQ(v.lon, -122.375f) << note;
    EXPECT_FLOAT_EQ(v.ele_mtrs, 304.8f) << note;  // 1000 ft
    EXPECT_EQ(v.frq, 11580) << note;
    EXPECT_FLOAT_EQ(v.sqr_range_deg, 21.125f) << note;  // 2 (130 / 40)^2
    EXPECT_EQ(v.psi_true, 20.0f) << note;
    EXPECT_STREQ(v.nav_id, "SEA") << note;
    EXPECT_STREQ(v.nav_name, "Seattle") << note;
    EXPECT_EQ(v.in_reg, 0) << note;  // the region load's to set

    const vec_nav_struct& n = vec_nav[7];
    EXPECT_EQ(n.type, 2) << note;
    EXPECT_EQ(n.frq, 362) << note;
    EXPECT_FLOAT_EQ(n.ele_mtrs, 91.44f) << note;
    EXPECT_FLOAT_EQ(n.sqr_range_deg, 3.125f) << note;  // 2 (50 / 40)^2
    EXPECT_STREQ(n.nav_id, "NB") << note;
    EXPECT_STREQ(n.nav_name, "Beacon Hill") << note;

    const vec_nav_struct& l = vec_nav[8];
    EXPECT_EQ(l.lat, 47.4375f) << note;
    EXPECT_EQ(l.lon, -122.3125f) << note;
    EXPECT_EQ(l.psi_true, 160.5f) << note;
    EXPECT_STREQ(l.nav_name, "Seattle Rwy 16L") << note;  // inner blanks kept
  }
}

// On Mars the file's first row is record 0.
TEST_F(NavReader, MarsStartsAtZero) {
  ASSERT_EQ(read_nav(1, std::string(k_hdr740) + k_rows + "99\n"), 1);
  ASSERT_EQ(vec_nav.size(), 3u);
  EXPECT_STREQ(vec_nav[0].nav_id, "SEA");
  EXPECT_EQ(under(11580), std::vector<int32_t>{0});
}

// The number tokens as the rows take them: signs anywhere, repeated points,
// bytes that are no digits, whole numbers past 32 bits.
TEST_F(NavReader, NumberTokens) {
  struct Case {
    const char* token;
    float       as_decimal;  // read as the longitude (every value here lies on the globe)
    bool        negative_zero;
  } decimals[] = {
      {"-122.375", -122.375f, false},
      {".5", 0.5f, false},
      {"5.", 5.0f, false},
      {"1.2.3", 1.23f, false},
      {"12-3", -123.0f, false},
      {"+-1.5", -1.5f, false},
      {"-+2.25", 2.25f, false},
      {"-", 0.0f, true},
      {"0.0000000001", 1e-10f, false},
  };
  struct IntCase {
    const char* token;
    int32_t     as_int;  // read as the frequency
  } ints[] = {
      {"+-7", -23},          // '-' after '+' is a digit worth -3
      {"-+7", 7},            // '+' after '-' makes it positive again
      {"1.5", 85},           // '.' is worth -2
      {"--5", -(-3 * 10 + 5)},  // the second '-' is a digit: -(-25)
      {"2147483647", 2147483647},
      {"2147483648", -2147483647 - 1},  // wraps round 2^32
      {"12345678901", -539222987},      // 12345678901 - 3 x 2^32
      {"-12345678901", 539222987},
  };
  for (const char* eol : k_line_ends) {
    std::string text = k_hdr740;
    for (const Case& c : decimals) text += std::string("2 0 ") + c.token + " 0 300 50 0 D Decimal\n";
    for (const IntCase& c : ints) text += std::string("2 0 0 0 ") + c.token + " 50 0 I Integer\n";
    ASSERT_EQ(read_nav(1, text, eol), 1) << line_end_name(eol);
    ASSERT_EQ(vec_nav.size(), std::size(decimals) + std::size(ints));
    size_t i = 0;
    for (const Case& c : decimals) {
      const vec_nav_struct& r = vec_nav[i++];
      EXPECT_FLOAT_EQ(r.lon, c.as_decimal) << c.token << ", " << line_end_name(eol);
      EXPECT_EQ(std::signbit(r.lon), c.negative_zero || c.as_decimal < 0) << c.token;
      EXPECT_STREQ(r.nav_name, "Decimal") << c.token;
    }
    for (const IntCase& c : ints) {
      const vec_nav_struct& r = vec_nav[i++];
      EXPECT_EQ(r.frq, c.as_int) << c.token << ", " << line_end_name(eol);
      EXPECT_EQ(under(c.as_int).back(), (int32_t)i - 1) << c.token;
    }
  }
}

// Rows that are not well formed are not detected: a tab is a digit, a short
// row borrows from the next line, a row may end at its identifier.
TEST_F(NavReader, MalformedRows) {
  const std::string text = std::string(k_hdr740) +
                           "3 47.5 -122.25 1\t2 11580 130 0 TAB Tab in the elevation\n"  // 1, then -39, then 2
                           "2 47.5 -122.25 100 350 50\n"                                 // six fields ...
                           "7.5 XYZ Borrowed name\n"                                     // ... and the rest here
                           "3 47 -122 0 11600 40 0 NONAME\n"                             // no name
                           "3 46 -121 0 11700 40 0 NEXT Next row\n"
                           "3 45 -120 0 11800 40 0 ABCDEFG Long identifier\n"
                           "99\n"
                           "3 44 -119 0 11900 40 0 AFTER After the end\n";
  for (const char* eol : k_line_ends) {
    const std::string note = line_end_name(eol);
    ASSERT_EQ(read_nav(1, text, eol), 1) << note;
    ASSERT_EQ(vec_nav.size(), 5u) << note;
    // (1 x 10 - 39) x 10 + 2 = -288 ft.
    EXPECT_FLOAT_EQ(vec_nav[0].ele_mtrs, -288.0f * 0.3048f) << note;
    EXPECT_EQ(vec_nav[0].frq, 11580) << note;

    EXPECT_EQ(vec_nav[1].type, 2) << note;
    EXPECT_FLOAT_EQ(vec_nav[1].sqr_range_deg, 3.125f) << note;
    if (eol[1] != '\n') {
      EXPECT_EQ(vec_nav[1].psi_true, 7.5f) << note;
      EXPECT_STREQ(vec_nav[1].nav_id, "XYZ") << note;
      EXPECT_STREQ(vec_nav[1].nav_name, "Borrowed name") << note;
    } else {
      // The range passes over the CR alone: the heading is the empty token
      // before the LF, and everything moves up one field.
      EXPECT_EQ(vec_nav[1].psi_true, 0.0f) << note;
      EXPECT_STREQ(vec_nav[1].nav_id, "7.5") << note;
      EXPECT_STREQ(vec_nav[1].nav_name, "XYZ Borrowed name") << note;
    }

    EXPECT_STREQ(vec_nav[2].nav_id, "NONAM") << note;
    EXPECT_STREQ(vec_nav[2].nav_name, "") << note;
    EXPECT_STREQ(vec_nav[3].nav_id, "NEXT") << note;
    EXPECT_EQ(vec_nav[3].frq, 11700) << note;

    EXPECT_STREQ(vec_nav[4].nav_id, "ABCDE") << note;  // five characters and the terminator
    EXPECT_STREQ(vec_nav[4].nav_name, "Long identifier") << note;
  }
}

// Headings come into 0 to 360 (both ends kept) except a glide slope's,
// which carries angle and course and stays as read.
TEST_F(NavReader, Headings) {
  struct Case {
    int         type;
    const char* heading;
    float       psi;
  } cases[] = {
      {3, "370", 10.0f},     {3, "-10", 350.0f}, {3, "-90", 270.0f},  {3, "725", 5.0f},
      {3, "360", 360.0f},    {3, "720", 360.0f}, {3, "1080", 360.0f}, {3, "-360", 0.0f},
      {3, "-720", 0.0f},     {3, "0", 0.0f},     {3, "-0.5", 359.5f}, {3, "360.5", 0.5f},
      {4, "-370.25", 349.75f}, {7, "450", 90.0f}, {12, "-1", 359.0f},
      {6, "400352", 400352.0f}, {6, "-45", -45.0f}, {6, "300281", 300281.0f},
  };
  for (const char* eol : k_line_ends) {
    std::string text = k_hdr740;
    for (const Case& c : cases) text += std::to_string(c.type) + " 0 0 0 11000 50 " + c.heading + " H Heading\n";
    ASSERT_EQ(read_nav(1, text, eol), 1);
    ASSERT_EQ(vec_nav.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_EQ(vec_nav[i].psi_true, cases[i].psi) << "type " << cases[i].type << " heading " << cases[i].heading;
      EXPECT_FALSE(std::signbit(vec_nav[i].psi_true) && cases[i].type != 6) << cases[i].heading;
    }
  }
}

// Headings that single steps of 360 would never bring home: past the float
// range (infinite), NaN, or so large that 360 no longer changes them. The
// wrap gives 0 for the first two and loses whole turns of the others; the
// reader, though, skips such rows whole (a heading of a million degrees or
// more is no heading), glide slope or not.
TEST_F(NavReader, HugeHeadings) {
  const std::string e30   = "1" + std::string(30, '0');                    // 1e30, finite
  const std::string e40   = "1" + std::string(40, '0');                    // past the float range
  const std::string nan40 = "1" + std::string(40, '0') + "." + std::string(40, '0');  // infinite / infinite
  std::string       text  = k_hdr740;
  std::vector<float> as_read;
  for (const std::string& h : {e30, std::string("-") + e30, e40, "-" + e40, nan40}) {
    text += "6 0 0 0 11000 50 " + h + " G As read\n3 0 0 0 11000 50 " + h + " V Wrapped\n";
    int c = 0;
    as_read.push_back(TXT_MAP_flt_scan((const unsigned char*)h.data(), &c, (int)h.size()));
  }
  ASSERT_EQ(read_nav(1, text), 1);
  EXPECT_EQ(vec_nav.size(), 0u);
  EXPECT_EQ(nav_skips.nav, 10);
  nav_skips = {};
  for (const float v : as_read) {
    const double whole = std::fmod((double)v, 360.0);
    const float  want  = !std::isfinite(v) ? 0.0f
                         : whole > 0        ? (float)whole
                         : whole < 0        ? (float)(whole + 360.0)
                         : v > 0            ? 360.0f
                                            : 0.0f;
    EXPECT_EQ((float)NAV_wrap_psi(v), want) << "read as " << v;
  }
  EXPECT_TRUE(std::isinf(as_read[2]));
  EXPECT_TRUE(std::isnan(as_read[4]));
}

// Ranges: the alert for an aid that no receiver could take, markers exempt.
TEST_F(NavReader, Ranges) {
  struct Case {
    int         type;
    const char* range;
    bool        fatal;
    float       sqr_range_deg;
  } cases[] = {
      {3, "3", false, 0.01125f},    // 2 (3 / 40)^2
      {3, "-3", false, 0.01125f},
      {3, "2.83", false, 0.010011125f},  // 2 x 0.07075^2
      {3, "2", true, 0},
      {3, "-2", true, 0},
      {3, "0", true, 0},
      {2, "1", true, 0},
      {99, "0", true, 0},
      {7, "0", false, 0.0f},
      {8, "0", false, 0.0f},
      {9, "1", false, 0.00125f},
      {13, "40", false, 2.0f},
  };
  for (const Case& c : cases)
    for (const char* eol : k_line_ends) {
      const std::string note = "type " + std::to_string(c.type) + " range " + c.range + ", " + line_end_name(eol);
      clear_records();
      const std::string text = std::string(k_hdr740) + "3 1 1 0 11000 50 0 OK Before\n" + std::to_string(c.type) +
                               " 2 2 0 10900 " + c.range + " 0 RNG Range test aid\n3 3 3 0 11000 50 0 AFT After\n99\n";
      if (!c.fatal) {
        ASSERT_EQ(read_nav(1, text, eol), 1) << note;
        ASSERT_EQ(vec_nav.size(), 3u) << note;
        EXPECT_FLOAT_EQ(vec_nav[1].sqr_range_deg, c.sqr_range_deg) << note;
        continue;
      }
      try {
        read_nav(1, text, eol);
        ADD_FAILURE() << note << ": no alert";
      } catch (const TestAlert& a) {
        EXPECT_EQ(a.rec.l1, "I found a NAVAID with no range to speak of!") << note;
        EXPECT_EQ(a.rec.l2, "Range test aid") << note;
        EXPECT_EQ(a.rec.l3, "This is not acceptable!") << note;
        EXPECT_EQ(a.rec.l4, "") << note;
        EXPECT_EQ(a.rec.kind, ALERT_FATAL) << note;
        EXPECT_STREQ(a.rec.file, "io_apt_nav") << note;
        EXPECT_EQ(a.rec.line, 123) << note;
        EXPECT_EQ(a.rec.return_screen, 0) << note;
        EXPECT_EQ(vec_nav.size(), 2u) << note;  // the row after it is not read
      }
    }
}

// Markers carry no frequency: frq 0 and the key 0, whatever the file says.
TEST_F(NavReader, MarkersUnderKeyZero) {
  const std::string text = std::string(k_hdr740) +
                           "7 47.1 -122.1 0 10900 0 160 OM Seattle Outer\n"
                           "8 47.2 -122.2 0 10950 0 160 MM Seattle Middle\n"
                           "9 47.3 -122.3 0 -5 0 160 IM Seattle Inner\n"
                           "3 47.4 -122.4 0 0 50 0 ZER Zero frequency VOR\n"
                           "3 47.5 -122.5 0 10810 50 0 ONE On a ship frequency\n"
                           "3 47.6 -122.6 0 10810 50 0 TWO Same frequency again\n"
                           "99\n";
  for (const char* eol : k_line_ends) {
    ASSERT_EQ(read_nav(0, text, eol), 1) << line_end_name(eol);
    ASSERT_EQ(vec_nav.size(), 12u);
    for (int i = 6; i <= 8; ++i) EXPECT_EQ(vec_nav[(size_t)i].frq, 0) << i;
    // Every record has one entry under its own frq, each key in the order
    // added: the ship aids first, then the file's rows in file order.
    EXPECT_EQ(under(0), (std::vector<int32_t>{6, 7, 8, 9}));
    EXPECT_EQ(under(10810), (std::vector<int32_t>{0, 1, 5, 10, 11}));
    EXPECT_EQ(under(10800), (std::vector<int32_t>{2}));
    EXPECT_EQ(under(10830), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(under(10900), std::vector<int32_t>{});
    EXPECT_EQ(hash_entries(), vec_nav.size());
  }
}

// Names: at most 39 characters kept, and the alert shows the whole name.
TEST_F(NavReader, LongNames) {
  const std::string name45 = "Forty-five characters of a navaid name, long.";
  ASSERT_EQ(name45.size(), 45u);
  for (const char* eol : k_line_ends) {
    ASSERT_EQ(read_nav(1, std::string(k_hdr740) + "3 1 1 0 11000 50 0 LNG " + name45 + "\n99\n", eol), 1);
    ASSERT_EQ(vec_nav.size(), 1u);
    EXPECT_STREQ(vec_nav[0].nav_name, name45.substr(0, 39).c_str()) << line_end_name(eol);
    clear_records();
    try {
      read_nav(1, std::string(k_hdr740) + "3 1 1 0 11000 2 0 LNG " + name45 + "\n99\n", eol);
      ADD_FAILURE() << "no alert";
    } catch (const TestAlert& a) {
      EXPECT_EQ(a.rec.l2, name45) << line_end_name(eol);
    }
  }
}

// The end line: "99" and a line end at once. "99 ", " 99" and a "99" that
// ends the file are rows of type 99 whose fields run out: the range check
// stops them with an empty name.
TEST_F(NavReader, EndLine) {
  const std::string row = "3 1 1 0 11000 50 0 A Row\n";
  struct Case {
    const char* note;
    std::string tail;
    bool        fatal;
    size_t      rows;
    int32_t     last_type;
  } cases[] = {
      {"99 and a line end", "99\n" + row, false, 1, 3},
      {"99 and a line end, then garbage", "99\n\x01\x02 not a row at all", false, 1, 3},
      {"no end line", row, false, 2, 3},
      {"99 and a space", "99 \n", true, 2, 99},
      {"a space and 99", " 99\n", true, 2, 99},
      {"99 ends the file", "99", true, 2, 99},
      {"990", "990\n", true, 2, 990},
  };
  for (const Case& c : cases)
    for (const char* eol : k_line_ends) {
      const std::string note = std::string(c.note) + ", " + line_end_name(eol);
      clear_records();
      const std::string text = k_hdr740 + row + c.tail;
      if (!c.fatal) {
        EXPECT_EQ(read_nav(1, text, eol), 1) << note;
        EXPECT_EQ(vec_nav.size(), c.rows) << note;
        EXPECT_EQ(vec_nav.back().type, c.last_type) << note;
        continue;
      }
      try {
        read_nav(1, text, eol);
        ADD_FAILURE() << note << ": no alert";
      } catch (const TestAlert& a) {
        EXPECT_EQ(a.rec.l2, "") << note;
        ASSERT_EQ(vec_nav.size(), c.rows) << note;
        EXPECT_EQ(vec_nav.back().type, c.last_type) << note;
      }
    }
}

// Modes other than 0 touch nothing.
TEST_F(NavReader, OtherModesDoNothing) {
  ASSERT_EQ(read_nav(0, std::string(k_hdr740) + k_rows + "99\n"), 1);
  for (int mode : {1, 2, -1}) {
    EXPECT_EQ(IO_nav(mode), 0) << mode;
    EXPECT_EQ(vec_nav.size(), 9u) << mode;
    EXPECT_EQ(hash_entries(), 9u) << mode;
  }
}

// The folder and the file are found whatever the case of their names on
// disk, and the path's ':' separators become the system's.
TEST_F(NavReader, NamesFoundWhateverTheirCase) {
  dir_.write("EARTH NAV DATA/Nav.DAT", std::string(k_hdr740) + k_rows + "99\n");
  env.planet = 0;
  EXPECT_EQ(IO_nav(0), 1);
  EXPECT_EQ(vec_nav.size(), 9u);
}
