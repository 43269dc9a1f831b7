// The crash judgement over whole flights through the harness: what meets
// the ground decides. The airframe meeting it with no lowered wheel under it
// (the gear up against a hillside, a wing tip in a steep bank) is a crash;
// a gentle belly landing, a normal landing and taxiing over rough ground
// are not. A crash is what the plug-ins are told (event 2); the harness
// flies with "reset on crash" off, so the flight goes on damped after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_xdeg.h"
#include "core/terrain_query.h"
#include "flightmodel/quaternion.h"
#include "pluginhost/TolvPluginSeams.h"
#include "support/flight_harness.h"
#include "support/test_support.h"

namespace {

const char CRASH_AIRLINER[] = "Aircraft/Heavy Metal/B747-400 United/United-Air.acf";

// A patch surface code of bumps (terrain_query.cpp's surface bumps): wave
// numbers a and b (1/m), amplitudes c and d (1/256 m each).
constexpr uint32_t bumps_code(uint32_t a, uint32_t c_256ths, uint32_t b, uint32_t d_256ths) {
  return a << 24 | c_256ths << 16 | b << 8 | d_256ths;
}
// Rough grass: bumps of up to 0.15 m a few metres apart.
constexpr uint32_t ROUGH_GROUND = bumps_code(1, 13, 3, 13);

// The harness's one patch of flat land, reshaped: rising northward by
// 'rise' metres a metre from the origin, with the surface code given.
void shape_crash_ground(float rise, uint32_t surface) {
  return_terrain_y(0.0f, 0.0f, TERRAIN_SLOT_USER);
  ytest_patch_struct* patch = ren.i_patch[TERRAIN_SLOT_USER];  // the patch just found
  ASSERT_NE(patch, nullptr);
  patch->patch_surface = surface;
  float lo = 0.0f, hi = 0.0f;
  for (ytest_pol_struct& pol : patch->ytest_pol)
    for (d3_struct& corner : pol.geo) {
      corner.xyz[1] = -rise * corner.xyz[2];  // z points south
      lo = std::min(lo, corner.xyz[1]), hi = std::max(hi, corner.xyz[1]);
    }
  patch->min_y = lo, patch->max_y = hi;
}

int crash_events() {
  int n = 0;
  for (const PluginEventCall& e : TolvP_test_events()) n += e.event == 2;
  return n;
}

TEST(HarnessCrash, WhatMeetsTheGroundDecides) {
  struct Case {
    const char* note;
    const char* acf;     // empty: the trainer
    float       agl_m;   // above standing on the lowered gear
    float       kts, bank_deg;
    int         gear_down;
    float       rise;    // of the ground northward, m a m
    uint32_t    surface;
    float       throttle, seconds;
    bool        crash;
  } cases[] = {
      // Level at 290 kn, 100 m up, into ground rising 1 in 12.5 ahead: it
      // is met within 8 s.
      {"gear up into a slope", CRASH_AIRLINER, 100.0f, 290.0f, 0.0f, 0, 0.08f, 0, 0.5f, 12.0f, true},
      // The trainer banked 60 deg at 4 m: the low wing tip, 4.3 m below the
      // centre of gravity, meets the ground first.
      {"wing tip into the ground at 60 deg of bank", "", 4.0f, 80.0f, 60.0f, 1, 0.0f, 0, 0.5f, 6.0f, true},
      // Gear up and 2 m below standing on it: 0.3 m of drop onto the belly
      // at 80 kn, which slides to a stop.
      {"belly landing at 80 kn", CRASH_AIRLINER, -2.0f, 80.0f, 0.0f, 0, 0.0f, 0, 0.0f, 20.0f, false},
      {"normal landing at 60 kn", "", 3.0f, 60.0f, 0.0f, 1, 0.0f, 0, 0.0f, 20.0f, false},
      {"taxiing on rough ground", "", 0.0f, 15.0f, 0.0f, 1, 0.0f, ROUGH_GROUND, 0.3f, 30.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    FlightHarness h(c.acf);
    if (!h.ok()) TEST_SKIP_OR_FAIL_IN_CI("no app folder with the aircraft");
    shape_crash_ground(c.rise, c.surface);
    h.place(c.agl_m, c.kts, 0.0f);
    flt_struct& f = flt[0];
    f.gear_handle = c.gear_down;
    for (veh_gear_struct& g : veh[0].gear) g.dep_rat = (float)c.gear_down;
    f.phi = c.bank_deg;
    init_quaternion(f.psi, f.the, f.phi, f.q);
    f.sin_phi = std::sin(c.bank_deg * con.degtorad), f.cos_phi = std::cos(c.bank_deg * con.degtorad);
    h.throttle(c.throttle);
    mnw.miss_time = 6.0f;  // the start's settling seconds behind it
    TolvP_test_record_events(true);
    float bank_at_crash = 0.0f, kts_at_crash = 0.0f;
    for (int i = 0; i < (int)std::lround(c.seconds / h.frame_s) && !crash_events(); i++) {
      bank_at_crash = f.phi, kts_at_crash = f.V_msc / con.ktstomsc;  // of the frame the judgement saw
      h.frame();
    }
    EXPECT_EQ(crash_events() > 0, c.crash) << "at " << mnw.miss_time << " s, " << f.V_msc / con.ktstomsc << " kn";
    // Judged where the airframe met the ground: still at speed and right
    // way up, not after it tumbled or slid to rest.
    if (c.crash && crash_events()) {
      EXPECT_LT(std::fabs(bank_at_crash), 90.0f);
      EXPECT_GT(kts_at_crash, 0.5f * c.kts);
    }
    TolvP_test_record_events(false);
  }
}

}  // namespace
