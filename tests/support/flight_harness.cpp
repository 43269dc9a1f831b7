// flight_harness.cpp -- the harness that flies the user's aircraft frame by
// frame without a window (see flight_harness.h).

#include "support/flight_harness.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>

#include "aircraft/FUNCT.h"
#include "aircraft/INITPLN.h"
#include "core/hl_math_fun.h"
#include "core/hl_string.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/terrain_query.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/PROPEL.h"
#include "flightmodel/contact_point.h"
#include "flightmodel/quaternion.h"
#include "flightmodel/wind.h"
#include "nav/io_apt_nav.h"
#include "platform/sys_test_seams.h"
#include "scenery/hl_least_scenery.h"
#include "shell/shell_test_support.h"
#include "sim/init_flt.h"
#include "sim/integ_acf.h"
#include "sim/indications.h"
#include "sim/integ_wrl.h"
#include "sim/sim_reset.h"
#include "sim/systems.h"

namespace {

const char* DEFAULT_ACF = "Aircraft/Heavy Metal/B747-400 United/United-Air.acf";
const char* TRAINER_ACF = "Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf";

void reset_records() {
  for (int p = 0; p < FLT_SLOT_COUNT; p++) {
    clear_acf(p);
    clear_flt(p);
  }
  stg = {};
  nav = {};
  net = {};
  mnw = {};
  msc.ai_flys = 0, msc.stab_ptch_test = msc.stab_hdng_test = 0;
  // A crash of the last flight damps until a time of its clock, which the
  // new flight's starts again from 0.
  msc.crash_damp_timeout = 0.0f;
  ren.view_type_act = 1000;
  ins_emer01        = 0;
  SIM_test_reset_ai_times();
  SIM_test_reset_least();
  flat_ground_clear();
  vec_apt.clear();
  apt_hash.clear();
  apt_lcl_max     = -1;
  msc.loc_apt_wrl = 0, msc.lcl_rwy_ram = 0, msc.backwards = 0;
  std::memset(msc.apt_id_str_NOW, 0, sizeof msc.apt_id_str_NOW);
  // The flight model's run-long state.
  fms = fm_state_struct{};
  prs = propel_state_struct{};
  CONTACT_test_reset();
  WIND_test_reset();
  wind = wind_class{};
  // The weather, the world step's and the instruments' run-long state.
  atm = {};
  WORLD_test_reset();
  SIM_test_reset_indications();
  SIM_test_reset_systems();
}

}  // namespace

FlightHarness::FlightHarness(const std::string& acf) : app_(std::make_unique<AppFolder>()) {
  if (!app_->ok()) return;
  const std::string rel = acf.empty() ? TRAINER_ACF : acf;
  if (!std::filesystem::exists(app_->file(rel))) return;
  set_resource_paths(app_->path().c_str());
  app_path = app_->path();
  set_unit_factors();
  // The same draws on every run: the generator from its start, the random
  // ratios filled from it.
  SYS_test_rand_reset();
  init_randrat();
  reset_records();
  env.planet = 0;
  set_planet_specs(0);
  C_to_C((std::string(DEFAULT_ACF)).c_str(), stg.def_pln_path);
  stg.num_acf = 1;
  WIND_test_reset();
  // Flat land at sea level; the region's centre is the local origin.
  flat_ground_lay(47, -123, 0.0f, 0);
  TEXT_copy(veh[0].path, app_->file(rel));
  load_plane(0, 0);
  ok_ = true;
}

FlightHarness::~FlightHarness() {
  reset_records();
  SYS_test_rand_reset();
}

void FlightHarness::place(float agl_m, float kts, float psi_deg) {
  // The custom flight start over the region's centre, engines running: the
  // blade pitch, nose-wheel steering, engine speeds and switches are those
  // every flight start gives.
  const float ground = return_terrain_y(0.0f, 0.0f, 0);
  stg.cus_lat        = (float)(47.0 + lat_secs_os[0]);
  stg.cus_lon        = (float)(-123.0 + lon_secs_os[0]);
  stg.cus_alt_mtrs   = ground + veh[0].h_eqlbm + agl_m;
  stg.cus_psi_true   = psi_deg;
  stg.cus_v_msc      = kts * con.ktstomsc;
  stg.cus_pwr        = 0.0f;
  stg.start_running  = 1;
  init_flt_0(1200, 0);

  // On the ground it stands on its gear's attitude; the brake is off.
  flt_struct& f = flt[0];
  f.phi = 0.0f, f.psi = psi_deg;
  f.the = agl_m > 0.0f ? 0.0f : veh[0].the_eqlbm;
  init_quaternion(f.psi, f.the, f.phi, f.q);
  f.sin_psi = std::sin(f.psi * con.degtorad), f.cos_psi = std::cos(f.psi * con.degtorad);
  f.sin_the = std::sin(f.the * con.degtorad), f.cos_the = std::cos(f.the * con.degtorad);
  f.sin_phi = 0.0f, f.cos_phi = 1.0f;
  f.cos_alph = f.cos_beta = 1.0f;
  f.AV_msc = f.V_msc;
  stg.parkbrake        = 0;
  mnw.first_miss_cycle = 1;
}

void FlightHarness::throttle(float ratio) {
  for (int e = 0; e < veh[0].num_engines && e < 8; e++) set_thro(e, ratio * veh[0].throt_max_FWD);
}

least_apt_record xsea_record() {
  const float ft = 0.3048f;
  return {"XSEA", 34.0, -117.5, 0.0f, "09x", 12000.0f * ft, 150.0f * ft, 90.0f};
}

void FlightHarness::start_at_xsea(int command, int placement) {
  std::memcpy(msc.apt_id_str_NOW, "XSEA", 5);
  msc.loc_apt_wrl = 0, msc.lcl_rwy_ram = 0, msc.backwards = 0;
  read_planet_nav_from(xsea_record());
  stg.start_running = 1;
  init_flt_0(command, placement);
  mnw.first_miss_cycle = 1;
  // One frame, so that every derived value (air data, the data copies) is
  // that of the aircraft as placed.
  frame();
}

bool FlightHarness::start_at_ksbd(int command, int placement) {
  std::memcpy(msc.apt_id_str_NOW, "KSBD", 5);
  msc.loc_apt_wrl = 0, msc.lcl_rwy_ram = 0, msc.backwards = 0;
  read_planet_nav_from(least_ksbd_record());
  const std::string app = test_app_folder();
  if (app.empty()) return false;
  env.planet = 0;
  ear_path   = app + "Resources:Earth nav data:";
  if (IO_nav(0) != 1) return false;
  for (vec_nav_struct& a : vec_nav)
    a.in_reg = a.lat >= env.lat_sou && a.lat < env.lat_sou + 2 && a.lon >= env.lon_wes && a.lon < env.lon_wes + 3;
  stg.start_running = 1;
  init_flt_0(command, placement);
  mnw.first_miss_cycle = 1;
  frame();
  return true;
}

void FlightHarness::frame() {
  const float t0 = mnw.totl_time;
  mnw.top_win    = 0;
  mnw.paused     = 0;
  mnw.prd_FM     = frame_s;
  // The in-flight world step advances the clock by the frame; the pulse
  // flags are those of the frames in which their period passes.
  const float t1 = t0 + frame_s;
  auto crossed   = [&](float period) { return (int)std::floor(t1 / period) != (int)std::floor(t0 / period); };
  mnw.puff01     = crossed(10.0f);
  mnw.puff02     = crossed(5.0f);
  mnw.puff05     = crossed(2.0f);
  mnw.puff1      = crossed(1.0f);
  mnw.puff2      = crossed(0.5f);
  mnw.puff5      = crossed(0.2f);
  mnw.puff10     = crossed(0.1f);
  mnw.puff20     = crossed(0.05f);
  mnw.puff40     = crossed(0.025f);
  WORLD_math_all_cases();
  if (!mnw.replay_mode) WORLD_math_in_flight();
  for (int i = FLT_SLOT_COUNT - 1; i >= 0; i--)
    if (i == 0 || flt[i].update_type) PLANE_math_in_flight(i);
  mnw.first_miss_cycle = 0;
}

void FlightHarness::run(float seconds) {
  const int n = (int)std::lround(seconds / frame_s);
  for (int i = 0; i < n; i++) frame();
}

bool flt0_all_finite(std::string* what) {
  // The record's floats: walk its plain part float by float, then the
  // element vectors.
  auto check = [&](const void* base, size_t bytes, const char* name) {
    const unsigned char* b = (const unsigned char*)base;
    for (size_t o = 0; o + sizeof(float) <= bytes; o += sizeof(float)) {
      float   x;
      int32_t i;
      std::memcpy(&x, b + o, sizeof x);
      std::memcpy(&i, b + o, sizeof i);
      // The int fields share the walk: a small negative int (-1 as "none")
      // has every exponent bit set, so those are let through. NaN and
      // infinity from arithmetic lie far below them as ints.
      if (!std::isfinite(x) && !(i < 0 && i >= -1000000)) {
        if (what) *what = std::string(name) + " offset " + std::to_string(o);
        return false;
      }
    }
    return true;
  };
  const flt_struct&      f  = flt[0];
  const flt_data_struct* d  = &f;
  const size_t           d0 = offsetof(flt_data_struct, dob_x), d1 = offsetof(flt_data_struct, dob_ele) + sizeof(double);
  if (!check(d, d0, "flt")) return false;
  if (!check((const char*)d + d1, sizeof(flt_data_struct) - d1, "flt after the doubles")) return false;
  for (double x : {f.dob_x, f.dob_y, f.dob_z, f.dob_lat, f.dob_lon, f.dob_ele})
    if (!std::isfinite(x)) {
      if (what) *what = "a position double";
      return false;
    }
  for (const flt_engn_struct& e : f.engn)
    if (!check(&e, sizeof e, "engn")) return false;
  for (const flt_wing_struct& w : f.wing)
    if (!check(&w, sizeof w, "wing")) return false;
  for (const flt_gear_struct& g : f.gear)
    if (!check(&g, sizeof g, "gear")) return false;
  return true;
}
