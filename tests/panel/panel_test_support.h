// panel_test_support.h -- what the panel's tests share: an offscreen window
// with the panel's records fresh, an empty panel, and a recorder of the
// stand-in drawers' calls with the instrument context each call saw.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"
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
  tman.load_texture(1, -100, slot, 1, "scratch_array-white-" + std::to_string(slot));
}

class PanelGL : public ::testing::Test {
protected:
  void SetUp() override {
    test_reset_records();
    win_ = std::make_unique<OffscreenWindow>(1024, 768);
    ASSERT_NE(win_->window(), nullptr) << SYS_window_error();
    OGL_probe_capabilities();
    tman.ref_dat.clear();
    tman.reset_bind();
    set_pix_specs(0);
    ren.current_alpha = 1.0f;
    ren.wpn_to_track  = -1;
    ren.view_type_act = 1500;
    mnw.menu_up       = -1;
    mnw.xy_scale_coc  = 1.0f;
    mnw.xy_scale_now  = 1.0f;
    mnw.prd_FM        = 0.02f;
    veh[0].cockpit_M_inn = veh[0].cockpit_M_out = -1;
    for (int s = 0; s < VEH_INS; ++s) {
      veh[0].ins_type[s] = -1;
      veh[0].ins_size[s] = 1.0f;
    }
    is_3dc = 0;
    seen_calls().clear();
    PANEL_test_record_bind(record_drawer);
  }
  void TearDown() override {
    PANEL_test_record_bind(nullptr);
    tman.ref_dat.clear();
    tman.reset_bind();
    win_.reset();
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
  std::unique_ptr<OffscreenWindow> win_;
};
