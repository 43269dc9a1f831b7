// Runway rows of any value (infinite, NaN, negative and huge lengths,
// widths, headings and packed end lengths; any light code, designator and
// surface letter) through the airport layout and the runway builder over
// flat land. Every build must finish with bounded strips and light lists,
// each row naming its own record, without tripping the sanitizers.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "fuzz_support.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "scenery/fin_scn.h"
#include "scenery/hl_least_scenery.h"

namespace {

// A float of a runway's scale, or now and then any bit pattern at all.
float any_float(FuzzedDataProvider& in, float lo, float hi) {
  switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: {
      const uint32_t v = in.ConsumeIntegral<uint32_t>();
      float          f;
      std::memcpy(&f, &v, 4);
      return f;
    }
    case 1: return INFINITY;
    case 2: return -INFINITY;
    case 3: return NAN;
    case 4: return in.ConsumeFloatingPointInRange<float>(-1e30f, 1e30f);
    default: return in.ConsumeFloatingPointInRange<float>(lo, hi);
  }
}

// The most cross-sections a strip may have: 10,000 segments and the
// marking segments.
constexpr size_t kMaxSections = 10000 + 4 + 1;
// The most lights of one runway: the blue perimeter and both ends' sets.
constexpr size_t kMaxLights = 404 + 2 * (202 + 99 + 32 + 2 + 156 + 82 + 34 + 40 + 44 + 1 + 6);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  set_unit_factors();
  set_planet_specs(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::memset(&env, 0, sizeof env);
  std::memset(&ren, 0, sizeof ren);
  flat_ground_lay(40, -100, in.ConsumeFloatingPointInRange<float>(-500.0f, 3000.0f), 0);
  stg.flat_airports = in.ConsumeBool() ? 1 : 0;
  vec_apt.clear();
  vec_apt_struct apt{};
  apt.ele_mtrs   = any_float(in, -400.0f, 4000.0f);
  const int rows = in.ConsumeIntegralInRange<int>(0, 6);
  for (int i = 0; i < rows; ++i) {
    vec_rwy_struct r{};
    r.i_code   = in.ConsumeIntegral<int32_t>();
    r.geo_ind  = in.ConsumeIntegral<int32_t>();
    r.lat      = in.ConsumeBool() ? 41.0f + any_float(in, -0.05f, 0.05f) : any_float(in, -90, 90);
    r.lon      = in.ConsumeBool() ? -98.5f + any_float(in, -0.05f, 0.05f) : any_float(in, -180, 180);
    r.psi_true = any_float(in, -360, 720);
    r.len      = any_float(in, 0, 5000);
    r.width    = any_float(in, 0, 100);
    r.disp     = any_float(in, 0, 2000.2000f);
    r.blast    = any_float(in, 0, 2000.2000f);
    r.slope    = any_float(in, 0, 600.06f);
    for (char& c : r.num_str) c = (char)in.ConsumeIntegral<uint8_t>();
    r.surf_tex = in.ConsumeIntegral<uint8_t>();
    r.markings = in.ConsumeIntegral<uint8_t>();
    apt.rwy.push_back(r);
  }
  vec_apt.push_back(apt);
  std::vector<uint8_t> markings_in;
  for (const vec_rwy_struct& r : vec_apt[0].rwy) markings_in.push_back(r.markings);

  // The layout alone, with any indices.
  float corners[4][3];
  build_rwy_layout(in.ConsumeIntegralInRange<int>(-2, 2), in.ConsumeIntegralInRange<int>(-2, 8), corners);

  vec_rwy_geo.clear();
  UTIL_build_runways(0);
  if (vec_rwy_geo.size() != (size_t)rows) std::abort();
  for (int i = 0; i < rows; ++i) {
    const vec_rwy_struct& r = vec_apt[0].rwy[(size_t)i];
    if (r.geo_ind != i) std::abort();
    const vec_rwy_geo_struct& g = vec_rwy_geo[(size_t)i];
    if (g.vec_rwy_pol.size() < 2 || g.vec_rwy_pol.size() > kMaxSections) std::abort();
    if (g.vec_apt_lit.size() > kMaxLights) std::abort();
    // The gate only ever clears markings (the reader keeps them 0 to 3;
    // other values here plan no marking).
    if (r.markings != 0 && r.markings != markings_in[(size_t)i]) std::abort();
  }
  flat_ground_clear();
  vec_apt.clear();
  return 0;
}
