// 1_airports.h -- the airport layout: runway rows of vec_apt turned into
// pavement rectangles in the local frame of the loaded region.
// Runs: main thread (reads vec_apt, env, con); the drawing also the
// region's runway geometry and the frame's view and light settings.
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

// 1 when record 'rwy' of airport 'apt' (a vec_apt index) has a surface
// drawn blended over the terrain: grass, dirt, gravel, dry lakebed and the
// grass and dirt helipads (surf_tex 115 to 118, 121, 122). 0 otherwise and
// for an index outside the tables.
int has_alpha(int apt, int rwy);

// The ground of local airport 'local' (an index into apt_lcl_to_wrl):
// buoys of water runways drawn anew, then its shoulders, taxiways, runways,
// snow and signs from their five display lists (ren.DL_apt_*[local]),
// compiled and executed when 'lists_ready' is 0, replayed otherwise. The
// runways always draw; map_mode (the map window) leaves fog off and the
// signs out, hits_mode (the highway-in-the-sky view) draws the runways
// alone, unless the lists are being compiled. Called by plot_airports,
// which sets the snow, shadow, light-map and sign-lighting state it reads.
// Main thread, GL.
void plot_airport(int local, int map_mode, int hits_mode, int lists_ready);

// The airport pass of the terrain pass, once per projection: rebuilds every
// airport's lists after a change of planet, region corner, shadows,
// landing-light map, snow or sign lighting; draws the ground of each
// airport in view (all of them in map_mode, those the highway-in-the-sky
// view shows in hits_mode); and in the world view alone (both 0) each
// visible airport's beacon with its light, windsocks in the wind and its
// runway, approach and taxiway lights (points, or textured quads with
// stg.draw_texlites). Main thread, GL.
void plot_airports(int map_mode, int hits_mode);
// Tests only: while bound, each local airport the pass draws in hits_mode
// is reported (null unbinds).
void APT_test_bind_hits_drawn(void (*note)(int local));

// Forgets the pass's rebuild memory and which lists are current, as at
// start-up: the next pass compiles every visible airport's lists. The
// shut-down calls it: a start again in this process reserves new, empty
// lists under the same names, which a pass that took them for current
// would replay as nothing.
void APT_reset_pass();
// Tests: the local airports whose lists the pass takes as current.
int APT_test_lists_current();

// A top-down picture of airport 'apt''s runway rows in the interface
// rectangle x1, y1 (lower left) to x2, y2 (upper right), canvas units of the
// current window: a perspective camera straight above the rows' middle,
// high enough that every row fits, draws plot_apt_layout(apt, all_records)
// and hands the interface projection back. all_records 0 leaves the rows
// whose number begins with "x" out of the fit and the drawing. The region
// corner and viewer position (env.lat_sou, lon_wes, ren.view_xyz) are
// borrowed and put back bit for bit; the map viewport fields of zoom and
// the camera xcam stay as set. An index outside vec_apt, or an airport with
// no row taken, draws nothing. Each extent counts as at least 1 m, so a
// single point still has a frame. Main thread, GL.
void plot_2D_apt(float x1, float y1, float x2, float y2, int apt, int all_records);
