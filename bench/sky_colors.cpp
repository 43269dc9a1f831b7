// The sky colours of one projection against their floor.
//   SkyProjection      skyc_class::conditions_update, upload included
//   SkyDomeUpload      the upload alone: 3072 bytes into slot 353 by the
//                      texture manager under the dome's fixed name
//   TenWeightedArrays  the plainest blend of the dome: ten 64 x 16 x 3 byte
//                      arrays, each times an 8-bit weight, summed, >> 8
// Goal: SkyProjection less SkyDomeUpload at most 3 x TenWeightedArrays.
// The sky: a clear afternoon at sea level (two conditions with weight, the
// rest 0), tables filled with a fixed pseudo-random pattern; in the worst
// case all five conditions weigh (misty under a layer and in thin fog),
// SkyProjectionAllConditions. Run with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_gl.h"
#include "platform/sys_window.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

struct Setup {
  bool gl = false;
  Setup() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gl = SYS_register_window_class("Kavrel", SYS_def_window_proc) && SYS_create_window("Kavrel", 64, 64, 32);
    if (gl) {
      SYS_gl_load_entries();
      OGL_probe_capabilities();
    }
    set_unit_factors();
    set_planet_specs(0);
    mnw.tex_res = 5;
    std::mt19937 rng(59);
    for (auto* t : {skyc.raw_sun_amb, skyc.raw_sun_dir, skyc.raw_sun_col, skyc.raw_mon_col, skyc.raw_wat_col,
                    skyc.raw_cld_drk, skyc.raw_cld_lgt})
      for (int i = 0; i < 5 * 512 * 3; ++i) (&t[0][0][0])[i] = (float)(rng() % 256) / 255.0f;
    for (size_t i = 0; i < sizeof skyc.raw_sky_256; ++i) (&skyc.raw_sky_256[0][0][0][0][0])[i] = (uint8_t)rng();
    stg.num_acf        = 1;
    ren.wpn_to_track   = -1;
    ren.view_type_act  = 1500;
    ren.view_ele_agl   = 100;
    atm.vis_frmult     = 1;
    mnw.locl_date_jan1 = 200;
    mnw.zulu_time      = 15 * 3600;
    mnw.locl_time      = 15 * 3600;
    flt[0].dob_lat     = 34;
    msc.loc_apt_wrl    = -1;
    clear_afternoon();
  }
  void clear_afternoon() {
    atm.vis_rep = 7 * con.nmtomtrs;  // foggy and clean share
    atm.cld_type[0] = 0;
    ren.view_ele_msl = 0;
  }
  void all_conditions() {
    // Misty under a type-3 layer, overcast starting in a type-6 layer above
    // it, thin air and 7 nm: every weight above 0.
    atm.vis_rep       = 7 * con.nmtomtrs;
    atm.cld_type[0]   = 3;
    atm.base_h_MSL[0] = 9000;
    atm.tops_h_MSL[0] = 9500;
    atm.cld_type[1]   = 6;
    atm.base_h_MSL[1] = 7000;
    atm.tops_h_MSL[1] = 8000;
    ren.view_ele_msl  = 8100;
  }
};
Setup& setup() {
  static Setup s;
  return s;
}

void SkyProjection(benchmark::State& state) {
  if (!setup().gl) return state.SkipWithError("no GL window");
  setup().clear_afternoon();
  for (auto _ : state) {
    skyc.conditions_update();
    benchmark::DoNotOptimize(skyc.sky_256);
  }
}
BENCHMARK(SkyProjection);

void SkyProjectionAllConditions(benchmark::State& state) {
  if (!setup().gl) return state.SkipWithError("no GL window");
  setup().all_conditions();
  for (auto _ : state) {
    skyc.conditions_update();
    benchmark::DoNotOptimize(skyc.sky_256);
  }
  setup().clear_afternoon();
}
BENCHMARK(SkyProjectionAllConditions);

void SkyDomeUpload(benchmark::State& state) {
  if (!setup().gl) return state.SkipWithError("no GL window");
  static const std::string name = "scratch_array-t_sky_dome";
  for (auto _ : state) {
    OGL_setstate(1, 1, 3, 4, 9, 11);
    scratch_dx = 64;
    scratch_dy = 16;
    std::memcpy(scratch_array, skyc.sky_256, sizeof skyc.sky_256);
    tman.load_texture(1, TEX_LOAD_TEXTURE, 353, TEX_FORMAT_RGB, name);
  }
}
BENCHMARK(SkyDomeUpload);

void TenWeightedArrays(benchmark::State& state) {
  setup();
  const uint8_t* src[10];
  int32_t        w[10];
  for (int i = 0; i < 10; ++i) src[i] = &skyc.raw_sky_256[i / 2][7 + i % 2][0][0][0], w[i] = 25 + i;
  static uint8_t out[3072];
  for (auto _ : state) {
    for (int j = 0; j < 3072; ++j) {
      int32_t sum = 0;
      for (int i = 0; i < 10; ++i) sum += src[i][j] * w[i];
      out[j] = (uint8_t)(sum >> 8);
    }
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(TenWeightedArrays);

}  // namespace
