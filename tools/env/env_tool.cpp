// env_tool.cpp -- writes the land-use table and the sample ENV tile into the
// app folder, and the ENV reader's fuzz seeds.
//   env_tool sample <app folder>  Resources/bitmaps/terrain/land_use.txt and
//                                 "Tolvik ENV Sample"'s +36-118.env
//   env_tool seeds <folder>       small tiles of every version, order and
//                                 planet, broken ones, land-use texts
// Runs: at build time (after the planet data: it reads the generated
// "apt.dat" files for the demo area's lakes and airports) and by hand.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ENVWriter.h"
#include "demo_region.h"

namespace {

// The demo area's height rule, for an area one row of tiles taller (to
// 37 N). Its outer edge falls to sea level over 12 km; the sample keeps the
// area's old north edge (36 N) at sea level too, so that its south edge
// meets the demo tiles' north edge (drawn at sea level) without a step.
struct SampleWorld {
  demo::World w;
};
double sample_height(double lat, double lon, bool* wet, void* ref) {
  const demo::World& w   = ((SampleWorld*)ref)->w;
  int                kind = demo::DRY;
  double             h   = demo::height(w, lat, lon, &kind);
  const double       km  = (lat - ENVW_SAMPLE_LAT) * 110.95;  // km north of 36 N (demo_region's 110.95 km per degree)
  const double       t   = std::fmin(std::fmax(km / 12.0, 0.0), 1.0);
  if (kind != demo::LAKE) h *= t * t * (3 - 2 * t);
  *wet = kind != demo::DRY;
  return h;
}

bool write_text(const std::string& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  return (bool)f;
}

int seeds(const std::string& dir) {
  int written = 0;
  auto put = [&](const std::string& name, const std::string& bytes) { written += write_text(dir + "/" + name, bytes); };
  // The fuzz target's selector byte: bit 0 Mars, bit 1 'a', bits 2-3 the
  // version (650, 631, 61; 3: the header is the input's own), bit 4 a
  // land-use text, bit 5 a grid for the height lookup.
  // Each planet, order and version once (an Earth grid alone is 303,510
  // bytes: five tiles, not all twelve).
  struct Pick {
    int  planet;
    char letter;
    int  vi;
  };
  for (const Pick& pk : {Pick{0, 'i', 0}, Pick{0, 'a', 2}, Pick{0, 'i', 1}, Pick{1, 'a', 0}, Pick{1, 'i', 2}}) {
        const int planet = pk.planet, vi = pk.vi;
        const char letter = pk.letter;
        static const int kVersions[3] = {650, 631, 61};
        ENVW_Tile t;
        t.planet = planet, t.letter = letter, t.version = kVersions[vi], t.lat = 47, t.lon = 8;
        ENVW_FlatGrid(t, 420, 1);
        for (int k = 0; k < 9; ++k) ENVW_At(t, 3 + k, 4 + k).elev = ENVW_Elevation(600 + 20 * k);
        t.objects   = {{2, 47.5f, 8.5f, 30, ""}, {8, 47.2f, 8.2f, 0, "tower"}};
        t.lines[0]  = {10000, 20020, -30030};
        t.floats    = {{47.1f, 8.1f, 'e'}};
        t.lines[5]  = {5, -6};
        t.tex_names = {"town", "UnTitled"};
        const char sel = (char)(planet | (letter == 'a' ? 2 : 0) | vi << 2);
        put(std::string("tile_") + (planet ? "mars_" : "earth_") + letter + "_" + std::to_string(t.version),
            std::string(1, sel) + ENVW_Write(t).substr(5));
      }
  // Whole files with their own headers: unterminated sections, a cut file.
  ENVW_Tile cut;
  cut.lat = 47, cut.lon = 8;
  ENVW_FlatGrid(cut, 0, 4);
  cut.no_terminators = true;
  cut.objects        = {{8, 47.5f, 8.5f, 0, std::string(150, 'q'), true}};
  put("tile_unterminated", std::string(1, '\x0C') + ENVW_Write(cut));
  cut.cut_to_bytes = 200000;
  put("tile_cut", std::string(1, '\x0C') + ENVW_Write(cut));
  put("land_use", std::string(1, '\x10') + ENVW_LandUseText());
  put("land_use_98", std::string(1, '\x10') + ENVW_LandUseTextWithCode(40, 98));
  // A 100 m lattice of three-float vertices and a few points to ask.
  std::string grid(1, '\x20');
  for (int k = 0; k < 16; ++k) {
    const float v[3] = {100.0f * (k % 4), 5.0f * k, -100.0f * (k / 4)};
    grid.append((const char*)v, sizeof v);
  }
  put("lookup_lattice", grid);
  return written == 10 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "seeds") return seeds(argv[2]);
  if (argc != 3 || std::string(argv[1]) != "sample") {
    std::fprintf(stderr, "usage: env_tool sample <app folder> | env_tool seeds <folder>\n");
    return 2;
  }
  const std::string app = argv[2];
  SampleWorld       sw{demo::default_world()};
  // The area reaches a row past the sample, so that only the sample's south
  // edge falls to sea level (sample_height), not its north edge too.
  sw.w.lat_n = ENVW_SAMPLE_LAT + 2;
  std::string error;
  if (!demo::load_airports(app, sw.w, &error)) {
    std::fprintf(stderr, "env_tool: %s\n", error.c_str());
    return 1;
  }
  ENVW_Tile t;
  ENVW_SampleTile(t, sample_height, &sw);
  const std::string pkg = app + "/Custom Scenery/Tolvik ENV Sample/";
  if (!ENVW_WriteFile(t, pkg + ENVW_TileRelPath(0, t.lat, t.lon)) ||
      !write_text(app + "/Resources/bitmaps/terrain/land_use.txt", ENVW_LandUseText())) {
    std::fprintf(stderr, "env_tool: could not write into %s\n", app.c_str());
    return 1;
  }
  return 0;
}
