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
void plot_fires() { LEAST_trace("plot_fires"); }

void aircraft_puffs(int) {}
