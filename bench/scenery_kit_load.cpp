// What the scenery kit costs every start of the program: decoding the 302
// built-in images of the world start-up's table through the texture manager
// (decode only, as the start-up's reads before upload), and reading the 297
// airport objects through the package library (each with its texture
// upload). Reads the plain build's app folder (KAVREL_APP_DIR, else
// build/app) on an offscreen window; run with SDL_VIDEODRIVER=offscreen.
//   DecodeTheTableImages  against PlainDecodeTheTableImages, the same 302
//                         files decoded with libpng alone into 3 or 4 bytes
//                         a pixel, rows bottom first, with the files' gamma
//                         (the old comparison had none): at most 1.5 times.
//                         The loader's loop runs in one image-buffer
//                         batch, as the start-up's do (outside one, each
//                         image clears the whole 4 MiB buffer); in a
//                         batch the files are mapped into one range that
//                         is unmapped at the batch's end: unmapped one by
//                         one (each unmap stops every CPU the process's GL
//                         threads ran on) the loop took 1.8 to 2.8 times
//                         the plain decode. Both warm up 1 s and time at
//                         least 2 s: a pass is 0.1 to 0.2 s, and with a
//                         handful of passes one cold pass set the ratio.
//   UploadTheTableImages and ScanAndLoadTheAirportObjects are the world
//                         start-up's two loads; bench_world_init holds
//                         their equal-work baselines (PlainDecodeUpload,
//                         EqualWorkObjects) and their targets.

#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "platform/sys_gl.h"
#include "platform/sys_window.h"
#include "render/hl_world_tex_table.h"
#include "scenery/IO_OBJ.h"
#include "scenery/io_locate.h"
#include "shell/texman.h"
#include "plain_png.h"

namespace {

struct KitFolder {
  HWND__* window = nullptr;
  KitFolder() {
    const char* env = std::getenv("KAVREL_APP_DIR");
    std::string app = std::string(env && *env ? env : "build/app") + "/";
    set_resource_paths(app.c_str());
    SYS_register_window_class("Kavrel", SYS_def_window_proc);
    window = SYS_create_window("Kavrel", 64, 64, 32);
    SYS_gl_load_entries();
    mnw.tex_res      = 5;
    mnw.xy_scale_now = 1.0f;
    mnw.col_res_now  = 32;
    xer.open("/dev/null", false);
  }
};
KitFolder& kit() {
  static KitFolder k;
  return k;
}

void BM_DecodeTheTableImages(benchmark::State& state) {
  kit();
  for (auto _ : state) {
    TexScratchBatch batch;  // as the start-up reads them: the image buffer cleared once, not per image
    for (const wtex_row& row : WTEX_TABLE)
      tman.load_texture(1, TEX_LOAD_DECODE, 0, row.flags & TEX_FORMAT_MASK, row.path);
  }
}
BENCHMARK(BM_DecodeTheTableImages)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);

void BM_PlainDecodeTheTableImages(benchmark::State& state) {
  kit();
  const char*          env = std::getenv("KAVREL_APP_DIR");
  const std::string    dir = std::string(env && *env ? env : "build/app") + "/Resources/bitmaps/";
  std::vector<uint8_t> px;
  for (auto _ : state)
    for (const wtex_row& row : WTEX_TABLE) {
      std::string path = dir + row.path;
      for (char& c : path)
        if (c == ':') c = '/';
      int w = 0, h = 0;
      if (!bench_plain_png_decode(path, row.flags & 1, px, w, h)) state.SkipWithError(row.path);
      benchmark::DoNotOptimize(px.data());
    }
}
BENCHMARK(BM_PlainDecodeTheTableImages)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);

void BM_UploadTheTableImages(benchmark::State& state) {
  kit();
  for (auto _ : state) {
    TexScratchBatch batch;
    for (const wtex_row& row : WTEX_TABLE) tman.load_texture(1, TEX_LOAD_TEXTURE, row.slot, row.flags, row.path);
  }
}
BENCHMARK(BM_UploadTheTableImages)->Unit(benchmark::kMillisecond);

void BM_ScanAndLoadTheAirportObjects(benchmark::State& state) {
  kit();
  for (auto _ : state) {
    vec_mod.clear();
    vec_mod_index.clear();
    tman.ref_dat.clear();
    tex_hash.clear();
    DSF_ScanSceneryFolder();
    int loaded = 0;
    for (const char* n : {"beacon1", "beacon2", "beacon3", "buoy", "windsock_pole", "windsock_sock"})
      loaded += build_obs_lib(std::string("lib/airport/landscape/") + n + ".obj") >= 0;
    for (int k = 1; k <= 3; ++k)
      loaded += build_obs_lib("lib/airport/taxi_signs/dis_remain_" + std::to_string(k) + ".obj") >= 0;
    for (int r = 0; r < 36; ++r) {
      char num[4], rec[4];
      std::snprintf(num, sizeof num, "%02d", r == 0 ? 36 : r);
      std::snprintf(rec, sizeof rec, "%02d", r + 18 > 36 ? r - 18 : r + 18);
      const std::string n = num, c = rec;
      for (const std::string& f : {n, n + "L", n + "C", n + "R", n + "_" + c + "_hold", n + "L_" + c + "R_hold",
                                   n + "C_" + c + "C_hold", n + "R_" + c + "L_hold"})
        loaded += build_obs_lib("lib/airport/taxi_signs/" + f + ".obj") >= 0;
    }
    if (loaded != 297) state.SkipWithError("an object did not load");
  }
}
BENCHMARK(BM_ScanAndLoadTheAirportObjects)->Unit(benchmark::kMillisecond);

}  // namespace
