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

// Draws airport 'apt''s runway rectangles as one batch of flat quads
// (corners 2, 3, 1, 0) in the caller's projection, with no fog, texture,
// lighting, blending or depth: palette 43 (the instrument lighting), or with
// taxiways not 0 palette 41 and the taxiway rows too. Night vision turns the
// colour green. An index outside vec_apt draws nothing. Main thread, GL.
void plot_apt_layout(int apt, int taxiways);

// The airports of the loaded region each frame: their runways' light points
// (vec_rwy_geo's vec_apt_lit). map_mode and hits_mode are the terrain pass's
// (the map window, the highway-in-the-sky view); the stand-in draws only
// with both 0: each light a point of its palette colour, seen from the end
// its direction part names, the glide-slope units red below their angle and
// white at or above it (within 30 degrees of their runway's axis), the
// flasher white on its running step, strobes white in the half-second pulse
// frames. Main thread, GL.
void plot_airports(int map_mode, int hits_mode);
