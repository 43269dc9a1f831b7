// The glass trainer's primary flight display in the whole program: started
// in this process on an offscreen window in a fresh copy of the app folder,
// the glass trainer chosen in the main preference file, at KSBD, with data
// group 119 (the display's selections) written to "Data.out". The display
// stands in front of the pilot at the default scroll; four clicks on left
// key 0 step the primary source 1 -> 2 -> 3 -> 4 -> 1 in the recording. Then,
// paused, the display is drawn in two states the test writes, checked at
// its pixels (the horizon's sky and ground, the vertical-speed pointer, the
// turn-rate arc) and saved for a person to look at.
// ctest: one process per test (the test starts the whole program once).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "avionics/p_avidyne.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "flightmodel/wind.h"
#include "panel/hl_least_panel.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/data_out_reader.h"
#include "support/picture_support.h"

namespace glass_pfd_run_test {

namespace sr = scripted_run;

constexpr const char* GLASS_ACF = "Aircraft:General Aviation:Trainer Glass:Trainer Glass.acf";
constexpr int         PFD_SLOT  = 58;  // panel_layout.txt
// Frames of the script: the start settles in 90 frames, then one click
// every 20 frames, then the two pictures, each after 4 frames of its state.
constexpr int START = 90, CLICKS = START + 10, PAUSE = CLICKS + 120, PIC_A = PAUSE + 4, PIC_B = PIC_A + 4,
              LAST = PIC_B + 1;

// The display's centre and scale as the last pass set them.
struct PfdSeen {
  float win_x = NAN, win_y = NAN, size = NAN, u = NAN;
};
PfdSeen s_pfd;
void note_pfd(const PanelDrawerCall& c) {
  if (std::strcmp(c.name, "update_avidyne_PFD") == 0 && c.slot == PFD_SLOT)
    s_pfd = {mnw.win_x, mnw.win_y, ins_size, tex_dx_vis[2] / 314.0f};
}

struct PicturesSeen {
  bool sky_a = false, ground_a = false, vsi_a = false, sky_b = false, ground_b = false, vsi_b = false, arc_b = false,
       no_arc_b = false;
  int off_screen = 0;
};
PicturesSeen s_seen;

// The window pixel of display point (x, y) in units u.
float wx(float x) { return s_pfd.win_x + x * s_pfd.u * s_pfd.size; }
float wy(float y) { return s_pfd.win_y + y * s_pfd.u * s_pfd.size; }
TestPixel at(float x, float y) { return test_read_pixel((int)std::lround(wx(x)), (int)std::lround(wy(y))); }
bool sky(const TestPixel& p) { return p.rgba[2] > 0x90 && p.rgba[0] < 0x60; }
bool ground(const TestPixel& p) { return p.rgba[0] > 0x60 && p.rgba[2] < 0x50; }
// White ink within a pixel of display point (x, y).
bool white_near(float x, float y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const TestPixel p = test_read_pixel((int)std::lround(wx(x)) + dx, (int)std::lround(wy(y)) + dy);
      if (p.rgba[0] > 0xA0 && p.rgba[1] > 0xA0 && p.rgba[2] > 0xA0) return true;
    }
  return false;
}
bool palette_near(const TestPixel& p, int index) {
  float c[4] = {0, 0, 0, 1};
  OGL_colorINDEX_rgba(index, 1.0f, c);
  for (int k = 0; k < 3; ++k)
    if (std::abs((int)p.rgba[k] - (int)std::lround(c[k] * 255)) > 8) return false;
  return true;
}
void grab(const char* name) { EXPECT_TRUE(test_write_build_png(name, 1024, 768, test_read_frame(1024, 768))) << name; }

// The sky 5 units above and the ground 5 below the horizon line at pitch
// p, bank r, 30 units along the line from the attitude's centre.
void horizon(float p, float r, bool* s, bool* g) {
  const float rr = r * (float)M_PI / 180, ux = -std::sin(rr), uy = std::cos(rr);
  const float lx = 2 * p * std::sin(rr) + 30 * uy, ly = 56 - 2 * p * std::cos(rr) - 30 * ux;
  *s = sky(at(lx + 5 * ux, ly + 5 * uy));
  *g = ground(at(lx - 5 * ux, ly - 5 * uy));
}

// A click on left key 0, down at 'from', up two frames later.
void key_click(int from) {
  const float u = 392.0f / 314.0f, s = veh[0].ins_size[PFD_SLOT];
  const float x = veh[0].ins_x[PFD_SLOT] - 180.0f * u * s, y = veh[0].ins_y[PFD_SLOT] - 17.0f * u * s;
  const float win_y = (y - zoom.scroll_pix()) * mnw.xy_scale_coc;
  if (sr::s_frame == from && (win_y < 0.0f || win_y >= 768.0f)) ++s_seen.off_screen;
  if (sr::s_frame == from) panel_mouse_at(SYS_IN_MOUSEMOVE, x, y), panel_mouse_at(SYS_IN_BUTTONDOWN, x, y);
  if (sr::s_frame == from + 2) panel_mouse_at(SYS_IN_BUTTONUP, x, y);
}

// The states of the two pictures, written each paused frame.
void state_a() {
  for (int g = 0; g < 4; ++g) flt[0].ind_the_deg[g] = 0, flt[0].ind_phi_deg[g] = 0, flt[0].ind_psi_mag[g] = 60;
  flt[0].AV_msc = 100 * con.ktstomsc, flt[0].vx = 95 * con.ktstomsc, flt[0].vz = 0, flt[0].V_msc = 95 * con.ktstomsc;
  flt[0].ind_vvi_fpm[0] = flt[0].ind_vvi_fpm[1] = 1500, flt[0].ind_TR_roll_deg[0] = flt[0].ind_TR_roll_deg[1] = 0;
  nav.avi_src[0] = AVI_SRC_NAV1, nav.avi_src[1] = nav.avi_src[2] = AVI_SRC_NONE, nav.avi_hsi_mode = 0;
  nav.nav_type[0] = AVI_NAVAID_ILS, nav.hdef_dots[0][0] = 1, nav.vdef_dots[0][0] = -0.5f, nav.OBS_mag[0][0] = 60;
  nav.hdg_hold_mag[0] = 90, nav.alt_hold_ft_dial = 3000, nav.baro_setting_HG[0] = 29.92f;
  wind.final_dir_true = 270, wind.final_spd_msc = 15 * con.ktstomsc;
}
void state_b() {
  for (int g = 0; g < 4; ++g) flt[0].ind_the_deg[g] = 10, flt[0].ind_phi_deg[g] = 30, flt[0].ind_psi_mag[g] = 60;
  flt[0].ind_vvi_fpm[0] = flt[0].ind_vvi_fpm[1] = -2500, flt[0].ind_TR_roll_deg[0] = flt[0].ind_TR_roll_deg[1] = 10;
  nav.avi_src[0] = AVI_SRC_GPS1, nav.avi_src[1] = AVI_SRC_NAV2, nav.avi_hsi_mode = 1;
  nav.nav_type[NAV_GPS] = AVI_NAVAID_GPS, nav.dme_dist_nm[NAV_GPS] = 12.3f, nav.dme_time[NAV_GPS] = 7.8f;
  nav.nav_type[1] = AVI_NAVAID_VOR, nav.rel_crs[1] = 45;
}

void script() {
  const int f = sr::s_frame;
  // Drawn: the start, the presses and the pictures; the frames between only set values.
  const bool drawn = f < START || f >= PIC_A - 2 ||
                     sr::press_drawn({{CLICKS, CLICKS + 2}, {CLICKS + 20, CLICKS + 22}, {CLICKS + 40, CLICKS + 42},
                                      {CLICKS + 60, CLICKS + 62}});
  sr::s_draw_every = drawn ? 1 : 1 << 20;
  if (f == 2) stg.battery = 1, stg.avionics = 1;
  for (int k = 0; k < 4; ++k) key_click(CLICKS + 20 * k);
  if (f == PAUSE) mnw.paused = 1;
  if (f > PAUSE && f <= PIC_A) state_a();
  if (f > PIC_A) state_b();
  if (f == PIC_A) {
    grab("glass_pfd_run_a.png");
    horizon(0, 0, &s_seen.sky_a, &s_seen.ground_a);
    const float a = (270 + AVI_vsi_angle(1500)) * (float)M_PI / 180;
    s_seen.vsi_a = white_near(190 + 44 * std::sin(a), 56 + 44 * std::cos(a));
  }
  if (f == PIC_B) {
    grab("glass_pfd_run_b.png");
    horizon(10, 30, &s_seen.sky_b, &s_seen.ground_b);
    const float a = (270 + AVI_vsi_angle(-2500)) * (float)M_PI / 180;
    s_seen.vsi_b = white_near(190 + 44 * std::sin(a), 56 + 44 * std::cos(a));
    auto arc = [](float deg) {
      const float a = deg * (float)M_PI / 180;
      return palette_near(at(52.5f * std::sin(a), -67 + 52.5f * std::cos(a)), 54);
    };
    s_seen.arc_b    = arc(13) && arc(16);
    s_seen.no_arc_b = !arc(25);
  }
  if (f >= LAST) close_window();
}

class GlassPfdRun : public sr::ScriptedProgramTest {
protected:
  void TearDown() override {
    PANEL_test_record_bind(nullptr);
    sr::ScriptedProgramTest::TearDown();
  }
};

TEST_F(GlassPfdRun, LeftKeyCyclesThePrimarySourceAndThePictures) {
  if (IsSkipped()) return;
  const int groups[] = {119};
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, false, groups, 1, [] {
    std::snprintf(veh[0].path, sizeof veh[0].path, "%s%s", app_path.c_str(), GLASS_ACF);
    std::snprintf(veh[0].name, sizeof veh[0].name, "%s", "Trainer Glass.acf");
  }));
  s_seen = PicturesSeen{}, s_pfd = PfdSeen{};
  PANEL_test_record_bind(note_pfd);  // after the preferences' reset of the records
  sr::s_script = script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  EXPECT_EQ(s_seen.off_screen, 0) << "clicks beyond the window: the display not in the default scroll";
  // Group 119's eight values are the recording's last columns; the fourth
  // is the primary source.
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GE(rec.names.size(), 8u);
  const size_t     col = rec.names.size() - 8 + 3;
  std::vector<int> seq;
  for (const auto& row : rec.rows) {
    const int v = (int)std::lround(row[col]);
    if (seq.empty() || seq.back() != v) seq.push_back(v);
  }
  // The pictures' states come after the clicks: the sequence up to there.
  ASSERT_GE(seq.size(), 5u) << rec.names[col];
  EXPECT_EQ(std::vector<int>(seq.begin(), seq.begin() + 5), (std::vector<int>{1, 2, 3, 4, 1})) << rec.names[col];

  SCOPED_TRACE("display at " + std::to_string(s_pfd.win_x) + ", " + std::to_string(s_pfd.win_y) + " scale " +
               std::to_string(s_pfd.size));
  EXPECT_TRUE(s_seen.sky_a && s_seen.ground_a) << "(a) the level horizon";
  EXPECT_TRUE(s_seen.vsi_a) << "(a) the pointer at +1500";
  EXPECT_TRUE(s_seen.sky_b && s_seen.ground_b) << "(b) the horizon 10 up, 30 right";
  EXPECT_TRUE(s_seen.vsi_b) << "(b) the pointer at -2500";
  EXPECT_TRUE(s_seen.arc_b) << "(b) the turn-rate arc";
  EXPECT_TRUE(s_seen.no_arc_b) << "(b) none past 18 degrees";
}

}  // namespace glass_pfd_run_test
