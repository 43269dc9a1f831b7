// Runway rows of any value (infinite, NaN, negative and huge lengths,
// widths, headings and packed end lengths; any light code, designator and
// surface letter) through the airport layout and the runway builder over
// flat land. Every build must finish with bounded strips and light lists,
// each row naming its own record, without tripping the sanitizers. The
// airport's ground is then drawn through the airport pass on one offscreen
// context made at start (its lists compiled, then replayed), with any view,
// wave, time, snow and light settings.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "fuzz_support.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "models/SCN_START.h"
#include "platform/sys_gl.h"
#include "platform/sys_window.h"
#include "render/skycons.h"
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

bool g_rwy_gl = false;  // the offscreen context is up
// The airport lists' names, reserved once on the context.
int32_t g_lists[5][APT_LCL_CAP];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  set_unit_factors();
  set_planet_specs(0);
  init_randrat();
  // One offscreen context for the whole run.
  if (fuzz_offscreen_window()) {
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    ren.num_tex_units = units;
    build_DLs();
    std::memcpy(g_lists[0], ren.DL_apt_shoulder, sizeof g_lists[0]);
    std::memcpy(g_lists[1], ren.DL_apt_taxiways, sizeof g_lists[1]);
    std::memcpy(g_lists[2], ren.DL_apt_runways, sizeof g_lists[2]);
    std::memcpy(g_lists[3], ren.DL_apt_snow, sizeof g_lists[3]);
    std::memcpy(g_lists[4], ren.DL_apt_signs, sizeof g_lists[4]);
    g_rwy_gl = true;
  }
  std::fprintf(stderr, "rwy_build: %s\n", g_rwy_gl ? "airports drawn on an offscreen context" : "no OpenGL context");
  return 0;
}

namespace {

// The region's airport drawn by the pass: compiled, then replayed, in the
// world view, the map and the highway-in-the-sky view.
void draw_airport(FuzzedDataProvider& in) {
  const int units = ren.num_tex_units;
  std::memset(&ren, 0, sizeof ren);
  ren.num_tex_units = units;
  std::memcpy(ren.DL_apt_shoulder, g_lists[0], sizeof g_lists[0]);
  std::memcpy(ren.DL_apt_taxiways, g_lists[1], sizeof g_lists[1]);
  std::memcpy(ren.DL_apt_runways, g_lists[2], sizeof g_lists[2]);
  std::memcpy(ren.DL_apt_snow, g_lists[3], sizeof g_lists[3]);
  std::memcpy(ren.DL_apt_signs, g_lists[4], sizeof g_lists[4]);
  for (float& v : ren.view_xyz) v = any_float(in, -5000, 5000);
  ren.final_psi    = any_float(in, -360, 720);
  ren.final_the    = any_float(in, -90, 90);
  ren.view_ele_agl = any_float(in, 0, 20000);
  ren.FOV          = any_float(in, 1, 170);
  ren.apt_lite_rat = any_float(in, 0, 1);
  ren.current_alpha = 1;
  ren.shadow_final_tex = in.ConsumeBool() ? 3049 : 0;
  ren.plot_lan_litemap = in.ConsumeBool();
  atm.wave_height   = any_float(in, 0, 5);
  atm.wave_length   = any_float(in, 0, 100);
  atm.wave_speed    = any_float(in, 0, 20);
  atm.wave_dir      = in.ConsumeIntegral<int32_t>();
  atm.rain_set      = any_float(in, 0, 1);
  con.sl_T_cel      = any_float(in, -30, 30);
  mnw.totl_time     = any_float(in, 0, 1e6f);
  mnw.puff2         = in.ConsumeBool();
  stg.draw_texlites = in.ConsumeBool();
  skyc.runway_lites_on_priv = in.ConsumeBool();
  skyc.lite_rat_on_priv     = any_float(in, 0, 1.1f);
  vec_apt[0].apt_type = in.ConsumeBool() ? 1 : 20;
  vec_apt[0].bcn_lat  = any_float(in, -1, 1);
  vec_apt[0].bcn_typ  = in.ConsumeIntegral<uint8_t>();
  vec_apt[0].soc.resize(in.ConsumeIntegralInRange<int>(0, 2));
  msc.loc_apt_wrl     = in.ConsumeIntegralInRange<int>(-1, 1);
  apt_lcl_to_wrl[0]   = in.ConsumeIntegralInRange<int>(-1, 1);
  apt_lcl_max         = in.ConsumeIntegralInRange<int>(-1, 1);
  scn.apt_is_vis[0]   = 1;
  scn.apt_is_vis[1]   = in.ConsumeBool();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-5000, 5000, -5000, 5000, -20000, 20000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(90, 1, 0, 0);
  APT_reset_pass();
  for (int pass = 0; pass < 2; pass++) {
    plot_airports(0, 0);
    plot_airports(1, 0);
    plot_airports(0, 1);
  }
  glFinish();
  apt_lcl_max = -1;
}

}  // namespace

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
  if (g_rwy_gl) draw_airport(in);
  flat_ground_clear();
  vec_apt.clear();
  return 0;
}
