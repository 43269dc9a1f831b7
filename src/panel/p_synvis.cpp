// p_synvis.cpp -- the synthetic-vision display and the camera displays: a
// perspective picture of the world in the panel slot, drawn through the
// renderer's terrain pass, and the region test that keeps that pass to the
// airports the picture can show.
// Runs: main thread, inside the panel pass, once per slot of types 227 to
// 229; HITS_in_region from the airport pass that picture's terrain pass runs.
// Reads: the instrument context, flt[0], veh[0].wpn, stg, atm, ren, mnw,
// the airports and runway geometry. Writes: the covered box below, the
// steered weapon's rudd_rat and elev_rat, xcam and the OpenGL state.

#include "panel/p_synvis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "nav/io_apt_nav.h"
#include "panel/hl_least_panel.h"
#include "panel/p_inline.h"
#include "panel/p_tapes.h"
#include "render/1_terrain.h"
#include "render/HLCamera.h"
#include "scenery/fin_scn.h"
#include "shell/HL_GRAPH.h"

namespace {
// The box the last picture covered (start: empty at the origin), and what
// the tests ask of that picture.
HITS_box hits_box{};
float    hits_range_mtr = 0.0f;
int      hits_night     = 0;

// The fixed light: 30 degrees up, from 30 degrees right of north, so that
// slopes facing the light and those facing away read apart in any weather.
const float hits_sinlat = std::sin(30.0f * 3.14159265f / 180.0f);
const float hits_coslat = std::cos(30.0f * 3.14159265f / 180.0f);
const float hits_sindir = std::sin(30.0f * 3.14159265f / 180.0f) * hits_coslat;
const float hits_cosdir = std::cos(30.0f * 3.14159265f / 180.0f) * hits_coslat;

constexpr int TEX_NOISE = 327;  // the video-noise veil of the cameras

// The weapon slot (0 to 23) the camera rides on, -1 for none: the last
// guided weapon still attached, overridden by the last one in flight.
int hits_camera_weapon() {
  const auto& w     = veh[0].wpn;
  const int   slots = std::min((int)w.size(), 24);
  int         held = -1, flying = -1;
  for (int i = 0; i < slots; i++) {
    if (w[i].type != HITS_WPN_GUIDED_A && w[i].type != HITS_WPN_GUIDED_B) continue;
    if (!(w[i].free_flyer && w[i].action_mode)) held = i;
    if (w[i].free_flyer && w[i].action_mode == 1) flying = i;
  }
  return flying >= 0 ? flying : held;
}
}  // namespace

HITS_look HITS_look_of(int type) {
  switch (type) {
    case 227: return {83.0f, 83.0f, 0.0f};
    case 228:
    case 229: return {74.0f, 64.0f, 7.0f};
    default: return {0.0f, 0.0f, 0.0f};
  }
}

int HITS_sector(float psi_deg) {
  if (!std::isfinite(psi_deg)) return 1;
  float h = fltwrap(psi_deg, 0.0f, 360.0f);
  if (!(h >= 0.0f && h < 360.0f)) h = 0.0f;
  return std::min(8, (int)(h / 45.0f) + 1);
}

HITS_box HITS_test_box() { return hits_box; }
void     HITS_test_set_box(const HITS_box& box) { hits_box = box; }
float    HITS_test_range_mtr() { return hits_range_mtr; }
int      HITS_test_night() { return hits_night; }
void     HITS_test_reset() { hits_box = HITS_box{}, hits_range_mtr = 0.0f, hits_night = 0; }

int HITS_in_region(int local) {
  if (local < 0 || local >= APT_LCL_SLOTS) return 0;
  const int a = apt_lcl_to_wrl[local];
  if (a < 0 || (size_t)a >= vec_apt.size()) return 0;
  // An airport without a runway, or whose runway has no geometry, has no
  // centre to test: it is not drawn into the picture.
  const std::vector<vec_rwy_struct>& rwy = vec_apt[(size_t)a].rwy;
  if (rwy.empty()) return 0;
  const int g = rwy[0].geo_ind;
  if (g < 0 || (size_t)g >= vec_rwy_geo.size()) return 0;
  const std::vector<vec_rwy_pol_struct>& pol = vec_rwy_geo[(size_t)g].vec_rwy_pol;
  if (pol.empty()) return 0;
  const float radius = 0.55f * rwy[0].len;
  const float cx     = 0.5f * (pol.front().xyz[0][0] + pol.back().xyz[1][0]);
  const float cz     = 0.5f * (pol.front().xyz[0][2] + pol.back().xyz[1][2]);
  const bool  in_x   = cx >= hits_box.lo_x - radius && cx <= hits_box.hi_x + radius;
  const bool  in_z   = cz >= hits_box.lo_z - radius && cz <= hits_box.hi_z + radius;
  return in_x && in_z ? 1 : 0;
}

// The sky around the viewer, drawn in the frame level with the view before
// the heading turns it: a drum about the lateral axis, the far wall of
// every picture whatever the pitch and roll.
static void hits_sky_drum(float R, const float sky[3]) {
  const float A = 1.5f * R, B = 0.6f * R;
  const float yz[9][2] = {{-B, A}, {-A, B}, {-A, -B}, {-B, -A}, {0.0f, -A}, {B, -A}, {A, -B}, {A, B}, {B, A}};
  OGL_setstate(1, 0, 3, 4, 8, 10);
  glDepthFunc(GL_ALWAYS);
  if (ren.night_vision_on) glColor4f(0.0f, clamp01(sky[0] + sky[1] + sky[2]), 0.0f, ren.current_alpha);
  else glColor4f(sky[0], sky[1], sky[2], ren.current_alpha);
  glBegin(GL_QUAD_STRIP);
  for (const auto& p : yz) {
    glVertex3f(2.0f * A, p[0], p[1]);
    glVertex3f(-2.0f * A, p[0], p[1]);
  }
  glEnd();
  glDepthFunc(GL_LEQUAL);
}

void HITS_render() {
  PANEL_test_note("HITS_render");
  // 1. Without avionics power the slot stays empty, frame and all.
  if (!ins_avio) return;
  const int       type   = ins_type;
  const HITS_look look   = HITS_look_of(type);
  const bool      camera = type == 228 || type == 229;
  if (look.half_w <= 0.0f) return;

  // 2. The cameras see by the panel light: dim, they switch to night mode.
  const float lite  = (r_manual_lighting + g_manual_lighting + b_manual_lighting) * 0.33f;
  const int   night = camera && lite < 0.5f ? 1 : 0;

  // 3. The weapon camera needs armed bombs and a guided weapon to ride on;
  // the mouse held in its steering box steers that weapon.
  float eye[3]  = {ren.view_xyz[0], ren.view_xyz[1], ren.view_xyz[2]};
  float psi     = flt[0].psi, the = flt[0].the, phi = flt[0].phi;
  if (type == 229) {
    if (!stg.bom_armed) return;
    const int w = hits_camera_weapon();
    if (w < 0) return;
    wpn_struct& wp = veh[0].wpn[(size_t)w];
    const float dx = mnw.mx - mnw.win_x, dy = mnw.my - mnw.win_y;
    if (mnw.now_dragging && std::fabs(dx - HITS_STEER_X) <= HITS_STEER_HALF &&
        std::fabs(dy - HITS_STEER_Y) <= HITS_STEER_HALF) {
      wp.rudd_rat = std::fmin(std::fmax((dx - HITS_STEER_X) / HITS_STEER_FULL, -1.0f), 1.0f);
      wp.elev_rat = std::fmin(std::fmax(-(dy - HITS_STEER_Y) / HITS_STEER_FULL, -1.0f), 1.0f);
    }
    eye[0] = wp.x, eye[1] = wp.y, eye[2] = wp.z;
    psi = wp.psi_wrl, the = wp.the_wrl, phi = wp.phi_wrl;
  }

  // 4. The range: seven miles for the synthetic picture, what the air lets
  // through for the cameras. Never below a metre: a zero range would put
  // the far plane before the near one.
  const float seven = con.nmtomtrs * 7.0f;
  float       R     = camera ? std::fmin(std::fmax(atm.vis_sky, 0.0f), seven) : seven;
  if (!(R >= 1.0f)) R = 1.0f;
  hits_range_mtr = R;
  hits_night     = night;

  // 5. Colours: a blue-grey sky, white light; green in night mode.
  const float b     = camera ? ren.ins_brt * lite : ren.ins_brt;
  float       sky[3] = {0.7f * b, 0.8f * b, b};
  float       light[4] = {b, b, b, 1.0f};
  if (night) sky[0] = 0.0f, sky[1] = 0.8f * b, sky[2] = 0.0f, light[0] = light[2] = 0.0f;

  // 7. A 90-degree perspective over the picture, cut to it.
  const float s  = ins_size;
  const float x1 = mnw.win_x - look.half_w * s, x2 = mnw.win_x + look.half_w * s;
  const float y1 = mnw.win_y + (look.y_off - look.half_h) * s, y2 = mnw.win_y + (look.y_off + look.half_h) * s;
  // A slot off any screen (a scale or place that is not a number, or huge)
  // has no pixels to draw into.
  constexpr float FAR_PX = 1.0e5f;
  if (!(std::fabs(x1) < FAR_PX && std::fabs(x2) < FAR_PX && std::fabs(y1) < FAR_PX && std::fabs(y2) < FAR_PX)) return;
  OGL_viewport(3, -1.0f, -1.0f, 1.0f, 1.0f, x1, y1, x2, y2, 1.0f, 2.0f * R, 1.0f);
  clip_to(-look.half_w * s, (look.y_off - look.half_h) * s, 2.0f * look.half_w * s, 2.0f * look.half_h * s);

  // 8, 9. Roll and pitch, then the sky drum in that level frame.
  xcam.Rotate(phi, 0, 0, 1);
  xcam.Rotate(the, -1, 0, 0);
  glLoadMatrixd(xcam.mModelView);
  hits_sky_drum(R, sky);

  // 10. Heading and eye.
  xcam.Rotate(psi, 0, 1, 0);
  xcam.Translate(-eye[0], -eye[1], -eye[2]);
  glLoadMatrixd(xcam.mModelView);

  // 11. The box the picture covers: 1.1 R round the eye, less the side
  // behind the view, for the airport pass's region test.
  const int   sec = HITS_sector(psi);
  const float ext = 1.1f * R;
  hits_box.lo_x = eye[0] - (sec == 2 || sec == 3 ? 0.0f : ext);
  hits_box.hi_x = eye[0] + (sec == 6 || sec == 7 ? 0.0f : ext);
  hits_box.lo_z = eye[2] - (sec == 4 || sec == 5 ? 0.0f : ext);
  hits_box.hi_z = eye[2] + (sec == 1 || sec == 8 ? 0.0f : ext);

  // 12. The scene: fogged out at the range, lit from a light fixed in the
  // world (set after the camera so that it turns with the world).
  OGL_setstate(0, 1, 2, 4, 8, 10);
  const GLfloat fog[4] = {sky[0], sky[1], sky[2], 1.0f};
  glFogfv(GL_FOG_COLOR, fog);
  glFogf(GL_FOG_START, 0.5f * R);
  glFogf(GL_FOG_END, R);
  const GLfloat pos[4] = {hits_sindir, hits_cosdir, hits_sinlat, 0.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, light);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
  glLightfv(GL_LIGHT0, GL_POSITION, pos);
  OGL_setcolorINDEX(44, 1.0f);
  OGL_terrain_grid(0, type == 227 ? 1 : 0);

  // 13. Back to the panel's projection, the cut off.
  OGL_scissors_end();
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f);
  OGL_setstate(1, 1, 3, 5, 9, 11);

  // 14. The cameras' video noise, moved every frame.
  if (camera) {
    const float r1 = (float)rand() / 32767.0f, r2 = (float)rand() / 32767.0f;
    const float r3 = (float)rand() / 32767.0f, r4 = (float)rand() / 32767.0f;
    const float X1 = x1 - mnw.win_x, X2 = x2 - mnw.win_x, Y1 = y1 - mnw.win_y, Y2 = y2 - mnw.win_y;
    const float s1 = r1, s2 = r1 + r2 + 1.0f, t1 = r3, t2 = r3 + r4 + 1.0f;
    OGL_2dquad(TEX_NOISE, night ? 45 : 44, 0.2f, X1, Y1, s1, t1, X1, Y2, s1, t2, X2, Y2, s2, t2, X2, Y1, s2, t1, 1, 5);
  }

  // 15. The instrument's frame.
  plot_ins_overlay(0.0f, look.y_off, 0.0f, 0, 1.0f, 0, 0, 0);
}
