// The world start-up's loads with the scenery kit of the assembled app
// folder, on an offscreen context, against plain loops doing the same work:
//  - BuiltinTextures (the 302 images into their slots) against
//    PlainDecodeUpload (libpng decodes of the same files, uploaded with
//    2 x 2 box mipmaps where the row asks for them, every RGBA level's
//    fully transparent texels given their 5 x 5 neighbours' mean colour
//    before its upload, as the loader must): at most 1.5 times. The
//    baseline used to skip that pass.
//    Both are timed after a warm-up: the process's first pass over the 302
//    images (either loop's) took 0.56 to 0.87 s where later ones took 0.14
//    to 0.23, and one such pass outlasts the minimum time, so the first
//    benchmark run was timed cold and the second warm. Both time at least
//    2 s after 1 s of warm-up: with one timed pass after 0.5 s, a loaded
//    machine still timed a 0.75 s pass against 0.22 s now and then.
//  - BuiltinObjects (the 297 airport objects through the library) against
//    PlainReadTokenize (reading and splitting the same files into words and
//    decoding their distinct textures with libpng): a floor, which converts
//    no vertex, uploads no image and compiles no display list.
//  - BuiltinObjects against EqualWorkObjects, the plainest code doing the
//    loader's work: the same files read and split into words, every vertex
//    converted with strtof, the distinct textures decoded with libpng and
//    uploaded (day and lit), and per object a day display list and, where
//    a lit image exists, a night one compiled with the object's quads:
//    at most 1.5 times.
// Run with SDL_VIDEODRIVER=offscreen; KAVREL_APP_DIR names the app folder
// (default: build/app beside this program's folder).

#include <benchmark/benchmark.h>

#include "app_copy.h"
#include <png.h>
#include <unistd.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "platform/sys_gl.h"
#include "platform/sys_window.h"
#include "render/3_init.h"
#include "render/hl_world_tex_table.h"
#include "scenery/IO_OBJ.h"
#include "scenery/io_locate.h"
#include "shell/texman.h"
#include "offscreen_gl.h"
#include "plain_png.h"

namespace {

// The context and the paths, once per run; false without a kit.
bool set_up(benchmark::State& state) {
  static int ok = -1;
  if (ok < 0) {
    ok = 0;
    const std::string app = bench_app_folder();
    if (!std::filesystem::exists(app + "Resources/bitmaps/runways/skids.png")) {
      state.SkipWithError("no scenery kit: set KAVREL_APP_DIR");
      return false;
    }
    if (!bench_offscreen_gl(state)) return false;
    set_resource_paths(app.c_str());
    mnw.tex_res      = 5;
    mnw.xy_scale_now = 1.0f;
    mnw.col_res_now  = 32;
    mnw.x_res_now    = 1024;
    mnw.y_res_now    = 768;
    con.degtorad     = 0.017453292f;
    for (int i = 0; i < 256; ++i) win_gamma[i] = (uint8_t)i;
    DSF_ScanSceneryFolder();
    ok = 1;
  }
  if (!ok) state.SkipWithError("set-up failed");
  return ok == 1;
}

// The progress lines go to the standard output: away while timing.
struct QuietStdout {
  int saved;
  QuietStdout() {
    std::fflush(stdout);
    saved    = dup(1);
    FILE* nf = std::fopen("/dev/null", "w");
    dup2(fileno(nf), 1);
    std::fclose(nf);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
};

std::string system_path(const std::string& colons) {
  std::string p = colons;
  for (char& c : p)
    if (c == ':') c = '/';
  return p;
}

void BuiltinTextures(benchmark::State& state) {
  if (!set_up(state)) return;
  QuietStdout quiet;
  for (auto _ : state) WORLD_load_builtin_textures();
  state.SetItemsProcessed(state.iterations() * WTEX_ROWS);
}
BENCHMARK(BuiltinTextures)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);

// The texture manager's pass over every RGBA level before its upload: each
// fully transparent texel takes the mean colour of the non-transparent
// texels in the 5 x 5 block around it (clipped at the edges). Only opaque
// or partly transparent texels are read and only transparent ones written,
// so the pass works in place. Plain loops, block by block.
void plain_repair_transparent(std::vector<uint8_t>& px, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* t = &px[((size_t)y * w + x) * 4];
      if (t[3] != 0) continue;
      int r = 0, g = 0, b = 0, n = 0;
      for (int yy = std::max(0, y - 2); yy <= std::min(h - 1, y + 2); ++yy)
        for (int xx = std::max(0, x - 2); xx <= std::min(w - 1, x + 2); ++xx) {
          const uint8_t* s = &px[((size_t)yy * w + xx) * 4];
          if (s[3] == 0) continue;
          r += s[0], g += s[1], b += s[2], ++n;
        }
      if (n) t[0] = (uint8_t)(r / n), t[1] = (uint8_t)(g / n), t[2] = (uint8_t)(b / n);
    }
}

void PlainDecodeUpload(benchmark::State& state) {
  if (!set_up(state)) return;
  const std::string    dir = bench_app_folder() + "Resources/bitmaps/";
  std::vector<uint8_t> px, half;
  for (auto _ : state) {
    for (const wtex_row& r : WTEX_TABLE) {
      const bool rgba = r.flags & 1;
      int        w = 0, h = 0;
      if (!bench_plain_png_decode(dir + system_path(r.path), rgba, px, w, h)) state.SkipWithError(r.path);
      const int    n   = rgba ? 4 : 3;
      const GLenum fmt = rgba ? GL_RGBA : GL_RGB;
      if (rgba) plain_repair_transparent(px, w, h);
      glBindTexture(GL_TEXTURE_2D, (GLuint)r.slot);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, (r.flags & 4) ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexImage2D(GL_TEXTURE_2D, 0, (GLint)fmt, w, h, 0, fmt, GL_UNSIGNED_BYTE, px.data());
      if (!(r.flags & 4)) continue;
      for (int level = 1; w > 1 || h > 1; ++level) {
        const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
        half.resize((size_t)nw * nh * n);
        for (int y = 0; y < nh; ++y)
          for (int x = 0; x < nw; ++x)
            for (int c = 0; c < n; ++c) {
              const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
              const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
              half[((size_t)y * nw + x) * n + c] =
                  (uint8_t)((px[((size_t)y0 * w + x0) * n + c] + px[((size_t)y0 * w + x1) * n + c] +
                             px[((size_t)y1 * w + x0) * n + c] + px[((size_t)y1 * w + x1) * n + c] + 2) / 4);
            }
        px.swap(half);
        w = nw, h = nh;
        if (rgba) plain_repair_transparent(px, w, h);
        glTexImage2D(GL_TEXTURE_2D, level, (GLint)fmt, w, h, 0, fmt, GL_UNSIGNED_BYTE, px.data());
      }
    }
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * WTEX_ROWS);
}
BENCHMARK(PlainDecodeUpload)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0)->MinTime(2.0);

void BuiltinObjects(benchmark::State& state) {
  if (!set_up(state)) return;
  for (auto _ : state) {
    // A first start: no model, list or texture loaded yet. The last round's
    // lists are deleted, as bench/objects.cpp does: list names left behind
    // make every later glGenLists search a longer table.
    state.PauseTiming();
    for (const vec_mod_struct& m : vec_mod)
      for (const vec_lod_struct& l : m.vec_lod) {
        if (l.dl_day) glDeleteLists((GLuint)l.dl_day, 1);
        if (l.dl_nit) glDeleteLists((GLuint)l.dl_nit, 1);
      }
    vec_mod.clear();
    vec_mod_index.clear();
    obj_reset_statics();
    tman.ref_dat.clear();
    tex_hash.clear();
    state.ResumeTiming();
    WORLD_load_builtin_objects();
  }
  state.SetItemsProcessed(state.iterations() * 297);
}
BENCHMARK(BuiltinObjects)->Unit(benchmark::kMillisecond);

// The files the library resolves the 297 paths to, and their textures.
struct ObjectFiles {
  std::vector<std::string> files;
  ObjectFiles() {
    for (const char* p : {"beacon1", "beacon2", "beacon3", "buoy", "windsock_pole", "windsock_sock"})
      add(std::string("lib/airport/landscape/") + p + ".obj");
    for (int k = 1; k <= 3; ++k) add("lib/airport/taxi_signs/dis_remain_" + std::to_string(k) + ".obj");
    for (int row = 0; row < 36; ++row) {
      char N[4], R[4];
      std::snprintf(N, sizeof N, "%02d", row == 0 ? 36 : row);
      std::snprintf(R, sizeof R, "%02d", (row + 17) % 36 + 1);
      const std::string a = N, b = R;
      for (const std::string& s : {a, a + "L", a + "C", a + "R", a + "_" + b + "_hold", a + "L_" + b + "R_hold",
                                   a + "C_" + b + "C_hold", a + "R_" + b + "L_hold"})
        add("lib/airport/taxi_signs/" + s + ".obj");
    }
  }
  void add(std::string p) {
    if (DSF_LookupLibraryResource(p)) files.push_back(system_path(p));
  }
};

void PlainReadTokenize(benchmark::State& state) {
  if (!set_up(state)) return;
  static const ObjectFiles of;
  if (of.files.size() != 297) {
    state.SkipWithError("the library does not resolve all 297 paths");
    return;
  }
  std::vector<uint8_t> px;
  std::string          text;
  for (auto _ : state) {
    std::set<std::string> textures;
    size_t                words = 0;
    for (const std::string& f : of.files) {
      FILE* fp = std::fopen(f.c_str(), "rb");
      if (!fp) continue;
      text.resize((size_t)std::filesystem::file_size(f));
      text.resize(std::fread(text.data(), 1, text.size(), fp));
      std::fclose(fp);
      // Every word counted; the fourth line names the texture ("A", "700"
      // and a comment come first).
      for (size_t i = 0; i < text.size();) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
        const size_t s = i;
        while (i < text.size() && !(text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
        words += i > s;
      }
      size_t at = 0;
      for (int line = 0; line < 3 && at != std::string::npos; ++line) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
      }
      if (at != std::string::npos) {
        std::string tex = text.substr(at, text.find_first_of("\r\n", at) - at);
        textures.insert(std::filesystem::path(f).parent_path().string() + "/" + tex);
      }
    }
    for (const std::string& t : textures) {
      int w, h;
      bench_plain_png_decode(t + ".png", true, px, w, h);
      bench_plain_png_decode(t + "_LIT.png", true, px, w, h);
    }
    benchmark::DoNotOptimize(words);
  }
  state.SetItemsProcessed(state.iterations() * 297);
}
BENCHMARK(PlainReadTokenize)->Unit(benchmark::kMillisecond);

void EqualWorkObjects(benchmark::State& state) {
  if (!set_up(state)) return;
  static const ObjectFiles of;
  if (of.files.size() != 297) {
    state.SkipWithError("the library does not resolve all 297 paths");
    return;
  }
  std::vector<uint8_t>         px;
  std::string                  text;
  std::vector<float>           quads;  // x y z s t per corner
  std::vector<GLuint>          lists, texes;
  for (auto _ : state) {
    std::map<std::string, std::pair<GLuint, GLuint>> textures;  // folder/name -> day, lit
    for (const std::string& f : of.files) {
      FILE* fp = std::fopen(f.c_str(), "rb");
      if (!fp) continue;
      text.resize((size_t)std::filesystem::file_size(f));
      text.resize(std::fread(text.data(), 1, text.size(), fp));
      std::fclose(fp);
      // Words in turn: "A", "700", the comment line, the texture, then
      // commands; a quad's four corners are five numbers each.
      std::vector<std::string> words;
      size_t                   line3 = 0;
      for (int line = 0; line < 3 && line3 != std::string::npos; ++line) {
        line3 = text.find('\n', line3);
        if (line3 != std::string::npos) ++line3;
      }
      if (line3 == std::string::npos) continue;
      const std::string tex = text.substr(line3, text.find_first_of("\r\n", line3) - line3);
      quads.clear();
      for (size_t i = text.find('\n', line3); i < text.size();) {
        while (i < text.size() && std::isspace((unsigned char)text[i])) ++i;
        const size_t b = i;
        while (i < text.size() && !std::isspace((unsigned char)text[i])) ++i;
        if (i == b) break;
        if (text.compare(b, i - b, "quad") != 0) continue;
        for (int k = 0; k < 20; ++k) {
          char* end = nullptr;
          quads.push_back(std::strtof(text.c_str() + i, &end));
          i = (size_t)(end - text.c_str());
        }
      }
      // The textures, once each, decoded and uploaded.
      const std::string key = std::filesystem::path(f).parent_path().string() + "/" + tex;
      auto              t   = textures.find(key);
      if (t == textures.end()) {
        std::pair<GLuint, GLuint> ids{0, 0};
        int                       w, h;
        for (int lit = 0; lit < 2; ++lit) {
          if (!bench_plain_png_decode(key + (lit ? "_LIT.png" : ".png"), true, px, w, h)) continue;
          GLuint id = 0;
          glGenTextures(1, &id);
          glBindTexture(GL_TEXTURE_2D, id);
          glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
          glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
          (lit ? ids.second : ids.first) = id;
          texes.push_back(id);
        }
        t = textures.emplace(key, ids).first;
      }
      // The day list, and the night list where a lit image exists.
      for (int lit = 0; lit < (t->second.second ? 2 : 1); ++lit) {
        const GLuint list = glGenLists(1);
        lists.push_back(list);
        glNewList(list, GL_COMPILE);
        glBindTexture(GL_TEXTURE_2D, lit ? t->second.second : t->second.first);
        glBegin(GL_QUADS);
        for (size_t q = 0; q + 5 <= quads.size(); q += 5) {
          glTexCoord2f(quads[q + 3], quads[q + 4]);
          glVertex3f(quads[q], quads[q + 1], quads[q + 2]);
        }
        glEnd();
        glEndList();
      }
    }
    glFinish();
    state.PauseTiming();
    for (GLuint l : lists) glDeleteLists(l, 1);
    glDeleteTextures((GLsizei)texes.size(), texes.data());
    lists.clear();
    texes.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 297);
}
BENCHMARK(EqualWorkObjects)->Unit(benchmark::kMillisecond);

}  // namespace
