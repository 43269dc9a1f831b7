// The star catalogue of the generated Earth data (KAVREL_APP_DIR, or
// build/app beside this benchmark) built into its ten lists, against the
// plainest reader of the same lines: strtod of the three numbers of each
// star line and the star's point on the sphere. Run with
// SDL_VIDEODRIVER=offscreen (set here when unset).
//   StarBuild      the whole build: path, mapping, header, lines, lists
//   StrtodLines    mapping, then per line three strtod calls and the point
//   StarPlot       one projection's star field (ten list calls)

#include <benchmark/benchmark.h>

#include "app_copy.h"

#include "offscreen_gl.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/mem_map.h"
#include "platform/sys_platform.h"
#include "platform/sys_window.h"
#include "render/lightning-stars.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"

namespace {

// An offscreen window with the program's drawing state.
class StarWindow : public BenchWindow {
public:
  StarWindow() : BenchWindow(256, 256) {
    OGL_probe_capabilities();
    set_pix_specs(0);
    ren.current_alpha = 1.0f;
    env.planet        = 0;
    ear_path          = bench_app_folder() + "Resources:Earth nav data:";
  }
  ~StarWindow() {
    for (int32_t& id : star.DL_stars)
      if (id) glDeleteLists((GLuint)id, 1), id = 0;
  }
};

std::string earth_file() { return bench_app_folder() + "Resources/Earth nav data/astro.dat"; }

void BM_StarBuild(benchmark::State& state) {
  if (!std::filesystem::exists(earth_file())) return state.SkipWithError("no star catalogue: set KAVREL_APP_DIR");
  StarWindow win;
  if (!win.ok()) return state.SkipWithError("no offscreen window");
  for (auto _ : state) {
    star.star_build();
    glFinish();
  }
  state.counters["band0_list"] = star.DL_stars[0];
}
BENCHMARK(BM_StarBuild)->Unit(benchmark::kMillisecond);

void BM_StrtodLines(benchmark::State& state) {
  if (!std::filesystem::exists(earth_file())) return state.SkipWithError("no star catalogue: set KAVREL_APP_DIR");
  const std::string path = earth_file();
  int               stars = 0;
  for (auto _ : state) {
    unsigned char* d = nullptr;
    TolvMappedFile file(path.c_str(), &d);
    // strtod stops at the mapping's end only at a non-number byte: the file
    // ends in "99\r\n", so the last star line is followed by one.
    const char* p   = (const char*)d;
    const char* end = p + file.size();
    for (int skip = 0; skip < 2 && p < end; p++)  // the two header lines
      if (*p == '\n') skip++;
    double sum = 0;
    stars      = 0;
    while (p + 1 < end && !(p[0] == '9' && p[1] == '9')) {
      char*        q;
      const double ra  = std::strtod(p, &q) * M_PI / 12.0;
      const double dec = std::strtod(q, &q) * M_PI / 180.0;
      const double m   = std::strtod(q, &q);
      if (ra <= 2 * M_PI) {
        sum += -1759.4 * std::sin(ra) * std::cos(dec) - 1759.4 * std::cos(ra) * std::cos(dec) -
               1759.4 * std::sin(dec) + m;
        stars++;
      }
      while (q < end && *q != '\n') q++;
      p = q + 1;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["stars"] = stars;
}
BENCHMARK(BM_StrtodLines)->Unit(benchmark::kMillisecond);

void BM_StarPlot(benchmark::State& state) {
  if (!std::filesystem::exists(earth_file())) return state.SkipWithError("no star catalogue: set KAVREL_APP_DIR");
  StarWindow win;
  if (!win.ok()) return state.SkipWithError("no offscreen window");
  star.star_build();
  float t = 0;
  for (auto _ : state) {
    mnw.real_time = t += 0.016f;
    star.star_plot(1.0f, 0.3f);
    glFinish();
  }
}
BENCHMARK(BM_StarPlot)->Unit(benchmark::kMicrosecond);

}  // namespace
