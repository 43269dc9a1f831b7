// Scenery as the tile readers deliver it, fed to the bucket indexes, the
// culling walk and the terrain queries: patch boxes and triangle corners of
// any float value (NaN and infinities included), polygons whose corner count
// is no multiple of three, runway cross-sections, geometry and airport
// indexes of any sign, ship and obstacle states. Query points are the
// program's own and stay finite; slots may be out of range. Nothing may
// crash, read out of bounds, leak or trip the sanitizers.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/TolvBuckets.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_net.h"
#include "core/hl_types_xdeg.h"
#include "core/terrain_query.h"
#include "fuzz_support.h"
#include "nav/io_apt_nav.h"
#include "render/HLCamera.h"
#include "scenery/fin_scn.h"
#include "scenery/io_scn.h"

namespace {

// The input as a stream of values (clang's FuzzedDataProvider: zeros once
// it runs out).
struct QueryReader {
  FuzzedDataProvider fdp;
  uint8_t            byte() { return fdp.ConsumeIntegral<uint8_t>(); }
  int16_t            i16() { return fdp.ConsumeIntegral<int16_t>(); }
  uint32_t           u32() { return fdp.ConsumeIntegral<uint32_t>(); }
  int32_t            i32() { return fdp.ConsumeIntegral<int32_t>(); }
  // Any float at all (NaN and infinities included), from four raw bytes.
  float any() {
    const uint32_t v = u32();
    float          f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  // A coordinate of the fixture's scale, or now and then any float.
  float coord() {
    const uint8_t kind = byte();
    if (kind == 0xFF) return any();
    return (float)i16() * 0.5f;
  }
  // A finite query coordinate, metres.
  float query() { return (float)i16() * 0.25f; }
};

// A second view of the same patches under the centre rule; the tile's own
// index owns and frees them.
struct borrowed_traits : ytest_patch_bucket_traits {
  static void DestroyObject(ytest_patch_struct*) {}
};

void reset_state() {
  std::memset(&env, 0, sizeof env);
  std::memset(&net, 0, sizeof net);
  std::memset(&ren, 0, sizeof ren);
  std::memset(&stg, 0, sizeof stg);
  flt[0].dob_x = flt[0].dob_z = 0;  // the flight state holds vectors: only the fields read
  flt[0].beta = flt[0].V_msc = 0;
  flt[0].onground_any        = 0;
  msc.loc_apt_wrl = 0;
  msc.loc_apt_min_x = msc.loc_apt_max_x = msc.loc_apt_min_z = msc.loc_apt_max_z = 0;
  std::memset(msc.bucket_code, 0, sizeof msc.bucket_code);
}

void run(QueryReader& in) {
  env.planet     = in.byte() % 2;
  env.reg_x1_mtr = -20000, env.reg_x2_mtr = 20000, env.reg_z1_mtr = -20000, env.reg_z2_mtr = 20000;
  con.planet_rad = 6378145.0f;
  con.degtorad   = 0.017453292f;

  // One tile, somewhere in the grid, with its ground-height patches.
  const int    lon = in.byte() % XDEG_LON_TILES, lat = in.byte() % XDEG_LAT_TILES;
  xdeg_struct& tile = xdeg[lon][lat];
  const float  x0 = in.coord(), z0 = in.coord(), x1 = in.coord(), z1 = in.coord();
  tile.ytest_buckets.Reset(1 + in.byte() % 8, {x0, z0}, {x1, z1}, 1);
  TolvBuckets<ytest_patch_struct*, borrowed_traits> centre;
  centre.Reset(in.byte() % 8, {x0, z0}, {x1, z1}, 0);
  const int patches = in.byte() % 12;
  for (int i = 0; i < patches; ++i) {
    auto* p          = new ytest_patch_struct{};
    p->patch_surface = in.byte() & 1 ? SURFACE_WATER : in.u32();
    p->min_x = in.coord(), p->min_z = in.coord(), p->max_x = in.coord(), p->max_z = in.coord();
    p->ytest_pol.resize(in.byte() % 3);
    for (ytest_pol_struct& pol : p->ytest_pol) {
      // Up to four triangles, or from 32 on, where the search makes its grid.
      const size_t small = in.byte() % 13;
      pol.geo.resize(in.byte() & 1 ? small : 96 + 8 * small);
      for (d3_struct& c : pol.geo) c = {{in.coord(), in.coord(), in.coord()}};
    }
    tile.ytest_buckets.Insert(p);
    centre.Insert(p);
  }

  // The local airport with one runway.
  vec_rwy_geo.resize(1 + in.byte() % 2);
  vec_rwy_geo[0].vec_rwy_pol.resize(in.byte() % 5);
  for (vec_rwy_pol_struct& s : vec_rwy_geo[0].vec_rwy_pol)
    s = {0, {{in.coord(), in.coord(), in.coord()}, {in.coord(), in.coord(), in.coord()}},
         {in.coord(), in.coord(), in.coord()}};
  vec_apt.resize(1);
  vec_apt[0].rwy.resize(1 + in.byte() % 2);
  for (vec_rwy_struct& r : vec_apt[0].rwy) {
    r            = vec_rwy_struct{};
    r.num_str[0] = (char)in.byte();
    r.surf_tex   = in.byte();
    r.roughness  = in.coord();
    r.geo_ind    = (int32_t)(int8_t)in.byte();
  }
  apt_lcl_max       = (int8_t)in.byte();
  msc.loc_apt_wrl   = (int8_t)in.byte();
  msc.loc_apt_min_x = in.coord(), msc.loc_apt_max_x = in.coord();
  msc.loc_apt_min_z = in.coord(), msc.loc_apt_max_z = in.coord();

  // What stands under the aircraft.
  const uint8_t flags = in.byte();
  env.over_carr       = flags & 1;
  env.over_frig       = flags & 2;
  env.over_obs_last   = flags & 4;
  net.getting_terrain = flags & 8;
  env.planet          = flags & 16 ? 1 : env.planet;
  stg.arrest_gear = flt[0].onground_any = flags & 32;
  flt[0].V_msc                          = 20;
  env.obj_y_top                         = in.coord();
  for (int i = 0; i < 2; ++i) {
    env.boat_x[i] = in.coord(), env.boat_z[i] = in.coord(), env.boat_psi[i] = in.coord();
    env.boat_vpsi[i] = in.coord(), env.boat_vthe[i] = in.coord(), env.boat_vphi[i] = in.coord();
  }
  env.roughness = in.coord();

  // Queries, and the same points through the centre-rule view.
  std::vector<ytest_patch_struct*> found;
  for (int q = 0, n = in.byte() % 49; q < n; ++q) {
    const float x = in.query(), z = in.query();
    const int   slot = (int)in.byte() - 20;  // -20 .. 235
    env.surf_tex     = in.byte() & 1 ? 0 : 113 + in.byte() % 12;
    (void)return_terrain_y(x, z, slot);
    (void)terrain_is_wet(x, z, slot);
    if (q % 8 == 0) {
      (void)wheels_are_wet();
      int a, r, g, pol;
      (void)find_rwy_pol(&a, &r, &g, &pol, x, z);
      found.clear();
      Point2 pt;
      ytest_patch_bucket_traits::MakePoint(x, z, pt);
      centre.FindTouchesPt(pt, found);
      tile.ytest_buckets.FindTouchesPt(pt, found);
    }
  }

  // Culling over spheres of any value.
  for (int i = 0, n = in.byte() % 8; i < n; ++i) {
    const unsigned level = in.byte() % 3, x = in.byte() % 4, y = in.byte() % 4;
    const uint32_t id    = TolvBucket_Compose(level, x, y);
    tile.sphere_hash[id] = {{in.coord(), in.coord(), in.coord()}, in.coord()};
  }
  tile.visibles.Reset(in.byte() % 8);
  xcam_class cam;
  if (in.byte() & 1)
    cam.SetupFrustum(-1, 1, -1, 1, 1, 10000);
  else
    cam.SetupOrtho(-1000, 1000, -1000, 1000, 0, 10000);
  const float ex = in.query(), ey = in.query(), ez = in.query();
  cam.Translate(ex, ey, ez);
  (void)tile.visibles.Cull(&cam, &tile);

  clear_degree(&tile);
  vec_apt.clear();
  vec_rwy_geo.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QueryReader in = {FuzzedDataProvider(data, size)};
  reset_state();
  try {
    run(in);
  } catch (const FuzzAlert&) {
  }
  return 0;
}
