// 0_plot_utils.cpp -- drawing helpers of the world: the instrument lighting
// colour and the windshield effects.
// Runs: main thread, inside the frame, with the window's context current.
// Reads the manual lighting colours, ren (ins_brt, hud_brt, glare_rat,
// view_type_act), mnw (window, frame time, first frame of a flight), flt[0]
// (airspeed, speed, sideslip), veh[0] (yaw string, panel centre),
// skyc.lgt_dir, SYS_rand. Writes palette entries 43 and 90, the hail marks
// (statics), sound 46.

#include "render/0_plot_utils.h"

#include <algorithm>
#include <cmath>

#include "core/hl_alert.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "devices/sound.h"
#include "models/pln_plot.h"
#include "panel/p_update.h"
#include "platform/sys_platform.h"
#include "render/hl_least_render.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"

// Instruments draw in entry 43, which lies above the entries the primitives
// scale by the scene light: the scene-light share of ordinary instruments is
// built here, floored by the instrument lights so that they stay readable at
// night.
void set_lit_ins(int col_type) {
  switch (col_type) {
    case 0:
      OGL_assigncolor(43, std::max(r_manual_lighting, ren.ins_brt), std::max(g_manual_lighting, ren.ins_brt),
                      std::max(b_manual_lighting, ren.ins_brt));
      return;
    case 1: OGL_assigncolor(43, ren.ins_brt, ren.ins_brt, ren.ins_brt); return;
    case 2: OGL_assigncolor(43, ren.hud_brt, ren.hud_brt, ren.hud_brt); return;
    default:
      // No caller passes another type: a new caller's slip, caught at once.
      __MACIBM_alert(0, "bad col_type!", "", "", "", ALERT_FATAL, "0_plot_utils", 23);
      return;
  }
}

// ---------------------------------------------------------------------------
// Windshield effects
// ---------------------------------------------------------------------------
// Hail marks live from the strike to the next new flight; 50 covers a long
// hailstorm (about one strike a second at full hail) without the marks
// hiding the view entirely.
static const int WINDAM_MAX = 50;
static int       windamNEXT = 0;
static float     windamx[WINDAM_MAX];
static float     windamy[WINDAM_MAX];
static float     windamsiz[WINDAM_MAX];  // half the edge of the square mark, px, 10 to 40
static float     windamphi[WINDAM_MAX];  // turn of the mark, degrees

// Texture repeats of the scratch image across and down the window: fine
// scratches, 15 x 10 over any window.
static const float GLARE_DS = 15.0f;
static const float GLARE_DT = 10.0f;
// The ice tiles are square, three across: the vertical repeat follows the
// window's proportions of the first icing frame and is then kept.
static const float ICE_DS = 3.0f;
static float       ice_dt = -1.0f;

// Image slots filled at world start-up (the scenery kit's overlays).
static const int SLOT_ICE = 324, SLOT_SCRATCHES = 325, SLOT_WIN_DAMAGE = 326;
static const int SOUND_HAIL_IMPACT = 46;
static const float WS_RAND_TOP = 32767.0f;  // the C library's RAND_MAX, which the draws are scaled by

static float rand_rat() { return (float)SYS_rand() / WS_RAND_TOP; }

void OGL_windshield_effects(float hail_rat, float window_ice) {
  LEAST_trace("OGL_windshield_effects");  // the frame's tests count the calls
  const float x1 = mnw.x1_pix, y1 = mnw.y1_pix, x2 = mnw.x2_pix, y2 = mnw.y2_pix;
  // 1. A new flight starts with a clean windshield.
  if (mnw.first_miss_cycle) windamNEXT = 0;
  // 2. A strike: about hail_rat strikes a second, only fast enough to crack.
  if (hail_rat > 0.5f && flt[0].ind_v_kts[ins_emer01 ? 1 : 0] > 100.0f) {
    const float r = rand_rat();
    if (mnw.prd_FM * hail_rat > r && windamNEXT < WINDAM_MAX) {
      soun.SOUND_set(SOUND_HAIL_IMPACT, 1.0f, 1.0f);
      const float x   = x1 + (float)SYS_rand() * (x2 - x1) / WS_RAND_TOP;
      const float y   = y1 + (float)SYS_rand() * (y2 - y1) / WS_RAND_TOP;
      const float s   = 10.0f + (float)SYS_rand() * 30.0f / WS_RAND_TOP;
      const float phi = (float)SYS_rand() * 360.0f / WS_RAND_TOP;
      windamx[windamNEXT]   = x;
      windamy[windamNEXT]   = y;
      windamsiz[windamNEXT] = s;
      windamphi[windamNEXT] = phi;
      windamNEXT++;
    }
  }
  // 3. The marks, in strike order; they never fade.
  for (int i = 0; i < windamNEXT; i++) {
    const float s = windamsiz[i];
    glPushMatrix();
    glTranslatef(windamx[i], windamy[i], 0.0f);
    glRotatef(windamphi[i], 0.0f, 0.0f, 1.0f);
    OGL_2dquad(SLOT_WIN_DAMAGE, 6, 1.0f, -s, -s, 0, 0, -s, s, 0, 1, s, s, 1, 1, s, -s, 1, 0, 1, 5);
    glPopMatrix();
  }
  // 4. The sun's glare on the scratched windshield, in the sun's own light.
  if (ren.glare_rat > 0.01f) {
    OGL_assigncolor(90, skyc.lgt_dir[0], skyc.lgt_dir[1], skyc.lgt_dir[2]);
    OGL_2dquad(SLOT_SCRATCHES, 90, ren.glare_rat, x1, y1, 0, 0, x1, y2, 0, GLARE_DT, x2, y2, GLARE_DS, GLARE_DT, x2,
               y1, GLARE_DS, 0, 1, 5);
  }
  // 5. Ice: a thin sheet already clouds the view (square root), full at 1.
  if (window_ice > 0.0f) {
    if (ice_dt < 0.0f) ice_dt = ICE_DS * (float)mnw.y_res_now / (float)mnw.x_res_now;
    const float alpha = std::min(1.0f, std::sqrt(window_ice));
    OGL_2dquad(SLOT_ICE, 0, alpha, x1, y1, 0, 0, x1, y2, 0, ice_dt, x2, y2, ICE_DS, ice_dt, x2, y1, ICE_DS, 0, 1, 5);
  }
  // 6. The yaw string, on the flat forward panel only, while moving.
  const int v = ren.view_type_act;
  if ((v == 1500 || v == 1521) && !plot_OBJ7_cock() && !plot_Tolv3D_cock() && flt[0].V_msc > 1.0f &&
      veh[0].yawstring_x > 0.0f && veh[0].yawstring_y > 0.0f) {
    const int   k  = return_cockpit_array();
    const float X0 = veh[0].yawstring_x + mnw.extra_sx;
    const float Y0 = veh[0].yawstring_y + (veh[0].HUD_ctr_y[k] - zoom.scroll_pix()) * mnw.xy_scale_coc -
                     veh[0].HUD_ctr_y[0];
    // 50 px long, straight up in coordinated flight.
    OGL_line(6, 1.0f, X0, Y0, X0 + 50.0f * flt[0].sin_beta, Y0 + 50.0f * flt[0].cos_beta);
  }
}

int OGL_windshield_marks() { return windamNEXT; }
void OGL_windshield_mark(int i, float out[4]) {
  out[0] = windamx[i];
  out[1] = windamy[i];
  out[2] = windamsiz[i];
  out[3] = windamphi[i];
}
void OGL_windshield_reset() {
  windamNEXT = 0;
  ice_dt     = -1.0f;
}
float OGL_windshield_ice_dt() { return ice_dt; }
