// The flight-data-recorder screen (screen 13) in whole frames: which stored
// rows its table shows for the first-row slider, each cell's text read back
// from the pixels in the mono font (one decimal up to 9999, none above), and
// the column labels in their two lines, those that begin with a tab too.
// ctest: one process per test
// (the screen tests leave screen state behind for the next one).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "screens/WINDOWS.h"
#include "screens/hl_fdr.h"
#include "support/picture_support.h"
#include "widget_test_support.h"

namespace {

int  fdr_screen_plane(int, int) { return 1; }
void fdr_screen_sound(int, const std::string&) {}

// n rows, row k at time k s, NAV-1 on 110.30 MHz (11030).
std::string fdr_rows(int n) {
  std::string text = "I\r\n1 version\r\n";
  for (int k = 0; k < n; ++k) {
    text += "DATA," + std::to_string(k);
    for (int c = 2; c <= FDR_COLUMNS; ++c) text += c == 26 ? ",11030" : ",0";
    text += "\r\n";
  }
  return text;
}

class FdrScreen : public WidgetRun {
 protected:
  void SetUp() override {
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    set_resource_paths(app_.path().c_str());
    ren = {};
    WidgetRun::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    set_unit_factors();
    clear_acf(0);
    clear_flt(0);
    fdr_test_reset();
    fdr_test_set_loaders(fdr_screen_plane, fdr_screen_sound);
    widget_test_load_interface();
    MACIBM_startwind(13, "test");
    frame();
  }
  void TearDown() override {
    fdr_test_set_loaders(nullptr, nullptr);
    fdr_test_reset();
    WidgetRun::TearDown();
  }
  static void read(int rows) {
    const std::string text = fdr_rows(rows);
    ASSERT_TRUE(fdr_read_bytes((const unsigned char*)text.data(), text.size(), "rows.fdr"));
  }
  // The text of the cell in column c (0-based, after the scroll) on the
  // baseline y, blanks dropped.
  static std::string cell(const std::vector<uint8_t>& px, int c, float y) {
    const float x = 20.0f + 40.0f * (float)c;
    return test_read_mono_text(px_at(x), px_at(x + 38.0f), (int)(y + mnw.win_y),
                               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-/#",
                               [&](int xx, int yy) { return screen_ink(px, xx, yy); });
  }
  static int px_at(float x) { return (int)(x + mnw.win_x); }
  // Ink of the table's row on baseline y across the clip.
  static int row_ink(const std::vector<uint8_t>& px, float y) {
    return screen_ink_in(px, px_at(20), (int)(y + mnw.win_y) - 1, px_at(960), (int)(y + mnw.win_y) + 8);
  }
  AppFolder app_;
};

}  // namespace

TEST_F(FdrScreen, TheSliderChoosesTheRowsShown) {
  struct Case {
    int         rows;   // stored by the read; 0 reads nothing
    int         f_cen;  // set before the frame
    const char* first;  // the time cell of the first value row, empty for none
    const char* last;   // of the 28th, empty for none
    const char* note;
  } cases[] = {
      {0, 0, "", "", "nothing read: the label row only"},
      {1, 0, "0.0", "", "one row: the label row and row 0"},
      {33, 5, "5.0", "32.0", "33 rows from row 5: rows 5 to 32"},
      {40, 0, "0.0", "27.0", "28 value rows at most"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    if (c.rows) read(c.rows);
    fdr_test_set_f_cen(c.f_cen);
    frame();
    frame();
    const std::vector<uint8_t> px = screen_read();
    EXPECT_GT(row_ink(px, 317) + row_ink(px, 307), 200) << "the labels";
    EXPECT_EQ(cell(px, 0, 295), c.first);
    EXPECT_EQ(cell(px, 0, 25), c.last);
    EXPECT_EQ(row_ink(px, 15), 0) << "nothing under the 28th row";
    EXPECT_EQ(fdr_test_f_cen(), c.f_cen) << "the slider leaves it";
    // Each frame leaves the last row shown in the live state.
    if (*c.last) EXPECT_FLOAT_EQ(mnw.totl_time, std::stof(c.last));
  }
}

TEST_F(FdrScreen, CellsAndLabelsReadAsTheirColumnsSay) {
  read(2);
  struct Case {
    int         column;  // 1-based: scrolled to the left edge, or as far as the slider goes
    float       y;
    const char* text;
    const char* note;
  } cases[] = {
      {1, 317, "time", "the label's first five characters"},
      {1, 307, "secon", "its characters from the seventh on"},
      {1, 285, "1.0", "9999 or less: one decimal"},
      {26, 295, "11030", "above 9999: no decimal"},
      {26, 317, "NAV-1", ""},
      {26, 307, "frq", ""},
      {38, 317, "OM", "a label that begins with a tab"},
      {38, 307, "ver", "from its seventh character on"},
      {95, 307, "deg", "the last column"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The slider reaches 3000: the last columns come no further left.
    const int x_os = std::min(40 * (c.column - 1), 3000);
    fdr_test_set_x_os((float)x_os);
    frame();
    frame();
    const std::vector<uint8_t> px = screen_read();
    EXPECT_EQ(cell(px, (40 * (c.column - 1) - x_os) / 40, c.y), c.text) << "column " << c.column;
  }
  screen_write_png("fdr_screen_cells.png", screen_read());
}
