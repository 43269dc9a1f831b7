// The panel pass over 60 instruments against a plain loop drawing the same
// quads with the same binds, each ending in glFinish; and the instrument
// specification files (21 tape, 18 drum, 136 per-type: 175) read by
// init_tapes_specs against reading the same files line by line. The
// instruments are tail-number placards, the one drawer built so far: each
// binds its glyph strip and draws its six glyphs as one batch of quads, and
// the pass around it sets the whole instrument context (four layers'
// lit/day choice and texture sizes, power, origin). Goals: the pass at most
// 1.5 times the plain loop, the reader at most 3 times the line reader.
// Run with SDL_VIDEODRIVER=offscreen.

#include <benchmark/benchmark.h>

#include "offscreen_gl.h"
#include "panel_bench.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "platform/sys_window.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

namespace {

constexpr int W = 1024, H = 768, SLOTS = 60;

class PanelWindow : public BenchWindow {
public:
  PanelWindow() : BenchWindow(W, H) {
    bench_panel_state();
    ren.wpn_to_track  = -1;
    ren.view_type_act = 1500;
    snprintf(veh[0].tailnum, sizeof veh[0].tailnum, "KAV-01");
    // Sixty placards in a grid, each with its glyph strip (371 x 14) in
    // layer 3 and plain images in layers 0 to 2.
    for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
    for (int s = 0; s < SLOTS; ++s) {
      veh[0].ins_type[s] = 0;
      veh[0].ins_size[s] = 1.0f;
      veh[0].ins_x[s]    = 60.0f + 90.0f * (s % 10);
      veh[0].ins_y[s]    = 100.0f + 100.0f * (s / 10);
      for (int L = 0; L < 4; ++L) bench_load_pattern(647 + 300 * L + s, L == 3 ? 371 : 48, L == 3 ? 14 : 20, "panel");
    }
  }
};

void clear() {
  glClearColor(0.45f, 0.45f, 0.45f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void BM_PanelPass(benchmark::State& state) {
  PanelWindow win;
  if (!win.ok()) {
    state.SkipWithError("no offscreen window");
    return;
  }
  const bool plain = state.range(0) == 0;
  for (auto _ : state) {
    clear();
    if (plain) {
      // The same binds and quads in the plainest code: per slot its glyph
      // strip and six glyph quads.
      OGL_setstate(1, 1, 3, 5, 9, 11);
      for (int s = 0; s < SLOTS; ++s) {
        tman.bind_ref(1547 + s, 0, 0);
        OGL_setcolorINDEX(0, 1.0f);
        const float x = veh[0].ins_x[s] - 18.0f, y = veh[0].ins_y[s] - 7.0f;
        glBegin(GL_QUADS);
        for (int k = 0; k < 6; ++k) {
          const float s0 = k * 0.0137f, s1 = s0 + 0.0137f;
          glTexCoord2f(s0, 0), glVertex2f(x + 7 * k, y);
          glTexCoord2f(s0, 0.875f), glVertex2f(x + 7 * k, y + 14);
          glTexCoord2f(s1, 0.875f), glVertex2f(x + 7 * k + 7, y + 14);
          glTexCoord2f(s1, 0), glVertex2f(x + 7 * k + 7, y);
        }
        glEnd();
      }
    } else {
      APP_update_panel();
    }
    glFinish();
  }
  state.SetLabel(plain ? "plain loop" : "panel pass");
}
BENCHMARK(BM_PanelPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The 175 files in a temporary instrument folder, each of its layout.
struct InsFileFolder {
  std::string dir;
  InsFileFolder() {
    char tmpl[] = "/tmp/kavrel_bench_panel_files_XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    dir = std::string(tmpl) + "/";
    const std::string head = "I\r\n750 version\r\nfree text\r\n";
    for (int r = 0; r < TAPE_ROWS; ++r) put(tape_file_names[r], head + (r == 6 ? "1 2 3 4 5\r\n6 7 8 9 10\r\n" : "1 2 3 4 tape\r\n"));
    for (int r = 0; r < SCROLL_ROWS; ++r) {
      std::string body;
      for (int j = 0; j < scroll_file_names[r].records; ++j) body += "1 2 3 4 drum\r\n";
      if (scroll_file_names[r].singles) body += "0.5\r\n7\r\n3\r\n2\r\n";
      put(scroll_file_names[r].name, head + body);
    }
    for (const cus_file_type& c : cus_file_types) {
      std::string body;
      for (int p = 0; p < c.pairs; ++p) body += "1.5 2.5 pair\r\n";
      put(cus_file_name(c.type), head + body);
    }
  }
  ~InsFileFolder() { std::filesystem::remove_all(dir); }
  std::string path(const std::string& name) const {
    std::string p = name;
    for (char& ch : p)
      if (ch == ':') ch = '/';
    return dir + p;
  }
  void put(const std::string& name, const std::string& bytes) {
    const std::string p = path(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
};

void BM_InsFiles(benchmark::State& state) {
  InsFileFolder f;
  clear_acf(0);
  snprintf(veh[0].path, sizeof veh[0].path, "%sAircraft/none.acf", f.dir.c_str());
  bmp_path         = f.dir;
  const bool plain = state.range(0) == 0;
  double     sum   = 0;
  for (auto _ : state) {
    if (plain) {
      // Every file looked for in the aircraft's folder first (none there),
      // then opened in the instrument folder, its lines read and every
      // number converted.
      auto read = [&](const std::string& name) {
        std::ifstream acf(f.dir + "Aircraft/" + name);
        if (acf) return;
        std::ifstream in(f.path(name));
        std::string   line;
        for (int n = 0; std::getline(in, line); ++n)
          if (n >= 3) sum += std::strtod(line.c_str(), nullptr);
      };
      for (int r = 0; r < TAPE_ROWS; ++r) read(tape_file_names[r]);
      for (int r = 0; r < SCROLL_ROWS; ++r) read(scroll_file_names[r].name);
      for (const cus_file_type& c : cus_file_types) read(cus_file_name(c.type));
    } else {
      init_tapes_specs();
      sum += cus_dat_1[557];
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetLabel(plain ? "line by line" : "init_tapes_specs");
}
BENCHMARK(BM_InsFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
