// Decoding a 1024 x 1024 RGBA PNG through the texture manager against a bare
// libpng decode of the same file (stdio and png_init_io) with the same gamma
// (a file without gAMA: 1/1.8 against the screen's 2.2) and the same
// interlace handling. The texture path maps the file, clears what the image
// leaves of the 4 MiB buffer and decodes straight into it; it should cost at
// most 1.2 times the bare decode.
// BM_TexturePathAgainstBareDecode runs both in turn in every iteration and
// reports their ratio; the others time each alone.
// BM_TerrainLibraryDecode decodes every PNG of the built-in terrain library
// in the app folder (KAVREL_APP_DIR, else this build's) as a region's tiles
// do (automatic format, all in one TexScratchBatch), through the texture
// path and bare, in turn; it reports both totals and their ratio. Run it
// against two app folders to compare how their images were written.

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../tests/support/png_read.h"
#include "bench_app_dir.h"
#include "core/hl_types.h"
#include "shell/texman.h"

namespace {

constexpr int SIDE = 1024;

// A 1024 x 1024 RGBA picture that compresses like a real one: smooth
// gradients with some grain, and an alpha ramp. Written once per run.
struct Picture {
  std::string dir;
  std::string path;  // the PNG, as the system opens it

  Picture() {
    dir = (std::filesystem::temp_directory_path() / ("kavrel_bench_" + std::to_string(std::random_device{}())))
              .string() + "/";
    std::filesystem::create_directories(dir + "Resources/bitmaps");
    path                  = dir + "Resources/bitmaps/bench.png";
    FILE*       f         = std::fopen(path.c_str(), "wb");
    png_structp       png  = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop         info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, SIDE, SIDE, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::minstd_rand     grain(7);
    std::vector<uint8_t> row(SIDE * 4);
    for (int y = 0; y < SIDE; ++y) {
      for (int x = 0; x < SIDE; ++x) {
        const int n    = (int)(grain() % 9) - 4;
        row[x * 4 + 0] = (uint8_t)std::clamp(x / 4 + n, 0, 255);
        row[x * 4 + 1] = (uint8_t)std::clamp(y / 4 + n, 0, 255);
        row[x * 4 + 2] = (uint8_t)std::clamp((x + y) / 8 + n, 0, 255);
        row[x * 4 + 3] = (uint8_t)(128 + 127 * ((x / 64 + y / 64) & 1));
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
  }
  ~Picture() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Picture& picture() {
  static Picture p;
  return p;
}

// The texture manager's decode of the file into scratch_array.
void texture_path() {
  app_path    = picture().dir;
  bmp_path    = app_path + "Resources:bitmaps:";
  mnw.tex_res = 5;
  tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_RGBA, "bench.png");
}

// libpng alone, as a program of its own would read the file: stdio and
// png_init_io, into a buffer of the same layout.
std::vector<uint8_t>& bare_out() {
  static std::vector<uint8_t> v((size_t)SIDE * SIDE * 4);
  return v;
}
// Any 8-bit RGB or RGBA file of at most 1024 x 1024 pixels, rows bottom
// first at its own width (the automatic format keeps the file's channels).
bool bare_decode_file(const std::string& path) {
  return png_read_with(path, [](png_structp png, png_infop info, std::vector<png_bytep>& rows) {
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w > SIDE || h > SIDE || png_get_bit_depth(png, info) != 8) return false;
    double gamma = 0;
    if (!png_get_gAMA(png, info, &gamma)) gamma = 1.0 / 1.8;
    png_set_gamma(png, 2.2, gamma);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t row = png_get_rowbytes(png, info);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = bare_out().data() + (size_t)(h - 1 - y) * row;
    return true;
  });
}

void bare_decode() { bare_decode_file(picture().path); }

void BM_TexturePathDecode(benchmark::State& state) {
  for (auto _ : state) {
    texture_path();
    benchmark::DoNotOptimize(scratch_array[0]);
  }
}
BENCHMARK(BM_TexturePathDecode)->Unit(benchmark::kMillisecond);

void BM_BareLibpngDecode(benchmark::State& state) {
  for (auto _ : state) {
    bare_decode();
    benchmark::DoNotOptimize(bare_out()[0]);
  }
}
BENCHMARK(BM_BareLibpngDecode)->Unit(benchmark::kMillisecond);

// Both in turn, so that they share the machine's state; the ratio counter
// is the texture path's total time over the bare decode's.
void BM_TexturePathAgainstBareDecode(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  double texture_s = 0, bare_s = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    texture_path();
    auto t1 = clock::now();
    bare_decode();
    auto t2 = clock::now();
    texture_s += std::chrono::duration<double>(t1 - t0).count();
    bare_s += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n              = (double)state.iterations();
  state.counters["texture_ms"] = texture_s / n * 1e3;
  state.counters["bare_ms"]    = bare_s / n * 1e3;
  state.counters["ratio"]      = texture_s / bare_s;
}
BENCHMARK(BM_TexturePathAgainstBareDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The terrain library's images, by their full paths (sorted).
const std::vector<std::string>& terrain_library(std::string& app) {
  static std::string              dir;
  static std::vector<std::string> files;
  if (dir.empty()) {
    const char* env = std::getenv("KAVREL_APP_DIR");
    dir             = std::string(env && *env ? env : KAVREL_BENCH_APP_DIR);
    if (dir.back() != '/') dir += '/';
    std::error_code ec;
    for (const auto& e :
         std::filesystem::directory_iterator(dir + "Resources/default scenery/Tolvik Library/terrain", ec))
      if (e.path().extension() == ".png") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
  }
  app = dir;
  return files;
}

void BM_TerrainLibraryDecode(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  std::string                     app;
  const std::vector<std::string>& files = terrain_library(app);
  if (files.empty()) {
    state.SkipWithError("no terrain library images in the app folder");
    return;
  }
  double texture_s = 0, bare_s = 0;
  for (auto _ : state) {
    TexScratchBatch batch;  // as the region load holds one around its tiles
    for (const std::string& path : files) {
      app_path    = app;
      bmp_path    = app_path + "Resources:bitmaps:";
      mnw.tex_res = 5;
      auto t0     = clock::now();
      if (!tman.load_texture(1, TEX_LOAD_DECODE, 0, TEX_FORMAT_AUTO, path)) state.SkipWithError("texture path failed");
      auto t1 = clock::now();
      if (!bare_decode_file(path)) state.SkipWithError("bare decode failed");
      auto t2 = clock::now();
      texture_s += std::chrono::duration<double>(t1 - t0).count();
      bare_s += std::chrono::duration<double>(t2 - t1).count();
    }
  }
  const double n               = (double)state.iterations();
  state.counters["images"]     = (double)files.size();
  state.counters["texture_ms"] = texture_s / n * 1e3;
  state.counters["bare_ms"]    = bare_s / n * 1e3;
  state.counters["ratio"]      = texture_s / bare_s;
}
BENCHMARK(BM_TerrainLibraryDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
