// SCN_PUFFS.h -- the forest fires of the loaded region (an aircraft's own
// puffs are sim/integ_puffs.h's).
// Runs: main thread, in the scene pass.
#pragma once

// The region's fires, in the world frame: ten flames laid across the lowest
// wind layer from scn.firexyz[0] (the others' positions and all heights are
// written here), those of scn.fire_on drawn, and on the 0.1 s pulse one smoke
// puff from a flame's place. The flame pattern is drawn from SYS_rand on the
// first call and kept for the run.
void plot_fires();
// Tests only: the next plot_fires draws its flame pattern anew.
void FIRE_test_forget_tables();
