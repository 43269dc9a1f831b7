// 1_map.h -- the map window: the 2-D chart of the loaded region with its
// symbols, the 3-D view of the region, the custom placement values a map
// click places an aircraft with, the instructor station and the approach
// profile.
// Runs: main thread, once per frame while mnw.top_win is 16 (map), 18
// (instructor map) or 23 (airport approach); set_placement_specs when one of
// those screens opens; plot_icon also from the 2-D overlay.
// Reads: flt, veh, env, con, clou, skyc, xdeg, vec_apt, vec_nav, vec_fix,
// vec_loa, vec_hia and the region's local lists, pat, net.
// Writes: zoom's map rectangle, stg.cus_*, stg.mapW_tab, mnw.map_is_3d,
// msc.plt_apt_wrl, msc.loc_apt_wrl, msc.backwards, net_papt, plot_2d.
#pragma once

#include <cstddef>
#include <vector>

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------

constexpr int MAP_SCREEN_MAP        = 16;  // the map
constexpr int MAP_SCREEN_INSTRUCTOR = 18;  // the instructor map
constexpr int MAP_SCREEN_APPROACH   = 23;  // one airport's approach

// Language text n of the chosen language ("" outside the table).
const char* map_text(int n);

// Draws and runs the map screen of mnw.top_win (16, 18 or 23) for one frame.
void manage_map();

// Where the screen's panes sit: the map's left edge, the profile pane's
// bottom and the map's bottom, window units.
struct map_layout_struct {
  float x1, ybot, y1;
  bool  profile;     // screens 18 and 23: the approach profile under the map
  bool  instructor;  // screen 18
};
map_layout_struct map_layout(int top_win);

// The placement message "PMAP": seven zero-padded decimal fields, 33
// characters, from stg's custom placement values and cus_acf_to_place.
// Values that do not fit a field (negative, too wide, not a number) are
// clamped into it, so the text is always 33 characters.
constexpr int PMAP_CHARS = 33;
void map_pmap_text(char out[PMAP_CHARS + 1]);

// Text 626, the label of aircraft i > 0 in the list of aircraft to place:
// the text is a printf format applied to the number as a double. A format
// with exactly one floating conversion and no other '%' but "%%" is used as
// such; any other text is printed as it stands, a blank and the number.
// Never writes more than 'size' bytes (terminated when size > 0).
void map_aircraft_label(char* out, size_t size, const char* format, double number);
bool map_format_takes_one_double(const char* format);

// The follow-aircraft switch (tests).
int  map_reset_to_acf();
void map_test_reset();

// ---------------------------------------------------------------------------
// Custom placement values
// ---------------------------------------------------------------------------

// In the air, copies the user's heading, elevation, speed and engine 0's
// throttle into stg.cus_psi_true, cus_alt_mtrs, cus_v_msc, cus_pwr; on the
// ground changes nothing. Called when a map screen opens.
void set_placement_specs();
// The heading, altitude, speed and power fields in the window's top right.
void enter_placement_specs();
// Highest speed the speed field accepts, knots: orbital speed at the custom
// altitude, or less, 1.5 x Vne as equivalent airspeed, in air.
float map_speed_limit_kts();

// ---------------------------------------------------------------------------
// The 2-D map and its symbol queue
// ---------------------------------------------------------------------------

struct plot_2d_struct {
  float x_pix;  // window x, pixels
  float y_pix;  // window y, pixels
  float psi;    // turn of the symbol, degrees clockwise from map up
  int   type;   // symbol type (plot_icon); 22 and 23 airway ends
  int   index;  // database record or aircraft slot; 0 for ships and the grid corners
  int   color;  // palette colour
};
// Rebuilt by every plot_2d_map: entries 0 and 1 the cloud grid's corners,
// symbols from entry 2, airway ends in consecutive pairs.
extern std::vector<plot_2d_struct> plot_2d;

void push_plot_2d_xyz(float x, float y, float z, float psi, int type, int index, int color);
void push_plot_2d_lle(double lat, double lon, double ele, float psi, int type, int index, int color);
// Draws the map into zoom's map rectangle and gives the local x and z (m)
// under the mouse.
void plot_2d_map(float* mouse_x, float* mouse_z);
// Fills plot_2d for the current camera as plot_2d_map does (step of the map).
// The region's symbol positions are worked out once per region and planet.
void map_build_queue(bool nav_layer);
// Makes the next queue work the positions out again (after the lists
// changed in place).
void map_forget_positions();

// Symbol colours of a chart tab (a tab outside 0 to 5 reads as 0).
struct map_tab_colours_struct {
  int apt, apt_twr, nav;
};
map_tab_colours_struct map_tab_colours(int tab);
// The chart layers of a tab at a zoom.
struct map_layers_struct {
  bool nav, roads, terrain, radar;
};
map_layers_struct map_layers(int tab, float zoom);
// Navaid types that have a symbol: 2 to 9, 12 to 15.
bool map_navaid_has_symbol(int type);
// Navaids left off the map for want of a symbol since start (each logged once).
int map_skipped_navaids();

// One chart symbol centred on window (x, y), turned clockwise by psi, in
// palette colour 'color'; 'index' is the airport (1), fix (11), navaid (2 to
// 15) or aircraft slot (24). Any other type is a fatal alert.
void plot_icon(float x, int type, float y, int index, float psi, int color);

// ---------------------------------------------------------------------------
// Instructor station (screen 18) and approach view (18 and 23)
// ---------------------------------------------------------------------------

// Name, comment, date and time fields.
void map_instructor_fields();
// Reference airport field, runway buttons and the command column.
void map_instructor_buttons();
// Date and time lines of the local clock ("05 March 2026", "09:07 local").
void map_date_line(char* out, size_t size, int mday, int month, int year);
void map_time_line(char* out, size_t size, int hour, int minute);
// The reference airport of the runway buttons (tests).
int  map_ref_apt_wrl();
void map_set_ref_apt(const char* id, int index);

// Frequency box (screen 23) and approach profile (18, 23).
void map_freq_box();
void map_profile(float ybot);
void plot_path_pix(int i, float x, float y);
// The profile's reference runway end: direction a (degrees) and local point.
struct map_ref_end_struct {
  float a;
  double x, y, z;
};
map_ref_end_struct map_reference_end(int apt);
// Height-line step of the profile, feet.
int map_height_step_ft();
