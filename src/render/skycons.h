// skycons.h -- sky, fog and light colours.
// Runs: main thread. Placeholder: holds the fields that have values before
// the entry point; the rendering engine fills the class.
#pragma once

#include <cstdint>

class skyc_class {
public:
  float   lite_rat_on_priv      = 0.0f;  // how far the lights are on, ratio
  int32_t car_lites_on_priv     = 0;     // car lights on
  int32_t plane_lites_on_priv   = 0;     // aircraft lights on
  int32_t runway_lites_on_priv  = 0;     // runway lights on
  int32_t cockpit_lites_on_priv = 0;     // cockpit lighting on

  // The sky, fog and light state of the current projection, set by
  // conditions_update at the start of each projection.
  float near_dis = 0.0f;       // m, near clip distance
  float far_dis  = 0.0f;       // m, visibility range (the far radius of the sky)
  float near_fog = 0.0f;       // m, fog start
  float far_fog  = 0.0f;       // m, fog end; grows with the viewer's altitude
  float fog_col[4] = {};       // fog colour, the first three used
  float lgt_amb[3] = {};       // ambient light colour
  float lgt_dir[3] = {};       // direct light colour
  float sun_col[3] = {};       // colour of the sun's disc
  float mon_col[3] = {};       // colour of the moon
  float cld_drk[3] = {};       // shaded cloud colour
  float cld_lgt[3] = {};       // lit cloud colour
  // Per light: [0] the sun, [1] the moon, [2] the current light source;
  // degrees. lat, azi and dec place each body on the sky frame; the the and
  // psi are its elevation and heading seen from the viewer.
  float lgt_lat_sun_mon_any[3] = {};
  float lgt_azi_sun_mon_any[3] = {};
  float lgt_dec_sun_mon_any[3] = {};
  float lgt_psi_sun_mon_any[3] = {};
  float lgt_the_sun_mon_any[3] = {};
  int32_t moon_tex           = 0;     // texture slot of the moon's current phase image
  float   side_time_hrs      = 0.0f;  // h, sidereal time
  float   del_psi_from_sun   = 0.0f;  // degrees, heading of the view relative to the sun
  float   view_sig_earth_rat = 0.0f;  // how much of the view's sky is the planet's night sky, scales stars and aurora
  float   sig_rat_bot        = 0.0f;  // scale of the fog colour for the horizon skirt

  int cockpit_lites_on() const { return cockpit_lites_on_priv; }  // non-zero while the cockpit lighting is on
  // Whether the lights of 'code' are on: randrat[code mod 10000] below
  // lite_rat_on_priv, so that lights come on one by one as it gets dark.
  bool any_lites_on(int code) const;
  // Reads the sky and light colours of the current planet.
  void conditions_init();
  // Once per projection, after the view placement: the fields above, the
  // manual-lighting factors, ren.stars_are_vis and the sky texture (slot
  // 353: heading relative to the sun across, elevation band up).
  void conditions_update();
};
