// OLD_flight.cpp -- the older panel generation's attitude indicators and flight director, its
// airspeed, altitude and vertical-speed indicators, radio altimeters and total-energy variometers.
// Runs: main thread, inside the legacy panel pass, once per slot and frame (the horizon also from
// the EFIS element and the orbiter display, the air-data drawers from the cabin drawer).
// Reads: flt[0], veh[0], nav, net, stg, con, mnw, msc, the instrument context.
// Writes: nav.ah_adjust, nav.baro_setting_HG, nav.radalt_bug_ft, mnw.cursor_type, the sounds'
// levels, this file's statics; the model-view matrix comes back as it came.
#include "OLD_flight.h"

#include <cmath>

#include "OLD_eng_asi.h"
#include "OLD_hitbox.h"
#include "OLD_prims.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "devices/sound.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int   OLD_FAIL_EFIS_1 = 14;         // the EFIS 1 failure blanks the glass parts
constexpr int   OLD_SND_CLIMB   = 38;         // "climb.wav"
constexpr int   OLD_SND_SINK    = 37;         // "descend.wav"
constexpr int   OLD_SND_MINI    = 51;         // "mini.wav", the decision-height alert
constexpr float OLD_TEX         = 1.0f / 512.0f;
constexpr int   OLD_BLEND_ON    = 5;          // OGL_setstate's code for blending on

OldFlightStatics old_st = {0.0f, 0.0f, 0.0f, 0.0f, 1, 1};

// A reading that is not a number draws as 0: a card, needle or tape cannot show it, and the
// smoothing statics must not keep it for the rest of the run.
float fl_fin(float x) { return std::isfinite(x) ? x : 0.0f; }
// x fl_held to lo .. hi; NaN gives lo.
float fl_held(float x, float lo, float hi) { return x > lo ? (x < hi ? x : hi) : lo; }
float fl_gain01(float x) { return fl_held(x, 0.0f, 1.0f); }
int   fl_side01() { return ins_copi01 ? 1 : 0; }
int   fl_emer01() { return ins_emer01 ? 1 : 0; }
bool  fl_efis_dark() { return !ins_avio || FAIL_is_failed(flt[0], OLD_FAIL_EFIS_1); }

// One quad (x0, y0)-(x1, y1) with texels (s0, t0)-(s1, t1) of a 512 sheet, in units of the
// current model-view matrix: OGL_2dquads_add adds the origin, which the matrix already holds.
void fl_quad_local(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1) {
  const float ox = mnw.win_x, oy = mnw.win_y;
  s0 *= OLD_TEX, s1 *= OLD_TEX, t0 *= OLD_TEX, t1 *= OLD_TEX;
  OGL_2dquads_add(x0 - ox, y0 - oy, s0, t0, x0 - ox, y1 - oy, s0, t1, x1 - ox, y1 - oy, s1, t1, x1 - ox, y0 - oy,
                  s1, t0);
}
// The model-view pushed and moved to the instrument centre.
void fl_push_centre() {
  glPushMatrix();
  glTranslatef(mnw.win_x, mnw.win_y, 0.0f);
}

// [SECTION] Attitude

// Half extents of each style's quads in texture units, computed on first use (the sheets are
// addressed as 512 texels; the shadow uses the 128-texel blend sheet whole).
struct FlHorizonExtents {
  bool  set = false;
  float ds_pitch, dt_pitch, ds_pitch_a, ds_pitch_b, dt_pitch_a, dt_pitch_b, ds_roll, dt_roll, ds_shad, dt_shad_l,
      dt_shad_h, ds_cover, dt_cover;
};
FlHorizonExtents old_ext_el, old_ext_me;

void fl_horizon_electronic(int g, int e) {
  // Pitch card travel, cell centres and half sizes of the electronic style (texels).
  static const float pitch_k = 1.6f, s_ctr_ah_pitch = 448.0f / 512, t_ctr_ah_pitch = 384.0f / 512,
                     s_ctr_ah_roll = 192.0f / 512, t_ctr_ah_roll = 448.0f / 512, s_ctr_ah_cover = 406.0f / 512,
                     t_ctr_ah_cover = 449.0f / 512, dim_pitch = 64, dim_roll = 64, dim_cover = 64;
  FlHorizonExtents& x = old_ext_el;
  if (!x.set) {
    x.ds_pitch = x.dt_pitch = dim_pitch / 512;
    x.ds_roll = x.dt_roll = dim_roll / 512;
    x.ds_cover = x.dt_cover = dim_cover / 512;
    x.set                   = true;
  }
  const float s = ins_size, the = fl_fin(flt[0].ind_the_deg[g]), phi = fl_fin(flt[0].ind_phi_deg[g]);
  const float ox = mnw.win_x, oy = mnw.win_y;
  OGL_scissors(-64.0f * s, -64.0f * s, 128.0f * s, 128.0f * s);
  // Pitch card and bank scale turn with the bank; the card's t grows with pitch, so the horizon
  // goes down as the nose comes up.
  glRotatef(phi, 0, 0, 1);
  OGL_2dquads_begin(lin_tex(), 44, 1.0f, 1, OLD_BLEND_ON);
  const float tp = t_ctr_ah_pitch + pitch_k * the / 512.0f;
  fl_quad_local(-dim_pitch * s, -dim_pitch * s, dim_pitch * s, dim_pitch * s, (s_ctr_ah_pitch - x.ds_pitch) * 512,
             (tp - x.dt_pitch) * 512, (s_ctr_ah_pitch + x.ds_pitch) * 512, (tp + x.dt_pitch) * 512);
  fl_quad_local(-dim_roll * s, -dim_roll * s, dim_roll * s, dim_roll * s, (s_ctr_ah_roll - x.ds_roll) * 512,
             (t_ctr_ah_roll - x.dt_roll) * 512, (s_ctr_ah_roll + x.ds_roll) * 512, (t_ctr_ah_roll + x.dt_roll) * 512);
  OGL_2dquads_end();
  glRotatef(-phi, 0, 0, 1);

  if (ins_type == 237) {
    // Course and glide-slope lines of the selected source, 10.2 pixels a dot, not scaled.
    const int   sd = fl_side01(), h = OLD_hsi_slot(nav.HSI_sel[sd]);
    const float cx = (float)(10.2 * fl_fin(nav.hdef_dots[h][sd])), gy = (float)(-10.2 * fl_fin(nav.vdef_dots[h][sd]));
    OGL_line(61, 1.0f, cx - ox, -35.0f - oy, cx - ox, 35.0f - oy);
    OGL_line(61, 1.0f, -35.0f - ox, gy - oy, 35.0f - ox, gy - oy);
  } else {
    OLD_update_flite_dir(1, e, pitch_k, 0.0f);
  }
  OGL_2dquads_begin(near_tex(), 44, 1.0f, 1, OLD_BLEND_ON);
  fl_quad_local(-dim_cover * s, -dim_cover * s, dim_cover * s, dim_cover * s, (s_ctr_ah_cover - x.ds_cover) * 512,
             (t_ctr_ah_cover - x.dt_cover) * 512, (s_ctr_ah_cover + x.ds_cover) * 512,
             (t_ctr_ah_cover + x.dt_cover) * 512);
  OGL_2dquads_end();
  OGL_scissors_end();
  glPopMatrix();
  // The inclinometer ball below the display, 1 pixel a degree of slip, unclipped.
  if (ins_type >= 520 && ins_type <= 522) OLD_plot_INS_handle(-fl_fin(flt[0].ind_slip_deg) * s, -75.0f * s, 0);
}

void fl_horizon_mechanical(int g, int e) {
  static const float pitch_k = 0.9f, s_ctr_ah_pitch = 320.0f / 512, t_ctr_ah_pitch = 384.0f / 512,
                     s_ctr_ah_roll = 64.0f / 512, t_ctr_ah_roll = 448.0f / 512, s_ctr_ah_shad = 0.5f,
                     t_ctr_ah_shad = 0.5f, s_ctr_ah_cover = 254.0f / 512, t_ctr_ah_cover = 430.0f / 512,
                     dim_pitch_a = 32, dim_pitch_b = 64, dim_roll = 64, dimx_shad = 64, dimy_shad_l = 54,
                     dimy_shad_h = 64, dimx_cover = 84, dimy_cover = 81;
  FlHorizonExtents& x = old_ext_me;
  if (!x.set) {
    x.ds_pitch_a = x.dt_pitch_a = dim_pitch_a / 512;
    x.ds_pitch_b = x.dt_pitch_b = dim_pitch_b / 512;
    x.ds_roll = x.dt_roll = dim_roll / 512;
    x.ds_shad             = dimx_shad / 128;
    x.dt_shad_l           = dimy_shad_l / 128;
    x.dt_shad_h           = dimy_shad_h / 128;
    x.ds_cover            = dimx_cover / 512;
    x.dt_cover            = dimy_cover / 512;
    x.set                 = true;
  }
  const float s = ins_size, the = fl_fin(flt[0].ind_the_deg[g]), phi = fl_fin(flt[0].ind_phi_deg[g]);
  const int   sd = fl_side01();

  glRotatef(phi, 0, 0, 1);
  // The octagonal pitch card: its texture at the same offsets from the centre texel, t moved by
  // the pitch. Drawn as three quads (two trapezoids either side of the middle band) that cover
  // exactly the octagon's pixels.
  const float a = dim_pitch_a, b = dim_pitch_b;
  const float sc = s_ctr_ah_pitch * 512, tc = t_ctr_ah_pitch * 512 + pitch_k * the;
  auto        v  = [&](float px, float py) {
    glTexCoord2f((sc + px) * OLD_TEX, (tc + py) * OLD_TEX);
    glVertex2f(px * s, py * s);
  };
  OGL_2dquads_begin(lin_tex(), 0, 1.0f, 1, OLD_BLEND_ON);
  // Left trapezoid, middle band, right trapezoid, each wound clockwise as every panel quad is
  // (the panel culls the other winding).
  v(-a, -b), v(-b, -a), v(-b, a), v(-a, b);
  v(-a, b), v(a, b), v(a, -b), v(-a, -b);
  v(b, a), v(b, -a), v(a, -b), v(a, b);
  // The bank scale.
  fl_quad_local(-dim_roll * s, -dim_roll * s, dim_roll * s, dim_roll * s, (s_ctr_ah_roll - x.ds_roll) * 512,
             (t_ctr_ah_roll - x.dt_roll) * 512, (s_ctr_ah_roll + x.ds_roll) * 512, (t_ctr_ah_roll + x.dt_roll) * 512);
  OGL_2dquads_end();
  glRotatef(-phi, 0, 0, 1);

  // The shadow of the bezel: the blend sheet whole, black dimmed by the panel lighting.
  OGL_2dquads_begin(OLD_SLOT_BLEND, 11, 1.0f, 1, OLD_BLEND_ON);
  fl_quad_local(-dimx_shad * s, -dimy_shad_l * s, dimx_shad * s, dimy_shad_h * s, (s_ctr_ah_shad - x.ds_shad) * 512,
             (t_ctr_ah_shad - x.dt_shad_l) * 512, (s_ctr_ah_shad + x.ds_shad) * 512,
             (t_ctr_ah_shad + x.dt_shad_h) * 512);
  OGL_2dquads_end();

  if (ins_type == 526) {
    // The gyro flag swings into view (20 degrees) when the gyro slows below a quarter of its
    // drive, or an electric gyro has no AC; out of view at -45. Time constant one second.
    const bool  off    = flt[0].gyr_force[g] < 0.25f || (e == 1 && !ins_ac);
    const float target = off ? 20.0f : -45.0f;
    const float p      = fl_gain01(mnw.prd_FM);
    old_st.angle       = (1.0f - p) * fl_fin(old_st.angle) + p * target;
    glPopMatrix();
    OGL_scissors(-84.0f * s + 5.0f, -81.0f * s + 5.0f, 168.0f * s - 10.0f, 162.0f * s - 10.0f);
    OLD_plot_INS_needle(-60.0f, -40.0f, old_st.angle, 60);
    OGL_scissors_end();
    fl_push_centre();
  }
  OLD_update_flite_dir(0, e, pitch_k, fl_fin(nav.ah_adjust[sd]));

  OGL_2dquads_begin(near_tex(), 0, 1.0f, 1, OLD_BLEND_ON);
  fl_quad_local(-dimx_cover * s, -dimy_cover * s, dimx_cover * s, dimy_cover * s,
             (s_ctr_ah_cover - x.ds_cover) * 512, (t_ctr_ah_cover - x.dt_cover) * 512,
             (s_ctr_ah_cover + x.ds_cover) * 512, (t_ctr_ah_cover + x.dt_cover) * 512);
  OGL_2dquads_end();
  glPopMatrix();

  // The reference-bar knob moves the aircraft symbol a pixel a click, 10 a second fl_held; the
  // offset is written back within +-5 on every call.
  nav.ah_adjust[sd] = fl_held(fl_fin(nav.ah_adjust[sd]) + OLD_knob(50.0f, -50.0f, 1.0f, 10.0f), -5.0f, 5.0f);
}

// A director cell of the linear sheet: s0 to s1 wide, t0 to t1 high, reference row tr.
struct FlFdCell {
  float s0, s1, t0, t1, tr;
};
// The cell as a quad about the centre (canvas units less the origin), raised by 'up'.
void fl_fd_cell(const FlFdCell& c, int colour, float up) {
  const float s = ins_size, hw = (c.s1 - c.s0) * 0.5f * s;
  OGL_2dquads_begin(lin_tex(), colour, 1.0f, 1, OLD_BLEND_ON);
  OGL_2dquads_add(-hw, -(c.tr - c.t0) * s + up, c.s0 * OLD_TEX, c.t0 * OLD_TEX, -hw, (c.t1 - c.tr) * s + up,
                  c.s0 * OLD_TEX, c.t1 * OLD_TEX, hw, (c.t1 - c.tr) * s + up, c.s1 * OLD_TEX, c.t1 * OLD_TEX, hw,
                  -(c.tr - c.t0) * s + up, c.s1 * OLD_TEX, c.t0 * OLD_TEX);
  OGL_2dquads_end();
}

// [SECTION] Air data

// One scale-dial row of the vertical-speed indicators: knee K at A_K, full scale M at A_M, the
// exponent beyond the knee, the needle and its pivot's x.
struct FlVviScale {
  int   type;
  float K, A_K, M, A_M, x;
  int   kind;
  float pivot_x;
};
// The dials' printed scales (their catalogue images): 2000, 3000, 5000 and 6000 fpm faces.
constexpr FlVviScale OLD_VVI_SCALES[] = {
    {571, 0, 0, 2000, 160, 1, 11, 0},       {572, 1000, 70, 3000, 150, 1, 11, 0},
    {573, 0, 0, 2000, 160, 1, 13, 0},       {574, 0, 0, 5000, 160, 1, 13, 0},
    {575, 1000, 60, 6000, 170, 0.65f, 13, 0}, {576, 0, 0, 2000, 160, 1, 14, 0},
    {577, 0, 0, 5000, 160, 1, 14, 0},       {578, 1000, 60, 6000, 170, 0.65f, 14, 0},
    // The small 6000-fpm face has no scale of its own: it lies beside 578 with the same printed
    // face, so it takes 578's scale with its own needle.
    {579, 1000, 60, 6000, 170, 0.65f, 11, 0}, {400, 0, 0, 2000, 160, 1, 13, 0},
    {239, 1000, 30, 6000, 70, 0.65f, 15, 17},
};

float fl_vvi_angle(const FlVviScale& c, float v) {
  // A full scale at or below the knee has no sweep: the needle rests at zero.
  if (!(c.M > c.K)) return 0.0f;
  float a;
  if (std::fabs(v) < c.K) a = v / c.K * c.A_K;
  else {
    const float r = (std::fabs(v) - c.K) / (c.M - c.K);
    a             = (v < 0 ? -1.0f : 1.0f) * (c.A_K + (c.A_M - c.A_K) * std::pow(r, c.x));
  }
  return fl_fin(fl_held(a, -c.A_M, c.A_M));
}

// The needle angles of the altimeter dials, this frame's.
float fl_n_alt    = 0.0f;
float fl_n_ang[3] = {};

// The radio altimeter's dial: 165 degrees for the first 500 ft, 74 for the next 1500.
float fl_radalt_angle(float ft) {
  return ft < 500.0f ? ft * 165.0f / 500.0f : 165.0f + (ft - 500.0f) * 74.0f / 1500.0f;
}

}  // namespace

OldFlightStatics& OLD_flight_statics() { return old_st; }
void OLD_flight_reset() { old_st = {0.0f, 0.0f, 0.0f, 0.0f, 1, 1}; }

void OLD_update_arthoriz() {
  const int  t          = ins_type;
  const bool electronic = (t >= 520 && t <= 522) || t == 236 || t == 237 || t == 230;
  const int  e          = t == 524 ? 0 : 1;
  const int  g          = fl_emer01() + 2 * e;
  if (electronic) {
    if (fl_efis_dark()) return;
    fl_push_centre();
    fl_horizon_electronic(g, e);
    return;
  }
  mnw.win_x -= 2.0f;
  mnw.win_y += 2.0f;
  fl_push_centre();
  fl_horizon_mechanical(g, e);
}

void OLD_update_flite_dir(int style, int e, float pk, float dy) {
  const float s = ins_size;
  const int   g = fl_emer01() + 2 * (e ? 1 : 0);
  const bool  sc = veh[0].has_SC_fd != 0;
  static const FlFdCell sym_el = {0, 77, 169, 185, 180}, sym_el_sc = {80, 156, 169, 180, 179},
                      bar_el = {80, 156, 181, 191, 190}, sym_me = {0, 77, 193, 224, 222},
                      sym_me_sc = {80, 156, 200, 211, 210}, bar_me = {80, 156, 212, 223, 222};
  const FlFdCell& sym = style ? (sc ? sym_el_sc : sym_el) : (sc ? sym_me_sc : sym_me);
  const FlFdCell& bar = style ? bar_el : bar_me;
  const int     colour = style ? 44 : 0;

  const float the = fl_fin(flt[0].ind_the_deg[g]), phi = fl_fin(flt[0].ind_phi_deg[g]);
  const bool  fd_on = nav.mode_fdir > AP_FDIR_OFF;
  const bool  roll_live = (fd_on && (nav.mode_hdng != AP_OFF || nav.mode_hnav == AP_HNAV_CAPTURED)) ||
                         net.getting_FD || net.getting_FD_roll;
  const bool  ptch_live = (fd_on && (nav.mode_alt_ != AP_OFF || nav.mode_gls_ == AP_GLS_CAPTURED)) ||
                         net.getting_FD || net.getting_FD_ptch;
  const float roll  = roll_live ? fl_held(fl_fin(nav.fd_roll - phi), -45.0f, 45.0f) : 0.0f;
  float       pitch = ptch_live ? fl_held(fl_fin(nav.fd_ptch - the), -20.0f, 20.0f) : 0.0f;
  // With the director off a single-cue V-bar parks above the display.
  if (nav.mode_fdir == AP_FDIR_OFF && sc) pitch += 44.0f * s;
  // Half a second of time constant; a long frame takes the command at once rather than diverge.
  const float a  = fl_gain01(2.0f * mnw.prd_FM);
  old_st.phi_fd  = (1.0f - a) * fl_fin(old_st.phi_fd) + a * roll;
  old_st.the_fd  = (1.0f - a) * fl_fin(old_st.the_fd) + a * pitch;

  glPopMatrix();
  if (sc) {
    // The V-bar rides up by the pitch command and banks toward the commanded side.
    glPushMatrix();
    glTranslatef(mnw.win_x, mnw.win_y, 0.0f);
    glTranslatef(0.0f, fl_fin(old_st.the_fd * pk), 0.0f);
    glRotatef(-old_st.phi_fd, 0, 0, 1);
    glTranslatef(-mnw.win_x, -mnw.win_y, 0.0f);
    fl_fd_cell(bar, colour, 0.0f);
    glPopMatrix();
  }
  if (veh[0].has_DC_fd) {
    OLD_plot_INS_needle(old_st.phi_fd, -34.0f, 0.0f, 48);
    OLD_plot_INS_needle(-34.0f, old_st.the_fd, 90.0f, 48);
  }
  fl_fd_cell(sym, colour, dy);
  fl_push_centre();
}

void OLD_update_airspeed() {
  const float s = ins_size, v = fl_fin(flt[0].ind_v_kts[fl_emer01()]);
  switch (ins_type) {
    case 512: OLD_plot_clear_tape(0, 1, -13, 9, 0, 58, -999, v, 2, 10, 2, OLD_CLEAR_VERTICAL, 0, 110); return;
    case 514:
      OLD_plot_clear_tape(0, 1, -13, 10, 0, 60, -999, fl_fin(flt[0].Mach), 0.1f, 1, 50, OLD_CLEAR_VERTICAL, 0, 110);
      return;
    case 235: {
      if (fl_efis_dark()) return;
      OLD_plot_clear_tape(44, -1, -12, 11, 0, 62, 10, v, 5, 10, 2, OLD_CLEAR_VERTICAL, 0, 110);
      // The V-speed marks beside the tape: Vso white, Vs green, Vno yellow, Vne red.
      const struct {
        float V;
        int   colour;
      } marks[] = {{veh[0].Vso_kts, 44}, {veh[0].Vs_kts, 45}, {veh[0].Vno_kts, 53}, {veh[0].Vne_kts, 52}};
      for (const auto& m : marks) {
        const float d = 2.0f * (m.V - v);
        if (d >= -60.0f && d <= 60.0f) OGL_fillrect(m.colour, 1.0f, 9.0f, d + 3.0f, 4.0f, 5.0f);
      }
      OLD_OGL_number(45, -13.0f * s, -4.0f * s, fl_held(v, 0.0f, 999.0f), 3, 0, 0, 110);
      return;
    }
    default: OLD_update_eng_asi(ins_type, 0.0f, 0.0f, 0, 0); return;
  }
}

void OLD_update_altitude() {
  const int   t = ins_type, sd = fl_side01();
  const float s = ins_size, h = fl_fin(flt[0].ind_h_ft[fl_emer01()]);
  float&      baro = nav.baro_setting_HG[sd];
  const bool  dial = (t >= 533 && t <= 538) || t == 399;
  if (dial) {
    // One turn per 1,000, 10,000 and 100,000 ft, or the aircraft's own scale 3.
    float k = 0.36f, lo = 0.0f;
    if (veh[0].cus_rnd_use[3]) {
      const float span = veh[0].cus_rnd_hi_val[3] - veh[0].cus_rnd_lo_val[3];
      // Equal ends give no sweep: the needles stay at the low angle.
      k  = span != 0.0f ? (veh[0].cus_rnd_hi_ang[3] - veh[0].cus_rnd_lo_ang[3]) / span : 0.0f;
      lo = veh[0].cus_rnd_lo_ang[3];
    }
    fl_n_alt    = h;
    fl_n_ang[0] = fl_fin(h * k + lo);
    fl_n_ang[1] = fl_fin(0.1f * h * k + lo);
    fl_n_ang[2] = fl_fin(0.01f * h * k + lo);
    const float set = fl_fin(baro);
    if (t >= 536 && t <= 538) {
      OLD_plot_solid_tape_group(-17.0f, 19.0f, h / 10.0f, 4);
      OLD_plot_solid_tape_group(11.0f, 19.0f, 0.0f, 1);  // the fixed last 0
      OLD_plot_solid_tape_group(-36.0f, -24.0f, set * con.hg_tomil, 4);
      OLD_plot_solid_tape_group(5.0f, -24.0f, set * 100.0f, 4);
    } else {
      OLD_plot_solid_tape_group(-12.0f, -26.0f, con.metric_press ? set * con.hg_tomil : set * 100.0f, 4);
    }
    switch (t) {
      case 536: OLD_plot_INS_needle(0, 0, fl_n_ang[0], 6); break;
      case 537: OLD_plot_INS_needle(0, 0, fl_n_ang[0], 8); break;
      case 538: OLD_plot_INS_needle(0, 0, fl_n_ang[0], 7); break;
      case 534:
      case 535: OLD_plot_INS_needle(0, 0, fl_n_ang[2], 5); [[fallthrough]];
      case 533:
        OLD_plot_INS_needle(0, 0, fl_n_ang[1], 4);
        OLD_plot_INS_needle(0, 0, fl_n_ang[0], 3);
        break;
      case 399: OLD_plot_INS_needle(0, 0, fl_n_ang[1], 4); break;
      default: break;
    }
    if (t == 399) return;
    // The pressure knobs: 0.01 inch a click, 0.1 inch a second fl_held; the right one first.
    if (t == 537 || t == 538) baro = fl_held(fl_fin(baro) + OLD_knob(50.0f, -55.0f, 0.01f, 0.1f), 0.0f, 35.0f);
    baro = fl_held(fl_fin(baro) + OLD_knob(-47.0f, -55.0f, 0.01f, 0.1f), 0.0f, 35.0f);
    return;
  }
  if (t != 542 && t != 243) return;  // 539 to 541 draw nothing
  if (t == 243 && fl_efis_dark()) return;
  // The ground's place on the tape, 10 pixels per 100 ft.
  const float g = -fl_fin(flt[0].y_agl_mtr) * con.mtrstoft * 0.1f;
  if (t == 542) {
    OLD_plot_clear_tape(0, 1, -10, -14, 0, 58, -999, h / 100.0f, 1, 5, 10, OLD_CLEAR_VERTICAL, 0, 110);
    if (g >= -56.0f && g <= 56.0f) OGL_fillrect(1, 1.0f, -8.0f, g - 3.0f, 4.0f, 5.0f);
    return;
  }
  OLD_plot_clear_tape(44, -1, -11, -18, 0, 62, 10, h / 100.0f, 1, 5, 10, OLD_CLEAR_VERTICAL, 0, 110);
  if (g >= -60.0f && g <= 60.0f) OGL_fillrect(52, 1.0f, -21.0f, g - 3.0f, 4.0f, 5.0f);
  // The altitude to the nearest 10 ft, halves away from zero.
  OLD_OGL_number(45, -11.0f * s, -4.0f * s, 10.0f * std::round(h / 10.0f), 5, 0, 0, 110);
  OLD_OGL_number(54, -11.0f * s, -72.0f * s, fl_fin(baro), 4, 2, 0, 110);
}

void OLD_update_VVI() {
  const int   t = ins_type;
  const float v = fl_fin(flt[0].ind_vvi_fpm[fl_emer01()]);
  switch (t) {
    case 580: OLD_plot_clear_tape(0, 1, -13, 9, 0, 58, -999, v / 100.0f, 1, 10, 5, OLD_CLEAR_SIGNLESS, 0, 110); return;
    case 240:
      if (fl_efis_dark()) return;
      OLD_OGL_number(44, -12.0f, -4.0f, v, 4, 0, 1, 110);
      return;
    case 570: OLD_update_eng_asi(570, 0.0f, 0.0f, 0, 0); return;
    case 239:
      if (fl_efis_dark()) return;
      break;
    default: break;
  }
  for (const FlVviScale& c : OLD_VVI_SCALES)
    if (c.type == t) {
      // Zero climb points left; climb turns the needle clockwise.
      OLD_plot_INS_needle(c.pivot_x, 0.0f, fl_vvi_angle(c, v) - 90.0f, c.kind);
      return;
    }
}

void OLD_update_radalt() {
  const int   t = ins_type;
  const float s = ins_size;
  const float h = ins_avio ? fl_held(fl_fin(flt[0].y_agl_mtr * con.mtrstoft), 0.0f, 2500.0f) : 0.0f;
  float&      bug = nav.radalt_bug_ft;
  if (t == 543) {
    OLD_plot_INS_needle(0, 0, fl_radalt_angle(fl_fin(bug)), 57);
    OLD_plot_INS_needle(0, 0, fl_radalt_angle(h), 56);
    // 10 ft a click; fl_held, 100 ft a second below 500 ft and 500 from there up (by the value
    // before this frame's change).
    const float rate = fl_fin(bug) < 500.0f ? 100.0f : 500.0f;
    bug              = fl_held(fl_fin(bug) + OLD_knob(44.0f, -47.0f, 10.0f, rate), 0.0f, 2500.0f);
  } else if (t == 544) {
    OLD_plot_clear_tape(0, 1, -13, 9, 0, 58, -999, h, 20, 100, 0.25f * s, OLD_CLEAR_VERTICAL, 0, 110);
    // The marker sits at the decision height's place on the tape, which the size scales.
    const float d = (fl_fin(bug) - h) * 0.25f * s;
    if (d >= -54.0f && d <= 54.0f) OGL_fillrect(1, 1.0f, -13.0f, d - 3.0f, 4.0f, 5.0f);
  } else if (t == 545 && ins_avio) {
    if (h < 2500.0f) OLD_OGL_number(44, -26.0f * s, -4.0f * s, h, 4, 0, 0, 112);
    OLD_OGL_number(44, 24.0f * s, -4.0f * s, fl_fin(bug), 4, 0, 0, 112);
  }
  // One alert as the height first drops below the decision height; every radio altimeter shares
  // 'below', so two on a panel still give one.
  const bool now_below = h < bug;
  if (ins_avio && now_below && !old_st.below) {
    old_st.below = 1;
    soun.SOUND_set(OLD_SND_MINI, 1.0f, 1.0f);
  }
  old_st.below = now_below ? 1 : 0;
}

void OLD_update_totenergy() {
  const int   t = ins_type;
  const float s = ins_size;
  // Specific energy and its rate as a climb: (E - E_last) / dt / g, in feet per minute.
  const float V  = flt[0].V_msc;
  const float E  = con.g * (float)flt[0].dob_y + 0.5f * V * V;
  float       TE = mnw.prd_FM > 0.0f ? (E - old_st.e_o) / mnw.prd_FM / con.g * con.msctofpm : 0.0f;
  old_st.e_o     = E;
  TE             = fl_fin(TE);

  // The dial: -800 fpm at -218 degrees to 800 at 38, or the aircraft's scale 23.
  float lo_v = -800.0f, lo_a = -218.0f, hi_v = 800.0f, hi_a = 38.0f;
  if (veh[0].cus_rnd_use[23]) {
    lo_v = veh[0].cus_rnd_lo_val[23], hi_v = veh[0].cus_rnd_hi_val[23];
    lo_a = veh[0].cus_rnd_lo_ang[23], hi_a = veh[0].cus_rnd_hi_ang[23];
  }
  float angle;
  if (lo_v == hi_v) angle = 0.5f * (lo_a + hi_a);
  else {
    angle = lo_a + (TE - lo_v) * (hi_a - lo_a) / (hi_v - lo_v);
    angle = fl_held(angle, std::fmin(lo_a, hi_a), std::fmax(lo_a, hi_a));
  }
  OLD_plot_INS_needle(0, 0, fl_fin(angle), 58);

  // The audio switch on the face: its picture only; the tones follow the user's setting.
  if (OLD_in_ins_box(34.0f, -55.0f, 54.0f, -35.0f)) {
    mnw.cursor_type = OLD_CURSOR_PUSH;
    if (mnw.mouse_clicked) old_st.audio = !old_st.audio;
  }
  if (old_st.audio) OLD_plot_INS_handle(44.0f * s, -45.0f * s, 0);

  // Climb tone from 0 to 2 over 0 to 1200 fpm; the sink tone of 616 mirrors it, that of 617 runs
  // from 1 at level flight.
  float A = fl_held(TE / 600.0f, 0.0f, 2.0f);
  float B = t == 616 ? fl_held(-TE / 600.0f, 0.0f, 2.0f) : fl_held(TE / 600.0f + 1.0f, 0.0f, 2.0f);
  if (A < 0.01f) A = 0.0f;
  if (B < 0.01f) B = 0.0f;
  if (!stg.tot_ener_audio) A = B = 0.0f;
  soun.SOUND_set(OLD_SND_CLIMB, A, A);
  soun.SOUND_set(OLD_SND_SINK, B, B);
}
