// p_standard_8.cpp -- the standard flight instruments: attitude indicators
// and director cues, altimeters and baro knobs, slip, turn, directional gyro
// and vertical-speed indicators.
// Runs: main thread, inside the panel pass, once per slot of these types.
// Reads: the instrument context, flt[0] (indications, gyros, failures), nav
// (director, bugs, deviation), net, veh[0], con, mnw, the tape tables.
// Writes: nav.baro_setting_HG, nav.vvi_hold_fpm (and through update_rhe
// nav.ah_adjust, nav.hdg_hold_mag, flt.dg_drift), the module statics below.
//
// [SECTION] Shared helpers
// [SECTION] Attitude indicators
// [SECTION] Altimeters
// [SECTION] Slip, turn and directional gyros
// [SECTION] Vertical speed

#include "panel/p_standard_8.h"

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_alert.h"
#include "core/hl_catalogue.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// [SECTION] Shared helpers

// value held to lo..hi; a value that is not a number becomes lo, so that no
// NaN reaches a vertex or an integer.
static float s8_held(float v, float lo, float hi) {
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}
static float s8_fin(float v) { return std::isfinite(v) ? v : 0.0f; }
static float s8_sin(float deg) { return std::sin(deg * con.degtorad); }
static float s8_cos(float deg) { return std::cos(deg * con.degtorad); }

// The scissor box, from the instrument's origin (as OGL_scissors takes it
// in the panel pass), held within what any screen shows: the shell turns it
// into whole pixels, and sizes from files or plug-ins may be far outside
// any integer.
static void s8_clip(float x, float y, float dx, float dy) {
  constexpr float FAR = 1e6f;
  OGL_scissors(s8_held(x, -FAR, FAR), s8_held(y, -FAR, FAR), s8_held(dx, 0.0f, FAR), s8_held(dy, 0.0f, FAR));
}


// The fatal alert of a drawer handed a type outside its family.
static void s8_bad_type(const char* message, int line) {
  const bool known = ins_type >= 0 && ins_type < INS_TYPE_COUNT;
  __MACIBM_alert(0, message, known ? ins_path[ins_type] : "", veh[0].name, "", ALERT_FATAL, "p_standard_8", line);
}

// The gyro row of the indication tables: gyro 0 vacuum, 1 electric, then
// the instrument's system.
static int s8_gyro_row(int gyro) { return gyro * 2 + (ins_emer01 ? 1 : 0); }
static int s8_emer() { return ins_emer01 ? 1 : 0; }
static int s8_side() { return ins_copi01 ? 1 : 0; }

// [SECTION] Attitude indicators

namespace {
enum ah_mode { AH_CARD, AH_BALL, AH_GLOBE };
struct ah_row {
  int     type;
  int     tape_row;  // pitch scale row, -1 none
  int     gyro;      // 0 vacuum, 1 electric
  bool    flag, glass, knob;
  int     frames;
  ah_mode mode;
};
// One row per attitude type: image, pitch-scale row, gyro, OFF flag, glass,
// adjust knob and the frames of layer 1.
constexpr ah_row AH_ROWS[] = {
    {523, 7, 0, false, false, false, 6, AH_CARD},   // horizon_GA_vac
    {524, 8, 0, true, false, true, 6, AH_CARD},     // horizon_GA_vac_adj
    {525, 9, 0, true, false, false, 6, AH_CARD},    // horizon_GA_vac_flag
    {526, 10, 0, true, false, true, 6, AH_CARD},    // horizon_GA_vac_flag_adj
    {527, 11, 1, true, false, false, 6, AH_CARD},   // horizon_GA_elec_flag
    {528, 12, 1, false, false, true, 6, AH_CARD},   // horizon_GA_elec_flag_adj
    {520, 13, 1, false, true, false, 6, AH_CARD},   // horizon_Glass_GA
    {521, 14, 1, false, true, false, 6, AH_CARD},   // horizon_Glass_BC
    {522, 15, 1, false, true, false, 6, AH_CARD},   // horizon_Glass_HM
    {529, 16, 1, false, false, false, 6, AH_CARD},  // horizon_small
    {530, 17, 1, false, false, true, 6, AH_CARD},   // horizon_small_adj
    {236, 18, 1, false, true, false, 7, AH_CARD},   // el_horizon
    {237, 19, 1, false, true, false, 7, AH_CARD},   // el_horizon_CDI
    {531, 20, 1, false, false, false, 6, AH_BALL},  // all_attitude
    {532, -1, 1, false, false, false, 6, AH_GLOBE}, // world
};
static_assert(sizeof(AH_ROWS) / sizeof(AH_ROWS[0]) == 15, "one row per attitude type");

const ah_row* ah_row_of(int type) {
  for (const ah_row& r : AH_ROWS)
    if (r.type == type) return &r;
  return nullptr;
}
}  // namespace

// Shared by every director display of the panel (each draw advances them),
// and the OFF flag's swing per gyro: the whole run.
static float s_phi_fd = 0.0f, s_the_fd = 0.0f;
static float s_flag_deg[2] = {0.0f, 0.0f};

float AH_test_phi_fd() { return s_phi_fd; }
float AH_test_the_fd() { return s_the_fd; }
float AH_test_flag_angle(int gyro) { return s_flag_deg[gyro ? 1 : 0]; }
void  AH_reset_state() { s_phi_fd = s_the_fd = s_flag_deg[0] = s_flag_deg[1] = 0.0f; }

float AH_pitch_scale(int type) {
  const ah_row* r = ah_row_of(type);
  if (!r || r->tape_row < 0) return 0.0f;
  const int   row = r->tape_row;
  const float dv  = v_top_tape[row][0] - v_bot_tape[row][0];
  // A file whose value range is empty would divide by zero: no pitch scale.
  if (dv == 0.0f) return 0.0f;
  const float k = (t_top_tape[row][0] - t_bot_tape[row][0]) / dv;
  return std::isfinite(k) ? k : 0.0f;
}

// The director's commands: the bars park 30 degrees of pitch scale below
// the centre unless a live channel commands them.
static void director_targets(float the, float* roll_target, float* pitch_target) {
  *roll_target  = veh[0].has_DC_fd ? the - 30.0f : 0.0f;
  *pitch_target = the - 30.0f;
  if (nav.mode_fdir < AP_FDIR_DIRECTOR) return;
  const bool roll_live =
      !(nav.mode_hdng == AP_OFF && nav.mode_hnav != AP_HNAV_CAPTURED && !net.getting_FD_ptch && !net.getting_FD);
  const bool pitch_live =
      !(nav.mode_alt_ == AP_OFF && nav.mode_gls_ != AP_GLS_CAPTURED && !net.getting_FD_roll && !net.getting_FD);
  if (!roll_live && !pitch_live) return;
  *roll_target  = roll_live ? s8_held(nav.fd_roll, -45.0f, 45.0f) : 0.0f;
  *pitch_target = pitch_live ? s8_held(nav.fd_ptch, -20.0f, 20.0f) : 0.0f;
}

// A unit sphere textured with layer 0 as a latitude and longitude map:
// 9 bands of 20 degrees from pole to pole, 18 segments of 20 degrees around.
static void draw_map_sphere() {
  const float sv = tex_dx_tot[0] > 0.0f ? tex_dx_vis[0] / tex_dx_tot[0] : 0.0f;
  const float tv = tex_dy_tot[0] > 0.0f ? tex_dy_vis[0] / tex_dy_tot[0] : 0.0f;
  for (int band = 0; band < 9; ++band) {
    glBegin(GL_QUAD_STRIP);
    for (int seg = 0; seg <= 18; ++seg) {
      const float lam = seg * 20.0f;
      for (int k = 0; k < 2; ++k) {
        const float beta = (band + k) * 20.0f;
        glTexCoord2f(lam / 360.0f * sv, beta / 180.0f * tv);
        glVertex3f(s8_sin(lam) * s8_sin(beta), -s8_cos(beta), s8_cos(lam) * s8_sin(beta));
      }
    }
    glEnd();
  }
}

// The ball (531) or globe (532) in a perspective window over the clip
// rectangle, then the 2-D projection again.
static void draw_ball_or_globe(const ah_row& r, float the, float phi, float psi, float hx, float hy) {
  const float s     = ins_size;
  const float ratio = hx > 0.0f ? s8_held(hy / hx, 0.0f, 100.0f) : 1.0f;
  // The viewport in whole pixels: held to what a screen shows.
  constexpr float FAR = 1e5f;
  OGL_viewport(3, -0.1f, -0.1f * ratio, 0.1f, 0.1f * ratio, s8_held(mnw.win_x - hx * s, -FAR, FAR),
               s8_held(mnw.win_y - hy * s, -FAR, FAR), s8_held(mnw.win_x + hx * s, -FAR, FAR),
               s8_held(mnw.win_y + hy * s, -FAR, FAR), 1.0f, 8.0f, 1.0f);
  OGL_setstate(1, 1, 3, 4, 9, 11);
  tman.bind_ref(ins_ref(0), 0, 0);
  OGL_setcolorINDEX(43, 1.0f);
  glPushMatrix();
  glTranslatef(0.0f, 0.0f, -7.0f);
  if (r.mode == AH_BALL) {
    glRotatef(phi, 0.0f, 0.0f, 1.0f);
    glRotatef(the, 1.0f, 0.0f, 0.0f);
    glRotatef(180.0f - psi, 0.0f, 1.0f, 0.0f);
  } else {
    glRotatef(s8_fin((float)flt[0].dob_lat), 1.0f, 0.0f, 0.0f);
    glRotatef(180.0f - s8_fin((float)flt[0].dob_lon), 0.0f, 1.0f, 0.0f);
  }
  draw_map_sphere();
  glPopMatrix();
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  plot_ins_overlay(0.0f, 0.0f, -phi, 0, 1, 0, 1, 2);
}

void update_art_horiz() {
  PANEL_test_note("update_art_horiz");
  // 1. The type's row.
  const ah_row* row = ah_row_of(ins_type);
  if (!row) {
    s8_bad_type("Bad AH type!", 59);
    return;
  }
  const ah_row& r = *row;
  // 2. Glass displays: dark without avionics or with the EFIS failed; the
  // failure picture alone when the attitude source has failed.
  if (r.glass) {
    if (!ins_avio || FAIL_is_failed(flt[0], 14)) return;
    if (FAIL_is_failed(flt[0], 9)) {
      plot_ins_overlay(0.0f, 0.0f, 0.0f, 5, (float)r.frames, 1, 0, 1);
      return;
    }
  }
  const int   g   = s8_gyro_row(r.gyro);
  // 3. The card stops at 55 degrees of pitch.
  const float the = s8_held(s8_fin(flt[0].ind_the_deg[g]), -55.0f, 55.0f);
  const float phi = s8_fin(flt[0].ind_phi_deg[g]);
  const float psi = s8_fin(flt[0].ind_psi_mag[g]);
  const float k   = AH_pitch_scale(r.type);
  const int   lit = r.glass ? 1 : 0;
  // 4. The window inside the bezel.
  const float hx = std::trunc(tex_dx_vis[3] / 2.0f - 1.0f), hy = std::trunc(tex_dy_vis[3] / 2.0f - 1.0f);
  const float s  = ins_size;
  s8_clip(-hx * s, -hy * s, 2.0f * hx * s, 2.0f * hy * s);
  // 5, 6. The card, or the ball and the globe.
  if (r.mode == AH_CARD) {
    plot_ins_overlay(s8_sin(phi) * the * k, -s8_cos(phi) * the * k, -phi, 0, 1, lit, 1, 0);
    plot_ins_overlay(0.0f, 0.0f, -phi, 0, 1, lit, 1, 2);
    if (r.frames == 7) {
      const float sk = -s8_fin(flt[0].ind_slip_deg) * k;
      plot_ins_overlay(s8_cos(phi) * sk, s8_sin(phi) * sk, -phi, 6, 7, lit, 1, 1);
    }
  } else {
    draw_ball_or_globe(r, the, phi, psi, hx, hy);
    if (r.mode == AH_GLOBE) {
      // Our own symbol (layer 1, frame 0) in palette colour 8, turned to the
      // true heading, 20 canvas pixels across.
      OGL_setstate(1, 1, 3, 5, 9, 11);
      tman.bind_ref(ins_ref(1), 0, 0);
      OGL_setcolorINDEX(8, 1.0f);
      const float sv = tex_dx_tot[1] > 0.0f ? tex_dx_vis[1] / 6.0f / tex_dx_tot[1] : 0.0f;
      const float tv = tex_dy_tot[1] > 0.0f ? tex_dy_vis[1] / tex_dy_tot[1] : 0.0f;
      glPushMatrix();
      glTranslatef(mnw.win_x, mnw.win_y, 0.0f);
      glRotatef(-s8_fin(flt[0].psi), 0.0f, 0.0f, 1.0f);
      glBegin(GL_QUADS);
      glTexCoord2f(0, 0), glVertex2f(-10, -10);
      glTexCoord2f(0, tv), glVertex2f(-10, 10);
      glTexCoord2f(sv, tv), glVertex2f(10, 10);
      glTexCoord2f(sv, 0), glVertex2f(10, -10);
      glEnd();
      glPopMatrix();
    }
  }
  // 7, 8. Director commands, smoothed over about half a second; a frame
  // period of half a second or more takes the target at once.
  if (r.type != 237 && r.type != 532) {
    float roll_t = 0.0f, pitch_t = 0.0f;
    director_targets(the, &roll_t, &pitch_t);
    const float gain = mnw.replay_mode ? 1.0f : s8_held(2.0f * mnw.prd_FM, 0.0f, 1.0f);
    s_phi_fd         = gain * roll_t + (1.0f - gain) * s8_fin(s_phi_fd);
    s_the_fd         = gain * pitch_t + (1.0f - gain) * s8_fin(s_the_fd);
    // 9. The cues.
    if (veh[0].has_SC_fd) plot_ins_overlay(0.0f, (s_the_fd - the) * k, -(phi - s_phi_fd), 2, (float)r.frames, lit, 1, 1);
    if (veh[0].has_DC_fd) {
      plot_ins_overlay(s_phi_fd * k, 0.0f, 0.0f, 3, (float)r.frames, lit, 1, 1);
      plot_ins_overlay(0.0f, (s_the_fd - the) * k, 0.0f, 4, (float)r.frames, lit, 1, 1);
    }
  }
  // 10. Deviation pointers of the EFIS horizon with course deviation.
  if (r.type == 237) {
    const int sd  = s8_side();
    const int sel = nav.HSI_sel[sd];
    const int n   = sel == 2 ? 4 : (sel == 1 ? 1 : 0);
    if (sel == 2 || nav.nav_type[n] != 0) {
      const float dots = s8_held(s8_fin(nav.hdef_dots[n][sd]), -1e4f, 1e4f);
      plot_ins_overlay(hx * dots / 5.0f, 0.0f, 0.0f, 3, 7, 1, 1, 1);
    }
    if (sel != 2 && nav.nav_type[n] == 4) {
      const float dots = s8_held(s8_fin(nav.vdef_dots[n][sd]), -1e4f, 1e4f);
      plot_ins_overlay(0.0f, -hy * dots / 5.0f, 0.0f, 4, 7, 1, 1, 1);
    }
  }
  // 11. The aircraft symbol at the pilot's adjustment.
  if (r.type != 532) {
    const float adj = std::round(s8_held(s8_fin(nav.ah_adjust[s8_side()]), -5.0f, 5.0f));
    plot_ins_overlay(0.0f, adj, 0.0f, veh[0].has_SC_fd ? 1 : 0, (float)r.frames, lit, 0, 1);
  }
  // 12. The OFF flag swings out in about a second when the gyro slows below
  // a quarter of its speed, and back when it recovers.
  if (r.flag) {
    float&      a    = s_flag_deg[r.gyro];
    const float p    = s8_held(mnw.prd_FM, 0.0f, 1.0f);
    const float goal = flt[0].gyr_force[g] < 0.25f ? 45.0f : -45.0f;
    a                = p * goal + (1.0f - p) * s8_fin(a);
    plot_ins_overlay(0.0f, -hy / 2.0f, a, 5, (float)r.frames, 0, 1, 1);
  }
  // 13. The bezel over everything.
  OGL_scissors_end();
  plot_ins_overlay(0.0f, 0.0f, 0.0f, 0, 1, lit, 0, 3);
  // 14. The adjust knob moves the aircraft symbol.
  if (r.knob) {
    if (r.type == 530)
      update_rhe(hx, -1.05f * hy, 127);
    else
      update_rhe(0.8f * hx, -0.8f * hy, 127);
  }
}

// [SECTION] Altimeters

namespace {
struct alt_row {
  int   type;
  int   knobs;          // 0 to 2
  float knob_x[2], knob_y;
  int   drums;          // altitude drums, 0 none
  float drum_x, drum_y, divisor;
  int   windows;        // 0 none, 1 the single window (534), 2 millibar and inch
  float win_y, mb_x, in_x;
  int   frames;         // of layer 2
  float ptr_x, ptr_y;   // pointer centre
  bool  pointers;
};
// Knobs, drums, setting windows and pointer centres of each altimeter, in
// instrument pixels of its art.
constexpr alt_row ALT_ROWS[] = {
    {533, 1, {-50, 0}, -55, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, true},        // alt_GA: two strips
    {534, 1, {50, 0}, -53, 0, 0, 0, 0, 1, -27, 0, 0, 1, 0, 0, true},        // alt_BC
    {535, 0, {0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},             // alt_HM
    {536, 1, {50, 0}, -55, 3, 1, 19, 100, 2, -21, -18, 19, 3, 0, 0, true},  // alt_GA_dig
    {537, 2, {-50, 50}, -53, 3, 2, 20, 100, 2, -23, -20, 20, 3, 0, 0, true},  // alt_BC_dig
    {538, 2, {-50, 48}, -56, 4, 1, 18, 10, 2, -25, -20, 19, 3, 0, 0, true},   // alt_HM_dig
    {539, 0, {0, 0}, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},             // alt_HM_small
    {540, 2, {-35, 35}, -42, 3, 0, 12, 100, 2, -15, -15, 12, 3, 0, 0, true},  // alt_HM_small_dig
    {541, 1, {-32, 0}, -38, 3, -1, 19, 100, 2, -6, -26, 26, 4, 0, 13, true},  // alt_ias_combo
    {542, 0, {0, 0}, 0, 3, 0, 0, 100, 0, 0, 0, 0, 1, 0, 0, false},          // alt_Linear
};
static_assert(sizeof(ALT_ROWS) / sizeof(ALT_ROWS[0]) == 10, "one row per altimeter type");
}  // namespace

float ALT_pointer_angle(int which, float h_ft) {
  const float      v = which == 0 ? h_ft : which == 1 ? h_ft / 10.0f : h_ft / 100.0f;
  const veh_struct& a = veh[0];
  if (a.cus_rnd_use[3]) {
    const float span = a.cus_rnd_hi_val[3] - a.cus_rnd_lo_val[3];
    // An empty value range has no slope: the default pointers then.
    if (span != 0.0f && std::isfinite(span))
      return a.cus_rnd_lo_ang[3] + (a.cus_rnd_hi_ang[3] - a.cus_rnd_lo_ang[3]) * v / span;
  }
  return 0.36f * v;
}

float ALT_541_strip_row(float speed) { return s8_held(24.0f + 0.4f * speed, 24.0f, 244.0f); }

// The airspeed strip of 541 lying on its side: strip rows run across x,
// the strip's columns down y (its right column at the bottom).
static void draw_541_strip() {
  float speed = s8_fin(flt[0].ind_v_kts[s8_emer()]);
  if (veh[0].asi_is_kts == 0) speed *= con.nm_to_sm;
  const float c  = ALT_541_strip_row(speed);
  const float hc = std::trunc(tex_dx_vis[2] / 8.0f);
  const float sl = s_lft_scroll[5][12], sr = s_rgt_scroll[5][12];
  const float e  = std::trunc(s8_held(s8_fin((sr - sl) / 2.0f), -1e4f, 1e4f));
  const float s  = ins_size;
  const float ws = tex_dx_tot[0] > 0.0f ? 1.0f / tex_dx_tot[0] : 0.0f;
  const float ht = tex_dy_tot[0] > 0.0f ? 1.0f / tex_dy_tot[0] : 0.0f;
  const float X0 = mnw.win_x - hc * s, X1 = mnw.win_x + hc * s;
  const float Y0 = mnw.win_y + (-22.0f - e) * s, Y1 = mnw.win_y + (-22.0f + e) * s;
  OGL_setstate(1, 1, 3, 5, 9, 11);
  tman.bind_ref(ins_ref(0), 0, 0);
  OGL_setcolorINDEX(0, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(sr * ws, (c - hc) * ht), glVertex2f(X0, Y0);
  glTexCoord2f(sl * ws, (c - hc) * ht), glVertex2f(X0, Y1);
  glTexCoord2f(sl * ws, (c + hc) * ht), glVertex2f(X1, Y1);
  glTexCoord2f(sr * ws, (c + hc) * ht), glVertex2f(X1, Y0);
  glEnd();
  plot_ins_overlay(0.0f, -22.0f, 0.0f, 3, 4, 0, 0, 2);
}

void update_altitude() {
  PANEL_test_note("update_altitude");
  const alt_row* row = nullptr;
  for (const alt_row& a : ALT_ROWS)
    if (a.type == ins_type) row = &a;
  if (!row) {
    s8_bad_type("Bad altimeter type!", 283);
    return;
  }
  const alt_row& r  = *row;
  const float    h  = s8_fin(flt[0].ind_h_ft[s8_emer()]);
  float&         hg = nav.baro_setting_HG[s8_side()];
  const float    fr = (float)(r.frames > 0 ? r.frames : 1);
  // 1, 3. Altitude drums (the linear altimeter is nothing else).
  if (r.drums > 0) plot_solid_0_10_vert(r.drum_x, r.drum_y, h / r.divisor, r.drums, 0, (int)fr, 0);
  if (r.type == 542) return;
  // 4. Setting windows on drums; 5. the strips of 533.
  if (r.windows == 1) {
    const float shown = con.metric_press ? hg * con.hg_tomil : hg * 100.0f;
    plot_solid_0_10_vert(0.0f, r.win_y, shown, 4, 0, (int)fr, 0);
  } else if (r.windows == 2) {
    plot_solid_0_10_vert(r.mb_x, r.win_y, hg * con.hg_tomil, 4, 1, (int)fr, 0);
    plot_solid_0_10_vert(r.in_x, r.win_y, hg * 100.0f, 4, 2, (int)fr, 0);
  }
  if (r.type == 533) {
    plot_solid_tape_vert(misc1_tape[6][0], 0.0f, hg * con.hg_tomil, 0, 2);
    plot_solid_tape_vert(misc1_tape[6][1], 0.0f, hg, 1, 2);
  }
  // 6. The airspeed strip of the combined instrument.
  if (r.type == 541) draw_541_strip();
  // 7. Pointers, the 100-ft one on top.
  for (int p = 2; p >= 0; --p)
    plot_ins_overlay(r.ptr_x, r.ptr_y, ALT_pointer_angle(p, h), p, 4, 0, 1, 1);
  // 8. Baro knobs: the lower-left half of a knob lowers the setting.
  for (int kb = 0; kb < r.knobs; ++kb) {
    const float d = but_scroll(0, r.knob_x[kb], r.knob_y, 10.0f, 0.005f, 0.05f, 1);
    if (d != 0.0f) hg = s8_held(hg + d, 0.0f, 35.0f);
  }
}

// [SECTION] Slip, turn and directional gyros

void update_slip() {
  PANEL_test_note("update_slip");
  const float s = s8_fin(flt[0].ind_slip_deg);
  // The ball rides an arc of radius 200 whose lowest point is the centre.
  plot_ins_overlay(-200.0f * s8_sin(s), 200.0f - 200.0f * s8_cos(s), 0.0f, 0, 1, 0, 1, 1);
  plot_ins_overlay(0.0f, 0.0f, 0.0f, 0, 1, 0, 0, 2);
}

// The ball of the turn instruments on the arc of radius R lifted by Y0.
static void turn_ball(int type) {
  const float s = s8_fin(flt[0].ind_slip_deg), R = s8_fin(cus_dat_1[type]), y0 = s8_fin(cus_dat_2[type]);
  plot_ins_overlay(-R * s8_sin(s), R - R * s8_cos(s) + y0, 0.0f, 1, 2, 0, 1, 1);
}

void update_needle() {
  PANEL_test_note("update_needle");
  turn_ball(547);
  const float a = s8_held(s8_fin(flt[0].ind_TR_hdng_deg[s8_emer()]), cus_dat_3[547], cus_dat_4[547]);
  plot_ins_overlay(0.0f, 0.0f, a, 0, 2, 0, 1, 1);
}

void update_turn() {
  PANEL_test_note("update_turn");
  turn_ball(546);
  // The symbol's art stands upright: +90 lays its wings level.
  const float a = s8_held(s8_fin(flt[0].ind_TR_roll_deg[s8_emer()]), cus_dat_3[546], cus_dat_4[546]);
  plot_ins_overlay(0.0f, 0.0f, a + 90.0f, 0, 2, 0, 1, 1);
  plot_ins_overlay(0.0f, 0.0f, 0.0f, 0, 1, 0, 0, 2);
}

void update_DG() {
  PANEL_test_note("update_DG");
  const float psi = s8_fin(flt[0].ind_psi_mag[s8_gyro_row(0)]);
  if (ins_type == 665) {
    plot_solid_tape_horz(0.0f, 0.0f, psi, 0, 1, ins_esys ? 1 : 0);
    return;
  }
  if (ins_type < 554 || ins_type > 556) return;
  plot_ins_overlay(0.0f, 0.0f, -psi, 0, 1, 0, 1, 0);
  plot_ins_overlay(0.0f, 0.0f, s8_fin(nav.hdg_hold_mag[s8_side()]) - psi, 0, 1, 0, 1, 1);
  plot_ins_overlay(0.0f, 0.0f, 0.0f, 0, 1, 0, 0, 2);
  if (ins_type == 555) update_rhe(49.0f, -54.0f, 130);
  if (ins_type == 556) {
    update_rhe(-49.0f, -54.0f, 130);
    update_rhe(49.0f, -54.0f, 129);
  }
}

// [SECTION] Vertical speed

namespace {
struct vvi_row {
  int   type;
  float Vk, Ak, Vf, Af, p;  // knee rate and angle, full-scale rate and angle, power above the knee
  bool  bug_knob;
};
// The printed scales of the round dials.
constexpr vvi_row VVI_ROWS[] = {
    {571, 0, 0, 2000, 160, 1, false},       // VVI_2000_GA
    {572, 1000, 70, 3000, 150, 1, false},   // VVI_3000_GA
    {573, 0, 0, 2000, 160, 1, true},        // VVI_2000_BC
    {574, 0, 0, 5000, 160, 1, true},        // VVI_5000_BC
    {575, 1000, 60, 6000, 170, 0.65f, true},   // VVI_6000_BC
    {576, 0, 0, 2000, 160, 1, false},       // VVI_2000_HM
    {577, 0, 0, 5000, 160, 1, false},       // VVI_5000_HM
    {578, 1000, 60, 6000, 170, 0.65f, false},  // VVI_6000_HM
    {579, 1000, 60, 6000, 170, 0.65f, false},  // VVI_6000_HM_small
};
static_assert(sizeof(VVI_ROWS) / sizeof(VVI_ROWS[0]) == 9, "one row per round vertical-speed dial");
}  // namespace

float VVI_round_angle(int type, float fpm) {
  const vvi_row* r = nullptr;
  for (const vvi_row& v : VVI_ROWS)
    if (v.type == type) r = &v;
  if (!r || std::isnan(fpm)) return 0.0f;
  const float a = std::fabs(fpm);
  float       f;
  if (a < r->Vk) {
    f = r->Ak * a / r->Vk;
  } else {
    const float m = (a - r->Vk) / (r->Vf - r->Vk);
    f             = r->Ak + (r->Af - r->Ak) * (m > 0.0f ? std::pow(m, r->p) : 0.0f);
  }
  return s8_held(fpm < 0.0f ? -f : f, -r->Af, r->Af);
}

// Linear between two points, held to the piece.
static float s8_piece(float v0, float a0, float v1, float a1, float v) {
  if (v1 == v0) return 0.5f * (a0 + a1);
  const float t = s8_held((v - v0) / (v1 - v0), 0.0f, 1.0f);
  return a0 + (a1 - a0) * t;
}

float VVI_el_angle(float fpm) {
  const float       v = std::isnan(fpm) ? 0.0f : fpm;
  const veh_struct& a = veh[0];
  if (a.cus_rnd_use[2]) {
    const float lo_v = a.cus_rnd_lo_val[2], hi_v = a.cus_rnd_hi_val[2];
    const float lo_a = a.cus_rnd_lo_ang[2], hi_a = a.cus_rnd_hi_ang[2];
    // An empty range has no slope: the needle stands at the mean angle.
    if (!(hi_v != lo_v) || !std::isfinite(hi_v - lo_v)) return 0.5f * (lo_a + hi_a);
    if (a.cus_non_lin[2]) {
      const float d = a.cus_doub_val[2];
      const float m = std::fmax(-d, lo_v), h = std::fmin(d, hi_v);
      const float bands = (h - m) + ((hi_v - lo_v) - (h - m)) / 2.0f;
      // The inner band counts double; with no band left the mean angle.
      if (!(bands != 0.0f) || !std::isfinite(bands)) return 0.5f * (lo_a + hi_a);
      const float w  = (hi_a - lo_a) / bands / 2.0f;
      const float am = lo_a + w * (m - lo_v), ah = hi_a - w * (hi_v - h);
      if (v < m) return s8_piece(lo_v, lo_a, m, am, v);
      if (v < h) return s8_piece(m, am, h, ah, v);
      return s8_piece(h, ah, hi_v, hi_a, v);
    }
    return s8_piece(lo_v, lo_a, hi_v, hi_a, v);
  }
  // Climbs are compressed toward the stop at 3000 fpm; descents keep 0.1
  // degree per fpm and stop at 630 fpm.
  const float u = v / 3000.0f;
  const float D = u == 0.0f ? 0.0f : (u < 0.0f ? -1.0f : 1.0f) * std::pow(std::fabs(u), 0.25f);
  const float k = s8_held(0.1f + (63.0f / 3000.0f - 0.1f) * D, 0.021f, 0.1f);
  return s8_held(v * k, -63.0f, 63.0f);
}

static void update_el_vvi() {
  const float v   = s8_fin(flt[0].ind_vvi_fpm[s8_emer()]);
  const float bug = s8_fin(nav.vvi_hold_fpm);
  const float px = s8_fin(cus_dat_1[239]), py = s8_fin(cus_dat_2[239]);
  const float bx = s8_fin(cus_dat_3[239]), by = s8_fin(cus_dat_4[239]);
  const bool  apart = std::fabs(px - bx) > 0.5f || std::fabs(py - by) > 0.5f;
  const float s     = ins_size;
  if (apart)
    s8_clip(-tex_dx_vis[2] * s / 2.0f, -tex_dy_vis[2] * s / 2.0f, tex_dx_vis[2] * s, tex_dy_vis[2] * s);
  plot_ins_overlay(0.0f, 0.0f, 0.0f, 0, 1, 1, 0, 0);
  plot_ins_overlay(px, py, VVI_el_angle(v) - 90.0f, 0, 2, 1, 1, 1);
  const float ba = VVI_el_angle(bug);
  if (apart)
    plot_ins_overlay(bx, by + std::tan(ba * con.degtorad) * (px - bx), 0.0f, 1, 2, 1, 1, 1);
  else
    plot_ins_overlay(px, py, ba - 90.0f, 1, 2, 1, 1, 1);
  plot_ins_overlay(0.0f, 0.0f, 0.0f, 0, 1, 1, 0, 2);
  if (apart) OGL_scissors_end();
}

void update_VVI() {
  PANEL_test_note("update_VVI");
  if (ins_type == 239) {
    update_el_vvi();
    return;
  }
  const float v = s8_fin(flt[0].ind_vvi_fpm[s8_emer()]);
  if (ins_type == 580) {
    plot_solid_tape_vert(0.0f, 0.0f, v, 0, 1);
    return;
  }
  const vvi_row* r = nullptr;
  for (const vvi_row& row : VVI_ROWS)
    if (row.type == ins_type) r = &row;
  if (!r) {
    s8_bad_type("Bad VVI type!", 743);
    return;
  }
  // Zero rate points at 9 o'clock; climbs turn the needle clockwise.
  plot_ins_overlay(0.0f, 0.0f, VVI_round_angle(r->type, v) - 90.0f, 0, 3, 0, 1, 1);
  plot_ins_overlay(0.0f, 0.0f, VVI_round_angle(r->type, s8_fin(nav.vvi_hold_fpm)) - 90.0f, 2, 3, 0, 1, 1);
  plot_ins_overlay(0.0f, 0.0f, -90.0f, 1, 3, 0, 1, 1);
  if (r->bug_knob) {
    const float d = but_scroll(0, 50.0f, -53.0f, 15.0f, 100.0f, 1000.0f, 1);
    if (d != 0.0f) nav.vvi_hold_fpm = s8_held(s8_fin(nav.vvi_hold_fpm) + d, -9999.0f, 9900.0f);
  }
}
