// pln_weapons.cpp -- weapons on their attachments and in the world: where a
// carried weapon hangs and how it points, drawing a weapon (body, fin pairs,
// drag chute) and drawing a parachute.
// Runs: main thread. attach_weapon from the weapon integration, the
// per-aircraft step, replay recall and the 2-D aircraft window;
// plot_weapon and plot_chute inside the frame's 3-D drawing. Allocates
// nothing.
// Reads: veh[p].watt / wpn (design and flight state), flt[p] (attitude,
// position, velocity, rates, surface deflections), stg.gun_armed,
// mnw.YK_roll / YK_ptch, lookup_sin / lookup_cos, con.
// Writes: veh[p].wpn placement fields (attach_weapon); OpenGL state, the
// texture manager's bind cache.

#include <algorithm>
#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/quaternion.h"
#include "models/pln_plot.h"
#include "render/hl_least_render.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace pln_wpn {

constexpr int   WD_SLOT_WPN_0 = 406;  // + 24 p + w
constexpr int   WD_SLOT_CHUTE = 316;  // "world:chute.png"
constexpr int   WD_CHUTE_BANDS = 4;   // dmax: canopy bands are dmax + 1
constexpr int   WD_CHUTE_STEP  = 20;  // dr: degrees between canopy gores and lines

// Turns (f, u) by heading, pitch and roll (degrees), aircraft to world sense.
void turn(float* f, float* u, float psi, float the, float phi) {
  const float sp = std::sin(psi * con.degtorad), cp = std::cos(psi * con.degtorad);
  const float st = std::sin(the * con.degtorad), ct = std::cos(the * con.degtorad);
  const float sr = std::sin(phi * con.degtorad), cr = std::cos(phi * con.degtorad);
  any_to_wrl(f[0], f[1], f[2], &f[0], &f[1], &f[2], sp, cp, st, ct, sr, cr);
  any_to_wrl(u[0], u[1], u[2], &u[0], &u[1], &u[2], sp, cp, st, ct, sr, cr);
}

// Heading (0 .. 360), pitch and roll of a turned forward and up vector.
void angles_of(const float* f, const float* u, float* psi, float* the, float* phi) {
  *psi           = fltwrap(std::atan2(f[0], -f[2]) * con.radtodeg, 0.0f, 360.0f);
  if (*psi >= 360.0f) *psi -= 360.0f;
  *the           = std::atan2(f[1], pythag(f[0], f[2])) * con.radtodeg;
  const float sp = std::sin(*psi * con.degtorad), cp = std::cos(*psi * con.degtorad);
  const float st = std::sin(*the * con.degtorad), ct = std::cos(*the * con.degtorad);
  *phi           = std::atan2(u[2] * sp + u[0] * cp, (u[2] * cp - u[0] * sp) * st + u[1] * ct) * con.radtodeg;
}

bool slot_ok(int p, int w) { return p >= 0 && p < VEH_SLOTS && w >= 0 && w < VEH_WATT && w < (int)veh[p].wpn.size(); }

// Whole degrees 0 .. 360 of the lookup tables.
int deg_index(float a) { return std::clamp((int)a, 0, 360); }

}  // namespace pln_wpn

// [SECTION] Placement

using namespace pln_wpn;

void attach_weapon(int p, int w) {
  if (!slot_ok(p, w)) return;
  const veh_watt_struct& a  = veh[p].watt[w];
  const flt_struct&      ft = flt[p];
  wpn_struct&            wp = veh[p].wpn[(size_t)w];

  // 1. Mounting, a gun aimed with the yoke while the guns are armed.
  wp.psi_con = a.watt_psi;
  wp.the_con = a.watt_the;
  wp.phi_con = a.watt_phi;
  if (wp.type == 3 && stg.gun_armed) {
    wp.psi_con += mnw.YK_roll * wp.gun_del_psi_deg_max;
    wp.the_con += mnw.YK_ptch * wp.gun_del_the_deg_max;
  }

  // 2., 3. The attachment's own deflection; attitude in aircraft axes.
  float f[3] = {0, 0, -1}, u[3] = {0, 1, 0};
  turn(f, u, wp.psi_con, wp.the_con, wp.phi_con);
  turn(f, u, att_psi(p, a.watt_prt, a.watt_con), att_the(p, a.watt_prt, a.watt_con), att_phi(p, a.watt_con));
  angles_of(f, u, &wp.psi_acf, &wp.the_acf, &wp.phi_acf);

  // 4., 5. Position: the weapon's own attachment point turned into aircraft
  // axes, then into the world.
  float       ox, oy, oz;
  const float sp = std::sin(wp.psi_acf * con.degtorad), cp = std::cos(wp.psi_acf * con.degtorad);
  const float st = std::sin(wp.the_acf * con.degtorad), ct = std::cos(wp.the_acf * con.degtorad);
  const float sr = std::sin(wp.phi_acf * con.degtorad), cr = std::cos(wp.phi_acf * con.degtorad);
  any_to_wrl(-wp.part.part_x, -wp.part.part_y, -wp.part.part_z, &ox, &oy, &oz, sp, cp, st, ct, sr, cr);
  ox += a.watt_x, oy += a.watt_y, oz += a.watt_z;
  float wx, wy, wz;
  any_to_wrl(ox, oy, oz, &wx, &wy, &wz, ft.sin_psi, ft.cos_psi, ft.sin_the, ft.cos_the, ft.sin_phi, ft.cos_phi);
  wp.x = (float)(ft.dob_x + wx);
  wp.y = (float)(ft.dob_y + wy);
  wp.z = (float)(ft.dob_z + wz);

  // 6. Attitude in the world.
  float g[3] = {0, 0, -1}, v[3] = {0, 1, 0};
  turn(g, v, wp.psi_acf, wp.the_acf, wp.phi_acf);
  turn(g, v, ft.psi, ft.the, ft.phi);
  angles_of(g, v, &wp.psi_wrl, &wp.the_wrl, &wp.phi_wrl);

  // 7. The aircraft's motion.
  wp.vx = ft.vx, wp.vy = ft.vy, wp.vz = ft.vz;
  wp.Prad = ft.Prad, wp.Qrad = ft.Qrad, wp.Rrad = ft.Rrad;

  // 8. The attitude quaternion.
  init_quaternion(wp.psi_wrl, wp.the_wrl, wp.phi_wrl, wp.q);
}

// [SECTION] Drawing a weapon

namespace pln_wpn {

void fin_vertex(float nx, float ny, float s, float t, float x, float z) {
  glNormal3f(nx, ny, 0.0f);
  glTexCoord2f(s, t);
  glVertex3f(x, 0.0f, z);
}

void plot_fins(const wpn_struct& wp) {
  for (int i = 0; i < 4; i++) {
    const float cr = wp.mis_fin_cr[i], ct = wp.mis_fin_ct[i], sl = wp.mis_fin_semilen[i];
    if (!(sl > 0.01f && (cr > 0.01f || ct > 0.01f))) continue;
    const float s_os = (float)i * 42.0f / 512.0f;
    const float sle = s_os + 0.5137f, ste = s_os + 0.5898f;
    const float z = wp.mis_fin_z[i], sw = wp.mis_fin_sweep[i] * con.degtorad;
    const float z_le_r = z - 0.25f * cr, z_te_r = z + 0.75f * cr;
    const float z_le_t = z - 0.25f * ct + sl * std::sin(sw), z_te_t = z + 0.75f * ct + sl * std::sin(sw);
    const float b = sl * std::cos(sw);

    glRotatef(-wp.mis_fin_dihed[i][0], 0, 0, 1);
    glBegin(GL_QUADS);
    fin_vertex(0, 1, ste, 0.0f, -b, z_te_t);
    fin_vertex(0, 1, sle, 0.0f, -b, z_le_t);
    fin_vertex(0, 1, sle, 0.5f, 0, z_le_r);
    fin_vertex(0, 1, ste, 0.5f, 0, z_te_r);
    fin_vertex(0, -1, sle, 1.0f, -b, z_le_t);
    fin_vertex(0, -1, ste, 1.0f, -b, z_te_t);
    fin_vertex(0, -1, ste, 0.5f, 0, z_te_r);
    fin_vertex(0, -1, sle, 0.5f, 0, z_le_r);
    glEnd();
    glRotatef(wp.mis_fin_dihed[i][0], 0, 0, 1);

    glRotatef(wp.mis_fin_dihed[i][1], 0, 0, 1);
    glBegin(GL_QUADS);
    fin_vertex(0, 1, ste, 0.5f, 0, z_te_r);
    fin_vertex(0, 1, sle, 0.5f, 0, z_le_r);
    fin_vertex(0, 1, sle, 1.0f, b, z_le_t);
    fin_vertex(0, 1, ste, 1.0f, b, z_te_t);
    fin_vertex(0, -1, sle, 0.5f, 0, z_le_r);
    fin_vertex(0, -1, ste, 0.5f, 0, z_te_r);
    fin_vertex(0, -1, ste, 0.0f, b, z_te_t);
    fin_vertex(0, -1, sle, 0.0f, b, z_le_t);
    glEnd();
    glRotatef(-wp.mis_fin_dihed[i][1], 0, 0, 1);
  }
}

}  // namespace pln_wpn

void plot_weapon(int p, int w) {
  LEAST_trace("plot_weapon");  // the frame's order tests hear each weapon drawn
  if (!slot_ok(p, w)) return;
  const wpn_struct& wp = veh[p].wpn[(size_t)w];
  OGL_setstate(0, 1, 2, 7, 8, 10);
  OGL_setcolorINDEX(44, 1.0f);
  tman.bind_ref(WD_SLOT_WPN_0 + 24 * p + w, 0, 0);

  glPushMatrix();
  glTranslatef(wp.x, wp.y, wp.z);
  glRotatef(-wp.psi_wrl, 0, 1, 0);
  glRotatef(-wp.the_wrl, -1, 0, 0);
  glRotatef(-wp.phi_wrl, 0, 0, 1);

  // The body: strips between neighbouring stations, the later one first.
  // The counts come from the file; never past the arrays.
  const veh_part_struct& b  = wp.part;
  const int              sd = std::clamp((int)b.s_dim, 0, VEH_SECTIONS);
  const int              rd = std::clamp((int)b.r_dim, 0, VEH_SECT_PTS);
  for (int s = 0; s + 1 < sd; s++) {
    glBegin(GL_QUAD_STRIP);
    for (int r = 0; r < rd; r++)
      for (int k = s + 1; k >= s; k--) {
        glNormal3fv(b.nrm_xyz[k][r]);
        glTexCoord2fv(b.st[k][r]);
        glVertex3fv(b.geo_xyz[k][r]);
      }
    glEnd();
  }

  plot_fins(wp);
  glPopMatrix();

  // Once released, the drag chute fully out.
  const bool attached = wp.type != 0 && !(wp.free_flyer != 0 && wp.action_mode != 0);
  if (!attached && wp.mis_drag_chute_S > 0.0f) {
    const float xyz[3] = {wp.x, wp.y, wp.z};
    plot_chute(xyz, wp.chute_vector_wrl, wp.mis_drag_chute_S, 1.0f);
  }
}

// [SECTION] Parachutes

void plot_chute(const float* xyz, const float* vec, float area, float rat) {
  LEAST_trace("plot_chute");  // the frame's order tests hear each chute drawn
  const float R  = std::sqrt(std::max(0.0f, area) / con.pi);
  const float L  = 4.0f * R * std::clamp(2.0f * rat, 0.0f, 1.0f);
  const float Rc = R * std::clamp(2.0f * rat - 1.0f, 0.0f, 1.0f);
  const float C[3] = {xyz[0] + vec[0] * L, xyz[1] + vec[1] * L, xyz[2] + vec[2] * L};
  const float h    = std::atan2(-vec[0], vec[2]) * con.radtodeg;
  const float q    = std::atan2(-vec[1], pythag(vec[0], vec[2])) * con.radtodeg;

  glPushMatrix();
  glTranslatef(C[0], C[1], C[2]);
  glRotatef(-h, 0, 1, 0);
  glRotatef(-q, -1, 0, 0);

  // Canopy: five bands from 15 degrees off the axis to the rim, the cap
  // above 15 degrees closed flat.
  OGL_setstate(0, 1, 2, 4, 8, 10);
  OGL_setcolorINDEX(44, 1.0f);
  tman.bind_ref(WD_SLOT_CHUTE, 0, 0);
  glDisable(GL_CULL_FACE);
  const float half = 0.5f * L;
  for (int i = 0; i <= WD_CHUTE_BANDS; i++) {
    const int   a1 = 90 * (i + 1) / (WD_CHUTE_BANDS + 2), a2 = 90 * (i + 2) / (WD_CHUTE_BANDS + 2);
    const float s1 = lookup_sin[deg_index((float)a1)], c1 = lookup_cos[deg_index((float)a1)];
    const float s2 = lookup_sin[deg_index((float)a2)], c2 = lookup_cos[deg_index((float)a2)];
    glBegin(GL_QUAD_STRIP);
    for (int g = 0; g <= 360; g += WD_CHUTE_STEP) {
      const float cg = lookup_cos[g], sg = lookup_sin[g];
      glTexCoord2f(0.0f, (float)g / 90.0f);
      glNormal3f(s1 * cg, s1 * sg, c1);
      glVertex3f(Rc * s1 * cg, Rc * s1 * sg, Rc * c1 + half);
      glTexCoord2f(1.0f, (float)g / 90.0f);
      glNormal3f(s2 * cg, s2 * sg, c2);
      glVertex3f(Rc * s2 * cg, Rc * s2 * sg, Rc * c2 + half);
    }
    glEnd();
    if (i == 0) {
      glBegin(GL_TRIANGLE_FAN);
      glTexCoord2f(0.5f, 0.5f);
      glNormal3f(0, 0, 1);
      glVertex3f(0, 0, Rc * c1 + half);
      for (int g = 0; g <= 360; g += WD_CHUTE_STEP) {
        const float cg = lookup_cos[g], sg = lookup_sin[g];
        glTexCoord2f(0.5f + 0.5f * cg, 0.5f + 0.5f * sg);
        glNormal3f(s1 * cg, s1 * sg, c1);
        glVertex3f(Rc * s1 * cg, Rc * s1 * sg, Rc * c1 + half);
      }
      glEnd();
    }
  }
  glEnable(GL_CULL_FACE);

  // Shroud lines from the confluence point to the rim, then the riser.
  OGL_setstate(0, 0, 3, 5, 8, 10);
  OGL_setcolorINDEX(3, 0.6f);
  glBegin(GL_LINES);
  for (int g = 0; g <= 360; g += WD_CHUTE_STEP)
    OGL_3dline(0.0f, 0.0f, 0.0f, Rc * lookup_cos[g], Rc * lookup_sin[g], half);
  glEnd();
  glPopMatrix();
  glBegin(GL_LINES);
  OGL_3dline(xyz[0], xyz[1], xyz[2], C[0], C[1], C[2]);
  glEnd();
}
