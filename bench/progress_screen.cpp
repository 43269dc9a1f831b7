// The start-up progress screen, one line after another as a start shows
// them (about 130 with the demo region), at 1024 x 768 on an offscreen
// window: the interface image, the intro picture and the English texts of
// the app folder (KAVREL_APP_DIR, or build/app beside this benchmark).
//   Kept    the unchanging part (picture, frame, version and title lines)
//           copied from its kept picture, then the bar and the line
//   Whole   every screen drawn whole, as without the kept picture: the
//           same pixels (the picture test compares them byte for byte)
// Both swap the buffers after each line, as the start-up does. Run the
// software renderer with LP_NUM_THREADS=1 for the tests' figure and without
// it for a user's.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app_copy.h"
#include "core/hl_alert.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "offscreen_gl.h"
#include "platform/sys_window.h"
#include "program_start.h"
#include "shell/HL_GRAPH.h"
#include "shell/MENUS.h"
#include "shell/hl_mnw.h"
#include "shell/hl_tables.h"
#include "shell/texman.h"

namespace {

constexpr int kW = 1024, kH = 768;

// The window and what start-up has loaded when the first line shows.
bool progress_setup(benchmark::State& state) {
  static int ready = -1;
  if (ready >= 0) return ready == 1;
  ready          = 0;
  // The heap as the program starts with it (main.cpp): with glibc's own
  // settings the driver's vertex buffers are mapped and faulted in anew.
  static const bool heap_tuned = (SYS_tune_heap(), true);
  (void)heap_tuned;
  const std::string app = bench_app_folder();
  if (!std::filesystem::exists(app + "Resources/bitmaps/interface.png")) {
    state.SkipWithError("no app folder (KAVREL_APP_DIR)");
    return false;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SYS_main_window()) SYS_destroy_window(SYS_main_window());
  SYS_register_window_class("Kavrel", SYS_def_window_proc);
  mnw.window = SYS_create_window("Kavrel", kW, kH, 32);
  if (!mnw.window) {
    state.SkipWithError("no offscreen window");
    return false;
  }
  set_resource_paths(app.c_str());
  SYS_gl_load_entries();
  mnw.x_res_now = kW, mnw.y_res_now = kH;
  OGL_probe_capabilities();
  set_unit_factors();
  init_lookup_tables();
  init_palette();
  init_win_gamma();
  ren.current_alpha = 1.0f;
  r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
  tman.load_texture(1, TEX_LOAD_TEXTURE, 329, TEX_FORMAT_RGBA, "interface.png");
  palette_from_interface();
  mnw.lang = 0;
  MACIBM_setupforlang(0);
  g_OGL_inited = 1;
  set_pix_specs(0);
  {
    BenchQuiet quiet;
    MACIBM_startwind(-1, "initial init");
  }
  ready = 1;
  return true;
}

void run(benchmark::State& state, bool keep) {
  if (!progress_setup(state)) return;
  ALERT_test_showinit_keep(keep);
  ALERT_test_reset_showinit();
  BenchQuiet quiet;
  for (auto _ : state) MACIBM_showinit("Loading bitmap x.");
  glFinish();
  ALERT_test_showinit_keep(true);
  state.SetItemsProcessed(state.iterations());
}

void ProgressScreenKept(benchmark::State& state) { run(state, true); }
void ProgressScreenWhole(benchmark::State& state) { run(state, false); }

}  // namespace

BENCHMARK(ProgressScreenWhole)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(ProgressScreenKept)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
