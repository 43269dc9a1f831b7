// hl_least_scenery.cpp -- the least region check and object loader: no scenery or object is
// loaded, so there is nothing to shift and every object is missing. Replaced when the scenery
// and object loaders land.
// Runs: main thread. Writes nothing.

#include "scenery/hl_least_scenery.h"

static BuildObsHook build_obs_hook = nullptr;

void check_for_shift(double, double) {}
void load_region(int) {}

int build_obs(const std::string& hard_path, int max_res, int force_load) {
  if (build_obs_hook) return build_obs_hook(hard_path, max_res, force_load);
  return -1;
}

void build_obs_set_test_hook(BuildObsHook hook) { build_obs_hook = hook; }
