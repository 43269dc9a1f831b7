// SCN_START.cpp -- the scene of the moment: built-in display lists at
// start-up, the local airports, the 3-D scene pass after the terrain (balloons,
// approach boxes and markers, wind grid, lines, refuelling), the other
// aircraft of the terrain pass and the cockpit-scale pass.
// Runs: main thread. build_DLs once at start-up; find_apt_lcl at flight
// start and once per scene pass; the passes once per projection.
// Reads: flt, veh, stg, con, atm, env, nav, stl, vec_apt, vec_rwy_geo,
// vec_nav, nav_hash, vec_bro, ren, mnw, zoom, skyc, wind, xcam.
// Writes: ren.DL_* (build_DLs); scn.apt_is_vis and msc's local airport
// (find_apt_lcl); scn.balloon_*; flt[0].m_fuel (refuelling).
//
// [SECTION] Built-in display lists
// [SECTION] Local airports
// [SECTION] 3-D scene pass
// [SECTION] Other aircraft
// [SECTION] Cockpit-scale pass

#include "models/SCN_START.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "avionics/p_hud.h"
#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_msc.h"
#include "core/hl_types_nav.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/terrain_query.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/WPN.h"
#include "flightmodel/hl_inline.h"
#include "flightmodel/wind.h"
#include "models/SCN_CARS.h"
#include "models/SCN_PUFFS.h"
#include "models/SCN_SHIPS.h"
#include "models/pln_plot.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_platform.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/0_plot_utils.h"
#include "render/HLCamera.h"
#include "render/clouds.h"
#include "render/hl_least_render.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "scenery/IO_OBJ.h"
#include "scenery/fin_scn.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// ---------------------------------------------------------------------------
// [SECTION] Built-in display lists
// ---------------------------------------------------------------------------

namespace {

// The light-sprite image the ship and sea-structure lists expect on unit 0.
constexpr int kScnSlotLites = 322;
// The balloon envelopes, one image per balloon.
constexpr int kScnSlotBalloon0 = 292;
// The slung load's surfaces.
constexpr int kScnSlotSurfaces = 311;
// The panel rendered this frame and the 3-D cockpit image.
constexpr int kScnSlotPanel = 345, kScnSlotCockpit3D = 346;
// The forward cockpit view.
constexpr int kScnViewFwd = 1500;

// Sine and cosine of a whole degree, any sign, from the start-up tables.
float sin_deg(int deg) {
  int d = deg % 360;
  if (d < 0) d += 360;
  return lookup_sin[d];
}
float cos_deg(int deg) {
  int d = deg % 360;
  if (d < 0) d += 360;
  return lookup_cos[d];
}

// Balloon envelope, balloon axes (y up, metres): the profile from the crown
// at 6.5 m down, a ring per segment. The profile angle a starts horizontal
// and turns down 10 degrees a segment until it passes -115, then 1; each
// segment runs along the whole-degree mean of its two angles. The envelope
// ends at the first ring at or below -12.7 m, 3 m over the basket's top.
constexpr float kCrownY       = 6.5f;
constexpr float kEnvelopeEndY = -15.7f + 3.0f;
constexpr int   kMaxRings     = 64;

struct BalloonRing {
  float y, r;
  int   a;  // profile angle, degrees (0 horizontal, -90 straight down)
};

// The rings; returns their count. cull_off_ring: the ring where culling is
// switched off (the first one left with a 1-degree turn).
int balloon_rings(BalloonRing* ring, int* cull_off_ring) {
  const float seg = 6.5f * std::sin(10.0f * con.degtorad);
  int         n   = 0;
  ring[n++]       = {kCrownY, 0.0f, 0};
  *cull_off_ring  = -1;
  while (n < kMaxRings) {
    const BalloonRing& o    = ring[n - 1];
    const bool         fine = o.a < -115;
    if (fine && *cull_off_ring < 0) *cull_off_ring = n - 1;
    const int   a_new = o.a - (fine ? 1 : 10);
    // The mean truncated toward zero (-120.5 gives -120), as whole degrees.
    const int   mean  = (int)((o.a + a_new) * 0.5f);
    const float len   = (n == 1) ? 3.0f * seg : seg;
    BalloonRing nr{o.y + len * sin_deg(mean), o.r + len * cos_deg(mean), a_new};
    ring[n++] = nr;
    if (nr.y <= kEnvelopeEndY) break;
  }
  return n;
}

float envelope_t(float y) { return std::clamp(0.08f + 0.92f * (y - kEnvelopeEndY) / 19.2f, 0.08f, 1.0f); }

void balloon_vertex(const BalloonRing& k, int g) {
  const float sg = sin_deg(g), cg = cos_deg(g), sa = sin_deg(k.a), ca = cos_deg(k.a);
  glNormal3f(-sa * sg, ca, sa * cg);
  glTexCoord2f(1.0f - g / 360.0f, envelope_t(k.y));
  glVertex3f(k.r * sg, k.y, -k.r * cg);
}

}  // namespace

void SCN_draw_balloon() {
  BalloonRing ring[kMaxRings];
  int         cull_off = -1;
  const int   n        = balloon_rings(ring, &cull_off);
  for (int i = 0; i + 1 < n; i++) {
    if (i == cull_off) glDisable(GL_CULL_FACE);
    glBegin(GL_QUAD_STRIP);
    for (int g = 0; g <= 360; g += 20) {
      balloon_vertex(ring[i], g);
      balloon_vertex(ring[i + 1], g);
    }
    glEnd();
  }

  // Basket: 1.5 m square from -17 to -15.8 m, four sides as one strip
  // (north, east, south, west faces), then its floor.
  constexpr float h = 0.75f, y0 = -17.0f, y1 = -15.8f;
  const float     cx[5] = {-h, h, h, -h, -h}, cz[5] = {-h, -h, h, h, -h};
  const float     nx[5] = {0, 1, 0, -1, 0}, nz[5] = {-1, 0, 1, 0, -1};
  glBegin(GL_QUAD_STRIP);
  for (int c = 0; c < 5; c++) {
    const int face = c == 0 ? 0 : c - 1;
    glNormal3f(nx[face], 0, nz[face]);
    const float s = (c & 1) ? 1.0f : 0.1f;
    glTexCoord2f(s, 0.0f);
    glVertex3f(cx[c], y0, cz[c]);
    glTexCoord2f(s, 0.07f);
    glVertex3f(cx[c], y1, cz[c]);
  }
  glEnd();
  glBegin(GL_QUADS);
  glNormal3f(0, -1, 0);
  glTexCoord2f(0.1f, 0);
  glVertex3f(-h, y0, -h);
  glTexCoord2f(1.0f, 0);
  glVertex3f(h, y0, -h);
  glTexCoord2f(1.0f, 0);
  glVertex3f(h, y0, h);
  glTexCoord2f(0.1f, 0);
  glVertex3f(-h, y0, h);
  glEnd();
  glEnable(GL_CULL_FACE);

  // Burner: 1.25 m over the basket's top.
  OGL_cube(0.0f, -15.7f + 1.25f, 0.0f, 0.4f, 0.5f, 0.4f, 0.0f, 0.07f, 0.0f, 0.07f, 0.0f);
}

namespace {

int32_t new_list() { return (int32_t)glGenLists(1); }

}  // namespace

void build_DLs() {
  ren.DL_balloon = new_list();
  OGL_list_begin((uint32_t)ren.DL_balloon, 0);
  SCN_draw_balloon();
  OGL_list_end();

  // The ship lists bind their own textures and set their own state; they
  // start from the textured solid state with the light sprites on unit 0.
  struct Ship {
    int32_t* dl;
    void (*build)();
  };
  const Ship ships[] = {{&ren.DL_carr, build_a_carr},
                        {&ren.DL_frig, build_a_frig},
                        {&ren.DL_opla, build_a_opla},
                        {&ren.DL_orig, build_a_orig}};
  for (const Ship& s : ships) {
    OGL_setstate(0, 1, 2, 4, 8, 10);
    OGL_setcolorINDEX(44, 1.0f);
    tman.bind_ref(kScnSlotLites, 0, 0);
    *s.dl = new_list();
    OGL_list_begin((uint32_t)*s.dl, 0);
    s.build();
    OGL_list_end();
  }
  tman.reset_bind();

  // The airport lists: names only, compiled by the airport pass.
  for (int i = 0; i < APT_LCL_CAP; i++) {
    ren.DL_apt_shoulder[i] = new_list();
    ren.DL_apt_taxiways[i] = new_list();
    ren.DL_apt_runways[i]  = new_list();
    ren.DL_apt_snow[i]     = new_list();
    ren.DL_apt_signs[i]    = new_list();
  }

  int32_t* const cars[] = {&ren.DL_vett0, &ren.DL_vett1, &ren.DL_vett2, &ren.DL_vett3,
                           &ren.DL_vett4, &ren.DL_vett5, &ren.DL_vett6, &ren.DL_vett7,
                           &ren.DL_cop,   &ren.DL_fire,  &ren.DL_tractor, &ren.DL_boat};
  for (int type = 0; type < (int)(sizeof cars / sizeof cars[0]); type++) {
    *cars[type] = new_list();
    OGL_list_begin((uint32_t)*cars[type], 0);
    init_a_car_geo(type);
    OGL_list_end();
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Local airports
// ---------------------------------------------------------------------------

namespace {

struct AptSweep {
  int   lon_wes = -999, lat_sou = -999;  // region corner seen last
  int   apt_wrl_closest = 0;              // closest airport so far this sweep
  bool  first_call      = true;
  float min_dis_sqr     = 9.9e9f;  // degrees^2 of the closest so far
  int   apt1            = 0;       // first local airport of the next step
  bool  retest_all      = false;   // a flight start left every flag set: test them all next
};
AptSweep s_sweep;

// The runway's built strip, or null when its geometry is not there (between
// region start and finish, or a strip with no cross-section).
const std::vector<vec_rwy_pol_struct>* rwy_strip(const vec_rwy_struct& r) {
  if (r.geo_ind < 0 || (size_t)r.geo_ind >= vec_rwy_geo.size()) return nullptr;
  const auto& pol = vec_rwy_geo[(size_t)r.geo_ind].vec_rwy_pol;
  return pol.empty() ? nullptr : &pol;
}

// Any runway before the first taxiway piece whose 0.75-length sphere around
// its strip's middle can be in view.
uint8_t airport_in_view(const vec_apt_struct& apt) {
  for (const vec_rwy_struct& r : apt.rwy) {
    if (r.num_str[0] == 'x') break;
    const auto* pol = rwy_strip(r);
    if (!pol) continue;
    const float* a = pol->front().xyz[0];
    const float* b = pol->back().xyz[1];
    if (xcam.SphereInView(0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]), 0.5 * (a[2] + b[2]), 0.75 * r.len)) return 1;
  }
  return 0;
}

void commit_closest(int a) {
  const vec_apt_struct& apt = vec_apt[(size_t)a];
  msc.loc_apt_wrl           = a;
  msc.lcl_rwy_ram           = 0;
  std::memset(msc.apt_id_str_NOW, 0, sizeof msc.apt_id_str_NOW);
  std::memcpy(msc.apt_id_str_NOW, apt.apt_id, 4);
  msc.ai_rwy_wrl_use = 0;
  msc.ai_apt_wrl_use = a;
  // The runway's own heading within 90 degrees of where the wind comes from:
  // the traffic lands on it as numbered. fltwrap takes any finite value in
  // one remainder; a wind direction that is not finite stays so and gives -1.
  const float diff   = wrap180(atm.set_wind_dir_mag[0] - apt.rwy[0].psi_true);
  msc.ai_directn_use = std::fabs(diff) < 90.0f ? 1 : -1;
  msc.loc_apt_min_x = msc.loc_apt_min_z = 9e9f;
  msc.loc_apt_max_x = msc.loc_apt_max_z = -9e9f;
  std::memset(msc.bucket_code, 0, sizeof msc.bucket_code);
  for (const vec_rwy_struct& r : apt.rwy) {
    const auto* pol = rwy_strip(r);
    if (!pol) continue;
    for (const vec_rwy_pol_struct* s : {&pol->front(), &pol->back()})
      for (const auto& v : s->xyz) {
        msc.loc_apt_min_x = std::min(msc.loc_apt_min_x, v[0]);
        msc.loc_apt_max_x = std::max(msc.loc_apt_max_x, v[0]);
        msc.loc_apt_min_z = std::min(msc.loc_apt_min_z, v[2]);
        msc.loc_apt_max_z = std::max(msc.loc_apt_max_z, v[2]);
      }
  }
}

bool usable_airport(int a) { return a >= 0 && (size_t)a < vec_apt.size() && !vec_apt[(size_t)a].rwy.empty(); }

}  // namespace

void apt_lcl_in_view_until_next_step() {
  const int top = std::min(apt_lcl_max, APT_LCL_CAP - 1);
  for (int i = 0; i <= top; i++) scn.apt_is_vis[i] = usable_airport(apt_lcl_to_wrl[i]) ? 1 : 0;
  s_sweep.retest_all = true;
}

void find_apt_lcl(int full) {
  AptSweep& s = s_sweep;
  // 0. After a flight start, every flag again with this frame's camera.
  if (s.retest_all) {
    s.retest_all  = false;
    const int top = std::min(apt_lcl_max, APT_LCL_CAP - 1);
    for (int i = 0; i <= top; i++) {
      const int a      = apt_lcl_to_wrl[i];
      scn.apt_is_vis[i] = usable_airport(a) ? airport_in_view(vec_apt[(size_t)a]) : 0;
    }
  }
  // 1. A moved region restarts the sweep and finishes it now.
  if (s.lon_wes != (int)env.lon_wes || s.lat_sou != (int)env.lat_sou) {
    s.lon_wes = (int)env.lon_wes;
    s.lat_sou = (int)env.lat_sou;
    full      = 1;
  }
  // 2. The sweep starts from the airport the flight already has.
  if (s.first_call) {
    s.apt_wrl_closest = msc.loc_apt_wrl;
    s.first_call      = false;
  }
  // 3. This step's window.
  int last = std::clamp(s.apt1 + 10, 0, std::max(apt_lcl_max, 0));
  if (full) {
    s.apt1        = 0;
    last          = apt_lcl_max;
    s.min_dis_sqr = 9.9e9f;
  }
  // 4. Camera test and distance of each airport of the window.
  // (None when the region has no airport: last is clamped to 0 then.)
  const int top = std::min({last, apt_lcl_max, APT_LCL_CAP - 1});
  for (int i = std::max(s.apt1, 0); i <= top; i++) {
    const int a = apt_lcl_to_wrl[i];
    if (!usable_airport(a)) {
      scn.apt_is_vis[i] = 0;
      continue;
    }
    const vec_apt_struct& apt = vec_apt[(size_t)a];
    scn.apt_is_vis[i]         = airport_in_view(apt);
    if (apt.apt_type == 16 || apt.apt_type == 17 || apt.apt_type == 20) continue;
    const float dlon = apt.rwy[0].lon - (float)flt[0].dob_lon;
    const float dlat = apt.rwy[0].lat - (float)flt[0].dob_lat;
    const float d2   = dlon * dlon + dlat * dlat;
    if (d2 < s.min_dis_sqr) {
      s.min_dis_sqr     = d2;
      s.apt_wrl_closest = a;
    }
  }
  // 5. The sweep is complete: commit a new closest airport, start again.
  if (apt_lcl_max >= 0 && last == apt_lcl_max) {
    if ((full || s.apt_wrl_closest != msc.loc_apt_wrl) && usable_airport(s.apt_wrl_closest))
      commit_closest(s.apt_wrl_closest);
    s.min_dis_sqr = 9.9e9f;
    s.apt1        = -10;
  }
  // 6. The next window shares its first airport with this one's last.
  s.apt1 += 10;
  if (s.apt1 >= apt_lcl_max) s.apt1 = 0;
}

// ---------------------------------------------------------------------------
// [SECTION] 3-D scene pass
// ---------------------------------------------------------------------------

namespace {

// The pass's constants, set on first use (con is filled by then).
struct SceneConsts {
  bool  set = false;
  float loc_rat;    // half-width of an approach box per metre out: tan 3 deg
  float gls_rat;    // half-height per metre out: tan 0.7 deg
  float fuel_rate;  // kg/s through the boom: 1100 US gallons of jet fuel a minute
  int   marker_frq;  // the frequency marker beacons are filed under in nav_hash
};
SceneConsts s_k;

const SceneConsts& scene_consts() {
  if (!s_k.set) {
    s_k.loc_rat    = std::tan(3.0f * con.degtorad);
    s_k.gls_rat    = std::tan(0.7f * con.degtorad);
    s_k.fuel_rate  = con.lbstokgs * con.lb_per_gallon_jet * 1100.0f / 60.0f;
    s_k.marker_frq = 0;
    s_k.set        = true;
  }
  return s_k;
}

bool balloons_fly() {
  return stg.draw_misc != 0 && con.sl_T_cel >= 15.0f && con.sl_T_cel <= 25.0f && skyc.runway_lites_on_priv == 0 &&
         atm.vis_rep * con.mtrstonm > 5.0f;
}

// Four balloons drifting with the wind, 100 m over the ground, each put
// back on the 3 nm circle around the aircraft at a random bearing when it
// falls behind.
void plot_balloons() {
  const float R = 3.0f * con.nmtomtrs;
  for (int i = 0; i < SCN_BALLOONS; i++) {
    float&      x  = scn.balloon_x[i];
    float&      z  = scn.balloon_z[i];
    const float dx = x - (float)flt[0].dob_x, dz = z - (float)flt[0].dob_z;
    // A distance that is no number (a position that was none) places the
    // balloon anew too, rather than losing it for the rest of the run.
    if ((x == 0.0f && z == 0.0f) || !(std::sqrt(dx * dx + dz * dz) <= R)) {
      const float h = (float)SYS_rand() * 360.0f / 32767.0f * con.degtorad;
      x             = (float)flt[0].dob_x + R * std::sin(h);
      z             = (float)flt[0].dob_z - R * std::cos(h);
    }
    x += mnw.prd_FM * wind.final_X_msc;
    z += mnw.prd_FM * wind.final_Z_msc;
    scn.balloon_y[i] = return_terrain_y(x, z, 77 + i) + 100.0f;

    OGL_setstate(0, 1, 2, 4, 8, 10);
    OGL_setcolorINDEX(44, 1.0f);
    tman.bind_ref(kScnSlotBalloon0 + i, 0, 0);
    glPushMatrix();
    glTranslatef(x, scn.balloon_y[i], z);
    glCallList((GLuint)ren.DL_balloon);
    OGL_person(0.0f, -17.0f, -0.6f, 0.0f, 1);
    OGL_person(0.6f, -17.0f, 0.0f, 90.0f, 2);
    OGL_person(0.0f, -17.0f, 0.6f, 180.0f, 3);
    OGL_person(-0.6f, -17.0f, 0.0f, 270.0f, 4);
    glPopMatrix();
  }
}

// The first len characters of two names agree (shorter names end at NUL).
bool same_start(const char* a, const char* b, size_t len) { return std::strncmp(a, b, len) == 0; }

// The boxes of the ILS tuned on NAV1 (receiver 0), else on NAV2: 31 frames from 500 m to 15,500 m along the course, widening
// with the localiser's and glide slope's half-angles; the marker beacons of
// the same station as crossed frames.
void plot_approach_boxes() {
  int r = -1;
  if (nav.nav_type[1] == 4) r = 1;
  if (nav.nav_type[0] == 4) r = 0;
  if (r < 0 || !(nav.slope[r] > 1.0f)) return;
  const SceneConsts& k = scene_consts();
  OGL_setstate(0, 0, 3, 5, 8, 10);
  OGL_setcolorINDEX(44, 0.5f);

  const float crs = nav.sel_crs_true[r][0] * con.degtorad;
  const float co = std::cos(crs), si = std::sin(crs), T = std::tan(nav.slope[r] * con.degtorad);
  const float gx = nav.X_gls[r] - nav.X_nav[r], gy = nav.Y_gls[r] - nav.Y_nav[r], gz = nav.Z_gls[r] - nav.Z_nav[r];
  const float g  = std::sqrt(gx * gx + gy * gy + gz * gz);
  const float X0 = nav.X_nav[r] - g * si, Y0 = nav.Y_nav[r], Z0 = nav.Z_nav[r] + g * co;
  for (float D = 500.0f; D < 16000.0f; D += 500.0f) {
    const float cx = X0 - D * si, cy = Y0 + D * T, cz = Z0 + D * co;
    const float w = D * k.loc_rat, h = D * k.gls_rat;
    glBegin(GL_LINE_STRIP);
    glVertex3f(cx - co * w, cy - h, cz - si * w);
    glVertex3f(cx - co * w, cy + h, cz - si * w);
    glVertex3f(cx + co * w, cy + h, cz + si * w);
    glVertex3f(cx + co * w, cy - h, cz + si * w);
    glVertex3f(cx - co * w, cy - h, cz - si * w);
    glEnd();
  }

  // Markers of the tuned station: the last of each kind met wins.
  const std::string& tuned = stl.nav_name[r];
  int                found[3] = {-1, -1, -1};  // outer, middle, inner
  if (tuned.size() > 4)
    for (int32_t n : nav_hash.find(k.marker_frq)) {
      if (n < 0 || (size_t)n >= vec_nav.size()) continue;
      const vec_nav_struct& m = vec_nav[(size_t)n];
      if (m.in_reg == 0 || m.type < 7 || m.type > 9) continue;
      if (!same_start(m.nav_name, tuned.c_str(), 8)) continue;
      found[m.type - 7] = n;
    }
  static const int colour[3] = {54, 59, 44};
  for (int t = 0; t < 3; t++) {
    if (found[t] < 0) continue;
    const vec_nav_struct& m = vec_nav[(size_t)found[t]];
    double                xd, yd, zd;
    xdob_xyz_with_latlonel(&xd, &yd, &zd, m.lat, m.lon, m.ele_mtrs);
    const float x = (float)xd, y = (float)yd, z = (float)zd;
    const float ex = x - X0, ey = y - Y0, ez = z - Z0;
    const float d = std::sqrt(ex * ex + ey * ey + ez * ez);
    const float a = d * k.loc_rat * co, b = d * k.loc_rat * si, H = d * (T + k.gls_rat);
    OGL_setcolorINDEX(colour[t], 0.4f);
    glLineWidth(2.0f);
    glBegin(GL_LINE_STRIP);
    glVertex3f(x - a, y, z - b);
    glVertex3f(x - a, y + H, z - b);
    glVertex3f(x + a, y + H, z + b);
    glVertex3f(x + a, y, z + b);
    glVertex3f(x - a, y, z - b);
    glVertex3f(x + a, y + H, z + b);
    glVertex3f(x - a, y + H, z - b);
    glVertex3f(x + a, y, z + b);
    glEnd();
    glLineWidth(1.0f);
  }
}

// Wind vectors on an 11 x 5 x 11 grid around the aircraft, a fifth of its
// size apart. The points are counted, not stepped in floats: a float step
// below the coordinates' resolution would never end the loop.
void plot_wind_grid() {
  const float S = veh[0].size_tot;
  if (!(S > 0.0f) || !std::isfinite(S)) return;
  const float step = 0.2f * S;
  OGL_setstate(0, 0, 3, 5, 8, 10);
  glBegin(GL_LINES);
  for (int i = 0; i <= 10; i++)
    for (int j = 0; j <= 4; j++)
      for (int l = 0; l <= 10; l++) {
        const float x = (float)flt[0].dob_x - S + i * step;
        const float y = (float)flt[0].dob_y - 0.4f * S + j * step;
        const float z = (float)flt[0].dob_z - S + l * step;
        float       wx = 0, wy = 0, wz = 0;
        wind.ret_wind_wrl(x, y, z, &wx, &wy, &wz);
        OGL_setcolorINDEX(45, 1.0f);
        glVertex3f(x, y, z);
        OGL_setcolorINDEX(45, 0.0f);
        glVertex3f(x + 0.2f * wx, y + 0.2f * wy, z + 0.2f * wz);
      }
  glEnd();
}

bool slung_load() { return veh[0].jett_is_slung != 0 && flt[0].m_jettison > 0.0f; }

void plot_lines_and_load() {
  const bool tow = stg.tow_waiting || stg.tow_inprog || stg.win_waiting || stg.win_inprog;
  OGL_setstate(0, 0, 3, 4, 8, 10);
  OGL_setcolorINDEX(11, 1.0f);
  glBegin(GL_LINES);
  if (tow)
    OGL_3dline(env.tow_line[0][0], env.tow_line[0][1], env.tow_line[0][2], env.tow_line[1][0], env.tow_line[1][1],
               env.tow_line[1][2]);
  if (slung_load())
    OGL_3dline(env.jet_line[0][0], env.jet_line[0][1], env.jet_line[0][2], env.jet_line[1][0], env.jet_line[1][1],
               env.jet_line[1][2]);
  glEnd();
  if (!slung_load()) return;

  OGL_setstate(0, 1, 2, 4, 8, 10);
  OGL_setcolorINDEX(44, 1.0f);
  tman.bind_ref(kScnSlotSurfaces, 0, 0);
  glPushMatrix();
  glTranslatef(env.jet_line[1][0], env.jet_line[1][1], env.jet_line[1][2]);
  const float e = 0.5f * flt[0].jett_size;
  // Corners: bit 0 x, bit 1 y, bit 2 z.
  float c[8][3];
  for (int i = 0; i < 8; i++) c[i][0] = (i & 1) ? e : -e, c[i][1] = (i & 2) ? e : -e, c[i][2] = (i & 4) ? e : -e;
  static const int face[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
  glBegin(GL_QUADS);
  for (const auto& f : face) OGL_3dquad_st(c[f[0]], c[f[1]], c[f[2]], c[f[3]], 0.0f, 0.5f, 0.25f, 1.0f);
  glEnd();
  glPopMatrix();
}

// The refuelling point of aircraft p in the local frame.
void refuel_point(int p, float out[3]) {
  const flt_struct& f = flt[p];
  const float*      v = veh[p].refuel_xyz;
  const float       a = v[0] * f.cos_phi + v[1] * f.sin_phi;
  const float       b = v[1] * f.cos_phi - v[0] * f.sin_phi;
  const float       e = b * f.sin_the + v[2] * f.cos_the;
  out[0]              = (float)f.dob_x + a * f.cos_psi - e * f.sin_psi;
  out[1]              = (float)f.dob_y + b * f.cos_the - v[2] * f.sin_the;
  out[2]              = (float)f.dob_z + a * f.sin_psi + e * f.cos_psi;
}

void plot_refuelling() {
  if (!veh[0].has_refuel || !veh[1].has_refuel) return;
  float P0[3], P1[3];
  refuel_point(0, P0);
  refuel_point(1, P1);
  const float dx = P0[0] - P1[0], dy = P0[1] - P1[1], dz = P0[2] - P1[2];
  const float d  = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(d < 250.0f)) return;
  OGL_setstate(0, 0, 2, 5, 8, 10);
  OGL_setcolorINDEX(11, 0.25f);
  glBegin(GL_LINES);
  OGL_3dline(P0[0], P0[1], P0[2], P1[0], P1[1], P1[2]);
  glEnd();
  if (!(d < 5.0f)) return;
  // Connected: the flow splits evenly over the tanks, of which the first
  // three can take it; each stops at its share of the full load.
  const int n = veh[0].num_tanks;
  if (n <= 0) return;
  const float per_tank = scene_consts().fuel_rate / (float)n * mnw.prd_FM;
  for (int i = 0; i < std::min(n, 3); i++)
    flt[0].m_fuel[i] = std::clamp(flt[0].m_fuel[i] + per_tank, 0.0f, veh[0].m_fuel_tot * veh[0].tank_rat[i]);
}

bool hoops_shown() {
  if (!veh[0].has_HOOPS_HUD) return false;
  if (ren.view_type_act == 1525) return true;
  return ren.view_type_act == kScnViewFwd && stg.avionics != 0 && tot_volt_avail(0) > 0.1f && stg.HUD_on != 0;
}

}  // namespace

void APP_3D_scenery() {
  LEAST_trace("APP_3D_scenery");  // the frame's order test hears each step of a projection
  // The local airports: one step of the sweep with this projection's camera.
  if (apt_lcl_max >= 0) find_apt_lcl(0);
  car_reset();

  // What a plug-in may replace: explosions, fires, vehicles, balloons.
  if (TolvPDoDrawingHook(8)) {
    plot_explosions();
    if (scn.fire_avail != 0 && con.sl_T_cel > 0.0f && atm.rain_set < 0.01f && stg.draw_fires != 0) plot_fires();
    plot_cars();
    if (balloons_fly()) plot_balloons();
  }
  TolvPDoDrawingHook(9);

  // Clouds and smoke, then the display aids.
  clou.cloud_plot();
  if (ren.show_path > 0) plot_flight_path_3d();
  if (ren.show_path > 3) plot_approach_boxes();
  if (scn.vis_math_level > 1) plot_wind_grid();

  // Lines the aircraft hangs on, the slung load and the tanker's hose.
  plot_lines_and_load();
  plot_refuelling();

  if (hoops_shown()) HUD_HOOPS_plot();
  if (atm.rain_rat_acf > 0.0f || atm.snow_rat_acf > 0.0f) OGL_rain();

  // Inside views: what sits within a few metres of the eye.
  if (!view_is_internal()) return;
  SCN_cockpit_pass();
}

// ---------------------------------------------------------------------------
// [SECTION] Other aircraft
// ---------------------------------------------------------------------------

namespace {

void (*s_plane_drawer)(int p, int mode) = nullptr;

void draw_plane(int p, int mode) {
  if (s_plane_drawer)
    s_plane_drawer(p, mode);
  else
    plot_plane_3D(p, mode);
}

bool weapon_visible(const wpn_struct& w) {
  return w.type != 0 && (w.free_flyer == 0 || w.action_mode == 0 || w.action_mode == 1);
}
bool weapon_on_rails(const wpn_struct& w) { return w.type != 0 && !(w.free_flyer != 0 && w.action_mode != 0); }
int  weapon_slots(int p) { return std::min((int)veh[p].wpn.size(), VEH_WATT); }
static_assert(VEH_WATT <= 32, "weapon masks hold one bit per attachment");

// Half-size of the sprite of a released body, metres.
constexpr float kBroSize = 1.5f;

}  // namespace

void plot_airplanes() {
  // 1. The user's aircraft is drawn here only in outside views; the manager
  // may leave fewer slots to the simulator (its answer is clamped to ours).
  const int first = view_is_external() ? 0 : 1;
  const int n     = std::clamp(TolvPGetNumberPlanesToHandle(stg.num_acf, 0), 0, std::clamp(stg.num_acf, 0, VEH_SLOTS));
  const int last  = n - 1;

  // Each weapon record fills a page of its own: only the slots noted as held
  // are read, once, into a mask of the visible ones and one of the aiming
  // lines on the rails.
  uint32_t shown[VEH_SLOTS] = {}, aimed[VEH_SLOTS] = {};
  for (int p = 0; p <= last; p++) {
    uint32_t held = wpn_slots_held(p);
    if (held == 0) continue;
    held &= (1u << weapon_slots(p)) - 1u;
    for (uint32_t rest = held; rest != 0; rest &= rest - 1) {
      const int         w  = std::countr_zero(rest);
      const wpn_struct& wp = veh[p].wpn[(size_t)w];
      if (wp.type == 0) continue;
      if (weapon_visible(wp)) shown[p] |= 1u << w;
      if (weapon_on_rails(wp) && (wp.type == 1 || wp.type == 2)) aimed[p] |= 1u << w;
    }
  }

  // 2. Weapons.
  for (int p = first; p <= last; p++)
    for (int w = 0; shown[p] >> w; w++)
      if (shown[p] >> w & 1u) plot_weapon(p, w);

  // 3. The aircraft: in full within 200 sizes (times the zoom), else lights.
  for (int p = first; p <= last; p++) {
    const flt_struct& f = flt[p];
    if (!xcam.SphereInView(f.dob_x, f.dob_y, f.dob_z, 100.0)) continue;
    const float dx = (float)f.dob_x - ren.view_xyz[0], dy = (float)f.dob_y - ren.view_xyz[1],
                dz = (float)f.dob_z - ren.view_xyz[2];
    const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
    const int   mode = 0.005f * dist < veh[p].size_tot * zoom.Pact_zoom ? 1 : 0;
    draw_plane(p, mode);
  }

  // 4. The user's drag chute.
  if (veh[0].chute_area > 0.0f && stg.chute_on != 0) {
    const flt_struct& f = flt[0];
    const float       y = veh[0].chute_Y, z = veh[0].chute_Z;
    const float       a = y * f.sin_phi, b = y * f.cos_phi, e = b * f.sin_the + z * f.cos_the;
    float             pt[3] = {(float)f.dob_x + a * f.cos_psi - e * f.sin_psi, (float)f.dob_y + b * f.cos_the - z * f.sin_the,
                               (float)f.dob_z + a * f.sin_psi + e * f.cos_psi};
    plot_chute(pt, stg.chute_vector_wrl, veh[0].chute_area, stg.chute_deploy_rat);
  }

  // 5. Aiming lines of guided weapons on their rails, every aircraft.
  for (int p = 0; p <= last; p++) {
    const flt_struct& f = flt[p];
    for (int w = 0; aimed[p] >> w; w++) {
      if (!(aimed[p] >> w & 1u)) continue;
      const wpn_struct& wp = veh[p].wpn[(size_t)w];
      const float L = wp.las_range;
      OGL_setstate(0, 0, 3, 5, 8, 11);
      OGL_setcolorINDEX(52, 0.5f);
      glBegin(GL_LINES);
      OGL_3dline(wp.x, wp.y, wp.z, wp.x + f.sin_psi * f.cos_the * L, wp.y + f.sin_the * L,
                 wp.z - f.cos_psi * f.cos_the * L);
      glEnd();
    }
  }

  // 6. Released bodies as sprites facing the viewer.
  bool state_set = false;
  for (const vec_bro_struct& b : vec_bro) {
    if (b.type == 0) continue;
    if (!state_set) {
      OGL_setstate(0, 1, 3, 5, 8, 11);
      OGL_setcolorINDEX(44, 1.0f);
      tman.bind_ref(kScnSlotLites, 0, 0);
      state_set = true;
    }
    glPushMatrix();
    glTranslatef(b.x, b.y, b.z);
    glRotatef(-ren.final_psi, 0, 1, 0);
    glRotatef(-ren.final_the, -1, 0, 0);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-kBroSize, -kBroSize, 0);
    glTexCoord2f(0.0f, 0.5f);
    glVertex3f(-kBroSize, kBroSize, 0);
    glTexCoord2f(0.25f, 0.5f);
    glVertex3f(kBroSize, kBroSize, 0);
    glTexCoord2f(0.25f, 0.0f);
    glVertex3f(kBroSize, -kBroSize, 0);
    glEnd();
    glPopMatrix();
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Cockpit-scale pass
// ---------------------------------------------------------------------------

namespace {

bool pilot_seat_hidden_view() {
  const int v = ren.view_type_act;
  return v == 1514 || v == 1525 || v == 1526 || v == 1542;
}

}  // namespace

void SCN_cockpit_pass() {
  // 1. What this view shows within a few metres of the eye.
  const int  v           = ren.view_type_act;
  const int  cockpit_obj = plot_OBJ7_cock();
  const bool panel_quad  = (v == kScnViewFwd || v == 1521) && can_do_3d_read() && !cockpit_obj &&
                          !view_is_perfectly_forward_cockpit();
  const bool own = !pilot_seat_hidden_view() && veh[0].plot_outer_acf[view_type()] != 0;
  if (!panel_quad && !own && !cockpit_obj) return;

  // 2. A projection of its own at the eye, the head turned.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix,
               0.1f, 200.0f, zoom.Pact_zoom);
  glRotatef(ren.cockpit_the, -1, 0, 0);
  glRotatef(ren.cockpit_psi, 0, 1, 0);

  // 3. The aircraft's own outside, the cockpit object and the weapons.
  if (own || cockpit_obj) {
    glPushMatrix();
    glTranslatef(-veh[0].pe_xyz[0], -veh[0].pe_xyz[1], -veh[0].pe_xyz[2]);
    if (own) draw_plane(0, 2);
    if (cockpit_obj)
      plot_obj(cockpit_M(), 0, veh[0].cockpit_xyz[0], veh[0].cockpit_xyz[1], veh[0].cockpit_xyz[2], 0, 0, 0,
               skyc.cockpit_lites_on_priv, 1);
    glRotatef(flt[0].phi, 0, 0, 1);
    glRotatef(flt[0].the, -1, 0, 0);
    glRotatef(flt[0].psi, 0, 1, 0);
    glTranslated(-flt[0].dob_x, -flt[0].dob_y, -flt[0].dob_z);
    if (own)
      for (int w = 0; w < weapon_slots(0); w++)
        if (weapon_visible(veh[0].wpn[(size_t)w])) plot_weapon(0, w);
    glPopMatrix();
  }

  // 4. The panel image where the flat panel would stand, turned with the head.
  if (panel_quad) {
    OGL_setstate(1, 2, 3, 5, 9, 11);
    OGL_setcolorINDEX(44, 1.0f);
    tman.bind_ref(kScnSlotPanel, 0, 15);
    tman.bind_ref(kScnSlotCockpit3D, 1, GL_MODULATE);
    // The view's edges at unit distance: OGL_viewport scales the vertical
    // ratios by the viewport's aspect, and so does the quad.
    const float w_pix  = mnw.x2_pix - mnw.x1_pix, h_pix = mnw.y2_pix - mnw.y1_pix;
    const float aspect = w_pix > 0.0f ? h_pix / w_pix : 1.0f;
    const float x[4]   = {mnw.x1_rat, mnw.x1_rat, mnw.x2_rat, mnw.x2_rat};
    const float y[4]   = {mnw.y1_rat * aspect, mnw.y2_rat * aspect, mnw.y2_rat * aspect, mnw.y1_rat * aspect};
    const float s[4] = {0, 0, 1, 1}, t[4] = {0, 1, 1, 0};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; i++) {
      if (glMultiTexCoord2fARB) {
        glMultiTexCoord2fARB(GL_TEXTURE0_ARB, s[i], t[i]);
        glMultiTexCoord2fARB(GL_TEXTURE1_ARB, s[i], t[i]);
      } else {
        glTexCoord2f(s[i], t[i]);
      }
      glVertex3f(x[i], y[i], -1.0f);
    }
    glEnd();
  }
}

// ---------------------------------------------------------------------------
// Tests only
// ---------------------------------------------------------------------------

void SCN_test_reset_statics() {
  s_sweep        = AptSweep{};
  s_plane_drawer = nullptr;
}
void SCN_test_bind_plane_drawer(void (*draw)(int p, int mode)) { s_plane_drawer = draw; }
