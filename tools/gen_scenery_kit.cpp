// gen_scenery_kit.cpp -- writes the scenery kit into the app folder given as
// the argument: the 302 built-in images of the world start-up's table under
// Resources/bitmaps/, and the airport-object package "Tolvik Library" (its
// objects, textures and "library.txt", which also exports the built-in
// terrain definitions, the facades, the forests and the beach). The same
// bytes on every run.
//   gen_scenery_kit <app folder>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kit.h"
#include "obj_content.h"
#include "render/hl_world_tex_table.h"
#include "terrain_table.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_scenery_kit <app folder>\n");
    return 2;
  }
  namespace fs          = std::filesystem;
  const std::string app = std::string(argv[1]) + "/";
  std::error_code   ec;

  // The built-in images, at the paths the start-up loads them from.
  for (const wtex_row& row : WTEX_TABLE) {
    std::string rel = row.path;
    for (char& c : rel)
      if (c == ':') c = '/';
    const std::string path = app + "Resources/bitmaps/" + rel;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const KitImage im = kit_draw_builtin(row.path, (row.flags & 1) != 0);
    if (im.w == 0) {
      std::fprintf(stderr, "gen_scenery_kit: no drawing for slot %d \"%s\"\n", row.slot, row.path);
      return 1;
    }
    if (!kit_write_png(path, im)) {
      std::fprintf(stderr, "gen_scenery_kit: cannot write %s\n", path.c_str());
      return 1;
    }
  }

  // The package: the airport objects, the terrain definitions that
  // tools/gen_terrain_lib writes beside them and the NAVAID objects of
  // tools/gen_objects.
  std::vector<std::pair<std::string, std::string>> extra;
  std::vector<std::string> lines = TERLIB_library_lines();
  for (const std::string& line : OBJC_library_lines()) lines.push_back(line);
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string        word, virt, real;
    in >> word >> virt >> real;
    if (word == "EXPORT" && !virt.empty() && !real.empty()) extra.emplace_back(virt, real);
  }
  const std::string pkg = app + "Resources/default scenery/" + kit_package() + "/";
  if (!kit_write_facades(pkg, extra)) {
    std::fprintf(stderr, "gen_scenery_kit: cannot write the facades in %s\n", pkg.c_str());
    return 1;
  }
  if (!kit_write_roads(pkg, extra)) {
    std::fprintf(stderr, "gen_scenery_kit: cannot write the road network in %s\n", pkg.c_str());
    return 1;
  }
  if (!kit_write_legacy(pkg, extra)) {
    std::fprintf(stderr, "gen_scenery_kit: cannot write the legacy network in %s\n", pkg.c_str());
    return 1;
  }
  if (!kit_write_nature(pkg, extra)) {
    std::fprintf(stderr, "gen_scenery_kit: cannot write the forests and beach in %s\n", pkg.c_str());
    return 1;
  }
  if (!kit_write_objects(pkg, extra)) {
    std::fprintf(stderr, "gen_scenery_kit: cannot write the package in %s\n", pkg.c_str());
    return 1;
  }
  return 0;
}
