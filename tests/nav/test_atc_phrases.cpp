// The controller's phrase builders: digits and letters read out one by one,
// headings, winds, altimeter, call signs and runways, and the random rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atc_fixture.h"
#include "platform/sys_platform.h"

namespace {

// Calls the phrase builders directly and compares the text they leave in the caller's string.
// Random choices are made repeatable by scripting the generator first, so the number and order of
// draws are part of what is checked. Prefilled strings show which builders append, which replace
// and which leave the text alone.
class AtcPhrases : public AtcFixture {};

TEST_F(AtcPhrases, EqualBoundsDrawNothing) {
  SYS_test_rand_script({1234, 4321});
  EXPECT_EQ(atc_rand_int(5, 5), 5);
  EXPECT_EQ(SYS_rand(), 1234) << "atc_rand_int(5, 5) took a random number";
}

// 32768 = 18 * 1820 + 8, so eight values come 1821 times and ten come 1820 times. The extra slot
// in count lets a stray 18 be reported rather than written past the end.
TEST_F(AtcPhrases, EveryRandValueSpreadsEvenlyOverTheRange) {
  // Over the whole generator range each of 0..17 comes 32768 / 18 times,
  // give or take one, and 18 never.
  std::vector<int> all(32768);
  for (int r = 0; r < 32768; r++) all[(size_t)r] = r;
  SYS_test_rand_script(all);
  std::vector<int> count(19, 0);
  for (int r = 0; r < 32768; r++) {
    const int v = atc_rand_int(0, 17);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 18);
    count[(size_t)v]++;
  }
  EXPECT_EQ(count[18], 0);
  for (int v = 0; v <= 17; v++) EXPECT_TRUE(count[(size_t)v] == 1820 || count[(size_t)v] == 1821) << v << ": " << count[(size_t)v];
}

// Draws of 0 and 32767 reach the first and last names of each list. The name is appended to the
// text already there.
TEST_F(AtcPhrases, RandomPlaneListChangesAtTenThousandFeet) {
  struct Case {
    float       alt_ft;
    int         rand;
    const char* name;
  } cases[] = {
      {9999.0f, 0, "Cessna 152"},      {9999.0f, 32767, "Piaggio Avanti"},
      {10000.0f, 0, "Beech Duchess"},  {10000.0f, 32767, "Airbus A-300"},
  };
  for (const Case& c : cases) {
    SYS_test_rand_script({c.rand});
    std::string out = "a ";
    app_rand_plane(&out, c.alt_ft);
    EXPECT_EQ(out, std::string("a ") + c.name) << c.alt_ft << " ft, rand " << c.rand;
  }
}

TEST_F(AtcPhrases, PhoneticWordsReplaceOnlyForDigitsAndCapitals) {
  struct Case {
    char        c;
    const char* out;
  } cases[] = {{'0', "zero"}, {'9', "niner"}, {'L', "leema"}, {'X', "x ray"}, {'Z', "zooloo"},
               {'a', "before"}, {'-', "before"}, {' ', "before"}};
  for (const Case& c : cases) {
    std::string out = "before";
    get_phonetic(c.c, &out);
    EXPECT_EQ(out, c.out) << "'" << c.c << "'";
  }
}

// For 123 the tens come out as 12 and read 0, while the units still read 3. A squawk digit takes
// 4096 draws, so 12288 is the first to give 3 and 8191 the last to give 1.
TEST_F(AtcPhrases, FrequencyAndSquawkDigits) {
  std::string f;
  app_freq(&f, 121, 90);
  EXPECT_EQ(f, "1 2 1 point 9 0");
  std::string odd;
  app_freq(&odd, -5, 123);  // digits outside 0..9 (-5, 12) read as 0
  EXPECT_EQ(odd, "0 0 0 point 0 3");
  SYS_test_rand_script({0, 32767, 12288, 8191});
  std::string sq;
  app_squawk(&sq);
  EXPECT_EQ(sq, "0 7 3 1");
}

// Halves round up: 765 wraps to 45 and reads 050. The heading must wrap before it is rounded,
// since adding to 2147483647 would overflow; it wraps to 127, which reads 125 in steps of 5.
TEST_F(AtcPhrases, HeadingsRoundToTheStepAndReadZeroAsThreeSixty) {
  struct Case {
    int         hdg, step;
    const char* out;
  } cases[] = {
      {-90, 10, "2 7 0"}, {0, 10, "3 6 0"},  {3, 10, "3 6 0"},    {354, 10, "3 5 0"},
      {355, 10, "3 6 0"}, {5, 5, "0 0 5"},   {358, 5, "3 6 0"},   {90, 1, "0 9 0"},
      {720 + 45, 10, "0 5 0"}, {-1000000000, 10, "0 8 0"}, {2147483647, 5, "1 2 5"},
  };
  for (const Case& c : cases) {
    std::string out;
    app_heading_string(&out, c.hdg, c.step);
    EXPECT_EQ(out, c.out) << c.hdg << " step " << c.step;
  }
}

TEST_F(AtcPhrases, AltimeterInInchesOrMillibars) {
  std::string in;
  app_altimeter_string(&in, 29.92f);
  EXPECT_EQ(in, "altimeter 2992");
  // A global switch, so the reading in inches has to be taken first.
  con.metric_press = 1;
  std::string mb;
  app_altimeter_string(&mb, 29.92f);
  EXPECT_EQ(mb, "area QNH 1013");  // 29.92 inHg = 1013.2 hPa
}

// The limits lie between neighbouring cases: a gust of 1 is still light and variable but 2 is not,
// and a variation of 10 goes unspoken while 11 is read. 270 with 11 to either side is 259 and 281,
// rounded to 260 and 280.
TEST_F(AtcPhrases, WindPhrases) {
  struct Case {
    int         dir, spd, var, gust;
    const char* out;
  } cases[] = {
      {270, 0, 0, 0, "Wind calm"},
      {270, 3, 0, 1, "Wind light and variable"},
      {270, 3, 0, 2, "Wind 2 7 0 at 3"},
      {270, 0, 0, 6, "Wind shear alert. Wind 2 7 0 at 0 gust 6"},
      {270, 10, 10, 0, "Wind 2 7 0 at 10"},
      {270, 10, 11, 0, "Wind 2 7 0 at 10 variable 2 6 0 to 2 8 0"},
  };
  for (const Case& c : cases) {
    std::string out;
    app_wind_string(&out, c.dir, c.spd, c.var, c.gust);
    EXPECT_EQ(out, c.out) << c.dir << "/" << c.spd << " var " << c.var << " gust " << c.gust;
  }
}

TEST_F(AtcPhrases, CallSignSpellsTheRegistrationFromItsSecondCharacter) {
  struct Case {
    const char* tail;
    const char* out;
  } cases[] = {
      {"N172SP", "Cessna one seven two sierra papa "},
      {"", "Cessna "},             // nothing to spell
      {"N", "Cessna "},
      {"N1 a-", "Cessna one   "},  // blank adds nothing, 'a' and '-' a lone blank
  };
  for (const Case& c : cases) {
    // Clears what a longer registration in the previous case left behind.
    std::memset(veh[0].tailnum, 0, sizeof veh[0].tailnum);
    TEXT_copy(veh[0].tailnum, c.tail);
    std::string out = "old text";
    start_command_string(&out, 1);
    EXPECT_EQ(out, c.out) << "'" << c.tail << "'";
  }
  // A registration filling all 40 bytes, no terminator: read to its end.
  std::memset(veh[0].tailnum, 'A', sizeof veh[0].tailnum);
  std::string out;
  start_command_string(&out, 1);
  std::string want = "Cessna ";
  // Starts at 1 because the first character is skipped: 39 words from 40 bytes.
  for (int k = 1; k < 40; k++) want += "alpha ";
  EXPECT_EQ(out, want);
}

// The unspoken first character still uses up a draw, so four words need five values. The last code
// starts at 11, so it is a letter even for a draw of 0.
TEST_F(AtcPhrases, AnotherAircraftIsFourSpelledCharacters) {
  // Codes 1 + 0 ("0"), 1 + 9 ("9"), 1 + 5 ("5"), 1 + 35 ("Z"), 11 + 0 ("A"):
  // the first is never spoken.
  SYS_test_rand_script({0, 32767, 16384, 32767, 0});
  std::string out = "Tower, ";
  start_command_string(&out, 0);
  EXPECT_EQ(out, "Tower, niner five zooloo alpha ");
}

// Wind from 270 on 09L uses the other end: 9 + 18 = 27, and left becomes right. Center stays
// center, and 18 becomes 36, not 0.
TEST_F(AtcPhrases, RunwayReadFromTheEndInUseWithItsSide) {
  struct Case {
    const char* num;
    float       psi, wind_from;
    const char* out;
  } cases[] = {
      {"09L", 90, 90, "runway 0 9 left"},   {"09L", 90, 270, "runway 2 7 right"},
      {"09R", 90, 270, "runway 2 7 left"},  {"18C", 180, 180, "runway 1 8 center"},
      {"18C", 180, 0, "runway 3 6 center"}, {"9", 90, 90, "runway 9 "},  // no side letter to read
      {"06", 60, 60, "runway 0 6"},
  };
  for (const Case& c : cases) {
    clear_tables();
    const int apt               = add_airport("Field", "KFLD", {runway(c.num, c.psi, 2000)});
    atm.set_wind_dir_mag[0]     = c.wind_from;
    atm.set_wind_spd_kts[0]     = 10;
    std::string out;
    app_current_rway_string(&out, apt, 1);
    EXPECT_EQ(out, c.out) << c.num << " wind from " << c.wind_from;
  }
  std::string none = "x";
  // The table holds one airport by now, so index 7 is past its end and the string must stay as it
  // was.
  app_current_rway_string(&none, 7, 1);  // no such airport
  EXPECT_EQ(none, "x");
}

}  // namespace
