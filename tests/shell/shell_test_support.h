// shell_test_support.h -- what the shell's tests share: a fresh copy of the
// app folder made the program's folder and the current folder, and an
// offscreen window with its context.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <cctype>
#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/INITGEN.h"
#include "core/IO_PRF.h"
#include "core/hl_types.h"
#include "devices/HL_NET.h"
#include "platform/sys_input.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "nav/io_apt_nav.h"
#include "render/zoom.h"
#include "scenery/hl_least_scenery.h"
#include "shell/EVENT.h"
#include "shell/HL_GRAPH.h"
#include "shell/SIM_MAIN.h"
#include "shell/hl_mnw.h"
#include "sim/init_flt.h"
#include "support/clear_weather.h"
#include "support/offscreen_gl.h"
#include "support/test_support.h"

// A copy of the assembled app folder (without the program file) in a
// temporary folder, which becomes the program's folder and the current
// folder for the test's lifetime. Without the demo area's tiles (the
// default), the first region is six default water tiles: loading the
// generated terrain costs every start, and only the tests that look at the
// scenery ask for it.
class AppFolder {
public:
  enum Tiles { NO_DEMO_TILES, DEMO_TILES };
  explicit AppFolder(Tiles tiles = NO_DEMO_TILES) {
    const char* src = getenv("KAVREL_APP_DIR");
    ok_             = src && std::filesystem::is_directory(src);
    if (!ok_) return;
    namespace fs = std::filesystem;
    // Each entry's path below the app folder taken from its name: fs::relative
    // resolves both paths on disk, which cost some fifteen system calls an
    // entry (25,000 a copy).
    const fs::path base = src;
    for (auto it = fs::recursive_directory_iterator(src); it != fs::recursive_directory_iterator(); ++it) {
      const fs::directory_entry& e = *it;
      const fs::path rel = e.path().lexically_relative(base);
      if (rel == "Tolvik") continue;
      if (tiles == NO_DEMO_TILES && e.is_directory() && rel.parent_path() == DEMO_TILE_FOLDERS &&
          rel.filename().string().size() == 8 && (rel.filename().string()[0] == '+' || rel.filename().string()[0] == '-')) {
        it.disable_recursion_pending();
        continue;
      }
      if (e.is_directory()) {
        fs::create_directories(dir_.path() + rel.string());
        continue;
      }
      // The large read-only content (the planet data, tens of MB) is
      // hard-linked, the rest copied: a test that rewrites one of the linked
      // files removes it first, so the build's app folder stays as it was.
      std::error_code ec;
      if (e.file_size() >= LINK_FROM_BYTES) fs::create_hard_link(e.path(), dir_.path() + rel.string(), ec);
      if (e.file_size() < LINK_FROM_BYTES || ec)
        fs::copy_file(e.path(), dir_.path() + rel.string(), fs::copy_options::overwrite_existing);
    }
    old_cwd_ = fs::current_path().string();
    if (chdir(dir_.path().c_str()) != 0) ok_ = false;
    SYS_test_set_app_path(dir_.path().c_str());
  }
  ~AppFolder() {
    SYS_test_set_app_path(nullptr);
    if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0) {
    }
  }
  bool               ok() const { return ok_; }
  const std::string& path() const { return dir_.path(); }  // ends in '/'
  std::string        file(const std::string& rel) const { return dir_.path() + rel; }

private:
  static constexpr std::uintmax_t LINK_FROM_BYTES = 256 * 1024;
  static constexpr const char*    DEMO_TILE_FOLDERS = "Custom Scenery/Tolvik Default Demo Area/Earth nav data";
  TestTempDir dir_;
  std::string old_cwd_;
  bool        ok_ = false;
};

// Where the program keeps its resolution preferences, below the app folder.
constexpr const char TEST_RES_PREFS_FILE[] = "Resources/Preferences/Kavrel 8 Resolution.prf";

// The resolution preference file as the preference writer lays it out: w x h
// at 32 bits, 'set_res', and the language 'lang' already chosen (no question
// at start).
inline std::string test_res_prefs(int w = 1024, int h = 768, int set_res = 0, int lang = 0) {
  char body[128];
  snprintf(body, sizeof body, "%6d%6d%6d%6d%6d%6d%12.6f%12.6f", w, h, 32, set_res, lang, 1, 0.02, 0.02);
  return std::string("I\r\n804 version\r\n") + body;
}

// Writes 'text' as the resolution preference file of the app folder 'app'
// (ending in '/'), as a test does before starting the program in process.
// Call it inside ASSERT_NO_FATAL_FAILURE.
inline void write_test_res_prefs(const std::string& app, const std::string& text = test_res_prefs()) {
  std::filesystem::create_directories(app + "Resources/Preferences");
  FILE* f = fopen((app + TEST_RES_PREFS_FILE).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

// Puts the default aircraft of the assembled app folder (its file and its airfoils) at
// folder + rel (with '/'), links the default panels and sounds into folder's resources, and names
// it the default aircraft (stg.def_pln_path, stg.def_pln_file; unless 'as_default' is false):
// what an aircraft load of the user's aircraft reads. False without an assembled app folder.
inline bool install_test_aircraft(const std::string& folder, const std::string& rel, bool as_default = true) {
  namespace fs    = std::filesystem;
  const char* src = getenv("KAVREL_APP_DIR");
  if (!src) return false;
  const std::string app = std::string(src) + "/";
  const std::string acf = app + "Aircraft/Heavy Metal/B747-400 United/";
  if (!fs::exists(acf + "United-Air.acf")) return false;
  const fs::path to = fs::path(folder + rel);
  fs::create_directories(to.parent_path() / "airfoils");
  fs::copy_file(acf + "United-Air.acf", to, fs::copy_options::overwrite_existing);
  fs::copy(app + "Airfoils", to.parent_path() / "airfoils",
           fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  fs::create_directories(folder + "Resources/bitmaps/cockpit");
  // The cockpit's content: the default panels, the instruments' images and
  // their specification files, which every load of the user's aircraft reads.
  for (const auto& e : fs::directory_iterator(app + "Resources/bitmaps/cockpit")) {
    const std::string d = folder + "Resources/bitmaps/cockpit/" + e.path().filename().string();
    if (fs::exists(d)) continue;
    if (e.is_directory())
      fs::create_directory_symlink(e.path(), d);
    else
      fs::create_symlink(e.path(), d);
  }
  if (!fs::exists(folder + "Resources/sounds")) fs::create_directory_symlink(app + "Resources/sounds", folder + "Resources/sounds");
  // The model build's defaults: the blank paint, the flames and the propeller disc.
  if (!fs::exists(folder + "Resources/bitmaps/world"))
    fs::create_directory_symlink(app + "Resources/bitmaps/world", folder + "Resources/bitmaps/world");
  if (!fs::exists(folder + "Resources/bitmaps/blank.png"))
    fs::create_symlink(app + "Resources/bitmaps/blank.png", folder + "Resources/bitmaps/blank.png");
  if (!as_default) return true;
  std::string colons = rel;
  for (char& c : colons)
    if (c == '/') c = ':';
  C_to_C(colons, stg.def_pln_path);
  C_to_C(to.filename().string(), stg.def_pln_file);
  return true;
}

// The entry points go with the window's context: no later test may take the
// capabilities its probe found as still offered.
// Points the program at the build's app folder (app_path, bmp_path), for a
// test that draws the world: the frame's cloud update loads the cloud layer
// images on its first call. False when there is no app folder; the caller
// skips (or fails in CI). test_forget_app_folder undoes it.
inline bool test_point_at_app_folder() {
  app_path = test_app_folder();
  bmp_path = app_path.empty() ? std::string() : app_path + "Resources:bitmaps:";
  return !app_path.empty();
}
inline void test_forget_app_folder() {
  app_path.clear();
  bmp_path.clear();
}

// No peer in any network slot and nothing kept as sent. A peer left in a
// slot changes what a frame does: the send cycle talks to it each frame,
// a closed screen gives way to the instructor's map (slot 17), and slots
// 14 to 17 keep the data recording on over a screen.
inline void no_network_peers() {
  net = {};
  NET_test_record(true);
}

// In a death test's child, with an OffscreenWindow (and RealAlerts) alive:
// the window as the start-up leaves it (capabilities probed, pixel specs
// set, GL ready, no window up) and Return queued, so a fatal alert draws its
// screen, takes Return and ends the process.
inline void ready_for_drawn_alert() {
  OGL_probe_capabilities();
  set_pix_specs(0);
  mnw.top_win  = 0;
  g_OGL_inited = 1;
  SysInput ret;
  ret.kind = SYS_IN_KEYDOWN;
  ret.vk   = VK_RETURN;
  SYS_inject_input(ret);
}

// A clock the frame reads in place of the process clock.
inline double& test_clock_now() {
  static double t = 0.0;
  return t;
}
inline double test_clock() { return test_clock_now(); }

// Where the program keeps its main preferences, below the app folder.
constexpr const char TEST_MAIN_PREFS_FILE[] = "Resources/Preferences/Kavrel 8 Tolvik.prf";

// The preference files as a first run would leave them (1024 x 768, the
// language chosen), with the light trainer (the defaults' towing aircraft)
// as the user's aircraft in place of the airliner when 'trainer', and the
// data groups 'groups[0 .. n_groups)' chosen for "Data.out", and whatever
// else 'more' sets before the file is written. Call it inside
// ASSERT_NO_FATAL_FAILURE.
// But for the weather: the records' reset clears the unit factors, so the
// defaults' visibility and cloud and wind heights (given in miles and feet)
// are written as 0, and the run flies in the least visibility, a 100-m fog,
// its cloud layers at sea level. The runs that take this file read flight,
// files, panels and screens, and the fog keeps their drawn frames cheap:
// with the first start's 10 nm and cloud layers the trainer's 600 frames
// at KSBD took 52 CPU-s against 33 (shell.SixPackRun, one run each, a
// loaded machine), and the first start kit's "the world's shading, not a
// flat colour" rows above the glareshield, tuned on the fog, read one flat
// sky. A run that looks at the world takes write_main_prefs_clear_day.
inline void write_main_prefs(const AppFolder& app, bool trainer, const int* groups = nullptr, size_t n_groups = 0,
                             const std::function<void()>& more = {}) {
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path(), test_res_prefs(1024, 768, 0, 1)));
  test_reset_records();
  app_path = app.path();
  init_gen_paths();
  init_gen_values();
  if (trainer) {
    const std::string acf = stg.acf_path_tow;
    snprintf(veh[0].path, sizeof veh[0].path, "%s", acf.c_str());
    snprintf(veh[0].name, sizeof veh[0].name, "%s", acf.substr(acf.find_last_of(":/") + 1).c_str());
  }
  for (size_t i = 0; i < n_groups; i++) mnw.Bdisk[groups[i]] = 1;
  if (more) more();
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_WRITE, app.file(TEST_MAIN_PREFS_FILE)), 1);
  test_reset_records();
}

// write_main_prefs with a clear day in still air (set_clear_weather) in
// place of the start-up defaults' cloud layers and light random winds, read
// back from the file written. The unit factors, which the records' reset
// clears and the program's start sets before its defaults, give the
// visibility in metres. Call it inside ASSERT_NO_FATAL_FAILURE.
inline void write_main_prefs_clear_day(const AppFolder& app, bool trainer, const int* groups = nullptr,
                                       size_t n_groups = 0) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app, trainer, groups, n_groups, [] {
    set_unit_factors();
    set_clear_weather();
  }));
  set_unit_factors();
  ASSERT_EQ(handle_prefs(PRF_MAIN, PRF_READ, app.file(TEST_MAIN_PREFS_FILE)), 1);
  ASSERT_EQ(clear_weather_fault(), "") << "the file holds the clear day";
  test_reset_records();
}

// The program's start (init_sim) in this process, its progress lines kept
// off the test's standard output; what it printed comes back. An alert that
// ends the start ends the capture too.
//   ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path()));
//   test_quiet_start();
inline std::string test_quiet_start() {
  CapturedOutput out;
  init_sim();
  return out.text();
}

// A run a test starts without the program's entry (init_sim) ends with the
// test, passing or failing: the shut-down, then the window, as the program's
// main has them, so that the next test's start finds nothing of this one.
// Declared after the test's AppFolder, so that the shut-down's files land
// before the folder goes.
struct EndRunWithTheTest {
  EndRunWithTheTest() = default;
  EndRunWithTheTest(const EndRunWithTheTest&) = delete;
  EndRunWithTheTest& operator=(const EndRunWithTheTest&) = delete;
  ~EndRunWithTheTest() {
    MACIBM_finishup(1);
    SYS_video_shutdown();
  }
};

// fork() for a child that runs the program: the video system an earlier
// case left parked (SYS_test_park_video) stops first. Its driver's threads
// are not copied into a child, and a window the child made on it waited
// for them for ever at its first drawing.
inline pid_t fork_for_a_run() {
  SYS_video_shutdown();
  return fork();
}

// One key stroke (down, then up) of virtual key 'vk', injected.
inline void press_key(int vk) {
  SysInput in;
  in.kind = SYS_IN_KEYDOWN;
  in.vk   = vk;
  SYS_inject_input(in);
  in.kind = SYS_IN_KEYUP;
  SYS_inject_input(in);
}
// A left click (move, press, release) at screen pixel (x, y), y down from
// the top as the window system counts, injected.
inline void click_at_pixel(int x, int y) {
  SysInput in;
  in.x    = x;
  in.y    = y;
  in.kind = SYS_IN_MOUSEMOVE;
  SYS_inject_input(in);
  in.kind = SYS_IN_BUTTONDOWN;
  SYS_inject_input(in);
  in.kind = SYS_IN_BUTTONUP;
  SYS_inject_input(in);
}
// A left click on the pixel nearest window point (x, y) of the screen up
// (y up from the bottom, in the program's window units), injected.
inline void click_at_window(float x, float y) {
  click_at_pixel((int)std::lround((x + mnw.win_x) * mnw.xy_scale_now),
              (int)std::lround(mnw.y_res_now - (y + mnw.win_y) * mnw.xy_scale_now));
}
// A mouse event of 'kind' (SYS_IN_MOUSEMOVE, _BUTTONDOWN, _BUTTONUP, left
// button) at point (x, y) of the forward panel (panel pixels, y up, as the
// layout places slots), through the panel's side shift, its scale and
// vertical scroll to the window's pixels, injected.
inline void panel_mouse_at(int kind, float x, float y) {
  SysInput in;
  in.kind   = kind;
  in.x      = (int)std::lround((x + mnw.extra_sx) * mnw.xy_scale_coc);
  in.y      = 768 - (int)std::lround((y - zoom.scroll_pix()) * mnw.xy_scale_coc);
  in.button = 0;
  SYS_inject_input(in);
}
// One key stroke of 'vk' with Shift and/or Ctrl held around it, injected.
inline void press_key_held(int vk, bool shift, bool ctrl = false) {
  SysInput in;
  in.kind = SYS_IN_KEYDOWN;
  if (shift) in.vk = VK_SHIFT, SYS_inject_input(in);
  if (ctrl) in.vk = VK_CONTROL, SYS_inject_input(in);
  press_key(vk);
  in.kind = SYS_IN_KEYUP;
  if (ctrl) in.vk = VK_CONTROL, SYS_inject_input(in);
  if (shift) in.vk = VK_SHIFT, SYS_inject_input(in);
}

// The key of command slot 'slot' as the keyboard types it (an upper-case
// key with the shift key held); false when the slot has no such key.
inline bool press_slot_key(int slot) {
  const int c = (unsigned char)mnw.key[slot];
  if (std::islower(c) || std::isdigit(c)) {
    press_key(std::toupper(c));
    return true;
  }
  if (std::isupper(c)) {
    press_key_held(c, true);
    return true;
  }
  return false;
}

// The window's close button, injected: the program's loop ends.
inline void close_window() {
  SysInput in;
  in.kind = SYS_IN_CLOSE;
  SYS_inject_input(in);
}

// Until the region cycle brings its own land, the start airport may stand
// on the planet's sea: lay flat land at its elevation, with its runways,
// and start the flight again.
inline void make_sure_of_land() {
  if (msc.loc_apt_wrl < 0 || (size_t)msc.loc_apt_wrl >= vec_apt.size()) return;
  vec_apt_struct& apt = vec_apt[(size_t)msc.loc_apt_wrl];
  if (apt.rwy.empty() || std::fabs(flt[0].dob_ele - flt[0].y_agl_mtr - apt.ele_mtrs) < 10.0) return;
  double cx, cy, cz;
  xdob_xyz_with_latlonel(&cx, &cy, &cz, apt.rwy[0].lat, apt.rwy[0].lon, apt.ele_mtrs);
  flat_ground_lay((int)env.lat_sou, (int)env.lon_wes, (float)cy, 0);
  for (vec_rwy_struct& r : apt.rwy) {
    double rx, ry, rz;
    xdob_xyz_with_latlonel(&rx, &ry, &rz, r.lat, r.lon, apt.ele_mtrs);
    const float h  = (r.psi_true + z_north_os(r.lat, r.lon)) * con.degtorad;
    const float sx = std::sin(h), sz = -std::cos(h), half = 0.5f * r.len;
    r.geo_ind = flat_ground_add_runway((float)rx - sx * half, (float)rz - sz * half, (float)rx + sx * half,
                                       (float)rz + sz * half, r.width, (float)cy);
  }
  init_flt_0(608, 601);
}
