// flight_harness.h -- the user's aircraft flown frame by frame without a
// window: a fresh copy of the app folder, slot 0 loaded through the load
// sequence, flat ground at sea level, and each frame's steps in the order
// the shell runs them (the world steps, then the aircraft step of slot 0).
// Shared by the simulation-step tests and the fidelity tests.
// Runs: main thread of the test. Resets the records it uses when made and
// when destroyed.
#pragma once

#include <memory>
#include <string>

#include "nav/hl_least_nav.h"

class AppFolder;

// The fixture airport of the fidelity tests: "XSEA" (ours, no real
// identifier) at 34.0 N, 117.5 W, the centre of the built-in region, field
// elevation 0, one paved runway "09x" of 12,000 x 150 ft on true heading
// 090.0.
least_apt_record xsea_record();

class FlightHarness {
 public:
  // 'acf': the aircraft file below the app folder; empty for the project's
  // light trainer. ok() says whether the app folder and the aircraft are
  // there.
  explicit FlightHarness(const std::string& acf = "");
  ~FlightHarness();
  FlightHarness(const FlightHarness&)            = delete;
  FlightHarness& operator=(const FlightHarness&) = delete;

  bool ok() const { return ok_; }

  // Puts the aircraft at rest on the ground (agl_m 0) or in level flight
  // agl_m above it at 'kts' true airspeed, heading psi_deg true, by the
  // custom flight start over the region's centre with the engines running
  // (blade pitch, nose-wheel steering, switches as a flight start sets
  // them), throttles closed, controls centred, parking brake off.
  void place(float agl_m, float kts, float psi_deg = 0.0f);

  // One frame of 'frame_s' seconds: the world steps and the aircraft step.
  void frame();
  // Frames for 'seconds' of simulated time.
  void run(float seconds);

  // Every engine's throttle lever, as the throttle keys set it.
  void throttle(float ratio);

  // The sea-level fixture airport XSEA (xsea_record()) as the airport
  // stand-in loads it, flat land at 0 m around it, then the flight start
  // 'command' with 'placement' (608, 601: on the runway's first end, lined
  // up) with the engines running. A custom start (1200) takes stg.cus_*
  // as the caller set them. Flies one frame, so that every derived value
  // is that of the aircraft as placed.
  void start_at_xsea(int command = 608, int placement = 601);

  // KSBD as the airport stand-in loads it (flat land at its elevation) with
  // the generated planet's navaids read from the app folder's "nav.dat" by
  // the navaid reader, those of the region marked in it, then the flight
  // start as start_at_xsea does it (608, 603: 10 nm out on runway 06's
  // final). False when the navaids could not be read.
  bool start_at_ksbd(int command = 608, int placement = 603);
  float frame_s = 0.02f;  // mnw.prd_FM of every frame

 private:
  std::unique_ptr<AppFolder> app_;
  bool                       ok_ = false;
};

// Tests only: every float of the user's flight record is finite. On the
// first that is not, 'what' names its offset in the record.
bool flt0_all_finite(std::string* what);
