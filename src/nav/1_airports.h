// 1_airports.h -- the airport layout: runway rows of vec_apt turned into
// pavement rectangles in the local frame of the loaded region.
// Runs: main thread (reads vec_apt, env, con).
#pragma once

// The four corners of runway row 'rwy' of airport 'apt' of vec_apt, in local
// metres, pavement and blast pads together:
//   0 left and 1 right corner at the row's own end (where psi_true starts),
//   2 left and 3 right corner at the far end,
// left and right seen along psi_true. The centre is the row's lat/lon at the
// airport's ele_mtrs; the heading is psi_true turned by the region's grid
// north (z_north_os). Each end reaches len / 2 plus its blast pad: the whole
// feet of blast for the own end, the whole feet of its fraction x 10000 for
// the far end (blast 100.0625: 100 ft and 625 ft). Displaced thresholds lie
// inside the rectangle and do not widen it. All four corners take the
// centre's y. An index outside vec_apt or its rows gives four zero points;
// a non-finite field gives non-finite corners.
void build_rwy_layout(int apt, int rwy, float corners[4][3]);

// The two blast-pad lengths of a packed row field, in whole feet: the whole
// part (toward zero) for the row's own end and the whole part of the fraction
// x 10000 for the far end. Anything not finite gives 0 for both.
void rwy_blast_ft(float packed, double* own_ft, double* far_ft);
