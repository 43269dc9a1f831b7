// The data screen (screen 3) and the element report: the group table in
// whole frames through injected clicks, its limits, the overlay switches;
// the graph and the report drawn in OpenGL's feedback mode, their vertices
// and glyphs checked against the rectangle and rows worked out by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "graph_test_support.h"
#include "screens/WINDOWS.h"
#include "screens/hl_dataout.h"
#include "widget_test_support.h"

namespace data_screen_test {

// Rows of the table worked out by hand: y = 698 - 18 r, r the group's place
// in its column plus the blank rows above it.
struct TableRow {
  int   group;
  float x, y;
  const char* note;
};
const TableRow kRows[] = {
    {0, 40, 698, "column 1's first"},
    {2, 40, 644, "after the blank row before 2: r = 3"},
    {30, 40, 14, "column 1's last: r = 30 + 8 blank rows"},
    {31, 295, 698, "column 2's first"},
    {46, 295, 410, "after the blank row before 46: r = 15 + 1"},
    {64, 295, 14, "column 2's last: r = 33 + 5"},
    {65, 550, 698, "column 3's first"},
    {98, 550, 32, "column 3's last: r = 33 + 4"},
    {99, 805, 698, "column 4's first"},
    {119, 805, 266, "the last group: r = 20 + 4"},
};

class DataScreen : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (set_up_failed()) return;
    DAT_test_reset();
    DAT_screen_test_reset();
    stg.datW_tab = 0;
    MACIBM_startwind(3, "test");
    frame();
  }
  void TearDown() override {
    g_OGL_inited = 0;
    DAT_screen_test_reset();
    ScreenFixture::TearDown();
  }
  // A click in one frame: the boxes act on the press, so the release may
  // come in the same frame (half the frames of WidgetRun::click).
  void click(float x, float y) {
    move(x, y);
    press(x, y);
    release(x, y);
    frame();
  }
  // A click on a check box drawn at (x, y): its box stands 4 units higher.
  void click_box(float x, float y) { click(x, y + 4.0f); }
  static int set_count(const int32_t* flags) {
    int n = 0;
    for (int g = 0; g < DAT_CHOICES; g++) n += flags[g] != 0;
    return n;
  }
};

TEST_F(DataScreen, EachBoxOfAGroupSetsItsOwnEntryAtItsRow) {
  ASSERT_EQ(mnw.top_win, 3);
  int32_t* const arrays[4] = {mnw.Binet, mnw.Bdisk, mnw.Bgraf, mnw.Breal};
  const char*    names[4]  = {"UDP", "disk", "graph", "cockpit"};
  for (const TableRow& r : kRows)
    for (int b = 0; b < 4; b++) {
      SCOPED_TRACE(std::string(r.note) + ", the " + names[b] + " box of group " + std::to_string(r.group));
      click_box(r.x + 18.0f * b, r.y);
      for (int a = 0; a < 4; a++)
        EXPECT_EQ(set_count(arrays[a]), a == b ? 1 : 0) << names[a];
      EXPECT_EQ(arrays[b][r.group], 1);
      arrays[b][r.group] = 0;
    }
}

TEST_F(DataScreen, TitlesNumbersAndHeadingStandAtTheirPlaces) {
  frame();
  const std::vector<uint8_t> px = screen_read();
  screen_write_png("data_screen_table.png", px);
  for (const TableRow& r : kRows) {
    SCOPED_TRACE(r.note);
    const int x = (int)r.x, y = (int)r.y;
    // The number: 2 digits from x - 24, 3 from x - 30 for 100 and up.
    const int nx = r.group >= 100 ? x - 30 : x - 24;
    EXPECT_GT(screen_ink_in(px, nx, y - 1, nx + 11, y + 8), 4) << "number of group " << r.group;
    // The title from x + 68 (every group of the table has one).
    EXPECT_GT(screen_ink_in(px, x + 68, y - 2, x + 110, y + 9), 4) << "title of group " << r.group;
  }
  // The blank row before group 46 (y 428) holds no number and no title.
  EXPECT_EQ(screen_ink_in(px, 295 - 24, 428 - 1, 295 - 13, 428 + 8), 0);
  EXPECT_EQ(screen_ink_in(px, 295 + 68, 428 - 1, 295 + 110, 428 + 8), 0);
  // The heading beside the tabs.
  EXPECT_GT(screen_ink_in(px, 380, 726, 460, 738), 10);
}

TEST_F(DataScreen, ASixthGraphGroupOrSeventeenthCockpitGroupUnchecksTheLowest) {
  struct Case {
    int32_t*    flags;
    int         most;
    int         box;       // 2 graph, 3 cockpit
    int         clicked;   // the group clicked on
    int         cleared;   // the group unchecked in that frame
    const char* note;
  };
  const Case cases[] = {
      {mnw.Bgraf, 5, 2, 46, 10, "the lowest-numbered of the five before"},
      {mnw.Bgraf, 5, 2, 2, 2, "the new group is the lowest: itself"},
      {mnw.Breal, 16, 3, 64, 10, "the lowest-numbered of the sixteen before"},
      {mnw.Breal, 16, 3, 0, 0, "the new group is the lowest: itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    std::fill(c.flags, c.flags + DAT_CHOICES, 0);
    // The groups set before: 10, 20 ... and, beyond the table, 150 and up
    // (the limits count every entry of the 200).
    for (int k = 0; k < c.most; k++) c.flags[k < c.most - 1 ? 10 + 2 * k : 150] = 1;
    frame();
    ASSERT_EQ(set_count(c.flags), c.most) << "within the limit nothing changes";
    const TableRow* row = nullptr;
    for (const TableRow& r : kRows)
      if (r.group == c.clicked) row = &r;
    ASSERT_NE(row, nullptr);
    click_box(row->x + 18.0f * c.box, row->y);
    EXPECT_EQ(set_count(c.flags), c.most);
    EXPECT_EQ(c.flags[c.cleared], 0);
    if (c.clicked != c.cleared) EXPECT_EQ(c.flags[c.clicked], 1);
    EXPECT_EQ(c.flags[150], 1);
    std::fill(c.flags, c.flags + DAT_CHOICES, 0);
  }
}

TEST_F(DataScreen, NoLimitWhileTheGraphTabIsUp) {
  // Seven graph groups, as a preference file or a plug-in may leave them:
  // the graph tab keeps them all and draws a legend frame for each.
  for (int g : {1, 2, 3, 15, 16, 17, 18}) mnw.Bgraf[g] = 1;
  for (int g = 0; g < 20; g++) mnw.Breal[g] = 1;
  click(53.0f + 88.0f, mnw.win_dy - 38.0f);  // the graph's tab
  ASSERT_EQ(stg.datW_tab, 1);
  frame();
  EXPECT_EQ(set_count(mnw.Bgraf), 7);
  EXPECT_EQ(set_count(mnw.Breal), 20);
  // Back on the table: the limits again, one entry a frame.
  click(53.0f, mnw.win_dy - 38.0f);
  ASSERT_EQ(stg.datW_tab, 0);
  for (int f = 0; f < 4; f++) frame();
  EXPECT_EQ(set_count(mnw.Bgraf), 5);
  EXPECT_EQ(set_count(mnw.Breal), 16);
  EXPECT_EQ(mnw.Bgraf[1] + mnw.Bgraf[2], 0) << "the lowest-numbered went first";
}

TEST_F(DataScreen, TheThreeReportSwitches) {
  const float y[3] = {50, 32, 14};
  for (int k = 0; k < 3; k++) {
    click_box(859.0f, y[k]);
    for (int j = 0; j < 3; j++) EXPECT_EQ(mnw.Psumm[j], j <= k ? 1 : 0) << "after the box of report " << k;
  }
  click_box(859.0f, 32.0f);
  EXPECT_EQ(mnw.Psumm[1], 0);
  EXPECT_EQ(mnw.Psumm[0] + mnw.Psumm[2], 2);
}

// ---------------------------------------------------------------------------
// The graph in feedback mode
// ---------------------------------------------------------------------------

// Whether a feedback colour is palette entry c.
bool is_colour(const FeedbackVertex& v, int c) {
  return std::fabs(v.r - col_rgb[c][0]) < 0.02f && std::fabs(v.g - col_rgb[c][1]) < 0.02f &&
         std::fabs(v.b - col_rgb[c][2]) < 0.02f;
}

class DataGraph : public GraphFeedbackGL {
 protected:
  void SetUp() override {
    GraphFeedbackGL::SetUp();
    if (HasFatalFailure()) return;
    test_reset_records();
    set_unit_factors();
    init_palette();
    palette_from_interface();
    for (int p = 0; p < FLT_SLOT_COUNT; p++) clear_flt(p);
    clear_acf(0);
    mnw.win_dx = 1024, mnw.win_dy = 768, mnw.win_x = mnw.win_y = 0;
    mnw.x_res_now = 1024, mnw.y_res_now = 768, mnw.xy_scale_now = 1.0f;
    mnw.x2_pix = 1024, mnw.y2_pix = 768;
    mnw.top_win  = 3;
    mnw.prd_UI   = 0.02f;
    mnw.mx = mnw.my = -100;  // below the plot: no cursor move, no scroll
    mnw.menu_up  = -1;       // no menu open: the widgets take clicks
    stg.datW_tab = 1;
    DAT_test_reset();
    DAT_screen_test_reset();
    std::fill(&grf_data[0][0][0], &grf_data[0][0][0] + GRF_SLOTS * DAT_CELLS * GRF_SAMPLES, DAT_EMPTY_SLOT);
  }
  void TearDown() override {
    DAT_screen_test_reset();
    DAT_test_reset();
    GraphFeedbackGL::TearDown();
  }
  // The history as the world step fills it (mode 4), every 0.05 s for
  // 'seconds' from the recording's start: group 3 in slot 0, its Mach
  // number (the speed over a speed of sound of 1 m/s) a 0.5-Hz sine of
  // amplitude 40 in series 0; group 17 in slot 1, its sideslip a +-0.5
  // square in series 1. The other series of both hold 0.
  static void record(float seconds) {
    mnw.Bgraf[3] = mnw.Bgraf[17] = 1;
    con.lcl_a      = 1.0f;
    mnw.totl_time  = 100.0f;
    set_dataoutput_params();
    const int n = (int)std::lround(seconds / 0.05f);
    for (int i = 1; i <= n; i++) {
      const float t = 0.05f * i;
      mnw.totl_time = 100.0f + t;
      flt[0].AV_msc = 40.0f * std::sin(2.0f * 3.14159265f * 0.5f * t);
      flt[0].beta   = (i / 10) % 2 ? 0.5f : -0.5f;
      in_out_dat(4, 3, 0);
      in_out_dat(4, 17, 1);
    }
  }
  // One frame of the screen in feedback mode.
  Feedback& capture() {
    fb_.begin();
    manage_dat();
    fb_.end();
    return fb_;
  }
  // The y range of the lines in palette colour c.
  std::pair<float, float> line_y_range(int c) {
    float lo = 1e9f, hi = -1e9f;
    for (int f : fb_.line_first)
      if (is_colour(fb_.vertices[f], c))
        for (int i = f; i < f + 2; i++) lo = std::min(lo, fb_.vertices[i].y), hi = std::max(hi, fb_.vertices[i].y);
    return {lo, hi};
  }
  int lines_of(int c) {
    int n = 0;
    for (int f : fb_.line_first) n += is_colour(fb_.vertices[f], c);
    return n;
  }
  // Glyph polygons of colour c whose centre lies inside the box.
  int glyphs_in(int c, float x1, float y1, float x2, float y2) {
    int n = 0;
    for (size_t p = 0; p < fb_.polygon_first.size(); p++) {
      const int f = fb_.polygon_first[p], k = fb_.polygon_size[p];
      float     x = 0, y = 0;
      for (int i = f; i < f + k; i++) x += fb_.vertices[i].x / k, y += fb_.vertices[i].y / k;
      n += is_colour(fb_.vertices[f], c) && x >= x1 && x <= x2 && y >= y1 && y <= y2;
    }
    return n;
  }
  Feedback fb_{1 << 22};
};

TEST_F(DataGraph, ScalesLandFiveUnitsInsideThePlot) {
  record(20.0f);
  // Plot y 152 to 706: Y(v) = (v / scale + 1) * 272 + 157, + 0.5 for the
  // pixel centre. The sine's peaks at t = 0.5 + 2 k s lie on samples.
  DAT_graph_view().left_time = 0.0f;  // clamps to the first sample
  capture();
  const auto sine = line_y_range(54);
  EXPECT_NEAR(sine.second, 706 - 5 + 0.5f, 0.02f) << "+40 lies 5 units below the top";
  EXPECT_NEAR(sine.first, 152 + 5 + 0.5f, 0.02f) << "-40 lies 5 units above the bottom";
  const auto square = line_y_range(59);  // slot 1's series 1: scaled as 1
  EXPECT_NEAR(square.first, 0.5f * 272 + 157 + 0.5f, 0.01f) << "-0.5";
  EXPECT_NEAR(square.second, 1.5f * 272 + 157 + 0.5f, 0.01f) << "+0.5";
  // Only segments inside the 5-s window from the first sample: x from 10
  // to 1014 (+ 0.5).
  for (int f : fb_.line_first)
    if (is_colour(fb_.vertices[f], 54))
      for (int i = f; i < f + 2; i++) {
        EXPECT_GE(fb_.vertices[i].x, 10.0f);
        EXPECT_LE(fb_.vertices[i].x, 1014.5f);
      }
  // 101 samples from 0.05 to 5.05 s, 100 segments a series; colour 54 is
  // series 0 of both slots.
  EXPECT_EQ(lines_of(54), 2 * 100);
}

TEST_F(DataGraph, CurvePixelAtItsComputedPlace) {
  record(20.0f);
  DAT_graph_view().left_time = 0.0f;
  clear();
  manage_dat();
  const std::vector<uint8_t> px = read(0, 0, 1024, 768);
  test_write_build_png("data_screen_graph_unit.png", 1024, 768, px);
  // The sine's first peak, at t = 0.5 s: the window starts at the first
  // sample, 0.05 s, so x = 10 + 0.45 / 5 * 1004 = 100.4; y = 701.
  const int x = (int)(10 + (0.5f - 0.05f) / 5.0f * 1004.0f), y = 701;
  int       found = 0;
  for (int dx = -1; dx <= 1; dx++)
    for (int dy = -1; dy <= 1; dy++) {
      const uint8_t* p = &px[((size_t)(y + dy) * 1024 + (x + dx)) * 4];
      found += std::abs(p[0] - (int)std::lround(col_rgb[54][0] * 255)) <= 8 &&
               std::abs(p[1] - (int)std::lround(col_rgb[54][1] * 255)) <= 8 &&
               std::abs(p[2] - (int)std::lround(col_rgb[54][2] * 255)) <= 8;
    }
  EXPECT_GT(found, 0) << "colour 54 at (" << x << ", " << y << ") +- 1 px";
}

TEST_F(DataGraph, MouseBesideThePlotScrollsTenSecondsASecondWithinTheHistory) {
  record(60.0f);  // samples at 0.05 .. 60 s
  dat_graph_view& v = DAT_graph_view();
  v.left_time       = 30.0f;
  mnw.my            = 400.0f;
  mnw.mx            = 5.0f;  // left of the plot
  // Every frame in feedback mode, read by no one: no pixels to fill.
  fb_.begin();
  manage_dat();
  EXPECT_NEAR(v.left_time, 30.0f - 0.2f, 1e-3f) << "one frame of 0.02 s: 0.2 s back";
  mnw.prd_UI = 0.1f;  // frames of 0.1 s from here: a second in ten
  for (int f = 0; f < 10; f++) manage_dat();
  EXPECT_NEAR(v.left_time, 19.8f, 1e-2f) << "one second more: 10 s back";
  for (int f = 0; f < 25; f++) manage_dat();
  EXPECT_NEAR(v.left_time, 0.05f, 1e-4f) << "down to the first sample";
  mnw.mx = 1019.0f;  // right of it
  for (int f = 0; f < 60; f++) manage_dat();
  EXPECT_NEAR(v.left_time, 55.0f, 1e-3f) << "up to 5 s before the last";
  // Over the plot the cursor follows the mouse and the window stays.
  mnw.mx = 10.0f + 1004.0f * 0.25f;
  manage_dat();
  EXPECT_NEAR(v.left_time, 55.0f, 1e-3f);
  EXPECT_NEAR(v.rel_time, 1.25f, 1e-4f);
  EXPECT_NEAR(v.look_time, 56.25f, 1e-3f);
  glRenderMode(GL_RENDER);
}

TEST_F(DataGraph, ASeriesSwitchedOffKeepsItsValueAndSwitchesBackOn) {
  record(20.0f);
  dat_graph_view& v = DAT_graph_view();
  v.left_time       = 0.0f;
  mnw.mx = 10.0f + 1004.0f * 0.5f, mnw.my = 400.0f;  // cursor at 2.5 s
  capture();
  ASSERT_GT(lines_of(54), 0);
  // The legend of slot 0 at x = 40: its series 0 value at (82, 85).
  const int value_glyphs = glyphs_in(54, 80, 80, 120, 95);
  ASSERT_GT(value_glyphs, 0);
  v.show[0][0] = 0;
  v.show[1][0] = 0;
  capture();
  EXPECT_EQ(lines_of(54), 0) << "no curve of series 0";
  EXPECT_EQ(glyphs_in(54, 80, 80, 120, 95), value_glyphs) << "its value stays";
  // Its box at x - 20 = 20, y 83 (+4 for the box's centre).
  mnw.mx = 20.0f, mnw.my = 87.0f, mnw.mouse_clicked = 1;
  manage_dat();
  mnw.mouse_clicked = 0;
  EXPECT_EQ(v.show[0][0], 1);
}

TEST_F(DataGraph, NoSampleDrawsFramesAndNamesOnly) {
  mnw.Bgraf[3] = mnw.Bgraf[17] = 1;
  stl.text[412] = "Mach, g| Mach ratio Gload norml";
  mnw.mx = 500, mnw.my = 400;
  capture();
  for (int c : DAT_GRAPH_COLOUR) EXPECT_EQ(lines_of(c), 0) << "no curve";
  EXPECT_EQ(glyphs_in(54, 80, 0, 120, 100), 0) << "no value";
  EXPECT_GT(glyphs_in(54, 30, 80, 80, 95), 0) << "the series' name";
  const dat_graph_view& v = DAT_graph_view();
  EXPECT_EQ(v.left_time, 0.0f) << "not the scan's 9.9e9";
  EXPECT_EQ(v.look_time, 0.0f);
}

// Every choice set, the history full of values no screen should meet:
// the graph draws without a fault (the sanitizers judge) and draws no
// vertex that is not a number.
TEST_F(DataGraph, SweepOfEveryChoiceAndHostileSamples) {
  for (int g = 0; g < DAT_CHOICES; g++) mnw.Binet[g] = mnw.Bdisk[g] = mnw.Bgraf[g] = mnw.Breal[g] = 1;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float hostile[] = {nan, inf, -inf, 1e30f, -1e30f, 0.0f, -999.0f, 5.0f};
  for (int j = 0; j < GRF_SLOTS; j++)
    for (int k = 0; k < DAT_CELLS; k++)
      for (int s = 0; s < GRF_SAMPLES; s++) grf_data[j][k][s] = hostile[(j + k + s) % 8];
  for (int s = 0; s < GRF_SAMPLES; s++) grf_time[s] = s % 97 == 0 ? nan : s % 89 == 0 ? inf : 0.05f * s;
  for (float mx : {-5.0f, 500.0f, 2000.0f}) {
    mnw.mx = mx, mnw.my = 400;
    for (int tab : {0, 1}) {
      stg.datW_tab = tab;
      capture();
      for (const FeedbackVertex& v : fb_.vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
  }
  DAT_graph_view().grf_zoom = 999;
  capture();
  EXPECT_GT(fb_.lines, 0);

  // The element reports over every slot, their values as hostile, and no
  // speed of sound yet (the tip Mach numbers divide by 0).
  veh[0].num_engines = veh[0].num_thrustpoints = 8;
  for (int w = 0; w < 20; w++) {
    veh[0].wing[w].els = 10, veh[0].part[w].part_eq = 1;
    flt_wing_struct& f = flt[0].wing[w];
    for (int e = 0; e < 10; e++) {
      for (int k = 0; k < 4; k++) {
        f.v_el[e][k] = hostile[(w + e + k) % 8], f.alpha_el[e][k] = hostile[(w + e + k + 1) % 8];
        f.del_dir[e][k] = hostile[(w + e + k + 2) % 8];
      }
      f.downwash_deg[e] = hostile[(w + e + 3) % 8];
      if (w < 8) flt[0].engn[w].RING_DVinc[e] = hostile[(w + e + 4) % 8];
    }
    for (int k = 0; k < 4; k++) f.Q_centroid_loc[k] = hostile[(w + k + 5) % 8];
  }
  con.lcl_a = 0.0f;
  fb_.begin();
  float y = 735.0f;
  for (int k = 0; k < 3; k++) part_rep(k, &y);
  fb_.end();
  for (const FeedbackVertex& v : fb_.vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  EXPECT_FLOAT_EQ(y, 735.0f - 8 * 90 - 12 * 80);
}

// Frames of either tab over a full history, and the three reports over
// aircraft with every slot present, touch no heap once warm.
TEST_F(DataGraph, TabsAndReportAllocateNothing) {
  record(90.0f);
  for (int g : {15, 16, 18}) mnw.Bgraf[g] = 1;
  for (int g = 0; g < 16; g++) mnw.Breal[g] = 1;
  for (int g = 0; g < DAT_GROUPS; g++) mnw.Binet[g] = mnw.Bdisk[g] = 1;
  veh[0].num_engines = veh[0].num_thrustpoints = 8;
  for (int w = 0; w < 20; w++) veh[0].wing[w].els = 10, veh[0].part[w].part_eq = 1;
  mnw.mx = 500, mnw.my = 400;
  auto frames = [] {
    for (int tab : {0, 1}) {
      stg.datW_tab = tab;
      manage_dat();
    }
    float y = 735.0f;
    for (int k = 0; k < 3; k++) part_rep(k, &y);
  };
  // Warm: the driver compiles its shader variants in the first frames.
  frames();
  frames();
  const int64_t before = test_alloc_count();
  if (before < 0) GTEST_SKIP() << "the sanitizers' allocator is not counted";
  for (int tab : {0, 1}) {
    stg.datW_tab = tab;
    const int64_t b = test_alloc_count();
    manage_dat();
    EXPECT_EQ(test_alloc_count() - b, 0) << "tab " << tab;
  }
  for (int k = 0; k < 3; k++) {
    float         y = 735.0f;
    const int64_t b = test_alloc_count();
    part_rep(k, &y);
    EXPECT_EQ(test_alloc_count() - b, 0) << "report " << k;
  }
}

// ---------------------------------------------------------------------------
// The element report
// ---------------------------------------------------------------------------

class ElementReport : public DataGraph {
 protected:
  void SetUp() override {
    DataGraph::SetUp();
    if (HasFatalFailure()) return;
    con.msctokts = 1.943844f, con.lcl_a = 340.29f;
    mnw.extra_sx = 0, mnw.x_ctr = 512;
    // A twin: two propeller engines (kind 0), wings 8 and 9 of 3 elements,
    // stabiliser 16 of 5.
    veh[0].num_engines = veh[0].num_thrustpoints = 2;
    for (int e = 0; e < 2; e++) veh[0].engn[e].engn_type = 0, veh[0].wing[e].els = 6;
    for (int w : {8, 9}) veh[0].part[w].part_eq = 1, veh[0].wing[w].els = 3;
    veh[0].part[16].part_eq = 1, veh[0].wing[16].els = 5;
    for (int w = 0; w < 20; w++)
      for (int e = 0; e < 10; e++)
        for (int k = 0; k < 4; k++) flt[0].wing[w].v_el[e][k] = 40.0f;
  }
  // The y each call leaves, all three kinds in order from 735.
  std::vector<float> reports() {
    std::vector<float> ys;
    float              y = 735.0f;
    for (int k = 0; k < 3; k++) part_rep(k, &y), ys.push_back(y);
    return ys;
  }
};

TEST_F(ElementReport, KindsInOrderEachReportTwentyBelowTheLast) {
  // A propeller report has 8 lines (70 units), a wing's 7 (60), then 20.
  struct Case {
    const char* note;
    void (*setup)();
    float after[3];  // *y after kinds 0, 1, 2
  } cases[] = {
      {"two propellers, two wings, one stabiliser", [] {},
       {735 - 2 * 90, 735 - 2 * 90 - 2 * 80, 735 - 2 * 90 - 3 * 80}},
      {"failure 416 + 1 separates propeller 2", [] { flt[0].fail_stat[416 + 1] = FAIL_STAT_FAILED; },
       {735 - 90, 735 - 90 - 2 * 80, 735 - 90 - 3 * 80}},
      {"a design hiding vectored discs at 90 degrees",
       [] { veh[0].hide_prop_at_90_vect = 1, flt[0].engn[0].vert_disc_vector = 90.0f; },
       {735 - 90, 735 - 90 - 2 * 80, 735 - 90 - 3 * 80}},
      {"at 89.9 degrees it stays",
       [] { veh[0].hide_prop_at_90_vect = 1, flt[0].engn[0].vert_disc_vector = 89.9f; },
       {735 - 2 * 90, 735 - 2 * 90 - 2 * 80, 735 - 2 * 90 - 3 * 80}},
      {"part_eq 0 skips wing 9", [] { veh[0].part[9].part_eq = 0; },
       {735 - 2 * 90, 735 - 2 * 90 - 80, 735 - 2 * 90 - 2 * 80}},
      {"failure 544 + 16 removes the stabiliser", [] { flt[0].fail_stat[544 + 16] = FAIL_STAT_FAILED; },
       {735 - 2 * 90, 735 - 2 * 90 - 2 * 80, 735 - 2 * 90 - 2 * 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    flt[0].fail_stat[417] = flt[0].fail_stat[560] = 0;
    veh[0].hide_prop_at_90_vect = 0, flt[0].engn[0].vert_disc_vector = 0, veh[0].part[9].part_eq = 1;
    c.setup();
    const std::vector<float> ys = reports();
    for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(ys[k], c.after[k]) << "after kind " << k;
  }
}

TEST_F(ElementReport, ValuesPerElementAndTheTipRowFromTheOutermost) {
  // Only wing 8 and propeller 1 (engine 0) report.
  veh[0].num_engines = veh[0].num_thrustpoints = 1;
  veh[0].part[9].part_eq = veh[0].part[16].part_eq = 0;
  veh[0].wing[0].els = 3;
  // Blade elements 0 and 1 have no speed at the clock positions 1 to 3:
  // the tip row shows all four only when it reads element 2.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int e = 0; e < 2; e++)
    for (int k = 1; k < 4; k++) flt[0].wing[0].v_el[e][k] = nan;
  fb_.begin();
  float y = 735.0f;
  part_rep(0, &y);
  part_rep(1, &y);
  fb_.end();
  // Rows of the propeller: 735 name, 725 elements, 715 V, 705 alpha, 695
  // flow, 685 propwash, 675 tip, 665 Q; then wing 8 from 645.
  auto numbers_at = [&](float row, float x0) {
    return glyphs_in(41, x0, row - 1, x0 + 32, row + 8);
  };
  for (int e = 0; e < 4; e++) {
    const float x = 388.0f + 36.0f * e;
    EXPECT_EQ(numbers_at(715, x) > 0, e < 3) << "V of blade element " << e;
    EXPECT_GT(numbers_at(675, x), 0) << "tip speed at clock position " << e;
    EXPECT_EQ(numbers_at(645 - 20, x) > 0, e < 3) << "wing 8's V of element " << e;
  }
  EXPECT_FLOAT_EQ(y, 735 - 90 - 80);
}

TEST_F(ElementReport, TheBoxReachesTheLowestLineOfTheFrameBefore) {
  auto box_bottom = [&]() {
    fb_.begin();
    reports();
    fb_.end();
    // The first polygon is the first call's box.
    const int f = fb_.polygon_first.at(0);
    float     lo = 1e9f;
    for (int i = f; i < f + fb_.polygon_size[0]; i++) lo = std::min(lo, fb_.vertices[i].y);
    return lo;
  };
  EXPECT_FLOAT_EQ(box_bottom(), 735 - 2) << "the first frame: down to its own first line";
  // The last line of that frame: the stabiliser's, 20 above where *y ended.
  EXPECT_FLOAT_EQ(box_bottom(), 735 - 2 * 90 - 3 * 80 + 20 - 2);
  // Elements past 10 and none at all: the rows hold, nothing past them.
  veh[0].wing[0].els = 99, veh[0].wing[8].els = -5;
  EXPECT_NO_FATAL_FAILURE(reports());
}

}  // namespace data_screen_test
