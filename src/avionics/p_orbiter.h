// p_orbiter.h -- the orbiter's entry displays: the primary display (230,
// five tapes), the horizontal situation display (231, the approach to the
// GPS destination in plan view) and the vertical situation and
// entry-trajectory display (232, the state against the nominal entry).
// The drawers update_orb_prim, update_orb_horz and update_orb_vert are
// declared with the panel's other drawers (panel/hl_least_panel.h).
// Runs: main thread, inside the panel pass. 232 reads the distance to go
// that 231 works out: both belong on one panel, 231 first.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// The nominal entry: eight points from entry interface to the runway.
// ---------------------------------------------------------------------------
constexpr int ORB_PROFILE = 8;
extern const float nomin_dis[ORB_PROFILE];  // nm to go
extern const float nomin_vel[ORB_PROFILE];  // ft/s
extern const float nomin_alt[ORB_PROFILE];  // ft
extern const float nomin_enr[ORB_PROFILE];  // ft, energy height v^2 / 64.23 + h

// The vertical display's values of the last frame it drew (module globals,
// kept for the other displays); cleared at start-up only.
struct orb_vert_struct {
  float alt_ft;     // ft above the destination
  float vel_fs;     // ft/s, ground speed
  float enr_ft;     // ft, energy height v^2 / 64.34 + h
  int   EFIS_mode;  // the page, 0 to 6 (ORB_PAGE_*)
};
extern orb_vert_struct orbv;

// The vertical display's pages.
constexpr int ORB_PAGE_ET1 = 0, ORB_PAGE_ET2 = 1, ORB_PAGE_ET3 = 2;  // speed against range
constexpr int ORB_PAGE_ET4 = 3, ORB_PAGE_ET5 = 4;                    // energy against range
constexpr int ORB_PAGE_VS1 = 5, ORB_PAGE_VS2 = 6;                    // altitude against range

// The display x of a range (nm) on the page orbv.EFIS_mode: the page's far
// point at 91, its near point at -47, stretched toward the near end; 0 on
// a page outside 0 to 6.
float TAEM_disX(float range_nm);
// The page for a distance to go: the largest k in 1 to 6 with the distance
// below point k's range, else 0 (also for a distance that is not a number).
int ORB_page_for(float dis_nm);

// ---------------------------------------------------------------------------
// Read-outs
// ---------------------------------------------------------------------------
// One cell of a read-out: its place in cell widths from the first digit's
// left edge (the dash at -1), its digit cell (NUM_*) and strip row.
struct ORB_cell {
  int place, cell, row;
};
// The primary display's read-out of v with 'decimals' 0 or 1: up to six
// cells (dash, three digits, the period between tens and units for one
// decimal) into out; returns the count. A value that is not finite shows
// blank cells (and the period), no dash.
int ORB_readout_cells(float v, int decimals, ORB_cell out[6]);
// Text of a number with 'whole' digits shown and one decimal, zeros kept
// (|v| nearest in tenths, digits in double): "2.5" for (2.5, 1), "0012.5"
// for (12.5, 4). A value that is not finite is blanks. No sign: *negative
// tells whether a "-" goes in front (a value that shows as zero has none).
// buf holds at least whole + 3 characters.
void ORB_tenths_text(float v, int whole, char* buf, bool* negative);

// ---------------------------------------------------------------------------
// Tests only
// ---------------------------------------------------------------------------
// The horizontal display's state and the points of its last frame (plan
// view, display units: x right, y up, the aircraft at (0, -115)).
struct ORB_horz_state {
  int   has_HACfix1, has_HACfix2, has_finalapp;
  float x3_in20sec, z3_in20sec, x3_in40sec, z3_in40sec, x3_in60sec, z3_in60sec;  // m
  float dis_nm;
  int   has_runway;                              // the fixes were built (an airport with a runway)
  float T[2], F[2], M[2], O[2], P[2], pred[3][2];  // plan view of the last frame
  float k;                                       // display units per metre
  float circle_r;                                // the circle's radius, display units
};
ORB_horz_state ORB_test_horz();
// The vertical display's state of its last frame.
struct ORB_vert_state {
  int   old_mode, orb_index, roll_dir;
  float last_time, x_predictor, o_energy_offset;
  float orb_path_x[6], orb_path_y[6];
  float ac_x, ac_y;    // the aircraft's point, before the frame limits it
  float nominal_y;     // the nominal y at the aircraft's x
  float delta_roll;    // degrees, the demanded change of bank
  float energy_y;      // the energy marker's y (pages 5 and 6)
};
ORB_vert_state ORB_test_vert();
// The five values the primary display showed last (ALPH, KIAS, VERT, ALT,
// DEC in their units).
void ORB_test_prim_values(float out[5]);
// Every module state of the three displays back to its start, dis_nm to
// 'dis_nm'.
void ORB_test_reset(float dis_nm = 0.0f);
