// The synthetic-vision, camera and orbiter entry displays in the whole
// program: the program run in this process on an offscreen window in a fresh
// copy of the app folder with the demo tiles, paused on KSBD's runway in the
// forward view with the panel. It starts in the test aircraft whose panel
// holds only the synthetic-vision and camera displays
// (tests/data/aircraft/synvis_panel.acfd) and loads, as the aircraft dialog
// loads a pick, the entry glider whose panel holds only the three entry
// displays (entry_glider.acfd): the build writes both beside the app folder,
// the test puts them beside the aircraft they are drawn from. Four pictures,
// each read back just before the swap and written as a PNG in the build
// folder for a person:
//   (a) synthetic vision and the on-board camera at noon, level
//   (b) the same at midnight, the panel lights at 0.3: the camera green
//   (c) the entry displays 800 nm out at 60,000 ft, 5,000 ft/s, 33 degrees
//   (d) the same 10 nm out on the centreline heading down the runway
// Between (a) and (b) one frame of the synthetic-vision display alone
// records the airports the airport pass draws into its picture.
// ctest: one process per test (the test starts the whole program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "aircraft/INITPLN.h"
#include "avionics/p_orbiter.h"
#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "panel/p_synvis.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "scripted_run.h"
#include "shell/EVENT.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "support/picture_support.h"

namespace synvis_program_test {

constexpr int W = 1024, H = 768;
namespace sr = scripted_run;

// Frames: the start settles, then each picture's slots are set and drawn
// for SETTLE frames, the last one read.
constexpr int FIRST = 90, SETTLE = 8;
constexpr int SHOT_A = FIRST + SETTLE, ALONE = SHOT_A + 2, SHOT_B = ALONE + SETTLE, SHOT_C = SHOT_B + SETTLE,
              SHOT_D = SHOT_C + SETTLE;

// The test aircraft, beside the aircraft they are drawn from (whose
// airfoils they read), and where their design files put the displays: the
// window's rows at the panel's start scroll are the design panel's rows.
const char SYNVIS_REL[] = "Aircraft/General Aviation/Cessna 172SP/Cessna 172SP_synvis.acf";
const char ENTRY_REL[]  = "Aircraft/Space Ships/Space Shuttle/Shuttle Orbiter_entry.acf";
struct Place {
  int   slot, type;
  float x, y;
};
constexpr Place CAMERAS[] = {{1, 227, 300, 250}, {2, 228, 720, 250}, {3, 229, 510, 250}};
// The three entry displays, then the horizon, HSI and Mach elements the
// load brings into the last three slots about the primary display.
constexpr Place ENTRY[] = {{1, 230, 150, 200},   {2, 231, 480, 200},   {3, 232, 820, 200},
                           {299, 236, 150, 270}, {298, 246, 150, 130}, {297, 252, 90, 190}};
std::string     s_entry_path;

// The slots the design files gave, checked once an aircraft is loaded: a
// slot moved in the file would leave the checks below looking elsewhere.
void expect_slots(const Place* p, int n) {
  const float below = zoom.scroll_pix();
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(veh[0].ins_type[p[i].slot], p[i].type) << "slot " << p[i].slot;
    EXPECT_EQ(veh[0].ins_x[p[i].slot], p[i].x) << "slot " << p[i].slot;
    EXPECT_EQ(veh[0].ins_y[p[i].slot] - below, p[i].y) << "slot " << p[i].slot;
  }
  std::string others;
  for (int s = 0; s < VEH_INS; ++s)
    if (veh[0].ins_type[s] >= 0 && std::none_of(p, p + n, [s](const Place& q) { return q.slot == s; }))
      others += " " + std::to_string(s) + ":" + std::to_string(veh[0].ins_type[s]);
  EXPECT_EQ(others, "") << "the test aircraft's panel holds its displays only";
}

void set_time_of_day(float local_h) {
  mnw.use_sys_time = 0;
  mnw.locl_time    = local_h * 3600.0f;
  // KSBD lies near 117.25 W: its solar day runs 7.8 hours behind UTC.
  mnw.zulu_time = std::fmod(mnw.locl_time + 7.8f * 3600.0f, 86400.0f);
}

int ksbd_index() {
  for (size_t i = 0; i < vec_apt.size(); ++i)
    if (std::strncmp(vec_apt[i].apt_id, "KSBD", 4) == 0) return (int)i;
  return -1;
}

// The aircraft 'out_nm' out on the extended centreline of the runway record
// the horizontal display takes, heading down it, level, at 'h_ft', moving at
// 'v_fs' with angle of attack 'alpha'.
void place_on_centreline(int apt, double out_nm, float h_ft, float v_fs, float alpha) {
  const vec_apt_struct& a = vec_apt[(size_t)apt];
  const vec_rwy_struct& r = a.rwy[(size_t)std::min((int)a.rwy.size() - 1, 6)];
  double                x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, r.lat, r.lon, a.ele_mtrs);
  const double h = r.psi_true * con.degtorad, L = 0.5 * r.len, out = out_nm * con.nmtomtrs;
  flt_struct&  f = flt[0];
  f.dob_x = x - std::sin(h) * (L + out), f.dob_z = z + std::cos(h) * (L + out);
  f.dob_y = h_ft / con.mtrstoft;
  f.psi = r.psi_true, f.sin_psi = (float)std::sin(h), f.cos_psi = (float)std::cos(h);
  f.the = f.phi = 0, f.sin_the = f.sin_phi = 0, f.cos_the = f.cos_phi = 1;
  f.vx = f.vz = f.ax = f.az = 0;
  f.V_msc = v_fs / con.mtrstoft, f.alpha = alpha;
  for (int s = 0; s < 2; ++s) f.ind_h_ft[s] = h_ft, f.ind_v_kts[s] = 250, f.ind_vvi_fpm[s] = 0;
}

struct Seen {
  std::vector<uint8_t> px[4];
  float                brt = 0;
  std::set<int>        drawn, passing, in_view;  // in_view: in the world view's sight
  float                prim[5]{};
  ORB_horz_state       horz{};
  int                  page[2]{-1, -1};
  bool                 found_ksbd = false;
};
Seen s_seen;

void note_drawn(int local) { s_seen.drawn.insert(local); }

unsigned rgb_at(const std::vector<uint8_t>& px, int x, int y) {
  const uint8_t* p = &px[((size_t)y * W + x) * 4];
  return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
}

void script() {
  const int f = sr::s_frame;
  // Only the frames read and the one before each are drawn (the next frame
  // takes what the script sets now), and the synthetic-vision frames
  // between (a) and (b).
  const int next = f + 1;
  bool      draw = next > SHOT_A && next <= ALONE;
  for (int shot : {SHOT_A, SHOT_B, SHOT_C, SHOT_D}) draw |= next >= shot - 1 && next <= shot;
  sr::s_draw_every = draw ? 1 : 1 << 20;
  if (f == 1) make_sure_of_land();
  if (f == 2) mnw.paused = 1;
  if (f < FIRST) return;
  stg.battery = stg.avionics = 1;
  ren.view_type_act = 1500;
  const int apt = ksbd_index();
  if (f == FIRST) {
    set_time_of_day(12);
    expect_slots(CAMERAS, 3);
  }
  if (f == SHOT_A) {
    s_seen.px[0] = test_read_frame(W, H);
    s_seen.brt   = ren.ins_brt;
    EXPECT_TRUE(test_write_build_png("synvis_program_day.png", W, H, s_seen.px[0]));
    // The synthetic-vision display alone, its airports recorded.
    veh[0].ins_type[CAMERAS[1].slot] = veh[0].ins_type[CAMERAS[2].slot] = -1;
    APT_test_bind_hits_drawn(note_drawn);
  }
  if (f == SHOT_A + 1) s_seen.drawn.clear();  // the next frame's pass only
  if (f == ALONE) {
    APT_test_bind_hits_drawn(nullptr);
    for (int i = 0; i <= std::min(apt_lcl_max, APT_LCL_CAP - 1); ++i) {
      if (HITS_in_region(i)) s_seen.passing.insert(i);
      if (scn.apt_is_vis[i]) s_seen.in_view.insert(i);
    }
    set_time_of_day(0);
    ren.pan_brt                = 0.3f;
    skyc.cockpit_lites_on_priv = 1;
    for (const Place& p : CAMERAS) veh[0].ins_type[p.slot] = p.type;
  }
  if (f == SHOT_B) {
    s_seen.px[1] = test_read_frame(W, H);
    EXPECT_TRUE(test_write_build_png("synvis_program_night.png", W, H, s_seen.px[1]));
    set_time_of_day(12);
    skyc.cockpit_lites_on_priv = 0;
    // The entry glider, loaded as the aircraft dialog loads a pick.
    snprintf(veh[0].path, sizeof veh[0].path, "%s", s_entry_path.c_str());
    snprintf(veh[0].name, sizeof veh[0].name, "%s", s_entry_path.substr(s_entry_path.find_last_of(":/") + 1).c_str());
    EXPECT_EQ(load_plane(0, 0), 1) << s_entry_path;
    mnw.paused = 1;
    expect_slots(ENTRY, 6);
    s_seen.found_ksbd = apt >= 0;
    // KSBD the GPS destination, identifier and all, as the unit's direct-to
    // sets it: the horizontal display writes the identifier at the runway.
    if (apt >= 0) {
      nav.gps_type = GPS_KIND_APT, nav.gps_use_index = apt;
      std::snprintf(nav.nav_id[NAV_GPS], sizeof nav.nav_id[NAV_GPS], "%.4s", vec_apt[(size_t)apt].apt_id);
    }
  }
  if (f > SHOT_B && f <= SHOT_C && apt >= 0) place_on_centreline(apt, 800 - 14, 60000, 5000, 33);
  if (f == SHOT_C) {
    s_seen.px[2] = test_read_frame(W, H);
    ORB_test_prim_values(s_seen.prim);
    s_seen.page[0] = orbv.EFIS_mode;
    EXPECT_TRUE(test_write_build_png("synvis_program_entry_800nm.png", W, H, s_seen.px[2]));
  }
  if (f > SHOT_C && f <= SHOT_D && apt >= 0) place_on_centreline(apt, 10, 3000, 400, 8);
  if (f == SHOT_D) {
    s_seen.px[3]   = test_read_frame(W, H);
    s_seen.horz    = ORB_test_horz();
    s_seen.page[1] = orbv.EFIS_mode;
    EXPECT_TRUE(test_write_build_png("synvis_program_entry_10nm.png", W, H, s_seen.px[3]));
    close_window();
  }
}

TEST(SynVisProgram, CamerasAndEntryDisplaysAtKsbd) {
  AppFolder app(AppFolder::DEMO_TILES);
  if (!app.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder");
  // The test aircraft the build wrote beside the app folder.
  const std::string fixtures = test_app_folder() + "../test_content/aircraft_fixture/";
  // Each with its own panel images (the load composes the displays' base
  // images on an own panel only), named after the file.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"synvis_panel", SYNVIS_REL},
                                 std::pair<std::string, std::string>{"entry_glider", ENTRY_REL}}) {
    const std::string stem = to.substr(0, to.size() - 4);
    for (const char* end : {".acf", "_panel.png", "_panel_LIT.png"}) {
      std::error_code ec;
      std::filesystem::copy_file(fixtures + from + end, app.file(stem + end),
                                 std::filesystem::copy_options::overwrite_existing, ec);
      ASSERT_FALSE(ec) << fixtures << from << end << ": " << ec.message();
    }
  }
  s_entry_path = app.file(ENTRY_REL);
  // A clear noon in still air; the field of view a user's file holds (a
  // stored 0 leaves little of the world drawn); the start in the test
  // aircraft of the cameras.
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app, false, nullptr, 0, [&app] {
    const std::string acf = app.file(SYNVIS_REL);
    snprintf(veh[0].path, sizeof veh[0].path, "%s", acf.c_str());
    snprintf(veh[0].name, sizeof veh[0].name, "%s", acf.substr(acf.find_last_of(":/") + 1).c_str());
    set_unit_factors();
    set_clear_weather();
    ren.FOV = 45.0f;
  }));
  test_reset_records();
  sr::reset();
  s_seen = Seen{};
  SYS_test_reset_input();
  EVENT_test_set_clock(sr::clock);
  EVENT_test_set_before_swap(sr::before_swap);
  sr::s_script = script;
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();
  EVENT_test_set_clock(nullptr);
  EVENT_test_set_before_swap(nullptr);
  EVENT_test_set_draw_every(1);
  APT_test_bind_hits_drawn(nullptr);
  sr::s_script = nullptr;

  for (const auto& px : s_seen.px) ASSERT_EQ(px.size(), (size_t)W * H * 4) << "every picture read; frames run " << sr::s_frame;
  // (a) The synthetic-vision picture's top rows are its sky, (0.7, 0.8, 1)
  // times the instrument brightness; its lower half is not.
  const Place& sv = CAMERAS[0];
  const float  b  = s_seen.brt;
  const int    sky_r = (int)std::lround(0.7f * b * 255), sky_g = (int)std::lround(0.8f * b * 255),
            sky_b = (int)std::lround(b * 255);
  int sky_top = 0, sky_low = 0;
  for (int x = (int)sv.x - 70; x <= (int)sv.x + 70; x += 10) {
    const unsigned t = rgb_at(s_seen.px[0], x, (int)sv.y + 78);
    sky_top += std::abs((int)(t >> 16) - sky_r) <= 3 && std::abs((int)((t >> 8) & 255) - sky_g) <= 3 &&
               std::abs((int)(t & 255) - sky_b) <= 3;
    for (int y = (int)sv.y - 78; y < (int)sv.y - 10; y += 17) {
      const unsigned l = rgb_at(s_seen.px[0], x, y);
      sky_low += std::abs((int)(l >> 16) - sky_r) <= 3 && std::abs((int)((l >> 8) & 255) - sky_g) <= 3 &&
                 std::abs((int)(l & 255) - sky_b) <= 3;
    }
  }
  EXPECT_EQ(sky_top, 15) << "the top row is the sky colour";
  EXPECT_EQ(sky_low, 0) << "the lower half shows the ground";
  // The airports drawn into the picture are exactly those the region test
  // passes, KSBD's among them, and those the world view has in sight (its
  // lists are ready): the real fields round KSBD.
  std::set<int> expected = s_seen.passing;
  expected.insert(s_seen.in_view.begin(), s_seen.in_view.end());
  EXPECT_EQ(s_seen.drawn, expected);
  EXPECT_FALSE(s_seen.passing.empty());
  // (b) The camera's sky at night is green.
  const Place&   cam = CAMERAS[1];
  const unsigned n   = rgb_at(s_seen.px[1], (int)cam.x, (int)cam.y + 7 + 60);
  EXPECT_GT((int)((n >> 8) & 255), 2 * (int)(n >> 16) + 5) << std::hex << n;
  EXPECT_GT((int)((n >> 8) & 255), 2 * (int)(n & 255) + 5) << std::hex << n;
  // (c) Page ET2; the altitude read-out blank, 6, 0.
  ASSERT_TRUE(s_seen.found_ksbd);
  EXPECT_EQ(s_seen.page[0], ORB_PAGE_ET2);
  ORB_cell cells[6];
  ASSERT_EQ(ORB_readout_cells(s_seen.prim[3], 0, cells), 3);
  EXPECT_EQ(cells[0].cell, NUM_lead_zero);
  EXPECT_EQ(cells[1].cell, 6);
  EXPECT_EQ(cells[2].cell, 0);
  float rgba[4];
  OGL_colorINDEX_rgba(51, 1.0f, rgba);
  const unsigned c51 = (unsigned)std::lround(rgba[0] * 255) << 16 | (unsigned)std::lround(rgba[1] * 255) << 8 |
                       (unsigned)std::lround(rgba[2] * 255);
  const Place& vd = ENTRY[2];
  EXPECT_EQ(rgb_at(s_seen.px[2], (int)vd.x - 70 + 10, (int)vd.y - 112 + 8), c51) << "ET2 lit";
  // (d) About 19 nm to go: page VS1; the final approach straight ahead in
  // colour 63, the fixes not passed.
  EXPECT_NEAR(s_seen.horz.dis_nm, 19.0, 0.2);
  EXPECT_EQ(s_seen.page[1], ORB_PAGE_VS1);
  EXPECT_EQ(rgb_at(s_seen.px[3], (int)vd.x + 50 + 10, (int)vd.y - 112 + 8), c51) << "VS1 lit";
  EXPECT_EQ(s_seen.horz.has_HACfix1 + s_seen.horz.has_HACfix2 + s_seen.horz.has_finalapp, 0);
  const Place& hd = ENTRY[1];
  OGL_colorINDEX_rgba(63, 1.0f, rgba);
  const unsigned c63 = (unsigned)std::lround(rgba[0] * 255) << 16 | (unsigned)std::lround(rgba[1] * 255) << 8 |
                       (unsigned)std::lround(rgba[2] * 255);
  EXPECT_NEAR(s_seen.horz.F[0], 0.0f, 0.5f);
  EXPECT_NEAR(s_seen.horz.T[0], 0.0f, 0.5f);
  EXPECT_EQ(rgb_at(s_seen.px[3], (int)hd.x, (int)hd.y), c63) << "the F-T line at x 0";
  // The aircraft symbol's ink at (0, -115), the "o" of each fix by its point.
  auto ink_near = [&](float x, float y) {
    for (int dy = -4; dy <= 10; ++dy)
      for (int dx = -4; dx <= 6; ++dx)
        if (((rgb_at(s_seen.px[3], (int)(hd.x + x) + dx, (int)(hd.y + y) + dy) >> 8) & 255) > 180) return true;
    return false;
  };
  EXPECT_TRUE(ink_near(0, -115)) << "aircraft";
  EXPECT_TRUE(ink_near(s_seen.horz.P[0] - 3, s_seen.horz.P[1] - 2)) << "P";
  EXPECT_TRUE(ink_near(s_seen.horz.F[0] - 3, s_seen.horz.F[1] - 2)) << "F";
  std::printf("synthetic vision: %zu airports drawn, %zu pass the region test; dis_nm %.2f (d)\n", s_seen.drawn.size(),
              s_seen.passing.size(), s_seen.horz.dis_nm);
}

}  // namespace synvis_program_test
