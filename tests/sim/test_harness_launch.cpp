// The catapult flown through the harness with the light trainer: a stroke
// on a level deck, from rest to the end of the track.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "flightmodel/FLTUTIL.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace {

#define NEED_LAUNCH_HARNESS(h) \
  if (!(h).ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the aircraft")

// The catapult on a level deck heading along the runway: the shuttle's
// target runs the 92.06 m track at a constant V = 92.06 / T; the aircraft,
// pulled toward it like a spring of 1 m/s^2 per metre with 0.1 s of
// damping (one radian a second, damped at 5 %), swings about it and covers
// the track by the time the launch ends, in the frame the elapsed time
// passes T. While the pull is forward (the first half period, until the
// aircraft overtakes the target) the whole flight model, wheels, drag and
// pitch included, follows the free spring's closed form
// v = V (1 - e^(-0.05 t) (cos t' - 0.05 sin t')), t' = t sqrt(1 - 0.05^2):
// the pull reaches the aircraft in full and in the right direction. The
// airliner's stroke (2.07 s) is shorter than half a period: it never
// overtakes the target and leaves at the closed form's 1.47 V. The
// trainer's (5.97 s) is about one period: it overtakes the target at 3 s
// and is pulled back, so its speed cannot settle on the target's within
// the stroke.
TEST(HarnessLaunch, CatapultStrokeOnALevelDeck) {
  const struct {
    const char* acf;
    bool        overtakes;
  } cases[] = {{"", true}, {"Aircraft/Heavy Metal/B747-400 United/United-Air.acf", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.acf[0] ? k.acf : "trainer");
    FlightHarness h(k.acf);
    NEED_LAUNCH_HARNESS(h);
    h.start_at_xsea(608, 601);
    h.throttle(0.0f);
    stg.parkbrake = 0;
    flt_struct&       f = flt[0];
    const veh_struct& v = veh[0];
    ASSERT_GT(v.Vso_kts, 0.0f);
    // The carrier so placed that the track starts at the nose gear's tyre
    // bottom, on the aircraft's heading.
    const veh_gear_struct& g = v.gear[0];
    float hx, hy, hz;
    any_to_wrl(g.x_nodef, g.y_nodef - g.tire_radius, g.z_nodef, &hx, &hy, &hz, f.sin_psi, f.cos_psi, f.sin_the,
               f.cos_the, f.sin_phi, f.cos_phi);
    const float s = std::sin(f.psi * con.degtorad), c = std::cos(f.psi * con.degtorad);
    float       p0x, p0y, p0z;
    any_to_wrl(-12.5f, 21.0f, -60.0f, &p0x, &p0y, &p0z, s, c, 0.0f, 1.0f, 0.0f, 1.0f);
    env.boat_x[0]   = (float)f.dob_x + hx - p0x;
    env.boat_y[0]   = (float)f.dob_y + hy - p0y;
    env.boat_z[0]   = (float)f.dob_z + hz - p0z;
    env.boat_psi[0] = f.psi, env.boat_the[0] = env.boat_phi[0] = 0.0f;
    const float T   = 2.0f * std::sqrt(8475.55957f) / (1.5f * v.Vso_kts * con.ktstomsc);
    const float V_t = std::sqrt(8475.55957f) / T;  // the target's speed along the track
    const float zeta = 0.05f, wd = std::sqrt(1.0f - zeta * zeta), half_period = 3.14159f / wd;
    auto closed_v = [&](float t) {
      return V_t - V_t * std::exp(-zeta * t) * (std::cos(wd * t) - zeta / wd * std::sin(wd * t));
    };

    stg.cat_inprog     = 1;
    stg.cat_start_time = mnw.totl_time;
    const double x0 = f.dob_x, z0 = f.dob_z;
    float along_v = 0.0f, max_offset = 0.0f, ended_at = -1.0f, worst_fwd = 0.0f, peak_v = 0.0f, peak_t = 0.0f;
    double covered = 0.0;  // along the track when the launch ends
    bool  overtaken = false;
    for (int i = 0; i < (int)((T + 1.0f) / h.frame_s); i++) {
      const float elapsed = mnw.totl_time - stg.cat_start_time;
      if (stg.cat_inprog) along_v = f.vx * s - f.vz * c, covered = (f.dob_x - x0) * s - (f.dob_z - z0) * c;
      h.frame();
      if (ended_at < 0.0f && !stg.cat_inprog) ended_at = elapsed;
      // How far the nose gear lags the target along the track, at the time
      // the frame flew to.
      const float  t_now = elapsed + h.frame_s, v_now = f.vx * s - f.vz * c;
      const double tgt   = std::min(t_now / T, 1.0f) * std::sqrt(8475.55957f);
      const double at    = (f.dob_x - x0) * s - (f.dob_z - z0) * c;
      if (stg.cat_inprog) max_offset = std::max(max_offset, (float)std::fabs(tgt - at));
      // The forward half of the swing, compared with the closed form.
      overtaken = overtaken || (stg.cat_inprog && at > tgt);
      if (stg.cat_inprog && !overtaken) {
        worst_fwd = std::max(worst_fwd, std::fabs(v_now - closed_v(t_now)));
        if (v_now > peak_v) peak_v = v_now, peak_t = t_now;
      }
    }
    // The largest lag of the free spring: at a quarter period, or at the end
    // of a shorter stroke.
    const float q    = std::min(half_period / 2.0f, T);
    const float lag  = V_t / wd * std::exp(-zeta * q) * std::sin(wd * q);
    const float v_pk = closed_v(std::min(half_period, T));
    std::printf("catapult: T %.3f s, target %.2f m/s, along-track %.2f m/s at the end (free spring %.2f), largest "
                "offset %.2f m (free spring %.2f m), %.1f m covered (free spring %.1f m); forward pull: fastest %.2f m/s at %.2f s (free spring %.2f), "
                "at most %.2f m/s off the free spring\n",
                T, V_t, along_v, closed_v(T), max_offset, lag, covered,
                V_t * T - V_t / wd * std::exp(-zeta * T) * std::sin(wd * T), peak_v, peak_t, v_pk, worst_fwd);
    EXPECT_EQ(overtaken, k.overtakes);
    EXPECT_LT(worst_fwd, 0.03f * V_t + 0.5f);
    EXPECT_NEAR(peak_v, v_pk, 0.03f * V_t + 0.5f);
    EXPECT_NEAR(peak_t, std::min(half_period, T), 0.2f);
    EXPECT_NEAR(max_offset, lag, 1.0f);
    if (!k.overtakes) EXPECT_NEAR(along_v, closed_v(T), 0.03f * V_t + 0.5f) << "leaves at the free spring's speed";
    // Where the free spring is at the end: V T plus its lag or lead.
    const float x_end = V_t * T - V_t / wd * std::exp(-zeta * T) * std::sin(wd * T);
    EXPECT_NEAR(covered, x_end, 0.1 * std::sqrt(8475.55957));
    EXPECT_GT(along_v, 0.0f);
    EXPECT_GE(ended_at, T - 2.0f * h.frame_s);
    EXPECT_LE(ended_at, T + 2.0f * h.frame_s);
    std::string what;
    EXPECT_TRUE(flt0_all_finite(&what)) << what;
  }
}

}  // namespace

namespace {

// The winch launch with the trainer, flown by a test pilot who keeps the
// nose down on the ground run, rotates at 25 m/s and holds a 30-degree
// climb attitude as far as the cable lets him: the winch reels in, the
// aircraft leaves the ground and climbs, and the cable lets go by itself
// once it pulls from too steeply below the nose.
TEST(HarnessLaunch, WinchLaunchReleasesAirborneAndClimbing) {
  FlightHarness h;
  NEED_LAUNCH_HARNESS(h);
  h.start_at_xsea(4207, 601);
  flt_struct& f = flt[0];
  ASSERT_EQ(stg.win_waiting, 1);
  h.throttle(0.0f);
  stg.parkbrake = 0;  // the waiting launch starts with the brake let go
  const float y0 = (float)f.dob_y;
  float       tgt = 0.0f, max_the = -90.0f, t = 0.0f;
  bool        started = false;
  for (int i = 0; i < (int)(60.0f / h.frame_s); i++) {
    if (f.V_msc > 25.0f) tgt = std::min(tgt + 10.0f * h.frame_s, 30.0f);
    mnw.YK_ptch = std::min(std::max(0.1f * (tgt - f.the) - 0.05f * f.Q, -1.0f), 1.0f);
    h.frame();
    t += h.frame_s;
    started = started || stg.win_inprog;
    max_the = std::max(max_the, f.the);
    if (started && !stg.win_inprog) break;
  }
  std::printf("winch: released after %.1f s, %.1f m up, climbing %.2f m/s at %.1f m/s, pitch %.1f (most %.1f)\n", t,
              (float)f.dob_y - y0, f.vy, f.V_msc, f.the, max_the);
  EXPECT_TRUE(started);
  EXPECT_EQ(stg.win_inprog, 0);
  EXPECT_FALSE(f.onground_any);
  EXPECT_GT((float)f.dob_y - y0, 50.0f);
  EXPECT_GT(f.vy, 0.0f);
  // Never stood on its tail on the ground run.
  EXPECT_LT(max_the, 35.0f);
  std::string what;
  EXPECT_TRUE(flt0_all_finite(&what)) << what;
}

}  // namespace

namespace {

// The aircraft of the second-aircraft and orbiter starts, as the build
// writes them: each loads with its engines, carried-aircraft hook and stall
// speed, and flies ten seconds from level flight, the jets at 60 %
// throttle, the orbiter gliding, with every value of the flight record
// finite and the altitude within reach of where it started.
TEST(HarnessLaunch, ScenarioAircraftLoadAndFly) {
  const struct {
    const char* acf;
    int         engines;
    bool        hook;  // a carried aircraft's hook on the wing
    float       kts, agl_m;
  } cases[] = {
      {"Aircraft/Heavy Metal/KC-10/KC-10.acf", 3, false, 280.0f, 3000.0f},
      {"Aircraft/Heavy Metal/B-52G NASA/B-52G NASA.acf", 8, true, 280.0f, 3000.0f},
      {"Aircraft/Space Ships/Space Shuttle/Shuttle Orbiter.acf", 0, false, 280.0f, 3000.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.acf);
    FlightHarness h(c.acf);
    NEED_LAUNCH_HARNESS(h);
    const veh_struct& v = veh[0];
    EXPECT_EQ(v.num_engines, c.engines);
    EXPECT_GT(v.Vso_kts, 0.0f);
    EXPECT_EQ(std::fabs(v.jett_xyz[0]) > 1.0f, c.hook);
    h.place(c.agl_m, c.kts, 90.0f);
    h.throttle(0.6f);
    const float y0 = (float)flt[0].dob_y;
    h.run(10.0f);
    const flt_struct& f = flt[0];
    std::printf("%s: %.0f m/s, %.0f m from the start height, pitch %.1f, roll %.1f\n", c.acf, f.V_msc,
                (float)f.dob_y - y0, f.the, f.phi);
    std::string what;
    EXPECT_TRUE(flt0_all_finite(&what)) << what;
    EXPECT_NEAR((float)f.dob_y, y0, 600.0f);
    EXPECT_GT(f.V_msc, 50.0f);
  }
}

}  // namespace
