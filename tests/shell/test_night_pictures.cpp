// Both aircraft outside and on their panels, by day and by night, as a
// person sees them: the whole program started in this process over the
// demo area at KSBD with the airliner, the trainer loaded in the same run as
// the aircraft dialog loads it, paused on the runway, the aircraft lights
// switched on by their commands, the clock and the weather set for each
// scene; the frames go to the build folder, and each scene's pixels are
// checked for what only the right picture gives:
// - the chase view by night in clear air and by day under an overcast: the
//   lights of the ground are lights, never single bright pixels;
// - the chase view at midnight: no band of lit colour along the horizon;
// - the chase and orbit views at night: the red left and green right wing
//   tips lit, red on the left and green on the right;
// - the forward panel: both radio stacks, cut from the panels as drawn, in
//   radio_stacks.png.
// ctest: one process per test (the test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aircraft/INITPLN.h"
#include "flightmodel/FLTUTIL.h"
#include "render/HLCamera.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "devices/Hl_JOY.h"
#include "panel/p_update.h"
#include "platform/sys_window.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "sim/init_flt.h"
#include "shell_test_support.h"
#include "support/clear_weather.h"
#include "support/picture_support.h"

namespace night_pictures_test {

constexpr int W = 1024, H = 768;

using Frame = std::vector<uint8_t>;  // RGBA, rows bottom first

int lum(const Frame& px, int x, int y) {
  const uint8_t* p = &px[((size_t)y * W + x) * 4];
  return p[0] + p[1] + p[2];
}

// Single bright pixels on the ground: a pixel of at least 150 (of 765) none
// of whose eight neighbours holds half its light, in the rows below 'top'
// (from the top of the window). A light drawn as a lit sprite spreads over
// its neighbours even when small and far; one drawn as a point of one
// pixel stands alone.
int single_bright_pixels(const Frame& px, int top) {
  int n = 0;
  for (int y = 1; y < H - top; ++y)
    for (int x = 1; x < W - 1; ++x) {
      const int c = lum(px, x, y);
      if (c < 150) continue;
      int around = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dx || dy) around = std::max(around, lum(px, x + dx, y + dy));
      n += 2 * around < c;
    }
  return n;
}

// Rows (from the top) more than a quarter of whose pixels are lit in a warm
// colour (red over blue by 12 or more, red at least 24): a band of lit
// ground or haze. The night sky and unlit ground are darker and bluer.
std::vector<int> warm_rows(const Frame& px) {
  std::vector<int> rows;
  for (int y = 0; y < H; ++y) {
    int warm = 0;
    for (int x = 0; x < W; ++x) {
      const uint8_t* p = &px[((size_t)y * W + x) * 4];
      warm += p[0] >= 24 && p[0] >= p[2] + 12;
    }
    if (warm > W / 4) rows.push_back(H - 1 - y);
  }
  return rows;
}

// The window pixel (x right, y up from the bottom left) of the wing tip
// light of wing 'w' of the user's aircraft in the frame just drawn: the
// light's place (1.01 element lengths out along the wing, as the lights
// pass puts it) turned into the world by the aircraft's attitude, then
// through the world camera of the frame, rebuilt as the frame builds it.
// False when it lies behind the eye.
bool acf_point_pixel(const float* a, int* x, int* y);
bool tip_light_pixel(int w, int* x, int* y) {
  const float s = 1.01f * (float)veh[0].wing[(size_t)w].els;
  const float a[3] = {get_el_base_loc(0, w, s, 'X'), get_el_base_loc(0, w, s, 'Y'), get_el_base_loc(0, w, s, 'Z')};
  return acf_point_pixel(a, x, y);
}
// The window pixel of point 'a' of the user's aircraft (its own axes).
bool acf_point_pixel(const float* a, int* x, int* y) {
  const flt_struct& f = flt[0];
  float o[3];
  any_to_wrl(a[0], a[1], a[2], &o[0], &o[1], &o[2], std::sin(f.psi * con.degtorad), std::cos(f.psi * con.degtorad),
             std::sin(f.the * con.degtorad), std::cos(f.the * con.degtorad), std::sin(f.phi * con.degtorad),
             std::cos(f.phi * con.degtorad));
  const double world[3] = {f.dob_x + o[0], f.dob_y + o[1], f.dob_z + o[2]};
  OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix,
               skyc.near_dis, ren.stat_far_clip, zoom.Pact_zoom);
  xcam.Rotate(ren.final_phi, 0, 0, 1);
  xcam.Rotate(ren.final_the, -1, 0, 0);
  xcam.Rotate(ren.final_psi, 0, 1, 0);
  xcam.Translate(-ren.view_xyz[0], -ren.view_xyz[1], -ren.view_xyz[2]);
  const double* m = xcam.mModelView;
  const double  ez = m[2] * world[0] + m[6] * world[1] + m[10] * world[2] + m[14];
  if (ez >= 0.0) return false;
  double px[2];
  xcam.mtr_to_pix(world, px);
  *x = (int)std::lround(px[0] * mnw.xy_scale_now + mnw.win_x);
  *y = (int)std::lround(px[1] * mnw.xy_scale_now + mnw.win_y);
  return true;
}

// The brightest value of channel 'c' (0 red, 1 green) within 6 px of (x, y)
// over pixels whose other channels stay below half of it: the light's own
// colour; 0 when none such or off the window.
int brightest_of(const Frame& px, int c, int x, int y) {
  int best = 0;
  for (int j = std::max(y - 6, 0); j <= std::min(y + 6, H - 1); ++j)
    for (int i = std::max(x - 6, 0); i <= std::min(x + 6, W - 1); ++i) {
      const uint8_t* p     = &px[((size_t)j * W + i) * 4];
      const int      other = std::max(p[c == 0 ? 1 : 0], p[2]);
      if (other * 2 < p[c]) best = std::max(best, (int)p[c]);
    }
  return best;
}

void set_time_of_day(float local_h) {
  mnw.use_sys_time = 0;
  mnw.locl_time    = local_h * 3600.0f;
  // KSBD lies near 117.25 W: its solar day runs 7.8 hours behind UTC.
  mnw.zulu_time = std::fmod(mnw.locl_time + 7.8f * 3600.0f, 86400.0f);
}

// n frames of 1/60 s; only the last three draw the world (the camera, the
// weather and the clock move in the others as in drawn ones).
void frames(int n) {
  for (int k = 0; k < n; k++) {
    EVENT_test_set_draw_every(k < n - 3 ? 1 << 20 : 1);
    test_clock_now() += 1.0 / 60.0;
    MACIBM_event_proc();
  }
  EVENT_test_set_draw_every(1);
}

// The view after 'settle' frames (the chase and orbit cameras swing in and
// move out to their distance), read back and written as 'name'.
Frame shot(int view, const std::string& name, int settle = 30) {
  if (view != ren.view_type_act) zoom.poke_view(view);
  frames(settle);
  Frame px = test_read_frame(W, H);
  EXPECT_TRUE(test_write_build_png(name, W, H, px)) << name;
  return px;
}

// A switch's command, as a panel switch or a key bound to it gives it: on
// when it is off.
void switch_on(int32_t* flag, int dash_type) {
  if (!*flag) update_dashbool(dash_type, 0);
  EXPECT_TRUE(*flag) << "switch " << dash_type;
}

// The radio heads of both aircraft (NAV/COM, ADF, DME, transponder, audio
// and marker panels): the instrument types their panels carry.
bool is_radio_head(int type) { return (type >= 173 && type <= 176) || (type >= 185 && type <= 201); }

// The radio stack of the panel in view: the window rectangle (x0, y0 from
// the bottom left, x1, y1 past the end) around every radio head, each head
// taken 70 px of its own scale to each side. Empty (x1 <= x0) without heads.
struct Rect {
  int x0 = W, y0 = H, x1 = 0, y1 = 0;
};
Rect radio_stack() {
  Rect r;
  for (int i = 0; i < VEH_INS; ++i) {
    if (!is_radio_head(veh[0].ins_type[i])) continue;
    const float s = mnw.xy_scale_coc, half = 70.0f * std::max(veh[0].ins_size[i], 0.3f);
    const float cx = (veh[0].ins_x[i] + mnw.extra_sx) * s, cy = (veh[0].ins_y[i] - zoom.scroll_pix()) * s;
    r.x0 = std::min(r.x0, (int)(cx - half * s)), r.x1 = std::max(r.x1, (int)(cx + half * s));
    r.y0 = std::min(r.y0, (int)(cy - half * s)), r.y1 = std::max(r.y1, (int)(cy + half * s));
  }
  r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0), r.x1 = std::min(r.x1, W), r.y1 = std::min(r.y1, H);
  return r;
}

// The orbit view's angles (heading and pitch, radians, as the arrow keys
// leave them): from ahead on the left and from behind on the right, both
// a little above the wings.
struct Orbit {
  const char* name;
  float       psi, the;
};
const Orbit ORBITS[] = {{"front_left", 0.765f, 0.3f}, {"rear_right", -2.4f, 0.3f}};

struct Seen {
  const char*      name;
  int              single_night = -1, single_overcast = -1;
  std::vector<int> warm_night;
  int              red[3] = {}, green[3] = {};  // the chase view, then each orbit
  int              red_at[3][2] = {}, green_at[3][2] = {};  // their window pixels
  int              lamp_behind = -1;  // pixels the landing and taxi lamps change seen from behind
  Rect             stack;
};

// One aircraft's scenes; the frame 'sheet' receives its radio stack at
// window row 'sheet_y' (from the bottom).
Seen aircraft_scenes(const char* name, Frame& sheet, int sheet_y) {
  Seen s{name};
  const std::string pre = std::string("aircraft_pic_") + name + "_";
  mnw.paused = 1;
  set_clear_weather();
  switch_on(&flt[0].nav_lite, 1);
  switch_on(&flt[0].bea_lite, 2);
  switch_on(&flt[0].str_lite, 3);
  if (!flt[0].lan_lite) JOY_press_one(92);  // landing and taxi lights
  EXPECT_TRUE(flt[0].lan_lite);
  // The outside cameras twice the aircraft's size away (the zoom keys move
  // it; the program keeps it at 1.5 times at least), whole in the window.
  zoom.Pcirc_dist = 2.0f * veh[0].size_tot;

  // Noon, clear: the forward panel with its radio stack, the chase and orbit views.
  set_time_of_day(12);
  {
    // A stack under the window (the trainer's, in the panel's lower part):
    // the panel scrolled down to it by the Down arrow, and back up after.
    zoom.poke_view(1500);
    frames(1);
    const bool  below = radio_stack().y0 == 0;
    if (below) press_key(VK_DOWN);
    const Frame panel = shot(1500, pre + "1500_noon.png", below ? 90 : 30);
    s.stack           = radio_stack();
    if (below) press_key(VK_UP);
    for (int y = s.stack.y0; y < s.stack.y1 && sheet_y + y - s.stack.y0 < H; ++y)
      std::memcpy(&sheet[((size_t)(sheet_y + y - s.stack.y0) * W + 8) * 4], &panel[((size_t)y * W + s.stack.x0) * 4],
                  (size_t)std::min(s.stack.x1 - s.stack.x0, W - 16) * 4);
  }
  const Frame chase = shot(1519, pre + "1519_noon.png", 180);  // the camera's distance settles within 3 s
  {
    // The landing and taxi lamps shine ahead: from the chase camera behind
    // they whiten nothing within 60 px of the landing lamp (a white disc
    // at the left wing's root, cut by the wing, before).
    int lx = 0, ly = 0;
    const bool seen = acf_point_pixel(veh[0].lanlite1_xyz, &lx, &ly);
    flt[0].lan_lite = flt[0].tax_lite = 0;
    const Frame off = shot(1519, pre + "1519_noon_lamps_off.png", 3);
    JOY_press_one(92);
    EXPECT_TRUE(flt[0].lan_lite);
    s.lamp_behind = 0;
    for (int y = std::max(ly - 60, 0); seen && y < std::min(ly + 60, H); ++y)
      for (int x = std::max(lx - 60, 0); x < std::min(lx + 60, W); ++x)
      {
        // Whiter in every channel: the flare (the camera's settling moves
        // edges by a pixel between the two frames, in any colour).
        const uint8_t *a = &chase[((size_t)y * W + x) * 4], *b = &off[((size_t)y * W + x) * 4];
        s.lamp_behind += a[0] > b[0] + 30 && a[1] > b[1] + 30 && a[2] > b[2] + 30;
      }
  }
  for (const Orbit& o : ORBITS) {
    zoom.poke_view(1520);
    zoom.Pcirc_psi_rad = o.psi, zoom.Pcirc_the_rad = o.the;
    shot(1520, pre + "1520_" + o.name + "_noon.png", 45);
  }

  // Midnight, clear; each view again with the navigation lights off.
  set_time_of_day(0);
  for (int k = 0; k < 3; ++k) {
    const int view = k == 0 ? 1519 : 1520;
    const std::string file = pre + std::to_string(view) + (k ? std::string("_") + ORBITS[k - 1].name : "");
    if (k) zoom.poke_view(1520), zoom.Pcirc_psi_rad = ORBITS[k - 1].psi, zoom.Pcirc_the_rad = ORBITS[k - 1].the;
    const Frame lit = shot(view, file + "_night.png", k ? 45 : 30);
    if (k == 0) {
      s.single_night = single_bright_pixels(lit, H / 2);
      s.warm_night   = warm_rows(lit);
    }
    // The navigation lights alone, the beacon and strobes off (a strobe's
    // flash takes the wing tips' place): the left tip red (wing 8, the left
    // half of the main wing), the right one green (wing 9).
    update_dashbool(2, 0), update_dashbool(3, 0);
    const Frame nav = shot(view, file + "_night_nav.png", 3);
    update_dashbool(2, 0), update_dashbool(3, 0);
    int x = 0, y = 0;
    if (tip_light_pixel(8, &x, &y)) s.red[k] = brightest_of(nav, 0, x, y);
    s.red_at[k][0] = x, s.red_at[k][1] = y;
    if (tip_light_pixel(9, &x, &y)) s.green[k] = brightest_of(nav, 1, x, y);
    s.green_at[k][0] = x, s.green_at[k][1] = y;
  }

  // Noon under an overcast from 1,500 to 5,000 ft above the field.
  set_time_of_day(12);
  atm.cld_type[0]   = 6;
  atm.base_h_MSL[0] = (float)flt[0].dob_y + 1500 * con.fttomtrs;
  atm.tops_h_MSL[0] = (float)flt[0].dob_y + 5000 * con.fttomtrs;
  s.single_overcast = single_bright_pixels(shot(1519, pre + "1519_overcast.png", 30), H / 2);
  set_clear_weather();
  return s;
}

TEST(NightPictures, BothAircraftByDayAndNightOutsideAndOnThePanel) {
  AppFolder app(AppFolder::DEMO_TILES);
  if (!app.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder (KAVREL_APP_DIR)");
  ASSERT_NO_FATAL_FAILURE(write_main_prefs_clear_day(app, false));
  EndRunWithTheTest end;
  no_network_peers();
  test_quiet_start();
  for (const AlertRecord& a : test_alerts()) ADD_FAILURE() << a.l1 << " " << a.l4;
  test_clock_now() = 100.0;
  EVENT_test_set_clock(test_clock);

  // The sheet of both radio stacks, on the panels' dark grey.
  Frame sheet((size_t)W * H * 4, 0);
  for (size_t i = 0; i < sheet.size(); i += 4) sheet[i] = sheet[i + 1] = 40, sheet[i + 2] = 44, sheet[i + 3] = 255;
  std::vector<Seen> seen;
  seen.push_back(aircraft_scenes("airliner", sheet, H / 2 + 8));
  // The trainer, loaded as the aircraft dialog loads a pick.
  const std::string acf = stg.acf_path_tow;
  snprintf(veh[0].path, sizeof veh[0].path, "%s", acf.c_str());
  snprintf(veh[0].name, sizeof veh[0].name, "%s", acf.substr(acf.find_last_of(":/") + 1).c_str());
  load_plane(0, 0);
  init_flt_0(608, 601);
  seen.push_back(aircraft_scenes("trainer", sheet, 8));
  EXPECT_TRUE(test_write_build_png("radio_stacks.png", W, H, sheet));
  EVENT_test_set_clock(nullptr);

  for (const Seen& s : seen) {
    std::printf("%s: single bright pixels on the ground %d by night, %d under the overcast; %zu warm rows; "
                "tip lights red/green: chase %d/%d, orbits %d/%d and %d/%d; radio stack %d..%d x %d..%d\n",
                s.name, s.single_night, s.single_overcast, s.warm_night.size(), s.red[0], s.green[0], s.red[1],
                s.green[1], s.red[2], s.green[2], s.stack.x0, s.stack.x1, s.stack.y0, s.stack.y1);
    EXPECT_EQ(s.single_night, 0) << s.name << ": lights on the ground by night are lights, not stray pixels";
    std::printf("  pixels the landing and taxi lamps change from behind: %d\n", s.lamp_behind);
    // Before: 126 (airliner) and 798 (trainer); after 31 and 43, the
    // settling camera's moved edges.
    EXPECT_LT(s.lamp_behind, 80) << s.name << ": the lamps' flare seen from behind";
    EXPECT_EQ(s.single_overcast, 0) << s.name << ": under the overcast by day";
    for (int k = 0; k < 3; ++k)
      std::printf("  view %d: red tip at %d %d, green tip at %d %d\n", k, s.red_at[k][0], s.red_at[k][1],
                  s.green_at[k][0], s.green_at[k][1]);
    EXPECT_TRUE(s.warm_night.empty()) << s.name << ": a lit band at midnight from row " << s.warm_night.front();
    // Each tip's light lit, a fifth of full red or green at least (48 of
    // 255) on a night of single digits; not 0.45: a light's alpha is
    // 0.5 + 0.5 x randrat[0] (seed 0), 0.5006 with the program's ratios, so
    // a sprite's centre adds half of full at most, and where the wing's own
    // surface passes through the sprite (the light sits 1 % of the span
    // beyond the tip, in the wing's plane) it hides part of it. Measured 63
    // to 127.
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(s.red[k], 48) << s.name << " view " << k << ": the left wing tip's red light";
      EXPECT_GE(s.green[k], 48) << s.name << " view " << k << ": the right wing tip's green light";
    }
    EXPECT_GT(s.stack.x1 - s.stack.x0, 100) << s.name << ": a radio stack on the forward panel";
    EXPECT_GT(s.stack.y1 - s.stack.y0, 40) << s.name;
  }
}

}  // namespace night_pictures_test
