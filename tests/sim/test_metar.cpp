// test_metar.cpp -- the weather-report reader over small cycle files and a
// fixture airport table: which station's report is chosen, and what each
// kind of group gives. Expected values are hand arithmetic from published
// factors: 1 statute mile = 1609.344 m, 1 ft = 0.3048 m, 1 hPa = 0.02953
// inHg, 1 nm = 1852 m.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_test_seams.h"
#include "sim/metar.h"
#include "support/test_support.h"

namespace {

constexpr float U     = -777.0f;  // a field the reader must leave alone
constexpr int   UI    = -7;
constexpr float kEle  = 300.0f;   // m, every fixture station's elevation
// 300 m is 984.25 ft, so the reader is expected to add about 1.97 degrees to a station's
// temperature to bring it to sea level.
constexpr float kTmpC = 2.0f * kEle / 0.3048f / 1000.0f;  // 2 C per 1000 ft of elevation

// The fixture airports, their first runways where the cases need them.
struct fixture_apt {
  const char* id;
  // SetUp stores the position in the airport's first runway and gives the airport itself none, so
  // distances in these tests rest on the runway.
  float       lat, lon;
};
// The order matters: a row's place here becomes its vec_apt index, which is the number the cases
// expect get_METAR to return.
constexpr fixture_apt kApts[] = {
    {"KZER", 34.0f, -116.5f},   // 0: the table's first airport, 0.5 deg east
    {"KXYZ", 34.5f, -117.0f},   // 1: 0.5 deg north of the query
    {"KLAT", 35.0f, -117.0f},   // 2: exactly 1 deg north
    {"KLON", 34.0f, -116.0f},   // 3: exactly 1 deg east
    {"KAAA", 34.25f, -117.0f},  // 4: 0.25 deg north
    {"KBBB", 33.75f, -117.0f},  // 5: 0.25 deg south, as near as KAAA
    {"KNEA", 34.0f, -117.1f},   // 6: 0.1 deg west, the nearest
};
// The query point. A degree of longitude counts as much as one of latitude: KZER, 0.5 east, and
// KXYZ, 0.5 north, are expected to tie, which they would not if longitude were scaled for
// latitude.
constexpr float kLat = 34.0f, kLon = -117.0f;

// Fixture that points app_path at a temporary folder and fills vec_apt and apt_hash with the small
// table above. A test writes a report file there, calls get_METAR with a record full of marker
// values and sees which fields changed.
class Metar : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    old_app_ = app_path;
    app_path = dir_.path();
    vec_apt.clear();
    apt_hash.clear();
    for (const fixture_apt& f : kApts) {
      vec_apt_struct a{};
      // Copies four characters without a terminator; the zero after them comes from the a{} above.
      std::strncpy(a.apt_id, f.id, 4);
      a.ele_mtrs = kEle;
      vec_rwy_struct w{};
      w.lat = f.lat, w.lon = f.lon;
      a.rwy.push_back(w);
      // Taken before the push_back, while the size is still the index that this airport is about
      // to get.
      apt_hash[apt_key(a.apt_id)] = (int32_t)vec_apt.size();
      vec_apt.push_back(a);
    }
    SYS_test_rand_reset();
  }
  void TearDown() override {
    app_path = old_app_;
    vec_apt.clear();
    apt_hash.clear();
    SYS_test_rand_reset();
  }
  // A record every field of which the reader would visibly change.
  static metar_report untouched() {
    // Nothing is initialised here, and same() compares raw bytes. A field added to metar_report
    // must be given a value below, or two untouched records could compare as different.
    metar_report r;
    r.time_s      = U;
    r.cld_type[0] = r.cld_type[1] = UI;
    r.base_MSL[0] = r.base_MSL[1] = r.tops_MSL[0] = r.tops_MSL[1] = U;
    r.vis                                                       = U;
    r.kind = r.intensity = UI;
    r.sl_T_cel = r.dewp_C = r.wind_dir = r.wind_spd = r.gust_spd = r.altimeter_hg = U;
    return r;
  }
  static bool same(const metar_report& a, const metar_report& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

  TestTempDir dir_;
  std::string old_app_;
};

// What a chosen report sets before its groups are read.
void expect_presets(const metar_report& r) {
  EXPECT_EQ(r.cld_type[0], 0);
  EXPECT_EQ(r.cld_type[1], 0);
  // 3048 m is 10,000 ft, the height a layer holds until a cloud group replaces it.
  EXPECT_NEAR(r.base_MSL[0], 3048.0f, 0.01f);
  EXPECT_NEAR(r.tops_MSL[1], 3048.0f, 0.01f);
  EXPECT_EQ(r.kind, 0);
  EXPECT_EQ(r.intensity, 0);
}

using Check = std::function<void(const metar_report&)>;

TEST_F(Metar, ReportsAndGroups) {
  const std::string pad600 = [] {
    std::string s = "KXYZ 101753Z 27015KT";
    while (s.size() < 560) s += " X";
    // The text before this has 560 characters, the altimeter group with its blank adds 6 and the
    // filler 34, which makes 600. The group starts beyond the first 499 characters, so its value
    // must not appear.
    return s + " A2992" + std::string(600 - s.size() - 6, 'Y');
  }();
  const std::string groups41 = [] {
    std::string s = "KXYZ";
    // The station is group 1 and these are groups 2 to 39, which puts the altimeter setting at 40
    // and the temperatures at 41.
    for (int i = 0; i < 38; i++) s += " X";
    return s + " A3001 18/12";  // the 40th and 41st groups
  }();
  const struct {
    const char* note;
    std::string text;
    int         want;  // vec_apt index or -1
    Check       check;
  } cases[] = {
      {"the worked example",
       "2026/12/10 18:00\r\nMETAR KXYZ 101753Z 27015G25KT 10SM -RA BKN025 OVC080 18/12 A2992 RMK AO2\r\n\r\n", 1,
       [](const metar_report& r) {
         // 17:53 as seconds of the day: 17 * 3600 + 53 * 60 = 64380. The day of the month is
         // checked but does not enter the value.
         EXPECT_EQ(r.time_s, 64380.0f);
         EXPECT_EQ(r.wind_dir, 270.0f);
         EXPECT_EQ(r.wind_spd, 15.0f);
         // gust_spd is the excess over the steady wind, 25 - 15, not the reported gust.
         EXPECT_EQ(r.gust_spd, 10.0f);
         EXPECT_NEAR(r.vis, 16093.44f, 1.0f);
         EXPECT_EQ(r.kind, 1);
         EXPECT_EQ(r.intensity, 3);
         EXPECT_EQ(r.cld_type[0], 5);
         // Cloud heights are reported above the station, so its elevation is added: 762 m + 300 m
         // = 1062 m above sea level.
         EXPECT_NEAR(r.base_MSL[0], 2500 * 0.3048f + kEle, 0.01f);
         EXPECT_NEAR(r.tops_MSL[0], r.base_MSL[0] + 3000.0f, 0.05f) << "914.4 ft-in-metres times m-to-ft";
         EXPECT_EQ(r.cld_type[1], 6);
         EXPECT_NEAR(r.base_MSL[1], 8000 * 0.3048f + kEle, 0.01f);
         // 2438.4 m + 300 m = 2738.4 m, still under the 3048 m limit, so this base is not cut.
         EXPECT_LE(r.base_MSL[1], 3048.0f);
         EXPECT_NEAR(r.sl_T_cel, 18.0f + kTmpC, 1e-3f);
         // Only the temperature is brought to sea level; the dew point stays as reported.
         EXPECT_EQ(r.dewp_C, 12.0f);
         EXPECT_NEAR(r.altimeter_hg, 29.92f, 1e-4f);
       }},
      {"a station exactly 1 deg north, alone", "KLAT 101753Z 27015KT 18/12\r\n", -1, nullptr},
      {"a station exactly 1 deg east, alone", "KLON 101753Z 27015KT 18/12\r\n", -1, nullptr},
      {"the nearest of three", "KXYZ 101753Z 01001KT\r\nKNEA 101753Z 02002KT\r\nKAAA 101753Z 03003KT\r\n", 6,
       [](const metar_report& r) { EXPECT_EQ(r.wind_dir, 20.0f); }},
      {"a tie keeps the earlier line", "KAAA 101753Z 01001KT\r\nKBBB 101753Z 02002KT\r\n", 4,
       [](const metar_report& r) { EXPECT_EQ(r.wind_spd, 1.0f); }},
      {"a tie, the other order", "KBBB 101753Z 02002KT\r\nKAAA 101753Z 01001KT\r\n", 5,
       [](const metar_report& r) { EXPECT_EQ(r.wind_spd, 2.0f); }},
      {"VRB03KT: a drawn direction, speed 3", "KXYZ 101753Z VRB03KT\r\n", 1,
       [](const metar_report& r) {
         // The scripted draw of 16384 out of 32767 gives just over 180 degrees, so the random
         // direction can be checked exactly.
         EXPECT_NEAR(r.wind_dir, 16384 * 360.0f / 32767.0f, 1e-3f);
         EXPECT_EQ(r.wind_spd, 3.0f);
         EXPECT_EQ(r.gust_spd, 0.0f);
         expect_presets(r);
       }},
      {"270115KT is no wind", "KXYZ 101753Z 270115KT\r\n", 1,
       [](const metar_report& r) {
         // Six digits stand before KT where a direction and speed have five, so the whole group is
         // passed over and not cut to fit.
         EXPECT_EQ(r.wind_dir, U);
         EXPECT_EQ(r.wind_spd, U);
       }},
      {"M05/M12", "KXYZ 101753Z M05/M12\r\n", 1,
       [](const metar_report& r) {
         EXPECT_NEAR(r.sl_T_cel, -5.0f + kTmpC, 1e-3f);
         EXPECT_EQ(r.dewp_C, -12.0f);
       }},
      {"5/12 and M5/M12 are not temperatures", "KXYZ 101753Z 5/12 M5/M12 18/1 18/12Z\r\n", 1,
       [](const metar_report& r) {
         // Both sides need exactly two digits, each after an optional M, and nothing may follow.
         // Each of the four groups breaks one of these rules.
         EXPECT_EQ(r.sl_T_cel, U);
         EXPECT_EQ(r.dewp_C, U);
       }},
      {"Q1013", "KXYZ 101753Z Q1013\r\n", 1,
       [](const metar_report& r) { EXPECT_NEAR(r.altimeter_hg, 1013 * 0.02953f, 2e-3f); }},
      {"nothing after RMK", "KXYZ 101753Z 27015KT RMK 18/12 A2992 9999\r\n", 1,
       [](const metar_report& r) {
         // RMK ends the reading but does not undo it: the wind before it stays, and three
         // otherwise valid groups after it are ignored.
         EXPECT_EQ(r.wind_spd, 15.0f);
         EXPECT_EQ(r.sl_T_cel, U);
         EXPECT_EQ(r.altimeter_hg, U);
         EXPECT_EQ(r.vis, U);
       }},
      {"SPECI before the station", "SPECI KXYZ 101753Z 18010KT\r\n", 1,
       [](const metar_report& r) { EXPECT_EQ(r.wind_dir, 180.0f); }},
      {"0xCA separates like a blank", "KXYZ\xCA" "101753Z\xCA\xCA" "18010KT\xCA" "A2992\n", 1,
       [](const metar_report& r) {
         // Two 0xCA bytes in a row act as one separator, so no empty group comes between the time
         // and the wind.
         EXPECT_EQ(r.time_s, 64380.0f);
         EXPECT_EQ(r.wind_spd, 10.0f);
         EXPECT_NEAR(r.altimeter_hg, 29.92f, 1e-4f);
       }},
      {"9999 on its own is 15 nm", "KXYZ 101753Z 9999\r\n", 1,
       [](const metar_report& r) { EXPECT_NEAR(r.vis, 15 * 1852.0f, 0.5f); }},
      {"9999 right after the wind is metres", "KXYZ 101753Z 27015KT 9999\r\n", 1,
       [](const metar_report& r) { EXPECT_EQ(r.vis, 9999.0f); }},
      {"metres after the wind, then weather", "KXYZ 101753Z 27015KT 0800 +TSRA\r\n", 1,
       [](const metar_report& r) {
         // Directly after a wind group four digits are metres, taken as they stand. The weather is
         // then read because it follows a visibility group.
         EXPECT_EQ(r.vis, 800.0f);
         EXPECT_EQ(r.kind, 2);
         EXPECT_EQ(r.intensity, 3);
       }},
      {"a statute-mile fraction, then drizzle", "KXYZ 101753Z 1/2SM -DZ\r\n", 1,
       [](const metar_report& r) {
         // Half of 1609.344 m.
         EXPECT_NEAR(r.vis, 804.672f, 0.1f);
         EXPECT_EQ(r.kind, 1);
         EXPECT_EQ(r.intensity, 1);
       }},
      {"WS020/27045KT: the shear speed over the wind", "KXYZ 101753Z 27015KT 10SM WS020/27045KT\r\n", 1,
       [](const metar_report& r) {
         // The shear group's 45 less the surface wind's 15. The field is the same one that an
         // ordinary gust would fill.
         EXPECT_EQ(r.gust_spd, 30.0f);
         EXPECT_EQ(r.wind_dir, 270.0f) << "the shear group is not the surface wind";
         EXPECT_EQ(r.wind_spd, 15.0f);
       }},
      {"two layers at most; FEW and SCT are type 4", "KXYZ 101753Z SCT150 FEW200 OVC010\r\n", 1,
       [](const metar_report& r) {
         // The first two layers in the order of the report are used, so the lower OVC010 that
         // comes third does not push one out.
         EXPECT_EQ(r.cld_type[0], 4);
         EXPECT_EQ(r.cld_type[1], 4);
         // 15,000 ft is 4572 m, or 4872 m with the elevation, and is held at 3048 m.
         EXPECT_NEAR(r.base_MSL[0], 3048.0f, 0.01f) << "no base above 10,000 ft";
         EXPECT_NEAR(r.tops_MSL[0], 3048.0f + 3000.0f, 0.05f);
       }},
      {"41 groups: the 41st over the 40th", groups41 + "\r\n", 1,
       [](const metar_report& r) {
         EXPECT_EQ(r.altimeter_hg, U);
         EXPECT_EQ(r.dewp_C, 12.0f);
       }},
      // Faults the reader must not have.
      {"a 600-character line: its first 499", pad600 + "\r\n", 1,
       [](const metar_report& r) {
         EXPECT_EQ(r.wind_spd, 15.0f);
         EXPECT_EQ(r.altimeter_hg, U);
       }},
      {"a lone KT", "KXYZ 101753Z KT 1KT\r\n", 1,
       [](const metar_report& r) {
         EXPECT_EQ(r.wind_dir, U);
         EXPECT_EQ(r.wind_spd, U);
       }},
      {"gust digits stop at the group's KT", "KXYZ 101753Z 27005G1KT\r\n", 1,
       [](const metar_report& r) {
         EXPECT_EQ(r.wind_spd, 5.0f);
         // 1 - 5: the excess is not held at zero. Taking a fixed two characters after the G would
         // pull the K into the number.
         EXPECT_EQ(r.gust_spd, -4.0f);
       }},
      {"WS020/ alone is no shear", "KXYZ 101753Z WS020/ 0800\r\n", 1,
       [](const metar_report& r) {
         EXPECT_EQ(r.gust_spd, U);
         EXPECT_EQ(r.vis, U) << "0800 is not after a wind group";
       }},
      {"a lone SM", "KXYZ 101753Z SM\r\n", 1, [](const metar_report& r) { EXPECT_EQ(r.vis, U); }},
      {"1/0SM is no visibility", "KXYZ 101753Z 1/0SM -RA\r\n", 1,
       [](const metar_report& r) {
         // A zero denominator has to be refused before dividing. The group then does not count as
         // visibility either, so the weather after it is skipped.
         EXPECT_EQ(r.vis, U);
         EXPECT_EQ(r.kind, 0) << "-RA does not follow a visibility group";
       }},
      {"report times at the ends of the day and month",
       "KXYZ 010000Z 01001KT\r\nKNEA 312359Z 02002KT\r\n", 6,
       [](const metar_report& r) { EXPECT_EQ(r.time_s, 23 * 3600.0f + 59 * 60.0f); }},
      {"999999Z is no time", "KXYZ 999999Z 27015KT\r\n", 1,
       [](const metar_report& r) {
         EXPECT_EQ(r.time_s, U);
         EXPECT_EQ(r.wind_spd, 15.0f) << "the groups after it are read";
       }},
      {"day 0 is no time", "KXYZ 001753Z\r\n", 1, [](const metar_report& r) { EXPECT_EQ(r.time_s, U); }},
      {"day 32 is no time", "KXYZ 321753Z\r\n", 1, [](const metar_report& r) { EXPECT_EQ(r.time_s, U); }},
      {"hour 24 is no time", "KXYZ 102400Z\r\n", 1, [](const metar_report& r) { EXPECT_EQ(r.time_s, U); }},
      {"minute 60 is no time", "KXYZ 101760Z\r\n", 1, [](const metar_report& r) { EXPECT_EQ(r.time_s, U); }},
      {"signs are no digits of a time", "KXYZ 10+7-3Z\r\n", 1, [](const metar_report& r) { EXPECT_EQ(r.time_s, U); }},
      {"a bad time after a good one keeps the good", "KXYZ 101753Z 999999Z\r\n", 1,
       [](const metar_report& r) { EXPECT_EQ(r.time_s, 64380.0f); }},
      {"short lines and unknown stations", "KXY 1\r\nABCD 101753Z 27015KT\r\nKXYZ 1\r\n", -1, nullptr},
      {"the table's first airport is a station too", "KXYZ 101753Z 01001KT\r\nKZER 101753Z 02002KT\r\n", 1,
       [](const metar_report& r) { EXPECT_EQ(r.wind_dir, 10.0f) << "the earlier of two equally near"; }},
      {"the table's first airport alone", "KZER 101753Z 02002KT\r\n", 0,
       [](const metar_report& r) { EXPECT_EQ(r.wind_dir, 20.0f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    dir_.write(METAR_FILE_NAME, c.text);
    // Scripted anew for each case, so a draw used by one case cannot change the direction in
    // another.
    SYS_test_rand_script({16384});
    metar_report r = untouched();
    const int    a = get_METAR(kLat, kLon, &r);
    EXPECT_EQ(a, c.want);
    if (c.want < 0) EXPECT_TRUE(same(r, untouched())) << "a report not found changes nothing";
    // The checks run only for the expected station; with another one they would just add
    // misleading failures to the one already reported.
    if (c.check && a == c.want) c.check(r);
    SYS_test_rand_reset();
  }
}

// A report that straddles the file's 4096-byte blocks is read whole: the
// nearest station's line starts 20 bytes before byte 4096.
TEST_F(Metar, LineAcrossBlockEnd) {
  std::string text;
  while (text.size() < 4096 - 20 - 40) text += "KXYZ 101753Z 01001KT 18/12 A2992 NOSIG\r\n";
  // Each line above has 40 bytes, so the loop stops at 4040. A filler of 34 letters and CR LF
  // brings the text to 4076, and the block boundary falls inside the last line's wind group, after
  // its first digit.
  text += std::string(4096 - 20 - text.size() - 2, 'Z') + "\r\n";
  ASSERT_EQ(text.size(), 4096u - 20);
  text += "METAR KNEA 101753Z 36022KT 5SM M05/M12 Q1013\r\n";
  dir_.write(METAR_FILE_NAME, text);
  metar_report r = untouched();
  EXPECT_EQ(get_METAR(kLat, kLon, &r), 6);
  // North is kept as 360 and not turned into 0.
  EXPECT_EQ(r.wind_dir, 360.0f);
  EXPECT_EQ(r.wind_spd, 22.0f);
  EXPECT_NEAR(r.altimeter_hg, 1013 * 0.02953f, 2e-3f);
  EXPECT_EQ(r.dewp_C, -12.0f);
}

// No file: -1 and nothing changed; and the lookups of stations the table
// does not hold never add to it.
TEST_F(Metar, MissingFileAndUnknownStations) {
  metar_report r = untouched();
  EXPECT_EQ(get_METAR(kLat, kLon, &r), -1);
  EXPECT_TRUE(same(r, untouched()));

  std::string text;
  for (int i = 0; i < 500; i++) {
    char line[64];
    std::snprintf(line, sizeof line, "Q%03d 101753Z 27015KT\r\n", i);
    text += line;
  }
  dir_.write(METAR_FILE_NAME, text);
  // The size is compared because looking up a missing key with operator[] would insert it, and 500
  // unknown stations would make that plain.
  const size_t before = apt_hash.size();
  EXPECT_EQ(get_METAR(kLat, kLon, &r), -1);
  EXPECT_EQ(apt_hash.size(), before);
}

// The file name on disk may differ in case from the one written.
TEST_F(Metar, NameFoundWhateverItsCase) {
  dir_.write("metar.rwx", "KXYZ 101753Z 27015KT\r\n");
  metar_report r = untouched();
  EXPECT_EQ(get_METAR(kLat, kLon, &r), 1);
  EXPECT_EQ(r.wind_spd, 15.0f);
}

}  // namespace
