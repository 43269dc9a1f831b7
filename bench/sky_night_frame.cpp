// The whole frame at 60,000 ft by night against the same frame by day: the
// stars, the moon and the night colours must not make the night dearer.
//   DayFrame    one frame (MACIBM_event_proc), paused, at local noon of the
//               equinox, 60,000 ft over KSBD, looking 30 degrees up
//   NightFrame  the same at local midnight of a full moon (day 251): the
//               stars are out (thin air, no cloud), the moon in the south
// Goal: NightFrame at most 1.5 x DayFrame.
// Runs the program as program_start.h starts it, in this process, on an
// offscreen window (SDL_VIDEODRIVER=offscreen: no vertical sync).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "program_start.h"
#include "render/zoom.h"
#include "shell/EVENT.h"
#include "shell/hl_mnw.h"

namespace {

struct Program {
  BenchProgram started{"sky_night_frame_bench"};
  double       field_y = 0;
  Program() {
    if (!started.ok()) return;
    field_y = flt[0].dob_y;
    zoom.poke_view(1500);
  }
};

Program& program() {
  static Program p;
  return p;
}

// Paused at 60,000 ft (18,288 m) above the field, 40 nm, no cloud, the
// given local solar time and date.
void scene(double solar_h, int day) {
  Program& p         = program();
  mnw.paused         = 1;
  mnw.use_sys_time   = 0;
  mnw.locl_date_jan1 = day;
  mnw.zulu_time      = (float)std::fmod((solar_h - flt[0].dob_lon / 15.0) * 3600.0 + 86400.0, 86400.0);
  mnw.locl_time      = (float)(solar_h * 3600.0);
  atm.vis_rep        = 40 * con.nmtomtrs;
  atm.cld_type[0] = atm.cld_type[1] = 0;
  flt[0].dob_y                      = p.field_y + 60000 * con.fttomtrs;
  flt[0].psi                        = 180;
  flt[0].the                        = 30;
  flt[0].phi                        = 0;
}

void frames(benchmark::State& state, double solar_h, int day) {
  if (!program().started.ok()) return state.SkipWithError("no app folder (build app_content)");
  BenchQuiet q;
  scene(solar_h, day);
  for (int k = 0; k < 30; ++k) MACIBM_event_proc();  // warm-up
  for (auto _ : state) MACIBM_event_proc();
  state.counters["stars_visible"] = ren.stars_are_vis;
}

void DayFrame(benchmark::State& state) { frames(state, 12.0, 262); }
BENCHMARK(DayFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void NightFrame(benchmark::State& state) { frames(state, 0.0, 251); }
BENCHMARK(NightFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
