// The DSF tile loader over arbitrary tile bytes, in a scenery package that
// the target writes once at start into a temporary program folder: an
// object, a road network, a terrain, a forest, a beach and a facade whose
// texture is missing. The package holds no image, so no texture is ever
// loaded (there is no GL context here); every name the package lacks ends in
// a fatal alert, which throws FuzzAlert. The tile is read as the middle tile
// of a region's first column but one (column 1, row 1), so its edge vertices
// are recorded and matched against west and south neighbours that hold a few
// vertices each, and one airport with flattening on lies in it. The tile and
// the seam table are cleared after each run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "core/0_math_utils.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "dsf_package.h"
#include "fuzz_support.h"
#include "scenery/fin_scn.h"
#include "scenery/io_dsf.h"
#include "scenery/io_scn.h"
#include "shell/texman.h"

namespace {

std::string g_app;  // the temporary program folder, with its final '/'

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  g_app = fuzz_dsf_package("dsf_load", "A\n700\n\ntex\nend\n");
  // The region 46..48 N, 7..10 E, and one airport at 47.5 N 8.5 E.
  set_unit_factors();
  set_planet_specs(0);
  env.lat_sou = 46;
  env.lon_wes = 7;
  vec_apt_struct a{};
  a.apt_type = 1;
  a.ele_mtrs = 400;
  vec_rwy_struct r{};
  r.lat = 47.5f, r.lon = 8.5f, r.psi_true = 30, r.len = 3000, r.width = 45;
  a.rwy.push_back(r);
  vec_apt.push_back(a);
  apt_lcl_to_wrl[0] = 0;
  apt_lcl_max       = 0;
  handle_airport(nullptr, 0);
  stg.flat_airports = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream f(g_app + "Custom Scenery/pkg/Earth nav data/+40+000/+47+008.dsf", std::ios::binary);
    if (!f && (std::filesystem::create_directories(g_app + "Custom Scenery/pkg/Earth nav data/+40+000"), true))
      f.open(g_app + "Custom Scenery/pkg/Earth nav data/+40+000/+47+008.dsf", std::ios::binary);
    f.write((const char*)data, (std::streamsize)size);
  }
  // West and south neighbours: a few vertices on their east / north edges.
  handle_edge(0, 0, nullptr, nullptr, 0);
  for (int i = 0; i <= 4; ++i) {
    double x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, 47 + 0.25 * i, 8, 300);
    d3_struct g{{(float)x, (float)y, (float)z}}, n{{0, 1, 0}};
    handle_edge(0, 1, &g, &n, 1);
    xdob_xyz_with_latlonel(&x, &y, &z, 47, 8 + 0.25 * i, 300);
    g = d3_struct{{(float)x, (float)y, (float)z}};
    handle_edge(1, 0, &g, &n, 2);
  }
  try {
    read_DSF_file(47, 1, 8, 1, g_app + "Custom Scenery:pkg:");
  } catch (const FuzzAlert&) {
  }
  clear_degree(&xdeg[1][1]);
  handle_edge(0, 0, nullptr, nullptr, 0);
  return 0;
}
