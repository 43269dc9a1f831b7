// The airliner's moving map as a user works it in the whole program: the
// airliner at KSBD with two other aircraft, run in this process on an
// offscreen window with a clock of 1/60 s a frame; a route is opened on its
// flight-management unit and a script injects clicks on the map's option
// buttons and on the range and mode knobs beside it. The map is read back
// from the frame: a VOR of the planet data (the nearest 20 to 70 nm ahead)
// is found by its colour where the map's projection puts it, at half
// the distance from the aircraft once the range doubles; a contact sheet
// of the map in its modes and ranges is written for a person to look at.
// ctest: one process per test
// (the test starts the whole program).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "avionics/p_radios.h"
#include "avionics/plan_test_support.h"
#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "panel/p_tapes.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell/scripted_run.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace moving_map_run {

namespace sr = scripted_run;

constexpr int   W = 1024, H = 768;
constexpr int   MAP_SLOT = 39, OPTIONS_SLOT = 40, RANGE_SLOT = 41, MODE_SLOT = 42, HSI_SLOT = 43;
// The slot's scale as the aircraft file gives it (panel_layout.txt).
float scale_of(int slot) { return veh[0].ins_size[slot]; }
// The map stands in the panel's lower part: the Down arrow at frame 2, the
// script's frames counted from this many later, the scroll settled (a
// fifteenth of the way a frame: half a pixel left).
constexpr int SCROLL_FRAMES = 90;
constexpr float SCREEN_UNITS = 100.0f;  // the 222 screen's height (its art)
constexpr float SHIFT_PX = 47.0f;      // the 222 screen's own origin shift

// Window pixel (from the left, from the bottom) of panel point (x, y).
float win_x(float x) { return (x + mnw.extra_sx) * mnw.xy_scale_coc; }
float win_y(float y) { return (y - zoom.scroll_pix()) * mnw.xy_scale_coc; }

void mouse(int kind, float x, float y) {
  SysInput in;
  in.kind   = kind;
  in.x      = (int)std::lround(win_x(x));
  in.y      = H - (int)std::lround(win_y(y));
  in.button = 0;
  SYS_inject_input(in);
}
// A click 'dx', 'dy' panel pixels from a slot's centre: down now, up two
// frames later (run_click is called every frame with the frame it began).
void click(int frame, int begin, int slot, float dx, float dy) {
  const float x = veh[0].ins_x[slot] + dx, y = veh[0].ins_y[slot] + dy;
  if (frame == begin) mouse(SYS_IN_MOUSEMOVE, x, y), mouse(SYS_IN_BUTTONDOWN, x, y);
  if (frame == begin + 2) mouse(SYS_IN_BUTTONUP, x, y);
  if (frame == begin + 3) mouse(SYS_IN_MOUSEMOVE, 5.0f, 5.0f);  // away, so nothing stays hot
}

// The map's centre on the panel in this frame's mode, panel pixels.
void map_centre(float* x, float* y) {
  const int  t   = 222;
  const bool hsi = nav.map_mode_is_HSI != 0 && nav.map_mode != 2 && nav.map_mode != 4;
  const bool two = hsi || nav.map_mode == 4;
  *x = veh[0].ins_x[MAP_SLOT] + (two ? cus_dat_3[t] : cus_dat_1[t]) * scale_of(MAP_SLOT);
  *y = veh[0].ins_y[MAP_SLOT] + SHIFT_PX + (two ? cus_dat_4[t] : cus_dat_2[t]) * scale_of(MAP_SLOT);
}

// Where the map puts a point (panel pixels from the map centre), by its
// flat projection, scale and map-up heading (at rest: the true heading).
void predict(float lat, float lon, float* px, float* py) {
  static const float RANGES[7] = {10, 20, 40, 80, 160, 320, 640};
  const float cy   = nav.map_mode == 4 ? cus_dat_4[222] : cus_dat_2[222];
  const float y_hi = (SCREEN_UNITS / 2.0f - cy) * scale_of(MAP_SLOT);
  const float k    = y_hi / (RANGES[nav.map_range_sel] * con.nmtomtrs);
  const float lat0 = env.lat_sou + lat_secs_os[0], lon0 = env.lon_wes + lon_secs_os[0];
  const double x = (lon - lon0) * con.planet_deg_mtrs * std::cos(lat * con.degtorad) - flt[0].dob_x;
  const double z = (lat0 - lat) * con.planet_deg_mtrs - flt[0].dob_z;
  const double a = (nav.map_mode == 4 ? 0.0 : -flt[0].psi) * con.degtorad;
  *px = (float)(k * (x * std::cos(a) - z * std::sin(a)));
  *py = (float)(-k * (x * std::sin(a) + z * std::cos(a)));
}

// The centroid of the VOR symbol's green (its art's colour under the lit
// tint) within 7 pixels of window point (x, y); count 0 when none.
struct Blob {
  float x = 0, y = 0;
  int   n = 0;
};
Blob green_near(const std::vector<uint8_t>& px, float x, float y) {
  Blob b;
  for (int wy = (int)y - 7; wy <= (int)y + 7; ++wy)
    for (int wx = (int)x - 7; wx <= (int)x + 7; ++wx) {
      if (wx < 0 || wy < 0 || wx >= W || wy >= H) continue;
      const uint8_t* p = &px[((size_t)wy * W + wx) * 4];
      if (p[1] > 120 && p[1] > p[0] + 60 && p[1] > p[2] + 60) b.x += wx + 0.5f, b.y += wy + 0.5f, b.n++;
    }
  if (b.n) b.x /= b.n, b.y /= b.n;
  return b;
}

// What the script saw.
struct Seen {
  int   route_entries = 0, start_apt = -1, mqx = -1;
  int   tcas_after_click = -1, tcas_after_second = -1, fix_after_click = -1, apt_after_click = -1;
  int   range_after_up = -1, range_after_second_up = -1, mode_after_downs = -1, hsi_after_inner = -1;
  Blob  vor[2];         // measured at 80 and 160 nm, window pixels
  float want[2][2] = {};  // predicted, window pixels
  float centre[2][2] = {};
} s_seen;

// The contact sheet: crops of the map's screen, enlarged to cells of four
// times 84 x 54 pixels; the crop's lower left corner stands CROP_DX, 1
// pixel under the screen's foot from the map slot's centre (the screen,
// SCREEN_UNITS high, sits SHIFT_PX above it), the crop CROP_W x CROP_H:
// instrument units, times the slot's scale.
constexpr int CROP_DX = -70, CROP_W = 140, CROP_H = 90, CELL_PX_W = 84, CELL_PX_H = 54, ZOOM = 4;
constexpr int CELL_W = CELL_PX_W * ZOOM + 8, CELL_H = CELL_PX_H * ZOOM + 16;
Canvas& sheet() {
  static Canvas c(3 * CELL_W, 3 * CELL_H, 40);
  return c;
}
void snap(int cell, const std::string& title) {
  const std::vector<uint8_t> px = test_read_frame(W, H);
  Canvas&                    c  = sheet();
  const int                  ox = (cell % 3) * CELL_W + 4, oy = (cell / 3) * CELL_H;
  c.text(ox, oy + 4, title);
  const float k  = scale_of(MAP_SLOT) * mnw.xy_scale_coc;  // window pixels a unit
  const int   x0 = (int)std::lround(win_x(veh[0].ins_x[MAP_SLOT] + CROP_DX * scale_of(MAP_SLOT)));
  const int   y0 = (int)std::lround(win_y(veh[0].ins_y[MAP_SLOT] + SHIFT_PX - SCREEN_UNITS / 2 * scale_of(MAP_SLOT) - 1));
  const int   cw = CELL_PX_W * ZOOM, ch = CELL_PX_H * ZOOM;
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      const int wx = x0 + (int)(x * CROP_W * k / cw), wy = y0 + (int)((ch - 1 - y) * CROP_H * k / ch);
      if (wx < 0 || wy < 0 || wx >= W || wy >= H) continue;
      const uint8_t* p  = &px[((size_t)wy * W + wx) * 4];
      c.set(ox + x, oy + 14 + y, p[0], p[1], p[2]);
    }
}

// The airliner (the first run's aircraft) with two other aircraft.
void write_prefs(const AppFolder& app) {
  write_main_prefs(app, false, nullptr, 0, [] { stg.num_acf = 3; });
}

// Two other aircraft held near the user: 3 nm ahead-left 1,200 ft above,
// 5 nm right 400 ft below (tags 12 and -4).
void place_traffic() {
  const double h = flt[0].psi * con.degtorad, nm = con.nmtomtrs;
  const double fx = std::sin(h), fz = -std::cos(h), rx = -fz, rz = fx;  // forward, right
  flt[1].dob_x = flt[0].dob_x + nm * (3.0 * fx - 1.0 * rx), flt[1].dob_z = flt[0].dob_z + nm * (3.0 * fz - 1.0 * rz);
  flt[1].dob_y = flt[0].dob_y + 1200.0 / con.mtrstoft;
  flt[2].dob_x = flt[0].dob_x + nm * (1.0 * fx + 5.0 * rx), flt[2].dob_z = flt[0].dob_z + nm * (1.0 * fz + 5.0 * rz);
  flt[2].dob_y = flt[0].dob_y - 400.0 / con.mtrstoft;
}

class MovingMapRun : public sr::ScriptedProgramTest {
protected:
  void SetUp() override {
    sr::ScriptedProgramTest::SetUp();
    s_seen = {};
    g_done = 0;
  }
};

TEST_F(MovingMapRun, KnobsAndButtonsDriveTheAirlinersMap) {
  ASSERT_NO_FATAL_FAILURE(write_prefs(app_));
  sr::s_script = [] {
    if (sr::s_frame == 1) make_sure_of_land();
    if (sr::s_frame == 2) press_key(VK_DOWN);  // the panel's lower part
    if (sr::s_frame >= 2) place_traffic();
    const int f = sr::s_frame - SCROLL_FRAMES;
    // Bearing pointers off: their green lines would cross the VOR's.
    nav.EFIS_1_sel[0] = nav.EFIS_2_sel[0] = 1;
    if (f == 10) {
      s_seen.start_apt = msc.loc_apt_wrl;
      // The route the unit opens, saved first: KSBD, fix ZPSHC, VOR MQX, a
      // point, fix VIISB; the plan cleared between.
      plan_test::set_route();
      EXPECT_TRUE(IO_fms(fms_path + "route.fms", 7));
      for (int i = 0; i < FMS_ENTRIES; ++i) clear_an_entry(i);
      EXPECT_TRUE(IO_fms(fms_path + "route.fms", 6));  // the unit's open
      for (int i = 0; i < FMS_ENTRIES; ++i) s_seen.route_entries += nav.fms_type[i] != 0;
      // The VOR measured: the planet data's nearest one 20 to 70 nm out
      // within 60 degrees of the aircraft's heading, so that the track-up
      // map shows it ahead at both ranges.
      double best = 1e9;
      for (size_t i = 0; i < vec_nav.size(); ++i) {
        const vec_nav_struct& v = vec_nav[i];
        if (v.type != 3) continue;
        const double k = 3.14159265358979 / 180.0;
        const double dy = (v.lat - flt[0].dob_lat) * 60.0, dx = (v.lon - flt[0].dob_lon) * 60.0 * std::cos(flt[0].dob_lat * k);
        const double nm = std::hypot(dx, dy);
        double       off = std::fmod(std::atan2(dx, dy) / k - flt[0].psi + 720.0, 360.0);
        if (off > 180.0) off = 360.0 - off;
        if (nm >= 20 && nm <= 70 && off <= 60 && nm < best) best = nm, s_seen.mqx = (int)i;
      }
    }
    if (f == 40) {
      snap(0, "TRACK UP 40 NM");
      // The whole panel once, for the row around the map.
      test_write_build_png("moving_map_run_panel.png", W, H, test_read_frame(W, H));
    }
    // Option buttons: traffic, fixes and airports off, so that nothing is
    // drawn over the VORs while they are measured.
    click(f, 42, OPTIONS_SLOT, -30 * scale_of(OPTIONS_SLOT), -1 * scale_of(OPTIONS_SLOT));
    click(f, 50, OPTIONS_SLOT, 10 * scale_of(OPTIONS_SLOT), -1 * scale_of(OPTIONS_SLOT));
    click(f, 58, OPTIONS_SLOT, -10 * scale_of(OPTIONS_SLOT), -1 * scale_of(OPTIONS_SLOT));
    if (f == 64) s_seen.tcas_after_click = nav.EFIS_tcas, s_seen.fix_after_click = nav.EFIS_fix, s_seen.apt_after_click = nav.EFIS_apt;
    // Range up twice: 80 nm, then 160 nm; the VOR measured at each.
    click(f, 66, RANGE_SLOT, 4, 0);
    if (f == 72) s_seen.range_after_up = nav.map_range_sel;
    click(f, 74, RANGE_SLOT, 4, 0);
    if (f == 80) s_seen.range_after_second_up = nav.map_range_sel;
    for (int j = 0; j < 2; ++j) {
      if (f != (j == 0 ? 71 : 79) || s_seen.mqx < 0) continue;
      const std::vector<uint8_t> px = test_read_frame(W, H);
      float cx, cy, dx, dy;
      map_centre(&cx, &cy);
      predict(vec_nav[s_seen.mqx].lat, vec_nav[s_seen.mqx].lon, &dx, &dy);
      s_seen.centre[j][0] = win_x(cx), s_seen.centre[j][1] = win_y(cy);
      s_seen.want[j][0] = win_x(cx + dx), s_seen.want[j][1] = win_y(cy + dy);
      s_seen.vor[j] = green_near(px, s_seen.want[j][0], s_seen.want[j][1]);
    }
    if (f == 79) snap(8, "160 NM VORS NDBS");
    // The three layers on again.
    click(f, 82, OPTIONS_SLOT, -30 * scale_of(OPTIONS_SLOT), -1 * scale_of(OPTIONS_SLOT));
    click(f, 88, OPTIONS_SLOT, 10 * scale_of(OPTIONS_SLOT), -1 * scale_of(OPTIONS_SLOT));
    click(f, 94, OPTIONS_SLOT, -10 * scale_of(OPTIONS_SLOT), -1 * scale_of(OPTIONS_SLOT));
    if (f == 100) s_seen.tcas_after_second = nav.EFIS_tcas + nav.EFIS_fix + nav.EFIS_apt, snap(1, "TRACK UP 160 NM");
    // Range down four times: 10 nm; the mode knob down twice: mode 0.
    for (int k = 0; k < 4; ++k) click(f, 102 + 6 * k, RANGE_SLOT, -4, 0);
    if (f == 126) snap(2, "TRACK UP 10 NM");
    click(f, 128, MODE_SLOT, -4, 0);
    click(f, 134, MODE_SLOT, -4, 0);
    if (f == 140) s_seen.mode_after_downs = nav.map_mode;
    if (f == 142) snap(3, "HEADING UP 10 NM");
    // Up four times on the mode knob: north-up (mode 4).
    for (int k = 0; k < 4; ++k) click(f, 144 + 6 * k, MODE_SLOT, 4, 0);
    if (f == 170) snap(4, "NORTH UP 10 NM");
    // Down four times: mode 0; the HSI knob's inner button: the HSI look.
    for (int k = 0; k < 4; ++k) click(f, 172 + 6 * k, MODE_SLOT, -4, 0);
    click(f, 198, HSI_SLOT, 1, 0);
    if (f == 204) s_seen.hsi_after_inner = nav.map_mode_is_HSI;
    if (f == 206) snap(5, "HSI 10 NM");
    click(f, 208, RANGE_SLOT, 4, 0);
    click(f, 214, RANGE_SLOT, 4, 0);
    if (f == 222) snap(6, "HSI 40 NM");
    click(f, 224, RANGE_SLOT, 4, 0);
    click(f, 230, RANGE_SLOT, 4, 0);
    if (f == 238) snap(7, "HSI 160 NM");
    if (f >= 240) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EXPECT_TRUE(sheet().write("moving_map_run.png"));

  ASSERT_GE(s_seen.start_apt, 0);
  EXPECT_STREQ(vec_apt[s_seen.start_apt].apt_id, "KSBD");
  EXPECT_EQ(s_seen.route_entries, 5) << "the route opened on the unit";
  ASSERT_GE(s_seen.mqx, 0) << "a VOR of the planet data 20 to 70 nm ahead";
  // Buttons and knobs, clicked.
  EXPECT_EQ(s_seen.tcas_after_click, 0);
  EXPECT_EQ(s_seen.fix_after_click, 0);
  EXPECT_EQ(s_seen.apt_after_click, 0);
  EXPECT_EQ(s_seen.tcas_after_second, 3) << "all three on again";
  EXPECT_EQ(s_seen.range_after_up, 3);
  EXPECT_EQ(s_seen.range_after_second_up, 4);
  EXPECT_EQ(s_seen.mode_after_downs, 0);
  EXPECT_EQ(s_seen.hsi_after_inner, 1);
  // The VOR where the projection puts it, within a pixel and a half; at
  // 160 nm at half its distance from the aircraft at 80 nm.
  float dist[2];
  for (int j = 0; j < 2; ++j) {
    SCOPED_TRACE(j == 0 ? "80 nm" : "160 nm");
    ASSERT_GT(s_seen.vor[j].n, 8) << "the VOR's symbol drawn near (" << s_seen.want[j][0] << ", " << s_seen.want[j][1]
                                  << ")";
    EXPECT_NEAR(s_seen.vor[j].x, s_seen.want[j][0], 1.5f);
    EXPECT_NEAR(s_seen.vor[j].y, s_seen.want[j][1], 1.5f);
    dist[j] = std::hypot(s_seen.vor[j].x - s_seen.centre[j][0], s_seen.vor[j].y - s_seen.centre[j][1]);
  }
  EXPECT_GT(dist[0], 10.0f) << "ahead of the aircraft on the screen";
  EXPECT_NEAR(dist[1], dist[0] / 2.0f, 1.5f);
}

}  // namespace moving_map_run
