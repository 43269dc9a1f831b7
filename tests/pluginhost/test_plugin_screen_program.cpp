// test_plugin_screen_program.cpp -- the program with the display probe
// drawing, taking the mouse and a key, and holding a menu, run whole in
// this process with the trainer paused at KSBD and the GPS output on a pty:
// the probe clears the frame before the sky and keeps the world off it, its
// window is painted with the interface fonts' text over the panel, a click
// in the window never reaches the knob beneath, a drag released over the
// menu bar ends at the bar's lower edge, its hot key on the pause key keeps
// the simulator from pausing, the Plugins menu leads to its items (ticks
// and handler), and it stops while the serial port is still open.
// ctest: one process per test

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../devices/serial_test_support.h"
#include "../plugins/plugin_program.h"
#include "../plugins/probe_plugin.h"
#include "core/hl_types.h"
#include "pluginmgr/VREKDisplay.h"
#include "pluginmgr/VREKMenus.h"
#include "platform/sys_input.h"
#include "render/zoom.h"
#include "shell/MENUS.h"
#include "support/picture_support.h"

namespace sr = scripted_run;

namespace screen_run {

// The lines of "Error.out" that start with 'prefix', without it.
std::vector<std::string> ProbeLines(const std::string& log, const std::string& prefix) {
  std::vector<std::string> out;
  size_t                   at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    at = end + 1;
  }
  return out;
}

// The probe's window 0: the lower part of the screen, over the panel
// (screen units, y up).
constexpr int kWinL = 0, kWinT = 380, kWinR = 1024, kWinB = 0;

// A block of a frame read bottom row first, x0..x0+w, y0..y0+h (y up),
// magnified 'zoom' times, as a picture for a person to look at.
void write_zoomed(const std::string& name, const std::vector<uint8_t>& fr, int x0, int y0, int w, int h, int zoom) {
  Canvas c(w * zoom, h * zoom, 0);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint8_t* p = &fr[((size_t)(y0 + y) * 1024 + x0 + x) * 4];
      for (int dy = 0; dy < zoom; dy++)
        for (int dx = 0; dx < zoom; dx++) c.set(x * zoom + dx, (h - 1 - y) * zoom + dy, p[0], p[1], p[2]);
    }
  EXPECT_TRUE(c.write(name));
}

// What the script saw, read by the test once the run has ended.
struct Seen {
  std::vector<uint8_t> frame;  // the frame of the window and the cleared sky
  std::vector<uint8_t> menu;   // the frame with the probe's submenu open
  int                  pause_key = 0;
  int32_t              paused_before = -1, paused_after = -1;
  float                baro0 = NAN, baro_covered = NAN, baro_uncovered = NAN;
  float                knob_x = 0, knob_y = 0;  // the knob's window pixel, y down
  float                extra_ty = -1;
  int                  plugins_menu = -1, probe_menu = -1;
  std::vector<int>     item_y;                  // the probe menu's items' rows (interface y)
  int                  item_x = 0;
};
Seen* s_seen = nullptr;

// The trainer's altimeter baro knob (slot 3), its upper-right half: a click
// there raises the setting 0.005 in (shell.SixPackRun).
float baro_knob_x() { return veh[0].ins_x[3] + -47.0f * veh[0].ins_size[3]; }
float baro_knob_y() { return veh[0].ins_y[3] + -52.0f * veh[0].ins_size[3]; }

void knob_mouse(int kind) { panel_mouse_at(kind, baro_knob_x(), baro_knob_y()); }

void mouse(int kind, int x, int y) {
  SysInput in;
  in.kind = kind;
  in.x    = x;
  in.y    = y;
  SYS_inject_input(in);
}

// The test, for its messages to the probe.
const PluginProgramTest* s_test = nullptr;

void script() {
  Seen&     s = *s_seen;
  const int f = sr::s_frame;
  if (f == 2) mnw.paused = 1;
  // The frame: the probe's clear and its window, read before the swap.
  if (f == 10) {
    test_read_frame_into(s.frame, 1024, 768);
    s.extra_ty = mnw.extra_ty;
  }
  // The pause key, which the probe's hot key takes.
  if (f == 12) {
    s.pause_key     = (unsigned char)mnw.key[0];
    s.paused_before = mnw.paused;
    press_slot_key(0);
  }
  if (f == 16) s.paused_after = mnw.paused;
  // A click on the baro knob, in the window.
  if (f == 18) {
    s.baro0  = nav.baro_setting_HG[0];
    s.knob_x = (baro_knob_x() + mnw.extra_sx) * mnw.xy_scale_coc;
    s.knob_y = 768 - (baro_knob_y() - zoom.scroll_pix()) * mnw.xy_scale_coc;
    knob_mouse(SYS_IN_MOUSEMOVE);
    knob_mouse(SYS_IN_BUTTONDOWN);
  }
  if (f == 20) knob_mouse(SYS_IN_BUTTONUP);
  if (f == 24) s.baro_covered = nav.baro_setting_HG[0];
  // A drag from the window released over the menu bar.
  if (f == 26) mouse(SYS_IN_MOUSEMOVE, 600, 600), mouse(SYS_IN_BUTTONDOWN, 600, 600);
  if (f == 28) mouse(SYS_IN_MOUSEMOVE, 620, 3);
  if (f == 30) mouse(SYS_IN_BUTTONUP, 620, 3);
  // The window hidden, the same click reaches the knob.
  if (f == 32) s_test->send_to_plugin("kavrel.test.probe", kProbeWindowMessage + kProbeHide, nullptr);
  if (f == 34) knob_mouse(SYS_IN_MOUSEMOVE), knob_mouse(SYS_IN_BUTTONDOWN);
  if (f == 36) knob_mouse(SYS_IN_BUTTONUP);
  if (f == 40) s.baro_uncovered = nav.baro_setting_HG[0];
  // The Plugins menu, the probe's submenu, its second item.
  if (f == 42) {
    for (int i = 0; i < (int)menu.size(); i++) {
      if (menu[i].menu_prnt == -1 && menu[i].menu_name == "Plugins") s.plugins_menu = i;
    }
    for (int i = 0; i < (int)menu.size(); i++)
      if (s.plugins_menu >= 0 && menu[i].menu_prnt == s.plugins_menu && menu[i].menu_name == "probe") s.probe_menu = i;
    if (s.plugins_menu >= 0) {
      const menu_struct& m = menu[s.plugins_menu];
      click_at_window((m.menux1 + m.menux2) / 2.0f, (m.menuy1 + m.menuy2) / 2.0f);
    }
  }
  if (f == 44 && s.probe_menu >= 0) {
    const menu_struct& m = menu[s.probe_menu];
    click_at_window((m.menux1 + m.menux2) / 2.0f, (m.menuy1 + m.menuy2) / 2.0f);
  }
  if (f == 46 && s.probe_menu >= 0) {
    for (const item_struct& it : menu[s.probe_menu].item) s.item_y.push_back((it.itemy1 + it.itemy2) / 2);
    if (!menu[s.probe_menu].item.empty()) s.item_x = menu[s.probe_menu].item[0].itemx1;
    // The pointer off the items: no highlight over the ticks.
    mouse(SYS_IN_MOUSEMOVE, 1000, 700);
  }
  if (f == 48) test_read_frame_into(s.menu, 1024, 768);
  if (f == 49 && s.probe_menu >= 0 && menu[s.probe_menu].item.size() > 1) {
    const item_struct& it = menu[s.probe_menu].item[1];
    click_at_window((it.itemx1 + it.itemx2) / 2.0f, (it.itemy1 + it.itemy2) / 2.0f);
  }
  // Past a second the serial port has opened; nothing more is read from the
  // frames, which run undrawn.
  sr::s_draw_every = f < 50 ? 1 : 1 << 20;
  if (f >= 90) close_window();
}

}  // namespace screen_run

namespace {
using namespace screen_run;

class PluginScreenProgram : public PluginProgramTest {};

TEST_F(PluginScreenProgram, ProbeDrawsTakesTheMouseAndKeysMenusAndStopsBeforeThePorts) {
  serial_test::PtyPeer nmea;
  ASSERT_TRUE(nmea.ok());
  std::ofstream(app_.file("Resources/Preferences/Kavrel 8 Devices.txt")) << "COM1 " << nmea.path() << "\n";
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true, nullptr, 0, [] {
    mnw.eq_NMEA      = 1;
    net.ser_com_NMEA = 0;  // COM1
  }));
  add_plugins({{"probe.tvk", "probe.tvk"}});
  char cfg[512];
  std::snprintf(cfg, sizeof cfg,
                "clear 0 255 0\nwindow %d %d %d %d 1 1\npaint 255 0 255\ntext\nhotkey 80 %d\nsubmenu 3\n"
                "check 0 %d\ncheck 1 %d\nportheld %s\n",
                kWinL, kWinT, kWinR, kWinB, VREK_KEY_DOWN, VREK_MENU_CHECKED, VREK_MENU_UNCHECKED, nmea.path().c_str());
  add_plugin_file("probe.cfg", cfg);
  s_test = this;
  Seen seen;
  s_seen       = &seen;
  sr::s_script = script;
  EXPECT_EQ(run(), 0);
  s_seen = nullptr;
  const std::string log = error_log();
  const std::vector<std::string> calls = ProbeLines(log, "probe: ");

  ASSERT_EQ(seen.frame.size(), 1024u * 768u * 4u);
  test_write_build_png("plugin_screen_frame.png", 1024, 768, seen.frame);
  ASSERT_EQ(seen.menu.size(), 1024u * 768u * 4u);
  test_write_build_png("plugin_screen_menu.png", 1024, 768, seen.menu);
  write_zoomed("plugin_screen_text.png", seen.frame, 0, 260, 200, 125, 4);
  if (seen.item_x > 0 && !seen.item_y.empty())
    write_zoomed("plugin_screen_ticks.png", seen.menu, seen.item_x, seen.item_y.back() - 10, 120, 45, 6);
  auto px = [](const std::vector<uint8_t>& fr, int x, int y) { return &fr[((size_t)y * 1024 + x) * 4]; };

  // The sky, cleared green and kept.
  {
    const uint8_t* p = px(seen.frame, 512, 600);
    EXPECT_TRUE(p[0] < 20 && p[1] > 235 && p[2] < 20) << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  }
  // The window, magenta, with its text.
  {
    const uint8_t* p = px(seen.frame, 900, 30);
    EXPECT_TRUE(p[0] > 235 && p[1] < 20 && p[2] > 235) << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  }
  auto white = [&](int x, int y) {
    const uint8_t* p = px(seen.frame, x, y);
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  };
  // Fonts 0 to 3 draw with the interface's mono font 101, 4 with the wider
  // 102: the same letters, 4's spread out. The numbers' point shares the
  // cell edge of the digit after it in 101 (it reads as no glyph there).
  auto last_ink = [&](int y) {
    int last = -1;
    for (int x = kWinL; x < kWinL + 140; x++)
      for (int r = -2; r <= 6; r++)
        if (white(x, y + r)) last = x;
    return last;
  };
  for (int font = 0; font <= 4; font++) {
    const int         y      = kWinT - 20 - 20 * font;
    const std::string text   = test_read_mono_text(kWinL + 10, kWinL + 140, y, "FONT01234", white);
    const std::string number = test_read_mono_text(kWinL + 150, kWinL + 300, y, "0123456789.", white);
    EXPECT_EQ(text, "FONT" + std::to_string(font)) << "font " << font;
    EXPECT_EQ(number, font == 4 ? "012.5" : "012?5") << "font " << font;
  }
  EXPECT_NEAR(last_ink(kWinT - 40), last_ink(kWinT - 20), 2) << "fonts 0 and 1 alike";
  // Six glyphs at 10 units against 6 would end 24 further; at least 15.
  EXPECT_GT(last_ink(kWinT - 100), last_ink(kWinT - 20) + 15) << "font 4 is the wider one";

  // The hot key on the pause key: the probe heard it, the simulator did not.
  EXPECT_EQ(seen.pause_key, 'p');
  EXPECT_EQ(seen.paused_before, 1);
  EXPECT_EQ(seen.paused_after, 1) << "the pause key stopped by the hot key";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "hotkey 0"), 1) << log;

  // The click on the knob inside the window stays with the window; the
  // same click with the window hidden turns the knob.
  EXPECT_GE(seen.knob_y, 768 - kWinT);  // the knob's pixel lies in the window
  EXPECT_FLOAT_EQ(seen.baro_covered, seen.baro0);
  EXPECT_NEAR(seen.baro_uncovered - seen.baro0, 0.005f, 1e-4f);
  char down[64];
  std::snprintf(down, sizeof down, "window 0 mouse %d %d status %d", (int)std::lround(seen.knob_x),
                768 - (int)std::lround(seen.knob_y), VREK_MOUSE_DOWN);
  EXPECT_NE(std::find(calls.begin(), calls.end(), down), calls.end()) << down << "\n" << log;

  // The drag released over the menu bar ends at the bar's lower edge.
  ASSERT_EQ(seen.extra_ty, 0.0f);
  std::string release;
  for (const std::string& c : calls)
    if (c.find(" status 3") != std::string::npos) release = c;
  char up[64];
  std::snprintf(up, sizeof up, "window 0 mouse 620 %d status %d", (int)seen.extra_ty + 750, VREK_MOUSE_UP);
  EXPECT_EQ(release, up) << log;

  // Plugins, the probe's submenu, its second item: the handler with the
  // menu's and the item's refcons.
  EXPECT_GE(seen.plugins_menu, 0);
  EXPECT_GE(seen.probe_menu, 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "menu 7 item 101"), 1) << log;
  // The ticks: item 0 checked, item 1 an empty box, item 2 none. The cell
  // left of each label against item 2's plain one.
  ASSERT_EQ(seen.item_y.size(), 3u);
  auto cell_diff = [&](int k) {
    int n = 0;
    for (int dy = -5; dy <= 5; dy++)
      for (int dx = 3; dx <= 13; dx++) {
        const uint8_t* a = px(seen.menu, seen.item_x + dx, seen.item_y[k] + dy);
        const uint8_t* b = px(seen.menu, seen.item_x + dx, seen.item_y[2] + dy);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) n++;
      }
    return n;
  };
  auto green_ink = [&](int k) {
    int n = 0;
    for (int dy = -5; dy <= 5; dy++)
      for (int dx = 3; dx <= 13; dx++) {
        const uint8_t* a = px(seen.menu, seen.item_x + dx, seen.item_y[k] + dy);
        if (a[1] > a[0] + 40 && a[1] > a[2] + 40) n++;
      }
    return n;
  };
  EXPECT_GT(cell_diff(1), 20) << "item 1's box";
  EXPECT_GT(cell_diff(0), 20) << "item 0's box";
  EXPECT_GT(green_ink(0), 4) << "the tick";
  EXPECT_EQ(green_ink(1), 0);

  // The plug-in stopped while the GPS output still held its port; the
  // port is free after the run.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "stop port held 1"), 1) << log;
  const int fd = open(nmea.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "the port closed with the run";
  close(fd);
}

}  // namespace
