// hl_least_models.cpp -- the least models: the vehicle, ship and
// sea-structure models are empty, fires, weapons and chutes draw nothing,
// and the ships do not move, though their radio aids follow them. Replaced
// as each lands.
// Runs: main thread.
// Reads: env (planet, ships), con.degtorad.  Writes: vec_nav[0..5]
// (manage_ships).

#include "models/SCN_CARS.h"
#include "models/SCN_PUFFS.h"
#include "models/SCN_SHIPS.h"
#include "models/pln_plot.h"
#include "render/hl_least_render.h"

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "nav/io_apt_nav.h"

// The least models: empty until the vehicles, ships, sea structures, fires,
// weapons and chutes land. The drawing stand-ins report their calls to the
// frame's tests.
void init_a_car_geo(int) {}
void car_reset() { LEAST_trace("car_reset"); }
void plot_cars() { LEAST_trace("plot_cars"); }
void build_a_carr() {}
void build_a_frig() {}
void build_a_opla() {}
void build_a_orig() {}
void plot_fires() { LEAST_trace("plot_fires"); }

namespace {

// The carrier's aid point in its own frame (x to starboard, y up, z aft,
// metres): deck light 30, ten twenty-firsts of the way along the row of
// landing lights from (1.25, 21, 156.835) to (-26.695, 21, -58.5); 12.06 m
// to port, 21 m up and 54.29 m aft of the carrier's reference point.
constexpr float CARR_AID_X = -12.057142f;
constexpr float CARR_AID_Y = 21.0f;
constexpr float CARR_AID_Z = 54.294518f;

// The frigate's: on the centre line, 55 m aft and 7 m up.
constexpr float FRIG_AID_AFT = 55.0f;
constexpr float FRIG_AID_UP  = 7.0f;

// A glide slope of 4.00 degrees on a course c is 400000 + c.
constexpr float SHIP_GLIDE_SLOPE = 400000.0f;

// The carrier's landing course lies 8 degrees left of its heading (the
// angled deck).
constexpr float CARR_DECK_ANGLE = 8.0f;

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

}  // namespace

void manage_ships() {
  if (env.planet != 0) return;
  if (vec_nav.size() < 6) return;  // no table read on Earth yet: nothing to move

  // The carrier's aid point turned by its heading hc (the local frame has x
  // east and z south; a ship heading h moves along +x by sin h and -z by cos h).
  const float hc = env.boat_psi[0] * con.degtorad;
  const float cx = env.boat_x[0] + CARR_AID_X * std::cos(hc) - CARR_AID_Z * std::sin(hc);
  const float cy = env.boat_y[0] + CARR_AID_Y;
  const float cz = env.boat_z[0] + CARR_AID_X * std::sin(hc) + CARR_AID_Z * std::cos(hc);
  place_ship_aids(0, cx, cy, cz, (float)NAV_wrap_psi(env.boat_psi[0] - CARR_DECK_ANGLE));

  const float hf = env.boat_psi[1] * con.degtorad;
  const float fx = env.boat_x[1] - FRIG_AID_AFT * std::sin(hf);
  const float fy = env.boat_y[1] + FRIG_AID_UP;
  const float fz = env.boat_z[1] + FRIG_AID_AFT * std::cos(hf);
  place_ship_aids(3, fx, fy, fz, env.boat_psi[1]);
}
