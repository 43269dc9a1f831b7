// hl_flap.h -- the flap and slat handle of an aircraft: detents, stall
// devices, travel and the deployment ratios the handle commands.
// Runs: main thread; every frame for every aircraft (step 0, pump 0), on
// the flap keys (step -1 or +1) and on a stroke of the cockpit's flap pump.
#pragma once

// Aircraft p: 'step' -1 moves the request one detent up (less flap), +1 one
// detent down, 0 lets the actual handle travel toward the request by one
// frame (or, with 'pump' non-zero, by one pump stroke). Sets
// handle_rat_req, handle_rat_act, slat_rat, fla1_rat and fla2_rat of
// flt[p]. A design without detents keeps its request as it is.
void update_flap_slat_rqst_with_hand(int p, int step, int pump);
