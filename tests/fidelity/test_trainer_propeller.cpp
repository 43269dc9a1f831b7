// The trainer's propeller on the brakes at full throttle, blade element by
// blade element: where each station's angle of attack, lift and drag come
// from (pitch, inflow, the finite-blade and lift-centroid ratios), beside
// the blade angle of the propeller's nominal pitch and the inflow of
// momentum theory. The table goes to the test log.
//
// Hand values: a propeller of pitch P turns its section at radius r at the
// angle atan(P / (2 pi r)); momentum theory gives a static disc of area A
// the inflow v_i = sqrt(T / (2 rho A)) at the disc; the static figure of
// merit is T^1.5 / (P_shaft sqrt(2 rho A)).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_veh.h"
#include "fidelity_support.h"
#include "support/clear_weather.h"
#include "flightmodel/FLTCALC.h"
#include "pilot.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace {

using namespace fidelity;

constexpr float NOMINAL_PITCH_M = 62.0f * 0.0254f;  // the trainer's propeller: 62-in pitch

TEST(TrainerPropeller, BladeStationsOnTheBrakes) {
  FlightHarness h;
  if (!h.ok()) {
    TEST_SKIP_OR_FAIL_IN_CI("no app folder with the trainer");
  }
  standard_day(h);
  load_to(TRAINER_LB, FULL_FUEL_LB);
  h.start_at_xsea(608, 601);
  EXPECT_EQ(clear_weather_fault(), "") << "the flight start kept the clear day";
  Pilot p(h);
  Pilot::set_brakes(1.0f);
  Pilot::set_mixture(1.0f);
  p.throttle = 1.0f;
  p.yaw_hold = YawHold::None;
  p.fly(10.0f);

  const int                en = 0;
  const veh_wing_struct&   vw = veh[0].wing[en];
  const veh_engn_struct&   ve = veh[0].engn[en];
  flt_wing_struct&         fw = flt[0].wing[en];
  const flt_engn_struct&   fe = flt[0].engn[en];
  const float              rho = con.lcl_r_met, A = ve.discarea;
  const float              rpm = fe.tacrad_PROP * 60.0f / (2.0f * con.pi);
  const float              v_i = std::sqrt(std::fabs(fe.thrust) / (2.0f * rho * A));
  std::printf("\nPropeller on the brakes: %.0f rpm, thrust %.0f N (%.0f lb), drag torque %.0f N m, shaft %.0f hp\n", rpm,
              fe.thrust, fe.thrust / 4.44822f, fe.drag_TRQ, fe.drag_TRQ * fe.tacrad_PROP / 745.7f);
  std::printf("blade pitch %.2f deg, %.0f blades, %d elements, AR %.2f, e %.3f, al_D_al0 %.3f, cl_D_cl0 %.3f, disc %.3f m2\n",
              fe.pitch_deg_use, ve.num_blades, vw.els, vw.AR, vw.e, vw.al_D_al0, vw.cl_D_cl0, A);
  std::printf("DVinc %.2f m/s; momentum inflow at the disc v_i %.2f m/s; figure of merit %.3f\n", fe.DVinc, v_i,
              std::pow(std::fabs(fe.thrust), 1.5f) / (fe.drag_TRQ * fe.tacrad_PROP * std::sqrt(2.0f * rho * A)));
  std::printf("%3s %6s %6s %6s %6s %7s %7s %7s %7s %6s %6s %7s %7s %7s %7s %7s %7s\n", "el", "r m", "chord", "pitch",
              "P-ang", "inflow", "mom-in", "alpha", "read", "Qc", "Mach", "cl", "cd", "cl 2D", "cd 2D", "T N", "Q Nm");
  veh_wing_struct& vm = veh[0].wing[en];
  float            T_sum = 0, Q_sum = 0;
  for (int el = 0; el < vw.els; ++el) {
    const int   bld   = 0;  // 12 o'clock; on the ground at rest every station sees the same
    const float r     = (el + 0.5f) * vw.element_len;
    const float pitch = fe.pitch_deg_use + vw.incidence[el];
    const float p_ang = std::atan(NOMINAL_PITCH_M / (2.0f * con.pi * r)) * con.radtodeg;
    const float mom   = std::atan(v_i / (fe.tacrad_PROP * r)) * con.radtodeg;
    const float v     = fw.v_el[el][bld];
    const float M     = v / con.lcl_a;
    const afl_struct& af   = veh[0].afl[en];
    const float       ddiv = af.mach_div[0] + (el + 0.5f) * (af.mach_div[1] - af.mach_div[0]) / vw.els;
    float             cl = 0, cd = 0, cm = 0;
    Fco_subsonic(ddiv, M, 0, 0, 0, &cl, &cd, &cm, en, el, bld);
    // The same section without the finite-blade ratios, the centroid weight
    // and the induced drag: what the table gives at the element's angle.
    const float Qc = fw.Q_centroid_loc[bld], al = vm.al_D_al0, cr = vm.cl_D_cl0, e = vm.e;
    fw.Q_centroid_loc[bld] = 1, vm.al_D_al0 = vm.cl_D_cl0 = 1, vm.e = 1e9f;
    float cl2 = 0, cd2 = 0, cm2 = 0;
    Fco_subsonic(ddiv, M, 0, 0, 0, &cl2, &cd2, &cm2, en, el, bld);
    fw.Q_centroid_loc[bld] = Qc, vm.al_D_al0 = al, vm.cl_D_cl0 = cr, vm.e = e;
    float lift = 0, drag = 0, momt = 0;
    F_el_force(0, 0, 0, &lift, &drag, &momt, en, el, bld);
    const float a    = fw.alpha_el[el][bld];
    const float a0   = -af.clB[0][0] / af.clM[0][0];
    const float read = a0 + Qc * al * (a - a0);
    T_sum += lift * ve.num_blades, Q_sum += drag * ve.num_blades * r;
    // The blades are twisted to the nominal pitch; the outer 40 % of the
    // blade (most of the thrust) sees the inflow of momentum theory, less
    // what the lagged wash leaves out (0.5 x the far wake x the dirty-air
    // factor, about 0.85 of it at rest).
    EXPECT_NEAR(pitch, p_ang, 0.1f) << "element " << el;
    if (r > 0.6f * vw.semilen_JND) {
      EXPECT_GT(-fw.del_dir[el][bld], 0.75f * mom) << "element " << el;
      EXPECT_LT(-fw.del_dir[el][bld], 1.05f * mom) << "element " << el;
    }
    std::printf("%3d %6.3f %6.3f %6.2f %6.2f %7.2f %7.2f %7.2f %7.2f %6.3f %6.3f %7.3f %7.4f %7.3f %7.4f %7.1f %7.1f\n",
                el, r, vw.mac[el], pitch, p_ang, -fw.del_dir[el][bld], mom, a, read, Qc, M, cl, cd, cl2, cd2,
                lift * ve.num_blades, drag * ve.num_blades * r);
  }
  std::printf("sum of the 12-o'clock stations: thrust %.0f N, torque %.0f N m; zero-lift angle %.2f deg, drag "
              "divergence %.3f-%.3f\n",
              T_sum, Q_sum, -veh[0].afl[en].clB[0][0] / veh[0].afl[en].clM[0][0], veh[0].afl[en].mach_div[0],
              veh[0].afl[en].mach_div[1]);
  std::fflush(stdout);
}

}  // namespace
