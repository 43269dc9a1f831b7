// 1_terrain.cpp -- the terrain pass over the loaded tiles (layers before the
// airports, the airports, the other layers, the placed objects, the ships,
// the other aircraft, the network objects) and the per-layer OpenGL state,
// landing light and generated texture coordinates it and the airports use.
// Runs: main thread, context current; once per projection (frame, map
// window, synthetic-vision display).
// Reads: xdeg, xcam, stg, ren, mnw, atm, wind, skyc, clou, env, con, veh[0],
// flt[0], vec_mod. Writes: the ren drawing statistics, each drawn layer's
// use_night_lite, water_tex_ref (the sea slot, the flat map's colours).
//
// [SECTION] Module state
// [SECTION] Layer state and colour, landing light
// [SECTION] Generated texture coordinates
// [SECTION] The texture units of a terrain layer
// [SECTION] Bucket walk and bucket drawers
// [SECTION] One group of layers
// [SECTION] The pass

#include "render/1_terrain.h"

#include <cmath>
#include <cstring>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "core/terrain_query.h"
#include "devices/HL_NET.h"
#include "flightmodel/wind.h"
#include "models/SCN_SHIPS.h"
#include "models/pln_plot.h"
#include "nav/1_airports.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/3_init.h"
#include "render/HLCamera.h"
#include "render/clouds.h"
#include "render/skycons.h"
#include "scenery/IO_OBJ.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_xdl.h"
#include "shell/texman.h"

// ===========================================================================
// [SECTION] Module state
// ===========================================================================

namespace {

constexpr int   WATER_SLOT        = 128;    // base slot of the water layers
constexpr int   DEPTH_RAMP_SLOT   = 354;    // the depth-ramp image: projected by the camera's depth
constexpr int   LANDING_SPOT_SLOT = 323;    // the landing-light spot image
constexpr float WAVE_TP_METER     = 0.005f; // water repeats per metre: one per 200 m
constexpr float WAVE_WRAP_M       = 200.0f; // the water drift stays within +-200 m (one repeat either way)
constexpr float TAXI_SIZE_MTR     = 25.0f;  // m, one pavement repeat
constexpr float SNOW_TP_METER     = 0.02f;  // snow repeats per metre: one per 50 m
constexpr float SNOW_WRAP_M       = 10000.0f; // the snow drift stays within +-10 km (200 repeats)
constexpr int   TERRAIN_SLOT_SPOT = 27;     // terrain finder slot of the landing-light height

// The map water colour (45, 65, 75) / 255: the map and synthetic-vision
// pictures show water in this fixed blue-grey, whatever the sky.
constexpr float MAP_WATER_RGB[3] = {45.0f / 255.0f, 65.0f / 255.0f, 75.0f / 255.0f};

float wat_rgb_use[4]  = {0, 0, 0, 0};  // water colour in use; the fourth is set to 1 for the env colour
float light_xyz[3]    = {0, 0, 0};     // m, landing light, written by kind 2
float proj_otime[8]   = {0, 0, 0, 0, 0, 0, 0, 0};  // s, mnw.real_time of each kind's last call
float wave_os_meter   = 0.0f;          // m, water drift
float snow_dx_apt     = 0.0f;          // m, snow drift along x
float snow_dz_apt     = 0.0f;          // m, along z
int   ilat            = 0;             // tile being drawn: read by kind 5
int   ilon            = 0;

// x brought into [-half, half] as "add or subtract 2 half while outside"
// would, in closed form: the loop never ends when a step of 2 half is lost
// in the float, and a non-finite drift starts again from 0.
float wrap_drift(float x, float half) {
  if (!std::isfinite(x)) return 0.0f;
  if (x > half || x < -half) {
    const double span = 2.0 * (double)half;
    x = (float)((double)x - span * std::floor(((double)x + half) / span));
  }
  return x;
}

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// Column order: 0.5 on the first three diagonal places, translation 0.5.
const double SMatrix[16] = {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, 0.5, 0.5, 0.5, 1};

void TERR_reset_state() {
  std::memset(wat_rgb_use, 0, sizeof wat_rgb_use);
  std::memset(light_xyz, 0, sizeof light_xyz);
  std::memset(proj_otime, 0, sizeof proj_otime);
  wave_os_meter = snow_dx_apt = snow_dz_apt = 0.0f;
  ilat = ilon = 0;
}
const float* TERR_wat_rgb_use() { return wat_rgb_use; }
const float* TERR_light_xyz() { return light_xyz; }
float        TERR_wave_os_meter() { return wave_os_meter; }
float        TERR_snow_dx_apt() { return snow_dx_apt; }
float        TERR_snow_dz_apt() { return snow_dz_apt; }

// ===========================================================================
// [SECTION] Layer state and colour, landing light
// ===========================================================================

void set_water_land_color_state(int is_water, int fog_code, int tex_units, char blend_code, int depth_code) {
  // Codes of the state switch: lighting 2 on, depth test 8 on, writes 10 on.
  OGL_setstate(fog_code, tex_units, is_water ? 0 : 2, is_water ? 4 : blend_code, 8, depth_code == 10 ? 10 : 11);
  const float a = ren.current_alpha;
  if (ren.night_vision_on) {
    // The tube shows brightness only, in its green.
    const float g = is_water ? clampf(wat_rgb_use[0] + wat_rgb_use[1] + wat_rgb_use[2], 0.0f, 1.0f) : 1.0f;
    glColor4f(0.0f, g, 0.0f, a);
  } else if (is_water) {
    glColor4f(wat_rgb_use[0], wat_rgb_use[1], wat_rgb_use[2], a);
  } else {
    glColor4f(1.0f, 1.0f, 1.0f, a);
  }
}

void turn_lite_on() {
  static const GLfloat white[4] = {1, 1, 1, 1};
  const GLfloat        pos[4]   = {light_xyz[0], light_xyz[1], light_xyz[2], 1.0f};  // positional
  // Brighter lights fall off more slowly; the power is held to 0.01 .. 10
  // so that a design value of 0 (or nonsense) neither divides by zero nor
  // lights the whole region.
  float power = veh[0].lan_lite_power;
  if (!(power >= 0.01f)) power = 0.01f;
  if (power > 10.0f) power = 10.0f;
  glEnable(GL_LIGHT1);
  glLightfv(GL_LIGHT1, GL_AMBIENT, white);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT1, GL_POSITION, pos);
  glLightf(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 0.01f / power);
  // Water under the light shows its midday colour (first row, entry 256).
  for (int c = 0; c < 3; ++c) wat_rgb_use[c] = skyc.raw_wat_col[0][256][c];
}

void turn_lite_off(int map_mode, int terrain_only) {
  if (map_mode || terrain_only) {
    for (int c = 0; c < 3; ++c) wat_rgb_use[c] = MAP_WATER_RGB[c];
    return;
  }
  glDisable(GL_LIGHT1);
  for (int c = 0; c < 3; ++c) wat_rgb_use[c] = skyc.wat_col[c];
}

// ===========================================================================
// [SECTION] Generated texture coordinates
// ===========================================================================

namespace {

// pi / 180 to the nearest float. Not con.degtorad: that factor, taken as
// 1 / con.radtodeg, lies two units in the last place above it, and the snow
// planes of a wind from due east would leave their axis by 3e-9 where they
// stay within 1e-9.
constexpr float DEG_TO_RAD = 0.0174532925f;

// Kind 2: the landing light's spot on the ground ahead. Writes light_xyz.
void spot_planes(float S[4], float T[4]) {
  const veh_struct& v = veh[0];
  const flt_struct& f = flt[0];
  // The light's position: the aircraft-frame offset turned by roll, pitch
  // and heading, then moved to the aircraft.
  const float lx = v.lanliteC_xyz[0], ly = v.lanliteC_xyz[1], lz = v.lanliteC_xyz[2];
  const float f1 = lx * f.cos_phi + ly * f.sin_phi;
  const float f2 = ly * f.cos_phi - lx * f.sin_phi;
  const float f3 = lz * f.cos_the + f2 * f.sin_the;
  light_xyz[0]   = (float)(f1 * f.cos_psi - f3 * f.sin_psi + f.dob_x);
  light_xyz[1]   = (float)(f2 * f.cos_the - lz * f.sin_the + f.dob_y);
  light_xyz[2]   = (float)(f3 * f.cos_psi + f1 * f.sin_psi + f.dob_z);

  const float e = light_xyz[1] - return_terrain_y(light_xyz[0], light_xyz[2], TERRAIN_SLOT_SPOT);
  // The beam's pitch and heading: its offsets from the aircraft's axes,
  // turned by the roll.
  const float q = v.lan_lite_the_ref + v.lan_lite_the_off;
  const float g = v.lan_lite_psi_ref + v.lan_lite_psi_off;
  const float P = q * f.cos_phi + f.the - g * f.sin_phi;
  float       h = g * f.cos_phi + f.psi + q * f.sin_phi;
  if (v.lan_lite_steers && v.gear_steer_EN >= 0 && (size_t)v.gear_steer_EN < f.gear.size())
    h += f.cos_phi * f.gear[(size_t)v.gear_steer_EN].tire_steer;
  const float w  = v.lan_lite_width;
  // A beam at or above the horizon is taken as pitched 1 degree down: its
  // spot then lies far ahead and long.
  float Pn = P - w, Pc = P;
  if (!(Pn < -1.0f)) Pn = -1.0f;
  if (!(Pc < -1.0f)) Pc = -1.0f;
  const float dn = e * std::tan((Pn + 90.0f) * DEG_TO_RAD);
  const float dc = e * std::tan((Pc + 90.0f) * DEG_TO_RAD);
  const float Rs = std::sqrt(dc * dc + e * e);
  const float W  = Rs * std::tan(w * DEG_TO_RAD);         // spot width
  const float G  = W / std::cos((Pc + 90.0f) * DEG_TO_RAD); // spot length
  const float sh = std::sin(h * DEG_TO_RAD), ch = std::cos(h * DEG_TO_RAD);
  const float cx = light_xyz[0] + sh * (dn + G * 0.5f);
  const float cz = light_xyz[2] - ch * (dn + G * 0.5f);
  // Across the beam the spot spans W / r: widest for a beam near the horizon.
  const float r = clampf(0.35f - (0.65f / 90.0f) * Pc, 0.35f, 1.0f);

  const float s_plane[4] = {r * ch / W, 0.0f, r * sh / W, 0.5f - r * (ch * cx + sh * cz) / W};
  const float t_plane[4] = {sh / G, 0.0f, -ch / G, 0.5f - (sh * cx - ch * cz) / G};
  bool finite = true;
  for (int i = 0; i < 4; ++i) finite = finite && std::isfinite(s_plane[i]) && std::isfinite(t_plane[i]);
  if (!finite || W == 0.0f || G == 0.0f) {
    // A beam of no width or a light at the terrain makes no spot: every
    // point maps to (-1, -1), outside the clamped image.
    S[3] = T[3] = -1.0f;
    return;
  }
  std::memcpy(S, s_plane, sizeof s_plane);
  std::memcpy(T, t_plane, sizeof t_plane);
}

// One over a projection size; 0 (no repeat) for a size of 0 or one that is
// not a number, as a missing "PROJECTED" value gives.
float inverse_size(float size_m) {
  const float k = 1.0f / size_m;
  return std::isfinite(k) ? k : 0.0f;
}

}  // namespace

void set_proj_tex(int kind, int unit, const ogl_proj_struct* proj) {
  if (unit < 0 || unit >= ren.num_tex_units) return;
  if (unit != 0) {
    if (!glActiveTextureARB) return;
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
  }
  if (kind < 0 || kind > 7) {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_Q);
    if (unit != 0) glActiveTextureARB(GL_TEXTURE0_ARB);
    return;
  }
  const bool advanced = mnw.real_time > proj_otime[kind];
  if (advanced) proj_otime[kind] = mnw.real_time;
  float  S[4] = {0, 0, 0, 0}, T[4] = {0, 0, 0, 0};
  double Sd[4] = {0, 0, 0, 0}, Qd[4] = {0, 0, 0, 0};

  switch (kind) {
    case 0: {  // water waves, drifting with the wave speed toward the wave direction
      if (advanced) {
        const float period = mnw.top_win != 0 ? mnw.prd_UI : mnw.prd_FM;
        wave_os_meter      = wrap_drift(wave_os_meter + atm.wave_speed * period, WAVE_WRAP_M);
      }
      const float a = ((float)atm.wave_dir - 120.0f) * DEG_TO_RAD;
      const float k = WAVE_TP_METER, D = wave_os_meter, ca = std::cos(a), sa = std::sin(a);
      S[0] = k * ca, S[2] = k * sa, S[3] = -k * D;
      T[0] = k * sa, T[2] = -k * ca, T[3] = k * D;
      break;
    }
    case 1: {  // pavement: offsets of whole repeats near the viewer keep the floats small
      const float p = 1.0f / TAXI_SIZE_MTR;
      auto whole_repeats = [](float v) -> float {
        if (!std::isfinite(v)) return 0.0f;
        const double w = std::fabs(std::trunc((double)v));
        return TAXI_SIZE_MTR * (float)std::floor(w / TAXI_SIZE_MTR + 0.5);
      };
      const float X = whole_repeats(ren.view_xyz[0]), Z = whole_repeats(ren.view_xyz[2]);
      S[0] = p, S[3] = X * p;
      T[2] = p, T[3] = Z * p;
      break;
    }
    case 2: spot_planes(S, T); break;
    case 3: {  // cloud shadows, slid along the sun's direction from the layer's middle height
      int l = atm.prim_layer;
      if (l < 0 || l >= ATM_CLD_LAYERS) l = 0;
      const float m  = (atm.base_h_MSL[l] + atm.tops_h_MSL[l]) * 0.5f;
      const float sx = ren.shadow_dx_by_dy, sz = ren.shadow_dz_by_dy;
      const float ox = clou.cld_buc00_origin_x, oz = clou.cld_buc00_origin_z;
      // The shadow image spans 4, 1 or 8 cloud buckets by its slot.
      const float n = ren.shadow_final_tex == 349 ? 4.0f : (ren.shadow_final_tex == 350 ? 1.0f : 8.0f);
      // Before the first cloud update the field has no bucket size: no
      // shadow coordinates then (a 0 plane), rather than infinite ones.
      const float bx = clou.cld_buc_dx, bz = clou.cld_buc_dz;
      const float A = bx > 0.0f && std::isfinite(bx) ? 1.0f / (n * bx) : 0.0f;
      const float B = bz > 0.0f && std::isfinite(bz) ? -1.0f / (n * bz) : 0.0f;
      S[0] = A, S[1] = A * sx, S[3] = A * (m * sx - ox);
      T[1] = B * sz, T[2] = B, T[3] = B * (m * sz - oz);
      break;
    }
    case 4: {  // drifting snow, one repeat per 50 m turned to the wind
      if (advanced) {
        snow_dx_apt = wrap_drift(snow_dx_apt + mnw.prd_FM * wind.final_X_msc, SNOW_WRAP_M);
        snow_dz_apt = wrap_drift(snow_dz_apt + mnw.prd_FM * wind.final_Z_msc, SNOW_WRAP_M);
      }
      const float u  = (atm.set_wind_dir_mag[0] - env.mag_var) * DEG_TO_RAD;
      const float cu = std::cos(u), su = std::sin(u), k = SNOW_TP_METER;
      const float dx = snow_dx_apt, dz = snow_dz_apt;
      S[0] = k * cu, S[2] = k * su, S[3] = -k * (cu * dx + su * dz);
      T[0] = k * su, T[2] = -k * cu, T[3] = -k * (su * dx - cu * dz);
      break;
    }
    case 5: {  // map height colouring: s is the height over 10,000 ft
      const float H = 10000.0f * con.fttomtrs;
      // The Earth's surface falls away 0.00875 (half a degree) and 0.0175
      // (one degree) from the region's middle: the outer tiles of the 3 x 2
      // region are tilted back by those slopes.
      const float Ez = ilat == 0 ? 0.00875f / H : (ilat == 1 ? -0.00875f / H : 0.0f);
      const float Ex = ilon == 0 ? -0.0175f / H : (ilon == 2 ? 0.0175f / H : 0.0f);
      const float M  = std::cos(((float)ilat + env.lat_sou + 0.5f) * DEG_TO_RAD) * con.nmtomtrs * 60.0f;
      const float E3 = ilon == 0 ? Ex * M * 0.5f : (ilon == 2 ? -Ex * M * 0.5f : 0.0f);
      S[0] = Ex, S[1] = 1.0f / H, S[2] = Ez, S[3] = E3;
      break;
    }
    case 6: {  // depth ramp: SMatrix x projection x model-view, rows 3 and 4
      double PM[16], D[16];
      const double* P  = xcam.mPerspective;
      const double* MV = xcam.mModelView;
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
          double s = 0;
          for (int k = 0; k < 4; ++k) s += P[k * 4 + r] * MV[c * 4 + k];
          PM[c * 4 + r] = s;
        }
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
          double s = 0;
          for (int k = 0; k < 4; ++k) s += SMatrix[k * 4 + r] * PM[c * 4 + k];
          D[c * 4 + r] = s;
        }
      for (int c = 0; c < 4; ++c) Sd[c] = D[c * 4 + 2], Qd[c] = D[c * 4 + 3];
      break;
    }
    case 7:  // metre projection, one repeat per size eastward and northward
      S[0] = proj ? inverse_size(proj->x_tex_size_m) : 0.0f;
      T[2] = proj ? -inverse_size(proj->y_tex_size_m) : 0.0f;
      break;
  }

  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  if (kind == 6) {
    glTexGendv(GL_S, GL_OBJECT_PLANE, Sd);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, T);
    glTexGeni(GL_Q, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGendv(GL_Q, GL_OBJECT_PLANE, Qd);
    glEnable(GL_TEXTURE_GEN_Q);
  } else {
    glTexGenfv(GL_S, GL_OBJECT_PLANE, S);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, T);
  }
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  if (unit != 0) glActiveTextureARB(GL_TEXTURE0_ARB);
}

// ===========================================================================
// [SECTION] The texture units of a terrain layer
// ===========================================================================

void TERR_plan_layer(const xlay_struct& l, int map_mode, int terrain_only, terr_layer_plan* out) {
  terr_layer_plan& p = *out;
  std::memset(&p, 0, sizeof p);
  p.alpha_ref = -1.0f;
  p.shadow_unit = p.lite_unit = -1;
  p.water_slot = water_tex_ref;

  int32_t       base = l.plane_tex_ref, night = l.night_tex_ref;
  const int32_t compo  = l.compo_tex_ref;
  const bool    water  = base == WATER_SLOT;
  const bool    flat   = map_mode && stg.mapW_tab != 4;
  const bool    height = map_mode && stg.mapW_tab == 2 && !water;
  const bool    shadow = ren.shadow_final_tex != 0 && !map_mode && !terrain_only;
  const bool    lite   = ren.plot_lan_litemap && !map_mode && !terrain_only && l.before_airports;
  const bool    comp   = (l.composite_texes & 1) != 0;
  const bool    border = l.has_border_mask != 0;
  const bool    mask   = border || comp;
  const bool    twotex = !flat && l.alpha_blnd_mode != 4 && water;
  const bool    projd  = l.project_texes != 0;
  const int     bit1 = (l.composite_texes >> 1) & 1, bit2 = (l.composite_texes >> 2) & 1,
            bit3 = (l.composite_texes >> 3) & 1;

  if (flat) {
    if (!l.on_sectional) {
      p.skip = 1;
      return;
    }
    // The map's own colour images by tab: 2 the height map, 3 and the rest
    // the flat colours.
    if (stg.mapW_tab == 2) p.water_slot = 336, base = 337, night = 335;
    else if (stg.mapW_tab == 3) p.water_slot = 332, base = 331, night = 331;
    else p.water_slot = 334, base = 333, night = 333;
  }
  p.is_water  = water && !flat;
  p.tex_units = 1 + (comp ? 1 : 0) + (l.has_night_lite ? 1 : 0) + (mask ? 1 : 0) + (shadow ? 1 : 0) + (lite ? 1 : 0) +
                (twotex ? 1 : 0);

  int  unit = 0;
  auto bind = [&](int32_t slot, int32_t preset, int32_t gen, const ogl_proj_struct* proj) {
    if (p.num_binds >= TERR_MAX_BINDS) return;
    p.binds[p.num_binds++] = terr_bind_struct{slot, unit++, preset, gen, gen == 7 ? proj : nullptr};
  };
  const int gen0 = projd ? 0 : TERR_NO_GEN;
  const int gen7 = projd ? 7 : TERR_NO_GEN;

  // Base stage.
  if (twotex) {
    bind(p.water_slot, 11, gen0, nullptr);
    bind(p.water_slot, 12, gen0, nullptr);
    p.water_env = 1;
  } else if (water) {
    bind(p.water_slot, 15, gen0, nullptr);
  } else if (comp && height) {
    bind(base, 15, 5, nullptr);
    bind(base, 13, TERR_NO_GEN, nullptr);
  } else if (comp && flat) {
    bind(base, 15, TERR_NO_GEN, nullptr);
    bind(base, 13, TERR_NO_GEN, nullptr);
  } else if (comp) {
    bind(base, bit1 ? 3 : 2, gen7, &l.cus_proj);
    bind(compo, bit2 ? 5 : 4, gen7, &l.com_proj);
  } else if (height) {
    bind(base, 15, 5, nullptr);
  } else if (flat) {
    bind(base, 15, TERR_NO_GEN, nullptr);
  } else {
    const int32_t preset = bit3 ? 9 : (l.zap_base_alpha ? 15 : 0);
    const int     gen    = !projd ? TERR_NO_GEN : (l.plane_tex_ref == DEPTH_RAMP_SLOT ? 6 : 7);
    bind(base, preset, gen, &l.cus_proj);
  }
  // Mask stage.
  if (mask) {
    if (height) bind(base, 13, 5, nullptr);
    else if (flat) bind(base, 13, TERR_NO_GEN, nullptr);
    else if (border && comp) {
      if (bit3) p.alpha_ref = 0.1f;
      bind(l.plane_bor_ref, bit3 ? 8 : 7, TERR_NO_GEN, nullptr);
    } else if (border && bit3) {
      p.alpha_ref = 0.1f;
      bind(l.plane_bor_ref, 10, TERR_NO_GEN, nullptr);
    } else if (border) {
      bind(l.plane_bor_ref, 0, TERR_NO_GEN, nullptr);
    } else {
      bind(l.plane_tex_ref, 6, TERR_NO_GEN, nullptr);
    }
  }
  // Night stage.
  if (l.has_night_lite) {
    if (l.use_night_lite && !flat) bind(night, 1, gen7, &l.cus_proj);
    else bind(night, 13, TERR_NO_GEN, nullptr);
  }
  if (shadow) {
    p.shadow_unit = unit;
    bind(ren.shadow_final_tex, 0, 3, nullptr);
  }
  if (lite) {
    p.lite_unit = unit;
    bind(LANDING_SPOT_SLOT, 0, 2, nullptr);
  }
}

// ===========================================================================
// [SECTION] Bucket walk and bucket drawers
// ===========================================================================

namespace {

// Depth first over the layer's bucket quadtree, children 0 to 3 before the
// next sibling, without recursion: a bucket passes when it is visible and,
// with a limit, its sphere (radius R halved per level) reaches within the
// limit of the camera; a failing bucket prunes its subtree.
template <class Draw>
void walk_buckets(const TolvCull<camera_cull_traits>& vis, int32_t max_layer, int32_t max_lod, float R,
                  xlay_struct* layer, Draw draw) {
  constexpr unsigned LEVELS = TOLV_BUCKET_MAX_LEVEL + 1;
  const size_t       have   = vis.mVisible.size();
  if (have == 0 || vis.mDistances.size() < have) return;
  unsigned L = (unsigned)max_layer;  // a negative level reads as huge and is lowered
  if (L > have - 1) L = (unsigned)(have - 1);
  if (L > LEVELS - 1) L = LEVELS - 1;

  uint32_t id[LEVELS];
  unsigned ctr[LEVELS];
  float    radius[LEVELS];
  radius[0] = R;
  for (unsigned l = 1; l <= L; ++l) radius[l] = radius[l - 1] * 0.5f;
  const float limit = (float)max_lod;

  unsigned l = 0;
  id[0]      = 0;
  ctr[0]     = 0;
  for (;;) {
    const unsigned idx  = TolvBucket_GetIndex(id[l]);
    bool           pass = idx < vis.mVisible[l].size() && vis.mVisible[l][idx];
    float          d    = 0.0f;
    if (pass) {
      d = vis.mDistances[l][idx];
      if (max_lod != -1) {
        const float reach = limit + radius[l];
        pass              = reach * reach >= d;
      }
    }
    if (pass) {
      draw(id[l], d, layer);
      if (l < L) {
        id[l + 1] = TolvBucket_GetChild(id[l], ctr[l]);
        ctr[l] += 1;
        ++l;
        ctr[l] = 0;
        continue;
      }
    }
    // Climb to the first level with a child left.
    for (;;) {
      if (l == 0) return;
      --l;
      if (ctr[l] <= 3) break;
    }
    id[l + 1] = TolvBucket_GetChild(id[l], ctr[l]);
    ctr[l] += 1;
    ++l;
    ctr[l] = 0;
  }
}

}  // namespace

void plot_bucket_terrain_layer(unsigned int bucket, float dist_sqr, xlay_struct* layer) {
  const float d = dist_sqr * stg.LOD_bias_rat * stg.LOD_bias_rat;
  ren.num_patch_buckets += 1;
  const unsigned level = TolvBucket_GetLevel(bucket);
  if (level >= layer->scene_buckets.mItems.size()) return;
  const auto& cells = layer->scene_buckets.mItems[level];
  const auto  it    = cells.find(TolvBucket_GetIndex(bucket));
  if (it == cells.end()) return;
  for (const scene_patch_struct* p : it->second) {
    ren.num_patches_test += 1;
    if (!(p->dis_near_sqr <= d && (d < p->dis_far_sqr || p->dis_far_sqr == -1.0f))) continue;
    if (!p->patch_DL) continue;  // still being built
    if (!xcam.SphereInView(p->center_x, p->center_y, p->center_z, p->radius)) continue;
    ren.num_patches += 1;
    xdl_draw(p->patch_DL);
  }
}

int TERR_object_lod(const vec_mod_struct& m, float d) {
  // A single level is drawn at any distance below its far limit.
  if (m.vec_lod.size() == 1) return d < m.vec_lod[0].dis_far_sqr ? 0 : -1;
  int entry = -1;
  for (size_t i = 0; i < m.vec_lod.size(); ++i)
    if (m.vec_lod[i].dis_near_sqr <= d && d <= m.vec_lod[i].dis_far_sqr) entry = (int)i;
  return entry;
}

void plot_bucket_instances_layer(unsigned int bucket, float, xlay_struct* layer) {
  ren.num_object_buckets += 1;
  const unsigned level = TolvBucket_GetLevel(bucket);
  if (level >= layer->objct_buckets.mItems.size()) return;
  const auto& cells = layer->objct_buckets.mItems[level];
  const auto  it    = cells.find(TolvBucket_GetIndex(bucket));
  if (it == cells.end()) return;
  const float bias2 = stg.LOD_bias_rat * stg.LOD_bias_rat;
  for (const scene_objct_struct* o : it->second) {
    ren.num_objects_test += 1;
    if (o->M_SIM < 0 || (size_t)o->M_SIM >= vec_mod.size()) continue;
    const vec_mod_struct& m = vec_mod[(size_t)o->M_SIM];
    // The model's sphere offset is not turned by the heading: the radius,
    // the whole box diagonal, covers every turn.
    if (!xcam.SphereInView(o->xyz[0] + m.cull_center_xyz[0], o->xyz[1] + m.cull_center_xyz[1],
                           o->xyz[2] + m.cull_center_xyz[2], m.cull_radius))
      continue;
    const float dx = o->xyz[0] - ren.view_xyz[0], dy = o->xyz[1] - ren.view_xyz[1], dz = o->xyz[2] - ren.view_xyz[2];
    const float d  = bias2 * (dx * dx + dy * dy + dz * dz);
    const int   entry = TERR_object_lod(m, d);
    if (entry < 0) continue;
    plot_obj_inloop(o->M_SIM, entry, o->xyz[0], o->xyz[1], o->xyz[2], o->psi, o->the, o->phi, layer->use_night_lite);
    ren.num_objects += 1;
  }
}

// ===========================================================================
// [SECTION] One group of layers
// ===========================================================================

namespace {

void draw_tile_objects(xdeg_struct& tile, float R, int fog_code) {
  int k = 0;  // light index: lights come on layer by layer as it darkens
  for (xlay_struct& l : tile.tex_layers) {
    if (l.objct_buckets.mTotal != 0) {
      l.use_night_lite = l.has_night_lite && skyc.any_lites_on(k);
      set_water_land_color_state(0, fog_code, 1 + l.use_night_lite, (char)l.alpha_blnd_mode, 10);
      tman.bind_ref(l.plane_tex_ref, 0, 0);
      if (l.use_night_lite) tman.bind_ref(l.night_tex_ref, 1, 1);
      walk_buckets(tile.visibles, l.objct_buckets_max_layer, l.objct_buckets_max_lod, R, &l,
                   plot_bucket_instances_layer);
    }
    ++k;
  }
}

void draw_tile_terrain(xdeg_struct& tile, float R, int group, int map_mode, int terrain_only, int fog_code) {
  int j = 0;  // light index
  for (xlay_struct& l : tile.tex_layers) {
    const bool of_group = group == 0 ? l.before_airports != 0 : l.before_airports == 0;
    if (l.scene_buckets.mTotal == 0 || !of_group) {
      ++j;
      continue;
    }
    if (l.has_night_lite) {
      ++j;
      l.use_night_lite = skyc.any_lites_on(j);
    } else {
      l.use_night_lite = 0;
    }
    terr_layer_plan plan;
    TERR_plan_layer(l, map_mode, terrain_only, &plan);
    if (plan.skip) {
      ++j;
      continue;
    }
    // The flat map's water slot stays until the next sea update.
    water_tex_ref = plan.water_slot;

    set_water_land_color_state(plan.is_water, fog_code, plan.tex_units, (char)l.alpha_blnd_mode,
                               l.poly_offset > 0 ? 11 : 10);
    if (l.alpha_blnd_mode == 6) glAlphaFunc(GL_GREATER, 0.5f);
    if (plan.alpha_ref >= 0.0f) glAlphaFunc(GL_GREATER, plan.alpha_ref);
    for (int b = 0; b < plan.num_binds; ++b) {
      const terr_bind_struct& u = plan.binds[b];
      tman.bind_ref(u.slot, u.unit, u.preset);
      if (u.gen_kind != TERR_NO_GEN) set_proj_tex(u.gen_kind, u.unit, u.proj);
    }
    if (plan.water_env && ren.num_tex_units > 1 && glActiveTextureARB) {
      wat_rgb_use[3] = 1.0f;
      glActiveTextureARB(GL_TEXTURE0_ARB + 1);
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, wat_rgb_use);
      glActiveTextureARB(GL_TEXTURE0_ARB);
      ren.stat_debug += 1.0f;
    } else if (plan.water_env) {
      ren.stat_debug += 1.0f;
    }
    if (l.poly_offset != 0) OGL_poly_offset(l.poly_offset);
    if (l.two_sided) glDisable(GL_CULL_FACE);

    walk_buckets(tile.visibles, l.scene_buckets_max_layer, l.scene_buckets_max_lod, R, &l,
                 plot_bucket_terrain_layer);

    // Back to what the next layer expects.
    if (l.two_sided) glEnable(GL_CULL_FACE);
    if (l.poly_offset != 0) OGL_poly_offset(0);
    glAlphaFunc(GL_GREATER, 0.0f);
    for (int u = 0; u < 4; ++u) set_proj_tex(-1, u, nullptr);
    if (plan.shadow_unit >= 4) set_proj_tex(-1, plan.shadow_unit, nullptr);
    if (plan.lite_unit >= 4) set_proj_tex(-1, plan.lite_unit, nullptr);
    ++j;
  }
}

}  // namespace

void plot_group_layers(int group, int map_mode, int terrain_only, int fog_code) {
  // The landing light shines on the layers drawn before the airports only.
  if (group < 2) {
    if (ren.plot_lan_litemap && !map_mode && !terrain_only && group == 0) turn_lite_on();
    else turn_lite_off(map_mode, terrain_only);
  }
  ren.num_vis_buckets = 0;
  const int planet    = env.planet == 1 ? 1 : 0;
  for (ilat = 0; ilat < lat_secs[planet]; ++ilat)
    for (ilon = 0; ilon < lon_secs[planet]; ++ilon) {
      xdeg_struct& tile = xdeg[ilon][ilat];
      const int    n    = tile.visibles.Cull(&xcam, &tile);
      if (n <= 0) continue;
      ren.num_vis_buckets += n;
      const float R = (float)std::sqrt(tile.sphere_hash[0].radius_squared);
      if (group == 2) {
        if (!(map_mode && stg.mapW_tab != 4)) draw_tile_objects(tile, R, fog_code);
      } else {
        draw_tile_terrain(tile, R, group, map_mode, terrain_only, fog_code);
      }
    }
  if (group < 2 && ren.plot_lan_litemap) turn_lite_off(map_mode, terrain_only);
}

// ===========================================================================
// [SECTION] The pass
// ===========================================================================

void OGL_terrain_grid(int map_mode, int terrain_only) {
  // Counters of this pass (the display-list drawer adds to the last five).
  ren.num_patches = ren.num_objects = ren.num_patches_test = ren.num_objects_test = 0;
  ren.num_patch_buckets = ren.num_object_buckets = 0;
  ren.num_xdl_draw = ren.num_tri_draw = ren.num_quad_draw = ren.num_line_draw = ren.num_xdl_group_bind = 0;

  // The sea moves on at most once per real-time step, however many passes.
  WATER_update_sea_slot();
  ren.stat_debug = 0.0f;

  // The map has no fog.
  const int fog_code = map_mode ? 1 : 0;
  plot_group_layers(0, map_mode, terrain_only, fog_code);

  // The airports lie over the layers drawn before them.
  if (TolvPDoDrawingHook(4)) plot_airports(map_mode, terrain_only);
  TolvPDoDrawingHook(5);
  if (terrain_only) return;

  plot_group_layers(1, map_mode, terrain_only, fog_code);
  plot_group_layers(2, map_mode, terrain_only, fog_code);

  manage_ships();
  if (TolvPDoDrawingHook(10)) plot_airplanes();
  TolvPDoDrawingHook(11);
  plot_objects();

  // The vertex-list drawer expects the pass to leave no buffer and no array.
  OGL_bind_vbo(0);
  OGL_setclientstate(0, 0, 0, 0);
}
