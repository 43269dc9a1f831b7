// The airliner's model build as the load sequence runs it, on an offscreen context, against its
// image loads alone:
//  - ModelBuild: load_plane_geo(1, 0, 0, 0) of the airliner (points, normals, paint coordinates,
//    every texture, the shadow composed and uploaded).
//  - ImageLoadsAlone: the same texture manager calls with the same images into the same slots
//    (the four paint slots emptied first, as the build does), the shadow's upload of a
//    512 x 512 image included but not its composing.
// Expected: ModelBuild at most 1.5 times ImageLoadsAlone.
// Run with SDL_VIDEODRIVER=offscreen; KAVREL_APP_DIR names the app folder (default: build/app
// beside this program's folder).

#include <benchmark/benchmark.h>

#include "app_copy.h"
#include <unistd.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "aircraft/INITPLN.h"
#include "aircraft/IO_ACF.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "models/pln_build_geo.h"
#include "platform/sys_gl.h"
#include "platform/sys_window.h"
#include "render/hl_world_tex_table.h"
#include "shell/texman.h"
#include "offscreen_gl.h"

namespace {

const char* const AIRLINER = "Aircraft/Heavy Metal/B747-400 United/United-Air.acf";

// The context, the paths and the airliner's design in slot 0, once per run; false without them.
bool set_up(benchmark::State& state) {
  static int ok = -1;
  if (ok < 0) {
    ok                    = 0;
    const std::string app = bench_app_folder();
    if (!std::filesystem::exists(app + AIRLINER)) {
      state.SkipWithError("no airliner: set KAVREL_APP_DIR");
      return false;
    }
    if (!bench_offscreen_gl(state)) return false;
    set_resource_paths(app.c_str());
    set_unit_factors();
    for (int n = 1200; n < 1300; ++n) stl.text[(size_t)n] = "slot";
    mnw.tex_res      = 5;
    mnw.xy_scale_now = 1.0f;
    mnw.col_res_now  = 32;
    for (int i = 0; i < 256; ++i) win_gamma[i] = (uint8_t)i;
    clear_acf(0);
    clear_flt(0);
    TEXT_copy(veh[0].path, app + AIRLINER);
    TEXT_copy(veh[0].name, "United-Air.acf");
    if (IO_acf(0, 0, 0) != 1) {
      state.SkipWithError("the airliner does not read");
      return false;
    }
    acf_build_up(0);
    ok = 1;
  }
  if (!ok) state.SkipWithError("set-up failed");
  return ok == 1;
}

void ModelBuild(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) load_plane_geo(1, 0, 0, 0);
}
BENCHMARK(ModelBuild)->Unit(benchmark::kMillisecond);

// What the build loads for the airliner in slot 0: its own paint and lit paint, "blank.png" for
// the second paint, the default disc and flames (it has neither), no legacy panel, no weapon.
void ImageLoadsAlone(benchmark::State& state) {
  if (!set_up(state)) return;
  const std::string acf(veh[0].path, TEXT_len(veh[0].path));
  const std::string base = acf.substr(0, acf.size() - 4);
  const std::string own[] = {base + "_paint.png", base + "_paint2.png", base + "_paint_LIT.png",
                             base + "_paint2_LIT.png", base + "_prop.png", base + "_flame.png"};
  for (auto _ : state) {
    for (int lit = 0; lit < 2; ++lit)
      for (int t = 0; t < 2; ++t) tman.unload_texture(tex_p_en(lit, t, 0));
    tman.load_texture(0, TEX_LOAD_TEXTURE, 362, TEX_FORMAT_RGBA, own[0]);
    if (!tman.load_texture(0, TEX_LOAD_TEXTURE, 364, TEX_FORMAT_RGBA, own[1]))
      tman.load_texture(1, TEX_LOAD_TEXTURE, 364, TEX_FORMAT_RGBA, "blank.png");
    tman.load_texture(0, TEX_LOAD_TEXTURE, 363, TEX_FORMAT_RGBA, own[2]);
    tman.load_texture(0, TEX_LOAD_TEXTURE, 365, TEX_FORMAT_RGBA, own[3]);
    tman.unload_texture(319);
    if (!tman.load_texture(0, TEX_LOAD_TEXTURE, 319, TEX_FORMAT_RGBA, own[4]))
      tman.load_texture(1, TEX_LOAD_TEXTURE, 319, TEX_FORMAT_RGBA, "world:overlays:prop_disc.png");
    for (int s = 307; s <= 310; ++s)
      if (!tman.load_texture(0, TEX_LOAD_TEXTURE, s, TEX_FORMAT_RGBA | TEX_MIPMAP, own[5]))
        for (const wtex_row& r : WTEX_TABLE)
          if (r.slot == s) tman.load_texture(1, TEX_LOAD_TEXTURE, s, TEX_FORMAT_RGBA | TEX_MIPMAP, r.path);
    static const char* const legacy[] = {"_test_nearest.png", "_test_nearest_LIT.png", "_test_linear.png",
                                         "_test_linear_LIT.png", "_blend_linear.png", "_compass_rose.png",
                                         "_HSI_rose.png"};
    for (int i = 0; i < 7; ++i) tman.load_texture(0, TEX_LOAD_TEXTURE, 355 + i, TEX_FORMAT_RGBA, base + legacy[i]);
    // A missing lit layer tries its plain twin in the same slot.
    tman.load_texture(0, TEX_LOAD_TEXTURE, 356, TEX_FORMAT_RGBA, base + legacy[0]);
    tman.load_texture(0, TEX_LOAD_TEXTURE, 358, TEX_FORMAT_RGBA, base + legacy[2]);
    scratch_dx = scratch_dy = shadow_pix_dim();
    tman.load_texture(1, TEX_LOAD_TEXTURE, 278, TEX_FORMAT_RGBA, "scratch_array-t_shadow0");
  }
}
BENCHMARK(ImageLoadsAlone)->Unit(benchmark::kMillisecond);

}  // namespace
