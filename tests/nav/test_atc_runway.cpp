// The active runway from the wind or a localizer's course, and the ATIS
// broadcast, on small in-memory airport and aid tables, and the ATIS of a
// real airport of the generated planet data.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "atc_fixture.h"
#include "sim/metar.h"

namespace {

// Checks which runway end the code calls active, and what the ATIS says about field and weather.
// The tests fill the shared airport, aid and weather tables, call get_active_rway or get_ATIS, and
// compare the returned indices or the spoken text. Most run on made-up fields whose layouts leave
// one right answer, while the last fixture loads real planet data and skips or fails when it is
// absent. Random draws are scripted before the call, because the information letter comes from
// them.
class AtcRunway : public AtcFixture {
protected:
  struct Result {
    int rwy, dir, ils, nav_i;
  };
  static Result active(int apt) {
    // The outputs start at -5, a value no test expects, so an output that get_active_rway leaves
    // unset shows up as a failure.
    Result r{-5, -5, -5, -5};
    get_active_rway(apt, &r.rwy, &r.dir, &r.ils, &r.nav_i, 1);
    return r;
  }
  static void wind(float from_mag, float kts) {
    atm.set_wind_dir_mag[0] = from_mag;
    atm.set_wind_spd_kts[0] = kts;
  }
};

TEST_F(AtcRunway, WindAndLengthChooseTheRunwayAndItsEnd) {
  // Wind of 5 kt counts as calm and 6 kt does not. With wind from 270, runway 090 used the other
  // way is 0 degrees off and 260 is 10 degrees off. The expected results fit a trade of 100 m of
  // length for one degree: 1000 m extra balances the 10 degrees, 1001 m gives 10.01, cut to 10 and
  // still a tie, and 1100 m gives 11 and wins.
  struct Case {
    const char* note;
    float       from, kts;
    float       len0, len1;  // headings 90 and 260
    int         rwy, dir;
  } cases[] = {
      {"calm: record 0, first end", 270, 5, 2000, 2000, 0, 1},
      {"6 kt from 270: 090 landing the other way", 270, 6, 2000, 2000, 0, -1},
      {"260 longer by 1000 m: still a tie, the earlier", 270, 6, 2000, 3000, 0, -1},
      {"260 longer by 1001 m: scores cut to whole degrees still tie", 270, 6, 2000, 3001, 0, -1},
      {"260 longer by 1100 m wins", 270, 6, 2000, 3100, 1, 1},
      {"a NaN wind is no wind", NAN, NAN, 2000, 2000, 0, 1},
  };
  for (const Case& c : cases) {
    // Each case builds its field afresh, so no airport from the case before remains in the tables.
    clear_tables();
    const int apt = add_airport("Field", "KFLD", {runway("09", 90, c.len0), runway("26", 260, c.len1)});
    wind(c.from, c.kts);
    const Result r = active(apt);
    EXPECT_EQ(r.rwy, c.rwy) << c.note;
    EXPECT_EQ(r.dir, c.dir) << c.note;
    EXPECT_EQ(r.ils, 0) << c.note;
  }
}

TEST_F(AtcRunway, VariationTurnsTheMagneticWindTrue) {
  // From 270 magnetic with 10 degrees west variation: from 260 true, right
  // down runway 26.
  const int apt = add_airport("Field", "KFLD", {runway("09", 90, 2000), runway("26", 260, 2000)});
  // Without this turn, 270 would favour runway 09 used the other way, as in the test above.
  // Turning by the wrong sign, to 280, would favour it too, so record 1 proves both the correction
  // and its direction.
  env.mag_var   = 10;
  wind(270, 20);
  const Result r = active(apt);
  EXPECT_EQ(r.rwy, 1);
  EXPECT_EQ(r.dir, 1);
}

TEST_F(AtcRunway, EqualScoresKeepTheEarlierRecordAndTheFirstEnd) {
  const int two = add_airport("Twins", "KTWN", {runway("18", 180, 2000), runway("18", 180, 2000)});
  wind(180, 10);
  EXPECT_EQ(active(two).rwy, 0);
  // Wind straight across: both ends score alike.
  const int across = add_airport("Across", "KACR", {runway("36", 0, 2000)});
  wind(90, 10);
  const Result r = active(across);
  EXPECT_EQ(r.rwy, 0);
  EXPECT_EQ(r.dir, 1);
}

TEST_F(AtcRunway, TaxiwaysAreNeverActive) {
  // The taxiway points straight into the wind and is 4000 m longer, so it would win on both counts
  // if it were scored. Runway 09 is then the one choice left, and wind from 270 makes it land the
  // other way.
  const int apt = add_airport("Field", "KFLD", {runway("x1", 270, 5000), runway("09", 90, 1000)});
  wind(270, 10);
  const Result r = active(apt);
  EXPECT_EQ(r.rwy, 1);
  EXPECT_EQ(r.dir, -1);
}

TEST_F(AtcRunway, ALocalizerSetsTheRunwayInCalmWind) {
  // Calm wind alone would give record 0, the 090 runway, which is also the longer one. Getting
  // record 1 therefore shows that the localizer decided. The two decoys point along 090, so
  // picking either of them would give record 0 as well.
  const int apt = add_airport("Field", "KFLD", {runway("09", 90, 3000), runway("36", 0, 2000)});
  add_aid(3, "VOR", 34.1f, -117.2f, 90);           // not a localizer
  add_aid(5, "LOC FAR", 34.2f, -117.2f, 90);        // 6 nm away: out of reach
  const int loc = add_aid(5, "KFLD 18 LOC", 34.11f, -117.2f, 180);
  wind(0, 0);
  const Result r = active(apt);
  EXPECT_EQ(r.ils, 1);
  EXPECT_EQ(r.nav_i, loc);
  EXPECT_EQ(r.rwy, 1);
  EXPECT_EQ(r.dir, -1);  // landing on 180 over the record of heading 0
}

TEST_F(AtcRunway, TheAidMostIntoTheWindWinsTheFirstOnATie) {
  const int apt = add_airport("Field", "KFLD", {runway("09", 90, 3000), runway("27", 270, 3000)});
  const int a0  = add_aid(4, "KFLD 09 ILS", 34.1f, -117.2f, 90);
  add_aid(4, "KFLD 09 ILS B", 34.1f, -117.2f, 90);
  const int a2  = add_aid(4, "KFLD 27 ILS", 34.1f, -117.2f, 270);
  // At 3 kt the wind is too weak to choose a runway by itself, yet its direction still ranks the
  // aids. From 100 both 090 aids are 10 degrees off and the first is kept; from 260 the 270 aid is
  // 10 degrees off and wins.
  wind(100, 3);
  EXPECT_EQ(active(apt).nav_i, a0);
  wind(260, 3);
  EXPECT_EQ(active(apt).nav_i, a2);
}

TEST_F(AtcRunway, NoAirportOrNoRunwayGivesRecordZero) {
  const int bare = add_airport("Bare", "KBAR", {});
  // The table holds one airport, so -1 and 99 lie on either side of it. All three inputs must give
  // the same defaults as calm wind.
  for (int apt : {bare, -1, 99}) {
    const Result r = active(apt);
    EXPECT_EQ(r.rwy, 0);
    EXPECT_EQ(r.dir, 1);
    EXPECT_EQ(r.ils, 0);
  }
}

// ---------------------------------------------------------------------------
// ATIS
// ---------------------------------------------------------------------------
class AtcAtis : public AtcFixture {
protected:
  int apt_ = -1;
  void SetUp() override {
    AtcFixture::SetUp();
    apt_             = add_airport("San Bernardino Intl", "KSBD", {runway("06", 60, 3000)});
    mnw.zulu_time    = 12 * 3600 + 5;
    atm.dewp_sea_C   = 10;
    SYS_test_rand_script({0});  // information alpha
  }
  std::string atis() {
    get_ATIS(apt_);
    return said();
  }
};

TEST_F(AtcAtis, WholeBroadcast) {
  EXPECT_EQ(atis(),
            "San Bernardino Intl information alpha. 12 hundred zooloo weather. Sky clear visibility 22. "
            "Temperature 15 dewpoint 10. Wind calm, altimeter 2992. Arriving and departing runway 0 6. "
            "Advise on initial contact you have alpha.");
}

TEST_F(AtcAtis, LetterIsDrawnForEveryBroadcast) {
  // The script is set again before each broadcast, as each one draws its own letter.
  SYS_test_rand_script({32767});
  EXPECT_NE(atis().find("information zooloo. "), std::string::npos);
  SYS_test_rand_script({16384});  // 11 + 13 = 24: "N"
  EXPECT_NE(atis().find("you have november."), std::string::npos);
}

TEST_F(AtcAtis, CloudBasesRoundByHeight) {
  // Low bases go to the nearest 100 ft, so 975 and 1020 both read 1000. Near 10000 ft the step is
  // 500 ft, with the turning point at 10250: 10240 reads 10000 and 10260 reads 10500. Codes 1 and
  // 2 are both spoken as scattered.
  struct Case {
    float       base_ft;
    int         code;
    const char* text;
  } cases[] = {
      {1020, 6, "Sky conditions 1000 overcast visibility"},
      {10240, 5, "Sky conditions 10000 broken visibility"},
      {10260, 2, "Sky conditions 10500 scattered visibility"},
      {975, 1, "Sky conditions 1000 scattered visibility"},
  };
  for (const Case& c : cases) {
    atm.cld_type[0]   = c.code;
    atm.base_h_MSL[0] = c.base_ft * con.fttomtrs;
    SYS_test_rand_script({0});
    EXPECT_NE(atis().find(c.text), std::string::npos) << c.base_ft << ": " << said();
  }
  atm.cld_type[1]   = 6;
  atm.base_h_MSL[1] = 5000 * con.fttomtrs;
  atm.cld_type[0]   = 2;
  atm.base_h_MSL[0] = 2000 * con.fttomtrs;
  EXPECT_NE(atis().find("Sky conditions 2000 scattered 5000 overcast visibility"), std::string::npos) << said();
}

TEST_F(AtcAtis, LowVisibilityIsRunwayVisualRange) {
  atm.vis_rep = 926;  // 0.5 nm, 3038 ft
  EXPECT_NE(atis().find("R V R 3000. "), std::string::npos) << said();
}

TEST_F(AtcAtis, TimeIsWholeHoursOfTheReport) {
  // One second before midnight must still read 23, so the minutes are dropped and not rounded up.
  mnw.zulu_time = 23 * 3600 + 59 * 60 + 59;
  EXPECT_NE(atis().find(". 23 hundred zooloo weather. "), std::string::npos) << said();
}

// Stands in for the weather lookup. It ignores the position it is given, so the same rain and 5
// degrees at sea level are reported for any field.
int rain_report(float, float, metar_report* r) {
  r->kind     = 1;
  r->sl_T_cel = 5;
  return 0;
}

TEST_F(AtcAtis, RainAtAHighColdFieldIsSnow) {
  // At the standard lapse of about 2 degrees per 1000 ft, 5 degrees at sea level becomes about
  // -0.9 at 3000 ft, spoken as -1. Being below freezing turns the reported rain into snow.
  vec_apt[(size_t)apt_].ele_mtrs = 3000 * con.fttomtrs;
  atm.use_rwx                    = 1;
  ATC_test_set_metar(rain_report);
  const std::string t = atis();
  EXPECT_NE(t.find("visibility 22, snow. Temperature -1 dewpoint 10. "), std::string::npos) << t;
  // At sea level the same report is rain.
  vec_apt[(size_t)apt_].ele_mtrs = 0;
  SYS_test_rand_script({0});
  EXPECT_NE(atis().find(", rain. Temperature 5 "), std::string::npos) << said();
}

}  // namespace

// The ATIS of a real airport of the generated planet data: Ontario (KONT),
// runways 08L/26R and 08R/26L in the airport database the planet's
// airports come from, each end with its ILS. The wind picks the end; the
// broadcast names one of the field's real runways.
class AtcPlanetAtis : public AtcFixture {
protected:
  // A skip or a failed ASSERT here keeps the test body from running, so the body can rely on kont_
  // being a real index.
  void SetUp() override {
    AtcFixture::SetUp();
    const char* app = std::getenv("KAVREL_APP_DIR");
    if (!app || !std::filesystem::exists(std::string(app) + "/Resources/Earth nav data/apt.dat"))
      TEST_SKIP_OR_FAIL_IN_CI("no generated planet data");
    ear_path = std::string(app) + "/Resources:Earth nav data:";
    ASSERT_EQ(IO_apt(0, ""), 1);
    ASSERT_EQ(IO_nav(0), 1);
    const auto it = apt_hash.find(apt_key("KONT"));
    ASSERT_NE(it, apt_hash.end());
    kont_          = it->second;
    mnw.zulu_time  = 18 * 3600;
    atm.dewp_sea_C = 10;
  }
  int kont_ = -1;
};

TEST_F(AtcPlanetAtis, OntarioNamesItsRealRunwayIntoTheWind) {
  // The parallel runways share a heading, so the wind settles the number but not the side. The
  // test accepts left or right.
  const struct {
    float       from_mag;
    const char* end;  // the runway the broadcast names, either side
  } cases[] = {
      {250, "runway 2 6 "},
      {70, "runway 0 8 "},
  };
  for (const auto& c : cases) {
    atm.set_wind_dir_mag[0] = c.from_mag;
    atm.set_wind_spd_kts[0] = 12;
    SYS_test_rand_script({0});
    get_ATIS(kont_);
    const std::string& t = said();
    EXPECT_EQ(t.rfind("Ontario International Airport information alpha.", 0), 0u) << t;
    const size_t at = t.find("Arriving and departing ");
    ASSERT_NE(at, std::string::npos) << t;
    // The phrase searched for is 23 characters long, so this takes the text after it up to the
    // next full stop, for example "runway 2 6 right".
    const std::string named = t.substr(at + 23, t.find('.', at) - at - 23);
    EXPECT_TRUE(named == std::string(c.end) + "left" || named == std::string(c.end) + "right") << named;
  }
}
