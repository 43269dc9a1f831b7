// panel_test_support.h -- what the panel's tests share: an offscreen window
// with the panel's records fresh, an empty panel, and a recorder of the
// stand-in drawers' calls with the instrument context each call saw.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "panel/hl_least_panel.h"
#include "platform/sys_input.h"
#include "platform/sys_window.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_tables.h"
#include "shell/texman.h"
#include "support/instrument_context.h"
#include "support/offscreen_gl.h"
#include "support/picture_support.h"
#include "shell/shell_test_support.h"
#include "support/test_support.h"

// One drawer call with the context it ran in.
struct SeenCall {
  std::string name;
  int         type, slot, a, b;
  float       value;
  int         esys, avio, ac;
  int         over[4];
  float       win_x, win_y, size;
};
inline std::vector<SeenCall>& seen_calls() {
  static std::vector<SeenCall> calls;
  return calls;
}
inline void record_drawer(const PanelDrawerCall& c) {
  seen_calls().push_back({c.name, c.type, c.slot, c.a, c.b, c.value, ins_esys, ins_avio, ins_ac,
                          {ins_over_0_start, ins_over_1_start, ins_over_2_start, ins_over_3_start},
                          mnw.win_x, mnw.win_y, ins_size});
}

// An opaque white RGBA image of w x h texels in texture slot 'slot'.
inline void load_white_image(int slot, int w, int h) {
  scratch_dx = w;
  scratch_dy = h;
  std::memset(scratch_array, 255, (size_t)w * h * 4);
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA, "scratch_array-white-" + std::to_string(slot));
}
// An opaque image whose texel (x, y), y from the bottom, is colour(x, y)
// (0xRRGGBB), in texture slot 'slot' without filtering between texels.
// The texture manager uploads the buffer as it stands, rows of the padded
// (power-of-two) width, row 0 the image's bottom: composed so here.
template <class F> void load_image(int slot, int w, int h, F colour) {
  scratch_dx = w;
  scratch_dy = h;
  int tot_w = 1, tot_h = 1;
  while (tot_w < w) tot_w *= 2;
  while (tot_h < h) tot_h *= 2;
  std::memset(scratch_array, 0, (size_t)tot_w * tot_h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned c = colour(x, y);
      uint8_t*       p = scratch_array + ((size_t)y * tot_w + x) * 4;
      p[0] = (uint8_t)(c >> 16), p[1] = (uint8_t)(c >> 8), p[2] = (uint8_t)c, p[3] = 255;
    }
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES,
                    "scratch_array-image-" + std::to_string(slot));
}
// A see-through w x h image in texture slot 'slot': it sizes its layer and
// covers nothing.
inline void load_clear(int slot, int w, int h) {
  scratch_dx = w;
  scratch_dy = h;
  std::memset(scratch_array, 0, (size_t)w * h * 4);
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA,
                    "scratch_array-clear-" + std::to_string(slot) + "-" + std::to_string(w) + "x" + std::to_string(h));
}
// The instrument context of slot 'slot' as the pass sets it, day layers.
inline void context_for(int slot, int type, float size, float win_x, float win_y) {
  set_instrument_context(slot, type, size);
  mnw.win_x = win_x;
  mnw.win_y = win_y;
}
// The pointer moved to canvas point (x, y), with 'click' the left button
// pressed and let go there: injected as the window system's events (pixels
// from the top left, scale 1) and pumped through the program's window
// procedure as a frame takes them at its start, last frame's click and lift
// cleared first. The procedure reads the pointer against no instrument.
inline void mouse_event_at(int x, int y, bool click) {
  mnw.mouse_clicked = mnw.mouse_lifted = 0;
  const float win_x = mnw.win_x, win_y = mnw.win_y;
  mnw.win_x = mnw.win_y = 0.0f;
  SysInput in;
  in.kind = SYS_IN_MOUSEMOVE, in.x = x, in.y = (int)mnw.y_res_now - y;
  SYS_inject_input(in);
  if (click) {
    in.kind = SYS_IN_BUTTONDOWN;
    SYS_inject_input(in);
    in.kind = SYS_IN_BUTTONUP;
    SYS_inject_input(in);
  }
  SYS_pump_messages();
  mnw.win_x = win_x, mnw.win_y = win_y;
}

// The radio heads' test tuning: every receiver powered, the navigation
// receivers on 111.70 and the communication ones on 121.00 (standby the
// same), the two beacon receivers (third and fourth) on 210 kHz, squawk
// 1200 in transponder mode 1, the DME heads showing NAV1's speed and time.
inline void tune_test_radios() {
  for (int i = 0; i < 6; i++) {
    nav.Nfreq[i] = nav.NfreqSTDBY[i] = 11170;
    nav.Cfreq[i] = nav.CfreqSTDBY[i] = 12100;
    nav.nav_power[i] = nav.com_power[i] = 1;
  }
  nav.Nfreq[2] = nav.NfreqSTDBY[2] = nav.Nfreq[3] = nav.NfreqSTDBY[3] = 210;
  nav.transponder = 1200;
  nav.DME_mode    = 2;
  nav.DME_01      = 0;
  stg.tran_mode   = 1;
}

// The pointer of one pass at (dx, dy) from a slot's centre, far away by
// default, and the left button's state: clicked this frame, held down
// (dragging), and the drag's delay running.
struct PanelMouse {
  float dx = 1000.0f, dy = 1000.0f;
  int   clicked = 0, held = 0, delayed = 0;
};
// The pointer records as the frame leaves them for mouse state 'm' about
// the slot centre (cx, cy), window pixels.
inline void set_panel_mouse(const PanelMouse& m, float cx, float cy) {
  mnw.mx             = cx + m.dx;
  mnw.my             = cy + m.dy;
  mnw.mouse_clicked  = m.clicked;
  mnw.now_dragging   = m.held;
  mnw.delay_dragging = m.delayed;
}

// The colour 0xRRGGBB of window pixel (x, y) of the back buffer.
inline unsigned pixel_at(int x, int y) {
  const TestPixel p = test_read_pixel(x, y);
  return (unsigned)p.rgba[0] << 16 | (unsigned)p.rgba[1] << 8 | p.rgba[2];
}

class PanelGL : public OffscreenGL {
protected:
  void SetUp() override {
    test_reset_records();
    ASSERT_NO_FATAL_FAILURE(open_gl(1024, 768));
    ren.wpn_to_track  = -1;
    ren.view_type_act = 1500;
    mnw.menu_up       = -1;
    mnw.xy_scale_coc  = 1.0f;
    mnw.xy_scale_now  = 1.0f;
    mnw.prd_FM        = 0.02f;
    mnw.tex_res       = 5;
    // Records the global reset leaves alone.
    zoom.Pscroll_pix           = 0.0f;
    zoom.Pact_lookdown         = 0.0f;
    skyc.cockpit_lites_on_priv = 0;
    mnw.x2_pix        = 1024.0f;
    mnw.y2_pix        = 768.0f;
    mnw.extra_sx      = 0.0f;
    mnw.extra_ty      = 0.0f;
    veh[0].cockpit_M_inn = veh[0].cockpit_M_out = -1;
    for (int s = 0; s < VEH_INS; ++s) {
      veh[0].ins_type[s] = -1;
      veh[0].ins_size[s] = 1.0f;
    }
    is_3dc = 0;
    // The 2-D drawing state the frame leaves for the panel, white tints.
    set_unit_factors();
    init_lookup_tables();
    init_palette();
    r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
    OGL_assigncolor(43, 1.0f, 1.0f, 1.0f);
    num_units = 1;
    glEnable(GL_TEXTURE_2D);
    OGL_setstate(1, 1, 3, 4, 9, 11);
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    seen_calls().clear();
    PANEL_test_record_bind(record_drawer);
  }
  void TearDown() override {
    PANEL_test_record_bind(nullptr);
    close_gl();
    test_reset_records();
  }
  // Places type 'type' in slot 'slot' at (x, y) with scale 'size'.
  static void place(int slot, int type, float x = 0.0f, float y = 0.0f, float size = 1.0f) {
    veh[0].ins_type[slot] = type;
    veh[0].ins_x[slot]    = x;
    veh[0].ins_y[slot]    = y;
    veh[0].ins_size[slot] = size;
  }
  static std::vector<SeenCall> calls_named(const std::string& name) {
    std::vector<SeenCall> out;
    for (const SeenCall& c : seen_calls())
      if (c.name == name) out.push_back(c);
    return out;
  }
};

// The panel with the generated instrument art: the app folder's bitmaps as
// the image folder (restored afterwards) and the tape specs read.
// load_overlay_art loads the lit layers of one instrument's art.
class PanelArtGL : public PanelGL {
protected:
  void SetUp() override {
    PanelGL::SetUp();
    if (HasFatalFailure()) return;
    app_ = test_app_folder();
    if (app_.empty()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR) with the generated instrument art");
    saved_bmp_ = bmp_path, saved_app_ = app_path;
    app_path   = app_;
    bmp_path   = app_ + "Resources/bitmaps/";
    init_tapes_specs();
  }
  void TearDown() override {
    if (!app_.empty()) bmp_path = saved_bmp_, app_path = saved_app_;
    PanelGL::TearDown();
  }
  // Whether the art is there to draw with (false: skipped or failed).
  bool art_ready() const { return !app_.empty() && !HasFatalFailure() && !IsSkipped(); }
  // The name of type 'type''s art under the image folder, less "-N.png".
  static std::string overlay_stem(int type) {
    std::string stem = ins_path[type].substr(0, ins_path[type].size() - 4);
    for (char& c : stem)
      if (c == ':') c = '/';
    return stem;
  }
  // The art of type 'type' ("<stem>-1.png" .. "-4.png", those the panel
  // tool made) loaded as slot 'slot''s four lit layers.
  static void load_overlay_art(int slot, int type) {
    const std::string stem = overlay_stem(type);
    for (int L = 0; L < 4; ++L) {
      const std::string f = stem + "-" + std::to_string(L + 1) + ".png";
      if (std::filesystem::exists(bmp_path + f)) {
        ASSERT_TRUE(
            tman.load_texture(1, TEX_LOAD_TEXTURE, 647 + 300 * L + slot, TEX_FORMAT_RGBA | TEX_CLAMP | TEX_FULL_RES, f))
            << f;
      }
    }
  }
  std::string app_, saved_bmp_, saved_app_;
};

// Heap allocations made by three calls of 'frame' after twenty to warm up
// (the help line takes its text, the GL driver compiles its drawing states),
// each warm-up call ending its frame as the swap does.
template <class Frame>
int64_t allocations_after_warmup(Frame frame) {
  for (int i = 0; i < 20; ++i) frame(), glFinish();
  const int64_t before = test_alloc_count();
  for (int i = 0; i < 3; ++i) frame();
  const int64_t after = test_alloc_count();
  glFinish();
  return after - before;
}
