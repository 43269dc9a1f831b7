// env_test_support.h -- what a test's app folder needs before an ENV tile
// loads whole: the land-use table, small land-use images and border masks
// for the land uses the test's tiles use, and a legacy road network of the
// four road types at "lib/legacy/roads.net" under the program's folder.
#pragma once

#include <png.h>

#include <initializer_list>
#include <string>

#include "ENVWriter.h"
#include "shell/texman_test_support.h"
#include "support/test_support.h"

// The network: every road type the tiles name, each one strip of a plain
// atlas; a power line of one wire.
inline const char* env_test_roads_net() {
  return "A\n800\nROADS\n"
         "TEXTURE 2 roads.png\n"
         "SCALE 512\n"
         "ROAD_TYPE 0 20 40 0 1 1 1\nSEGMENT 0 20000 0 0 0 1 0 256\n"
         "ROAD_TYPE 1 8 40 0 1 1 1\nSEGMENT 0 20000 0 0 256 1 0 384\n"
         "ROAD_TYPE 2 10 40 0 1 1 1\nSEGMENT 0 20000 0 0 384 1 0 512\n"
         "ROAD_TYPE 3 12 100 0 1 1 1\nWIRE 0 8000 0.5 20 0.08\n";
}

// Writes the table, the network and 2 x 2 images of 'land_uses' (colour
// 'rgb' each; masks half opaque) into the app folder 'app'.
inline void env_test_content(const TestTempDir& app, std::initializer_list<int> land_uses, Px rgb = {90, 140, 60, 255}) {
  app.write("Resources/bitmaps/terrain/land_use.txt", ENVW_LandUseText());
  app.write("lib/legacy/roads.net", env_test_roads_net());
  write_test_png(app.path() + "lib/legacy/roads.png", 4, 4, PNG_COLOR_TYPE_RGB, [](int, int) { return Px{70, 70, 72, 255}; });
  for (int lu : land_uses)
    for (const ENVW_LandUse& e : ENVW_LandUses())
      if (e.code == lu) {
        const std::string base = app.path() + "Resources/bitmaps/terrain/" + e.name + "0_000";
        write_test_png(base + ".png", 2, 2, PNG_COLOR_TYPE_RGB, [&](int, int) { return rgb; });
        write_test_png(base + "_C.png", 2, 2, PNG_COLOR_TYPE_RGB_ALPHA, [](int x, int) { return Px{255, 255, 255, (uint8_t)(x ? 0 : 255)}; });
      }
}
