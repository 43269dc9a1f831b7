// pilot.h -- a pilot for the fidelity tests: reads the aircraft only
// through the data groups of each frame and flies it with what the keys
// and controllers set (the yoke and pedals, throttle, mixture, flap handle,
// brakes): a pitch-attitude loop that holds an indicated airspeed, an
// altitude or an attitude; ailerons that hold the wings level; rudder that
// centres the ball (or, on the ground, holds the heading); a throttle that
// holds a shaft power.
// Runs: main thread of the test.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "support/flight_harness.h"

namespace fidelity {

// One frame's data groups, as the data output sends them: value(g, c) is
// cell c (1 to 8) of group g.
class Groups {
 public:
  // Fills every group the pilot and the measurements read.
  void read();
  float value(int group, int cell) const { return v_[group][cell - 1]; }

 private:
  std::array<std::array<float, 8>, 120> v_{};
};

// Group.cell names of what is read.
namespace dg {
constexpr int TIME = 1;   // .1 total time, s
constexpr int SPEED = 2;  // .1 KTAS, .2 KIAS, .5 vertical speed, fpm
constexpr int MACH = 3;   // .1
constexpr int ATMO = 5;   // .5 sigma
constexpr int ATT = 16;   // .1 pitch, .2 roll, .3 true heading, degrees
constexpr int AOA = 17;   // .8 slip ball, degrees
constexpr int POS = 18;   // .3 elevation, ft; .4 height above the ground, ft
constexpr int XYZ = 19;   // .1 x, .3 z, m
constexpr int MIXT = 26;  // engine mixture
constexpr int HP = 31;    // shaft power, hp, per engine
constexpr int RPM = 35;   // propeller speed, rpm
constexpr int N1 = 38;    // per engine
constexpr int WT = 58;    // .2 total weight, lb
constexpr int LD = 59;    // .1 lift, .2 drag, lb
constexpr int PROP = 60;  // .2 propulsive axial force, lb (forward +)
constexpr int GEAR = 61;  // gear loads, lb, cells 1 to 6
constexpr int COEF = 63;  // .3 overall lift coefficient
}  // namespace dg

enum class PitchHold { None, Attitude, Airspeed, Altitude };
enum class YawHold { None, Ball, Heading };

class Pilot {
 public:
  explicit Pilot(FlightHarness& h) : h_(h) {}

  // Loop gains, as shares of the trainer's.
  float pitch_gain = 1.0f, roll_gain = 1.0f, yaw_gain = 1.0f;
  float alt_gain = 1.0f;  // of the altitude loop around the attitude loop

  // The targets.
  PitchHold pitch_hold = PitchHold::None;
  float     pitch_deg = 0.0f;  // Attitude
  float     ias_kts = 0.0f;    // Airspeed
  float     alt_ft = 0.0f;     // Altitude
  YawHold   yaw_hold = YawHold::Ball;
  float     heading_deg = 0.0f;
  bool      hold_power = false;  // throttle holds 'power_hp' on every engine
  float     power_hp = 0.0f;
  bool      hold_mach = false;  // throttle holds 'mach'
  float     mach = 0.0f;
  float     throttle = 0.0f;  // the lever when neither is held

  // Reads the groups, sets the controls, flies one frame.
  void fly_frame();
  // Frames for 'seconds'; 'each' runs after every frame.
  template <class F>
  void fly(float seconds, F each) {
    const int n = (int)(seconds / h_.frame_s + 0.5f);
    for (int i = 0; i < n; i++) {
      fly_frame();
      each();
    }
  }
  void fly(float seconds) {
    fly(seconds, [] {});
  }

  // The groups after the last frame.
  const Groups& data() const { return now_; }
  float         value(int g, int c) const { return now_.value(g, c); }
  // Resets the loops' memories (after a change of target mode).
  void reset_loops();

  // The controls the loops set, as keys and controllers set them.
  static void set_mixture(float m);
  static void set_flaps(float handle_ratio);
  static void set_brakes(float ratio);

 private:
  FlightHarness& h_;
  Groups         now_;
  bool           have_prev_ = false;
  float          prev_the_ = 0, prev_phi_ = 0, prev_ele_ = 0, prev_psi_ = 0;
  float          the_i_ = 0, spd_i_ = 0, alt_i_ = 0, pwr_i_ = 0, yaw_i_ = 0, roll_i_ = 0;
  float          vs_f_ = 0;  // smoothed climb rate, fpm
};

// One mean over the frames it is given.
struct Mean {
  double sum = 0;
  int    n = 0;
  void   add(double x) { sum += x, n++; }
  double get() const { return n ? sum / n : 0.0; }
};

}  // namespace fidelity
