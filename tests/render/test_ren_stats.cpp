// The rendering statistics: the cells' texts against the layout table and
// hand-worked values, the grid as the overlay draws it (through its
// recording hook and OpenGL's feedback), nothing when the option is off,
// no counter touched and no heap taken.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "render/2_plot_frame.h"
#include "render/ren_stats.h"
#include "shell/HL_GRAPH.h"
#include "shell/shell_test_support.h"
#include "support/gl_feedback.h"
#include "support/test_support.h"

namespace ren_stats_test {

// The cell of a label pair at a place (a few rows of the layout, as the
// table gives them).
const RenStatCell* find(const RenStatCell (&cells)[REN_STAT_CELLS], float x, float y) {
  // Places are compared exactly, with no tolerance: grid positions are whole numbers, which a
  // float holds exactly. The first match wins, so a second cell at the same place would go unseen.
  for (const RenStatCell& c : cells)
    if (c.x == x && c.y == y) return &c;
  return nullptr;
}

// No GL context is opened here: the tests fill the globals, call REN_stats_cells on a local array
// and look cells up by place.
class RenStats : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    ren        = {};
    mnw.prd_FM = 0.02f;
  }
  void TearDown() override { test_reset_records(); }
};

TEST_F(RenStats, PlacesAndLabelsFollowTheGrid) {
  RenStatCell cells[REN_STAT_CELLS];
  REN_stats_cells(cells);
  // Column c, row r at (17 + 100 c, 683 - 50 r).
  struct Row {
    float       x, y;
    const char *l1, *l2;
  } rows[] = {
      {17, 683, "frame", "rate"},       {417, 683, "ytest", "cache hit"}, {817, 683, "misc", "debug"},
      {117, 633, "cloud", "vis buckets"}, {617, 583, "patch", "cull"},    {817, 583, "bucket", "vis"},
      {517, 533, "xdl bind", "cache-miss"}, {617, 483, "index", "mem"},   {417, 433, "fov", "rat"},
      {117, 383, "water", "hi"},
  };
  for (const Row& r : rows) {
    const RenStatCell* c = find(cells, r.x, r.y);
    // Stops the test before the label checks read through a null pointer.
    ASSERT_NE(c, nullptr) << r.l1 << " " << r.l2;
    EXPECT_STREQ(c->label1, r.l1);
    EXPECT_STREQ(c->label2, r.l2);
  }
  // Row 0 leaves columns 5 to 7 empty; nothing falls outside 9 x 7.
  for (float x : {517.0f, 617.0f, 717.0f}) EXPECT_EQ(find(cells, x, 683), nullptr);
  // The limits are the grid's outer cells: 17 + 8 x 100 = 817 across and 683 - 6 x 50 = 383 down.
  for (const RenStatCell& c : cells) {
    EXPECT_TRUE(c.x >= 17 && c.x <= 817 && c.y >= 383 && c.y <= 683) << c.label1;
  }
}

TEST_F(RenStats, ValuesAsFormatted) {
  struct Case {
    const char* note;
    // Only lambdas without captures convert to this pointer, so a case sets its state through
    // globals alone.
    void (*set)();
    float       x, y;
    const char* want;
  } cases[] = {
      {"no queries: no share", [] {}, 417, 683, "  - "},
      {"no queries: count 0", [] {}, 117, 683, "       0"},
      {"no queries: slow 0", [] {}, 317, 683, "       0"},
      {"all from the cached triangle", [] { ren.num_ins_finds = 40; }, 417, 683, "100.0%"},
      {"one in four slow", [] { ren.num_ins_finds = 2, ren.num_fas_finds = 1, ren.num_slo_finds = 1; }, 417, 683,
       "75.0%"},
      {"a 0.02 s step is 50 frames a second", [] {}, 17, 683, "   50.00"},
      {"nothing tested: no patch share", [] { ren.num_patches = 3; }, 617, 583, "  - "},
      {"3 of 4 objects drawn", [] { ren.num_objects = 3, ren.num_objects_test = 4; }, 717, 583, "75.0%"},
      {"nothing drawn: no bind share", [] { ren.num_xdl_group_bind = 2; }, 517, 533, "  - "},
      {"binds of lists drawn", [] { ren.num_xdl_group_bind = 1, ren.num_xdl_draw = 8; }, 517, 533, "12.5%"},
      {"counts sum past an int without wrapping",
       [] { ren.num_ins_finds = ren.num_fas_finds = 2147483647, ren.num_slo_finds = 0; }, 417, 683, "100.0%"},
      {"negative count", [] { ren.num_total_xdl = -5; }, 117, 483, "      -5"},
      {"clip distance", [] { ren.stat_far_clip = 12345.678f; }, 117, 433, "12345.68"},
      {"water set", [] { ren.debug_water_high = 3; }, 117, 383, "    3.00"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, before its setter runs, so no count carries over from the case
    // before.
    ren        = {};
    mnw.prd_FM = 0.02f;
    c.set();
    RenStatCell cells[REN_STAT_CELLS];
    REN_stats_cells(cells);
    const RenStatCell* cell = find(cells, c.x, c.y);
    ASSERT_NE(cell, nullptr) << c.note;
    // The padding counts too. The slow-query case, for example, gives (2 + 1) / (2 + 1 + 1), hence
    // "75.0%".
    EXPECT_STREQ(cell->value, c.want) << c.note;
  }
}

TEST_F(RenStats, HugeFrameRateStaysInItsBuffer) {
  // 1 / 1e-38 s formats to 40 characters with "%8.2f"; the cell keeps what
  // fits, terminated, and the neighbouring cell is untouched.
  for (float step : {1e-38f, 1e-45f, 0.0f, -0.0f}) {
    // The steps run from a huge but finite rate, through a subnormal whose reciprocal exceeds a
    // float's range, to both zeros, where a plain division has no finite result.
    mnw.prd_FM = step;
    ren        = {};
    RenStatCell cells[REN_STAT_CELLS];
    // Filled with nonzero bytes, so that a missing terminator can't be hidden by memory that was
    // already zero.
    std::memset(cells, 0x55, sizeof cells);
    REN_stats_cells(cells);
    EXPECT_LT(std::strlen(cells[0].value), REN_STAT_TEXT) << step;
    EXPECT_STREQ(cells[1].value, "       0") << step;
  }
}

// ---------------------------------------------------------------------------
// Drawn by the overlay
// ---------------------------------------------------------------------------
struct Note {
  std::string what;
  float       x, y;
};
// The hook is a plain function pointer with no user argument, so the notes live in a static. It
// outlasts each test and has to be cleared between them.
std::vector<Note>& notes() {
  static std::vector<Note> n;
  return n;
}
void record(const char* what, float x, float y) { notes().push_back({what, x, y}); }

class RenStatsGL : public OffscreenGL {
protected:
  void SetUp() override {
    test_reset_records();
    set_unit_factors();
    WORLD_overlay_test_reset();
    // The grid's far corner, 817 + 90 = 907 by 683 + 40 = 723, lies inside this window. The fields
    // set below must follow the reset of the records above.
    ASSERT_NO_FATAL_FAILURE(open_gl(1024, 768));
    ren.view_type_act = 1517;
    mnw.prd_FM        = 0.02f;
    mnw.has_joy       = 1;
    notes().clear();
    WORLD_overlay_test_record(record);
  }
  void TearDown() override {
    WORLD_overlay_test_record(nullptr);
    WORLD_overlay_test_reset();
    close_gl();
    test_reset_records();
  }
  // Counts by name, so notes the overlay makes under other names don't disturb the total.
  static int cells_noted() {
    int n = 0;
    for (const Note& k : notes()) n += k.what == "ren_cell";
    return n;
  }
};

TEST_F(RenStatsGL, TheOptionDrawsTheGridAndTouchesNoCounter) {
  ren.num_ins_finds = 7, ren.num_patches = 5, ren.num_total_xdl_geo_mem = 1000;
  ren.stat_near_clip = 0.5f;
  // Copied after the counters get nonzero values, so that a reset to zero would show as well as an
  // increment.
  const ren_struct before = ren;

  stg.output_ren_specs = 0;
  notes().clear();
  WORLD_scene_2d_overlay();
  EXPECT_EQ(cells_noted(), 0) << "option off: no box";

  stg.output_ren_specs = 1;
  notes().clear();
  Feedback fb(1 << 20);
  fb.begin();
  WORLD_scene_2d_overlay();
  fb.end();
  // Must stop the test here: with no notes, the loop below would pass without checking anything.
  ASSERT_EQ(cells_noted(), REN_STAT_CELLS);
  EXPECT_EQ(std::memcmp(&before, &ren, sizeof ren), 0) << "the statistics only read";

  // Every noted cell has its grey box: a polygon from (x, y) to (x + 90, y + 40).
  for (const Note& k : notes()) {
    if (k.what != "ren_cell") continue;
    bool box = false;
    for (size_t p = 0; p < fb.polygon_first.size() && !box; p++) {
      // The bounds start inverted, so the first vertex replaces all four. Comparing bounds makes
      // the polygon's starting corner and winding irrelevant.
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (int v = 0; v < fb.polygon_size[p]; v++) {
        const FeedbackVertex& q = fb.vertices[(size_t)fb.polygon_first[p] + (size_t)v];
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
      }
      // The cell at (417, 683), for example, needs a polygon spanning 417 to 507 and 683 to 723,
      // within 0.01 for rounding in the transform.
      box = std::fabs(x0 - k.x) < 0.01f && std::fabs(y0 - k.y) < 0.01f && std::fabs(x1 - k.x - 90) < 0.01f &&
            std::fabs(y1 - k.y - 40) < 0.01f;
    }
    EXPECT_TRUE(box) << "box at " << k.x << ", " << k.y;
  }
}

TEST_F(RenStatsGL, NoHeapAllocation) {
  if (test_alloc_count() < 0) GTEST_SKIP() << "no allocation counter under the sanitizers";
  // The recorder itself allocates, as it builds strings and grows the vector, so it is taken off
  // before counting.
  WORLD_overlay_test_record(nullptr);
  ren.num_ins_finds = 3;
  int64_t before = 0;
  for (int f = 0; f < 20; f++) {
    // The first ten frames may allocate for one-time set-up; only frames 10 to 19 are measured.
    if (f == 10) before = test_alloc_count();
    show_ren_stats();
  }
  EXPECT_EQ(test_alloc_count() - before, 0);
}

}  // namespace ren_stats_test
