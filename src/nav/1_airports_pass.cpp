// 1_airports_pass.cpp -- the 3-D airports of the loaded region: their ground
// (shoulders, taxiways, runways with paint and skid marks, snow, the start
// airport's signs) compiled into five display lists per local airport, the
// buoys of water runways, and in the world view the beacons, windsocks and
// runway, approach and taxiway lights.
// Runs: main thread, inside the terrain pass, once per projection.
// Reads: vec_apt, vec_rwy_geo, vec_mod, apt_lcl_*, scn.apt_is_vis, env, atm,
// con, mnw, msc.loc_apt_wrl, ren (view, lists, models, light settings),
// stg.draw_texlites, skyc, wind, zoom.  Writes: ren.DL_apt_* (compiles),
// ren.tex_lites, size_prv, size_mult; the pass's rebuild memory.

#include <algorithm>
#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/terrain_query.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/wind.h"
#include "nav/1_airports.h"
#include "nav/io_apt_nav.h"
#include "panel/hl_least_panel.h"
#include "render/1_terrain.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// ---------------------------------------------------------------------------
// [SECTION] Pass state shared by the pass and each airport's ground
// ---------------------------------------------------------------------------

namespace {

// Set by plot_airports at every call, read by plot_airport.
int is_snowing  = 0;
int has_shadows = 0;
int has_litemap = 0;
int signs_lit   = 0;

// The settings of the last rebuild; -1 so that the first pass rebuilds.
struct rebuild_keys {
  int planet = -1, lat_sou = -1, lon_wes = -1;
  int had_shadows = -1, had_litemap = -1, was_snowing = -1, signs_lit_o = -1;
};
rebuild_keys s_keys;
// Per local airport: its five lists are current.
int DL_ready[APT_LCL_CAP] = {};

// Texture slots of the kit's images (loaded at world-rendering start-up).
constexpr int SLOT_BLANK   = 3049;  // plain white under the paint's modulation
constexpr int SLOT_SKIDS   = 127;   // tyre skid marks
constexpr int SLOT_SNOW    = 320;   // snow overlay
constexpr int SLOT_LIGHTS  = 322;   // light glow and ground splash
constexpr int SLOT_LITEMAP = 323;   // landing-light spot
constexpr int SURF_WATER   = 128;   // surf_tex of a water runway

// Texture units: paint on 0, skid marks on 1; shadow and landing-light map
// on the next free units of each list.
constexpr int TU_pave = 0;
constexpr int TU_skid = 1;

const vec_rwy_geo_struct* geo_of(const vec_rwy_struct& r) {
  if (r.geo_ind < 0 || (size_t)r.geo_ind >= vec_rwy_geo.size()) return nullptr;
  const vec_rwy_geo_struct& g = vec_rwy_geo[(size_t)r.geo_ind];
  return g.vec_rwy_pol.empty() ? nullptr : &g;
}

bool is_taxiway(const vec_rwy_struct& r) { return r.num_str[0] == 'x'; }
bool is_alpha_tex(int tex) { return (tex >= 115 && tex <= 118) || tex == 121 || tex == 122; }

// Runs one list: replayed when current, otherwise compiled and executed at
// once. A slot without a reserved name (the names are reserved at start-up)
// draws directly every time.
template <typename Body>
void run_list(int32_t name, int lists_ready, Body body) {
  if (name <= 0) {
    body();
    return;
  }
  if (lists_ready) {
    // The list binds its own textures: what the texture manager remembers
    // from before it is stale afterwards.
    glCallList((GLuint)name);
    tman.reset_bind();
    return;
  }
  OGL_list_begin((uint32_t)name, 1);
  body();
  OGL_list_end();
}

// The shadow and landing-light units after 'units' texture units, bound and
// projected; returns the units in use. Slots -1 stay unused.
struct extra_units {
  int shad = -1, lite = -1, total = 0;
};
extra_units bind_extra_units(int units) {
  extra_units e;
  if (has_shadows) {
    e.shad = units++;
    tman.bind_ref(ren.shadow_final_tex, e.shad, 0);
    set_proj_tex(3, e.shad, nullptr);
  }
  if (has_litemap) {
    e.lite = units++;
    tman.bind_ref(SLOT_LITEMAP, e.lite, 0);
    set_proj_tex(2, e.lite, nullptr);
  }
  e.total = units;
  return e;
}
void release_extra_units(const extra_units& e) {
  if (e.shad >= 0) set_proj_tex(-1, e.shad, nullptr);
  if (e.lite >= 0) set_proj_tex(-1, e.lite, nullptr);
}

// The list's fixed state: fog unless the map draws, lighting and depth test
// on, no alpha test. 'blend' 5 or 4 and 'depth_write' 10 or 11 as
// OGL_setstate takes them.
void set_list_state(int map_mode, int units, int blend, int depth_write) {
  OGL_setstate(map_mode ? 1 : 0, units, 2, blend, 8, depth_write);
  OGL_setcolorINDEX(44, 1.0f);
}

void skid_coord(float s, float t) {
  if (glMultiTexCoord2fARB) glMultiTexCoord2fARB(GL_TEXTURE0_ARB + TU_skid, s, t);
}

// ---------------------------------------------------------------------------
// [SECTION] Buoys
// ---------------------------------------------------------------------------

// Height of the waves at (x, z), added to the still water level. Without a
// usable wave length, or where the phase is too large for its whole part
// to be a wave number, the buoy stays unbobbed: 0.
float wave_offset(float x, float z) {
  if (!(atm.wave_height * con.mtrstoft > 0.1f)) return 0.0f;
  int wd = atm.wave_dir % 360;  // settings and situation files may hold any number
  if (wd < 0) wd += 360;
  const float G = atm.wave_speed * mnw.totl_time;
  const float S = lookup_sin[wd], C = lookup_cos[wd];
  if (!(atm.wave_length != 0.0f)) return 0.0f;
  float phase = std::fabs(((z - G * C) * C - (x + G * S) * S) / atm.wave_length);
  // k and 2k become int seeds: keep 2k inside int.
  if (!std::isfinite(phase) || phase >= 1.0e9f) return 0.0f;
  const int   k = (int)phase;
  const float f = phase - (float)k;
  const float w = f < 0.5f ? interp(0.0f, 0.0f, 0.5f, 1.0f, f) : interp(1.0f, 0.0f, 0.5f, 1.0f, f);
  phase += w * flt_seedrand(-0.25f, 0.25f, k);
  const float h = std::sin(2.0f * con.pi * phase) * 0.5f * atm.wave_height * flt_seedrand(0.75f, 1.25f, 2 * k);
  return std::isfinite(h) ? h : 0.0f;
}

void plot_buoys(const vec_apt_struct& apt) {
  OGL_poly_offset(0);
  for (const vec_rwy_struct& r : apt.rwy) {
    if (r.surf_tex != SURF_WATER) continue;
    const vec_rwy_geo_struct* g = geo_of(r);
    if (!g) continue;
    const float* a0 = g->vec_rwy_pol.front().xyz[0];
    const float* aN = g->vec_rwy_pol.back().xyz[0];
    for (int i = 1; i <= 10; i++) {
      const float f = (float)(i - 1) / 9.0f;
      const float x = a0[0] + f * (aN[0] - a0[0]);
      const float z = a0[2] + f * (aN[2] - a0[2]);
      const float y = return_terrain_y(x, z, 28 + i) + wave_offset(x, z);
      plot_obj(ren.M_bouy, 0, x, y + 2.0f, z, 0, 0, 0, skyc.any_lites_on(0), 1);
    }
  }
  OGL_poly_offset(2);
}

// ---------------------------------------------------------------------------
// [SECTION] Surfaces
// ---------------------------------------------------------------------------

void vertex_of(const vec_rwy_pol_struct& p, int side) {
  glNormal3fv(p.nrm);
  glVertex3fv(p.xyz[side]);
}

void build_shoulders(const vec_apt_struct& apt, bool none) {
  for (size_t ri = apt.rwy.size(); !none && ri-- > 0;) {
    const vec_rwy_struct& r = apt.rwy[ri];
    if (r.surf_tex == SURF_WATER || r.shoulder == 0) continue;
    const vec_rwy_geo_struct* g = geo_of(r);
    if (!g) continue;
    const std::vector<vec_rwy_pol_struct>& pol = g->vec_rwy_pol;
    // A quarter of the width outward on each side.
    float d[3];
    for (int c = 0; c < 3; c++) d[c] = (pol[0].xyz[0][c] - pol[0].xyz[1][c]) * 0.25f;
    for (int side = 0; side < 2; side++) {
      // Left: slots 109 / 110 (asphalt / concrete); right: 111 / 112.
      if (r.shoulder == 1 || r.shoulder == 2) tman.bind_ref((side ? 111 : 109) + (r.shoulder - 1), 0, 0);
      glBegin(GL_QUAD_STRIP);
      for (size_t i = 0; i < pol.size(); i++) {
        const float* a = pol[i].xyz[0];
        const float* b = pol[i].xyz[1];
        const float  t = (float)i;
        glNormal3fv(pol[i].nrm);
        if (side == 0) {
          glTexCoord2f(0, t), glVertex3fv(a);
          glTexCoord2f(1, t), glVertex3f(a[0] + d[0], a[1] + d[1], a[2] + d[2]);
        } else {
          glTexCoord2f(0, t), glVertex3f(b[0] - d[0], b[1] - d[1], b[2] - d[2]);
          glTexCoord2f(1, t), glVertex3fv(b);
        }
      }
      glEnd();
    }
  }
}

void build_taxiways(const vec_apt_struct& apt, bool none) {
  for (size_t ri = apt.rwy.size(); !none && ri-- > 0;) {
    const vec_rwy_struct& r = apt.rwy[ri];
    if (r.surf_tex == SURF_WATER || !is_taxiway(r) || is_alpha_tex(r.surf_tex)) continue;
    const vec_rwy_geo_struct* g = geo_of(r);
    if (!g) continue;
    tman.bind_ref(g->vec_rwy_pol.front().tex, TU_pave, 0);
    glBegin(GL_QUAD_STRIP);
    for (const vec_rwy_pol_struct& p : g->vec_rwy_pol) vertex_of(p, 1), vertex_of(p, 0);
    glEnd();
  }
}

// Paint slots 15 to 94 are letters and numbers, 95 and 96 the separator:
// the skid marks run slower over them.
float skid_scale(int tex) {
  if (tex >= 15 && tex <= 94) return 0.25f;
  if (tex == 95 || tex == 96) return 0.5f;
  return 1.0f;
}

void build_one_runway(const vec_rwy_struct& r, const std::vector<vec_rwy_pol_struct>& pol) {
  const bool alpha = is_alpha_tex(r.surf_tex);
  const int  N = (int)pol.size() - 1, mid = N / 2;
  float      s_left = 0, s_right = 1, t = 0, dt = 1, skid = 0, step = 0.025f;
  bool       skid_on = false;
  if (alpha)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  int current = pol[0].tex;
  tman.bind_ref(current, 0, 0);
  int turn = 0;
  if (!alpha) {
    step = std::max(4.0f / (float)std::max(N, 1), 0.025f);
    turn = (int)((float)N - 1.0f / step - 2.0f);
    // Blast pads and displaced thresholds at the far end come off the
    // stretch over which the marks run out.
    for (int i = mid; i <= N; i++)
      if (pol[(size_t)i].tex >= 1 && pol[(size_t)i].tex <= 8) turn--;
  }
  auto emit = [&](const vec_rwy_pol_struct& p) {
    skid_coord(skid_on ? 1.0f : 0.0f, skid_on ? skid : 0.0f);
    glTexCoord2f(s_right, t);
    vertex_of(p, 1);
    glTexCoord2f(s_left, t);
    if (skid_on) skid_coord(0.0f, skid);
    vertex_of(p, 0);
  };
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i <= N; i++) {
    const vec_rwy_pol_struct& p = pol[(size_t)i];
    t += dt;
    if (skid_on) {
      const float m = step * skid_scale(p.tex);
      skid += m;
      if (skid > 1.0f) skid -= 2.0f * m;
      if (step > 0.0f && i > turn) step = -m;
    }
    if (p.tex != current) {
      if (i > 0) emit(p);
      // The second half takes its paint turned about, so that the far
      // end's numbers read from the far end.
      if (i > mid && s_left < s_right) std::swap(s_left, s_right), dt = -dt;
      glEnd();
      tman.bind_ref(p.tex, 0, 0);
      glBegin(GL_QUAD_STRIP);
      if (!alpha) skid_on = p.tex >= 11 && p.tex <= 114;
      current = p.tex;
    }
    emit(p);
  }
  glEnd();
}

void build_runways(const vec_apt_struct& apt, bool none) {
  for (size_t ri = apt.rwy.size(); !none && ri-- > 0;) {
    const vec_rwy_struct& r = apt.rwy[ri];
    if (r.surf_tex == SURF_WATER || (is_taxiway(r) && !is_alpha_tex(r.surf_tex))) continue;
    const vec_rwy_geo_struct* g = geo_of(r);
    if (g) build_one_runway(r, g->vec_rwy_pol);
  }
}

void build_snow(const vec_apt_struct& apt, bool none) {
  if (!is_snowing) return;
  for (size_t ri = 0; !none && ri < apt.rwy.size(); ri++) {
    const vec_rwy_struct& r = apt.rwy[ri];
    if (r.surf_tex == SURF_WATER || is_alpha_tex(r.surf_tex)) continue;
    const vec_rwy_geo_struct* g = geo_of(r);
    if (!g) continue;
    glBegin(GL_QUAD_STRIP);
    for (const vec_rwy_pol_struct& p : g->vec_rwy_pol) vertex_of(p, 1), vertex_of(p, 0);
    glEnd();
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Signs
// ---------------------------------------------------------------------------

int designator_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c == '+') return 1;
  if (c == '-') return -1;
  return 0;
}

// True when (x, z) lies inside record 'r' (its four corners clockwise from
// above: far-a, far-b, near-b, near-a).
bool inside_record(const vec_rwy_struct& r, float x, float z) {
  const vec_rwy_geo_struct* g = geo_of(r);
  if (!g) return false;
  const float* fa = g->vec_rwy_pol.back().xyz[0];
  const float* fb = g->vec_rwy_pol.back().xyz[1];
  const float* nb = g->vec_rwy_pol.front().xyz[1];
  const float* na = g->vec_rwy_pol.front().xyz[0];
  return inside_cw_reg(fa[0], fa[2], fb[0], fb[2], x, z) && inside_cw_reg(fb[0], fb[2], nb[0], nb[2], x, z) &&
         inside_cw_reg(nb[0], nb[2], na[0], na[2], x, z) && inside_cw_reg(na[0], na[2], fa[0], fa[2], x, z);
}

void build_signs(const vec_apt_struct& apt, bool none) {
  for (size_t ri = 0; !none && ri < apt.rwy.size(); ri++) {
    const vec_rwy_struct& r = apt.rwy[ri];
    if (r.surf_tex == SURF_WATER || !r.dis_signs) continue;
    const vec_rwy_geo_struct* g = geo_of(r);
    if (!g) continue;
    // 3 m off the edge, past the shoulder where there is one.
    const float off = 3.0f + (r.shoulder ? 0.25f * r.width : 0.0f);
    const float C = std::cos(r.psi_true * con.degtorad), S = std::sin(r.psi_true * con.degtorad);
    const float* a0 = g->vec_rwy_pol.front().xyz[0];
    const float* b0 = g->vec_rwy_pol.front().xyz[1];
    const float* aN = g->vec_rwy_pol.back().xyz[0];
    const float* bN = g->vec_rwy_pol.back().xyz[1];
    const float near_e[2][2] = {{a0[0] - off * C, a0[2] - off * S}, {b0[0] + off * C, b0[2] + off * S}};
    const float far_e[2][2]  = {{aN[0] - off * C, aN[2] - off * S}, {bN[0] + off * C, bN[2] + off * S}};
    double      own_ft = 0, far_ft = 0;
    rwy_blast_ft(r.blast, &own_ft, &far_ft);
    const float Wb = (float)own_ft * con.fttomtrs, Fb = (float)far_ft * con.fttomtrs;
    const float total = Wb + r.len + Fb;
    if (!(total > 0.0f) || !std::isfinite(total)) continue;
    const float k_step = 1000.0f * con.fttomtrs;  // the signs stand 1000 ft apart
    const int   number = 10 * designator_digit(r.num_str[0]) + designator_digit(r.num_str[1]);
    const char  letter = r.num_str[2];
    for (int d = 0; d < 2; d++)
      for (int e = 0; e < 2; e++)
        for (int k = 0; k < 4; k++) {
          float x, z;
          if (d == 0) {
            const float f = 1.0f - ((float)k * k_step + Fb) / total;
            x = near_e[e][0] + (far_e[e][0] - near_e[e][0]) * f;
            z = near_e[e][1] + (far_e[e][1] - near_e[e][1]) * f;
          } else {
            const float f = 1.0f - ((float)k * k_step + Wb) / total;
            x = far_e[e][0] + (near_e[e][0] - far_e[e][0]) * f;
            z = far_e[e][1] + (near_e[e][1] - far_e[e][1]) * f;
          }
          bool on_runway = false;
          for (size_t oi = 0; oi < apt.rwy.size() && !on_runway; oi++)
            on_runway = oi != ri && !is_taxiway(apt.rwy[oi]) && inside_record(apt.rwy[oi], x, z);
          if (on_runway) continue;
          const float y = return_terrain_y(x, z, 24);
          if (k == 0) {
            int n = number + (d == 0 ? 18 : 0);
            n     = ((n % 36) + 36) % 36;
            int l = 0;
            if (letter == 'L') l = d == 0 ? 3 : 1;
            if (letter == 'C') l = 2;
            if (letter == 'R') l = d == 0 ? 1 : 3;
            plot_obj_inloop(ren.M_taxi_sign[n][l], 0, x, y, z, r.psi_true + 180.0f * (float)d + 90.0f, 0, 0,
                            signs_lit);
          } else {
            plot_obj_inloop(ren.M_dis_remaining[k - 1], 0, x, y, z, r.psi_true + 180.0f * (float)d, 0, 0, signs_lit);
          }
        }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] One airport's ground
// ---------------------------------------------------------------------------

int has_alpha(int apt, int rwy) {
  if (apt < 0 || (size_t)apt >= vec_apt.size()) return 0;
  const std::vector<vec_rwy_struct>& rows = vec_apt[(size_t)apt].rwy;
  if (rwy < 0 || (size_t)rwy >= rows.size()) return 0;
  return is_alpha_tex(rows[(size_t)rwy].surf_tex) ? 1 : 0;
}

void plot_airport(int local, int map_mode, int hits_mode, int lists_ready) {
  if (local < 0 || local >= APT_LCL_CAP) return;
  const int a = apt_lcl_to_wrl[local];
  if (a < 0 || (size_t)a >= vec_apt.size()) return;
  const vec_apt_struct& apt  = vec_apt[(size_t)a];
  const bool            none = apt.apt_type == 20;  // takes part in nothing

  const bool do_ground = !hits_mode || !lists_ready;
  const bool do_snow   = (is_snowing && !hits_mode) || !lists_ready;
  const bool do_signs  = (!map_mode && !hits_mode) || !lists_ready;

  if (do_ground && !none) plot_buoys(apt);

  if (do_ground) {
    tman.bind_ref(SLOT_BLANK, 0, 0);
    const extra_units e = bind_extra_units(1);
    set_list_state(map_mode, e.total, 5, 11);
    run_list(ren.DL_apt_shoulder[local], lists_ready, [&] { build_shoulders(apt, none); });
    release_extra_units(e);

    tman.bind_ref(SLOT_BLANK, 0, 0);
    const extra_units e2 = bind_extra_units(1);
    set_list_state(map_mode, e2.total, 4, 11);
    set_proj_tex(1, TU_pave, nullptr);
    run_list(ren.DL_apt_taxiways[local], lists_ready, [&] { build_taxiways(apt, none); });
    set_proj_tex(-1, TU_pave, nullptr);
    release_extra_units(e2);
  }

  // The runways are drawn in every call.
  tman.bind_ref(SLOT_BLANK, 0, 0);
  tman.bind_ref(SLOT_SKIDS, TU_skid, 0);
  const extra_units e3 = bind_extra_units(2);
  set_list_state(map_mode, e3.total, 4, 11);
  run_list(ren.DL_apt_runways[local], lists_ready, [&] { build_runways(apt, none); });
  release_extra_units(e3);
  glDisable(GL_BLEND);  // the list leaves the last record's blending

  if (do_snow) {
    OGL_poly_offset(3);
    tman.bind_ref(SLOT_SNOW, 0, 0);
    const extra_units e4 = bind_extra_units(1);
    set_list_state(map_mode, e4.total, 5, 11);
    set_proj_tex(4, 0, nullptr);
    run_list(ren.DL_apt_snow[local], lists_ready, [&] { build_snow(apt, none); });
    set_proj_tex(-1, 0, nullptr);
    release_extra_units(e4);
    OGL_poly_offset(2);
  }

  if (do_signs) {
    const int m = ren.M_taxi_sign[0][0];
    if (m >= 0 && (size_t)m < vec_mod.size()) {
      tman.bind_ref(vec_mod[(size_t)m].tex_ref_1, 0, 0);
      if (signs_lit) tman.bind_ref(vec_mod[(size_t)m].tex_ref_2, 1, 1);
    }
    set_list_state(map_mode, signs_lit ? 2 : 1, 4, 10);
    // Only the airport the flight started at.
    const bool start_apt = a == msc.loc_apt_wrl;
    run_list(ren.DL_apt_signs[local], lists_ready, [&] { build_signs(apt, none || !start_apt); });
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Lights
// ---------------------------------------------------------------------------

namespace {

// The light's glow (left quarter of the lower half of slot 322) and its
// splash on the ground (the second quarter).
constexpr float reg_st[4][2] = {{0, 0}, {0, 0.5f}, {0.25f, 0.5f}, {0.25f, 0}};
constexpr float sha_st[4][2] = {{0.25f, 0}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}};
// The splash: 4 m square, 1 m below the light, in world orientation.
constexpr float sha_geo[4][3] = {{-2, -1, 2}, {-2, -1, -2}, {2, -1, -2}, {2, -1, 2}};
// Within this squared distance (m^2) a light lays its splash on the ground.
constexpr float SPLASH_DIS_SQR = 150000.0f;

struct light_group {
  bool in_batch = false;

  void begin() {
    ren.tex_lites = stg.draw_texlites;
    ren.size_prv  = -999.0f;
    OGL_setstate(0, ren.tex_lites ? 1 : 0, 3, 5, 8, 11);
    if (ren.tex_lites) tman.bind_ref(SLOT_LIGHTS, 0, 0);
    const float z = zoom.act_zoom();
    ren.size_mult = (zoom_usable_fov() / 30.0f * 0.015f) / std::sqrt(z > 0.0f ? z : 1.0f);
  }
  void light(float x, float y, float z, float r, float g, float b, float a, float base, bool splash) {
    OGL_setcolorRGBA(r, g, b, a, 1);
    if (ren.tex_lites) {
      const float dx = x - ren.view_xyz[0], dy = y - ren.view_xyz[1], dz = z - ren.view_xyz[2];
      const float d2 = dx * dx + dy * dy + dz * dz;
      const float s  = base * ren.size_mult * xpow(d2, 0.3f);
      glPushMatrix();
      glTranslatef(x, y, z);
      if (d2 < SPLASH_DIS_SQR && splash) {
        glDisable(GL_DEPTH_TEST);
        glBegin(GL_QUADS);
        for (int c = 0; c < 4; c++) glTexCoord2fv(sha_st[c]), glVertex3fv(sha_geo[c]);
        glEnd();
        glEnable(GL_DEPTH_TEST);
      }
      glRotatef(-ren.final_psi, 0, 1, 0);
      glRotatef(-ren.final_the, -1, 0, 0);
      const float q[4][2] = {{-s, -s}, {-s, s}, {s, s}, {s, -s}};
      glBegin(GL_QUADS);
      for (int c = 0; c < 4; c++) glTexCoord2fv(reg_st[c]), glVertex3f(q[c][0], q[c][1], 0);
      glEnd();
      glPopMatrix();
      return;
    }
    if (base != ren.size_prv) {
      if (in_batch) glEnd();
      glPointSize(base);
      ren.size_prv = base;
      glBegin(GL_POINTS);
      in_batch = true;
    }
    glVertex3f(x, y, z);
  }
  void end() {
    if (in_batch) {
      glEnd();
      glPointSize(1.0f);
      in_batch = false;
    }
  }
};

// The beacon's flash: colour and alpha by beacon type, at phase P (radians).
void plot_beacon_light(const vec_apt_struct& apt, int a) {
  const double P  = (double)a + (double)mnw.totl_time;
  const float  s1 = (float)std::sin(P), s2 = (float)std::sin(2.0 * P);
  float        r = 1, g = 1, b = 1, alpha = s1 * s1;
  if (s1 < 0) r = 0, b = 0;  // green
  switch (apt.bcn_typ) {
    case 2:
      if (s1 < 0) r = 1, g = 1, b = 0;  // yellow
      break;
    case 3:
      if (s1 < 0) {
        r = s2 > 0 ? 1.0f : 0.0f, g = 1, b = 0;
        alpha = s2 * s2;
      }
      break;
    case 4:
      if (s1 > 0) r = g = b = 1, alpha = s2 * s2;  // two flashes
      break;
    case 5:
      r = g = b = 1;
      alpha = mnw.puff2 ? 1.0f : 0.0f;
      break;
    default: break;
  }
  alpha *= flt_seedrand(0.5f, 1.0f, 0);
  light_group grp;
  grp.begin();
  // 2 m towards the viewer and 17.5 m up: in front of the head.
  grp.light(apt.bcn_xyz[0] - 2.0f * ren.sin_final_psi, apt.bcn_xyz[1] + 17.5f,
            apt.bcn_xyz[2] + 2.0f * ren.cos_final_psi, r, g, b, alpha, 4.0f, false);
  grp.end();
}

// Glide-path indicator units 76 to 81: their offset from the glide angle,
// degrees (two-bar lower and upper bar, then the four units).
constexpr float GPI_OFFSET_DEG[6] = {-0.5f, 0.5f, -0.4f, -0.1f, 0.1f, 0.4f};

void plot_runway_lights(const vec_apt_struct& apt, float k) {
  glPushMatrix();
  // Everything a little towards the viewer, so that the lights stand in
  // front of the ground they lie on.
  glTranslatef(-k * ren.sin_final_psi * ren.cos_final_the, -k * ren.sin_final_the,
               k * ren.cos_final_psi * ren.cos_final_the);
  light_group grp;
  grp.begin();
  const bool lites_on = skyc.runway_lites_on_priv != 0;
  int        flash_step = 0;
  if (std::isfinite(mnw.totl_time) && std::fabs(mnw.totl_time) < 1.0e8f)
    flash_step = ((intround(mnw.totl_time * 10.0f) % 10) + 10) % 10;
  for (const vec_rwy_struct& r : apt.rwy) {
    if (r.geo_ind < 0 || (size_t)r.geo_ind >= vec_rwy_geo.size()) continue;
    float delta = ren.final_psi - r.psi_true;
    delta       = std::isfinite(delta) ? (float)std::remainder((double)delta, 360.0) : 0.0f;
    const float ad      = std::fabs(delta);
    const bool  aligned = ad < 30.0f || ad > 150.0f;
    const int   dir     = ad < 90.0f ? 0 : 1;
    const float psi_r   = (r.psi_true + 180.0f * (float)dir) * con.degtorad;
    const float whole   = std::trunc(r.slope);
    const float G       = dir == 0 ? whole * 0.01f : (r.slope - whole) * 10000.0f * 0.01f;
    const std::vector<vec_apt_lit_struct>& lits = vec_rwy_geo[(size_t)r.geo_ind].vec_apt_lit;
    for (size_t j = 0; j < lits.size(); j++) {
      const vec_apt_lit_struct& l = lits[j];
      int                       code = l.color, only = -1;
      if (code >= 2000)
        code -= 2000, only = 1;
      else if (code >= 1000)
        code -= 1000, only = 0;
      if (only >= 0 && only != dir) continue;
      const float seed = flt_seedrand(0.5f, 1.0f, (int)j);
      if (code >= 76 && code <= 81) {
        if (!aligned) continue;
        const float dx = ren.view_xyz[0] - l.xyz[0], dz = ren.view_xyz[2] - l.xyz[2];
        const float h     = std::sqrt(dx * dx + dz * dz);
        const float a_deg = std::atan2(ren.view_xyz[1] - l.xyz[1], h) * con.radtodeg;
        const bool  red   = a_deg < G + GPI_OFFSET_DEG[code - 76];
        grp.light(l.xyz[0], l.xyz[1], l.xyz[2], 1, red ? 0.0f : 1.0f, red ? 0.0f : 1.0f, seed, 2.0f, true);
        continue;
      }
      if (!lites_on) continue;
      if (code == 82) {
        // A flash stepping 50 m along the runway heading ten times a second.
        const float m = 50.0f * (float)flash_step;
        grp.light(l.xyz[0] + std::sin(psi_r) * m, l.xyz[1], l.xyz[2] - std::cos(psi_r) * m, 1, 1, 1, seed, 3.0f,
                  true);
      } else if (code == 83) {
        if (mnw.puff2) grp.light(l.xyz[0], l.xyz[1], l.xyz[2], 1, 1, 1, seed, 6.0f, true);
      } else if (code < COL_RGB_COUNT) {
        grp.light(l.xyz[0], l.xyz[1], l.xyz[2], col_rgb[code][0], col_rgb[code][1], col_rgb[code][2],
                  ren.apt_lite_rat * seed, 1.0f, code != 84 && code != 85);
      }
    }
  }
  grp.end();
  glPopMatrix();
}

// Beacon head and windsock turning with time: whole degrees of 40 t, and
// the swings of the sock, from the running time.
float beacon_head_deg() {
  const double t = (double)mnw.totl_time;
  if (!std::isfinite(t)) return 0.0f;
  return (float)std::fmod(std::trunc(40.0 * t), 360.0);
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] The pass
// ---------------------------------------------------------------------------

void APT_reset_pass() {
  s_keys = rebuild_keys{};
  std::fill(std::begin(DL_ready), std::end(DL_ready), 0);
  is_snowing = has_shadows = has_litemap = signs_lit = 0;
}

int APT_test_lists_current() { return (int)std::count(std::begin(DL_ready), std::end(DL_ready), 1); }

static void (*s_hits_drawn)(int) = nullptr;
void APT_test_bind_hits_drawn(void (*note)(int local)) { s_hits_drawn = note; }

void plot_airports(int map_mode, int hits_mode) {
  // 1. This pass's settings.
  is_snowing  = con.sl_T_cel < 0.0f && atm.rain_set > 0.0f;
  has_shadows = ren.shadow_final_tex != 0;
  has_litemap = ren.plot_lan_litemap && !hits_mode;
  signs_lit   = skyc.any_lites_on(0) ? 1 : 0;

  // 2. Any change since the last rebuild recompiles every airport's lists.
  const rebuild_keys now{env.planet,  (int)env.lat_sou, (int)env.lon_wes, has_shadows,
                         has_litemap, is_snowing,       signs_lit};
  if (now.planet != s_keys.planet || now.lat_sou != s_keys.lat_sou || now.lon_wes != s_keys.lon_wes ||
      now.had_shadows != s_keys.had_shadows || now.had_litemap != s_keys.had_litemap ||
      now.was_snowing != s_keys.was_snowing || now.signs_lit_o != s_keys.signs_lit_o) {
    s_keys = now;
    std::fill(std::begin(DL_ready), std::end(DL_ready), 0);
  }

  // 3. The landing light lights the ground of the world view.
  if (ren.plot_lan_litemap && !map_mode && !hits_mode) turn_lite_on();
  OGL_poly_offset(2);

  // 4. The ground of every airport in view.
  const int last = std::min(apt_lcl_max, APT_LCL_CAP - 1);
  for (int i = 0; i <= last; i++) {
    const bool visible = scn.apt_is_vis[i] || map_mode || (hits_mode && HITS_in_region(i));
    if (!visible) continue;
    if (hits_mode && s_hits_drawn) s_hits_drawn(i);
    plot_airport(i, map_mode, hits_mode, DL_ready[i]);
    DL_ready[i] = 1;
    tman.reset_bind();
  }

  // 5. Decals off, the light back off; the map and the highway-in-the-sky
  // view show the ground alone.
  OGL_poly_offset(0);
  if (ren.plot_lan_litemap) turn_lite_off(map_mode, hits_mode);
  if (map_mode || hits_mode) return;

  // 6. Beacons, windsocks and lights of every airport in view.
  const float k   = 0.01f * ren.view_ele_agl;
  const int   lit = skyc.any_lites_on(0) ? 1 : 0;
  const float t   = mnw.totl_time;
  for (int i = 0; i <= last; i++) {
    const int a = apt_lcl_to_wrl[i];
    if (a < 0 || (size_t)a >= vec_apt.size() || !scn.apt_is_vis[i]) continue;
    const vec_apt_struct& apt = vec_apt[(size_t)a];
    if (apt.apt_type == 20) continue;
    if (std::fabs(apt.bcn_lat) > 0.01f || std::fabs(apt.bcn_lon) > 0.01f) {
      const float* p = apt.bcn_xyz;
      plot_obj(a % 2 ? ren.M_beacon1 : ren.M_beacon2, 0, p[0], p[1], p[2], 0, 0, 0, lit, 1);
      plot_obj(ren.M_beacon3, 0, p[0], p[1], p[2], beacon_head_deg(), 0, 0, lit, 1);
      if (skyc.runway_lites_on_priv) plot_beacon_light(apt, a);
    }
    const float w     = wind.final_spd_msc;
    const float droop = std::clamp(-9.0f * w, -90.0f, 0.0f);
    const float a1 = 0.4f * w * std::sin(2.0f * t), a2 = 0.4f * w * std::sin(3.0f * t),
                a3 = 0.4f * w * std::sin(4.0f * t);
    for (const vec_soc_struct& s : apt.soc) {
      const float* p = s.soc_xyz;
      plot_obj(ren.M_windsock_pole, 0, p[0], p[1], p[2], 0, 0, 0, lit, 1);
      plot_obj(ren.M_windsock_sock, 0, p[0], p[1] + 3.5f, p[2], a1 + wind.final_dir_true, a2 + droop, a3, lit, 1);
    }
    plot_runway_lights(apt, k);
  }
}
