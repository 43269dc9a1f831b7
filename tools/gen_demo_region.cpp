// gen_demo_region.cpp -- writes the demo area's DSF tiles into the app
// folder's "Tolvik Default Demo Area" package. Run at build time, after the
// planet data (it reads the generated "apt.dat" files).
// Usage: gen_demo_region <app folder> [south north west east]
//   The rectangle is in whole degrees, tiles [south, north) x [west, east);
//   by default 32 36 -120 -115, the first region's six tiles and a ring.
//        gen_demo_region <app folder> cut <out.dsf>
//   Writes a sample: a few cells of KSBD's tile, for the fuzz seeds.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "DSFWriter.h"
#include "demo_region.h"
#include "platform/sys_platform.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[2]) == "cut") {
    demo::World w = demo::default_world();
    std::string error;
    if (!demo::load_airports(argv[1], w, &error)) {
      std::fprintf(stderr, "gen_demo_region: %s\n", error.c_str());
      return 1;
    }
    demo::Mesh m;
    demo::build_mesh(w, 33, -118, m);
    demo::trim_mesh(m, 211, 269, 4);  // the lake's west shore
    DSFW_Tile t;
    demo::build_tile(w, m, t, false);
    return DSFW_WriteFile(t, argv[3]) ? 0 : 1;
  }
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: gen_demo_region <app folder> [south north west east]\n");
    return 2;
  }
  demo::World w = demo::default_world();
  if (argc == 6) {
    w.lat_s = std::atoi(argv[2]), w.lat_n = std::atoi(argv[3]), w.lon_w = std::atoi(argv[4]), w.lon_e = std::atoi(argv[5]);
    if (w.lat_s >= w.lat_n || w.lon_w >= w.lon_e || w.lat_s < -90 || w.lat_n > 90 || w.lon_w < -180 || w.lon_e > 180) {
      std::fprintf(stderr, "gen_demo_region: not a rectangle of tiles\n");
      return 2;
    }
  }
  // A thread for each core the process may use (a process limited to two
  // cores started eight, as many as the machine has).
  std::string error;
  if (!demo::load_airports(argv[1], w, &error) || !demo::write_tiles(w, argv[1], SYS_cpu_count(), &error)) {
    std::fprintf(stderr, "gen_demo_region: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
