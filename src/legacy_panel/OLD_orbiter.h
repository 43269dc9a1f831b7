// OLD_orbiter.h -- the older panel generation's orbiter displays: the primary display (230), the
// horizontal-situation display (231) and the vertical-situation and entry-trajectory display
// (232), with the nominal entry profile they share.
// Runs: main thread, inside the legacy panel pass, once per slot and frame, with the instrument
// context set and mnw.win_x, mnw.win_y at the slot centre. None of them tests power or reads the
// mouse; only the horizon and HSI inside the primary display keep their own power rules.
// Reads: flt[0], nav (GPS destination, identifier and course), vec_apt, vec_nav, con, env, mnw.
// Writes: OLD_dis_nm and nav.hdg_hold_mag of the slot's side (231), OLD_EFIS_mode and the three
// live values (232), the statics below, the OpenGL state.
#pragma once

#include <cstdint>

// [SECTION] Drawers
// Primary display: the horizon above the HSI between the angle-of-attack, airspeed,
// vertical-speed, altitude and deceleration tapes, and the Mach read-out.
void OLD_update_orb_prim();
// Horizontal-situation display: the approach to the GPS destination heading up, and the
// distance still to fly along it (OLD_dis_nm) with the heading to its next point for the
// autopilot of the slot's side. A destination outside its list draws the title alone and leaves
// both as they were.
void OLD_update_orb_horz();
// Vertical-situation and entry-trajectory display: the page OLD_dis_nm selects, plotted against
// the nominal profile. Draws nothing while the destination is outside its list. A slot drawn
// before the horizontal display reads the distance of the frame before.
void OLD_update_orb_vert();

// [SECTION] The nominal entry and the shared values
constexpr int OLD_ORB_POINTS = 8;  // break points of the nominal entry, 0 at entry interface
constexpr int OLD_ORB_PAGES  = 7;  // pages of the vertical display: page m spans points m + 1 to m
constexpr int OLD_PAGE_ET1 = 0, OLD_PAGE_ET2 = 1, OLD_PAGE_ET3 = 2;  // relative velocity against range
constexpr int OLD_PAGE_ET4 = 3, OLD_PAGE_ET5 = 4;                    // energy height against range
constexpr int OLD_PAGE_VS1 = 5, OLD_PAGE_VS2 = 6;                    // altitude against range

extern const float OLD_nomin_dis[OLD_ORB_POINTS];  // nm to go
extern const float OLD_nomin_vel[OLD_ORB_POINTS];  // ft/s
extern const float OLD_nomin_alt[OLD_ORB_POINTS];  // ft
extern float       OLD_nomin_enr[OLD_ORB_POINTS];  // ft, vel^2 / 64.23 + alt, filled before main runs

extern float OLD_dis_nm;     // nm to fly along the approach; written only by the horizontal display
extern int   OLD_EFIS_mode;  // the vertical display's page, 0 to 6 (OLD_PAGE_*)
extern float OLD_alt_ft;     // ft above the destination, the vertical display's last frame
extern float OLD_vel_fs;     // ft/s, ground speed, the same
extern float OLD_enr_ft;     // ft, energy height vel^2 / 64.34 + alt, the same

// The chart x of a distance to go (nm) on page OLD_EFIS_mode: the page's near point at -47, its
// far point at 91, spread toward the near end by the page's power; 0 on a page outside 0 to 6.
float OLD_TAEM_disX(float dis_nm);

// The entry pages' schedules against speed (ft/s): desired angle of attack (degrees) and
// deceleration (ft/s^2).
float OLD_orb_alpha_des(float v_fs);
float OLD_orb_decel_des(float v_fs);

// [SECTION] State kept between frames, one copy for every slot of its type
struct OldOrbStatics {
  // Horizontal display (231), all 0 at start.
  float x3_in20sec, z3_in20sec;  // m, smoothed displacement in 20 s, local x and z
  float x3_in40sec, z3_in40sec;  // m, the same in 40 s
  float x3_in60sec, z3_in60sec;  // m, the same in 60 s
  int   has_HACfix1, has_HACfix2, has_finalapp;  // passed; cleared only on a new flight's first frame
  // Vertical display (232).
  int   old_mode;         // the entry page the trail was last started on; 999 at start
  float last_time;        // s of mnw.totl_time, the last trail sample
  int   orb_index;        // next trail point to overwrite, 0 to 5
  float orb_path_x[6];    // trail points, chart pixels
  float orb_path_y[6];
  float x_predictor;      // pixels, smoothed predictor offset, -178 to 178
  float o_energy_offset;  // pixels, the last frame's deviation from the nominal line
  int   roll_dir;         // side of the bank command: 0 left, 2 right
};
// Tests and the fuzz target read and set them here.
OldOrbStatics& OLD_orb_statics();
// Back to the program's start: statics as above, OLD_dis_nm and the vertical display's globals 0.
void OLD_orb_reset();

// [SECTION] Texts of the vertical display
constexpr int OLD_ORB_TEXT = 500;  // a built text's field, the guarded copy's limit
// The whole-number text of v: truncated toward zero, "-" before a negative, no leading zero.
// A value beyond the 32-bit range is held to +-2147483647 first; one that is no number is 0.
// 'out' holds at least 12 characters.
void OLD_orb_whole_text(double v, char* out);
// The four scale labels of 'page' (0 to 6) as the display builds them: left and right distance,
// bottom and top value. A page outside 0 to 6 gives four empty texts.
void OLD_orb_labels(int page, char lft[OLD_ORB_TEXT], char rgt[OLD_ORB_TEXT], char bot[OLD_ORB_TEXT],
                    char top[OLD_ORB_TEXT]);
