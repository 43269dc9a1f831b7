// demo_area_start.h -- a start of the whole program in an app folder with
// the demo area's tiles, for the demo area's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "shell/SIM_MAIN.h"
#include "shell_test_support.h"

// Starts the program in 'app' (made with AppFolder::DEMO_TILES) and checks
// that the first region read the six generated tiles around KSBD, south to
// north, each row west to east, with no alert.
inline void start_with_demo_tiles(const AppFolder& app) {
  ASSERT_NO_FATAL_FAILURE(write_test_res_prefs(app.path()));
  CapturedOutput capture;
  init_sim();
  const std::string out = capture.text();
  for (const AlertRecord& a : test_alerts()) ADD_FAILURE() << a.l1 << " " << a.l4;
  size_t at = 0;
  for (int lat : {33, 34})
    for (int lon : {-119, -118, -117}) {
      const std::string line = "Will read scenery file lat=" + std::to_string(lat) + ", lon=" + std::to_string(lon) + ".";
      const size_t      k    = out.find(line, at);
      ASSERT_NE(k, std::string::npos) << line;
      at = k + line.size();
    }
}
