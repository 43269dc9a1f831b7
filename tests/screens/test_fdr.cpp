// test_fdr.cpp -- the flight-data-recorder reader: small files in memory
// read through fdr_read_bytes, each checked against values worked out by
// hand (the keyword and lexical rules, the header lines, the entries, the
// DATA columns), the refusals that keep outside input from ending the
// program, and the WAV checks of the WARN sounds.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "screens/hl_fdr.h"
#include "sim/init_flt.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace fdr_test {

// Published factors, independent of the program's: 1 ft = 0.3048 m exactly,
// 1 inHg = 3386.389 Pa (NIST SP 811), 1 lb = 0.45359237 kg.
constexpr double kFtToM    = 0.3048;
constexpr double kInHgToPa = 3386.389;
constexpr double kLbToKg   = 0.45359237;

// The aircraft and sound loads, seen instead of done.
struct Loads {
  int                      planes = 0;
  std::string              plane_path;  // veh[0].path when the aircraft was loaded
  std::string              tail_at_load;
  std::vector<int>         slots;
  std::vector<std::string> files;
};
Loads s_loads;
int   fake_plane(int, int) {
  s_loads.planes++;
  s_loads.plane_path   = veh[0].path;
  s_loads.tail_at_load = veh[0].tailnum;
  return 1;
}
void fake_sound(int slot, const std::string& file) {
  s_loads.slots.push_back(slot);
  s_loads.files.push_back(file);
}

// A recorder file: the header, then the lines given, each ended by CR LF.
std::string file_of(const std::string& lines) { return "I\r\n1 version\r\n" + lines; }

bool read(const std::string& bytes) {
  return fdr_read_bytes((const unsigned char*)bytes.data(), bytes.size(), "test.fdr");
}

// A DATA row whose column k (1-based) holds the value k, on one line.
std::string counting_row(float time = 1.0f) {
  std::string row = "DATA," + std::to_string(time);
  for (int k = 2; k <= FDR_COLUMNS; ++k) row += ", " + std::to_string(k);
  return row + "\r\n";
}

class FdrReader : public ::testing::Test {
 protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    fdr_test_reset();
    fdr_test_set_loaders(fake_plane, fake_sound);
    s_loads  = {};
    app_path = "/kavrel/";
    zero_path();
  }
  void TearDown() override {
    fdr_test_set_loaders(nullptr, nullptr);
    fdr_test_reset();
  }
};

// ---------------------------------------------------------------------------
// The header lines, the entries and the lexical rules
// ---------------------------------------------------------------------------

struct Case {
  const char*                 note;
  const char*                 lines;
  std::function<void()>       check;
};

TEST_F(FdrReader, LinesOfTheFileSetWhatTheyName) {
  const fdr_header_view h = fdr_header();
  const Case            cases[] = {
      {"TIME 18:54:32 is 18 h 54 min 32 s", "TIME,18:54:32\r\n",
       [&] { EXPECT_FLOAT_EQ(pat.start_time_of_day, 18 * 3600 + 54 * 60 + 32); }},
      {"no TIME line starts at noon", "COMM,nothing\r\n", [&] { EXPECT_FLOAT_EQ(pat.start_time_of_day, 43200); }},
      {"short TIME: missing positions count 0", "TIME,1\r\n", [&] { EXPECT_FLOAT_EQ(pat.start_time_of_day, 36000); }},
      {"'+' is worth 1, '-' -1", "TIME,+-:00:00\r\n", [&] { EXPECT_FLOAT_EQ(pat.start_time_of_day, 36000 - 3600); }},
      {"DATE 03/05/02: 2 months of 30 days and 4", "DATE,03/05/02\r\n", [&] { EXPECT_EQ(mnw.locl_date_jan1, 64); }},
      {"DATE 12/31/02: 11 x 30 + 30", "DATE,12/31/02\r\n", [&] { EXPECT_EQ(mnw.locl_date_jan1, 360); }},
      {"DATE 12/36/02 is clamped to 364", "DATE,12/36/02\r\n", [&] { EXPECT_EQ(mnw.locl_date_jan1, 364); }},
      {"short DATE reads no further", "DATE,1\r\n", [&] { EXPECT_EQ(mnw.locl_date_jan1, 269); }},
      {"PRES 29.92 inHg in pascals, shown as written", "PRES,29.92\r\n",
       [&] {
         // Within the rounding of 29.92 inHg (0.005 inHg, 17 Pa) of the
         // published factor; the program's factor makes it the standard
         // atmosphere's 101,325 Pa.
         EXPECT_NEAR(con.sl_P_pas, 29.92 * kInHgToPa, 0.005 * kInHgToPa);
         EXPECT_EQ(*h.pres_str, "29.92");
       }},
      {"TEMP 65 F is 18.33 C, shown as 65", "TEMP,65\r\n",
       [&] {
         EXPECT_NEAR(con.sl_T_cel, (65 - 32) / 1.8, 1e-4);
         EXPECT_EQ(*h.temp_str, "65");
       }},
      {"WIND on all three layers", "WIND,230,17\r\n",
       [&] {
         for (int l = 0; l < 3; ++l) EXPECT_EQ(atm.set_wind_dir_mag[l], 230.0f) << l;
         for (int l = 0; l < 3; ++l) EXPECT_EQ(atm.set_wind_spd_kts[l], 17.0f) << l;
         EXPECT_EQ(*h.wind_str, "230 deg @ 17 kt");
       }},
      {"keywords in any case", "wInD,90,5\r\n", [&] { EXPECT_EQ(*h.wind_str, "90 deg @ 5 kt"); }},
      {"CALI: the point, its height in metres", "CALI,-118.34, 34.57, 456\r\n",
       [&] {
         EXPECT_EQ(fdr_cor, 1);
         EXPECT_FLOAT_EQ(ref_lon, -118.34f);
         EXPECT_FLOAT_EQ(ref_lat, 34.57f);
         EXPECT_NEAR(ref_ele, 456 * kFtToM, 1e-3);  // 138.99 m
       }},
      {"EVNT 10,5 is 10 s to 15 s", "EVNT,10,5\r\n",
       [&] {
         ASSERT_EQ(pat.evnt.size(), 1u);
         EXPECT_FLOAT_EQ(pat.evnt[0].time1, 10);
         EXPECT_FLOAT_EQ(pat.evnt[0].time2, 15);
       }},
      {"MARK's text without the comma", "MARK,10,Approach began here\r\n",
       [&] {
         ASSERT_EQ(pat.mark.size(), 1u);
         EXPECT_FLOAT_EQ(pat.mark[0].time, 10);
         EXPECT_EQ(pat.mark[0].mark_str, "Approach began here");
       }},
      {"a TEXT value ends at a comma; the rest is eaten four letters at a time",
       "TEXT,2.5,Copilot, left here\r\nMARK,-1.25,next\r\n",
       [&] {
         ASSERT_EQ(pat.text.size(), 1u);
         EXPECT_FLOAT_EQ(pat.text[0].time, 2.5f);
         EXPECT_EQ(pat.text[0].text_str, "Copilot");
         ASSERT_EQ(pat.mark.size(), 1u);
         EXPECT_FLOAT_EQ(pat.mark[0].time, -1.25f);
       }},
      {"a glued keyword loses the value's first character", "TAILN8141Q\r\n",
       [&] { EXPECT_EQ(*h.tail_num, "8141Q"); }},
      {"letters in a time word are skipped", "TEXT,1a0.5,hello\r\n",
       [&] {
         ASSERT_EQ(pat.text.size(), 1u);
         EXPECT_FLOAT_EQ(pat.text[0].time, 10.5f);
       }},
      {"no DATA line: no row, but the entries", "MARK,1,m\r\n",
       [&] {
         EXPECT_EQ(fdr_header().f_max, -1);
         EXPECT_EQ(pat.snap[0].byt_dat[SNAP_BYT_VALID], 0);
         EXPECT_EQ(pat.mark.size(), 1u);
       }},
      {"the TAIL goes to the aircraft after its load, cut to 39 characters",
       "TAIL,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXYZ\r\n",
       [&] {
         EXPECT_EQ(s_loads.planes, 1);
         EXPECT_EQ(std::string(veh[0].tailnum), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789WXY");
       }},
      {"ACFT: the path under the program's folder, loaded after the last line",
       "ACFT,Aircraft/Trainer/Trainer.acf\r\nTAIL,N1\r\n",
       [&] {
         EXPECT_EQ(s_loads.plane_path, "/kavrel/Aircraft/Trainer/Trainer.acf");
         EXPECT_EQ(*h.acf_name, "Aircraft/Trainer/Trainer.acf");
         EXPECT_EQ(std::string(veh[0].tailnum), "N1");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    SetUp();
    ASSERT_TRUE(read(file_of(c.lines)));
    EXPECT_EQ(pat.got_file, 1);
    c.check();
  }
}

// ---------------------------------------------------------------------------
// DATA rows
// ---------------------------------------------------------------------------

// A row whose column k holds k lands in the fields the recorder's table
// names, each with its unit turned (the expected values by hand).
TEST_F(FdrReader, DataColumnsLandInTheirFields) {
  mnw.locl_time = 0;
  ASSERT_TRUE(read(file_of("TIME,01:00:00\r\n" + counting_row(7.0f))));
  struct Field {
    int    column;
    double got, want, tol;
  };
  const Field fields[] = {
      {1, mnw.totl_time, 7, 0},
      {1, mnw.locl_time, 3600 + 7, 0},  // the start time plus the row's
      {2, con.lcl_T_cel, 2, 0},
      {3, flt[0].dob_lon, 3, 0},
      {5, flt[0].dob_ele, 5 * kFtToM, 1e-6},
      {6, flt[0].y_agl_mtr, 6 * kFtToM, 1e-6},
      {10, flt[0].the, 10, 0},
      {13, flt[0].ind_v_kts[0], 13, 0},
      {18, flt[0].handle_rat_req, 18, 0},
      {18, flt[0].handle_rat_act, 18, 0},
      {25, veh[0].gear[2].dep_rat, 25, 0},
      {26, (double)nav.Nfreq[0], 26, 0},
      {29, nav.OBS_mag[1][0], 29, 0},
      {31, (double)nav.has_dme[1], 1, 0},
      {33, (double)nav.nav_type[1], 4, 0},
      {40, (double)nav.over_IM, 40, 0},
      {52, nav.hdg_hold_mag[0], 52, 0},
      {58, (double)stg.ann_code[1], 58, 0},
      {59, (double)stg.BB_pullup, 59, 0},
      {60, flt[0].engn[0].thro_ref, 60, 0},
      {66, flt[0].engn[2].N1, 66, 0},
      {81, flt[0].engn[1].FF_kgs, 81 * kLbToKg / 3600, 1e-7},
      // 1 ft lbf = 0.3048 m x 0.45359237 kg x g, with the program's own g
      // of 9.79827881 m/s^2 (not the standard 9.80665): 1.354680 N m.
      {87, flt[0].engn[3].TRQ_nm, 87 * kFtToM * kLbToKg * 9.79827881, 1e-3},
      {88, flt[0].engn[0].prop_rsc, 88 * 2 * M_PI / 60, 1e-4},
      {95, flt[0].engn[3].pitch_deg_ref, 95, 0},
  };
  for (const Field& f : fields) EXPECT_NEAR(f.got, f.want, f.tol) << "column " << f.column;
  EXPECT_EQ(fdr_header().f_max, 0);
  EXPECT_FLOAT_EQ(pat.snap[0].lcl_tot_time[1], 7.0f);
}

struct Value {
  const char* note;
  int         column;  // 1-based
  const char* word;
  double      want;
  std::function<double()> field;
};

// Single columns: their conversion, their integer rule, and words that are
// no number.
TEST_F(FdrReader, ColumnValuesAreConvertedAsTheirKindSays) {
  const Value values[] = {
      {"1000 ft above sea level", 5, "1000", 304.8, [] { return flt[0].dob_ele; }},
      {"an integer column drops the fraction", 17, "0.9", 0, [] { return flt[0].stall_warning; }},
      {"towards zero", 17, "-1.7", -1, [] { return flt[0].stall_warning; }},
      {"clamped to the int range first", 17, "1e20", INT_MAX, [] { return flt[0].stall_warning; }},
      {"and below", 26, "-1e20", INT_MIN, [] { return nav.Nfreq[0]; }},
      {"DME 0 nm: no distance", 30, "0", 0, [] { return nav.has_dme[0]; }},
      {"DME 0.1 nm: a distance", 30, "0.1", 1, [] { return nav.has_dme[0]; }},
      {"nan reads 0", 13, "nan", 0, [] { return flt[0].ind_v_kts[0]; }},
      {"inf reads 0", 13, "-inf", 0, [] { return flt[0].ind_v_kts[0]; }},
      {"past the float range reads 0", 13, "1e999", 0, [] { return flt[0].ind_v_kts[0]; }},
      {"the longest leading number", 13, "12.5kts", 12.5, [] { return flt[0].ind_v_kts[0]; }},
      {"no number at all", 13, "abc", 0, [] { return flt[0].ind_v_kts[0]; }},
  };
  for (const Value& v : values) {
    SCOPED_TRACE(v.note);
    SetUp();
    std::string row = "DATA";
    for (int k = 1; k <= FDR_COLUMNS; ++k) row += std::string(",") + (k == v.column ? v.word : "3");
    ASSERT_TRUE(read(file_of(row + "\r\n")));
    EXPECT_NEAR(v.field(), v.want, 1e-4);
  }
}

// A row split over lines is one row; 6001 rows keep 6000 and leave the last
// one's values live.
TEST_F(FdrReader, RowsOverLinesAndTheRingsEnd) {
  std::string split = counting_row(3.0f);
  split.replace(split.find(", 40,"), 5, "\r\n40,");
  ASSERT_TRUE(read(file_of(split)));
  EXPECT_EQ(fdr_header().f_max, 0);
  EXPECT_EQ(nav.over_IM, 40);
  EXPECT_FLOAT_EQ(flt[0].engn[3].pitch_deg_ref, 95);

  std::string many;
  for (int r = 0; r <= PAT_SNAPS; ++r) many += counting_row((float)r);
  SetUp();
  ASSERT_TRUE(read(file_of(many)));
  EXPECT_EQ(fdr_header().f_max, PAT_SNAPS - 1);
  EXPECT_FLOAT_EQ(pat.snap[PAT_SNAPS - 1].lcl_tot_time[1], PAT_SNAPS - 1);
  EXPECT_FLOAT_EQ(mnw.totl_time, PAT_SNAPS);  // the 6001st row, decoded and not stored
}

// ---------------------------------------------------------------------------
// What outside input cannot do
// ---------------------------------------------------------------------------

TEST_F(FdrReader, AnotherVersionIsToldAndChangesNothing) {
  ASSERT_TRUE(read(file_of("MARK,1,kept\r\n" + counting_row())));
  test_alerts().clear();
  EXPECT_FALSE(read("I\r\n2 version\r\nMARK,5,new\r\n"));
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].kind, ALERT_INFORM2);
  EXPECT_EQ(test_alerts()[0].l1, "The following file is the wrong version for this version of Tolvik:");
  ASSERT_EQ(pat.mark.size(), 1u);
  EXPECT_EQ(pat.mark[0].mark_str, "kept");
  EXPECT_EQ(fdr_header().f_max, 0);
  // No "I" or "A": no recorder file, quietly.
  EXPECT_FALSE(read("X\r\n1 version\r\n"));
  EXPECT_EQ(test_alerts().size(), 1u);
}

TEST_F(FdrReader, PathsThatLeaveTheProgramsFolderAreRefused) {
  strcpy(veh[0].path, "/kavrel/Aircraft/Own.acf");
  LogCapture log;
  ASSERT_TRUE(read(file_of("ACFT,../../etc/passwd\r\nWARN,1,../x.wav\r\nWARN,2,ok.wav\r\n")));
  EXPECT_EQ(s_loads.plane_path, "/kavrel/Aircraft/Own.acf");
  EXPECT_NE(log.text().find("ACFT line refused"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("WARN line refused"), std::string::npos) << log.text();
  // The refused sound keeps its entry (its time is still a warning's) but
  // loads nothing; the next one takes its own slot.
  ASSERT_EQ(pat.warn.size(), 2u);
  EXPECT_EQ(s_loads.slots, std::vector<int>{122});
  // A path that with the folder reaches 500 characters is told.
  test_alerts().clear();
  app_path = "/" + std::string(300, 'k') + "/";
  ASSERT_TRUE(read(file_of("ACFT," + std::string(250, 'a') + "\r\n")));
  ASSERT_EQ(test_alerts().size(), 1u);
  EXPECT_EQ(test_alerts()[0].l1, "String too long!");
  EXPECT_EQ(test_alerts()[0].kind, ALERT_INFORM2);
}

// The first 101 WARN lines take slots 121 to 221; later ones load nothing.
TEST_F(FdrReader, WarnSoundsTakeTheirOwnSlotsUpTo221) {
  std::string lines;
  for (int k = 0; k < 103; ++k) lines += "WARN," + std::to_string(k) + ",w" + std::to_string(k) + ".wav\r\n";
  ASSERT_TRUE(read(file_of(lines)));
  ASSERT_EQ(pat.warn.size(), 103u);
  EXPECT_EQ(pat.warn[0].warn_index, 121);
  EXPECT_EQ(pat.warn[100].warn_index, 221);
  ASSERT_EQ(s_loads.slots.size(), 101u);
  EXPECT_EQ(s_loads.slots.front(), 121);
  EXPECT_EQ(s_loads.slots.back(), 221);
  EXPECT_EQ(s_loads.files.back(), "w100.wav");
}

TEST_F(FdrReader, EntryTimesThatOverflowAreZero) {
  ASSERT_TRUE(read(file_of("MARK," + std::string(400, '9') + ",big\r\nMARK,1." + std::string(400, '0') + "5,tiny\r\n")));
  ASSERT_EQ(pat.mark.size(), 2u);
  EXPECT_EQ(pat.mark[0].time, 0.0f);
  EXPECT_EQ(pat.mark[1].time, 0.0f);  // infinite over infinite
}

// The calibration belongs to its file: a new flight's path empties it, and
// a read leaves the shown row within the new file's rows.
TEST_F(FdrReader, CalibrationEndsWithTheRecordingAndTheFirstRowIsKeptInRange) {
  ASSERT_TRUE(read(file_of("CALI,1,2,3\r\n")));
  EXPECT_EQ(fdr_cor, 1);
  zero_path();
  EXPECT_EQ(fdr_cor, 0);
  fdr_test_set_f_cen(100);
  ASSERT_TRUE(read(file_of(counting_row(1) + counting_row(2) + counting_row(3))));
  EXPECT_EQ(fdr_test_f_cen(), 2);
}

// ---------------------------------------------------------------------------
// The WARN sounds' file check, against the loader's fatal rules
// ---------------------------------------------------------------------------

std::string wav(uint16_t tag, uint32_t rate, uint32_t data_bytes, uint32_t data_have) {
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (char)((v >> (8 * i)) & 0xFF);
    return s;
  };
  std::string fmt = le(tag, 2) + le(1, 2) + le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2);
  return "RIFF" + le(36 + data_have, 4) + "WAVE" + "fmt " + le((uint32_t)fmt.size(), 4) + fmt + "data" +
         le(data_bytes, 4) + std::string(data_have, '\0');
}

TEST(FdrWav, RefusesWhatTheSoundLoaderWouldEndTheProgramOn) {
  const struct {
    std::string bytes;
    const char* why;  // null: loads
  } cases[] = {
      {wav(1, 22050, 4, 4), nullptr},
      {"", "This is not a RIFF file."},
      {"RIFF....WAVX", "This is not a WAVE file."},
      {"RIFF....WAVEfmX ", "WAVE file has no fmt chunk."},
      {"RIFF....WAVEfmt \x10", "Failed to read format size."},
      {wav(3, 22050, 4, 4), "The sound file is not a PCM file!"},
      {wav(1, 44100, 4, 4), "This sound is not saved at 22050 hz!"},
      {wav(1, 22050, 0, 0), "The sound-file data chunk has no data."},
      {wav(1, 22050, 8, 4), "Failed to read data chunk opening sound."},
  };
  for (const auto& c : cases) {
    const char* why = fdr_wav_refusal((const unsigned char*)c.bytes.data(), c.bytes.size());
    EXPECT_STREQ(why, c.why) << c.bytes.size() << " bytes";
  }
}

// The table's labels as the screen shows them, and its round trip through
// the live state for every column.
TEST_F(FdrReader, EveryColumnShowsBackWhatItStored) {
  EXPECT_STREQ(fdr_column_label(0), " time secon");
  EXPECT_STREQ(fdr_column_label(37), "\tOM  over");
  EXPECT_STREQ(fdr_column_label(55), "\tDH    ft");
  EXPECT_STREQ(fdr_column_label(94), "p-pit   deg");
  for (int c = 0; c < FDR_COLUMNS; ++c) {
    EXPECT_LE(std::strlen(fdr_column_label(c)), 11u) << c;
    fdr_column_store(c, 37.0f);
    EXPECT_NEAR(fdr_column_value(c), 37.0f, 37e-5) << "column " << c + 1 << " " << fdr_column_label(c);
  }
}

}  // namespace fdr_test
