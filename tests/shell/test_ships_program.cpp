// The carrier's and the sea structure's decks as a user meets them: the
// whole program run once in this process on an offscreen window, the light
// trainer at KSBD in the demo region, a clock of 1/60 s a frame and a
// script run before each buffer swap. First the trainer is put, brake set,
// on the larger sea structure's helideck, which lies far enough from the
// region's centre that the next frame shifts the region, and watched for
// 4 s from that frame on. The carrier start then puts it on the catapult,
// brake set, for 60 s while the carrier steams (ships land where the
// program's unseeded random sequence puts them); then back in the wire zone
// rolling at 45 m/s, hook down, seen from the cockpit. The flight and the
// ships' pass run every frame; one frame in 120 is drawn, the others run the
// ships' pass without its drawing (no ship drawn, as with the camera turned
// away), and on each drawn frame (on the helideck, on every frame) the deck
// must still be under the aircraft.
// "Data.out" records the height above the sea.
// ctest: one process (the program starts once for every case).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "models/SCN_SHIPS.h"
#include "scenery/fin_scn.h"
#include "render/2_plot_frame.h"
#include "render/HLCamera.h"
#include "render/zoom.h"
#include "scripted_run.h"
#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"
#include "sim/init_flt.h"
#include "support/data_out_reader.h"

namespace ships_program_test {

namespace sr = scripted_run;

// The position in "Data.out".
const int kGroups[] = {18};

enum Case { HELIDECK, PARKED, WIRE, CASES };
const char* const kCaseNames[CASES] = {"parked on the helideck", "parked on the catapult", "caught by the wire"};
constexpr float   kCaseSeconds[CASES] = {4.0f, 60.0f, 15.0f};
constexpr int     kMinDrawn[CASES]    = {2, 5, 5};

// The larger structure's helideck: its centre from the structure's
// reference point, and its top above it (the deck test's rectangle).
constexpr float kHeliZ = 90.0f, kHeliTop = 97.0f;

constexpr int kFirst = 3;  // frame of the first case's start
constexpr int kDrawn = 120;  // one frame in this many drawn

// The frames of run r (case r): its time and a second for the placement
// to settle (a region the placement leads into loads in it). The helideck
// is watched from the frame after its placement on, through the region
// shift the placement sets off.
constexpr int kSettle = 60;
int settle(int r) { return r == HELIDECK ? 0 : kSettle; }
int run_frames(int r) { return (int)std::lround(kCaseSeconds[r] * 60.0f) + settle(r); }
int run_start(int r) {
  int f = kFirst;
  for (int i = 0; i < r; i++) f += run_frames(i);
  return f;
}
constexpr int kRuns = CASES;

struct ShipRun {
  bool  started    = false;
  float worst_m    = 0.0f;   // furthest from the start, in the deck's frame
  float highest_y  = -1e9f;  // m, the same, highest
  float lowest_y   = 1e9f;   // m, lowest height of the aircraft's reference point over the ship's (the deck is 21 m up)
  int   drawn      = 0;      // drawn frames
  int   off_deck   = 0;      // drawn frames that left the deck flag clear
  bool  caught     = false;  // the wire
  float trap       = 0.0f;   // m/s^2
  float run_m      = 0.0f;   // along the deck after the catch
  float deck_v     = 99.0f;  // m/s over the deck at the end
  float ship_moved = 0.0f;   // m the ship steamed
  int   shifts     = 0;      // region shifts during the run
  int   frames     = 0;      // frames looked at
  int   off_any    = 0;      // frames of any kind that left the deck flag clear
};
struct Seen {
  ShipRun runs[kRuns];
  double  water_ft = 0.0;  // the water's height above the sea under the carrier, ft
};
Seen s_seen;

// The aircraft in ship b's frame: x to starboard, z aft, from its reference point.
void in_ship(int b, float* sx, float* sz) {
  const float r  = env.boat_psi[b] * con.degtorad;
  const float dx = (float)(flt[0].dob_x - env.boat_x[b]), dz = (float)(flt[0].dob_z - env.boat_z[b]);
  *sx = dx * std::cos(r) + dz * std::sin(r);
  *sz = -dx * std::sin(r) + dz * std::cos(r);
}
int ship_of(int c) { return c == HELIDECK ? SHIP_ORIG : SHIP_CARR; }
bool on_deck(int c) { return c == HELIDECK ? env.over_obs_this != 0 : env.over_carr != 0; }
// The region's corner, to count the shifts.
float s_lat_sou, s_lon_wes;
int   region_shifted() {
  const int moved = env.lat_sou != s_lat_sou || env.lon_wes != s_lon_wes;
  s_lat_sou = env.lat_sou, s_lon_wes = env.lon_wes;
  return moved;
}

// Start of run r: the case's placement, brake and hook, and the camera.
float s_x0, s_z0, s_boat_z0, s_boat_x0;
void start_run(int r) {
  const int   c = r;
  ShipRun&        run = s_seen.runs[r];
  flt_struct& f = flt[0];
  init_flt_0(4204, 0);
  run.started = stg.cat_waiting == 1;
  if (c == WIRE) {
    // From the catapult (12.5 m to port, 60 m forward) back into the wire
    // zone (5 m to port, 110 m aft); brake off, hook down, engine cut, 45
    // m/s along the aircraft's heading (30 m/s over the deck).
    const float h = env.boat_psi[SHIP_CARR] * con.degtorad;
    f.dob_x += -170.0f * std::sin(h) + 7.5f * std::cos(h);
    f.dob_z += 170.0f * std::cos(h) + 7.5f * std::sin(h);
    stg.cat_waiting = 0, stg.parkbrake = 0.0f, stg.arrest_gear = 1;
    for (flt_engn_struct& e : f.engn) e.mixt = 0.0f, e.ignition = 0;
    const float p = f.psi * con.degtorad;
    f.vx = 45.0f * std::sin(p), f.vz = -45.0f * std::cos(p);
  }
  if (c == HELIDECK) {
    // Straight onto the helideck, at rest, brake set, engine cut; the
    // deck found as the start finds a carrier's.
    const int b     = SHIP_ORIG;
    stg.cat_waiting = 0, stg.parkbrake = 1.0f, stg.arrest_gear = 0;
    for (flt_engn_struct& e : f.engn) e.mixt = 0.0f, e.ignition = 0;
    f.dob_x = env.boat_x[b];
    f.dob_z = env.boat_z[b] + kHeliZ;
    f.dob_y = env.boat_y[b] + kHeliTop + veh[0].h_eqlbm;
    f.vx = f.vy = f.vz = 0.0f;
    env.over_carr = 0, env.over_obs_this = env.over_obs_last = 1;
    env.obj_y_top = env.boat_y[b] + kHeliTop;
  }
  region_shifted();
  zoom.poke_view(1500);
}

// The reference of run r once settled: the aircraft on the deck, the ship.
void settled(int r) {
  if (r == PARKED) {
    double lat, lon, ele;
    xdob_latlonel_with_xyz(&lat, &lon, &ele, env.boat_x[SHIP_CARR], env.boat_y[SHIP_CARR], env.boat_z[SHIP_CARR]);
    s_seen.water_ft = ele * con.mtrstoft;
  }
  in_ship(ship_of(r), &s_x0, &s_z0);
  s_boat_x0           = env.boat_x[ship_of(r)];
  s_boat_z0           = env.boat_z[ship_of(r)];
}

// Each frame of run r after its start.
void during_run(int r, int frame_in_run, bool drawn_now) {
  const int   c = r;
  ShipRun&        run = s_seen.runs[r];
  flt_struct& f = flt[0];
  const int   b = ship_of(c);
  float x, z;
  in_ship(b, &x, &z);
  if (c != WIRE) run.worst_m = std::max(run.worst_m, std::hypot(x - s_x0, z - s_z0));
  run.lowest_y  = std::min(run.lowest_y, (float)f.dob_y - env.boat_y[b]);
  run.highest_y = std::max(run.highest_y, (float)f.dob_y - env.boat_y[b]);
  run.shifts += region_shifted();
  run.frames++;
  run.off_any += !on_deck(c);
  if (c == WIRE) {
    const float h     = env.boat_psi[SHIP_CARR] * con.degtorad;
    const float along = -z;  // forward along the deck
    if (!run.caught && stg.wired) run.caught = true, run.trap = stg.trap_accel, run.run_m = along;
    if (run.caught) run.worst_m = std::max(run.worst_m, along - run.run_m);
    run.deck_v = (f.vx - SHIP_CARR_SPEED * std::sin(h)) * std::sin(h) - (f.vz + SHIP_CARR_SPEED * std::cos(h)) * std::cos(h);
  }
  // Along its track: a carrier turning away from land steams as far.
  // (The structures never move; the region shift only renames their place.)
  if (c != HELIDECK) {
    run.ship_moved += std::hypot(env.boat_x[b] - s_boat_x0, env.boat_z[b] - s_boat_z0);
  }
  s_boat_x0 = env.boat_x[b];
  s_boat_z0 = env.boat_z[b];
  // A drawn frame has just run its passes: the deck found whatever the camera saw.
  if (drawn_now) {
    run.drawn++;
    run.off_deck += !on_deck(c);
  }
}

class ShipsProgram : public sr::ScriptedProgramTest {
 protected:
  ShipsProgram() { draw_every_ = kDrawn; }
};

TEST_F(ShipsProgram, DecksHoldTheTrainerWhetherTheShipIsSeenOrNot) {
  ASSERT_NO_FATAL_FAILURE(write_main_prefs(app_, true, kGroups, std::size(kGroups), [] {
    set_unit_factors();
    set_clear_weather();
    ren.FOV        = 45.0f;  // the writer would store the zeroed 0, and little of the world is drawn
    stg.draw_boats = 1;
  }));
  s_seen = Seen{};
  sr::s_script = [] {
    const int f = sr::s_frame;
    // The frame about to be swapped was drawn: the frame count of the
    // drawing moved on.
    static int64_t drawn_frames = 0;
    const bool     drawn_now    = WORLD_pass_times.frames != drawn_frames;
    drawn_frames                = WORLD_pass_times.frames;
    for (int r = 0; r < kRuns; r++) {
      const int s = run_start(r);
      if (f == s) start_run(r);
      if (f == s + settle(r)) settled(r);
      if (f > s && f <= s + settle(r)) s_seen.runs[r].shifts += region_shifted();
      if (f > s + settle(r) && f < s + run_frames(r)) during_run(r, f - s, drawn_now);
    }
    if (f == run_start(kRuns)) close_window();
  };
  int instance;
  EXPECT_EQ(WinMain(&instance, nullptr, "", 1), 0);
  SYS_video_shutdown();

  for (int r = 0; r < kRuns; r++) {
    const ShipRun&        run = s_seen.runs[r];
    const int         c   = r;
    const std::string what = kCaseNames[c];
    std::printf("%s: moved %.2f m on the deck, %.2f to %.2f m over the ship's reference, the ship steamed %.0f m; "
                "%d drawn frames, %d off the deck (%d of %d frames of any kind); "
                "wire %d, %.2f m/s^2, %.2f m/s over the deck; "
                "%d region shifts\n",
                what.c_str(), run.worst_m, run.lowest_y, run.highest_y, run.ship_moved, run.drawn, run.off_deck,
                run.off_any,
                run.frames, run.caught, run.trap, run.deck_v, run.shifts);
    ASSERT_TRUE(run.started) << what << ": the carrier start (the carrier in the loaded region)";
    EXPECT_GE(run.drawn, kMinDrawn[c]) << what;
    EXPECT_EQ(run.off_deck, 0) << what << ": the deck under the aircraft in every drawn frame";
    EXPECT_GT(run.lowest_y, c == HELIDECK ? kHeliTop - 5.0f : 15.0f) << what << ": on the deck, not in the sea";
    if (c == PARKED) {
      EXPECT_LT(run.worst_m, 2.0f) << what;
      EXPECT_NEAR(run.ship_moved, SHIP_CARR_SPEED * 60.0f, 30.0f) << what << ": the carrier steams";
    }
    if (c == HELIDECK) {
      // The shift turns the region's frame by a degree of longitude: about
      // 0.8 degrees of tilt, which moves the deck 97 m up by 1.4 m in the
      // frame's x and z, and 0.6 degrees about the vertical, which the
      // structures (square to the frame) do not follow, 0.9 m at the
      // helideck's 90 m: the aircraft stays where it stood, 28 m of deck.
      EXPECT_LT(run.worst_m, 3.0f) << what << ": the structure never moves";
      EXPECT_LT(run.highest_y - run.lowest_y, 0.5f) << what << ": neither thrown up nor dropped";
      EXPECT_EQ(run.off_any, 0) << what << ": the deck under the aircraft in every frame, drawn or not";
      EXPECT_GE(run.shifts, 1) << what << ": the placement sets off a region shift";
    }
    if (c == WIRE) {
      EXPECT_TRUE(run.caught) << what;
      EXPECT_NEAR(run.trap, 4.5f, 0.3f) << what << ": 30 m/s over the deck";
      EXPECT_LE(run.worst_m, 100.0f) << what;
      EXPECT_LT(std::fabs(run.deck_v), 1.0f) << what << ": at rest on the deck";
    }
  }

  // "Data.out" (its last recording, from the wire run's start): the height
  // never under the carrier's deck, 21 m (69 ft) above the water, less a
  // margin: the aircraft never sank into the water.
  const DataOutRecording rec = data_out_last_recording(test_read_file(app_.file("Data.out")));
  ASSERT_GE(rec.column("alt,ftmsl"), 0);
  double lowest_ft = 1e9;
  for (size_t i = 0; i < rec.rows.size(); i++) lowest_ft = std::min(lowest_ft, rec.at(i, "alt,ftmsl"));
  std::printf("\"Data.out\": %zu rows, lowest %.1f ft above the sea, the water %.1f ft\n", rec.rows.size(), lowest_ft,
              s_seen.water_ft);
  EXPECT_GT(rec.rows.size(), 100u);
  EXPECT_GT(lowest_ft, s_seen.water_ft + 50.0) << "on the decks, never in the water";
}

}  // namespace ships_program_test
