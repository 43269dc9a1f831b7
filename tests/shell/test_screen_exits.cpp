// No screen is a dead end, as a user meets them: the whole program run in
// this process on an offscreen window in a fresh copy of the app folder, the
// light trainer on KSBD, a clock of 1/60 s a frame and a script run just
// before each buffer swap. From the flight, every menu entry that opens a
// screen is chosen by injected clicks on the menu bar; once the screen has
// drawn, the script leaves it by an injected Escape, then opens it again and
// leaves by a click in its top-right close box. Each time the flight comes
// back. A screen whose content is not built yet shows its frame and one line
// in the interface's text colour across its middle; the sound screen is
// saved for a person in the build folder (screen_exits_sound.png,
// screen_exits_quick_flight.png).
// ctest: one process per test
// (each test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/MENUS.h"
#include "shell/SIM_MAIN.h"
#include "shell/scripted_run.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace screen_exits {

namespace sr = scripted_run;

// The bar menu holding command 'code', and its item; false when none does.
bool find_entry(int code, int* bar, const item_struct** item) {
  for (int m = 0; m < (int)menu.size() && m < MENU_POPUP; m++) {
    if (menu[m].menu_prnt != -1) continue;
    for (const item_struct& it : menu[m].item)
      if (it.item_code == code) {
        *bar  = m;
        *item = &it;
        return true;
      }
  }
  return false;
}

// Pixels of the back buffer in the interface's text colour (palette 41)
// within the band of one text line across the middle of the screen window.
int text_pixels_across_the_middle() {
  const std::vector<uint8_t> f = test_read_frame(1024, 768);
  const float s  = mnw.xy_scale_now;
  const int   cx = (int)std::lround((mnw.win_x + mnw.win_dx / 2.0f) * s);
  const int   cy = (int)std::lround((mnw.win_y + mnw.win_dy / 2.0f) * s);  // rows bottom first
  int         n  = 0;
  for (int y = cy - 3; y <= cy + 10; y++)
    for (int x = cx - 160; x <= cx + 160; x++) {
      if (x < 0 || x >= 1024 || y < 0 || y >= 768) continue;
      const uint8_t* p    = &f[((size_t)y * 1024 + (size_t)x) * 4];
      bool           near = true;
      for (int k = 0; k < 3; k++) near = near && std::abs(p[k] - (int)std::lround(col_rgb[41][k] * 255.0f)) <= 24;
      n += near;
    }
  return n;
}

struct Entry {
  int  code;    // the menu command
  int  screen;  // the screen it opens
  bool built;   // with its content (else the one line)
};
const Entry ENTRIES[] = {
    {0, 991, true},     {608, 2, true},    {900, 3, true},    {902, 4, true},    {903, 5, true},
    {905, 6, true},     {906, 7, true},    {908, 8, true},    {909, 9, true},    {911, 10, true},
    {912, 11, true},    {913, 12, true},   {914, 13, true},   {916, 14, true},   {917, 15, true},
    {1200, 16, true},   {1201, 17, true},  {1202, 18, true},  {1204, 19, true},  {1800, 20, true},
    {1823, 21, true},   {1824, 22, true},
};
constexpr int ENTRY_COUNT = (int)std::size(ENTRIES);

enum Leave { BY_ESCAPE, BY_CLOSE_BOX, LEAVES };

// What the script saw, per entry and way of leaving.
struct Seen {
  int  screen     = -9;  // the screen the menu entry opened
  int  text       = -1;  // text pixels across its middle
  int  back_to    = -9;  // the screen after leaving
  bool left       = false;
};
Seen s_seen[ENTRY_COUNT][LEAVES];

// The script: from the flight, open entry e, wait two drawn frames, leave
// it, wait for the flight; then the next way of leaving, the next entry.
int s_entry = 0, s_leave = 0, s_phase = 0, s_at = 0;

void script() {
  const int f = sr::s_frame;
  if (f == 1) make_sure_of_land();
  if (f < 120 || s_entry >= ENTRY_COUNT) {
    if (s_entry >= ENTRY_COUNT && s_phase != 9) s_phase = 9, close_window();
    return;
  }
  const Entry& e = ENTRIES[s_entry];
  Seen&        s = s_seen[s_entry][s_leave];
  switch (s_phase) {
    case 0: {  // flying: the menu's title
      if (mnw.top_win != 0) return;
      int                bar  = -1;
      const item_struct* item = nullptr;
      if (!find_entry(e.code, &bar, &item)) {
        s_phase = 4;  // no such entry: recorded as never opened
        return;
      }
      click_at_window(menu[bar].menux1 + 5.0f, menu[bar].menuy1 + 5.0f);
      s_phase = 1, s_at = f;
      return;
    }
    case 1: {  // the menu is open: its item
      int                bar  = -1;
      const item_struct* item = nullptr;
      if (f < s_at + 2 || !find_entry(e.code, &bar, &item)) return;
      click_at_window(item->itemx1 + 20.0f, item->itemy1 + 4.0f);
      s_phase = 2, s_at = f;
      return;
    }
    case 2:  // the screen up and drawn twice: look, then leave it
      if (mnw.top_win == 0 && f > s_at + 30) {
        s_phase = 4;  // it never opened
        return;
      }
      if (mnw.top_win == 0 || f < s_at + 3) return;
      s.screen = mnw.top_win;
      s.text   = text_pixels_across_the_middle();
      if (e.code == 911 && s_leave == BY_ESCAPE)  // the sound screen, for a person to look at
        EXPECT_TRUE(test_write_build_png("screen_exits_sound.png", 1024, 768, test_read_frame(1024, 768)));
      if (e.code == 909 && s_leave == BY_ESCAPE) {  // the quick-flight screen with the aircraft in its box
        const std::vector<uint8_t> f = test_read_frame(1024, 768);
        EXPECT_TRUE(test_write_build_png("screen_exits_quick_flight.png", 1024, 768, f));
        // The box (667..957 by 166..428, rows bottom first) between its
        // captions: pixels off its own fill are the aircraft's.
        const uint8_t* fill = &f[((size_t)390 * 1024 + 672) * 4];
        int            ink  = 0;
        for (int y = 220; y < 390; y++)
          for (int x = 700; x < 930; x++) {
            const uint8_t* p = &f[((size_t)y * 1024 + (size_t)x) * 4];
            ink += std::abs(p[0] - fill[0]) + std::abs(p[1] - fill[1]) + std::abs(p[2] - fill[2]) > 60;
          }
        EXPECT_GT(ink, 300) << "the aircraft turning in the quick-flight box";
      }
      if (s_leave == BY_ESCAPE) press_key(VK_ESCAPE);
      else click_at_window(mnw.win_dx - 12.0f, mnw.win_dy - 10.0f);
      s_phase = 3, s_at = f;
      return;
    case 3:  // back where it came from?
      if (f < s_at + 3) return;
      s.back_to = mnw.top_win;
      s.left    = mnw.top_win != s.screen;
      if (!s.left && mnw.top_win != 0 && f < s_at + 30) return;
      s_phase = 4;
      return;
    default:  // the next way of leaving, the next entry, from the flight
      if (mnw.top_win != 0) {
        // A screen the script could not leave: the flight back by the
        // switcher, so that the next entry starts from it.
        MACIBM_startwind(0, "MACIBM_handleclick, close the window");
        return;
      }
      if (++s_leave == LEAVES) s_leave = 0, s_entry++;
      s_phase = 0;
      return;
  }
}

// The flight's world is drawn in the first frames alone: the
// menus take their clicks and the screens draw (settings screens are drawn
// on every frame) whatever the world behind them does, and nothing of the
// flight is read but which screen is up.
class ScreenExits : public sr::ScriptedProgramTest {
 protected:
  ScreenExits() { draw_every_ = 1 << 20; }
};

TEST_F(ScreenExits, EveryScreenLeavesByEscapeAndByItsCloseBoxBackToTheFlight) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true));
  for (auto& row : s_seen)
    for (Seen& s : row) s = Seen{};
  s_entry = s_leave = s_phase = s_at = 0;
  sr::s_script = script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  ASSERT_EQ(s_entry, ENTRY_COUNT) << "the script did not get through the entries";
  static const char* const LEAVE_NAMES[] = {"Escape", "the close box"};
  for (int i = 0; i < ENTRY_COUNT; i++)
    for (int l = 0; l < LEAVES; l++) {
      const Entry& e = ENTRIES[i];
      const Seen&  s = s_seen[i][l];
      SCOPED_TRACE("command " + std::to_string(e.code) + ", left by " + LEAVE_NAMES[l]);
      EXPECT_EQ(s.screen, e.screen) << "the entry opens its screen";
      EXPECT_EQ(s.back_to, 0) << "back to the flight";
      // The one line on a screen not built yet; a built screen draws its own
      // content there.
      if (!e.built) EXPECT_GT(s.text, 40) << "the line across the middle";
    }
}

}  // namespace screen_exits
