// The whole frame with a plug-in drawing on every side of every phase
// against the same frame with no plug-in manager bound.
//   FrameWithProbe        one frame (MACIBM_event_proc) of the default
//                         start (the airliner on KSBD's runway, view 1500
//                         with its panel, local noon, paused) with the
//                         manager bound and the display probe
//                         (tests/plugins/probe_plugin.cpp) registered on
//                         both sides of the twelve phases (24 draw
//                         callbacks, each answering 1) and one visible
//                         window, logging nothing
//   FrameWithoutManager   the same frame after the manager's shut-down:
//                         every hook answers its neutral value
// Goal: FrameWithProbe at most 1.1 x FrameWithoutManager. With the probe
// loaded the flat panel is drawn whole each frame (a plug-in may draw under
// it), which the frame without plug-ins takes from its cache: that is part
// of what a drawing plug-in costs.
// Runs the program as program_start.h starts it, in this process, on an
// offscreen window (SDL_VIDEODRIVER=offscreen: no vertical sync); the probe
// comes from the build's plugin_fixtures/ beside app/.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "app_copy.h"
#include "core/hl_types.h"
#include "pluginhost/TolvPluginGlue.h"
#include "pluginhost/TolvPluginSeams.h"
#include "program_start.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/hl_mnw.h"

namespace {

// The probe and its registrations, put in the app folder's copy before the
// start: 24 sides answering 1 and a window of 200 x 200, quiet.
bool s_probe_copied = false;
void put_probe(const std::string& app) {
  namespace fs      = std::filesystem;
  const fs::path fx = fs::path(bench_app_folder()).parent_path().parent_path() / "plugin_fixtures/probe.tvk";
  std::error_code ec;
  fs::copy_file(fx, fs::path(app) / "Resources/plugins/probe.tvk", fs::copy_options::overwrite_existing, ec);
  if (ec) return;
  std::ofstream(fs::path(app) / "Resources/plugins/probe.cfg") << "quiet\ndrawall 1\nwindow 100 600 300 400 1 1\n";
  s_probe_copied = true;
}

struct Program {
  BenchProgram started{"plugin_frame_bench", put_probe};
  Program() {
    if (!started.ok()) return;
    bench_forward_view_at_noon();
    zoom.poke_view(1500);
    mnw.paused = 1;
  }
};
Program& program() {
  static Program p;
  return p;
}

void frames(benchmark::State& state, bool manager) {
  Program& p = program();
  if (!p.started.ok()) return state.SkipWithError("no app folder (build app_content)");
  if (!s_probe_copied) return state.SkipWithError("no probe (build kavrel_plugin_fixtures)");
  BenchQuiet q;
  if (manager && !TolvP_test_manager_bound()) TolvPInitializePlugins(p.started.app().c_str());
  if (!manager && TolvP_test_manager_bound()) TolvPShutdownPlugins();
  if (manager && !TolvPDrawingHookBound()) {
    std::ifstream log(p.started.app() + "Error.out");
    std::string   line;
    while (std::getline(log, line)) std::fprintf(stderr, "%s\n", line.c_str());
    return state.SkipWithError("the probe did not start");
  }
  for (int k = 0; k < 30; ++k) MACIBM_event_proc();  // warm-up
  for (auto _ : state) MACIBM_event_proc();
  state.counters["drawing_hook"] = TolvPDrawingHookBound();
}

void FrameWithProbe(benchmark::State& state) { frames(state, true); }
BENCHMARK(FrameWithProbe)->Unit(benchmark::kMillisecond)->MinTime(3.0);
void FrameWithoutManager(benchmark::State& state) { frames(state, false); }
BENCHMARK(FrameWithoutManager)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
