// The request menu as drawn: which rows show and in which colour, the
// selection frame, the list columns and their cut names, read back through
// OpenGL's feedback mode; no heap while drawing a list; pictures for a
// person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "core/hl_text.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "core/hl_types_veh.h"
#include "graph_test_support.h"
#include "nav/DO_ATC.h"
#include "nav/io_apt_nav.h"
#include "support/picture_support.h"

namespace {

constexpr float RED[3] = {1, 0, 0}, GREEN[3] = {0, 1, 0};

// Feedback that keeps lines (the frame) apart from polygons (the glyphs):
// each polygon as its lowest vertex.
struct MenuFeedback {
  Feedback                    fb{1 << 20};
  std::vector<FeedbackVertex> lines, polys;
  void begin() { fb.begin(); }
  void end() {
    fb.end();
    for (int first : fb.line_first) {
      lines.push_back(fb.vertices[(size_t)first]);
      lines.push_back(fb.vertices[(size_t)first + 1]);
    }
    for (size_t p = 0; p < fb.polygon_first.size(); ++p) {
      const FeedbackVertex* v   = &fb.vertices[(size_t)fb.polygon_first[p]];
      FeedbackVertex        low = v[0];
      for (int j = 1; j < fb.polygon_size[p]; j++)
        if (v[j].y < low.y || (v[j].y == low.y && v[j].x < low.x)) low = v[j];
      polys.push_back(low);
    }
  }
};

class AtcMenuGL : public GraphFeedbackGL {
protected:
  void SetUp() override {
    // The feedback fixture's own set-up, at a wider window: the leak check
    // off until its tear-down turns it on again.
#if GRAPH_TEST_ASAN
    __lsan_disable();
#endif
    open(1400, 768);  // room for a seventh column wherever the menu sits
    test_reset_records_keep_window();
    OGL_assigncolor(70, RED[0], RED[1], RED[2]);
    OGL_assigncolor(41, GREEN[0], GREEN[1], GREEN[2]);
    vec_apt.clear();
    vec_nav.clear();
    atc = {};
    fpl = {};
    stl.verbal_string.clear();
    TEXT_copy(veh[0].tailnum, "N172SP");
    vec_apt_struct a{};
    a.apt_name = "Home Field";
    a.atc_twr  = 1;
    a.in_reg   = 1;
    a.rwy.resize(1);
    vec_apt.push_back(a);
    msc.loc_apt_wrl = 0;
    // Find where the menu sits (fixed on its first call of the run):
    // from rest far below, an empty list draws only its frame around
    // column 0, row 0, lower left corner at (x1 - 2, y2 - 2).
    mnw.mx = mnw.my = -5000;
    atc.menu_up    = 1;
    atc.menu_level = 7;
    atc.sel_j      = 29;  // where following the mouse puts it too
    MenuFeedback fb;
    fb.begin();
    plot_atc_options(0);
    fb.end();
    float lo_x = 1e9f, lo_y = 1e9f;
    for (const FeedbackVertex& v : fb.lines) lo_x = std::min(lo_x, v.x), lo_y = std::min(lo_y, v.y);
    // The outline runs through pixel centres, half a unit in; the mouse,
    // far below, holds the selection on row 29.
    x1_            = lo_x - 0.5f + 2;
    y2_            = lo_y - 0.5f + 2 + 29 * 10;
    atc.menu_level = 0;
  }
  void TearDown() override {
    vec_apt.clear();
    vec_nav.clear();
    atc = {};
    // The menu's place on this wider window and the pointer far below go,
    // as a run's shut-down has them go.
    ATC_forget_menu();
    GraphFeedbackGL::TearDown();
  }
  static void test_reset_records_keep_window() {
    atc = {};
    fpl = {};
    flt[0].onground_all = 0;
  }
  struct Drawn {
    std::map<int, int>   row_colour;  // row -> 70, 41 or -1 (mixed)
    std::set<int>        columns;     // list columns with text
    std::map<int, int>   glyphs_in_row;
    float                frame_x = -1, frame_y = -1, frame_w = 0;
    int                  frame_colour = 0;
  };
  // Draws the menu once and sorts what came out: text by row (the cell's
  // lower edge sits 2 below the row's y), the frame by its corners left of
  // the text.
  Drawn draw() const {
    MenuFeedback fb;
    fb.begin();
    plot_atc_options(0);
    fb.end();
    Drawn d;
    auto colour_of = [](const FeedbackVertex& v) {
      return v.r > 0.5f && v.g < 0.5f ? 70 : v.g > 0.5f && v.r < 0.5f ? 41 : 0;
    };
    float fx_lo = 1e9f, fx_hi = -1e9f, fy_lo = 1e9f;
    for (const FeedbackVertex& v : fb.lines) {
      fx_lo = std::min(fx_lo, v.x), fx_hi = std::max(fx_hi, v.x), fy_lo = std::min(fy_lo, v.y);
      d.frame_colour = colour_of(v);
    }
    for (const FeedbackVertex& v : fb.polys) {
      const int row = (int)std::lround((y2_ - 2 - v.y) / 10.0f);
      const int colour = colour_of(v);
      auto      it  = d.row_colour.find(row);
      if (it == d.row_colour.end()) d.row_colour[row] = colour;
      else if (it->second != colour) it->second = -1;
      d.columns.insert((int)std::floor((v.x - x1_ + 1) / 170.0f));
      d.glyphs_in_row[row]++;
    }
    if (fx_lo < 1e9f) d.frame_x = fx_lo - 0.5f, d.frame_y = fy_lo - 0.5f, d.frame_w = fx_hi - fx_lo + 1;
    return d;
  }
  // Polygons OGL_string draws for 'text' alone.
  static int polys_of(const std::string& text) {
    MenuFeedback fb;
    fb.begin();
    OGL_string(41, 100, 100, text.c_str(), 9999, 100);
    fb.end();
    return (int)fb.polys.size();
  }
  float x1_ = 0, y2_ = 0;
};

TEST_F(AtcMenuGL, RowStatesFollowThePlan) {
  struct Case {
    const char*        note;
    int                onfile, activated, waiting, ground, tower, phase;
    std::map<int, int> rows;  // every row drawn and its colour
  } cases[] = {
      {"no plan, flying", 0, 0, 0, 0, 1, 0,
       {{0, 70}, {2, 41}, {3, 41}, {12, 41}, {13, 41}, {14, 41}, {15, 41}, {16, 41}, {18, 41}, {19, 41}, {20, 41},
        {21, 41}, {23, 41}, {24, 41}, {25, 41}, {26, 41}, {27, 41}}},
      {"on file, on the ground at a tower", 1, 0, 0, 1, 1, 0,
       {{1, 41}, {2, 41}, {3, 41}, {5, 70}, {10, 41}, {11, 41}, {18, 41}, {19, 41}, {23, 41}, {24, 41}, {25, 41},
        {26, 41}, {27, 41}}},
      {"cleared at the tower", 1, 1, 1, 1, 1, 3,
       {{1, 41}, {2, 41}, {3, 41}, {6, 41}, {7, 70}, {10, 70}, {11, 70}, {18, 41}, {19, 41}, {23, 41}, {24, 41},
        {25, 41}, {26, 41}, {27, 41}}},
      {"untowered field", 0, 0, 1, 1, 0, 0,
       {{0, 70}, {2, 41}, {3, 41}, {7, 41}, {18, 41}, {19, 41}, {23, 41}, {24, 41}, {25, 41}, {26, 41}, {27, 41}}},
  };
  for (const Case& c : cases) {
    fpl.onfile          = c.onfile;
    fpl.activated       = c.activated;
    atc.waiting_new_frq = c.waiting;
    atc.plan_phase      = c.phase;
    flt[0].onground_all = c.ground;
    vec_apt[0].atc_twr  = (uint8_t)c.tower;
    atc.sel_j           = 0;
    const Drawn d       = draw();
    EXPECT_EQ(d.row_colour, c.rows) << c.note;
  }
}

TEST_F(AtcMenuGL, CheckInTextsByPhase) {
  // Row 7 draws as many glyphs as its text alone.
  vec_apt.push_back(vec_apt[0]);
  vec_apt[1].apt_name = "Dest";
  atc.plan_apt_wrl    = 1;
  atc.waiting_new_frq = 1;
  struct Case {
    int         phase;
    std::string text;
  } cases[] = {
      {4, "Home Field departure N172SP with you."}, {5, "Center, N172SP with you."},
      {6, "Dest approach N172SP with you inbound."}, {7, "Dest tower N172SP with you inbound."},
      {9, "Dest ground N172SP clear active."},        {0, "N172SP with you."},
  };
  for (const Case& c : cases) {
    atc.plan_phase = c.phase;
    const Drawn d  = draw();
    const auto  it  = d.glyphs_in_row.find(7);
    ASSERT_NE(it, d.glyphs_in_row.end()) << c.phase;
    EXPECT_EQ(it->second, polys_of(c.text)) << c.phase << ": " << c.text;
  }
}

TEST_F(AtcMenuGL, SelectionFrameAroundTheRow) {
  for (int j : {0, 5, 13, 29}) {
    atc.sel_j     = j;
    const Drawn d = draw();
    EXPECT_FLOAT_EQ(d.frame_x, x1_ - 2) << j;
    EXPECT_FLOAT_EQ(d.frame_y, y2_ - 2 - 10 * j) << j;
    EXPECT_FLOAT_EQ(d.frame_w, 340) << j;
    EXPECT_EQ(d.frame_colour, j == 0 ? 70 : 41) << j;
  }
}

// As a run's shut-down leaves the menu (the set-up's pointer far below,
// the menu placed on this window): the next run's window, its canvas 40
// units further right, gets the menu there, and its pointer at rest is no
// move that takes the selection away from the keys' row.
TEST_F(AtcMenuGL, AStartAgainPlacesTheMenuAnewAndKeepsTheKeysRow) {
  ATC_forget_menu();
  mnw.extra_sx += 40.0f;
  mnw.mx = mnw.my = 0.0f;
  atc.sel_j     = 11;
  const Drawn d = draw();
  EXPECT_FLOAT_EQ(d.frame_x, x1_ + 40 - 2);
  EXPECT_EQ(atc.sel_j, 11);
  EXPECT_FLOAT_EQ(d.frame_y, y2_ - 2 - 10 * 11);
}

TEST_F(AtcMenuGL, ListsRunInColumnsOfThirty) {
  // 181 airports for vectors: seven columns, the last with one entry; the
  // selection is held to the sixth.
  vec_apt.clear();
  for (int k = 0; k < 181; k++) {
    vec_apt_struct a{};
    a.apt_name = "A" + std::to_string(k);
    a.in_reg   = 1;
    vec_apt.push_back(a);
  }
  atc.menu_level = 3;
  atc.sel_i      = 9;
  atc.sel_j      = 40;
  const Drawn d  = draw();
  EXPECT_EQ(d.columns, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(atc.sel_i, 5);
  EXPECT_EQ(atc.sel_j, 29);
  EXPECT_FLOAT_EQ(d.frame_x, x1_ - 2 + 5 * 170);
  EXPECT_FLOAT_EQ(d.frame_w, 168);
  EXPECT_EQ(d.frame_colour, 41);
}

TEST_F(AtcMenuGL, NamesAreCutToTheColumn) {
  vec_apt.clear();
  vec_apt_struct a{};
  a.apt_name = std::string(40, 'W');
  a.in_reg   = 1;
  vec_apt.push_back(a);
  vec_nav_struct gs{};
  gs.type   = 6;
  gs.in_reg = 1;
  TEXT_copy(gs.nav_name, "KSBD 06 GS LONG NAME");
  vec_nav.push_back(gs);
  const struct {
    int         level;
    std::string shown;
  } cases[] = {{3, std::string(27, 'W')}, {7, "KSBD 06 "}};
  for (const auto& c : cases) {
    atc.menu_level = c.level;
    const Drawn d  = draw();
    EXPECT_EQ(d.glyphs_in_row.at(0), polys_of(c.shown)) << c.level;
    EXPECT_GT(polys_of(c.shown + "W"), polys_of(c.shown)) << "one more character draws more";
  }
}

TEST_F(AtcMenuGL, DrawingAListTakesNoHeap) {
  ASSERT_GE(test_alloc_count(), 0) << "the allocation counter runs in the plain build only";
  vec_apt.clear();
  for (int k = 0; k < 100; k++) {
    vec_apt_struct a{};
    a.apt_name = "Airport number " + std::to_string(k);
    a.in_reg   = 1;
    a.atc_twr  = 1;
    vec_apt.push_back(a);
  }
  for (int level : {0, 1, 3}) {
    atc.menu_level = level;
    // The first frames warm the driver's own buffers.
    plot_atc_options(0);
    plot_atc_options(0);
    const int64_t before = test_alloc_count();
    for (int k = 0; k < 3; k++) {
      const int64_t b = test_alloc_count();
      plot_atc_options(0);
      EXPECT_EQ(test_alloc_count() - b, 0) << "level " << level << " call " << k;
    }
    (void)before;
  }
}

TEST_F(AtcMenuGL, PicturesForAPerson) {
  // The menu over grey as the overlay draws it, then a list level.
  OGL_assigncolor(70, 1.0f, 1.0f, 0.3f);
  OGL_assigncolor(41, 1.0f, 1.0f, 1.0f);
  for (int level : {0, 4}) {
    clear();
    for (int k = 0; k < 40; k++) {
      vec_apt_struct a{};
      a.apt_name = "Field number " + std::to_string(k);
      a.in_reg   = 1;
      a.atc_twr  = 1;
      if (level == 4) vec_apt.push_back(a);
    }
    atc.menu_level = level;
    atc.sel_j      = 2;
    atc.sel_i      = 0;
    OGL_grayrect(x1_ - 2, mnw.extra_ty + 444 - 2, x1_ + 1014 + 2, mnw.extra_ty + 747 + 2, 0.5f);
    plot_atc_options(0);
    const std::vector<uint8_t> px = read(0, 0, 1400, 768);
    ASSERT_TRUE(test_write_png(std::string(KAVREL_BINARY_DIR) + "/atc_menu_level" + std::to_string(level) + ".png",
                               1400, 768, px.data()));
  }
}

}  // namespace
