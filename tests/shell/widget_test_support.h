// widget_test_support.h -- whole frames on an offscreen window with a test
// screen drawn in them, and injected mouse and key input placed in the
// current screen's window coordinates.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_veh.h"
#include "platform/sys_input.h"
#include "shell/EVENT.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "shell/hl_mnw.h"
#include "shell/hl_tables.h"
#include "shell/texman.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

// The screen drawn in each frame, just before the buffer swap: after the
// frame has taken this frame's input, as a screen function would see it.
// The interface as the program draws it: unit factors, tables, palette and
// gamma, the interface image loaded afresh (an earlier window's textures are
// gone with its context), its colours and the English texts; the 2-D
// drawing then counts as ready.
inline void widget_test_load_interface() {
  ren.current_alpha = 1.0f;
  set_unit_factors();
  init_lookup_tables();
  init_palette();
  init_win_gamma();
  test_reset_textures();
  tman.load_texture(1, TEX_LOAD_TEXTURE, 329, TEX_FORMAT_RGBA, "interface.png");
  palette_from_interface();
  mnw.lang = 0;
  MACIBM_setupforlang(0);
  g_OGL_inited = 1;
}

inline std::function<void()>& widget_screen() {
  static std::function<void()> f;
  return f;
}
inline void widget_run_screen() {
  if (widget_screen()) widget_screen()();
}

// The whole 1024 x 768 screen read back: RGBA, rows bottom first.
inline std::vector<uint8_t> screen_read() { return test_read_frame(1024, 768); }
// The same into 'px', keeping its storage: for a shot taken frame after frame.
inline void screen_read_into(std::vector<uint8_t>& px) { test_read_frame_into(px, 1024, 768); }
// Written as the PNG 'name' in the build folder.
inline void screen_write_png(const std::string& name, const std::vector<uint8_t>& px) {
  test_write_build_png(name, 1024, 768, px);
}
// The pixel at window pixel (x, y), y counted from the bottom.
inline const uint8_t* screen_at(const std::vector<uint8_t>& px, int x, int y) {
  return &px[((size_t)y * 1024 + x) * 4];
}
// Text ink: every text colour of the interface has red and green above 120;
// no background, band or highlight has.
inline bool screen_ink(const std::vector<uint8_t>& px, int x, int y) {
  const uint8_t* p = screen_at(px, x, y);
  return p[0] > 120 && p[1] > 120;
}
// Pixels of text ink in x1..x2-1, y1..y2-1.
inline int screen_ink_in(const std::vector<uint8_t>& px, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y < y2; y++)
    for (int x = x1; x < x2; x++) n += screen_ink(px, x, y);
  return n;
}

class WidgetRun : public OffscreenGL {
protected:
  void SetUp() override {
    mnw               = {};
    mnw.prd_FM        = 0.02f;
    mnw.prd_UI        = 0.02f;
    mnw.xy_scale_now  = 1.0f;
    ren.current_alpha = 1.0f;
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;  // no panel lighting dims the interface
    stl.help_message.clear();
    C_s_input[0]      = 0;
    active_popup_code = select_popup_code = popup_menu_select = 0;
    return_hit        = 0;
    no_network_peers();
    test_alerts().clear();
    BTN_test_reset();
    test_clock_now() = 0.0;
    EVENT_test_reset();
    EVENT_test_set_clock(test_clock);
    EVENT_test_set_before_swap(widget_run_screen);
    if (!test_point_at_app_folder()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR): the frame loads the cloud images");
    ASSERT_NO_FATAL_FAILURE(open_window(1024, 768));
    // What start-up leaves: the probed capabilities and default state, the
    // canvas, the 1520 menus, no close asked for (a program run earlier in
    // the process ended on one, and a dialog would take it as its own).
    probe_gl();
    g_done = 0;
    set_pix_specs(0);
    MACIBM_clear_menus(1);
    widget_screen() = nullptr;
    mnw.top_win     = 5;  // a settings screen: 572 x 268, its window at 226, 250
    frame();
  }
  void TearDown() override {
    widget_screen() = nullptr;
    EVENT_test_set_before_swap(nullptr);
    EVENT_test_set_clock(nullptr);
    EVENT_test_reset();  // this clock's frame times, pulses and periods are no next run's
    win_.reset();
    test_forget_app_folder();
  }

  // One frame, 50 ms after the last, with 'screen' drawn in it.
  void frame(std::function<void()> screen = nullptr) {
    if (screen) widget_screen() = std::move(screen);
    test_clock_now() += 0.05;
    MACIBM_event_proc();
  }
  // Window pixels of a point in the current screen's window.
  static int px(float x) { return (int)((x + mnw.win_x) * mnw.xy_scale_now); }
  static int py(float y) { return (int)(mnw.y_res_now - (y + mnw.win_y) * mnw.xy_scale_now); }

  static void inject(int kind, float x, float y, int vk = 0) {
    SysInput in;
    in.kind = kind;
    in.x    = px(x);
    in.y    = py(y);
    in.vk   = vk;
    SYS_inject_input(in);
  }
  static void press(float x, float y) { inject(SYS_IN_BUTTONDOWN, x, y); }
  static void release(float x, float y) { inject(SYS_IN_BUTTONUP, x, y); }
  static void move(float x, float y) { inject(SYS_IN_MOUSEMOVE, x, y); }
  static void key(int vk) {
    SysInput in;
    in.kind = SYS_IN_KEYDOWN;
    in.vk   = vk;
    SYS_inject_input(in);
    in.kind = SYS_IN_KEYUP;
    SYS_inject_input(in);
  }
  // A press in one frame and the release in the next, the screen drawn in both.
  void click(float x, float y) {
    press(x, y);
    frame();
    release(x, y);
    frame();
  }

};

// A settings screen's fixture: fresh records, the resources of a copied app
// folder, the offscreen window with the interface images, and every aircraft
// slot cleared. A derived SetUp calls it first and returns when the case has
// failed or is skipped.
class ScreenFixture : public WidgetRun {
protected:
  void SetUp() override {
    test_reset_records();
    if (!app_.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
    set_resource_paths(app_.path().c_str());
    ren = {};
    WidgetRun::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    widget_test_load_interface();
    for (int p = 0; p < FLT_SLOT_COUNT; p++) clear_flt(p);
    clear_acf(0);
  }
  bool set_up_failed() const { return HasFatalFailure() || IsSkipped(); }
  AppFolder app_;
};
