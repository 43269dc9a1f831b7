// The logbook screen in whole frames: which entries its rows show as the
// slider moves, totals over every entry, and its two buttons through the
// file dialog answered by injected input.
// ctest: one process per test
// (the screen tests leave screen state behind for the next one).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/hl_text.h"
#include "core/hl_types_msc.h"
#include "platform/sys_test_seams.h"
#include "screens/WINDOWS.h"
#include "sim/logbook.h"
#include "widget_test_support.h"

namespace {

class LogbookScreen : public WidgetRun {
protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    set_resource_paths(app_.path().c_str());
    ren               = {};
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    WidgetRun::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    logbook_test_reset();
    saved_log_path_ = log_path;
    log_path        = dir_.path() + "Output/logbooks/";
    TEXT_copy(msc.log_pilot, sizeof msc.log_pilot, "Tolvik Pilot.txt");
    fill(60);
    manage_log_test_set_center(0);
    widget_test_load_interface();
    MACIBM_startwind(19, "test");
    frame();
  }
  void TearDown() override {
    logbook_test_reset();
    log_path = saved_log_path_;
    WidgetRun::TearDown();
  }
  // n entries of 1 landing, 0.5 h, 0.25 h at night and 1 h cross-country,
  // each dated 15 March 2006: sums a float holds exactly.
  static void fill(int n) {
    std::memset(msc.log_date, 0, sizeof msc.log_date);
    msc.log_index = n - 1;
    for (int i = 0; i < n; ++i) {
      msc.log_date[i]      = 60315;
      msc.log_numb_land[i] = 1;
      msc.log_flit_time[i] = 0.5f;
      msc.log_nigt_time[i] = 0.25f;
      msc.log_inst_time[i] = 0.0f;
      msc.log_xcnt_time[i] = 1.0f;
      TEXT_copy(msc.log_depa[i], APT_ID_CHARS, "KSBD");
      TEXT_copy(msc.log_dest[i], APT_ID_CHARS, "KLAX");
      TEXT_copy(msc.log_tail[i], LOG_TAIL_CHARS, "N172SP");
      TEXT_copy(msc.log_acft[i], LOG_ACFT_CHARS, "Trainer");
    }
  }
  // Rows 0..51 of the table that hold ink, as a count, and whether row r does.
  static bool row_inked(const std::vector<uint8_t>& px, int r) {
    const int y = (int)(540 - 10 * r + mnw.win_y);
    return screen_ink_in(px, px_of(52), y, px_of(790), y + 6) > 0;
  }
  static int rows_inked(const std::vector<uint8_t>& px) {
    int n = 0;
    for (int r = 0; r < 52; ++r) n += row_inked(px, r);
    return n;
  }
  static int px_of(float x) { return (int)(x + mnw.win_x); }
  // The ink of the totals row, x 470 to 790.
  static std::vector<bool> totals_ink(const std::vector<uint8_t>& px) {
    std::vector<bool> ink;
    const int         y = (int)(20 + mnw.win_y);
    for (int yy = y - 1; yy < y + 8; ++yy)
      for (int x = px_of(470); x < px_of(790); ++x) ink.push_back(screen_ink(px, x, yy));
    return ink;
  }
  // A click on a point of the current screen over two frames.
  void click(float x, float y) {
    move(x, y);
    press(x, y);
    frame();
    release(x, y);
    frame();
  }
  AppFolder   app_;
  TestTempDir dir_;
  std::string saved_log_path_;
};

}  // namespace

TEST_F(LogbookScreen, RowsStartAtTheSliderAndTotalsCountEveryEntry) {
  struct Case {
    int         entries;
    int         center;      // set before the frame
    int         center_now;  // after it
    int         rows;        // rows holding ink
    const char* note;
  } cases[] = {
      {60, 8, 8, 52, "entries 8 to 59 fill the 52 rows"},
      {60, 9, 9, 51, "one row fewer below"},
      {60, 59, 59, 1, "the bottom: only entry 59"},
      {60, 200, 59, 1, "past the last entry: the last"},
      {1, 0, 0, 1, "one entry: one row"},
      {0, 5, 0, 0, "an empty logbook: no rows"},
  };
  // The totals as one entry holding them draws them: 60 landings, 30.0 h,
  // 15.0 h at night, 60.0 h cross-country.
  fill(1);
  msc.log_numb_land[0] = 60, msc.log_flit_time[0] = 30.0f, msc.log_nigt_time[0] = 15.0f,
  msc.log_xcnt_time[0] = 60.0f;
  frame();
  const std::vector<bool> all60 = totals_ink(screen_read());
  fill(1);
  frame();
  const std::vector<bool> one = totals_ink(screen_read());
  ASSERT_NE(all60, one);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    fill(c.entries);
    manage_log_test_set_center(c.center);
    frame();
    const std::vector<uint8_t> px = screen_read();
    EXPECT_EQ(manage_log_test_center(), c.center_now);
    EXPECT_EQ(rows_inked(px), c.rows);
    if (c.rows) EXPECT_TRUE(row_inked(px, 0));
    if (c.entries == 60) EXPECT_EQ(totals_ink(px), all60) << "the totals of all 60 entries";
    if (c.entries == 1) EXPECT_EQ(totals_ink(px), one) << "one entry: the totals equal its row";
  }
}

// Times show their point in a position of its own, as the digits have: a
// row of 0.1 h reads "00.1" and totals of 87.0 h read "087.0" (the point
// squeezed between two digits was one pixel: "001", "0870"). Each field's
// cells are 6 units wide from its column: the tenths digit stands in the
// cell after the point's, where the squeezed field had no ink at all.
TEST_F(LogbookScreen, TimesShowTheirPointInAPositionOfItsOwn) {
  fill(1);
  msc.log_flit_time[0] = 0.1f, msc.log_nigt_time[0] = 87.0f, msc.log_xcnt_time[0] = 2.5f;
  frame();
  const std::vector<uint8_t> px = screen_read();
  const int y_row = (int)(540 + mnw.win_y), y_tot = (int)(20 + mnw.win_y);
  auto ink = [&](float x0, float x1, int y) { return screen_ink_in(px, px_of(x0), y - 2, px_of(x1), y + 8); };
  const struct {
    const char* what;
    float       col;    // the field's first cell
    int         cells;  // digits and point
    int         y;
  } fields[] = {{"0.1 h in the row: 00.1", 550, 4, y_row}, {"2.5 h in the row: 02.5", 730, 4, y_row},
                {"87.0 h in the totals: 087.0", 604, 5, y_tot}, {"2.5 h in the totals: 002.5", 724, 5, y_tot}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.what);
    const float point = f.col + 6.0f * (float)(f.cells - 2), last = f.col + 6.0f * (float)(f.cells - 1);
    EXPECT_GT(ink(last, last + 6, f.y), 4) << "the tenths digit after the point";
    const int dot = ink(point, point + 6, f.y);
    EXPECT_GT(dot, 0) << "the point";
    EXPECT_LT(dot, ink(last, last + 6, f.y)) << "the point's cell holds less than a digit";
    EXPECT_EQ(ink(last + 6, last + 12, f.y), 0) << "nothing after the field";
  }
}

TEST_F(LogbookScreen, PictureOfAFullTable) {
  fill(60);
  for (int i = 0; i < 60; ++i) {
    msc.log_date[i]      = 260100 + 1 + i % 28;
    msc.log_numb_land[i] = i % 4;
    msc.log_flit_time[i] = 0.1f * (float)(i % 30);
    std::snprintf(msc.log_tail[i], LOG_TAIL_CHARS, "N%d", 100 + i);
  }
  manage_log_test_set_center(8);
  frame();
  const std::vector<uint8_t> px = screen_read();
  screen_write_png("logbook_screen.png", px);
  EXPECT_EQ(rows_inked(px), 52);
  // Every row's date, tail, airports and numbers start under their headings:
  // ink in each column's first 6 units, in the heading line and in row 0.
  for (float x : {52.0f, 105.0f, 154.0f, 358.0f, 418.0f, 490.0f, 550.0f, 610.0f, 730.0f}) {
    SCOPED_TRACE(x);
    const int y_row = (int)(540 + mnw.win_y), y_head = (int)(550 + mnw.win_y);
    EXPECT_GT(screen_ink_in(px, px_of(x), y_row, px_of(x + 10), y_row + 7), 0) << "row";
    EXPECT_GT(screen_ink_in(px, px_of(x - 8), y_head, px_of(x + 12), y_head + 8), 0) << "heading";
  }
}

TEST_F(LogbookScreen, NewLogbookTakesTheTypedNameAndRefusesAnExistingOne) {
  dir_.write("Output/logbooks/Other.txt", "I\r\n1 version\r\n99\r\n");
  struct Case {
    const char* typed;
    const char* pilot;   // msc.log_pilot afterwards
    int         index;   // msc.log_index afterwards
    size_t      alerts;
  } cases[] = {
      {"Anna", "Anna.TXT", 0, 0},                   // the dialog gives the name its extension
      {"Other.txt", "Anna.TXT", 0, 1},              // the name of a logbook on the disk
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    test_alerts().clear();
    int f = 0;
    widget_screen() = [&] {
      if (mnw.top_win != 999) return;
      ++f;
      if (f == 1) strcpy(C_s_input, c.typed);
      if (f == 3) key(VK_RETURN);
    };
    click(202.0f, 600.0f);
    widget_screen() = nullptr;
    EXPECT_STREQ(msc.log_pilot, c.pilot);
    EXPECT_EQ(msc.log_index, c.index);
    EXPECT_EQ(test_alerts().size(), c.alerts);
    EXPECT_EQ(mnw.top_win, 19);
  }
  EXPECT_EQ(test_read_file(dir_.file("Output/logbooks/Other.txt")), "I\r\n1 version\r\n99\r\n");
}

TEST_F(LogbookScreen, OpenSavesThisLogbookAndReadsTheChosenOne) {
  const std::string other =
      "I\r\n1 version\r\n"
      "2  60315    KSBD    KLAX   1   1.3   0.2   0.0   1.3  N172SP  Trainer\r\n"
      "2  60316    KLAX    KSBD   1   0.0   0.0   0.0   0.0  N172SP  Trainer\r\n99\r\n";
  dir_.write("Output/logbooks/Other.txt", other);
  int f = 0;
  widget_screen() = [&] {
    if (mnw.top_win != 998) return;
    if (++f == 2) {
      move(70.0f, 180.0f);  // the only entry, on the list's centre row
      press(70.0f, 180.0f);
      release(70.0f, 180.0f);
    }
  };
  click(80.0f, 600.0f);
  widget_screen() = nullptr;
  EXPECT_STREQ(msc.log_pilot, "Other.txt");
  // The flight in progress goes on in the opened logbook's last entry (its
  // time is under 3 minutes).
  EXPECT_EQ(msc.log_index, 1);
  EXPECT_STREQ(msc.log_dest[0], "KLAX");
  // The logbook shown before was saved first, all 60 entries.
  const std::string saved = test_read_file(dir_.file("Output/logbooks/Tolvik Pilot.txt"));
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 2 + 60 + 1);
  EXPECT_TRUE(test_alerts().empty());
}

TEST_F(LogbookScreen, FramesOfAFullTableAllocateNothing) {
  fill(60);
  manage_log_test_set_center(3);
  frame();
  frame();
  const int64_t before = test_alloc_count();
  if (before < 0) GTEST_SKIP() << "the sanitizers' allocator is not counted";
  frame();
  frame();
  EXPECT_EQ(test_alloc_count() - before, 0);
}
