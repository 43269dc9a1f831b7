// The legacy test aircraft's ECAM in the whole program: started in this process on an offscreen
// window in a fresh copy of the app folder, paused, a clock of 1/60 s a frame. The five page
// buttons are clicked in turn, then the five buttons built into the 266's lower edge, each press
// injected as the window system's events; in the frame that takes each click, the page changes
// and every ECAM display on the panel (265, 266, 267: all in later slots than the buttons) shows
// the new page. A picture for a person of the panel on the flight-control page.
// ctest: one process (one program run).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "legacy_aircraft_support.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace {

namespace sr = scripted_run;

// Slots of tools/aircraft/legacy_layout_trainer_740_ecam.txt.
constexpr int SLOT_FIRST_BUTTON = 170, SLOT_266 = 175, SLOT_265 = 176, SLOT_267 = 177;
constexpr int CLICKS = 10, FIRST_CLICK = 30, CLICK_EVERY = 4;

// A display's area about its centre (panel pixels): the part its pages draw in.
struct Area {
  int slot;
  float x0, y0, x1, y1;
};
const Area AREAS[3] = {{SLOT_265, -70, -70, 70, 55}, {SLOT_266, -70, -55, 70, 72}, {SLOT_267, -72, -52, 85, 45}};

struct EcamRunSeen {
  int                  types[9] = {};
  int                  page_before[CLICKS] = {}, page_after[CLICKS] = {};
  int                  changed[CLICKS][3]  = {};  // pixels of each display's area the click's frame changed
  std::vector<uint8_t> picture;
};
EcamRunSeen s_ecam_run_seen;

// Pixels that differ between two frames inside a display's area.
int changed_in(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const Area& area) {
  const LegacySlot s = legacy_slot(area.slot);
  int              n = 0;
  for (int y = (int)(s.window_y + area.y0); y <= (int)(s.window_y + area.y1); ++y)
    for (int x = (int)(s.x + area.x0); x <= (int)(s.x + area.x1); ++x) {
      if (x < 0 || y < 0 || x >= 1024 || y >= 768) continue;
      const size_t i = ((size_t)y * 1024 + (size_t)x) * 4;
      n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    }
  return n;
}

class LegacyEcamRun : public sr::ScriptedProgramTest {};

}  // namespace

TEST_F(LegacyEcamRun, PageClicksChangeEveryDisplayInTheirFrame) {
  ASSERT_NO_FATAL_FAILURE(write_legacy_trainer_prefs(app_, {}, LEGACY_TRAINER_ECAM_ACF));
  s_ecam_run_seen = EcamRunSeen{};
  sr::s_script    = [] {
    EcamRunSeen&                s = s_ecam_run_seen;
    static std::vector<uint8_t> before, after;
    const int                   f = sr::s_frame;
    // Drawn: the frame before each press and the frame that takes it (the next frame's setting).
    const int next = f + 1 - FIRST_CLICK;
    sr::s_draw_every = next >= 0 && next < CLICK_EVERY * CLICKS + 2 && next % CLICK_EVERY <= 1 ? 1 : 1 << 20;
    if (f == 2) mnw.paused = 1;
    if (f == 20) {
      for (int i = 0; i < 9; ++i) s.types[i] = legacy_slot(SLOT_FIRST_BUTTON + i).type;
      nav.mode_ecam = 4;
    }
    if (f < FIRST_CLICK || f >= FIRST_CLICK + CLICK_EVERY * CLICKS) return;
    const int k = (f - FIRST_CLICK) / CLICK_EVERY, phase = (f - FIRST_CLICK) % CLICK_EVERY;
    // The press: a page button, then the 266's built-in box of the same page.
    const LegacySlot button = legacy_slot(k < 5 ? SLOT_FIRST_BUTTON + k : SLOT_266);
    const float      x = k < 5 ? button.x : button.x - 60.0f + 30.0f * (float)(k - 5);
    const float      y = k < 5 ? button.y : button.y - 70.0f;
    if (phase == 0) {
      test_read_frame_into(before, 1024, 768);
      s.page_before[k] = nav.mode_ecam;
      panel_mouse_at(SYS_IN_MOUSEMOVE, x, y);
      panel_mouse_at(SYS_IN_BUTTONDOWN, x, y);
    } else if (phase == 1) {
      // The frame that took the click, as drawn.
      test_read_frame_into(after, 1024, 768);
      s.page_after[k] = nav.mode_ecam;
      for (int d = 0; d < 3; ++d) s.changed[k][d] = changed_in(before, after, AREAS[d]);
      if (k == 2) s.picture = after;
      panel_mouse_at(SYS_IN_BUTTONUP, x, y);
    }
    if (f == FIRST_CLICK + CLICK_EVERY * CLICKS - 1) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const EcamRunSeen& s = s_ecam_run_seen;
  const int          want_types[9] = {268, 269, 270, 271, 272, 266, 265, 267, 532};
  for (int i = 0; i < 9; ++i) ASSERT_EQ(s.types[i], want_types[i]) << "slot " << SLOT_FIRST_BUTTON + i;
  ASSERT_EQ(s.picture.size(), (size_t)1024 * 768 * 4);
  test_write_build_png("legacy_ecam_run.png", 1024, 768, s.picture);
  const char* const names[3] = {"265", "266", "267"};
  for (int k = 0; k < CLICKS; ++k) {
    const int page = k % 5;
    EXPECT_EQ(s.page_before[k], (page + 4) % 5) << "click " << k;
    EXPECT_EQ(s.page_after[k], page) << "click " << k << " sets its page in the frame it is taken";
    for (int d = 0; d < 3; ++d) EXPECT_GT(s.changed[k][d], 20) << "click " << k << ": the " << names[d] << " shows page " << page;
  }
}
