// SCN_SHIPS.cpp -- the ships at sea: the carrier and the frigate steam, turn
// away from land and from the region's edges and rock in the waves; their
// radio aids follow them; decks carry the user's aircraft, catch its hook and
// hold it on the catapult; wakes trail behind the ships and the aircraft on
// water.
// Runs: main thread, once per terrain pass (manage_ships); the motion and the
// wakes' ageing once per application frame.
// Reads: env, mnw, atm, ren.view_xyz, stg, flt[0], xcam, con.  Writes:
// env.boat_*, env.over_carr/over_frig/over_obs_this/obj_y_top/surf_tex,
// stg (wired, trap_accel, cat_waiting, parkbrake, cat_inprog), atc.carr_dxyz,
// scn (wakes), vec_nav[0..5].
//
// [SECTION] Motion
// [SECTION] Radio aids
// [SECTION] Decks
// [SECTION] Wakes
// [SECTION] The per-pass driver

#include "models/SCN_SHIPS.h"

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/terrain_query.h"
#include "nav/io_apt_nav.h"
#include "render/HLCamera.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

// ---------------------------------------------------------------------------
// [SECTION] Motion
// ---------------------------------------------------------------------------

// Per ship: cruise speed (m/s); wave angular frequency (rad/s); pitch and
// roll amplitude per metre of wave height (degrees/m); the terrain-query
// slot of its water height and of its four look-ahead wet tests. A carrier
// of 300 m pitches and rolls slowly and little; a frigate of 180 m answers
// the same sea quicker and further.
struct ShipKind {
  float speed, omega, k_the, k_phi;
  int   y_slot, wet_e, wet_w, wet_n, wet_s;
};
constexpr ShipKind kShips[2] = {
    {SHIP_CARR_SPEED, 0.7f, 0.5f, 1.5f, 11, 19, 21, 15, 17},
    {SHIP_FRIG_SPEED, 1.5f, 1.5f, 3.0f, 12, 20, 22, 16, 18},
};
// A ship this near the region's edge (m) stands still until the region
// loader places it again.
constexpr float FREEZE_MARGIN = 2500.0f;
// A ship in this band along an edge (m) turns away from it.
constexpr float EDGE_BAND = 6000.0f;
// How far ahead on each side (m) the water is tested.
constexpr float LOOK_AHEAD = 3000.0f;
// Turn rate when blocked, degrees per second per m/s of speed.
constexpr float TURN_PER_SPEED = 0.2f;

// The motion step is taken once per application frame.
bool  s_moved     = false;
float s_move_time = 0.0f;

bool in_inner_region(float x, float z) {
  return x >= env.reg_x1_mtr + FREEZE_MARGIN && x <= env.reg_x2_mtr - FREEZE_MARGIN &&
         z >= env.reg_z1_mtr + FREEZE_MARGIN && z <= env.reg_z2_mtr - FREEZE_MARGIN;
}

// A ship or structure of the loaded region: its deck is ground.
bool in_region(int i) {
  return env.boat_x[i] >= env.reg_x1_mtr && env.boat_x[i] <= env.reg_x2_mtr && env.boat_z[i] >= env.reg_z1_mtr &&
         env.boat_z[i] <= env.reg_z2_mtr;
}

// One step of ship i: along its heading (not in a replay), turning clockwise
// while it heads into a blocked side; then its height and waves.
void move_ship(int i) {
  const ShipKind& k = kShips[i];
  float&          x = env.boat_x[i];
  float&          z = env.boat_z[i];
  if (!in_inner_region(x, z)) return;

  if (!mnw.replay_mode) {
    const float dt  = mnw.prd_FM;
    const float psr = env.boat_psi[i] * con.degtorad;
    x += k.speed * std::sin(psr) * dt;
    z -= k.speed * std::cos(psr) * dt;
    // The wet test only where the edge has not already blocked that side.
    const bool east  = x > env.reg_x2_mtr - EDGE_BAND || !terrain_is_wet(x + LOOK_AHEAD, z, k.wet_e);
    const bool west  = x < env.reg_x1_mtr + EDGE_BAND || !terrain_is_wet(x - LOOK_AHEAD, z, k.wet_w);
    const bool north = z < env.reg_z1_mtr + EDGE_BAND || !terrain_is_wet(x, z - LOOK_AHEAD, k.wet_n);
    const bool south = z > env.reg_z2_mtr - EDGE_BAND || !terrain_is_wet(x, z + LOOK_AHEAD, k.wet_s);
    const float psi  = env.boat_psi[i];
    const bool into  = (west && psi >= 180.0f && psi <= 360.0f) ||
                      (north && ((psi >= 270.0f && psi <= 360.0f) || (psi >= 0.0f && psi <= 90.0f))) ||
                      (east && psi >= 0.0f && psi <= 180.0f) || (south && psi >= 90.0f && psi <= 270.0f);
    env.boat_vpsi[i] = into ? TURN_PER_SPEED * k.speed : 0.0f;
    env.boat_psi[i]  = fltwrap(psi + env.boat_vpsi[i] * dt, 0.0f, 360.0f);
  }

  // Height and waves, also in a replay.
  env.boat_y[i]    = return_terrain_y(x, z, k.y_slot);
  const float t    = mnw.totl_time;
  const float h    = atm.wave_height;
  const float s    = std::sin(k.omega * t);
  const float c    = std::cos(k.omega * t);
  env.boat_the[i]  = h * k.k_the * s;
  env.boat_vthe[i] = h * k.k_the * k.omega * c;
  env.boat_phi[i]  = h * k.k_phi * s;
  env.boat_vphi[i] = h * k.k_phi * k.omega * c;
}

// ---------------------------------------------------------------------------
// [SECTION] Radio aids
// ---------------------------------------------------------------------------

// The frigate's aid point: over its helicopter deck, 55 m aft and 7 m up.
constexpr float FRIG_AID_AFT = 55.0f;
constexpr float FRIG_AID_UP  = 7.0f;
// A glide slope of 4.00 degrees on a course c is 400000 + c.
constexpr float SHIP_GLIDE_SLOPE = 400000.0f;
// The carrier's landing course lies 8 degrees left of its heading (the
// angled deck).
constexpr float CARR_DECK_ANGLE = 8.0f;
// The carrier's aid point: deck light 30, on the angled deck's centre line.
constexpr int CARR_AID_LIGHT = 30;
// The air-traffic controller's eye over the carrier's reference point (m).
constexpr float CARR_ATC_UP = 17.0f;

// One ship's three aids at a local point, their courses given.
void place_ship_aids(int first, float x, float y, float z, float loc_psi) {
  double lat, lon, ele;
  xdob_latlonel_with_xyz(&lat, &lon, &ele, x, y, z);
  for (int i = first; i < first + 3; ++i) {
    vec_nav_struct& n = vec_nav[(size_t)i];
    n.in_reg          = 1;
    n.lat             = (float)lat;
    n.lon             = (float)lon;
    n.ele_mtrs        = (float)ele;
  }
  vec_nav[(size_t)first].psi_true     = loc_psi;                     // localizer
  vec_nav[(size_t)first + 1].psi_true = loc_psi + SHIP_GLIDE_SLOPE;  // glide slope
  vec_nav[(size_t)first + 2].psi_true = 0.0f;                        // DME: no bias
}

void place_aids() {
  if (vec_nav.size() < 6) return;  // no table read on Earth yet: nothing to move
  // The carrier's aid point turned by its heading hc (the local frame has x
  // east and z south; a ship heading h moves along +x by sin h and -z by cos h).
  const float* l  = carr_lxyz[CARR_AID_LIGHT];
  const float  hc = env.boat_psi[SHIP_CARR] * con.degtorad;
  const float  cx = env.boat_x[SHIP_CARR] + l[0] * std::cos(hc) - l[2] * std::sin(hc);
  const float  cy = env.boat_y[SHIP_CARR] + l[1];
  const float  cz = env.boat_z[SHIP_CARR] + l[0] * std::sin(hc) + l[2] * std::cos(hc);
  place_ship_aids(0, cx, cy, cz, fltwrap(env.boat_psi[SHIP_CARR] - CARR_DECK_ANGLE, 0.0f, 360.0f));

  const float hf = env.boat_psi[SHIP_FRIG] * con.degtorad;
  const float fx = env.boat_x[SHIP_FRIG] - FRIG_AID_AFT * std::sin(hf);
  const float fy = env.boat_y[SHIP_FRIG] + FRIG_AID_UP;
  const float fz = env.boat_z[SHIP_FRIG] + FRIG_AID_AFT * std::cos(hf);
  place_ship_aids(3, fx, fy, fz, env.boat_psi[SHIP_FRIG]);
}

// ---------------------------------------------------------------------------
// [SECTION] Decks
// ---------------------------------------------------------------------------

// Outlines, (x, z) in the ship frame (x to starboard, z aft), clockwise seen
// from above: the deck edge stations of the carrier's model.
constexpr float kCarrMain[6][2]  = {{-19, 160}, {-19, -56}, {-15, -154}, {15, -154}, {20, -62}, {20, 154}};
constexpr float kCarrPort[4][2]  = {{-19, 112}, {-35, 80}, {-35, -51}, {-19, -56}};
constexpr float kCarrStbd[4][2]  = {{20, -62}, {36, -39}, {36, 98}, {19, 98}};
constexpr float kCarrWires[4][2] = {{-16, 136}, {-23, 80}, {5, 76}, {13, 131}};
constexpr float kCarrCat[4][2]   = {{-16.5f, -51}, {-16.5f, -59}, {-8.5f, -59}, {-8.5f, -51}};
constexpr float kFrigHeli[4][2]  = {{-15, 70}, {-15, 40}, {15, 40}, {15, 70}};

// A wire holds an aircraft closing on the deck faster than this (m/s) ...
constexpr float WIRE_CATCH_SPEED = 10.0f;
// ... and lets it go when it rolls back at more than this.
constexpr float WIRE_RELEASE_SPEED = -2.0f;
// The arrested aircraft stops within 100 m of the deck: v^2 / (2 * 100).
constexpr float WIRE_RUN_MTRS = 100.0f;
// The catapult takes an aircraft closing slower than this (m/s).
constexpr float CAT_HOOKUP_SPEED = 20.0f;

// (px, pz) relative to the ship, inside the n-cornered outline turned by psi
// (degrees): every edge holds it by inside_cw_reg's rule (on an edge counts,
// an edge of zero length fails).
template <int N>
bool inside_outline(const float (&c)[N][2], float psi_deg, float px, float pz) {
  const float r = psi_deg * con.degtorad;
  const float s = std::sin(r), co = std::cos(r);
  for (int k = 0; k < N; ++k) {
    const float* a  = c[k];
    const float* b  = c[(k + 1) % N];
    const float  ax = a[0] * co - a[1] * s, az = a[0] * s + a[1] * co;
    const float  bx = b[0] * co - b[1] * s, bz = b[0] * s + b[1] * co;
    if (!inside_cw_reg(ax, az, bx, bz, px, pz)) return false;
  }
  return true;
}

// The helideck of a sea structure: the rectangle x0..x1, z0..z1 around its
// position, its top dy above it.
struct Helideck {
  float x0, x1, z0, z1, dy;
};
constexpr Helideck kOplaHeli = {-12, 12, 53, 77, 60};
constexpr Helideck kOrigHeli = {-14, 14, 76, 104, 97};

void helideck_test(const Helideck& h, float x, float y, float z) {
  const float px = (float)(flt[0].dob_x - x), pz = (float)(flt[0].dob_z - z);
  // The upper corners in the order (-x, +z), (-x, -z), (+x, -z), (+x, +z).
  const float c[4][2] = {{h.x0, h.z1}, {h.x0, h.z0}, {h.x1, h.z0}, {h.x1, h.z1}};
  for (int k = 0; k < 4; ++k)
    if (!inside_cw_reg(c[k][0], c[k][1], c[(k + 1) % 4][0], c[(k + 1) % 4][1], px, pz)) return;
  env.over_obs_this = 1;
  env.obj_y_top     = y + h.dy;
  env.surf_tex      = SHIP_DECK_SURFACE;
}

}  // namespace

void carr_deck_test(float x, float z) {
  const float psi = env.boat_psi[SHIP_CARR];
  const float px = (float)(flt[0].dob_x - x), pz = (float)(flt[0].dob_z - z);
  const flt_struct& f = flt[0];

  // The deck: the main deck, then the sponsons.
  if (inside_outline(kCarrMain, psi, px, pz) || inside_outline(kCarrPort, psi, px, pz) ||
      inside_outline(kCarrStbd, psi, px, pz)) {
    env.over_carr = 1;
    env.surf_tex  = SHIP_DECK_SURFACE;
  }

  // Catching a wire: hook down, rolling, closing fast, in the wire zone.
  const float closing = f.V_msc - SHIP_CARR_SPEED;
  if (stg.arrest_gear && f.onground_any && !stg.wired && std::fabs(f.beta) < 90.0f && closing > WIRE_CATCH_SPEED &&
      inside_outline(kCarrWires, psi, px, pz)) {
    stg.wired      = 1;
    stg.trap_accel = closing * closing / (2.0f * WIRE_RUN_MTRS);
  }
  // Rolling back against the deck lets the wire go.
  if (stg.wired && closing < WIRE_RELEASE_SPEED) stg.wired = 0;

  // Standing on the catapult: brake set until the pilot lets it off.
  if (f.onground_all && !stg.wired && !stg.cat_inprog && closing < CAT_HOOKUP_SPEED && !stg.cat_waiting &&
      inside_outline(kCarrCat, psi, px, pz)) {
    stg.parkbrake   = 1.0f;
    stg.cat_waiting = 1;
  }
}

void frig_deck_test(float x, float z) {
  const float px = (float)(flt[0].dob_x - x), pz = (float)(flt[0].dob_z - z);
  if (inside_outline(kFrigHeli, env.boat_psi[SHIP_FRIG], px, pz)) {
    env.over_frig = 1;
    env.surf_tex  = SHIP_DECK_SURFACE;
  }
}

void opla_deck_test(float x, float y, float z) { helideck_test(kOplaHeli, x, y, z); }
void orig_deck_test(float x, float y, float z) { helideck_test(kOrigHeli, x, y, z); }

// ---------------------------------------------------------------------------
// [SECTION] Wakes
// ---------------------------------------------------------------------------

namespace {

// Per wake slot: sample spacing L (m), edge and centre ribbon half-widths.
struct WakeKind {
  float L, We, Wc;
};
constexpr WakeKind kWakeCarr = {75.0f, 30.0f, 40.0f};
constexpr WakeKind kWakeFrig = {50.0f, 20.0f, 25.0f};
constexpr WakeKind kWakeUser = {4.0f, 2.0f, 3.0f};
// The edge lines start 0.3 L off the track and drift at a quarter of the
// speed, crossing the track after 1.2 L / speed and spreading beyond it.
constexpr float WAKE_EDGE_START = 0.3f;
constexpr float WAKE_DRIFT      = 0.25f;
// The wake texture's slot, and its culling sphere (nautical miles).
constexpr int   WAKE_TEX_SLOT = 321;
constexpr float WAKE_CULL_NM  = 3.0f;

// The wake step (points taken, ageing) once per application frame per slot.
bool  s_wake_stepped[SCN_WAKE_SHIPS] = {};
float s_wake_time[SCN_WAKE_SHIPS]    = {};

bool frame_moved_on(bool& ran, float& last) {
  if (ran && !(mnw.real_time > last + 0.0001f)) return false;
  ran  = true;
  last = mnw.real_time;
  return true;
}

const WakeKind* wake_kind(int slot) {
  return slot == SHIP_CARR ? &kWakeCarr : slot == SHIP_FRIG ? &kWakeFrig : slot == WAKE_USER ? &kWakeUser : nullptr;
}

// The wake's points, once per application frame: a new point each spacing
// travelled, the old ones drifting and ageing. Draws nothing.
void step_wake(const WakeKind* kind, int slot, float x, float z, float speed, float heading) {
  const float L = kind->L;
  auto& cp      = scn.cp[slot];
  auto& connect = scn.connect[slot];
  int&  e_base  = scn.e_base[slot];
  if (e_base < 0 || e_base >= SCN_WAKE_PTS) e_base = 0;
  const float dx   = x - scn.xlast[slot], dz = z - scn.zlast[slot];
  const float dist = std::sqrt(dx * dx + dz * dz);
  // A jump (placement on new water) cuts the old trail.
  if (dist > 10.0f * L)
    for (int j = 0; j < SCN_WAKE_PTS; ++j) connect[j] = 0;

  if (frame_moved_on(s_wake_stepped[slot], s_wake_time[slot])) {
    // The aircraft leaves a wake only rolling on water.
    const bool on_water = slot != WAKE_USER || (flt[0].onground_any && wheels_are_wet());
    if (on_water && dist > L) {
      const float r = heading * con.degtorad, c = std::cos(r), sn = std::sin(r);
      const float hw = WAKE_EDGE_START * L, s = WAKE_DRIFT * speed;
      scn.xlast[slot] = x;
      scn.zlast[slot] = z;
      e_base          = (e_base + 1) % SCN_WAKE_PTS;
      float(&p)[3][7] = cp[e_base];
      const float pos[3][2] = {{x + hw * c, z + hw * sn}, {x, z}, {x - hw * c, z - hw * sn}};
      const float vel[3][2] = {{-s * c, -s * sn}, {0.0f, 0.0f}, {s * c, s * sn}};
      for (int k = 0; k < 3; ++k) {
        const float w = k == 1 ? kind->Wc : kind->We;
        p[k][0] = pos[k][0], p[k][1] = pos[k][1];
        p[k][2] = vel[k][0], p[k][3] = vel[k][1];
        p[k][4] = w * sn, p[k][5] = w * c;
        p[k][6] = 0.0f;
      }
      connect[e_base] = 1;
    }
    // Off the water the segment to the next water point is never drawn.
    if (!on_water) connect[e_base] = 0;
    if (!mnw.paused)
      for (int j = 0; j < SCN_WAKE_PTS; ++j)
        for (int k = 0; k < 3; ++k) {
          cp[j][k][0] += cp[j][k][2] * mnw.prd_FM;
          cp[j][k][1] += cp[j][k][3] * mnw.prd_FM;
          cp[j][k][6] += mnw.prd_FM;
        }
  }
}

}  // namespace

void plot_wake(int slot, float x, float y, float z, float speed, float heading) {
  const WakeKind* kind = wake_kind(slot);
  if (!kind) return;
  const float L = kind->L;
  if (!(speed >= 1.0f)) speed = 1.0f;
  if (!std::isfinite(speed)) speed = 1.0f;
  step_wake(kind, slot, x, z, speed, heading);
  auto& cp      = scn.cp[slot];
  auto& connect = scn.connect[slot];
  int&  e_base  = scn.e_base[slot];

  OGL_setstate(0, 1, 3, 5, 8, 11);
  OGL_setcolorINDEX(44, 1.0f);
  OGL_poly_offset(1);

  const float T = SCN_WAKE_PTS * L / speed;
  tman.bind_ref(WAKE_TEX_SLOT, 0, 0);
  glBegin(GL_QUADS);
  if (!xcam.SphereInView(x, y, z, WAKE_CULL_NM * con.nmtomtrs)) {
    glEnd();
    OGL_poly_offset(0);
    return;
  }
  // Centre ribbon on the image's left half, the edges on its right half
  // with s = 1 on the side that starts towards the track.
  const float cols[3][2] = {{1.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 1.0f}};
  for (int k = 0; k < 3; ++k) {
    const float sa = cols[k][0], sb = cols[k][1];
    for (int j = 0; j < SCN_WAKE_PTS; ++j) {
      if (j == e_base || !connect[j]) continue;
      const int    n  = (j + 1) % SCN_WAKE_PTS;
      const float* pj = cp[j][k];
      const float* pn = cp[n][k];
      float        a  = 1.0f - std::sqrt(std::fmax(pj[6], 0.0f) / T);
      a               = std::isfinite(a) ? std::fmin(std::fmax(a, 0.0f), 1.0f) : 0.0f;
      OGL_setcolorINDEX(0, a);
      glTexCoord2f(sa, 0.0f);
      glVertex3f(pj[0] - pj[5], y, pj[1] - pj[4]);
      glTexCoord2f(sa, 1.0f);
      glVertex3f(pn[0] - pn[5], y, pn[1] - pn[4]);
      glTexCoord2f(sb, 1.0f);
      glVertex3f(pn[0] + pn[5], y, pn[1] + pn[4]);
      glTexCoord2f(sb, 0.0f);
      glVertex3f(pj[0] + pj[5], y, pj[1] + pj[4]);
    }
  }
  glEnd();
  OGL_poly_offset(0);
}

// ---------------------------------------------------------------------------
// [SECTION] The per-pass driver
// ---------------------------------------------------------------------------

namespace {

// Each ship and structure is drawn when this sphere (m) around it is in view.
constexpr float SHIP_SPHERE = 500.0f;

// The ship's transform: its position, then heading, pitch and roll.
void push_ship(int i) {
  glPushMatrix();
  glTranslatef(env.boat_x[i], env.boat_y[i], env.boat_z[i]);
  glRotatef(-env.boat_psi[i], 0.0f, 1.0f, 0.0f);
  glRotatef(-env.boat_the[i], -1.0f, 0.0f, 0.0f);
  glRotatef(-env.boat_phi[i], 0.0f, 0.0f, 1.0f);
}

bool in_view(int i) { return xcam.SphereInView(env.boat_x[i], env.boat_y[i], env.boat_z[i], SHIP_SPHERE); }

void ships_pass(bool draw);

}  // namespace

void manage_ships() {
  // No ships on Mars.
  if (env.planet != 0) return;
  // The ships and wakes draw with fog; the map's pass has none and gets it
  // back as it was.
  const bool fog_was_on = glIsEnabled(GL_FOG) != GL_FALSE;
  ships_pass(true);
  if (!fog_was_on) glDisable(GL_FOG);
}

void manage_ships_undrawn() {
  if (env.planet != 0) return;
  ships_pass(false);
}

namespace {

// One call of the pass; 'draw' false leaves out every GL call (the models,
// the lights and the wakes' quads) and keeps the rest.
void ships_pass(bool draw) {

  // The ships move while flying and not paused, once per application frame
  // however many projections draw it.
  if (mnw.top_win == 0 && !mnw.paused && frame_moved_on(s_moved, s_move_time)) {
    move_ship(SHIP_CARR);
    move_ship(SHIP_FRIG);
  }

  // The controller's view of the carrier, also paused.
  atc.carr_dxyz[0] = ren.view_xyz[0] - env.boat_x[SHIP_CARR];
  atc.carr_dxyz[1] = ren.view_xyz[1] - (env.boat_y[SHIP_CARR] + CARR_ATC_UP);
  atc.carr_dxyz[2] = ren.view_xyz[2] - env.boat_z[SHIP_CARR];

  // The radio aids go with their ships.
  place_aids();

  // The wakes: drawn, or only stepped.
  auto wake = [draw](int slot, float x, float y, float z, float speed, float heading) {
    if (draw) {
      plot_wake(slot, x, y, z, speed, heading);
    } else if (const WakeKind* kind = wake_kind(slot)) {
      step_wake(kind, slot, x, z, std::isfinite(speed) && speed >= 1.0f ? speed : 1.0f, heading);
    }
  };

  // The user's own wake, on water.
  const flt_struct& f = flt[0];
  wake(WAKE_USER, (float)f.dob_x, f.terrain_y_cg, (float)f.dob_z, f.V_msc > 1.0f ? f.V_msc : 1.0f, f.h_path);

  if (!stg.draw_boats) return;

  // Decks are ground for every ship of the region, seen or not; drawn are
  // only those in view.
  const float* bx = env.boat_x;
  const float* by = env.boat_y;
  const float* bz = env.boat_z;
  if (in_region(SHIP_CARR)) {
    carr_deck_test(bx[SHIP_CARR], bz[SHIP_CARR]);
    if (draw && in_view(SHIP_CARR)) {
      push_ship(SHIP_CARR);
      draw_a_carr(bx[SHIP_CARR], bz[SHIP_CARR]);
      glPopMatrix();
    }
    // A launch ends when the aircraft leaves the deck.
    if (!env.over_carr && stg.cat_inprog) stg.cat_inprog = 0;
  }
  if (in_region(SHIP_FRIG)) {
    frig_deck_test(bx[SHIP_FRIG], bz[SHIP_FRIG]);
    if (draw && in_view(SHIP_FRIG)) {
      push_ship(SHIP_FRIG);
      draw_a_frig(bx[SHIP_FRIG], bz[SHIP_FRIG]);
      glPopMatrix();
    }
  }
  for (int i : {SHIP_OPLA, SHIP_ORIG}) {
    if (!in_region(i)) continue;
    if (i == SHIP_OPLA) opla_deck_test(bx[i], by[i], bz[i]);
    else orig_deck_test(bx[i], by[i], bz[i]);
    if (!draw || !in_view(i)) continue;
    glPushMatrix();
    glTranslatef(bx[i], by[i], bz[i]);
    if (i == SHIP_OPLA) draw_a_opla(bx[i], by[i], bz[i]);
    else draw_a_orig(bx[i], by[i], bz[i]);
    glPopMatrix();
  }

  // The ships' wakes, seen or not.
  wake(SHIP_CARR, bx[SHIP_CARR], by[SHIP_CARR], bz[SHIP_CARR], SHIP_CARR_SPEED, env.boat_psi[SHIP_CARR]);
  wake(SHIP_FRIG, bx[SHIP_FRIG], by[SHIP_FRIG], bz[SHIP_FRIG], SHIP_FRIG_SPEED, env.boat_psi[SHIP_FRIG]);
}

}  // namespace

void SHIPS_test_reset_statics() {
  s_moved     = false;
  s_move_time = 0.0f;
  for (int i = 0; i < SCN_WAKE_SHIPS; ++i) {
    s_wake_stepped[i] = false;
    s_wake_time[i]    = 0.0f;
  }
}
