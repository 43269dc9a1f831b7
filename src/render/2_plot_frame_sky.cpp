// 2_plot_frame_sky.cpp -- the sky of one projection: the dome, the stars,
// the sun with its halo and glare, the moon, the aurora and the horizon
// skirt; and the curvature quaternion between the region's frame and a
// point's tangent frame.
// Runs: step 8 of each projection (2_plot_frame.cpp), main thread, context
// current, on the rotation-only model-view. Reads skyc, ren, atm, env, flt[0],
// con, mnw.prd_FM. Writes palette entry 90, the depth function, the
// aurora's curtains.

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "flightmodel/quaternion.h"
#include "platform/sys_platform.h"
#include "render/2_plot_frame.h"
#include "render/hl_world_tex_table.h"
#include "render/lightning-stars.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// The distance at which the sun, the moon and the aurora are drawn: inside
// the nearest far radius (1852 m), so the skirt at 0.99 of it hides them.
static constexpr float dis_to_sun = 1759.4f;

// Half width and half height of the sun's [0] and moon's [1] quad, set at
// the first projection that draws them.
static float sm_dx[2] = {};
static float sm_dy[2] = {};

// The four aurora curtains: half width, top height, fold position (0 to 1)
// and opacity, with their velocities and accelerations.
struct aurora_struct {
  float dx[4], dy[4], cx[4], al[4];
  float vdx[4], vdy[4], vcx[4], val[4];
  float adx[4], ady[4], acx[4], aal[4];
  bool  set;  // dx and dy have their rest values
};
static aurora_struct s_aur;

static void aurora_start() {
  s_aur = {};
  for (int i = 0; i < 4; i++) {
    s_aur.cx[i] = 0.5f;
    s_aur.al[i] = (i % 2 == 0) ? 1.0f : 0.0f;  // curtains 0 and 2 start shown
  }
}
static const bool s_aur_init = (aurora_start(), true);

void WORLD_test_reset_sky() {
  aurora_start();
  sm_dx[0] = sm_dx[1] = sm_dy[0] = sm_dy[1] = 0.0f;
}

static float rnd() { return (float)SYS_rand() / 32767.0f; }

// ===========================================================================
// The curvature quaternion
// ===========================================================================

void axis_shift_to_quat(float dlat, float dlon, float* q) {
  // The closed form of the product of the two half-angle turns about the
  // reference latitude and the point's latitude (with the longitude turn):
  // q = (cos(dL/2) cos((Pr-Pp)/2), -sin(dL/2) cos((Pr+Pp)/2),
  //      cos(dL/2) sin((Pr-Pp)/2),  sin(dL/2) sin((Pr+Pp)/2)), Pp = Pr - dlat.
  const int   pl = env.planet == 1 ? 1 : 0;
  const float A  = (env.lat_sou + lat_secs_os[pl]) * con.degtorad;
  const float hl = 0.5f * dlat * con.degtorad, hn = 0.5f * dlon * con.degtorad;
  q[0]           = std::cos(hn) * std::cos(hl);
  q[1]           = -std::sin(hn) * std::cos(A - hl);
  q[2]           = std::cos(hn) * std::sin(hl);
  q[3]           = std::sin(hn) * std::sin(A - hl);
}

// ===========================================================================
// The sky frame
// ===========================================================================

// The view's turn taken off and the turn corrected for the aircraft's place
// on the planet put on, with the celestial pole tilted to its latitude.
struct sky_frame_struct {
  float psi, the, phi;     // the view
  float psi2, the2, phi2;  // corrected
  float lat;               // flt[0].dob_lat
};

static void sky_frame_build(sky_frame_struct* f) {
  const float psi = ren.final_psi, the = ren.final_the, phi = ren.final_phi;
  float       qv[4];
  init_quaternion(psi, the, phi, qv);
  const int   pl = env.planet == 1 ? 1 : 0;
  const float lat = (float)flt[0].dob_lat, lon = (float)flt[0].dob_lon;
  float       qs[4];
  axis_shift_to_quat(env.lat_sou + lat_secs_os[pl] - lat, env.lon_wes + lon_secs_os[pl] - lon, qs);
  qs[1] = -qs[1];
  qs[2] = -qs[2];
  qs[3] = -qs[3];
  float q[4];
  mul_quat(qs, qv, q);
  quat_to_euler(q, &f->psi2, &f->the2, &f->phi2);
  f->psi = psi;
  f->the = the;
  f->phi = phi;
  f->lat = lat;
}

static void sky_frame_apply(const sky_frame_struct& f) {
  glRotatef(-f.psi, 0, 1, 0);
  glRotatef(-f.the, -1, 0, 0);
  glRotatef(-f.phi, 0, 0, 1);
  glRotatef(f.phi2, 0, 0, 1);
  glRotatef(f.the2, -1, 0, 0);
  glRotatef(f.psi2, 0, 1, 0);
  glRotatef(f.lat, 1, 0, 0);
}

// ===========================================================================
// The dome and the skirt
// ===========================================================================

// Depression of the horizon below the level at the eye's height, degrees.
static float horizon_dip_deg() {
  const float h = ren.view_ele_msl > 0.0f ? ren.view_ele_msl : 0.0f;
  const float R = con.planet_rad;
  float       dip = (con.pid2 - std::asin(R / (R + h))) * con.radtodeg;
  if (!(dip > 0.0f)) dip = 0.0f;
  return dip > 45.0f ? 45.0f : dip;
}

// One row of the band in the vertical plane of the view's heading, at
// elevation e (degrees) and distance r: the right, then the left vertex.
static void band_row(float e_deg, float r, float W, float s_r, float s_l, float t, bool textured) {
  const float y = r * std::sin(e_deg * con.degtorad), z = -r * std::cos(e_deg * con.degtorad);
  const float sp = ren.sin_final_psi, cp = ren.cos_final_psi;
  if (textured) glTexCoord2f(s_r, t);
  glVertex3f(W * cp - z * sp, y, W * sp + z * cp);
  if (textured) glTexCoord2f(s_l, t);
  glVertex3f(-W * cp - z * sp, y, -W * sp + z * cp);
}

static void plot_dome(float far, float w, float dip) {
  const float fov = zoom_usable_fov();
  const float s_r = (skyc.del_psi_from_sun + fov) / 360.0f + 0.5f;
  const float s_l = (skyc.del_psi_from_sun - fov) / 360.0f + 0.5f;
  OGL_setstate(1, 1, 3, 4, 8, 10);
  OGL_setcolorINDEX(44, 1.0f);
  tman.bind_ref(353, 0, 0);
  // Every fragment passes and writes its depth: the dome is the clear.
  glDepthFunc(GL_ALWAYS);
  glBegin(GL_QUAD_STRIP);
  for (int a = 0; a <= 180; a += 30) {
    float t = a / 30.0f;
    t       = t < 0.0625f ? 0.0625f : (t > 0.9375f ? 0.9375f : t);
    band_row((float)a - dip, far, far * w, s_r, s_l, t, true);
  }
  glEnd();
}

// One skirt row at a (degrees from the horizon ahead, over the point below
// to the horizon behind at -180; above 0 the row lies 1 degree up).
static void skirt_row(int a, float r, float w, float dip) {
  const float a2 = a > 0 ? 1.0f : (float)a;
  float       rgba[4];
  // Opaque up to the dipped horizon, faded out over the first degree above.
  if (OGL_colorINDEX_rgba(90, a2 > 0.0f ? 0.0f : 1.0f, rgba) == 3)
    glColor3fv(rgba);
  else
    glColor4f(rgba[0], rgba[1], rgba[2], rgba[3]);
  band_row(a2 - dip, r, r * w, 0, 0, 0, false);
}

static void plot_skirt(float far, float w, float dip) {
  OGL_setcolorINDEX(44, 1.0f);
  OGL_assigncolor(90, skyc.fog_col[0] * skyc.sig_rat_bot, skyc.fog_col[1] * skyc.sig_rat_bot,
                  skyc.fog_col[2] * skyc.sig_rat_bot);
  const float r = 0.99f * far;
  // The opaque rows up to the horizon cover half the window: drawn without
  // blending when they are opaque (the same pixels, without reading the
  // frame back), which keeps the sky near the cost of a clear. Only the
  // fading row above the horizon blends.
  const bool opaque = (double)ren.current_alpha > 0.99;
  OGL_setstate(1, 0, 3, opaque ? 4 : 5, 8, 10);
  glBegin(GL_QUAD_STRIP);
  for (int a = -180; a <= 0; a += 30) skirt_row(a, r, w, dip);
  glEnd();
  OGL_setstate(1, 0, 3, 5, 8, 10);
  glBegin(GL_QUAD_STRIP);
  skirt_row(0, r, w, dip);
  skirt_row(30, r, w, dip);
  glEnd();
}

// ===========================================================================
// Sun, moon and aurora
// ===========================================================================

static void plot_body(int i, const sky_frame_struct& f, float alpha, float g_e, float vn) {
  const float azi = skyc.lgt_azi_sun_mon_any[i], dec = skyc.lgt_dec_sun_mon_any[i];
  glPushMatrix();
  sky_frame_apply(f);
  glRotatef(azi, 0, 0, 1);
  glRotatef(dec, 1, 0, 0);
  glTranslatef(0, dis_to_sun, 0);
  // Turned back to face the viewer.
  glRotatef(-dec, 1, 0, 0);
  glRotatef(-azi, 0, 0, 1);
  glRotatef(-f.lat, 1, 0, 0);
  glRotatef(-f.psi, 0, 1, 0);
  glRotatef(f.the, 1, 0, 0);
  const float* col = i == 0 ? skyc.sun_col : skyc.mon_col;
  OGL_assigncolor(90, col[0], col[1], col[2]);
  // Larger near the horizon: 1 from 5 degrees up, 1.5 at and below 0.
  float fs = 1.0f - 0.1f * (skyc.lgt_the_sun_mon_any[i] - 5.0f);
  fs       = fs < 1.0f ? 1.0f : (fs > 1.5f ? 1.5f : fs);
  const float dx = sm_dx[i], dy = sm_dy[i];
  const int   slot = i == 0 ? 322 : skyc.moon_tex;
  const float s1 = i == 0 ? 0.25f : 1.0f, t0 = i == 0 ? 0.5f : 0.0f;
  OGL_2dquad(slot, 90, alpha, -fs * dx, -fs * dy, 0, t0, -fs * dx, fs * dy, 0, 1, fs * dx, fs * dy, s1, 1, fs * dx,
             -fs * dy, s1, t0, 1, 5);
  if (i == 0) {
    // The halo fades out between 5 nautical miles and the planet's haze limit.
    float h;
    if (vn < 5.0f) {
      h = clamp01(0.2f * vn);
    } else {
      const float m = max_vis_ter_nm[env.planet == 1 ? 1 : 0];
      h             = m == 5.0f ? 0.5f : clamp01((vn - m) / (5.0f - m));
    }
    h *= g_e;
    if (h > 0.0f)
      OGL_2dquad(328, 44, h, -7 * dx, -7 * dy, 0, 0, -7 * dx, 7 * dy, 0, 1, 7 * dx, 7 * dy, 1, 1, 7 * dx, -7 * dy, 1, 0,
                 1, 5);
    if (ren.glare_rat > 0.01f)
      OGL_2dquad(322, 44, ren.glare_rat, -5 * dx, -5 * dy, 0.5f, 0, -5 * dx, 5 * dy, 0.5f, 1, 5 * dx, 5 * dy, 1, 1,
                 5 * dx, -5 * dy, 1, 0, 1, 5);
  }
  glPopMatrix();
}

float WORLD_aurora_shape(float dx, float dy, float cx) {
  // The ramps divide by both sizes: a curtain with either gone (or not a
  // number) is not shown rather than shown at a non-finite alpha.
  if (!(dx > 0.0f) || !(dy > 0.0f) || !std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(cx)) return 0.0f;
  const float D = dis_to_sun;
  return clamp01(1.0f - 5.0f * (cx - 0.8f)) * clamp01(1.0f + 5.0f * (cx - 0.2f)) *
         clamp01(1.0f - 2.0f * (dy / (0.5f * D) - 1.5f)) * clamp01(1.0f - (2.0f / 3.0f) * (dy / dx - 1.5f)) *
         clamp01(1.0f - 0.4f * (dx / dy - 2.5f));
}

static void plot_aurora(float b_a) {
  const float D = dis_to_sun, P = mnw.prd_FM;
  if (!s_aur.set) {
    for (int i = 0; i < 4; i++) {
      s_aur.dx[i] = D;
      s_aur.dy[i] = 0.5f * D;
    }
    s_aur.set = true;
  }
  glPushMatrix();
  glTranslatef(0, 0.4f * D, -0.7f * D);  // above the northern horizon (-z is north)
  for (int i = 0; i < 4; i++) {
    // A new course about once a second.
    if (rnd() < P) s_aur.adx[i] = -0.008f * D + 0.016f * D * rnd();
    if (rnd() < P) s_aur.ady[i] = -0.004f * D + 0.008f * D * rnd();
    if (rnd() < P) s_aur.acx[i] = 0.03f * rnd() - 0.015f;
    if (rnd() < P) s_aur.aal[i] = 0.03f * rnd() - 0.015f;
    // Springs towards the rest values.
    s_aur.vdx[i] -= 0.01f * (s_aur.dx[i] - D);
    s_aur.vdy[i] -= 0.01f * (s_aur.dy[i] - 0.5f * D);
    s_aur.vcx[i] -= 0.01f * (s_aur.cx[i] - 0.5f);
    s_aur.val[i] -= 0.01f * (s_aur.al[i] - 0.5f);
    s_aur.vdx[i] += P * s_aur.adx[i];
    s_aur.dx[i] += P * s_aur.vdx[i];
    s_aur.vdy[i] += P * s_aur.ady[i];
    s_aur.dy[i] += P * s_aur.vdy[i];
    s_aur.vcx[i] += P * s_aur.acx[i];
    s_aur.cx[i] = clamp01(s_aur.cx[i] + P * s_aur.vcx[i]);
    s_aur.val[i] += P * s_aur.aal[i];
    s_aur.al[i] = clamp01(s_aur.al[i] + P * s_aur.val[i]);

    const float dx = s_aur.dx[i], dy = s_aur.dy[i];
    const float xc    = -dx + 2.0f * dx * s_aur.cx[i];
    const float alpha = WORLD_aurora_shape(dx, dy, s_aur.cx[i]) * s_aur.al[i] * b_a * 0.4f;
    if (!(alpha > 0.0f)) continue;
    const int slot = wtex_aurora_curtain_slot(i);
    OGL_2dquad(slot, 44, alpha, -dx, -0.5f * D, 0, 0, -dx, dy, 0, 1, xc, dy, 0.5f, 1, xc, -0.5f * D, 0.5f, 0, 1, 5);
    OGL_2dquad(slot, 44, alpha, xc, -0.5f * D, 0.5f, 0, xc, dy, 0.5f, 1, dx, dy, 1, 1, dx, -0.5f * D, 1, 0, 1, 5);
  }
  glPopMatrix();
}

// ===========================================================================
// The sky
// ===========================================================================

void WORLD_plot_sky(float far, float g_e) {
  // The frustum's field of view: with the stored one unusable (0 from an
  // old preference file) a dome of no width would leave the window uncleared.
  const float w   = 2.0f * std::tan(0.5f * zoom_usable_fov() * con.degtorad);
  const float dip = horizon_dip_deg();
  plot_dome(far, w, dip);

  if (ren.stars_are_vis) {
    sky_frame_struct f;
    sky_frame_build(&f);
    const float vn  = atm.vis_sky * con.mtrstonm;
    const float amb = clamp01(skyc.lgt_amb[0] + skyc.lgt_amb[1] + skyc.lgt_amb[2]);
    const float k   = skyc.view_sig_earth_rat * amb;
    float       b_s = clamp01(vn / 7.0f) * (1.0f - 2.0f * k);
    const float b_a = clamp01(vn / 7.0f) * (1.0f - 6.0f * k) * skyc.view_sig_earth_rat;
    float       a[2];
    a[0] = clamp01(0.2f * vn);
    a[1] = clamp01(0.2f * vn) * (1.0f - 0.4f * k);
    if (env.planet == 1) a[1] = 0.0f;  // Mars has no moon to speak of
    if (ren.night_vision_on) {
      b_s  = 1.0f;
      a[1] = 1.0f;
    }
    const float* la = skyc.lgt_amb;
    if (b_s > la[0] || b_s > la[1] || b_s > la[2]) {
      glPushMatrix();
      sky_frame_apply(f);
      glRotatef(skyc.side_time_hrs * 360.0f / 24.0f, 0, 0, 1);
      star.star_plot(b_s, skyc.view_sig_earth_rat);
      glPopMatrix();
    }
    if (sm_dx[0] == 0.0f) {
      sm_dx[0] = sm_dy[0] = 0.04f * dis_to_sun;
      sm_dx[1] = sm_dy[1] = 0.02f * dis_to_sun;
    }
    for (int i = 0; i < 2; i++)
      if (a[i] > 0.01f) plot_body(i, f, a[i], g_e, vn);
    if (atm.plot_aurora && (b_a > la[0] || b_a > la[1] || b_a > la[2])) plot_aurora(b_a);
  }

  plot_skirt(far, w, dip);
  glDepthFunc(GL_LEQUAL);
}
