// fuzz_support.cpp -- installs the throwing alert hook before any input runs.

#include "fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "core/hl_alert.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"

static void fuzz_alert_hook(const AlertRecord& r) {
  if (r.kind == ALERT_FATAL) throw FuzzAlert(r.l1);
}

static const bool s_installed = [] {
  ALERT_set_test_hook(fuzz_alert_hook);
  SYS_test_force_headless(true);
  return true;
}();

// The software OpenGL driver behind the offscreen context keeps a few
// allocations of its own after a display list is compiled from odd input;
// they are the driver's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:libGLX_mesa.so\n"; }

// The folders fuzz_temp_folder made, removed at exit.
static std::vector<std::string>& fuzz_temp_folders() {
  static std::vector<std::string>* folders = new std::vector<std::string>;
  return *folders;
}

static void fuzz_remove_temp_folders() {
  for (const std::string& f : fuzz_temp_folders()) {
    std::error_code ec;
    std::filesystem::remove_all(f, ec);
  }
}

std::string fuzz_temp_folder(const char* target) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string tmpl = (base / (std::string("kavrel_fuzz_") + target + "_XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) std::abort();
  static const bool removed_at_exit = std::atexit(fuzz_remove_temp_folders) == 0;
  (void)removed_at_exit;
  fuzz_temp_folders().push_back(tmpl);
  return tmpl + "/";
}

bool fuzz_offscreen_window() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!SYS_register_window_class("Kavrel", SYS_def_window_proc) || !SYS_create_window("Kavrel", 64, 64, 32))
    return false;
  SYS_gl_load_entries();
  return true;
}

void fuzz_screen_context() {
  fuzz_offscreen_window();
  mnw.x_res_now     = 1024;
  mnw.y_res_now     = 768;
  mnw.win_dx        = 977;
  mnw.win_dy        = 766;
  ren.current_alpha = 1;
  set_unit_factors();
  set_planet_specs(0);
}

void fuzz_panel_context() {
  fuzz_offscreen_window();
  clear_acf(0);  // the aircraft's tables sized, as after a load
  ren.current_alpha = 1;
  ren.num_tex_units = 1;
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1;
  ins_size  = 1;
  mnw.win_x = mnw.win_y = 32;
  mnw.xy_scale_now      = 1;
  mnw.menu_up           = -1;
  for (int L = 0; L < 4; ++L) tex_dx_vis[L] = tex_dy_vis[L] = tex_dx_tot[L] = tex_dy_tot[L] = 64;
}
