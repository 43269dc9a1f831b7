// The region move on a worker beside start_region on the main thread, as
// load_region runs them, built under ThreadSanitizer from the two halves and
// stubs for the rest (tests/region_tsan_stubs.cpp). The plain and
// address-sanitizer builds run it too, with the whole program.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/HL_THREAD.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "nav/io_apt_nav.h"
#include "scenery/INITNAV.h"
#include "support/test_support.h"

namespace {

std::atomic<bool> s_started{false};
std::atomic<int>  s_overlaps{0};

void wait_for_start(int) {
  for (int i = 0; i < 5000 && !s_started; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (s_started) s_overlaps++;
}
void mark_start() { s_started = true; }

}  // namespace

TEST(RegionThreads, ShiftBesideStartRegion) {
  con.planet_rad = 6378145.0f;
  con.degtorad   = 0.017453292f;
  con.radtodeg   = 57.29578f;
  env.planet     = 0;
  stg.num_acf    = 2;
  vec_apt.assign(500, vec_apt_struct{});
  for (size_t k = 0; k < vec_apt.size(); k++) {
    vec_rwy_struct r{};
    r.lat = 40.0f + 0.01f * (float)k, r.lon = -99.0f;
    vec_apt[k].rwy.push_back(r);
  }
  INITNAV_test_hooks h;
  h.shift_begin = wait_for_start, h.start_begin = mark_start;
  INITNAV_test_set_hooks(h);
  THREAD_Init(2);
  s_overlaps = 0;
  for (int round = 0; round < 4; round++) {
    s_started      = false;
    env.lat_sou    = 41.0f + (float)round, env.lon_wes = -100.0f;
    flt[0].dob_x   = 1000, flt[0].dob_y = 0, flt[0].dob_z = 0, flt[0].q[0] = 1;
    const int task = THREAD_RunAsync(shift_region, SHIFT_NORTH, 0);
    start_region();
    ASSERT_EQ(THREAD_IsDone(task, 20.0f), 1);
    THREAD_Cleanup(task);
    EXPECT_NEAR(flt[0].dob_z, 111314.0, 5.0) << round;
    EXPECT_GE(apt_lcl_max, 0) << round;
  }
  THREAD_Cleanup();
  INITNAV_test_set_hooks({});
  EXPECT_EQ(s_overlaps.load(), 4) << "the move waited for start_region each time";
  vec_apt.clear();
  apt_lcl_max = -1;
  for (int p = 0; p < 2; p++) flt[p].dob_x = flt[p].dob_y = flt[p].dob_z = 0.0;
}
