// modal_test_support.h -- driving the modal screens (the file dialog, the
// about screen) through input: an offscreen window, a clock that advances
// 0.02 s a frame, and a script called in every frame the screen runs,
// which injects mouse and key events in window units.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/hl_types.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell_test_support.h"

class ModalRun : public OffscreenGL {
protected:

  void SetUp() override {
    mnw              = {};
    mnw.prd_FM       = 0.02f;
    mnw.prd_UI       = 0.02f;
    mnw.xy_scale_now = 1.0f;
    mnw.menu_up      = -1;
    ren.current_alpha = 1.0f;
    no_network_peers();  // a peer left by another test would be sent every frame
    g_done = 0;          // a program run closed before this test would end the screen at its first frame
    fresh_input();
    test_clock_now() = 0.0;
    EVENT_test_reset();
    EVENT_test_set_clock(test_clock);
    ASSERT_NO_FATAL_FAILURE(open_window(1024, 768));
    // The capabilities as start-up probes them before any screen: without
    // its texture units the texture manager binds nothing, and the screen's
    // background picture lands in the default texture, which no reset takes
    // back (the next case would get a context of its own).
    probe_gl();
    current() = this;
    frame_    = 0;
    gave_up_  = false;
    EVENT_test_set_before_swap(&ModalRun::before_swap);
  }
  void TearDown() override {
    EVENT_test_set_before_swap(nullptr);
    EVENT_test_set_clock(nullptr);
    EVENT_test_reset();  // this clock's frame times, pulses and periods are no next run's
    current() = nullptr;
    win_.reset();
  }

  // The script: called with the frame number (1, 2, ...) once per frame,
  // after the frame's input was handled and before its buffers swap.
  std::function<void(int)> script;
  int                      frame_      = 0;
  int                      frame_limit = 400;    // frames a screen may run before the test closes it
  bool                     gave_up_    = false;  // the screen ran past frame_limit and was closed

  // The input of a frame that has seen nothing yet: what a screen started
  // afresh finds (a Return or click of an earlier run must not carry over).
  static void fresh_input() {
    return_hit        = 0;
    mnw.mouse_clicked = 0;
    mnw.key_hit       = 0;
  }

  // Window units (origin at the current screen's lower left, y up) to
  // window pixels.
  static int px(float wx) { return (int)((wx + mnw.win_x) * mnw.xy_scale_now); }
  static int py(float wy) { return (int)(mnw.y_res_now - (wy + mnw.win_y) * mnw.xy_scale_now); }

  static void move_to(float wx, float wy) {
    SysInput in;
    in.kind = SYS_IN_MOUSEMOVE;
    in.x    = px(wx);
    in.y    = py(wy);
    SYS_inject_input(in);
  }
  static void click_at(float wx, float wy) {
    move_to(wx, wy);
    SysInput in;
    in.kind = SYS_IN_BUTTONDOWN;
    in.x    = px(wx);
    in.y    = py(wy);
    SYS_inject_input(in);
    in.kind = SYS_IN_BUTTONUP;
    SYS_inject_input(in);
  }
  static void press_key(int vk) {
    SysInput in;
    in.kind = SYS_IN_KEYDOWN;
    in.vk   = vk;
    SYS_inject_input(in);
    in.kind = SYS_IN_KEYUP;
    SYS_inject_input(in);
  }

private:
  static ModalRun*& current() {
    static ModalRun* p = nullptr;
    return p;
  }
  static void before_swap() {
    ModalRun* t = current();
    if (!t) return;
    ++t->frame_;
    test_clock_now() += 0.02;
    if (t->script) t->script(t->frame_);
    if (t->frame_ > t->frame_limit && !t->gave_up_) {
      t->gave_up_ = true;
      MACIBM_startwind(0, "test frame limit");
    }
  }
};
