// Exploration (temporary).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/hl_types.h"
#include "flightmodel/FLTCALC.h"
#include "pilot.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

using namespace fidelity;

namespace {

// Weighs the trainer by writing straight into flt[0]: 120 lb of fuel in each of two tanks, and as
// fixed load what is left of 2,400 lb after 1,414 lb and the 240 lb of fuel, so 746 lb. The factor
// turns pounds into the kilograms these fields hold.
void load_trainer() {
  const float lb = 1.0f / con.kgstolbs;
  flt[0].m_fuel[0] = flt[0].m_fuel[1] = 120.0f * lb;
  flt[0].m_fixed = (2400.0f - 1414.0f - 240.0f) * lb;
}

// Sets the standard sea-level air, the trainer's load and the frame time. The trainer cases run it
// before start_at_xsea, directly or through air_start; the airliner cases set their own values
// instead, since this would give them the trainer's load.
void prepare(FlightHarness& h) {
  // FUSE_CD replaces the body's drag coefficient for one run, so values can be tried without a
  // rebuild. Text that is not a number reads as 0, which is then used.
  if (const char* c = std::getenv("FUSE_CD")) veh[0].part[56].cd = std::atof(c);
  con.sl_T_cel = 15.0f, con.sl_P_pas = 101325.0f;
  load_trainer();
  // The loops in these cases count 60 frames to the second. Another frame time would change their
  // durations, and the deceleration in stall().
  h.frame_s = 1.0f / 60.0f;
}

// Fills in the start state in metres and metres per second, heading east, and starts the flight
// last. The power given here is only the start's: a caller sets the pilot's throttle separately.
void air_start(FlightHarness& h, float alt_ft, float kts, float pwr) {
  stg.cus_lat = 34.0f, stg.cus_lon = -117.5f;
  stg.cus_alt_mtrs = alt_ft / con.mtrstoft;
  stg.cus_psi_true = 90.0f;
  stg.cus_v_msc = kts / con.msctokts;
  stg.cus_pwr = pwr;
  prepare(h);
  h.start_at_xsea(1200, 0);
}

// Prints one line of state. Each pair of numbers is a data group and a cell in it, while the three
// yoke positions come from mnw. Only the first three gear loads are shown, so the airliner cases
// print all five themselves.
void show(const Pilot& p) {
  std::printf("t %5.1f ias %6.2f tas %6.2f the %6.2f phi %6.2f psi %6.2f ball %6.2f ele %7.1f hp %6.1f rpm %6.0f wt %6.0f cl %5.3f L %6.0f D %5.0f T %5.0f mix %4.2f yk %5.2f %5.2f %5.2f g %5.0f %5.0f %5.0f\n",
              p.value(1, 1), p.value(2, 2), p.value(2, 1), p.value(16, 1), p.value(16, 2), p.value(16, 3), p.value(17, 8),
              p.value(18, 3), p.value(31, 1), p.value(35, 1), p.value(58, 2), p.value(63, 3), p.value(59, 1), p.value(59, 2),
              p.value(60, 2), p.value(26, 1), mnw.YK_ptch, mnw.YK_roll, mnw.YK_hdng, p.value(61, 1), p.value(61, 2), p.value(61, 3));
}

// Slows the aircraft steadily with the throttle closed and returns the speed at which the overall
// lift coefficient peaked, not the lowest speed reached.
float stall(float flaps) {
  FlightHarness h;
  air_start(h, 3000, 70, 0.0f);
  Pilot p(h);
  Pilot::set_flaps(flaps);
  p.pitch_hold = PitchHold::Airspeed;
  p.ias_kts = 65;
  p.throttle = 0;
  p.reset_loops();
  p.fly(20.0f);
  show(p);
  float cl_max = 0, v_at = 0;
  for (int i = 0; i < 50 * 60; i++) {
    // A sixtieth of a knot each frame makes 1 kt/s. Over the 50 s the target falls from 65 to 15
    // KIAS, far below the speeds where the peak is looked for.
    p.ias_kts -= 1.0f / 60.0f;
    p.fly_frame();
    const float cl = p.value(63, 3);
    // True airspeed times the root of the density ratio: 60 KTAS at a ratio of 0.81 gives 54 kt.
    // The strict comparison keeps the first of equal peaks.
    if (cl > cl_max) cl_max = cl, v_at = p.value(2, 1) * std::sqrt(p.value(5, 5));
    if (i % 120 == 0) show(p);
  }
  std::printf("stall flaps %.2f: clmax %.3f at %.2f KCAS\n", flaps, cl_max, v_at);
  return v_at;
}

TEST(Explore, Stall) {
  stall(0.0f);
  stall(1.0f);
}

// Measures the climb twice over the same 30 s, from the height gained and from the excess thrust,
// so that a disagreement between forces and motion shows.
TEST(Explore, Climb) {
  FlightHarness h;
  air_start(h, 60, 73, 1.0f);
  Pilot p(h);
  p.pitch_hold = PitchHold::Airspeed;
  p.ias_kts = 73;
  p.throttle = 1;
  Pilot::set_mixture(1.0f);
  p.reset_loops();
  p.fly(20.0f);
  show(p);
  const float t0 = p.value(1, 1), e0 = p.value(18, 3);
  Mean T, D, V, W, R;
  p.fly(30.0f, [&] {
    T.add(p.value(60, 2)), D.add(p.value(59, 2)), V.add(p.value(2, 1)), W.add(p.value(58, 2));
  });
  show(p);
  const float rate = (p.value(18, 3) - e0) / (p.value(1, 1) - t0) * 60.0f;
  // 101.2686 is the feet per minute in a knot. An excess thrust of 240 lb at 73 KTAS and 2,400 lb
  // gives about 739 fpm. It matches the measured rate only while the speed is steady, as excess
  // power can also go into acceleration.
  const double energy = (T.get() - D.get()) * V.get() * 101.2686 / W.get();
  std::printf("climb %.1f fpm, (T-D)V/W %.1f fpm\n", rate, energy);
}

TEST(Explore, Cruise8000) {
  FlightHarness h;
  air_start(h, 8000, 115, 0.8f);
  Pilot p(h);
  p.pitch_hold = PitchHold::Altitude;
  p.alt_ft = 8000;
  p.throttle = 0.8f;
  p.reset_loops();
  p.fly(20.0f);
  // Lean to the highest propeller speed.
  float mix = 1.0f, best_rpm = 0, best_mix = 1;
  // Leans in steps of 0.02, each held for 1.5 s so the propeller can respond. At most 40 steps are
  // tried, the last at a mixture of 0.22.
  for (int i = 0; i < 40; i++) {
    Pilot::set_mixture(mix);
    p.fly(1.5f);
    const float rpm = p.value(35, 1);
    if (rpm > best_rpm) best_rpm = rpm, best_mix = mix;
    // The margin of 3 rpm keeps a small dip from ending the search before the peak.
    if (rpm < best_rpm - 3) break;
    mix -= 0.02f;
  }
  Pilot::set_mixture(best_mix);
  std::printf("best mix %.2f rpm %.0f\n", best_mix, best_rpm);
  // Power is held only once the mixture is found: a throttle moving during the leaning would
  // change the propeller speed itself and hide the peak.
  p.hold_power = true;
  p.power_hp = 120;
  p.reset_loops();
  for (int i = 0; i < 6; i++) { p.fly(20.0f); show(p); }
  Mean tas;
  p.fly(30.0f, [&] { tas.add(p.value(2, 1)); });
  show(p);
  std::printf("cruise %.2f KTAS\n", tas.get());
}

// Glides from 5,600 ft with the mixture cut from the start. Phase 0 settles down to 5,000 ft,
// phase 1 measures down to 4,000 ft, and phase 2 ends the loop.
TEST(Explore, Glide) {
  FlightHarness h;
  air_start(h, 5600, 65, 0.0f);
  Pilot p(h);
  Pilot::set_mixture(0.0f);
  p.pitch_hold = PitchHold::Airspeed;
  p.ias_kts = 65;
  p.throttle = 0;
  p.reset_loops();
  float x0 = 0, z0 = 0, dist = 0;
  int phase = 0;
  Mean L, D, T;
  float rpm_min = 1e9;
  for (int i = 0; i < 400 * 60 && phase < 2; i++) {
    p.fly_frame();
    if (i % 600 == 0) show(p);
    const float e = p.value(18, 3);
    // The frame that crosses 5,000 ft fixes the start point and, as phase 1 is tested next, also
    // gives the first sample.
    if (phase == 0 && e <= 5000) phase = 1, x0 = p.value(19, 1), z0 = p.value(19, 3);
    if (phase == 1) {
      L.add(p.value(59, 1)), D.add(p.value(59, 2)), T.add(p.value(60, 2));
      rpm_min = std::min(rpm_min, p.value(35, 1));
      if (e <= 4000) {
        phase = 2;
        dist = std::hypot(p.value(19, 1) - x0, p.value(19, 3) - z0) * 3.28084f;
      }
    }
  }
  // The distance is divided by the 1,000 ft lost, so 9,000 ft prints as 9:1. A windmilling
  // propeller's thrust is negative, and subtracting it adds to the drag: 2,400 lb of lift over 250
  // + 17 lb gives about 9.
  std::printf("glide %.2f : 1, L/(D-T) %.2f, rpm min %.0f\n", dist / (5000 - 4000 + 0.0f), L.get() / (D.get() - T.get()), rpm_min);
}

TEST(Explore, Takeoff) {
  FlightHarness h;
  prepare(h);
  h.start_at_xsea(608, 601);
  Pilot p(h);
  Pilot::set_flaps(1.0f / 3.0f);
  Pilot::set_brakes(1.0f);
  Pilot::set_mixture(1.0f);
  p.throttle = 1.0f;
  p.yaw_hold = YawHold::Heading;
  p.fly(0.0f);
  p.fly_frame();
  // The heading to hold is read after a frame has run, so the pilot steers along the direction the
  // aircraft stands in.
  p.heading_deg = p.value(16, 3);
  p.fly(3.0f);
  show(p);
  Pilot::set_brakes(0.0f);
  const float x0 = p.value(19, 1), z0 = p.value(19, 3), t0 = p.value(1, 1);
  // Stays at -1 if the aircraft has not lifted off within the 60 s.
  float roll = -1;
  for (int i = 0; i < 60 * 60; i++) {
    // Rotation starts once, at 50 KIAS: setting the attitude hold makes the first condition false
    // from then on.
    if (p.pitch_hold == PitchHold::None && p.value(2, 2) >= 50) p.pitch_hold = PitchHold::Attitude, p.pitch_deg = 10, p.reset_loops();
    p.fly_frame();
    if (i % 60 == 0) show(p);
    bool air = true;
    // Airborne means that all six gear loads read exactly zero in the same frame; one wheel still
    // touching keeps the roll going.
    for (int g = 1; g <= 6; g++) air = air && p.value(61, g) == 0.0f;
    if (air) {
      roll = std::hypot(p.value(19, 1) - x0, p.value(19, 3) - z0) * 3.28084f;
      break;
    }
  }
  show(p);
  std::printf("ground roll %.0f ft in %.1f s\n", roll, p.value(1, 1) - t0);
}

}  // namespace
namespace {
// Prints the forces behind a settled climb, split into air, propeller and gear, with the speeds
// and accelerations they go with.
TEST(Explore, ClimbForces) {
  FlightHarness h;
  air_start(h, 60, 73, 1.0f);
  Pilot p(h);
  p.pitch_hold = PitchHold::Airspeed;
  p.ias_kts = 73;
  p.throttle = 1;
  p.reset_loops();
  p.fly(40.0f);
  const flt_struct& f = flt[0];
  // 196.85 turns metres per second into feet per minute, so a vy of 3.5 prints as about 689.
  std::printf("alpha %.2f the %.2f vpath %.2f vh %.1f vy*fpm %.1f\n", f.alpha, f.the, f.v_path, f.Vh_fpm, f.vy * 196.85f);
  std::printf("aero axil %.1f nrml %.1f side %.1f | prop axil %.1f nrml %.1f side %.1f | gear %.1f %.1f | m %.1f\n",
              f.faxil_aero_acf, f.fnrml_aero_acf, f.fside_aero_acf, f.faxil_prop_acf, f.fnrml_prop_acf, f.fside_prop_acf,
              f.faxil_gear_acf, f.fnrml_gear_acf, f.m_total);
  std::printf("beta %.2f vxair %.2f vyair %.2f vzair %.2f  AV %.2f V %.2f\n", f.beta, f.vx_air_on_acf, f.vy_air_on_acf, f.vz_air_on_acf, f.AV_msc, f.V_msc);
  std::printf("vx %.2f vy %.2f vz %.2f  ax %.3f ay %.3f az %.3f\n", f.vx, f.vy, f.vz, f.ax, f.ay, f.az);
}
}
namespace {
// Samples the same climb every 5 s for 50 s, so that local position, both elevation fields and
// latitude and longitude can be compared as they change.
TEST(Explore, Elevation) {
  FlightHarness h;
  air_start(h, 60, 73, 1.0f);
  Pilot p(h);
  p.pitch_hold = PitchHold::Airspeed;
  p.ias_kts = 73;
  p.throttle = 1;
  p.reset_loops();
  for (int i = 0; i < 10; i++) {
    p.fly(5.0f);
    const flt_struct& f = flt[0];
    std::printf("t %.1f x %.1f y %.2f z %.1f ele %.2f dat_ele %.2f lat %.6f lon %.6f vy %.3f Vh %.1f\n", mnw.totl_time, f.dob_x, f.dob_y, f.dob_z, f.dob_ele, f.dat_ele, f.dob_lat, f.dob_lon, f.vy, f.Vh_fpm);
  }
}
}
namespace {
// Sets the flight model's total drag beside a sum rebuilt here from wings, body and gear, in
// newtons. The wing forces are read from the model, while body and gear are computed again from
// the geometry.
void breakdown(const char* what) {
  const veh_struct& v = veh[0];
  const flt_struct& f = flt[0];
  std::printf("%s: KTAS %.1f alpha %.2f Q %.0f D %.1f N  prop %.1f N  DV %.2f\n", what, f.AV_msc * con.msctokts, f.alpha, f.Qstatic,
              f.drag_path_axis, -f.faxil_prop_acf, f.engn[0].DVinc);
  float wsum = 0;
  for (int w = 8; w <= 55; w++) {
    // Elements without any force are left out of the printout; they would add nothing to the sum.
    if (f.wing[w].axil_force_path == 0.0f && f.wing[w].nrml_force_path == 0.0f) continue;
    std::printf("  wing %d: drag %.1f lift %.1f\n", w, f.wing[w].axil_force_path, f.wing[w].nrml_force_path);
    wsum += f.wing[w].axil_force_path;
  }
  const veh_part_struct& pt = v.part[56];
  // The propeller's wash is added to the forward component, so the body meets faster air than the
  // wings' free stream, and at a smaller angle.
  float vx = f.vx_air_on_acf, vy = f.vy_air_on_acf, vz = f.vz_air_on_acf + f.engn[0].DVinc;
  float V = std::sqrt(vx * vx + vy * vy + vz * vz);
  float l, s, d;
  // The three angles are in radians: vertical, sideways and total. With vx 3, vy 4 and vz 50 the
  // total is atan2(5, 50), about 5.7 degrees. Only the drag result is used below.
  get_body_coeffs(pt.area_frnt, pt.area_side, pt.area_nrml, pt.cd, V, std::atan2(vy, vz), &l, std::atan2(vx, vz), &s,
                  std::atan2(std::sqrt(vx * vx + vy * vy), vz), &d);
  float g = 0;
  for (const auto& gr : v.gear) {
    if (!gr.gear_type) continue;
    const float strut = gr.leg_len * gr.tire_radius * 0.5f;
    // A strut term and a tyre term, on the free-stream pressure without the wash. A 1 m leg with a
    // 0.2 m tyre gives 0.005 + 0.014 = 0.019, so 19 N at 1,000 Pa.
    g += (0.05f * strut + 0.25f * 2.0f * gr.tire_radius * gr.tire_radius * 0.7f) * f.Qstatic;
  }
  std::printf("  wings %.1f body %.1f (cd %.3f front %.2f side %.2f top %.2f, V %.1f, with wash) gear %.1f sum %.1f\n", wsum, d,
              pt.cd, pt.area_frnt, pt.area_side, pt.area_nrml, V, g, wsum + d + g);
  for (int w : {9, 17}) std::printf("  wing %d AR %.2f e %.3f\n", w, v.wing[w].AR, v.wing[w].e);
}
// Breaks down the drag in glide, cruise and climb. Targets for height and power are set in all
// three, but only the cruise turns their holds on; it also gets 200 s to settle instead of 40.
TEST(Explore, Breakdown) {
  for (int c = 0; c < 3; c++) {
    FlightHarness h;
    if (c == 0) air_start(h, 5000, 65, 0.0f);
    if (c == 1) air_start(h, 8000, 115, 0.8f);
    if (c == 2) air_start(h, 60, 73, 1.0f);
    Pilot p(h);
    if (c == 0) Pilot::set_mixture(0.0f);
    p.pitch_hold = c == 1 ? PitchHold::Altitude : PitchHold::Airspeed;
    p.ias_kts = c == 0 ? 65 : 73;
    p.alt_ft = 8000;
    p.throttle = c == 0 ? 0.0f : 1.0f;
    p.hold_power = c == 1;
    p.power_hp = 120;
    p.reset_loops();
    p.fly(c == 1 ? 200.0f : 40.0f);
    breakdown(c == 0 ? "glide" : c == 1 ? "cruise" : "climb");
  }
}
}
namespace {
const char* AIRLINER = "Aircraft/Heavy Metal/B747-400 United/United-Air.acf";
TEST(Explore, AirlinerGround) {
  FlightHarness h(AIRLINER);
  ASSERT_TRUE(h.ok());
  con.sl_T_cel = 15.0f, con.sl_P_pas = 101325.0f;
  h.frame_s = 1.0f / 60.0f;
  const float lb = 1.0f / con.kgstolbs;
  // The fuel is split 35, 30 and 35 % over three tanks. The fixed load below takes up the rest of
  // 875,000 lb, which is 97,190 lb.
  flt[0].m_fuel[0] = 0.35f * 383810 * lb, flt[0].m_fuel[1] = 0.30f * 383810 * lb, flt[0].m_fuel[2] = 0.35f * 383810 * lb;
  flt[0].m_fixed = (875000.0f - 394000 - 383810) * lb;
  h.start_at_xsea(608, 601);
  Pilot p(h);
  p.yaw_hold = YawHold::Heading;
  p.fly_frame();
  p.heading_deg = p.value(16, 3);
  p.throttle = 0.0f;
  for (int i = 0; i < 5; i++) { p.fly(2.0f); show(p); std::printf("  N1 %.1f %.1f %.1f %.1f gear %.0f %.0f %.0f %.0f %.0f\n", p.value(38,1), p.value(38,2), p.value(38,3), p.value(38,4), p.value(61,1), p.value(61,2), p.value(61,3), p.value(61,4), p.value(61,5)); }
  Pilot::set_flaps(4.0f / 6.0f);
  Pilot::set_brakes(0);
  p.throttle = 1.0f;
  const float x0 = p.value(19, 1), z0 = p.value(19, 3);
  // Flies 80 s in stretches of 2 s and does not stop at lift-off. The take-off distance is read
  // from the first row where all five gear loads are 0.
  for (int i = 0; i < 40; i++) {
    // Tested only between stretches, so rotation can begin up to 2 s after 160 KIAS is passed.
    if (p.pitch_hold == PitchHold::None && p.value(2, 2) >= 160) p.pitch_hold = PitchHold::Attitude, p.pitch_deg = 10, p.reset_loops();
    p.fly(2.0f); show(p);
    std::printf("  N1 %.1f %.1f %.1f %.1f gear %.0f %.0f %.0f %.0f %.0f dist %.0f\n", p.value(38,1), p.value(38,2), p.value(38,3), p.value(38,4), p.value(61,1), p.value(61,2), p.value(61,3), p.value(61,4), p.value(61,5), std::hypot(p.value(19, 1) - x0, p.value(19, 3) - z0) * 3.28084f);
  }
}
}
namespace {
TEST(Explore, AirlinerCruise) {
  FlightHarness h(AIRLINER);
  ASSERT_TRUE(h.ok());
  con.sl_T_cel = 15.0f, con.sl_P_pas = 101325.0f;
  h.frame_s = 1.0f / 60.0f;
  const float lb = 1.0f / con.kgstolbs;
  // Leaves 256,000 lb of fuel, which with 394,000 lb and the fixed 50,000 lb makes 700,000 lb.
  const float fuel = 700000.0f - 394000 - 50000;
  flt[0].m_fuel[0] = 0.35f * fuel * lb, flt[0].m_fuel[1] = 0.30f * fuel * lb, flt[0].m_fuel[2] = 0.35f * fuel * lb;
  flt[0].m_fixed = 50000 * lb;
  stg.cus_lat = 34.0f, stg.cus_lon = -117.5f;
  stg.cus_alt_mtrs = 35000 / con.mtrstoft;
  stg.cus_psi_true = 90.0f;
  // Mach 0.85 with the speed of sound at 35,000 ft, 296.5 m/s, is about 252 m/s. It is already
  // metric, so no knots conversion is needed.
  stg.cus_v_msc = 0.85f * 296.5f;
  stg.cus_pwr = 0.8f;
  h.start_at_xsea(1200, 0);
  Pilot p(h);
  p.pitch_hold = PitchHold::Altitude;
  p.alt_ft = 35000;
  p.hold_mach = true;
  p.mach = 0.85f;
  p.yaw_hold = YawHold::None;
  // PG sets the pitch gain for one run, to try values on the heavier aircraft without a rebuild.
  p.pitch_gain = std::getenv("PG") ? std::atof(std::getenv("PG")) : 0.4f;
  p.throttle = 0.8f;
  p.reset_loops();
  for (int i = 0; i < 15; i++) { p.fly(20.0f); show(p); std::printf("  M %.3f N1 %.1f %.1f %.1f %.1f thr %.2f\n", p.value(3,1), p.value(38,1), p.value(38,2), p.value(38,3), p.value(38,4), p.throttle); }
}
}
namespace {
// Steps the airliner's cruise start one frame at a time, without a pilot, to show in which of the
// first five frames a value stops being finite and what the engine did up to then.
TEST(Explore, AirlinerNaN) {
  FlightHarness h(AIRLINER);
  ASSERT_TRUE(h.ok());
  con.sl_T_cel = 15.0f, con.sl_P_pas = 101325.0f;
  h.frame_s = 1.0f / 60.0f;
  const float lb = 1.0f / con.kgstolbs;
  const float fuel = 700000.0f - 394000 - 50000;
  flt[0].m_fuel[0] = 0.35f * fuel * lb, flt[0].m_fuel[1] = 0.30f * fuel * lb, flt[0].m_fuel[2] = 0.35f * fuel * lb;
  flt[0].m_fixed = 50000 * lb;
  stg.cus_lat = 34.0f, stg.cus_lon = -117.5f;
  stg.cus_alt_mtrs = 35000 / con.mtrstoft;
  stg.cus_psi_true = 90.0f;
  stg.cus_v_msc = 0.85f * 296.5f;
  stg.cus_pwr = 0.8f;
  h.start_at_xsea(1200, 0);
  // A reference, so each print below shows the engine as the latest frame left it.
  const flt_engn_struct& e = flt[0].engn[0];
  std::printf("start N1 %f N2 %f thro %f fuel %f %f %f burning %d\n", e.N1, e.N2, e.thro_use, flt[0].m_fuel[0], flt[0].m_fuel[1], flt[0].m_fuel[2], e.burning_fuel);
  for (int i = 0; i < 5; i++) {
    h.frame();
    std::string what;
    bool ok = flt0_all_finite(&what);
    std::printf("frame %d N1 %f N2 %f thro %f fuel %f sigma %f %s\n", i, e.N1, e.N2, e.thro_use, flt[0].m_fuel[0], e.sigma, ok ? "" : what.c_str());
  }
}
}
namespace {
// Holds a fixed roll input for one second at five speeds and prints the bank and the surface
// deflections. No pilot flies, so no loop works against the input.
TEST(Explore, AirlinerRoll) {
  for (float kts : {200.0f, 230.0f, 250.0f, 300.0f, 490.0f}) {
    FlightHarness h(AIRLINER);
    con.sl_T_cel = 15.0f, con.sl_P_pas = 101325.0f;
    h.frame_s = 1.0f / 60.0f;
    stg.cus_lat = 34.0f, stg.cus_lon = -117.5f;
    // Only the 490 kt case starts at 35,000 ft; the other four start at 10,000 ft.
    stg.cus_alt_mtrs = (kts > 400 ? 35000 : 10000) / con.mtrstoft;
    stg.cus_psi_true = 90.0f;
    stg.cus_v_msc = kts / con.msctokts;
    stg.cus_pwr = 0.8f;
    h.start_at_xsea(1200, 0);
    mnw.YK_roll = 0.3f;
    h.run(1.0f);
    const flt_struct& f = flt[0];
    std::printf("%.0f KTAS ias %.0f: phi %.2f P %.2f  ail1 %.2f %.2f ail2 %.2f %.2f spo1 %.2f %.2f hyd %.2f %.2f\n", kts, f.ind_v_kts[0], f.phi, f.P,
                f.wing[8].ail1_def, f.wing[9].ail1_def, f.wing[8].ail2_def, f.wing[9].ail2_def, f.wing[8].spo1_def, f.wing[9].spo1_def, f.hyd_press[0], f.hyd_press[1]);
    for (int w = 8; w <= 15; w++) std::printf("   w%d a1 %.1f a2 %.1f s1 %.1f", w, f.wing[w].ail1_def, f.wing[w].ail2_def, f.wing[w].spo1_def);
    std::printf("\n");
  }
}
}
