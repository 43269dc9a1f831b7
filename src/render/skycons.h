// skycons.h -- sky, fog and light colours: the colour tables read from the
// planet's sky and light colour images, and the colours, distances and
// light flags blended from them for each projection.
// Runs: main thread. conditions_init at each planet load (read_planet_nav);
// conditions_update once per projection, right after the view placement.
// Reads: ren, atm, env, con, mnw, flt, veh, stg, msc, vec_apt. Writes: skyc,
// atm.vis_ground and vis_sky, ren (stars, light angles, shadow slope), the
// manual-lighting factors, palette colours 74 and 75, texture slot 353.
#pragma once

#include <cstdint>

// Table sizes of the colour images (see conditions_init for the layout).
constexpr int SKYC_CONDITIONS = 5;    // 0 clean, 1 misty, 2 foggy, 3 high altitude, 4 overcast
constexpr int SKYC_LIGHT_ROWS = 512;  // light image rows: morning 0..255, evening 255..511
constexpr int SKYC_FRAMES     = 16;   // sky image frames of 16 rows each
constexpr int SKYC_SKY_DX     = 64;   // sky columns: heading relative to the sun, a full turn
constexpr int SKYC_SKY_DY     = 16;   // sky rows: 0 the horizon, 15 the top

// The one global instance is skyc (core/hl_types.h). Every field starts at
// zero before the entry point; conditions_init fills the tables and the first
// projection the rest. The tables are replaced wholly at each planet switch;
// the projection fields are recomputed every projection, and the light flags
// keep their last values between frames.
class skyc_class {
public:
  // ---- written by conditions_update, each projection ----
  float near_dis = 0.0f;            // m, near clip distance, 1 to 1389
  float far_dis  = 0.0f;            // m, far clip distance: the farther of fog end and sky visibility
  float view_sig_earth_rat = 0.0f;  // sqrt(rho / 1.225) at the viewer, 0..1: against Earth's sea level
  float view_sig_relat_rat = 0.0f;  // sqrt(rho / con.sl_r_met), 0..1: against this planet's sea level
  float near_fog = 0.0f;            // m, fog start
  float far_fog  = 0.0f;            // m, fog end; grows with the viewer's altitude
  float sig_rat_top = 0.0f;         // brightness of the sky dome's top row, 0..1
  float sig_rat_bot = 0.0f;         // brightness of the sky dome's horizon row, 0..1
  // Per body: [0] the sun, [1] the moon, [2] the light in use (a blend of
  // the two by the sun's elevation); degrees. lat, azi and dec place each
  // body on the sky frame (observer latitude, hour angle, declination); psi
  // and the are its heading (0..360) and elevation seen from the viewer.
  float lgt_lat_sun_mon_any[3] = {};
  float lgt_azi_sun_mon_any[3] = {};
  float lgt_dec_sun_mon_any[3] = {};
  float lgt_psi_sun_mon_any[3] = {};
  float lgt_the_sun_mon_any[3] = {};
  int32_t moon_tex         = 0;     // texture slot of the moon's current phase image, 255..277
  float   side_time_hrs    = 0.0f;  // h, sidereal time
  float   del_psi_from_sun = 0.0f;  // degrees, view heading minus the sun's heading, -180..180
  float lgt_amb[3] = {};            // ambient light colour, RGB 0..1
  float lgt_dir[3] = {};            // directional light colour, RGB 0..1
  float sun_col[3] = {};            // colour of the sun's disc
  float mon_col[3] = {};            // colour of the moon's disc
  float wat_col[3] = {};            // colour of the water
  float cld_drk[3] = {};            // colour of the shaded side of clouds
  float cld_lgt[3] = {};            // colour of the lit side of clouds
  uint8_t sky_256[SKYC_SKY_DY][SKYC_SKY_DX][3] = {};  // the sky dome image: row 0 the horizon, column 32 facing the sun
  float fog_col[4] = {};            // fog colour, RGB in the first three
  float   lite_rat_on_priv      = 0.0f;  // 0..1, how far the lights of the world are switched on
  int32_t car_lites_on_priv     = 0;     // car lights on
  int32_t plane_lites_on_priv   = 0;     // aircraft lights on
  int32_t runway_lites_on_priv  = 0;     // runway lights on
  int32_t cockpit_lites_on_priv = 0;     // cockpit lighting on

  // ---- filled by conditions_init, at each planet load ----
  // Light tables, [condition][row][channel], the pixel's byte / 255: row r
  // of the light image, from the middle of its stripe.
  float raw_sun_amb[SKYC_CONDITIONS][SKYC_LIGHT_ROWS][3] = {};  // ambient sunlight, column 3
  float raw_sun_dir[SKYC_CONDITIONS][SKYC_LIGHT_ROWS][3] = {};  // direct sunlight, column 8
  float raw_sun_col[SKYC_CONDITIONS][SKYC_LIGHT_ROWS][3] = {};  // sun disc, column 13
  float raw_mon_col[SKYC_CONDITIONS][SKYC_LIGHT_ROWS][3] = {};  // moon disc, column 18
  float raw_wat_col[SKYC_CONDITIONS][SKYC_LIGHT_ROWS][3] = {};  // water, column 23
  float raw_cld_drk[SKYC_CONDITIONS][SKYC_LIGHT_ROWS][3] = {};  // shaded cloud, column 28
  float raw_cld_lgt[SKYC_CONDITIONS][SKYC_LIGHT_ROWS][3] = {};  // lit cloud, column 33
  float raw_mon_amb[SKYC_CONDITIONS][SKYC_LIGHT_ROWS][3] = {};  // moonlight, column 38 (not blended)
  float raw_mon_dir[SKYC_CONDITIONS][SKYC_LIGHT_ROWS][3] = {};  // moonlight, column 38 (not blended)
  // Sky frames, [condition][frame][column][row][channel]: pixel (column,
  // 16 frame + row) of the sky image, rows counted from the bottom.
  uint8_t raw_sky_256[SKYC_CONDITIONS][SKYC_FRAMES][SKYC_SKY_DX][SKYC_SKY_DY][3] = {};

  // Reads the ten images of the current planet (env.planet: 0 Earth, 1 Mars;
  // Mars fills misty, foggy and overcast with its clean pair). A missing,
  // undecodable or too small image (light under 39 x 512, sky under
  // 64 x 256) is the texture manager's fatal missing-image alert naming it.
  void conditions_init();
  // Once per projection, after the view placement: every projection field
  // above, the flags, the fields of ren and atm named at the top, and the
  // sky dome uploaded into slot 353. conditions_init must have run.
  void conditions_update();
  // Adds (r, g, b) to the current colours, each channel clamped to 0..1:
  // always to lgt_amb, lgt_dir and wat_col; to sun_col, mon_col, cld_drk and
  // cld_lgt only when all is non-zero; to fog_col and every texel of sky_256
  // scaled by how thick the fog is.
  void colors_inc(float r, float g, float b, int all);
  // Whether the light numbered 'code' (n >= 0; an object or layer index, 0
  // for ships and airport lights) is on: randrat[code mod 10000] below
  // lite_rat_on_priv, so that lights come on one by one as it gets dark.
  bool any_lites_on(int code) const;
  int  cockpit_lites_on() const { return cockpit_lites_on_priv; }  // non-zero while the cockpit lighting is on
};

// Table positions from the sun's elevation (degrees) and the local time
// (mnw.locl_time, before noon the morning half): two neighbouring rows of the
// light tables (0..511) and two frames of the sky tables (0..15), weight0
// for the first and weight1 for the second, summing to 1. Above 6 degrees
// both halves meet at rows 255/256 and frames 7/8, half each. A non-finite
// elevation gives row 0 and frame 0 at weight 1.
void get_time_pixels(int* row0, int* row1, float* weight0, float* weight1, float sun_elevation_deg);
void get_time_frames(int* frame0, int* frame1, float* weight0, float* weight1, float sun_elevation_deg);
