// test_panel_specs.cpp -- the instrument specification files: which folder
// wins, the record layout (comments, one record a line, records never
// read), version and missing-file failures, and the file names.

#include <algorithm>
#include <cctype>
#include <set>

#include "panel/panel_test_support.h"

namespace {

// A text specification file: header, free line, then the records.
std::string ins_file(const std::string& records, int version = 750) {
  // The three header lines end in CR LF, while the records keep whatever line ends the caller
  // gives them. So ins_file("9 9\n", 700) is "I", "700 version", "free text", then the record on
  // the fourth line.
  return "I\r\n" + std::to_string(version) + " version\r\nfree text\r\n" + records;
}
// The name tables separate folders with colons. Only the paths written to or read from disk go
// through here; the alert text is compared with the colons left in.
std::string rel(const std::string& colon_name) {
  std::string p = colon_name;
  std::replace(p.begin(), p.end(), ':', '/');
  return p;
}

// An instrument folder with every tape and scroll file, each value telling
// its row: tape row r holds r, r + 0.25, r + 0.5, r + 0.75; scroll row r
// record j holds 100 r + j and three more; rows 10 to 13 then 0.5, 7, 3, 2.
class PanelInsFiles : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    // bmp_path is a global that the tests point at temporary folders, so TearDown has to put it
    // back for the tests that follow.
    saved_bmp_ = bmp_path;
    bmp_path   = dir_.path() + "inst/";
    // Only the folder part matters here: no plane.acf is written, but files put under acf/ count
    // as lying beside the aircraft.
    snprintf(veh[0].path, sizeof veh[0].path, "%sacf/plane.acf", dir_.path().c_str());
    // A missing tape file raises a fatal alert, so a complete set is written before any test
    // changes a single file.
    for (int r = 0; r < TAPE_ROWS; ++r) write_inst(tape_file_names[r], ins_file(tape_records(r)));
    for (int r = 0; r < SCROLL_ROWS; ++r) write_inst(scroll_file_names[r].name, ins_file(scroll_records(r)));
  }
  void TearDown() override {
    bmp_path = saved_bmp_;
    test_reset_records();
  }
  // Row 3 gives "3 3.25 3.5 3.75". Quarters are exact in a float, which lets the tests compare
  // with EXPECT_EQ.
  static std::string tape_records(int r) {
    char line[128];
    snprintf(line, sizeof line, "%d %g %g %g\n", r, r + 0.25, r + 0.5, r + 0.75);
    // Row 6 is the one tape file with two records of five numbers, so it returns fixed text
    // instead of the formatted line.
    if (r != 6) return line;
    return "1 2 3 4 5\n6 7 8 9 10\n";
  }
  // For row 7, with three records, this gives first numbers 700, 701 and 702, so a value stored in
  // the wrong row or column shows up at once.
  static std::string scroll_records(int r) {
    std::string s;
    for (int j = 0; j < scroll_file_names[r].records; ++j)
      s += std::to_string(100 * r + j) + " 1 2 3\n";
    // The single values stand one to a line after the counted records, in the order small tick,
    // big tick, modulus, scale that the first test checks.
    if (scroll_file_names[r].singles) s += "0.5\n7\n3\n2\n";
    return s;
  }
  void write_inst(const std::string& name, const std::string& bytes) const { dir_.write("inst/" + rel(name), bytes); }
  void write_acf(const std::string& name, const std::string& bytes) const { dir_.write("acf/" + rel(name), bytes); }
  TestTempDir dir_;
  std::string saved_bmp_;
};

// k counts from 0, so k = 0 reads cus_dat_1 and k = 7 reads cus_dat_8.
float cus(int k, int type) {
  const float* dat[8] = {cus_dat_1, cus_dat_2, cus_dat_3, cus_dat_4, cus_dat_5, cus_dat_6, cus_dat_7, cus_dat_8};
  return dat[k][type];
}

}  // namespace

TEST_F(PanelInsFiles, TapeAndScrollRowsLandInTheirTables) {
  init_tapes_specs();
  for (int r = 0; r < TAPE_ROWS; ++r) {
    if (r == 6) continue;
    EXPECT_EQ(t_bot_tape[r][0], (float)r) << r;
    EXPECT_EQ(v_top_tape[r][0], r + 0.75f) << r;
  }
  // The altimeter's two records of five, column by column.
  const float alt[2][5] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
  // The record number picks the column and the place within the record picks the table: the second
  // record's third number, 8, belongs in v_bot_tape[6][1].
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(t_bot_tape[6][c], alt[c][0]);
    EXPECT_EQ(t_top_tape[6][c], alt[c][1]);
    EXPECT_EQ(v_bot_tape[6][c], alt[c][2]);
    EXPECT_EQ(v_top_tape[6][c], alt[c][3]);
    EXPECT_EQ(misc1_tape[6][c], alt[c][4]);
  }
  for (int r = 0; r < SCROLL_ROWS; ++r)
    for (int j = 0; j < scroll_file_names[r].records; ++j) EXPECT_EQ(s_lft_scroll[r][j], 100.0f * r + j) << r;
  for (int r = 10; r <= 13; ++r) {
    EXPECT_EQ(sma_tic_scroll[r], 0.5f);
    EXPECT_EQ(big_tic_scroll[r], 7);
    EXPECT_EQ(num_mod_scroll[r], 3);
    EXPECT_EQ(scale_scroll[r], 2.0f);
  }
}

TEST_F(PanelInsFiles, PerTypeFilesByFolderLayoutAndVersion) {
  const std::string hsi_ga = "cockpit:standard six:HSIs:HSI_1_GA.txt";
  const std::string hsi_bc = "cockpit:standard six:HSIs:HSI_1_BC.txt";
  const std::string flap   = "cockpit:flaps:han_flap_GA.txt";             // type 149, one pair
  const std::string n1     = "cockpit:engine:engine round:engine_N1.txt";  // type 297, two pairs
  const std::string n2     = "cockpit:engine:engine round:engine_N2.txt";  // type 298, two pairs
  // An empty file name means that nothing is written to that folder. The values in want beyond a
  // type's own pairs must be 0.
  const struct {
    const char* note;
    std::string acf_file, acf_bytes, inst_file, inst_bytes;
    int         type;
    float       want[8];
  } cases[] = {
      {"aircraft folder first", hsi_ga, ins_file("11 12\n13 14\n15 16\n17 18\n"), hsi_ga,
       ins_file("1 2\n3 4\n5 6\n7 8\n"), 557, {11, 12, 13, 14, 15, 16, 17, 18}},
      {"other types from the instrument folder", hsi_ga, ins_file("11 12\n13 14\n15 16\n17 18\n"), hsi_bc,
       ins_file("1 2\n3 4\n5 6\n7 8\n"), 558, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"comments after each pair", "", "", n1, ins_file("0.5 1.5 needle pivot\r\n2 3  scale radius\r\n"), 297,
       {0.5f, 1.5f, 2, 3, 0, 0, 0, 0}},
      {"second pair on the first line is not read from there", "", "", n2, ins_file("1 2 3 4\n5 6\n"), 298,
       {1, 2, 5, 6, 0, 0, 0, 0}},
      {"nothing after the last pair, no line break needed", "", "", flap, ins_file("4 5 junk\nnot numbers"), 149,
       {4, 5, 0, 0, 0, 0, 0, 0}},
      {"version 700 in the aircraft folder passed over", flap, ins_file("9 9\n", 700), flap, ins_file("4 5\n"), 149,
       {4, 5, 0, 0, 0, 0, 0, 0}},
      {"a file found nowhere leaves zeros", "", "", "", "", 557, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"only another version anywhere leaves zeros", "", "", hsi_ga, ins_file("1 2\n3 4\n5 6\n7 8\n", 700), 557,
       {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  // Each case gets new folders, so no file of an earlier case can be found. The cus_dat tables are
  // not reset in between, so the load itself must clear what the previous case left.
  for (const auto& c : cases) {
    TestTempDir fresh;
    bmp_path = fresh.path() + "inst/";
    snprintf(veh[0].path, sizeof veh[0].path, "%sacf/plane.acf", fresh.path().c_str());
    for (int r = 0; r < TAPE_ROWS; ++r) fresh.write("inst/" + rel(tape_file_names[r]), ins_file(tape_records(r)));
    for (int r = 0; r < SCROLL_ROWS; ++r)
      fresh.write("inst/" + rel(scroll_file_names[r].name), ins_file(scroll_records(r)));
    if (!c.acf_file.empty()) fresh.write("acf/" + rel(c.acf_file), c.acf_bytes);
    if (!c.inst_file.empty()) fresh.write("inst/" + rel(c.inst_file), c.inst_bytes);
    // Without this value, a load that left the table untouched could still pass the two cases that
    // expect zeros.
    cus_dat_1[c.type] = 99.0f;  // a value from an earlier aircraft
    init_tapes_specs();
    for (int k = 0; k < 8; ++k) EXPECT_EQ(cus(k, c.type), c.want[k]) << c.note << ", value " << k + 1;
    // No other type picked anything up.
    for (int t = 0; t < INS_TYPE_COUNT; ++t)
      if (t != c.type && t != 557 && t != 558) EXPECT_EQ(cus_dat_1[t], 0.0f) << c.note << ", type " << t;
    // The loop above leaves out 557 and 558 because the second case fills both. Here 557 must hold
    // the aircraft folder's 11 while 558 came from the instrument folder.
    if (c.type == 558) EXPECT_EQ(cus_dat_1[557], 11.0f) << c.note;
  }
}

TEST_F(PanelInsFiles, ScrollRecordsPastTheirCountAreNeverRead) {
  // Row 7 has three records: a fourth, even one of words, is not read.
  write_inst(scroll_file_names[7].name, ins_file("1 1 1 1\n2 2 2 2\n3 3 3 3\nfour is never read\n"));
  init_tapes_specs();
  // The third record must still arrive, which shows that reading stopped at the count and not
  // earlier.
  EXPECT_EQ(s_lft_scroll[7][2], 3.0f);
  EXPECT_EQ(s_lft_scroll[7][3], 0.0f);
}

TEST_F(PanelInsFiles, TapeFailuresNameTheInstrumentFoldersPath) {
  // Row 3 is an ordinary row of one record with four numbers, so "1 2 3" is one short.
  const std::string name = tape_file_names[3];
  const struct {
    const char* note;
    std::string acf_bytes, inst_bytes;  // empty: no file
  } cases[] = {
      {"missing from both folders", "", ""},
      {"version 700 in the instrument folder", "", ins_file("1 2 3 4\n", 700)},
      {"version 700 in both", ins_file("1 2 3 4\n", 700), ins_file("1 2 3 4\n", 700)},
      {"a word where a number belongs", "", ins_file("1 2 three 4\n")},
      {"short of numbers", "", ins_file("1 2 3\n")},
  };
  // Every other tape and scroll file is written correctly, which leaves row 3 as the only possible
  // cause of the alert.
  for (const auto& c : cases) {
    TestTempDir fresh;
    bmp_path = fresh.path() + "inst/";
    snprintf(veh[0].path, sizeof veh[0].path, "%sacf/plane.acf", fresh.path().c_str());
    for (int r = 0; r < TAPE_ROWS; ++r)
      if (r != 3) fresh.write("inst/" + rel(tape_file_names[r]), ins_file(tape_records(r)));
    for (int r = 0; r < SCROLL_ROWS; ++r)
      fresh.write("inst/" + rel(scroll_file_names[r].name), ins_file(scroll_records(r)));
    // Empty bytes mean no file at all, not a file of zero length.
    if (!c.acf_bytes.empty()) fresh.write("acf/" + rel(name), c.acf_bytes);
    if (!c.inst_bytes.empty()) fresh.write("inst/" + rel(name), c.inst_bytes);
    const AlertRecord a = expect_fatal_alert([] { init_tapes_specs(); });
    EXPECT_EQ(a.l1, "File-scanning error!") << c.note;
    EXPECT_EQ(a.l3, "file:") << c.note;
    // The path is the instrument folder followed by the name with its colons, even in the case
    // where the aircraft folder also held a file of the wrong version.
    EXPECT_EQ(a.l4, bmp_path + name) << c.note;
  }
}

TEST_F(PanelInsFiles, TypesAndNamesOfTheCalibrationFiles) {
  // 43 one-pair, 77 two-pair and 16 four-pair types, none twice.
  int           by_pairs[5] = {};
  std::set<int> seen;
  for (const cus_file_type& c : cus_file_types) {
    // The pair count is used directly as the index, so it must stay within 0 to 4.
    ++by_pairs[c.pairs];
    // insert reports false in second when the type is already in the set, which catches a
    // duplicate row.
    EXPECT_TRUE(seen.insert(c.type).second) << c.type;
  }
  EXPECT_EQ(by_pairs[1], 43);
  EXPECT_EQ(by_pairs[2], 77);
  EXPECT_EQ(by_pairs[4], 16);
  // Tape engine gauges and ECAM linear gauges have none.
  for (int t : {317, 327, 350, 360}) EXPECT_EQ(seen.count(t), 0u) << t;
  // Each file is named as its type's image with ".txt", without regard to
  // case; exactly these eleven spell it otherwise.
  auto lower = [](std::string t) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values
    // other than EOF.
    for (char& ch : t) ch = (char)std::tolower((unsigned char)ch);
    return t;
  };
  std::set<int> spelled;
  for (const cus_file_type& c : cus_file_types) {
    std::string img = ins_path[c.type];
    // This swaps the last four characters, so each image name must end in a dot and a three-letter
    // extension.
    img.replace(img.size() - 4, 4, ".txt");
    const std::string file = cus_file_name(c.type);
    EXPECT_EQ(lower(file), lower(img)) << c.type;
    // The check above ignores case, so a name that differs here differs in case alone. The full
    // set is compared below, so respelling any file means updating that list too.
    if (file != img) spelled.insert(c.type);
  }
  EXPECT_EQ(spelled, (std::set<int>{245, 246, 299, 310, 361, 362, 363, 410, 483, 513, 570}));
  EXPECT_EQ(cus_file_name(557), "cockpit:standard six:HSIs:HSI_1_GA.txt");
  EXPECT_EQ(cus_file_name(570), "cockpit:standard six:vertical speed:VVI_adap.txt");
}

// On a file system that ignores case, two paths differing only in case would name the same file.
TEST(PanelCatalogue, PathsUniqueAlsoIgnoringCase) {
  std::set<std::string> lower;
  for (int t = 0; t < INS_TYPE_COUNT; ++t) {
    std::string p = ins_path[t];
    for (char& ch : p) ch = (char)std::tolower((unsigned char)ch);
    EXPECT_TRUE(lower.insert(p).second) << t << " " << ins_path[t];
  }
}

TEST(PanelCatalogue, GeneratedTapeAndDrumFilesAreThere) {
  // The app folder carries every tape and scroll file the load needs.
  const std::string app = test_app_folder();
  // With an empty app the paths below would be relative to the working directory and say nothing
  // about the app folder.
  if (app.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  // Only presence is tested, not the records. A file of zero bytes fails just as a missing one
  // does.
  for (int r = 0; r < TAPE_ROWS; ++r)
    EXPECT_FALSE(test_read_file(app + "Resources/bitmaps/" + rel(tape_file_names[r])).empty()) << tape_file_names[r];
  for (int r = 0; r < SCROLL_ROWS; ++r)
    EXPECT_FALSE(test_read_file(app + "Resources/bitmaps/" + rel(scroll_file_names[r].name)).empty()) << r;
}
