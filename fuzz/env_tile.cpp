// The ENV tile reader over arbitrary bytes held in a block of exactly their
// size. Byte 0 picks what the rest is:
//   bit 0 planet (Mars), bit 1 byte order ('a'), bits 2-3 the version
//   (650, 631, 61, or 3: the header is the input's own first five bytes);
//   then the rest is the tile's body after that header, read whole: grid,
//   sections, textures and transitions (the table's images are one small
//   picture), layers, objects, roads and power lines over the legacy
//   network;
//   bit 4: the rest is the land-use table's text;
//   bit 5: the rest is a grid of finite floats and points asked of the
//   height lookup.
// A fatal alert (a vertex outside the tile, a bad land-use code, a height
// that is not sane) throws FuzzAlert: an ordinary refusal.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/IO_UTILS.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_stg.h"
#include "core/mem_map.h"
#include "fuzz_support.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"
#include "scenery/io_env.h"
#include "scenery/io_scn.h"
#include "scenery/road_extrude.h"

namespace {

// A 2 x 2 RGBA picture: every land-use image, border mask, custom texture
// and road atlas of the fuzz folder.
const unsigned char kEnvFuzzPicture[] =
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06"
    "\x00\x00\x00\x72\xB6\x0D\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9C\x63\x88\xEA\xB1\x39\x01\xC2\x0C\x30"
    "\x06\x00\x43\x06\x07\xA9\x18\x2A\x6D\xB5\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82";

// The legacy network: the four road types, a wire on the power line.
const char kEnvFuzzRoadsNet[] =
    "A\n800\nROADS\nTEXTURE 2 roads.png\nSCALE 512\n"
    "ROAD_TYPE 0 20 40 0 1 1 1\nSEGMENT 0 20000 0 0 0 1 0 256\n"
    "ROAD_TYPE 1 8 40 0 1 1 1\nSEGMENT 0 20000 0 0 256 1 0 384\n"
    "ROAD_TYPE 2 10 40 0 1 1 1\nSEGMENT 0 20000 0 0 384 1 0 512\n"
    "ROAD_TYPE 3 12 100 0 1 1 1\nWIRE 0 8000 0.5 20 0.08\n";

void env_fuzz_write_file(const std::string& path, const void* p, size_t n) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write((const char*)p, (std::streamsize)n);
}

std::string env_fuzz_dir() {
  static const std::string dir = [] {
    const std::string d = fuzz_temp_folder("env");
    std::filesystem::create_directories(d + "Resources/bitmaps/terrain");
    // The table below names every land use "n"; the seeds' custom texture
    // is "town".
    for (const char* rel : {"Resources/bitmaps/terrain/n0_000.png", "Resources/bitmaps/terrain/n0_000_C.png",
                            "pkg/custom terrain textures/town.png", "lib/legacy/roads.png"})
      env_fuzz_write_file(d + rel, kEnvFuzzPicture, sizeof kEnvFuzzPicture - 1);
    env_fuzz_write_file(d + "lib/legacy/roads.net", kEnvFuzzRoadsNet, sizeof kEnvFuzzRoadsNet - 1);
    return d;
  }();
  return dir;
}

void write_land_use(const uint8_t* p, size_t n) {
  std::ofstream f(env_fuzz_dir() + "Resources/bitmaps/terrain/land_use.txt", std::ios::binary | std::ios::trunc);
  f.write((const char*)p, (std::streamsize)n);
}

// A small valid table, so that tile inputs reach the grid.
const char kLandUse[] =
    "I\r\n3 version\r\nc\r\nc\r\nc\r\nc\r\n"
    "a 0 n\r\na 1 n\r\na 2 n\r\na 3 n\r\na 4 n\r\na 5 n\r\na 6 n\r\na 7 n\r\na 8 n\r\na 9 n\r\n"
    "a 10 n\r\na 11 n\r\na 12 n\r\na 13 n\r\na 14 n\r\na 15 n\r\na 16 n\r\na 17 n\r\na 18 n\r\na 19 n\r\n"
    "a 20 n\r\na 21 n\r\na 22 n\r\na 23 n\r\na 24 n\r\na 25 n\r\na 26 n\r\na 27 n\r\na 28 n\r\na 29 n\r\n"
    "a 30 n\r\na 31 n\r\na 32 n\r\na 33 n\r\na 34 n\r\na 35 n\r\na 36 n\r\na 37 n\r\na 38 n\r\na 39 n\r\n"
    "a 40 n\r\na 41 n\r\na 42 n\r\na 43 n\r\na 44 n\r\na 45 n\r\na 46 n\r\na 47 n\r\na 48 n\r\na 49 n\r\n"
    "a 50 n\r\na 51 n\r\na 52 n\r\na 53 n\r\na 54 n\r\na 55 n\r\na 56 n\r\na 57 n\r\na 58 n\r\na 59 n\r\n"
    "a 60 n\r\na 61 n\r\na 62 n\r\na 63 n\r\na 64 n\r\na 65 n\r\na 66 n\r\na 67 n\r\na 68 n\r\na 69 n\r\n"
    "a 70 n\r\na 71 n\r\na 72 n\r\na 73 n\r\na 74 n\r\na 75 n\r\na 76 n\r\na 77 n\r\na 78 n\r\na 79 n\r\n";

void tile(uint8_t sel, const uint8_t* p, size_t n) {
  static const int32_t kVersions[3] = {650, 631, 61};
  const int            vi           = (sel >> 2) & 3;
  std::string          bytes;
  if (vi == 3) {
    bytes.assign((const char*)p, n);
  } else {
    const bool    big = sel & 2;
    const int32_t v   = kVersions[vi];
    bytes.push_back(big ? 'a' : 'i');
    for (int k = 0; k < 4; ++k) bytes.push_back((char)(uint8_t)(v >> (8 * (big ? 3 - k : k))));
    bytes.append((const char*)p, n);
  }
  env.planet = sel & 1;
  std::unique_ptr<unsigned char[]> mem(new unsigned char[bytes.size() ? bytes.size() : 1]);
  std::memcpy(mem.get(), bytes.data(), bytes.size());
  TolvMappedFile mf(nullptr, nullptr);
  mf.mBegin = bytes.empty() ? nullptr : mem.get();
  mf.mEnd   = bytes.empty() ? nullptr : mem.get() + bytes.size();
  try {
    ENV_read_mapped(&mf, 47, 1, 8, 1, "fuzz:tile.env", env_fuzz_dir() + "pkg/");
  } catch (const FuzzAlert&) {
  }
  // A load ended by an alert leaves what it built so far: the next input
  // starts from an empty tile, as the region loader's next tile would.
  clear_degree(&xdeg[1][1]);
  ENV_textures_done();
  mf.mBegin = mf.mEnd = nullptr;
  env.planet          = 0;
}

void lookup(const uint8_t* p, size_t n) {
  FuzzBytes in{p, n};
  const int imax = file_imax[0], jmax = file_jmax[0];
  // The grid from the input's floats (non-finite ones as 0), repeated.
  size_t k = 0;
  for (int i = 0; i <= imax; ++i)
    for (int j = 0; j <= jmax; ++j)
      for (int c = 0; c < 3; ++c) {
        float v = 0;
        if (n >= 4) std::memcpy(&v, p + (4 * k++) % (n - n % 4), 4);
        plane_xyz7[i][j][c] = std::isfinite(v) ? v : 0.0f;
      }
  int   ci = 0, cj = 0;
  float x = 0, z = 0;
  for (int q = 0; q < 16 && in.f(&x) && in.f(&z); ++q) {
    if (!std::isfinite(x) || !std::isfinite(z)) continue;
    try {
      find_local_y(x, z, ci, cj);
    } catch (const FuzzAlert&) {
    }
    if (ci < 0 || ci >= imax || cj < 0 || cj >= jmax) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The valid table is written and read once and kept for every tile: an
  // input leaves behind nothing it allocated, so libFuzzer's leak check
  // (which runs an input again, then scans the heap, when it ends holding
  // more blocks than it began with) stays quiet on ordinary inputs.
  static const bool once = [] {
    set_unit_factors();
    set_planet_specs(0);
    set_resource_paths(env_fuzz_dir().c_str());
    env.lat_sou = 46;
    env.lon_wes = 7;
    write_land_use((const uint8_t*)kLandUse, sizeof kLandUse - 1);
    landuse_path.clear();
    landuse_rank.clear();
    ENV_read_land_use();
    land_use_inited = 1;
    return true;
  }();
  (void)once;
  if (size == 0) return 0;
  const uint8_t sel = data[0];
  if (sel & 0x20) return lookup(data + 1, size - 1), 0;
  handle_edge(0, 0, nullptr, nullptr, 0);
  if (sel & 0x10) {
    // The input's table is read in place of the valid one, then dropped.
    std::map<int, std::string> path;
    std::map<int, int>         rank;
    path.swap(landuse_path);
    rank.swap(landuse_rank);
    write_land_use(data + 1, size - 1);
    try {
      ENV_read_land_use();
    } catch (const FuzzAlert&) {
      inf[inf_use].close();
    }
    landuse_path.swap(path);
    landuse_rank.swap(rank);
    return 0;
  }
  tile(sel, data + 1, size - 1);
  return 0;
}
