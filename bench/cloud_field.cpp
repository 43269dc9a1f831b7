// The cloud field's rebuild, run whenever the weather's cloud inputs change.
//   CloudResetGeo/Clear        no puff layer: the grid cleared, grown and
//                              clamped, no placement attempt
//   CloudResetGeo/Broken       a broken layer (type 5) at 1500 m with some
//                              rain, the default puff ratios
//   CloudResetGeo/TwoLayers    scattered under broken, 30 % rain, some storm
//   CloudResetGeo/MostPuffs    the broken layer at the settings' largest
//                              number ratio, 9.99 (1.9 million attempts)
// No goal: the figure is reported. The generator's table is the program's.
#include <benchmark/benchmark.h>

#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_ren.h"
#include "render/clouds.h"

namespace {

struct Setup {
  Setup() {
    set_unit_factors();
    init_randrat();
    // The layout of the field as the first update sets it.
    clou.cld_buc_dx = clou.cld_buc_dz = 17362.5f;
    clou.all_bucs_dx = clou.all_bucs_dz = 138900.0f;
    clou.cld_buc_dh = clou.all_bucs_dh = 12192.0f;
    atm.weather_seed                   = 42;
  }
};

void weather(int type0, int type1, float rain, float storm, float num_rat) {
  static Setup setup;
  atm.cld_type[0] = type0, atm.cld_type[1] = type1;
  atm.base_h_MSL[0] = 1500, atm.base_h_MSL[1] = 4500;
  atm.rain_set = rain, atm.tstm_set = storm;
  ren.sel_cld_num_rat = num_rat;
  ren.sel_cld_rad_rat = 1.0f;
}

void run(benchmark::State& state) {
  for (auto _ : state) {
    clou.cloud_reset_geo();
    benchmark::DoNotOptimize(clou_class::parcel_rho[128][10][128]);
  }
  int puffs = 0;
  for (auto& col : puff_buck)
    for (const puff_buck_struct& b : col) puffs += b.puff_number;
  state.counters["puffs"] = puffs;
}

void CloudResetGeoClear(benchmark::State& state) {
  weather(0, 0, 0, 0, 1);
  run(state);
}
void CloudResetGeoBroken(benchmark::State& state) {
  weather(5, 0, 0.3f, 0, 1);
  run(state);
}
void CloudResetGeoTwoLayers(benchmark::State& state) {
  weather(4, 5, 0.3f, 0.2f, 1);
  run(state);
}
void CloudResetGeoMostPuffs(benchmark::State& state) {
  weather(5, 0, 0.3f, 0, 9.99f);
  run(state);
}

BENCHMARK(CloudResetGeoClear)->Unit(benchmark::kMillisecond);
BENCHMARK(CloudResetGeoBroken)->Unit(benchmark::kMillisecond);
BENCHMARK(CloudResetGeoTwoLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(CloudResetGeoMostPuffs)->Unit(benchmark::kMillisecond);

}  // namespace
