// 2_plot_frame_overlay.cpp -- everything that lies flat over the finished
// picture of the world, once a frame: head-up display, sunglasses, aim
// crosses and icon, replay controls, warning and status lines, message line,
// text display, checklist, air-traffic-control window, data output,
// night-vision static and the fade of red-out, black-out, lack of oxygen and
// sun glare.
// Runs: main thread, at the end of the frame, in window pixels. Reads ren,
// mnw, stg, stl, msc, atc, net, veh[0], flt[0], pat. Writes mnw.win_x,
// mnw.win_y, ins_size, palette 43, msc.checklist_now, the fade strengths
// (statics) and what the replay controls, the ATC menu and the message field
// write.

#include <algorithm>
#include <cmath>

#include "avionics/p_hud.h"
#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_net.h"
#include "devices/sound.h"
#include "nav/DO_ATC.h"
#include "nav/1_map.h"
#include "platform/sys_platform.h"
#include "pluginhost/TolvPluginGlue.h"
#include "render/0_plot_utils.h"
#include "render/2_plot_frame.h"
#include "render/hl_least_render.h"
#include "render/ren_stats.h"
#include "render/zoom.h"
#include "screens/hl_dataout.h"
#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"

// Palette entries (fixed by the shell's start-up): white aim crosses, black
// sunglasses, the interface's text colour, the night-vision green, the icon
// green, and the pulsing white of the warning lines.
static const int OVL_COL_WHITE = 0, OVL_COL_BLACK = 11, OVL_COL_TEXT = 41, OVL_COL_NV = 45, OVL_COL_ICON = 51, OVL_COL_PULSE = 70;
static const int OVL_SLOT_STATIC = 327;  // "world:overlays:static.png"

// The checklist box, 624 x 60 units (drawn 64 high, to frame its two lines);
// its corner and the ATC window's bounds are taken from the canvas offsets
// the first time and kept.
static bool  checklist_placed = false;
static float checklist_x = 0, checklist_y = 0;  // the box's lower-left corner
static bool  atc_placed = false;
static float x1_text = 0, x2_text = 0, y1_text = 0, y2_text = 0, y1_repl = 0;

// Fade strengths, 0 to 1, carried from frame to frame.
static float g_redout = 0, g_blackout = 0, o2_blackout = 0;
static float sunglare = 0;

static void (*s_record)(const char*, float, float) = nullptr;
void WORLD_overlay_test_record(void (*note)(const char* what, float x, float y)) { s_record = note; }
void WORLD_overlay_note(const char* what, float a, float b) {
  if (s_record) s_record(what, a, b);
}

void WORLD_overlay_test_reset() {
  checklist_placed = atc_placed = false;
  checklist_x = checklist_y = x1_text = x2_text = y1_text = y2_text = y1_repl = 0;
  g_redout = g_blackout = o2_blackout = sunglare = 0;
}
void WORLD_overlay_test_fades(float out[4]) {
  out[0] = g_redout;
  out[1] = g_blackout;
  out[2] = o2_blackout;
  out[3] = sunglare;
}

static void aim_cross(float cx, float cy) {
  WORLD_overlay_note("aim_cross", cx, cy);
  OGL_line(OVL_COL_WHITE, 0.5f, cx, cy - 5.0f, cx, cy + 5.0f);
  OGL_line(OVL_COL_WHITE, 0.5f, cx - 5.0f, cy, cx + 5.0f, cy);
}

// Warning and status lines, in the order they are tested and drawn: the
// language text, the centre (warnings right, status centre) and the
// baseline below the window's top.
struct OverlayLine {
  int   text;
  bool  warning;
  float below_top;
};
static const OverlayLine LINES[15] = {
    {377, true, 30},  {378, true, 40},  {379, true, 50},  {384, true, 60},  {380, true, 70},
    {381, true, 80},  {382, true, 90},  {383, true, 100}, {565, false, 50}, {566, false, 60},
    {567, false, 70}, {568, false, 80}, {569, false, 90}, {570, false, 100}, {571, false, 110},
};

static bool line_condition(int text) {
  switch (text) {
    case 377: return mnw.track_net != 0;
    case 378: return mnw.disk_out != 0;
    case 379: {
      // A blown tyre: the failure 346 + g of an existing gear slot g.
      const int n = std::min<int>(10, (int)veh[0].gear.size());
      for (int g = 0; g < n; g++)
        if (veh[0].gear[g].gear_type != 0 && FAIL_is_failed(flt[0], 346 + g)) return true;
      return false;
    }
    case 384: {
      const int n = std::min<int>({veh[0].num_engines, 8, (int)flt[0].engn.size()});
      for (int e = 0; e < n; e++)
        if (flt[0].engn[e].carb_ice > 0.01f) return true;
      return false;
    }
    case 380: return stg.over_g != 0;
    case 381: return stg.over_vne != 0;
    case 382: return stg.over_vfe != 0;
    case 383: return stg.over_vle != 0;
    case 565: return stg.cat_waiting != 0;
    case 566: return stg.tow_waiting != 0;
    case 567: return stg.tow_inprog != 0;
    case 568: return stg.win_waiting != 0;
    case 569: return stg.win_inprog != 0;
    case 570: return stg.car_inprog != 0;
    case 571: return mnw.paused != 0;
    default: return false;
  }
}

static void checklist_step(int delta) {
  msc.checklist_now = intlim(msc.checklist_now + delta, 0, msc.checklist_max);
  const int k = intlim(msc.checklist_now, 0, STL_CHECKLIST - 1);  // the lines held
  soun.SPEECH_speakstring(stl.buff_checklist[k], 0);
}

// Steps 2 to 13: everything the plug-ins may suppress.
static void built_in_overlay() {
  const float Y     = (float)mnw.y_res_now;
  bool        taken = false;

  // Aim point: the head-up display's centre in inside views.
  float cx = mnw.x_res_now * 0.5f, cy = mnw.y_res_now * 0.5f;
  if (view_is_internal()) {
    cx = veh[0].HUD_ctr_x + mnw.extra_sx;
    cy = (veh[0].HUD_ctr_y[return_cockpit_array()] - zoom.scroll_pix()) * mnw.xy_scale_coc;
  }

  // 2. Head-up display: the glass first, then its symbols over it.
  const int v = ren.view_type_act;
  if (v == 1500 || v == 1525) {
    set_pix_specs(1);
    set_lit_ins(2);
    for (int s = 0; s < VEH_INS; s++)
      if (veh[0].ins_type[s] == 479) WORLD_overlay_note("HUD_reg_plot", (float)s, 479), HUD_reg_plot(s);
    for (int s = 0; s < VEH_INS; s++)
      if (veh[0].ins_type[s] >= 480 && veh[0].ins_type[s] <= 498)
        WORLD_overlay_note("HUD_reg_plot", (float)s, (float)veh[0].ins_type[s]), HUD_reg_plot(s);
    mnw.win_x = 0;
    mnw.win_y = 0;
    ins_size  = 1.0f;
    set_pix_specs(0);
  }

  // 3. Sunglasses: a fifth of black over everything.
  if (ren.sunglasses_on) {
    WORLD_overlay_note("sunglasses", 0, 0);
    OGL_fillrect(OVL_COL_BLACK, 0.2f, 0, 0, (float)mnw.x_res_now, (float)mnw.y_res_now);
  }

  // 4 to 6. The free camera's icon, or where the mouse or the keys hold the
  // yoke.
  if (v == 1542) {
    aim_cross(cx, cy);
    WORLD_overlay_note("plot_icon", ren.final_psi, 24);
    plot_icon(mnw.x_res_now * 0.5f, 24, mnw.y_res_now - 20.0f, 0, ren.final_psi, OVL_COL_ICON);
  } else {
    if (mnw.replay_mode == 0 && mnw.mouse_is_joy) {
      WORLD_overlay_note("yoke_box", cx - 100.0f, cy - 100.0f);
      OGL_framerect(OVL_COL_WHITE, 0.5f, cx - 100.0f, cy - 100.0f, 200.0f, 200.0f);
      aim_cross(cx, cy);
    }
    bool net_controls = false;
    for (int p = 14; p <= 17; p++) net_controls |= net.use_ip[p] != 0;
    if (!mnw.mouse_is_joy && !mnw.has_joy && !mnw.eq_pfc_yoke && !net_controls && !net.getting_rawjoy &&
        !net.getting_astab && !net.getting_flightcons && !mnw.replay_mode)
      aim_cross(cx + 100.0f * mnw.YK_roll, cy - 100.0f * mnw.YK_ptch);
  }

  // 7. Replay controls.
  if (mnw.replay_mode && !mnw.movie_in_prog) {
    WORLD_overlay_note("replay_controls", 0, 0);
    WORLD_replay_controls();
    taken = true;
  }

  // 8. Warning and status lines.
  if (!taken) {
    const float warn_x = (float)(mnw.x_res_now - 126);
    for (const OverlayLine& l : LINES) {
      if (l.warning && !stg.warn_text) continue;
      if (!line_condition(l.text)) continue;
      const float lx = l.warning ? warn_x : mnw.x_ctr;
      WORLD_overlay_note("line", (float)l.text, Y - l.below_top);
      gray_string(OVL_COL_PULSE, lx, Y - l.below_top, stl.text[l.text]);
    }
  }

  // 9. The message being typed, whatever else shows.
  if (mnw.typing_message) {
    WORLD_overlay_note("message", mnw.x_ctr - 450.0f, Y - 120.0f);
    BTN_enterstring(mnw.x_ctr - 450.0f, Y - 120.0f, net.str_mess_snd, NET_MESS_CHARS, 1, "");
  }

  // 10. Text display.
  if (!taken && stl.has_text_disp && stl.show_text_disp) {
    taken = true;
    WORLD_overlay_note("text_display", 0, 0);
    OGL_grayrect(mnw.extra_sx + 10.0f, mnw.extra_ty + 430.0f, mnw.extra_sx + 1014.0f, mnw.extra_ty + 750.0f, 0.5f);
    OGL_string(OVL_COL_TEXT, mnw.extra_sx + 15.0f, mnw.extra_ty + 735.0f, stl.buff_text_disp, 994.0f, 101);
  }

  // 11. Checklist box, with its two arrows.
  if (!taken && stl.has_checklist && stl.show_checklist) {
    taken = true;
    if (!checklist_placed) {
      checklist_x                = mnw.extra_sx + 200.0f;
      checklist_y                = mnw.extra_ty + 560.0f;
      checklist_placed = true;
    }
    WORLD_overlay_note("checklist", checklist_x, checklist_y);
    OGL_grayrect(checklist_x, checklist_y, checklist_x + 624.0f, checklist_y + 64.0f, 0.5f);
    OGL_string(OVL_COL_TEXT, checklist_x + 9.0f, checklist_y + 51.0f, "< >", 604.0f, 101);
    OGL_string(OVL_COL_TEXT, checklist_x + 10.0f, checklist_y + 35.0f,
               stl.buff_checklist[intlim(msc.checklist_now, 0, STL_CHECKLIST - 1)], 604.0f, 101);
    OGL_framerect(OVL_COL_TEXT, 1.0f, checklist_x + 8.0f, checklist_y + 48.0f, 9.0f, 10.0f);
    OGL_framerect(OVL_COL_TEXT, 1.0f, checklist_x + 19.0f, checklist_y + 48.0f, 9.0f, 10.0f);
    const bool in_row = mnw.my >= checklist_y + 48.0f && mnw.my <= checklist_y + 58.0f;
    if (mnw.mouse_clicked && in_row && mnw.mx >= checklist_x + 8.0f && mnw.mx <= checklist_x + 18.0f) checklist_step(-1);
    else if (mnw.mouse_clicked && in_row && mnw.mx >= checklist_x + 19.0f && mnw.mx <= checklist_x + 29.0f) checklist_step(+1);
  }

  // 12. The air-traffic-control menu, or the last reply as text.
  if (!taken) {
    if (!atc_placed) {
      x1_text    = mnw.extra_sx + 5.0f;
      x2_text    = mnw.extra_sx + 1019.0f;
      y1_text    = mnw.extra_ty + 444.0f;
      y2_text    = mnw.extra_ty + 747.0f;
      y1_repl    = mnw.extra_ty + 680.0f;
      atc_placed = true;
    }
    if (mnw.mouse_clicked && atc.menu_up && mnw.mx >= x1_text - 2.0f && mnw.mx <= x2_text + 2.0f &&
        mnw.my >= y1_text - 2.0f && mnw.my <= y2_text + 2.0f) {
      WORLD_overlay_note("atc_click", mnw.mx, mnw.my);
      plot_atc_options(1);
    }
    if (atc.menu_up) {
      WORLD_overlay_note("atc_menu", 0, 0);
      OGL_grayrect(x1_text - 2.0f, y1_text - 2.0f, x2_text + 2.0f, y2_text + 2.0f, 0.5f);
      plot_atc_options(0);
      taken = true;
    } else if (stg.text_out && stl.verbal_timeout > mnw.real_time) {
      WORLD_overlay_note("atc_reply", 0, 0);
      OGL_grayrect(x1_text - 2.0f, y1_repl - 2.0f, x2_text + 2.0f, y2_text + 2.0f, 0.5f);
      taken = true;
      OGL_string(OVL_COL_TEXT, x1_text, y2_text - 10.0f, stl.verbal_string, 974.0f, 100);
    }
  }

  // 13. On-screen data output, its rows numbered without gaps.
  if (!atc.menu_up && !taken) {
    int r = 0;
    for (int g = 0; g < 200; g++) {
      if (!mnw.Breal[g]) continue;
      WORLD_overlay_note("data", (float)g, (float)r);
      in_out_dat(7, g, r);
      in_out_dat(6, g, r);
      r++;
    }
    float py = mnw.extra_ty + 735.0f;
    for (int k = 0; k < 3; k++)
      if (mnw.Psumm[k]) WORLD_overlay_note("part_rep", (float)k, py), part_rep(k, &py);
    if (stg.output_ren_specs) WORLD_overlay_note("ren_stats", 0, 0), show_ren_stats();
  }
}

// The fade of the whole picture: red-out under negative load, black-out
// under positive load and lack of oxygen at cabin altitude, each following
// its target at the frame's rate; sun glare at once.
static void fade() {
  const float g = flt[0].g_nrml, p = mnw.prd_FM;
  // Red-out from -2.5 g, full at -3.5 g; black-out from 7 g, full at 10 g.
  g_redout   = g_redout * (1.0f - p) + clamp01(-(g + 2.5f)) * p;
  g_blackout = g_blackout * (1.0f - p) + clamp01((g - 7.0f) / 3.0f) * p;
  if (veh[0].has_press_controls) {
    // Hypoxia from a 12,500 ft cabin, full at 15,000 ft, ten times slower.
    const float q = 0.1f * p;
    o2_blackout   = o2_blackout * (1.0f - q) + clamp01((stg.cabin_alt_act_ft - 12500.0f) / 2500.0f) * q;
  }
  sunglare = ren.glare_rat * 0.75f;
  if (!stg.draw_gload || mnw.first_miss_cycle) g_redout = g_blackout = o2_blackout = 0.0f;
  const float A = clamp01(g_redout + g_blackout + o2_blackout + sunglare);
  if (!(A > 0.01f)) return;
  const float R = clamp01((g_redout + sunglare) / A), G = clamp01(sunglare / A);
  float       c[3] = {R * r_manual_lighting, G * g_manual_lighting, G * b_manual_lighting};
  if (ren.night_vision_on) {
    const float s = clamp01(c[0] + c[1] + c[2]);
    c[0] = c[2] = 0.0f;
    c[1]        = s;
  }
  WORLD_overlay_note("fade", A, R);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_FOG);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_ALPHA_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(c[0], c[1], c[2], A * ren.current_alpha);
  glBegin(GL_QUADS);
  glVertex2f(mnw.x1_pix, mnw.y1_pix);
  glVertex2f(mnw.x1_pix, mnw.y2_pix);
  glVertex2f(mnw.x2_pix, mnw.y2_pix);
  glVertex2f(mnw.x2_pix, mnw.y1_pix);
  glEnd();
}

static const float OVL_RAND_TOP = 32767.0f;  // the C library's RAND_MAX, which the draws are scaled by

void WORLD_scene_2d_overlay() {
  LEAST_trace("WORLD_scene_2d_overlay");  // the frame's tests count the calls
  // 1. The plug-ins may take the overlay over (and its mouse).
  if (TolvPDoDrawingHook(19)) built_in_overlay();
  // 14.
  TolvPDoDrawingHook(20);
  // 15. Night-vision static: the texture repeats 2 to 4 times, with a new
  // offset and scale every frame.
  if (ren.night_vision_on) {
    const float s0 = SYS_rand() / OVL_RAND_TOP;
    const float s1 = s0 + 2.0f + 2.0f * SYS_rand() / OVL_RAND_TOP;
    const float t0 = SYS_rand() / OVL_RAND_TOP;
    const float t1 = t0 + 2.0f + 2.0f * SYS_rand() / OVL_RAND_TOP;
    WORLD_overlay_note("static", s1 - s0, t1 - t0);
    OGL_2dquad(OVL_SLOT_STATIC, OVL_COL_NV, 0.1f, mnw.x1_pix, mnw.y1_pix, s0, t0, mnw.x1_pix, mnw.y2_pix, s0, t1,
               mnw.x2_pix, mnw.y2_pix, s1, t1, mnw.x2_pix, mnw.y1_pix, s1, t0, 1, 5);
  }
  // 16.
  fade();
}
