// frame_rate.cpp -- the whole frame: what the program's own loop costs per
// frame against the least a frame can cost on this window.
//   baseline  glClear of colour and depth and the swap, in a loop
//   A         the real frame (MACIBM_event_proc on the real clock: input,
//             flight model, world step, world drawing, panel, overlay, menu
//             bar, swap) in the default scene: the airliner on KSBD's
//             runway 06 with the default weather, at local noon of 21 June,
//             not paused, view 1500 with its panel; the trainer loaded into
//             slot 1 and held standing on the runway 400 m ahead
//   B         the same in view 1519 (chase), both aircraft in the picture
// Each case warms up, then is timed: mean frames per second, median and
// worst frame time, and the mean time per frame of each pass of the world
// drawing (sky, terrain, scene, clouds, panel, overlay: the frame's own
// timers around the calls). The output names the GL renderer, LP_NUM_THREADS and the
// CPUs this process may run on.
// Runs the program as program_start.h starts it, in this process, on an
// offscreen window (SDL_VIDEODRIVER=offscreen: no vertical sync).
// A close signal (SIGINT, SIGTERM) ends the run after the frame in progress,
// with the figures measured so far.
//
//   bench_frame_rate [--warmup S] [--seconds S] [--baseline S] [--frames N]
//     --warmup S    warm-up of each real-frame case, seconds (10)
//     --seconds S   timed run of each real-frame case, seconds (30)
//     --baseline S  timed run of the baseline, seconds (10)
//     --frames N    instead of times: N timed frames per case after N / 10
//                   warm-up frames (the ctest entry's short run)
//     --broken      a broken cloud layer (type 5) from 1500 to 3000 m over
//                   the scene, so that the frame's cloud update builds the
//                   field and runs a colouring stage with its shadow pass
//     --night       the same scene at local midnight (the sky's night
//                   colours, the stars and the moon) in place of noon
//     --finish      each pass waits for the GL to finish its drawing, so
//                   that the pass times hold the rasterizing too (a
//                   software renderer otherwise does it at the swap); the
//                   rest of the frame, swap included, is shown as "other"
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "aircraft/INITPLN.h"
#include "core/hl_gl.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/terrain_query.h"
#include "platform/sys_window.h"
#include "program_start.h"
#include "render/2_plot_frame.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/hl_mnw.h"
#include "sim/init_flt.h"

namespace {

using Clock = std::chrono::steady_clock;

// The trainer of the app folder, the second aircraft of the scene.
constexpr const char* TRAINER_ACF = "Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf";
constexpr float       TRAINER_AHEAD_M = 400.0f;  // along the user's heading

// Local noon of 21 June (day 171 counted from 1 January as 0): the sun at
// its highest of the year over the northern airport.
constexpr int   NOON_DATE_JAN1 = 171;
constexpr float NOON_LOCL_SEC  = 12.0f * 3600.0f;

struct Options {
  double warmup_s   = 10;
  double seconds    = 30;
  double baseline_s = 10;
  int    frames     = 0;  // > 0: counted frames instead of times
  bool   night      = false;  // local midnight instead of noon
  bool   broken     = false;  // a broken cloud layer over the scene
  bool   finish     = false;  // each pass waits for its drawing
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    if (a == "--night") {
      o.night = true;
      continue;
    }
    if (a == "--broken") {
      o.broken = true;
      continue;
    }
    if (a == "--finish") {
      o.finish = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const double v = std::atof(argv[++i]);
    if (!(v > 0)) return false;
    if (a == "--warmup")
      o.warmup_s = v;
    else if (a == "--seconds")
      o.seconds = v;
    else if (a == "--baseline")
      o.baseline_s = v;
    else if (a == "--frames")
      o.frames = (int)v;
    else
      return false;
  }
  return true;
}

bool closing() { return g_done != 0 || SYS_close_pending(); }

// The CPUs this process may run on, as a list ("0-7", "0,1").
std::string cpu_list(int* count) {
  cpu_set_t set;
  CPU_ZERO(&set);
  *count = 0;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return "?";
  std::string out;
  for (int c = 0; c < CPU_SETSIZE; c++) {
    if (!CPU_ISSET(c, &set)) continue;
    int last = c;
    while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set)) last++;
    if (!out.empty()) out += ",";
    out += std::to_string(c);
    if (last > c) out += "-" + std::to_string(last);
    *count += last - c + 1;
    c = last;
  }
  return out;
}

// The frame times of one case, in milliseconds; room for them is taken
// before the timed loop.
struct Run {
  std::vector<double>     ms;
  double                  total_s = 0;
  WORLD_pass_times_struct passes  = {};  // summed over the timed frames
  void print(const char* name) const {
    if (ms.empty()) {
      std::printf("%-44s no frame timed\n", name);
      return;
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const size_t n      = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    std::printf("%-44s %8.1f fps  median %7.2f ms  worst %7.2f ms  (%zu frames in %.1f s)\n", name,
                (double)n / total_s, median, sorted.back(), n, total_s);
    if (passes.frames <= 0) return;
    const double k = 1000.0 / (double)passes.frames;  // ms per drawn world frame
    const double in_passes = passes.sky_sec + passes.terrain_sec + passes.scene_sec + passes.clouds_sec +
                             passes.panel_sec + passes.overlay_sec;
    std::printf("%-44s sky %.3f  terrain %.3f  scene %.3f  clouds %.3f  panel %.3f (windshield %.3f)  overlay %.3f "
                " other %.3f ms per frame\n",
                "", passes.sky_sec * k, passes.terrain_sec * k, passes.scene_sec * k, passes.clouds_sec * k,
                passes.panel_sec * k, passes.windshield_sec * k, passes.overlay_sec * k,
                std::max(0.0, total_s - in_passes) * k);
  }
};

// Runs 'frame' for the warm-up, then times it frame by frame.
template <class Frame>
Run run_case(const Options& o, double warmup_s, double timed_s, Frame frame) {
  Run r;
  r.ms.reserve(o.frames > 0 ? (size_t)o.frames : (size_t)(timed_s * 5000));
  const int warm_frames = o.frames > 0 ? std::max(1, o.frames / 10) : 0;
  const Clock::time_point w0 = Clock::now();
  for (int k = 0; !closing(); k++) {
    if (o.frames > 0 ? k >= warm_frames : std::chrono::duration<double>(Clock::now() - w0).count() >= warmup_s)
      break;
    frame();
  }
  WORLD_pass_times_reset();
  const Clock::time_point t0 = Clock::now();
  Clock::time_point       prev = t0;
  while (!closing()) {
    if (o.frames > 0 ? (int)r.ms.size() >= o.frames : std::chrono::duration<double>(prev - t0).count() >= timed_s)
      break;
    frame();
    const Clock::time_point now = Clock::now();
    if (r.ms.size() < r.ms.capacity()) r.ms.push_back(std::chrono::duration<double, std::milli>(now - prev).count());
    prev = now;
  }
  r.total_s = std::chrono::duration<double>(prev - t0).count();
  r.passes  = WORLD_pass_times;
  return r;
}

// The trainer standing on the runway ahead of the user's aircraft, its tyres
// on the ground: its centre of gravity as high above the ground as its
// lowest tyre lies below it (the gear's undeflected tyre points, which the
// moving parts keep; none yet: at the ground).
void hold_trainer() {
  const flt_struct& u   = flt[0];
  flt_struct&       f   = flt[1];
  const float       psi = u.psi * con.degtorad;
  f.dob_x               = u.dob_x + TRAINER_AHEAD_M * std::sin(psi);
  f.dob_z               = u.dob_z - TRAINER_AHEAD_M * std::cos(psi);
  float tyre_below_cg_m = 0.0f;
  for (const veh_gear_struct& g : veh[1].gear)
    if (g.gear_type != 0) tyre_below_cg_m = std::max(tyre_below_cg_m, g.tire_radius - g.y_nodef);
  f.dob_y = return_terrain_y((float)f.dob_x, (float)f.dob_z, 1) + tyre_below_cg_m;
  f.vx = f.vy = f.vz = 0.0f;
}

}  // namespace

int main(int argc, char** argv) {
  SYS_catch_close_signals();
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s [--warmup S] [--seconds S] [--baseline S] [--frames N] [--night] [--broken] [--finish]\n", argv[0]);
    return 2;
  }
  BenchProgram program("frame_rate_bench");
  if (!program.ok() || !mnw.window) {
    std::fprintf(stderr, "bench_frame_rate: the program did not start in %s\n", program.app().c_str());
    return 1;
  }

  // Flying, from the forward cockpit, as the program's loop begins.
  mnw.top_win       = 0;
  mnw.paused        = 0;
  ren.view_type_act = 1500;
  MACIBM_update_back_texes();

  int               cpus = 0;
  const std::string list = cpu_list(&cpus);
  const char*       lp   = std::getenv("LP_NUM_THREADS");
  std::printf("GL renderer:     %s\n", (const char*)glGetString(GL_RENDERER));
  std::printf("LP_NUM_THREADS:  %s\n", lp && *lp ? lp : "(unset)");
  std::printf("CPUs:            %d (%s)\n", cpus, list.c_str());
  std::printf("window:          %d x %d\n", mnw.x_res_now, mnw.y_res_now);
  if (o.frames > 0)
    std::printf("run:             %d timed frames per case after %d warm-up frames\n", o.frames, std::max(1, o.frames / 10));
  else
    std::printf("run:             baseline %.0f s; each scene %.0f s warm-up, %.0f s timed\n", o.baseline_s, o.warmup_s,
                o.seconds);
  std::fflush(stdout);

  // 1. The least frame on this window.
  const Run base = run_case(o, 0.0, o.baseline_s, [] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SYS_swap_buffers((HWND__*)mnw.window);
  });

  // 2. The scene: noon (or midnight) of the fixed date, the trainer ahead.
  mnw.use_sys_time   = 0;
  mnw.locl_date_jan1 = NOON_DATE_JAN1;
  mnw.zulu_time      = (o.night ? 0.0f : NOON_LOCL_SEC) - 3600.0f * (float)std::round(flt[0].dob_lon / 15.0);
  mnw.zulu_time      = std::fmod(mnw.zulu_time + 86400.0f, 86400.0f);
  TEXT_copy(veh[1].path, (program.app() + TRAINER_ACF).c_str());
  {
    BenchQuiet q;
    if (!load_plane(1, 0)) std::fprintf(stderr, "bench_frame_rate: the trainer did not load; slot 1 has the default\n");
    init_flt_p(1, flt[0].the, flt[0].psi, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
  }
  if (o.broken) {
    atm.cld_type[0]   = 5;
    atm.base_h_MSL[0] = 1500.0f;
    atm.tops_h_MSL[0] = 3000.0f;
  }
  hold_trainer();
  std::printf("slot 1:          %s, %.0f m ahead of %s\n", veh[1].name,
              std::hypot(flt[1].dob_x - flt[0].dob_x, flt[1].dob_z - flt[0].dob_z), veh[0].name);
  std::fflush(stdout);
  const auto frame = [] {
    hold_trainer();
    MACIBM_event_proc();
  };

  WORLD_pass_times.finish_each_pass = o.finish;
  Run a, b;
  {
    BenchQuiet q;  // the program's log lines stay out of the figures
    a = run_case(o, o.warmup_s, o.seconds, frame);
    zoom.poke_view(1519);
    b = run_case(o, o.warmup_s, o.seconds, frame);
  }

  base.print("baseline: glClear + swap");
  if (o.night) std::printf("scene:           local midnight\n");
  if (o.broken) std::printf("clouds:          broken layer, 1500 to 3000 m\n");
  if (o.finish) std::printf("passes:          each waits for its drawing (glFinish)\n");
  a.print("A: view 1500, panel, trainer 400 m ahead");
  b.print("B: view 1519 (chase), both aircraft");
  if (closing()) std::printf("stopped by a close signal: figures of the frames run so far\n");
  return 0;
}
