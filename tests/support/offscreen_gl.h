// offscreen_gl.h -- the drawing tests' one offscreen OpenGL set-up: the
// window with its context (SDL_VIDEODRIVER=offscreen), the capabilities
// probed as the start-up probes them, an empty texture manager, one window
// pixel a panel pixel and full alpha. The cases of a process share
// one context, put back to a new one's state between them
// (SYS_test_park_video, gl_state.h).
//   class MapGL : public OffscreenGL {
//     void SetUp() override {
//       test_reset_records();
//       ASSERT_NO_FATAL_FAILURE(open_gl(512, 512));
//       ...                                   // what this suite adds
//     }
//   };
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/hl_types.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "shell/EVENT.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

// Every capability flag the probe sets, cleared again.
inline void forget_gl_capabilities() {
  tex_clamp_avail = add_env_avail = dis_fog_avail = combine_avail = tex_comp_avail = 0;
  vbo_avail = pbuffer_avail = var_avail = vshader_avail = fshader_avail = 0;
}

// The texture manager empty: no slot, nothing bound, no image path known
// (a new context holds no texture).
inline void test_reset_textures() {
  tman.ref_dat.clear();
  tman.reset_bind();
  tex_hash.clear();
}

// The window procedure registered and an offscreen window of w x h made
// current, as the start-up leaves them (mnw.window and its size set); all
// gone afterwards, the context kept for the next window unless the case
// failed. 'proc' is the program's (IBM_handlewin) unless a test gives its
// own; window() is null when the window could not be made.
class OffscreenWindow {
public:
  explicit OffscreenWindow(int w = 1024, int h = 768, SysWindowProc proc = IBM_handlewin) {
    SYS_test_reset_input();
    registered_ = SYS_register_window_class("Kavrel", proc);
    window_     = SYS_create_window("Kavrel", w, h, 32);
    mnw.window    = window_;
    mnw.x_res_now = w;
    mnw.y_res_now = h;
  }
  ~OffscreenWindow() {
    // The window goes (its procedure still registered); the video system,
    // and the context put back to a new one's state, are kept for the next
    // case's window unless this case failed.
    SYS_test_park_video(!::testing::Test::HasFailure());
    SYS_unregister_window_class();
    SYS_test_reset_input();
    mnw.window = nullptr;
    forget_gl_capabilities();
  }
  OffscreenWindow(const OffscreenWindow&)            = delete;
  OffscreenWindow& operator=(const OffscreenWindow&) = delete;
  HWND__* window() const { return window_; }
  bool    registered() const { return registered_; }

private:
  HWND__* window_     = nullptr;
  bool    registered_ = false;
};

// The base of the drawing fixtures. SetUp and TearDown as given open and
// close a 1024 x 768 window; a fixture that sets up more calls open_gl (or
// its steps, in the order its drawing needs) and close_gl itself.
class OffscreenGL : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(open_gl(1024, 768)); }
  void TearDown() override { close_gl(); }

  // Every step below, in the start-up's order. A fatal failure when no
  // window could be made.
  void open_gl(int w, int h) {
    ASSERT_NO_FATAL_FAILURE(open_window(w, h));
    probe_gl();
    test_reset_textures();
    set_pix_specs(0);  // one window pixel a panel pixel
    ren.current_alpha = 1.0f;
  }
  // The window alone; a fatal failure when it could not be made.
  void open_window(int w, int h, SysWindowProc proc = IBM_handlewin) {
    win_ = std::make_unique<OffscreenWindow>(w, h, proc);
    ASSERT_NE(win_->window(), nullptr) << SYS_window_error();
  }
  // The capability flags, entry points and the default state the start-up's
  // probe leaves; its report goes to the error log when one is open.
  static void probe_gl() { OGL_probe_capabilities(); }
  // The textures forgotten, then the window (see OffscreenWindow).
  void close_gl() {
    test_reset_textures();
    win_.reset();
  }
  std::unique_ptr<OffscreenWindow> win_;
};
