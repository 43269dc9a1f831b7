// integ_wrl.h -- the per-frame world step. Until it lands the call takes its
// least form (hl_least_sim.cpp).
// Runs: main thread.
#pragma once

// Per-frame world step while flying, not paused and not replaying.
void WORLD_math_in_flight();
