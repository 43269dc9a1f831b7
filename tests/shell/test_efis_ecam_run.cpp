// The ECAM's page keys in the whole program: started in this process on an
// offscreen window in a fresh copy of the app folder, the trainer chosen,
// paused. The script places an ECAM display with its keys built in (266),
// a plain one (265), the five page keys (268 to 272) and an ECAM engine
// gauge (330) in free slots, and works the keys by injected clicks: each
// click selects its page, from the next frame the engine gauge draws
// nothing but on the engine page and the keys' frames follow. A click with
// a menu open closes the menu and goes on to the key under it (the menus'
// rule: the panel pass itself answers nothing while a menu is up, a case of
// the unit suite). What each slot drew is read from the overlay calls of
// the frames the script looks at.
// The shipped airliner's display and keys are clicked the same way in its
// panel's lower part, in a second run.
// ctest: one process (each test one program run checking a table).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/hl_types.h"
#include "panel/p_inline.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"

namespace efis_ecam_run {

namespace sr = scripted_run;

struct RunSlot {
  int   slot, type;
  float x, y;
};
constexpr RunSlot SLOTS[] = {{210, 266, 200, 620}, {211, 265, 480, 620}, {212, 268, 100, 480}, {213, 269, 140, 480},
                             {214, 270, 180, 480}, {215, 271, 220, 480}, {216, 272, 260, 480}, {217, 330, 700, 620}};
enum { ECAM_KEYS, ECAM, KEY_ENG, KEY_FUEL, KEY_FCON, KEY_HYD, KEY_FAIL, ENGINE_GAUGE };

// A click (down, then up two frames later) at (dx, dy) of slot i.
void click(int from, int i, float dx, float dy) {
  const float x = SLOTS[i].x + dx, y = SLOTS[i].y + dy;
  if (sr::s_frame == from) panel_mouse_at(SYS_IN_MOUSEMOVE, x, y), panel_mouse_at(SYS_IN_BUTTONDOWN, x, y);
  if (sr::s_frame == from + 2) panel_mouse_at(SYS_IN_BUTTONUP, x, y);
}

// The overlay calls of the frame being drawn, with the slot that made them.
struct Drawn {
  int slot, layer, frame;
};
std::vector<Drawn> s_drawn;
void note_overlay(const PanelOverlayCall& c) { s_drawn.push_back({ins_index, c.layer, c.frame}); }
// What slot i drew in the frame just finished: -1 nothing, else the frame
// of its last layer-0 overlay (the keys) or the count of its overlays.
int key_frame(int i) {
  int f = -1;
  for (const Drawn& d : s_drawn)
    if (d.slot == SLOTS[i].slot && d.layer == 0) f = d.frame;
  return f;
}
int overlays_of(int i) {
  int n = 0;
  for (const Drawn& d : s_drawn) n += d.slot == SLOTS[i].slot;
  return n;
}

// A look at one frame: the page, the engine gauge's overlays, the frames of
// the five keys.
struct Look {
  int page = -9, gauge = -1, keys[5] = {-9, -9, -9, -9, -9};
};
Look look() {
  Look l;
  l.page  = nav.mode_ecam;
  l.gauge = overlays_of(ENGINE_GAUGE);
  for (int k = 0; k < 5; ++k) l.keys[k] = key_frame(KEY_ENG + k);
  return l;
}
Look s_before, s_fuel, s_hyd, s_menu, s_eng;
int  s_menu_after = -9;

class EfisEcamRun : public sr::ScriptedProgramTest {};

TEST_F(EfisEcamRun, PageKeysSelectPagesFromTheNextFrame) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true));
  s_drawn.clear();
  sr::s_script = [] {
    const int f = sr::s_frame;
    // What the frame just swapped drew; the next frame's calls start anew.
    if (f == 19) s_before = look();
    if (f == 26) s_fuel = look();
    if (f == 36) s_hyd = look();
    if (f == 46) s_menu = look();
    if (f == 56) s_eng = look();
    s_drawn.clear();
    if (f == 2) mnw.paused = 1;
    if (f == 10) {
      for (const RunSlot& r : SLOTS) {
        veh[0].ins_type[r.slot] = r.type, veh[0].ins_size[r.slot] = 1.0f;
        veh[0].ins_x[r.slot] = r.x, veh[0].ins_y[r.slot] = r.y;
      }
      nav.mode_ecam = 0;
      PANEL_test_overlay_bind(note_overlay);
    }
    // The fuel key (its box -5..5 by -8..2 about the centre).
    click(20, KEY_FUEL, 0, -3);
    // The display's own hydraulics key: x 16..36 by -82..-62.
    click(30, ECAM_KEYS, 26, -72);
    // A menu open: the click on the failures key closes it and reaches the key.
    if (f == 39) mnw.menu_up = 0;
    click(40, KEY_FAIL, 0, -3);
    if (f == 45) s_menu_after = mnw.menu_up;
    click(50, KEY_ENG, 4, 1);  // near the box's upper right corner
    if (f > 57) PANEL_test_overlay_bind(nullptr), close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  PANEL_test_overlay_bind(nullptr);
  SYS_video_shutdown();
  const struct {
    const char* note;
    const Look& l;
    int         page;
    bool        gauge;
  } rows[] = {{"before any click: the engine page", s_before, 0, true},
              {"the fuel key", s_fuel, 1, false},
              {"the display's hydraulics key", s_hyd, 3, false},
              {"the failures key under an open menu", s_menu, 4, false},
              {"the engine key near its corner", s_eng, 0, true}};
  EXPECT_EQ(s_menu_after, -1) << "the click closed the menu";
  for (const auto& r : rows) {
    EXPECT_EQ(r.l.page, r.page) << r.note;
    if (r.gauge)
      EXPECT_GT(r.l.gauge, 0) << r.note << ": the engine gauge draws";
    else
      EXPECT_EQ(r.l.gauge, 0) << r.note << ": the engine gauge is blank";
    for (int k = 0; k < 5; ++k) EXPECT_EQ(r.l.keys[k], k == r.page ? 1 : 0) << r.note << ": key " << k;
  }
}

// The shipped airliner's ECAM display and page keys, in the panel's lower
// part: the Down arrow at frame 2, the clicks from SCROLL_FRAMES later (the
// scroll settled) at the slots' places as the load left them. Each key
// selects its page; the display's own hydraulics key too.
constexpr int SCROLL_FRAMES = 90;
constexpr int AIRLINER_ECAM = 118, AIRLINER_KEY_ENG = 119, AIRLINER_KEY_FUEL = 120, AIRLINER_KEY_FAIL = 123;
int s_placed[6] = {}, s_pages[4] = {-9, -9, -9, -9}, s_off_screen = 0;

// A click as the user makes it: on the window (the program would take a
// press beyond its edge as well, so that is checked here).
void airliner_click(int g, int from, int slot, float dx, float dy) {
  const float x = veh[0].ins_x[slot] + dx, y = veh[0].ins_y[slot] + dy;
  const float wy = (y - zoom.scroll_pix()) * mnw.xy_scale_coc;
  if (g == from && (wy < 0.0f || wy >= 768.0f)) ++s_off_screen;
  if (g == from) panel_mouse_at(SYS_IN_MOUSEMOVE, x, y), panel_mouse_at(SYS_IN_BUTTONDOWN, x, y);
  if (g == from + 2) panel_mouse_at(SYS_IN_BUTTONUP, x, y);
}

TEST_F(EfisEcamRun, AirlinersLowerPartKeysSelectPages) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, false));
  sr::s_script = [] {
    if (sr::s_frame == 2) mnw.paused = 1, press_key(VK_DOWN);
    const int g = sr::s_frame - SCROLL_FRAMES;
    if (g == 0) {
      for (int k = 0; k < 6; ++k) s_placed[k] = veh[0].ins_type[AIRLINER_ECAM + k];
      nav.mode_ecam = 0;
    }
    airliner_click(g, 10, AIRLINER_KEY_FUEL, 0, -3);
    if (g == 16) s_pages[0] = nav.mode_ecam;
    airliner_click(g, 20, AIRLINER_ECAM, 26, -72);  // the display's hydraulics key
    if (g == 26) s_pages[1] = nav.mode_ecam;
    airliner_click(g, 30, AIRLINER_KEY_FAIL, 0, -3);
    if (g == 36) s_pages[2] = nav.mode_ecam;
    airliner_click(g, 40, AIRLINER_KEY_ENG, 0, -3);
    if (g == 46) s_pages[3] = nav.mode_ecam;
    if (g > 47) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  const int placed[6] = {266, 268, 269, 270, 271, 272};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(s_placed[k], placed[k]) << "slot " << AIRLINER_ECAM + k;
  EXPECT_EQ(s_off_screen, 0) << "clicks beyond the window: the lower part not scrolled in";
  const struct {
    const char* note;
    int         page;
  } rows[] = {{"the fuel key", 1}, {"the display's hydraulics key", 3}, {"the failures key", 4}, {"the engine key", 0}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s_pages[i], rows[i].page) << rows[i].note;
}

}  // namespace efis_ecam_run
