// The legacy HITS displays of the legacy test aircraft in the whole program: started in this
// process on an offscreen window in a fresh copy of the app folder, 45 degrees across, paused.
// The three HITS displays open on the view, map and view pages; a click on the first display's
// map button turns the first and the third (they share a page entry) in the frame of the click,
// and nothing else of the picture changes; a drag in the weapons camera's steering box steers
// the highest-numbered of two carried 500-lb bombs.
// ctest: one process (one program run).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "core/hl_types.h"
#include "legacy_aircraft_support.h"
#include "flightmodel/hl_inline.h"
#include "legacy_panel/OLD_hits.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace {

namespace sr = scripted_run;

// Slots of tools/aircraft/legacy_layout_trainer_740_hits.txt.
constexpr int HITS_RUN_SLOTS[3] = {170, 171, 172}, HITS_RUN_CAMERA = 173;

struct HitsRunSeen {
  int                  types[4] = {-1, -1, -1, -1};
  float                x[4] = {}, row[4] = {}, y[4] = {};
  int                  mode_before[2] = {-1, -1}, mode_after[2] = {-1, -1};
  float                rudd = NAN, elev = NAN, rudd_other = NAN;
  float                cabin_row = NAN;  // window row of the cabin-altitude selector
  std::vector<uint8_t> before, after;
};
HitsRunSeen s_hits_run_seen;

class LegacyHitsRun : public sr::ScriptedProgramTest {};

// Pixels that differ between two frames inside (or, 'inside' false, outside) the HITS screens
// and buttons of the slots 'which' (window rows from the bottom). Paused frames still differ a
// little on their own: the sky's shading by a step or two, the "Paused" label's pulse (9 steps),
// and the cabin-altitude selector (slot 30, at 820, 390), whose limit drums move a step every
// drawn frame; a pixel counts when a channel moves by more than 16 away from that selector.
int hits_run_differing(const HitsRunSeen& s, std::initializer_list<int> which, bool inside) {
  int n = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      bool in = false;
      for (int k : which)
        in |= x >= s.x[k] - 114 && x <= s.x[k] + 115 && y >= s.row[k] - 171 && y <= s.row[k] + 155;
      if (in != inside || (std::abs(x - 820) <= 30 && std::abs(y - s.cabin_row) <= 30)) continue;
      const size_t i = ((size_t)y * 1024 + x) * 4;
      int          d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs((int)s.before[i + c] - (int)s.after[i + c]));
      n += d > 16;
    }
  return n;
}

}  // namespace

TEST_F(LegacyHitsRun, PageButtonsTurnBothDisplaysOfACounterAndTheCameraSteers) {
  ASSERT_NO_FATAL_FAILURE(write_legacy_trainer_prefs(app_, [] { ren.FOV = 45.0f; }, LEGACY_TRAINER_HITS_ACF));
  s_hits_run_seen = HitsRunSeen{};
  sr::s_script = [] {
    HitsRunSeen& s = s_hits_run_seen;
    const int    f = sr::s_frame;
    sr::s_draw_every = f >= 24 ? 1 : 1 << 20;
    if (f == 2) mnw.paused = 1;
    if (f == 20) {
      // Two 500-lb bombs carried on attachments 3 and 7, the bombs armed.
      for (int w : {3, 7}) {
        veh[0].wpn[w].type = 14, veh[0].wpn[w].free_flyer = 1, veh[0].wpn[w].action_mode = 0;
        veh[0].wpn[w].rudd_rat = veh[0].wpn[w].elev_rat = 0;
      }
      wpn_slots_note(0);
      stg.bom_armed = 1;
      for (int k = 0; k < 4; ++k) {
        const LegacySlot l = legacy_slot(k < 3 ? HITS_RUN_SLOTS[k] : HITS_RUN_CAMERA);
        s.types[k] = l.type, s.x[k] = l.x, s.y[k] = l.y, s.row[k] = l.window_y;
      }
      s.cabin_row = legacy_slot(30).window_y;
      // The pointer over the first display's map button, hovering until the press.
      panel_mouse_at(SYS_IN_MOUSEMOVE, s.x[0] - 54, s.y[0] - 150);
    }
    if (f == 30) {
      s.mode_before[0] = HITS_mode[0], s.mode_before[1] = HITS_mode[1];
      test_read_frame_into(s.before, 1024, 768);
      panel_mouse_at(SYS_IN_BUTTONDOWN, s.x[0] - 54, s.y[0] - 150);
    }
    if (f == 31) {
      s.mode_after[0] = HITS_mode[0], s.mode_after[1] = HITS_mode[1];
      test_read_frame_into(s.after, 1024, 768);
    }
    if (f == 32) panel_mouse_at(SYS_IN_BUTTONUP, s.x[0] - 54, s.y[0] - 150);
    // A drag 9 px right of the camera's steering box centre (0, -62).
    if (f == 34) panel_mouse_at(SYS_IN_MOUSEMOVE, s.x[3] + 9, s.y[3] - 62);
    if (f == 35) panel_mouse_at(SYS_IN_BUTTONDOWN, s.x[3] + 9, s.y[3] - 62);
    if (f == 38) {
      s.rudd = veh[0].wpn[7].rudd_rat, s.elev = veh[0].wpn[7].elev_rat, s.rudd_other = veh[0].wpn[3].rudd_rat;
      panel_mouse_at(SYS_IN_BUTTONUP, s.x[3] + 9, s.y[3] - 62);
    }
    if (f == 40) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const HitsRunSeen& s = s_hits_run_seen;
  ASSERT_EQ(s.types[0], 227);
  ASSERT_EQ(s.types[1], 227);
  ASSERT_EQ(s.types[2], 227);
  ASSERT_EQ(s.types[3], 229);
  ASSERT_EQ(s.before.size(), (size_t)1024 * 768 * 4);
  ASSERT_EQ(s.after.size(), (size_t)1024 * 768 * 4);
  test_write_build_png("legacy_hits_run.png", 1024, 768, s.before);
  test_write_build_png("legacy_hits_run_map.png", 1024, 768, s.after);
  EXPECT_EQ(s.mode_before[0], OLD_HITS_PAGE_VIEW);
  EXPECT_EQ(s.mode_before[1], OLD_HITS_PAGE_MAP);
  EXPECT_EQ(s.mode_after[0], OLD_HITS_PAGE_MAP) << "the click turns the first page entry";
  EXPECT_EQ(s.mode_after[1], OLD_HITS_PAGE_MAP);
  // In the frame of the click the first and third displays changed, the second and the rest not.
  EXPECT_GT(hits_run_differing(s, {0}, true), 100);
  EXPECT_GT(hits_run_differing(s, {2}, true), 100);
  EXPECT_EQ(hits_run_differing(s, {1}, true), 0);
  EXPECT_EQ(hits_run_differing(s, {0, 1, 2}, false), 0);
  EXPECT_FLOAT_EQ(s.rudd, 1.0f) << "the higher-numbered carried bomb steered full right";
  EXPECT_FLOAT_EQ(s.elev, 0.0f);
  EXPECT_FLOAT_EQ(s.rudd_other, 0.0f);
}
