// 2_plot_frame.cpp -- one rendered frame: per projection the view, the light
// conditions, the panel copy into the cockpit texture, projection and camera,
// the sky, light and fog, the world passes and the two-dimensional part.
// Runs: once per frame from APP_update while no screen is up; main thread,
// context current. Reads skyc, zoom, atm, flt[0], veh[0], mnw. Writes ren
// (light conditions, statistics, glare), env (contact flags), the manual
// lighting factors, plot_init_lights, texture slot 345, GL_LIGHT0 and fog.
//
// [SECTION] Time per pass
// [SECTION] The light conditions
// [SECTION] The panel into the cockpit texture
// [SECTION] One projection
// [SECTION] The frame

#include "render/2_plot_frame.h"

#include <algorithm>
#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_net.h"
#include "flightmodel/FLTUTIL.h"
#include "models/SCN_SHIPS.h"
#include "models/pln_plot.h"
#include "panel/p_update.h"
#include "platform/sys_platform.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/0_plot_utils.h"
#include "render/1_planet.h"
#include "render/1_terrain.h"
#include "render/HLCamera.h"
#include "render/clouds.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

// NV_fog_distance: fog by the eye's distance rather than its depth.
#ifndef GL_FOG_DISTANCE_MODE_NV
#define GL_FOG_DISTANCE_MODE_NV 0x855A
#define GL_EYE_RADIAL_NV 0x855B
#endif

// ===========================================================================
// [SECTION] Time per pass
// ===========================================================================

WORLD_pass_times_struct WORLD_pass_times = {};

void WORLD_pass_times_reset() {
  const bool finish = WORLD_pass_times.finish_each_pass;
  WORLD_pass_times                  = {};
  WORLD_pass_times.finish_each_pass = finish;
}

// Adds the time since 'start' to one pass's sum; answers the clock now, the
// next pass's start. One clock read per pass boundary.
static double pass_done(double* sum_sec, double start_sec) {
  if (WORLD_pass_times.finish_each_pass) glFinish();
  const double now = SYS_clock_sec();
  *sum_sec += now - start_sec;
  return now;
}

// ===========================================================================
// [SECTION] The light conditions
// ===========================================================================

// The elevation factor of the glare, kept for the sun's halo of the sky.
static float s_glare_elev_rat = 0.0f;

int WORLD_elum_renders() {
  const int32_t n = ren.elum_renders;
  return n < 0 ? 0 : (n > 4 ? 4 : n);
}

void WORLD_light_conditions() {
  ren.plot_lan_litemap = 0;
  ren.shadow_build_tex = 0;
  ren.shadow_final_tex = 0;
  const float e_sun    = skyc.lgt_the_sun_mon_any[0];
  const float man_sum  = r_manual_lighting + g_manual_lighting + b_manual_lighting;

  // The landing-light spot: the bus is asked only when a light is on.
  flt[0].lite_map = ((flt[0].lan_lite || flt[0].tax_lite) && tot_volt_avail(0) > 0.1f) ? 1 : 0;
  if (e_sun < -2.0f && flt[0].lite_map == 1 && man_sum < 0.65f) ren.plot_lan_litemap = 1;

  // Cloud shadow: the sun high enough to cast one, some cloud, none overcast.
  const int t0 = atm.cld_type[0], t1 = atm.cld_type[1];
  if (e_sun > 5.0f && ren.draw_shadows && (t0 != 0 || t1 != 0) && t0 != 6 && t1 != 6) {
    const float diff = 0.33f * (skyc.cld_lgt[0] + skyc.cld_lgt[1] + skyc.cld_lgt[2]) -
                       0.33f * (skyc.cld_drk[0] + skyc.cld_drk[1] + skyc.cld_drk[2]);
    if (diff >= 0.0f) {
      const float contrast = std::sqrt(diff);
      const float sun_rat  = std::min(std::max((e_sun - 5.0f) * 0.075f, 0.0f), 0.75f);
      ren.shadow_alpha     = clamp01(contrast * sun_rat);
      if (ren.shadow_alpha > 0.01f) {
        const int L = atm.prim_layer == 1 ? 1 : 0;
        switch (atm.cld_type[L]) {
        case 1: ren.shadow_build_tex = 296 + L; ren.shadow_final_tex = 349; break;
        case 2: ren.shadow_build_tex = 298 + L; ren.shadow_final_tex = 350; break;
        case 3:
          ren.shadow_build_tex = 300 + L;
          ren.shadow_final_tex = 350;
          ren.shadow_alpha *= 0.6f;
          break;
        case 4:
        case 5: ren.shadow_build_tex = 347; ren.shadow_final_tex = 348; break;
        default: break;
        }
      }
    }
  }

  // Sun glare: fades in from 2 to 4 degrees of elevation and from 5 to 10
  // nautical miles of visibility, and out 20 degrees away from the light.
  const float g_e  = clamp01((e_sun - 4.0f) * 0.5f + 1.0f);
  const float g_v  = clamp01((atm.vis_sky * con.mtrstonm - 10.0f) * 0.2f + 1.0f);
  const float dthe = wrap180(ren.final_the - skyc.lgt_the_sun_mon_any[2]);
  const float dpsi = wrap180(ren.final_psi - skyc.lgt_psi_sun_mon_any[2]);
  const float d    = std::sqrt(dthe * dthe + dpsi * dpsi);
  ren.glare_rat    = clamp01(man_sum * (1.0f - 0.05f * d) * 0.33f * g_e * g_v);
  if (ren.sunglasses_on) ren.glare_rat *= 0.5f;
  const int L = atm.prim_layer == 1 ? 1 : 0;
  if (atm.cld_type[L] == 6 && ren.view_ele_msl < atm.tops_h_MSL[L]) ren.glare_rat = 0.0f;
  // A dome projection has no one line of sight to glare along.
  if (WORLD_elum_renders() > 0) ren.glare_rat = 0.0f;
  s_glare_elev_rat = g_e;
}

// ===========================================================================
// [SECTION] The panel into the cockpit texture
// ===========================================================================

// Views with no cockpit panel texture.
static bool no_panel_tex_view(int v) { return v == 1514 || v == 1525 || v == 1526 || v == 1542; }

// The panel-texture condition: A, the 3-D cockpit object is drawn and shows
// the panel texture; B, the forward view is turned or offset and the panel
// shows on the 3-D panel quad.
static bool panel_tex_wanted() {
  const int v = ren.view_type_act;
  if (!no_panel_tex_view(v) && plot_OBJ7_cock()) return true;  // A: the cockpit-object test
  return (v == 1500 || v == 1521) && can_do_3d_read() && !plot_OBJ7_cock() &&
         !view_is_perfectly_forward_cockpit();  // B
}

// The cockpit lights over the manual-lighting factors: the lit panel image
// takes the panel brightness, without it the panel gets a red light.
static void raise_lighting_for_cockpit() {
  if (!skyc.cockpit_lites_on_priv) return;
  if (ren.view_bmp_avail[8]) {
    r_manual_lighting = std::max(r_manual_lighting, ren.pan_brt);
    g_manual_lighting = std::max(g_manual_lighting, ren.pan_brt);
    b_manual_lighting = std::max(b_manual_lighting, ren.pan_brt);
  } else {
    r_manual_lighting = std::max(r_manual_lighting, 0.8f * ren.pan_brt);
    g_manual_lighting = std::max(g_manual_lighting, 0.2f * ren.pan_brt);
    b_manual_lighting = std::max(b_manual_lighting, 0.2f * ren.pan_brt);
  }
}

// The panel's phases 14 to 17 with the background and the instruments.
static void panel_phases(bool instruments) {
  if (TolvPDoDrawingHook(14)) OGL_plot_background();
  TolvPDoDrawingHook(15);
  if (!instruments) return;
  if (TolvPDoDrawingHook(16)) APP_update_panel();
  TolvPDoDrawingHook(17);
}

void WORLD_panel_copy_rect(int32_t x_res, int32_t y_res, float extra_sx, float scroll_pix, int32_t out[6]) {
  // The panel's visible part lands at its scroll position; canvas x 0 is
  // window pixel extra_sx. GL refuses the whole copy when any part leaves
  // the texture, and pixels outside the window are undefined: both are
  // clipped off here.
  const float sx = std::isfinite(extra_sx) ? std::max(-4096.0f, std::min(extra_sx, 4096.0f)) : 0.0f;
  const float sy = std::isfinite(scroll_pix) ? std::max(-4096.0f, std::min(scroll_pix, 4096.0f)) : 0.0f;
  // The texture holds canvas columns 0 to 1023: those the window shows.
  int32_t src_x = (int32_t)sx, src_y = 0, dst_x = 0, dst_y = (int32_t)sy;
  int32_t w = TEX_MAX_SIDE, h = std::max(0, std::min(y_res, TEX_MAX_SIDE));
  if (src_x < 0) { dst_x = -src_x; w -= dst_x; src_x = 0; }
  if (dst_y < 0) { src_y = -dst_y; h -= src_y; dst_y = 0; }
  w = std::min(w, x_res - src_x);
  h = std::min({h, y_res - src_y, TEX_MAX_SIDE - dst_y});
  out[0] = dst_x; out[1] = dst_y; out[2] = src_x; out[3] = src_y;
  out[4] = std::max(w, 0); out[5] = std::max(h, 0);
}

static void panel_into_cockpit_texture() {
  const float r = r_manual_lighting, g = g_manual_lighting, b = b_manual_lighting;
  raise_lighting_for_cockpit();
  // Drawn in the interface projection left by the previous projection; the
  // condition needs the cockpit scale 1, so the canvas is at scale 1.
  panel_phases(true);
  OGL_setstate(1, 1, 3, 5, 9, 11);
  OGL_setcolorINDEX(44, 1.0f);
  tman.bind_ref(345, 0, 0);
  int32_t c[6];
  WORLD_panel_copy_rect(mnw.x_res_now, mnw.y_res_now, mnw.extra_sx, zoom.Pscroll_pix, c);
  if (c[4] > 0 && c[5] > 0) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, c[0], c[1], c[2], c[3], c[4], c[5]);
  r_manual_lighting = r;
  g_manual_lighting = g;
  b_manual_lighting = b;
}

// ===========================================================================
// [SECTION] One projection
// ===========================================================================

// Lit-panel state of the previous projection; the first projection of the
// run takes it without a rebuild.
static int32_t o_lit_cus_panel     = 0;
static bool    o_lit_cus_panel_set = false;

void WORLD_test_forget_lit_panel() { o_lit_cus_panel_set = false; }

static bool s_fill_under_panel = false;
void        WORLD_test_fill_under_panel(bool on) { s_fill_under_panel = on; }

// Far radius of the sky and the projection: the visibility range's corner
// of the cube, never less than one nautical mile.
float WORLD_far_mtr(float far_dis) {
  const float far = std::sqrt(3.0f * far_dis * far_dis);
  return std::isfinite(far) && far > 1852.0f ? far : 1852.0f;
}

static void projection_and_camera(float far) {
  OGL_viewport(3, mnw.x1_rat, mnw.y1_rat, mnw.x2_rat, mnw.y2_rat, mnw.x1_pix, mnw.y1_pix, mnw.x2_pix, mnw.y2_pix,
               skyc.near_dis, 1.05f * far, zoom.Pact_zoom);
  ren.stat_near_clip    = skyc.near_dis;
  ren.stat_far_clip     = 1.05f * far;
  ren.stat_fakefar_clip = atm.vis_ground;
  ren.stat_zoom_factor  = zoom.Pact_zoom;
  ren.stat_fov_rat      = mnw.x1_rat;
  // Culling stops at the ground visibility while the projection reaches on.
  xcam.SetFakeFarClippingPlane(atm.vis_ground);
  if (ren.vert1) xcam.Rotate(-90.0, 0, 0, 1);
  if (ren.vert2) xcam.Rotate(90.0, 0, 0, 1);
  xcam.Rotate(ren.final_phi, 0, 0, 1);
  xcam.Rotate(ren.final_the, -1, 0, 0);
  xcam.Rotate(ren.final_psi, 0, 1, 0);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(xcam.mModelView);
}

static void eye_light_and_fog() {
  xcam.Translate(-ren.view_xyz[0], -ren.view_xyz[1], -ren.view_xyz[2]);
  glLoadMatrixd(xcam.mModelView);
  // A directional light from the current light source (sun or moon).
  glPushMatrix();
  glRotatef(skyc.lgt_lat_sun_mon_any[2], 1, 0, 0);
  glRotatef(skyc.lgt_azi_sun_mon_any[2], 0, 0, 1);
  glRotatef(skyc.lgt_dec_sun_mon_any[2], 1, 0, 0);
  const GLfloat amb[4] = {skyc.lgt_amb[0], skyc.lgt_amb[1], skyc.lgt_amb[2], 1.0f};
  const GLfloat dif[4] = {skyc.lgt_dir[0], skyc.lgt_dir[1], skyc.lgt_dir[2], 1.0f};
  const GLfloat pos[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
  glLightfv(GL_LIGHT0, GL_POSITION, pos);
  glPopMatrix();
  // The fog's numbers only: the drawing passes switch it.
  const GLfloat fog[4] = {skyc.fog_col[0], skyc.fog_col[1], skyc.fog_col[2], 1.0f};
  glFogfv(GL_FOG_COLOR, fog);
  glFogf(GL_FOG_START, skyc.near_fog);
  glFogf(GL_FOG_END, skyc.far_fog);
  if (dis_fog_avail) glFogi(GL_FOG_DISTANCE_MODE_NV, GL_EYE_RADIAL_NV);
}

// The contact flags are found anew in each projection by the drawing of hard
// surfaces and the height queries.
static void reset_contact_flags() {
  env.roughness = 0.0f;
  if (!net.getting_terrain) env.surf_tex = 0;
  env.over_carr     = 0;
  env.over_frig     = 0;
  env.over_rwy_last = env.over_rwy_this;
  env.over_rwy_this = 0;
}

// The views whose two-dimensional part draws the flat panel.
static bool flat_panel_view(int v) { return v == 1500 || (v >= 1505 && v <= 1511) || v == 1521; }

int32_t WORLD_rows_under_panel(bool panel_in_texture) {
  if (mnw.top_win != 0 || panel_in_texture || !view_is_internal() || ren.wpn_to_track >= 0) return 0;
  if (!flat_panel_view(ren.view_type_act) || ren.trans_panel || TolvPDrawingHookBound()) return 0;
  const int32_t x_res = mnw.x_res_now, y_res = mnw.y_res_now;
  if (x_res <= 0 || y_res <= 0) return 0;
  // The interface scale the panel is drawn at (set_pix_specs(1)); the
  // panel's 1024 units must span the window's width.
  const float scale = std::max(1.0f, std::min((float)x_res / 1024.0f, (float)y_res / 768.0f));
  if ((float)x_res / scale > 1024.0f) return 0;
  const float scroll = zoom.Pscroll_pix;
  if (!std::isfinite(scroll)) return 0;
  // Filtering may soften the edge of the opaque part: a margin of four
  // panel units is left to the world.
  const float top = ((float)MACIBM_back_tex_opaque_rows() - scroll - 4.0f) * scale;
  if (!(top >= 1.0f)) return 0;
  return std::min((int32_t)top, y_res);
}

// Windshield effects and the flat panel, in the interface projection.
static void two_dimensional_part(bool panel_in_texture) {
  if (!view_is_internal()) return;
  if (!TolvPDoDrawingHook(13)) {
    TolvPDoDrawingHook(18);
    return;
  }
  const double t = SYS_clock_sec();
  OGL_windshield_effects(atm.hail_rat_acf, flt[0].window_ice);
  pass_done(&WORLD_pass_times.windshield_sec, t);
  if (ren.wpn_to_track >= 0) {
    TolvPDoDrawingHook(18);
    return;
  }
  ren.current_alpha = ren.trans_panel ? 0.4f : 1.0f;
  raise_lighting_for_cockpit();  // not restored: the frame's end floors them
  // The panel's hit tests work in panel units while it draws.
  set_pix_specs(1);
  const float scale = mnw.xy_scale_coc;
  mnw.mx /= scale;
  mnw.my /= scale;
  const int v = ren.view_type_act;
  if (!panel_in_texture && flat_panel_view(v)) {
    panel_phases((v == 1500 || v == 1521) && !plot_OBJ7_cock() && !plot_Tolv3D_cock());
  }
  ren.current_alpha = 1.0f;
  mnw.mx *= scale;
  mnw.my *= scale;
  set_pix_specs(0);
  TolvPDoDrawingHook(18);
}

// The start of a projection, up to its pixels: the contact flags moved on,
// the viewer, the sky's conditions (visibility, runway lights), the panel
// images' lighting, the light conditions and the cloud field (which the
// world step reads for precipitation). Answers the clock at its end.
static double projection_state() {
  // The contact flags found in the previous projection become the last ones.
  if (!net.getting_terrain) env.surf_tex = 0;
  env.over_obs_last = env.over_obs_this;
  env.over_obs_this = 0;

  double t = SYS_clock_sec();
  zoom.update_per_frame();
  skyc.conditions_update();

  // The panel background follows the cockpit lights: rebuilt once per change.
  const int32_t lit = (skyc.cockpit_lites_on_priv != 0 && ren.view_bmp_avail[8] != 0) ? 1 : 0;
  if (!o_lit_cus_panel_set) {
    o_lit_cus_panel     = lit;
    o_lit_cus_panel_set = true;
  }
  if (lit != o_lit_cus_panel) MACIBM_update_back_texes();
  o_lit_cus_panel = lit;

  WORLD_light_conditions();
  t = pass_done(&WORLD_pass_times.scene_sec, t);
  clou.cloud_update();
  return pass_done(&WORLD_pass_times.clouds_sec, t);
}

void WORLD_scene_per_dome() {
  double t = projection_state();

  const bool panel_in_texture = panel_tex_wanted();
  if (panel_in_texture) panel_into_cockpit_texture();
  t = pass_done(&WORLD_pass_times.panel_sec, t);

  if (TolvPDoDrawingHook(1)) {
    // What the opaque panel will cover is not filled: the sky, terrain and
    // scene draw the same, only fewer pixels.
    const int32_t hidden = s_fill_under_panel ? 0 : WORLD_rows_under_panel(panel_in_texture);
    if (hidden > 0) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, hidden, mnw.x_res_now, mnw.y_res_now - hidden);
    }
    // The sky writes its depth where it lies, but an off-axis or rolled
    // frustum can reach past its band: the depth is cleared first (the
    // scissor keeps it to the rows the world fills).
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    const float far = WORLD_far_mtr(skyc.far_dis);
    projection_and_camera(far);
    WORLD_plot_sky(far, s_glare_elev_rat);
    t = pass_done(&WORLD_pass_times.sky_sec, t);
    eye_light_and_fog();
    reset_contact_flags();
    OGL_manage_planet();
    t = pass_done(&WORLD_pass_times.scene_sec, t);
    if (TolvPDoDrawingHook(2)) OGL_terrain_grid(0, 0);
    t = pass_done(&WORLD_pass_times.terrain_sec, t);
    TolvPDoDrawingHook(3);
    APP_3D_scenery();
    if (hidden > 0) glDisable(GL_SCISSOR_TEST);
    t = pass_done(&WORLD_pass_times.scene_sec, t);
  }
  TolvPDoDrawingHook(12);

  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
  two_dimensional_part(panel_in_texture);
  pass_done(&WORLD_pass_times.panel_sec, t);
}

// ===========================================================================
// [SECTION] The frame
// ===========================================================================

// What the main loop draws after the frame is never darker than this.
static void lighting_floor() {
  r_manual_lighting = std::max(r_manual_lighting, 0.75f);
  g_manual_lighting = std::max(g_manual_lighting, 0.75f);
  b_manual_lighting = std::max(b_manual_lighting, 0.75f);
}

void WORLD_scene_all_cases() {
  // The world is drawn: the start-up progress screen stays hidden from now on.
  plot_init_lights = 0;

  const int n = std::max(1, WORLD_elum_renders());
  for (int i = 0; i < n; i++) WORLD_scene_per_dome();

  const double t = SYS_clock_sec();
  WORLD_scene_2d_overlay();
  pass_done(&WORLD_pass_times.overlay_sec, t);

  lighting_floor();

  if (mnw.track_cpu) profile_chart("scene_frame", 0);
  WORLD_pass_times.frames++;
}

void WORLD_scene_undrawn() {
  plot_init_lights = 0;
  const int n = std::max(1, WORLD_elum_renders());
  for (int i = 0; i < n; i++) {
    projection_state();
    // As the drawn projection does before its world passes, which find the
    // contact flags anew; of those passes the ships' finds the decks without
    // drawing (a parked aircraft stays on its deck).
    reset_contact_flags();
    manage_ships_undrawn();
  }
  lighting_floor();
}
