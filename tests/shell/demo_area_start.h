// demo_area_start.h -- a start of the whole program in an app folder with
// the demo area's tiles, for the demo area's tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "flightmodel/quaternion.h"
#include "pluginhost/TolvPluginSeams.h"
#include "render/HLCamera.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

// Starts the program in 'app' (made with AppFolder::DEMO_TILES) and checks
// that the first region read the six generated tiles around KSBD, south to
// north, each row west to east, with no alert.
inline void start_with_demo_tiles(const AppFolder& app) {
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path()));
  CapturedOutput capture;
  init_sim();
  const std::string out = capture.text();
  for (const AlertRecord& a : test_alerts()) ADD_FAILURE() << a.l1 << " " << a.l4;
  size_t at = 0;
  for (int lat : {33, 34})
    for (int lon : {-119, -118, -117}) {
      const std::string line = "Will read scenery file lat=" + std::to_string(lat) + ", lon=" + std::to_string(lon) + ".";
      const size_t      k    = out.find(line, at);
      ASSERT_NE(k, std::string::npos) << line;
      at = k + line.size();
    }
}


// The aircraft still at (x, y, z), heading 'psi_deg', nose down 'pitch_deg'.
inline void demo_place_still(double x, double y, double z, float psi_deg, float pitch_deg) {
  flt_struct& f = flt[0];
  const float p = psi_deg * con.degtorad, t = -pitch_deg * con.degtorad;
  f.dob_x = x, f.dob_y = y, f.dob_z = z;
  f.vx = f.vy = f.vz = 0;
  f.psi = psi_deg, f.the = -pitch_deg, f.phi = 0;
  f.sin_psi = std::sin(p), f.cos_psi = std::cos(p), f.sin_the = std::sin(t), f.cos_the = std::cos(t);
  f.sin_phi = 0, f.cos_phi = 1;
  init_quaternion(f.psi, f.the, f.phi, f.q);
}

// One frame of the forward view without the panel (1526) drawn with the
// drawing hook 'hook' bound, read back (1024 x 768 RGBA, rows bottom first)
// and saved in the build folder as 'png'.
inline std::vector<uint8_t> demo_shoot(const std::string& png, int (*hook)(int phase)) {
  zoom.poke_view(1526);
  TolvP_test_bind_drawing_hook(hook);
  MACIBM_event_proc();
  TolvP_test_bind_drawing_hook(nullptr);
  std::vector<uint8_t> px = test_read_frame(1024, 768);
  test_write_build_png(png, 1024, 768, px);
  return px;
}

// The screen box a set of world points (metres) covers in a frame:
// demo_box_hook, bound as the drawing hook (demo_shoot's 'hook'), takes it
// at phase 2 with the camera the world is drawn with, in window pixels
// (rows from the bottom).
struct DemoBox {
  std::vector<std::vector<double>> corners;
  int                              x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
inline DemoBox& demo_box() {
  static DemoBox b;
  return b;
}
inline int demo_box_hook(int phase) {
  if (phase != 2) return 1;
  DemoBox& b = demo_box();
  b.x0 = b.y0 = 1 << 20;
  b.x1 = b.y1 = -(1 << 20);
  for (const auto& w : b.corners) {
    double pix[2];
    xcam.mtr_to_pix(w.data(), pix);
    const int x = (int)std::lround(pix[0] * mnw.xy_scale_now + mnw.win_x);
    const int y = (int)std::lround(pix[1] * mnw.xy_scale_now + mnw.win_y);
    b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
    b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
  }
  return 1;
}
