// SCN_PUFFS.h -- the forest fires of the loaded region.
// Runs: main thread, in the scene pass. The least form (hl_least_models.cpp)
// draws nothing.
#pragma once

// The region's fires, in the world frame.
void plot_fires();
