// joy_test_support.h -- virtual controllers attached before the controller
// module starts, and the records it reads reset for each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "devices/Hl_JOY.h"
#include "platform/sys_joystick.h"
#include "platform/sys_test_seams.h"

namespace joy_test {

constexpr int AXIS_MIN = -32768, AXIS_MAX = 32767;

// The records the controller step and the button commands touch; a
// window's test keeps the mnw its frames set up and clears only the
// controller fields.
inline void reset_records(bool keep_window = false) {
  if (keep_window) {
    std::fill(std::begin(mnw.joy_AXIS_use), std::end(mnw.joy_AXIS_use), 0);
    std::fill(std::begin(mnw.joy_rev_axis), std::end(mnw.joy_rev_axis), 0);
    std::fill(std::begin(mnw.joy_BUTN_use), std::end(mnw.joy_BUTN_use), 0);
    std::fill(std::begin(mnw.lo_raw_dat), std::end(mnw.lo_raw_dat), 0.0f);
    std::fill(std::begin(mnw.hi_raw_dat), std::end(mnw.hi_raw_dat), 0.0f);
    mnw.has_joy = mnw.mouse_is_joy = mnw.eq_pfc_yoke = mnw.eq_ped_nobrk = mnw.eq_ped_wibrk = 0;
  } else {
    mnw = {};
    mnw.x_res_now = 1024, mnw.y_res_now = 768;
    mnw.prd_FM = 0.02f;
  }
  if (!keep_window) ren = {};
  stg = {};
  net = {};
  nav = {};
  set_unit_factors();
  clear_acf(0);
  clear_flt(0);
  ren.wpn_to_track = -1;
  ren.view_type_act = 1519;  // an outside view: mouse flying centres on the window
  JOY_test_reset();
}

// Attaches the devices, then starts the module on them (it looks for
// devices only at start).
class JoyRun : public ::testing::Test {
protected:
  void TearDown() override { JOY_close(); }
  // One device per entry: axes, hats, buttons. Returns their handles.
  std::vector<int> start(const std::vector<std::array<int, 3>>& devices) {
    reset_records();
    std::vector<int> handles;
    for (const auto& d : devices) {
      const int h = SYS_test_joy_attach(d[0], d[1], d[2]);
      EXPECT_GE(h, 0) << "virtual controller";
      handles.push_back(h);
    }
    JOY_init();
    return handles;
  }
  // One controller step.
  static void step() { JOY_get(); }
};

}  // namespace joy_test
