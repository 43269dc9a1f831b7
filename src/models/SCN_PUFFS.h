// SCN_PUFFS.h -- the forest fires of the loaded region, and the puffs an
// aircraft makes.
// Runs: main thread, in the scene pass (fires) and each aircraft's frame
// (its puffs). The least forms (hl_least_models.cpp) draw and emit nothing.
#pragma once

// The region's fires, in the world frame.
void plot_fires();
