// dsf_tool.cpp -- writes and lists DSF tiles.
//   dsf_tool bench <out.dsf>   the benchmark tile
//   dsf_tool sample0 <out.dsf> a small tile of every command form (and
//                              sample1: terrain, sample2: chains)
//   dsf_tool list <tile.dsf>   properties, definitions and command counts,
//                              as the program's reader sees them
// Runs: by hand and from build scripts.

#include <cstdio>
#include <cstring>
#include <string>

#include "DSFBenchTile.h"
#include "DSFWriter.h"
#include "core/mem_map.h"
#include "scenery/DSFLib.h"

namespace {

// Totals that the list command prints. Each starts at zero, and the callbacks in kList add to them
// through the pointer main hands to DSFReadMem.
struct Counts {
  long patches = 0, primitives = 0, vertices = 0, objects = 0, segments = 0, polygons = 0, windings = 0;
};

#define REF (*(Counts*)ref)
// The entries are matched to DSFCallbacks_t's members by position alone, so their order must
// follow that struct. The lambdas capture nothing, which lets them become plain function pointers,
// and so the running totals must travel through ref.
const DSFCallbacks_t kList = {
    [](int, void*) { return true; },
    [](const char* s, void*) { std::printf("terrain  %s\n", s); },
    [](const char* s, void*) { std::printf("object   %s\n", s); },
    [](const char* s, void*) { std::printf("polygon  %s\n", s); },
    [](const char* s, void*) { std::printf("network  %s\n", s); },
    [](const char* n, const char* v, void*) { std::printf("property %s = %s\n", n, v); },
    [](uint32_t, double, double, uint8_t, int, void* ref) { ++REF.patches; },
    [](int, void* ref) { ++REF.primitives; },
    [](const double*, void* ref) { ++REF.vertices; },
    [](void*) {},
    [](void*) {},
    [](uint32_t, const double*, double, void* ref) { ++REF.objects; },
    [](uint32_t, uint32_t, uint32_t, const double*, bool, void* ref) { ++REF.segments; },
    [](const double*, bool, void*) {},
    [](uint32_t, const double*, bool, void*) {},
    [](uint32_t, uint16_t, int, void* ref) { ++REF.polygons; },
    [](void* ref) { ++REF.windings; },
    [](const double*, void*) {},
    [](void*) {},
    [](void*) {},
};
#undef REF

int usage() {
  std::fprintf(stderr, "usage: dsf_tool bench|sample0|sample1|sample2 <out.dsf> | dsf_tool list <tile.dsf>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  // The six matched characters guarantee that argv[1][6] exists, if only as the NUL, and each
  // later test runs only if the one before it held. "sample1" passes, "sample" stops at the NUL
  // and "sample12" fails on its eighth character.
  const bool sample = !std::strncmp(argv[1], "sample", 6) && argv[1][6] >= '0' && argv[1][6] <= '2' && !argv[1][7];
  if (!std::strcmp(argv[1], "bench") || sample) {
    DSFW_Tile tile;
    if (sample)
      DSFW_MakeSampleTile(tile, argv[1][6] - '0');
    else
      DSFW_MakeBenchTile(tile);
    if (!DSFW_WriteFile(tile, argv[2])) {
      std::fprintf(stderr, "dsf_tool: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  if (!std::strcmp(argv[1], "list")) {
    // Stays null when the file could not be mapped, which is the failure test below.
    unsigned char* begin = nullptr;
    TolvMappedFile map(argv[2], &begin);
    if (!begin) {
      std::fprintf(stderr, "dsf_tool: cannot read %s\n", argv[2]);
      return 1;
    }
    Counts    c;
    const int r = DSFReadMem(map.begin(), map.end(), &kList, nullptr, &c);
    // Printed before the result and whatever its value, so a tile that fails midway still shows
    // what was counted up to that point.
    std::printf("patches %ld, primitives %ld, vertices %ld, objects %ld, segments %ld, polygons %ld, windings %ld\n",
                c.patches, c.primitives, c.vertices, c.objects, c.segments, c.polygons, c.windings);
    // The result code doubles as the index of its message, and zero alone gives a successful exit
    // status.
    std::printf("result %d (%s)\n", r, dsfErrorMessages[r]);
    return r == 0 ? 0 : 1;
  }
  return usage();
}
