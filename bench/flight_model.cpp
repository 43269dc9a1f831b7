// The flight model's per-element and per-sub-step cost.
//   ElementForce  one element of a lifting surface at 60 m/s, 4 degrees:
//                 four airfoil tables of distinct names, Reynolds and span
//                 blending, the finite-wing corrections
//   SubStep       one whole sub-step of an aircraft of 10 surfaces of 10
//                 elements each, ailerons, flaps and elevators deflected,
//                 one propeller washing the wing
//   DoAProp       one propeller of two blades, 10 radial elements, at
//                 250 rad/s in flight at 60 m/s: four stations an element
//   TrainerCruise one frame of the project's light trainer (read from the
//                 app folder and built up) in cruise at 8,000 ft:
//                 update_with_fullsim2(0), its two set_vel_flight half-steps
//                 of 1/120 s; 7 runs of 10,000 frames (the median is the
//                 figure), each run from the same state
//   TrainerWings, TrainerPropeller
//                 the two largest parts of one of those half-steps on the
//                 same state: every wing element (24 on the trainer, with
//                 their airfoil tables), and the propeller's blade stations
//                 (5 elements at 4 stations); the rest of the half-step is
//                 the engine, bodies, contact, downwash and integration.
//                 For the split within them, run perf on TrainerCruise;
//                 where the machine gives no hardware counters (a shared
//                 virtual machine), count instructions instead, which the
//                 load does not move:
//                   valgrind --tool=callgrind --toggle-collect='update_with_fullsim2*'
//                     bench_all --benchmark_filter=TrainerCruise
//                 (70,300 frames: the 300 of the set-up and the 7 runs).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_app_dir.h"
#include "aircraft/INITPLN.h"
#include "aircraft/IO_AFL.h"
#include "core/hl_math_fun.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_veh.h"
#include "flightmodel/FLTCALC.h"
#include "flightmodel/PROPEL.h"
#include "nav/hl_least_nav.h"
#include "nav/io_apt_nav.h"
#include "scenery/hl_least_scenery.h"
#include "sim/init_flt.h"
#include "sim/integ_acf.h"
#include "sim/integ_wrl.h"

namespace {

void surface(int w, float semilen, float chord, float x, float y, float z, float dihed) {
  veh_wing_struct& wg = veh[0].wing[w];
  veh_part_struct& pt = veh[0].part[w];
  pt.part_eq          = 1;
  pt.part_x           = x;
  pt.part_y           = y;
  pt.part_z           = z;
  wg.lat_sign         = w % 2 == 0 ? -1.0f : 1.0f;
  wg.is_left          = w % 2 == 0;
  wg.els              = 10;
  wg.semilen_SEG      = semilen;
  wg.element_len      = semilen / 10;
  wg.Croot            = chord;
  wg.Ctip             = chord * 0.6f;
  for (int el = 0; el < 10; el++) {
    wg.mac[el]  = chord * (1 - 0.4f * (el + 0.5f) / 10);
    wg.el_s[el] = wg.mac[el] * wg.element_len;
  }
  wg.AR = 8, wg.e = 0.85f, wg.al_D_al0 = 0.9f, wg.cl_D_cl0 = 0.93f, wg.cm_D_cm0 = 0.8f;
  wg.alpha_max = 16, wg.slat_effect = 1, wg.spec_wash = 0.5f, wg.delta_fac = 0.1f;
  wg.dihednow         = dihed;
  flt_wing_struct& fw = flt[0].wing[w];
  fw.sin_act_dihed    = sinf(dihed * con.degtorad);
  fw.cos_act_dihed    = cosf(dihed * con.degtorad);
  fw.cos_act_sweep    = 1;
  afl_struct& a       = veh[0].afl[w];
  for (int rt = 0; rt < 2; rt++) {
    a.t_rat[rt]    = 0.12f;
    a.mach_div[rt] = 0.78f;
    for (int re = 0; re < 2; re++) {
      a.re_num[rt][re] = re ? 9 : 3;
      a.clM[rt][re]    = 0.1f + 0.005f * re;
      a.clB[rt][re]    = 0.2f;
      for (int i = 0; i < AFL_ROWS; i++) {
        const float al  = AFL_alpha(i);
        a.cl[rt][re][i] = 1.2f * sinf(2 * al * con.degtorad) + 0.2f;
        a.cd[rt][re][i] = 0.008f + 1.2f * sqrtf(1 - cosf(al * con.degtorad)) * 0.7f;
        a.cm[rt][re][i] = -0.05f;
      }
    }
  }
  TEXT_copy(wg.Rafl0, "root-lo");
  TEXT_copy(wg.Rafl1, "root-hi");
  TEXT_copy(wg.Tafl0, "tip-lo");
  TEXT_copy(wg.Tafl1, "tip-hi");
  for (int el = 0; el < 10; el++) {
    wg.ail1[el] = el >= 7 && w < 12;
    wg.fla1[el] = el < 5 && w < 12;
    wg.elv1[el] = w == 16 || w == 17;
    wg.rud1[el] = w == 18;
  }
  wg.ail1_elR = 7, wg.ail1_elT = 10, wg.fla1_elT = 5, wg.elv1_elT = 10, wg.rud1_elT = 10;
  fw.ail1_def = 5, fw.fla1_def = 10, fw.elv1_def = -3, fw.rud1_def = 2;
}

void build_aircraft() {
  static bool built = false;
  if (built) return;
  built = true;
  set_unit_factors();
  clear_acf(0);
  clear_flt(0);
  clear_flt(1);
  con.lcl_r_met = 1.1f, con.lcl_a = 335, con.planet_mu_air = 1.75e-5f, con.lcl_g = 9.8f, con.lcl_sig = 0.9f;
  con.planet_rad = 6378145;
  mnw.prd_FM     = 0.01f;
  veh_struct& v  = veh[0];
  // Ten surfaces: two wing panels a side, stabilisers, two fins, two misc wings.
  surface(8, 4, 2, 0, 0, 0, 3);
  surface(9, 4, 2, 0, 0, 0, 3);
  surface(10, 3, 1.2f, -4, 0.2f, 0.3f, 3);
  surface(11, 3, 1.2f, 4, 0.2f, 0.3f, 3);
  surface(16, 2, 1, 0, 0.3f, 6, 0);
  surface(17, 2, 1, 0, 0.3f, 6, 0);
  surface(18, 1.8f, 1.2f, 0, 0.3f, 6, 90);
  surface(19, 1.8f, 1.2f, 0, 0.3f, 6.2f, 90);
  surface(20, 1, 0.5f, -1, -0.5f, -2, -10);
  surface(21, 1, 0.5f, 1, -0.5f, -2, -10);
  v.ail1_cratR = v.ail1_cratT = 0.25f;
  v.fla1_cratR = v.fla1_cratT = 0.3f;
  v.elv1_cratR = v.elv1_cratT = 0.35f;
  v.rud1_cratR = v.rud1_cratT = 0.3f;
  v.flap_detents = 2, v.fla1_dn[2] = 40, v.fla1_cl = 1, v.fla1_cd = 0.08f, v.fla1_cm = -0.1f;
  v.num_engines = v.num_thrustpoints = 1;
  v.engn[0].prop_type = 1, v.engn[0].prop_dir = 1;
  v.wing[0].semilen_SEG = 1.2f;
  v.m_empty = 1100, v.Jxx_unitmass = 2, v.Jyy_unitmass = 3, v.Jzz_unitmass = 1.5f;
  v.num_tanks = 2, v.tank_xyz[1][0] = 2;
  flt_struct& f = flt[0];
  f.m_fuel[0] = f.m_fuel[1] = 80;
  f.engn[0].XYZ[2] = -2, f.engn[0].DVinc = 12, f.engn[0].side_wash = 2;
  f.cos_psi = f.cos_the = f.cos_phi = 1;
  const float V = 60, a = 4 * con.degtorad;
  f.vy = -V * sinf(a), f.vz = -V * cosf(a);
  f.vx_air_on_acf = 0, f.vy_air_on_acf = V * sinf(a), f.vz_air_on_acf = V * cosf(a);
  f.alpha = 4, f.sin_alph = sinf(a), f.cos_alph = cosf(a), f.cos_beta = 1;
  f.Qstatic = 0.5f * con.lcl_r_met * V * V;
  for (int w = 0; w < FLT_WING_COUNT; w++) {
    for (float& q : f.wing[w].Q_centroid_loc) q = 1;
    f.wing[w].CL_grndeffect = f.wing[w].CD_grndeffect = f.wing[w].wash_grndeffect = 1;
    for (int el = 0; el < 10; el++) f.wing[w].v_el[el][0] = V, f.wing[w].alpha_el[el][0] = 4;
  }
}

void ElementForce(benchmark::State& state) {
  build_aircraft();
  float lift, drag, momt, sum = 0;
  int   el = 0;
  for (auto _ : state) {
    sum += F_el_force(0.01f, 0.001f, 0, &lift, &drag, &momt, 9, el, 0);
    el = (el + 1) % 10;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ElementForce);

void SubStep(benchmark::State& state) {
  build_aircraft();
  const flt_struct start = flt[0];
  int              n     = 0;
  for (auto _ : state) {
    set_vel_flight(n++ & 1);
    // Keep flying the same state: only the velocities and rates move.
    flt[0].vx = start.vx, flt[0].vy = start.vy, flt[0].vz = start.vz;
    flt[0].P = flt[0].Q = flt[0].R = flt[0].Prad = flt[0].Qrad = flt[0].Rrad = 0;
    flt[0].engn[0]                                                           = start.engn[0];
  }
  benchmark::DoNotOptimize(flt[0].fnrml_aero_acf);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SubStep);

// Blade set 1 (outside the aircraft's thrust points, so the sub-step above
// does not run it): 1 m blades of 10 elements, 0.15 m chord.
void build_propeller() {
  static bool built = false;
  if (built) return;
  built = true;
  build_aircraft();
  surface(1, 1.0f, 0.15f, 0, 0, -2, 0);
  veh_engn_struct& ve = veh[0].engn[1];
  ve.engn_type = 0, ve.prop_type = 1, ve.prop_dir = 1, ve.num_blades = 2;
  ve.mi_prop_rpm = 1.5f, ve.discarea = (float)M_PI;
  for (int el = 0; el < 10; el++) ve.ringarea[el] = (float)M_PI * (2 * el + 1) / 100.0f;
  flt_engn_struct& fe = flt[0].engn[1];
  fe.XYZ[2] = -2, fe.tacrad_PROP = 250, fe.pitch_deg_use = 20, fe.DVinc = 10;
  for (float& r : fe.RING_DVinc) r = 10;
  mnw.miss_time = 0;  // no blade-strike test against the terrain
}

void DoAProp(benchmark::State& state) {
  build_propeller();
  const flt_engn_struct start = flt[0].engn[1];
  for (auto _ : state) {
    do_a_prop(1);
    flt[0].engn[1] = start;
  }
  benchmark::DoNotOptimize(flt[0].faxil_prop_acf);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DoAProp);

}  // namespace

// One frame of the two half-steps of the user's aircraft: two sub-steps of
// the flight model with the attitude, position, air data and flight path of
// each, then the lines and warning states.
void FullFrame(benchmark::State& state) {
  build_aircraft();
  const flt_struct start = flt[0];
  mnw.prd_FM             = 0.02f;
  for (auto _ : state) {
    update_with_fullsim2(0);
    flt_struct& f = flt[0];
    f.vx = start.vx, f.vy = start.vy, f.vz = start.vz;
    f.P = f.Q = f.R = f.Prad = f.Qrad = f.Rrad = 0;
    f.dob_x = start.dob_x, f.dob_y = start.dob_y, f.dob_z = start.dob_z;
    for (int i = 0; i < 4; i++) f.q[i] = start.q[i];
    f.engn[0] = start.engn[0];
  }
  benchmark::DoNotOptimize(flt[0].Vh_fpm);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FullFrame);

namespace {

// The trainer placed in cruise and flown a few seconds through the program's
// frame (world steps, then the aircraft step), so that every derived value is
// that of steady flight; the state is then kept for each run.
flt_struct* trainer_cruise_state() {
  static flt_struct* kept = nullptr;
  if (kept) return kept;
  const char* dir = std::getenv("KAVREL_APP_DIR");
  std::string app = dir ? dir : KAVREL_BENCH_APP_DIR;
  if (!app.empty() && app.back() != '/') app += '/';
  set_resource_paths(app.c_str());
  app_path = app;
  set_unit_factors();
  init_randrat();
  env.planet = 0;
  set_planet_specs(0);
  clear_acf(0);
  clear_flt(0);
  stg.num_acf = 1;
  con.sl_T_cel = 15.0f, con.sl_P_pas = 101325.0f;
  TEXT_copy(veh[0].path, app + "Aircraft/General Aviation/Cessna 172SP/Cessna 172SP.acf");
  load_plane(0, 0);
  std::memcpy(msc.apt_id_str_NOW, "XSEA", 5);
  read_planet_nav_from({"XSEA", 34.0, -117.5, 0.0f, "09x", 3657.6f, 45.72f, 90.0f});
  stg.start_running = 1;
  stg.cus_lat = 34.0f, stg.cus_lon = -117.5f, stg.cus_alt_mtrs = 2438.4f;
  stg.cus_psi_true = 90.0f, stg.cus_v_msc = 115.0f * con.ktstomsc, stg.cus_pwr = 0.75f;
  init_flt_0(1200, 0);
  mnw.prd_FM = 1.0f / 60.0f;
  for (int i = 0; i < 300; i++) {
    WORLD_math_all_cases();
    WORLD_math_in_flight();
    PLANE_math_in_flight(0);
    mnw.first_miss_cycle = 0;
  }
  kept = new flt_struct(flt[0]);
  return kept;
}

}  // namespace

void TrainerCruise(benchmark::State& state) {
  const flt_struct* start = trainer_cruise_state();
  flt[0]                  = *start;
  mnw.prd_FM              = 1.0f / 60.0f;
  // Each frame from the same motion: velocities, rates, attitude, position
  // and the engine put back (plain copies, off the heap).
  flt_struct& f = flt[0];
  for (auto _ : state) {
    update_with_fullsim2(0);
    f.vx = start->vx, f.vy = start->vy, f.vz = start->vz;
    f.P = start->P, f.Q = start->Q, f.R = start->R;
    f.Prad = start->Prad, f.Qrad = start->Qrad, f.Rrad = start->Rrad;
    f.dob_x = start->dob_x, f.dob_y = start->dob_y, f.dob_z = start->dob_z;
    for (int i = 0; i < 4; i++) f.q[i] = start->q[i];
    f.engn[0] = start->engn[0];
  }
  benchmark::DoNotOptimize(flt[0].Vh_fpm);
  state.counters["KTAS"] = flt[0].AV_msc * con.msctokts;
  state.counters["rpm"]  = flt[0].engn[0].tacrad_PROP * con.rsctorpm;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TrainerCruise)->Iterations(10000)->Repetitions(7)->Unit(benchmark::kMicrosecond);

// The parts of one half-step, on the cruise state (the element loop and the
// blade stations write only per-element state and running totals, so each
// call sees the same flow).
void TrainerWings(benchmark::State& state) {
  const flt_struct* start = trainer_cruise_state();
  flt[0]                  = *start;
  mnw.prd_FM              = 1.0f / 120.0f;
  for (auto _ : state) {
    flt[0].faxil_aero_acf = flt[0].fside_aero_acf = flt[0].fnrml_aero_acf = 0.0f;
    flt[0].L = flt[0].M = flt[0].N = 0.0f;
    wing_element_forces();
  }
  benchmark::DoNotOptimize(flt[0].fnrml_aero_acf);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TrainerWings)->Iterations(20000)->Repetitions(7)->Unit(benchmark::kMicrosecond);

void TrainerPropeller(benchmark::State& state) {
  const flt_struct* start = trainer_cruise_state();
  flt[0]                  = *start;
  mnw.prd_FM              = 1.0f / 120.0f;
  for (auto _ : state) {
    do_a_prop(0);
    flt[0].engn[0] = start->engn[0];
  }
  benchmark::DoNotOptimize(flt[0].faxil_prop_acf);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TrainerPropeller)->Iterations(20000)->Repetitions(7)->Unit(benchmark::kMicrosecond);
