// Launches flown through the harness: catapult strokes on a level deck,
// from rest to the end of the track, for the light trainer and the
// airliner; the carrier start waiting on the catapult and launching; the
// winch launch; the aircraft of the second-aircraft starts in flight.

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
#include "core/hl_types_xdeg.h"
#include "flightmodel/FLTUTIL.h"
#include "models/SCN_SHIPS.h"
#include "render/HLCamera.h"
#include "scenery/hl_least_scenery.h"
#include "sim/init_flt.h"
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
    env.over_carr = 0;  // on the runway, not on a deck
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

// The carrier at the region's centre heading 30 on open sea, calm, ship
// drawing on, the trainer started on its catapult (4204).
void start_on_carrier(FlightHarness& h) {
  h.start_at_xsea(608, 601);
  flat_ground_lay(47, -123, 0.0f, SURFACE_WATER);
  SHIPS_test_reset_statics();
  env.boat_x[0] = env.boat_z[0] = env.boat_y[0] = 0.0f;
  env.boat_psi[0] = 30.0f, env.boat_the[0] = env.boat_phi[0] = 0.0f;
  init_flt_0(4204, 0);
  h.throttle(0.0f);
  stg.draw_boats  = 1;
  atm.wave_height = 0.0f;
  xcam            = xcam_class();
}

// One frame: the simulation step, then the drawing's terrain pass
// 'passes' times (one per projection), each clearing the contact flags as
// the frame does and having the ships move and test their decks.
void frame_with_ships(FlightHarness& h, int passes = 1) {
  h.frame();
  mnw.real_time += h.frame_s;
  for (int p = 0; p < passes; p++) {
    env.over_carr = env.over_frig = 0;
    manage_ships();
  }
}

// The carrier start itself: the trainer put on the catapult by the start
// command, on a level deck of a carrier that the test moves at its 15 m/s
// along its heading (the ships' own motion is not built yet; the start
// gives the aircraft the carrier's speed and the deck carries it). It waits
// at the start of the track with the brake set, then the brake is let go:
// the launch starts, its speed over the deck follows the free spring about
// the target (see above) all the stroke, ending far from the target's
// 92.06 / T, and the launch ends in the frame the elapsed time passes T.
TEST(HarnessLaunch, CarrierStartWaitsThenLaunches) {
  FlightHarness h;
  NEED_LAUNCH_HARNESS(h);
  h.start_at_xsea(608, 601);
  // Open sea, so that the carrier steams straight on.
  flat_ground_lay(47, -123, 0.0f, SURFACE_WATER);
  const float psi_deg = 30.0f;
  env.boat_x[0]       = 0.5f * (env.reg_x1_mtr + env.reg_x2_mtr);
  env.boat_z[0]       = 0.5f * (env.reg_z1_mtr + env.reg_z2_mtr);
  env.boat_y[0]       = 0.0f;
  env.boat_psi[0]     = psi_deg, env.boat_the[0] = env.boat_phi[0] = 0.0f;
  // Without frames drawn nothing clears the over-the-deck flag: leave the
  // next test on the ground it had.
  struct OffTheDeck {
    ~OffTheDeck() { env.over_carr = 0; }
  } off_the_deck;
  init_flt_0(4204, 0);
  ASSERT_EQ(stg.cat_waiting, 1);
  h.throttle(0.0f);
  flt_struct&       f = flt[0];
  const veh_struct& v = veh[0];
  const float       bs = std::sin(psi_deg * con.degtorad), bc = std::cos(psi_deg * con.degtorad);
  // The track's direction and the target's distance along it, from its start.
  const float track_m = std::sqrt(8475.55957f);
  const float ux = (3.4f * bc + 92.0f * bs) / track_m, uz = (3.4f * bs - 92.0f * bc) / track_m;
  auto hook_along = [&]() {
    const veh_gear_struct& g = v.gear[0];
    float                  hx, hy, hz, px, py, pz;
    any_to_wrl(g.x_nodef, g.y_nodef - g.tire_radius, g.z_nodef, &hx, &hy, &hz, f.sin_psi, f.cos_psi, f.sin_the,
               f.cos_the, f.sin_phi, f.cos_phi);
    any_to_wrl(-12.5f, 21.0f, -60.0f, &px, &py, &pz, bs, bc, 0.0f, 1.0f, 0.0f, 1.0f);
    return (float)((f.dob_x + hx - env.boat_x[0] - px) * ux + (f.dob_z + hz - env.boat_z[0] - pz) * uz);
  };
  auto deck_along_v = [&]() { return (f.vx - 15.0f * bs) * ux + (f.vz + 15.0f * bc) * uz; };
  // Each frame: the simulation step, then the drawing's terrain pass, which
  // clears the contact flags and has the ships move and test their decks.
  stg.draw_boats  = 1;
  atm.wave_height = 0.0f;  // a level deck, as the track's arithmetic takes it
  auto step       = [&]() { frame_with_ships(h); };

  // Two seconds on the catapult, the brake set: held where the start put
  // it (the centre of gravity at the track's start, the nose gear ahead).
  step();
  const float placed = hook_along();
  float       wait_off = 0.0f, wait_v = 0.0f;
  for (int i = 0; i < (int)(2.0f / h.frame_s); i++) {
    step();
    wait_off = std::max(wait_off, std::fabs(hook_along() - placed));
    wait_v   = std::max(wait_v, std::fabs(deck_along_v()));
  }
  EXPECT_EQ(stg.cat_waiting, 1);
  EXPECT_EQ(stg.cat_inprog, 0);
  EXPECT_LT(wait_off, 0.1f) << "the nose gear stays where it was put";
  EXPECT_LT(std::fabs(placed), 2.0f) << "at the start of the track";
  EXPECT_LT(wait_v, 0.3f) << "at rest on the deck";

  stg.parkbrake = 0.0f;
  const float T = 2.0f * track_m / (1.5f * v.Vso_kts * con.ktstomsc), V = track_m / T;
  const float zeta = 0.05f, wd = std::sqrt(1.0f - zeta * zeta);
  auto closed_v = [&](float t) {
    return V - V * std::exp(-zeta * t) * (std::cos(wd * t) - zeta / wd * std::sin(wd * t));
  };
  float worst = 0.0f, max_off = 0.0f, end_v = 0.0f, ended_at = -1.0f, min_the = 90.0f, max_the = -90.0f;
  bool  started = false, on_deck = true;
  for (int i = 0; i < (int)((T + 0.5f) / h.frame_s); i++) {
    step();
    started = started || stg.cat_inprog;
    if (!stg.cat_inprog) {
      if (started && ended_at < 0.0f) ended_at = mnw.totl_time - h.frame_s - stg.cat_start_time;
      continue;
    }
    const float t = mnw.totl_time - stg.cat_start_time;
    end_v         = deck_along_v();
    worst         = std::max(worst, std::fabs(end_v - closed_v(t)));
    max_off       = std::max(max_off, std::fabs(std::min(t / T, 1.0f) * track_m - hook_along()));
    min_the = std::min(min_the, f.the), max_the = std::max(max_the, f.the);
    on_deck = on_deck && f.onground_any;
  }
  const float lag = V / wd * std::exp(-zeta * 3.14159f / 2.0f);
  std::printf("carrier start: placed %.2f m along the track, waited within %.2f m at %.2f m/s; T %.3f s, target %.2f m/s, %.2f m/s over the deck "
              "at the end (free spring %.2f), at most %.2f m/s off the free spring, largest offset %.2f m (free "
              "spring %.2f), pitch %.1f to %.1f\n",
              placed, wait_off, wait_v, T, V, end_v, closed_v(T), worst, max_off, lag, min_the, max_the);
  EXPECT_TRUE(started);
  EXPECT_GE(ended_at, T - 2.0f * h.frame_s);
  EXPECT_LE(ended_at, T + 2.0f * h.frame_s);
  EXPECT_LT(worst, 0.1f * V);
  EXPECT_NEAR(end_v, closed_v(T), 0.1f * V);
  EXPECT_GT(V - end_v, 0.5f * V) << "the speed swings about the target's and cannot settle on it within the stroke";
  EXPECT_NEAR(max_off, lag, 1.0f);
  EXPECT_TRUE(on_deck);
  EXPECT_GT(min_the, -20.0f);
  EXPECT_LT(max_the, 20.0f);
  std::string what;
  EXPECT_TRUE(flt0_all_finite(&what)) << what;
}

}  // namespace

namespace {

// The trainer on the carrier's catapult, brake set, for 60 s while the
// carrier steams at 15 m/s: it stays within 2 m of where it was put,
// relative to the deck, whether the pass runs once or three times a frame
// (several projections) and whether the camera sees the ship or not (the
// deck is ground while the ship is in the region).
TEST(HarnessLaunch, ParkedOnTheDeckStaysThere) {
  const struct {
    int         passes;
    bool        seen;
    const char* note;
  } cases[] = {{1, true, "one pass a frame, the ship in view"}, {3, false, "three passes a frame, camera turned away"}};
  for (const auto& c : cases) {
    FlightHarness h;
    NEED_LAUNCH_HARNESS(h);
    struct OffTheDeck {
      ~OffTheDeck() { env.over_carr = 0; }
    } off_the_deck;
    start_on_carrier(h);
    ASSERT_EQ(stg.cat_waiting, 1) << c.note;
    if (!c.seen) {  // an orthographic box far from the sea
      xcam.mIsOrtho   = true;
      xcam.mNear      = 1e12;
      xcam.mFakeFar   = -1e12;
      xcam.mOrthoLeft = xcam.mOrthoBottom = 1e11;
      xcam.mOrthoRight = xcam.mOrthoTop = 1e11 + 1;
    }
    flt_struct& f   = flt[0];
    const float r   = env.boat_psi[0] * con.degtorad;
    // The aircraft in the ship's frame (x to starboard, z aft).
    auto on_deck = [&](float& sx, float& sz) {
      const float dx = (float)(f.dob_x - env.boat_x[0]), dz = (float)(f.dob_z - env.boat_z[0]);
      sx = dx * std::cos(r) + dz * std::sin(r);
      sz = -dx * std::sin(r) + dz * std::cos(r);
    };
    float x0, z0, worst = 0.0f, y_low = 1e9f;
    on_deck(x0, z0);
    const float boat_z0 = env.boat_z[0];
    for (int i = 0; i < (int)(60.0f / h.frame_s); i++) {
      frame_with_ships(h, c.passes);
      float x, z;
      on_deck(x, z);
      worst = std::max(worst, std::hypot(x - x0, z - z0));
      y_low = std::min(y_low, (float)f.dob_y);
    }
    std::printf("%s: the carrier steamed %.0f m, the trainer moved %.2f m on its deck, lowest %.1f m\n", c.note,
                boat_z0 - env.boat_z[0], worst, y_low);
    EXPECT_NEAR(boat_z0 - env.boat_z[0], 15.0f * 60.0f * std::cos(r), 5.0f) << c.note << ": one step a frame";
    EXPECT_LT(worst, 2.0f) << c.note;
    EXPECT_GT(y_low, 15.0f) << c.note << ": on the deck, not in the sea";
    EXPECT_EQ(stg.cat_waiting, 1) << c.note;
  }
}

}  // namespace

namespace {

// The trainer put down in the wire zone, hook down, rolling at 45 m/s over
// the ground (30 m/s over the deck): the wire catches it at 4.5 m/s^2 and it
// stops on the deck within 100 m of the catch.
TEST(HarnessLaunch, HookCatchesTheWireAndStopsOnTheDeck) {
  FlightHarness h;
  NEED_LAUNCH_HARNESS(h);
  struct OffTheDeck {
    ~OffTheDeck() {
      env.over_carr = 0;
      stg.wired     = 0;
    }
  } off_the_deck;
  start_on_carrier(h);
  flt_struct& f   = flt[0];
  // From the catapult (12.5 m to port, 60 m forward) back into the wire
  // zone (5 m to port, 110 m aft); brake off, hook down, 45 m/s along the
  // aircraft's heading.
  const float r = env.boat_psi[0] * con.degtorad;
  const float back = 170.0f, right = 7.5f;
  f.dob_x += -back * std::sin(r) + right * std::cos(r);
  f.dob_z += back * std::cos(r) + right * std::sin(r);
  stg.cat_waiting = 0, stg.parkbrake = 0.0f, stg.arrest_gear = 1;
  // The engine cut, so that only the wire (and the tyres) slow the aircraft.
  for (flt_engn_struct& e : f.engn) e.mixt = 0.0f, e.ignition = 0;
  const float pr = f.psi * con.degtorad;
  f.vx = 45.0f * std::sin(pr), f.vz = -45.0f * std::cos(pr);
  auto along = [&]() {  // distance forward along the deck from the ship's reference point
    return (float)((f.dob_x - env.boat_x[0]) * std::sin(r) - (f.dob_z - env.boat_z[0]) * std::cos(r));
  };
  float caught_at = 0.0f, trap = 0.0f, rel_v = 99.0f, run = 0.0f, y_low = 1e9f;
  bool  caught = false;
  for (int i = 0; i < (int)(15.0f / h.frame_s); i++) {
    frame_with_ships(h);
    if (!caught && stg.wired) caught = true, caught_at = along(), trap = stg.trap_accel;
    const float deck_v = (f.vx - 15.0f * std::sin(r)) * std::sin(r) - (f.vz + 15.0f * std::cos(r)) * std::cos(r);
    rel_v = deck_v;
    if (caught) run = std::max(run, along() - caught_at);
    y_low = std::min(y_low, (float)f.dob_y);
  }
  std::printf("wire: caught %s at %.1f m, trap %.2f m/s^2, ran %.1f m on the deck, %.2f m/s over it at the end, "
              "lowest %.1f m\n",
              caught ? "yes" : "no", caught_at, trap, run, rel_v, y_low);
  EXPECT_TRUE(caught);
  EXPECT_NEAR(trap, 4.5f, 0.3f) << "30 m/s over the deck";
  EXPECT_LE(run, 100.0f);
  EXPECT_LT(std::fabs(rel_v), 1.0f) << "at rest on the deck";
  EXPECT_GT(y_low, 15.0f) << "on the deck, not in the sea";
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
