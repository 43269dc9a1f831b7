// pln_plot.cpp -- drawing one aircraft in immediate mode: its shadow on the
// ground, the 3-D cockpit object, the parts (propeller blades, wings with
// their moving surfaces and plates, bodies, landing gear with struts and
// tyres), doors and speed brakes, exterior lights, propeller discs, engine
// flames and the diagnostic force arrows; the point lights that ships and
// sea structures share; whether the cockpit object stands in for the panel.
// Runs: main thread, inside the frame's drawing (the aircraft pass, the
// cockpit-scale pass, a settings screen) and several times a frame for the
// cockpit question. Nothing here allocates.
// Reads: veh[p] (the drawable model and design), flt[p] (deflections, gear,
// engines, lights), ren (view, zoom, light set-up), skyc light flags, stg,
// scn, the manual lighting, lookup_sin/lookup_cos, randrat.
// Writes: OpenGL state, ren's light fields, lgt_xyz, num_units (through the
// state switch), the texture manager's bind cache.

#include "models/pln_plot.h"

#include <cmath>

#include "aircraft/INITPLN.h"
#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "core/hl_types_veh.h"
#include "core/terrain_query.h"
#include "flightmodel/FLTUTIL.h"
#include "flightmodel/hl_inline.h"
#include "models/pln_build_geo.h"
#include "platform/sys_platform.h"
#include "render/skycons.h"
#include "render/zoom.h"
#include "scenery/IO_OBJ.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

int plot_OBJ7_cock() {
  // The down view and the forward views without a panel never show it.
  const int v = ren.view_type_act;
  if (v == 1514 || v == 1525 || v == 1526 || v == 1542) return 0;
  if (cockpit_M() == -1) return 0;
  // Above scale 1 the panel cannot be copied one to one into its texture.
  if (!can_do_3d_read()) return 0;
  if (veh[0].plot_OBJ7_cock[view_type()] == 0) return 0;
  if (veh[0].plot_OBJ7_cock_exact_fwd != 0) return 1;
  // Looking exactly ahead (or down at the panel) the flat panel is shown.
  return view_is_perfectly_forward_cockpit() == 0;
}

namespace {

constexpr int kSlotShadow0   = 278;  // shadow image of aircraft p: 278 + p
constexpr int kSlotJetFast   = 307;  // afterburner flame at max_mach_eff 2 or more
constexpr int kSlotJetSlow   = 308;  // afterburner flame below Mach 2
constexpr int kSlotRocket    = 309;  // rocket flame
constexpr int kSlotJato      = 310;  // take-off rocket flame
constexpr int kSlotPropDisc  = 319;  // propeller disc
constexpr int kColBlack      = 11;   // palette: black
constexpr int kColWhite      = 44;   // palette: white
constexpr int kFailFlapLeft  = 337;  // flap failure of the left side
constexpr int kFailFlapRight = 338;  // and of the right
constexpr int kFailEngine0   = 416;  // failure of engine e: 416 + e
// The load check refuses blade counts above 100; a plug-in may still write
// any float, so loops over blades stop there as well.
constexpr int kMaxBlades = 100;

// Degrees between tyre segments; whole degrees each time it is used.
float del = 20.0f;

// Whole-degree sine and cosine from the tables (a in 0..360).
inline float tsin(int a) { return lookup_sin[a]; }
inline float tcos(int a) { return lookup_cos[a]; }

// Texture coordinates to unit 0 and, with two units enabled, to unit 1.
inline void st_both(float s, float t) {
  if (glMultiTexCoord2fARB) {
    glMultiTexCoord2fARB(GL_TEXTURE0_ARB, s, t);
    if (num_units > 1) glMultiTexCoord2fARB(GL_TEXTURE1_ARB, s, t);
  } else {
    glTexCoord2f(s, t);
  }
}
inline void st_one(float s, float t) { glTexCoord2f(s, t); }


// Blades to draw for a count: whole n while n < count, at most kMaxBlades;
// none for a negative or NaN count.
int blade_count(float num) {
  if (!(num > 0.0f)) return 0;
  if (num >= (float)kMaxBlades) return kMaxBlades;
  return (int)std::ceil(num);
}

// One strip between stations s and s + 1 of a part over points r0..r1,
// skipping two given points (-1 none): each point gives station s+1's vertex
// then station s's; normals of the vertex's own station or of station s.
void strip(const veh_part_struct& b, int s, int r0, int r1, int skip1, int skip2, bool own_normals, bool unit1) {
  glBegin(GL_TRIANGLE_STRIP);
  for (int r = r0; r <= r1; ++r) {
    if (r == skip1 || r == skip2) continue;
    for (int k = 1; k >= 0; --k) {
      const int ss = s + k;
      glNormal3fv(own_normals ? b.nrm_xyz[ss][r] : b.nrm_xyz[s][r]);
      if (unit1)
        st_both(b.st[ss][r][0], b.st[ss][r][1]);
      else
        st_one(b.st[ss][r][0], b.st[ss][r][1]);
      glVertex3fv(b.geo_xyz[ss][r]);
    }
  }
  glEnd();
}

// A strip over the point list pts (n entries) with the normals of station s.
void strip_pts(const veh_part_struct& b, int s, const int* pts, int n) {
  glBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < n; ++i) {
    const int r = pts[i];
    glNormal3fv(b.nrm_xyz[s][r]);
    for (int k = 1; k >= 0; --k) {
      st_both(b.st[s + k][r][0], b.st[s + k][r][1]);
      glVertex3fv(b.geo_xyz[s + k][r]);
    }
  }
  glEnd();
}

// Body strips of every station pair: outside (points forward) or inside
// (points reversed, faces inwards).
void body_strips(const veh_part_struct& b, bool inside) {
  for (int s = 0; s + 1 < b.s_dim; ++s) {
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < b.r_dim; ++i) {
      const int r = inside ? b.r_dim - 1 - i : i;
      for (int k = 1; k >= 0; --k) {
        glNormal3fv(b.nrm_xyz[s + k][r]);
        st_both(b.st[s + k][r][0], b.st[s + k][r][1]);
        glVertex3fv(b.geo_xyz[s + k][r]);
      }
    }
    glEnd();
  }
}

// A fan through station s's points, from r0 towards r1 (either direction),
// skipping two points; with a normal when given.
void cap_fan(const veh_part_struct& b, int s, int r0, int r1, int skip1, int skip2, const float* nrm) {
  glBegin(GL_TRIANGLE_FAN);
  if (nrm) glNormal3fv(nrm);
  const int step = r1 >= r0 ? 1 : -1;
  for (int r = r0;; r += step) {
    if (r != skip1 && r != skip2) {
      st_both(b.st[s][r][0], b.st[s][r][1]);
      glVertex3fv(b.geo_xyz[s][r]);
    }
    if (r == r1) break;
  }
  glEnd();
}

// [SECTION] Propeller blades, wings

void plot_blades(int p, int en) {
  const veh_part_struct& b  = veh[p].part[(size_t)en];
  const flt_engn_struct& fe = flt[p].engn[(size_t)en];
  const veh_engn_struct& ve = veh[p].engn[(size_t)en];
  glTranslatef(fe.XYZ[0], fe.XYZ[1], fe.XYZ[2]);
  glRotatef(fe.vert_disc_cyclic, 1, 0, 0);
  glRotatef(fe.side_disc_cyclic, 0, -1, 0);
  glRotatef(fe.prop_ang_deg, 0, 0, 1);
  // Faster than 15 rad/s the disc of the engine pass shows the propeller.
  if (!(fe.tacrad_PROP <= 15.0f)) return;
  if (b.s_dim < 2 || b.r_dim < 2) return;
  glFrontFace(GL_CCW);
  const int nb = blade_count(ve.num_blades);
  for (int n = 0; n < nb; ++n) {
    glPushMatrix();
    glRotatef((float)n * 360.0f / ve.num_blades, 0, 0, 1);
    glRotatef(fe.cone_rad * con.radtodeg, 0, 1, 0);
    glRotatef((fe.pitch_deg_use - 90.0f) * ve.prop_dir, 1, 0, 0);
    for (int s = 0; s + 1 < b.s_dim; ++s) strip(b, s, 0, b.r_dim - 1, -1, -1, true, false);
    const int last = b.s_dim - 1;
    glBegin(GL_TRIANGLE_FAN);
    for (int r = 0; r <= b.r_dim - 2; ++r)
      if (r != 5 && r != 8) glVertex3fv(b.geo_xyz[last][r]);
    glEnd();
    glPopMatrix();
  }
  glFrontFace(GL_CW);
}

void plot_wing(int p, int en) {
  const veh_part_struct& b  = veh[p].part[(size_t)en];
  const veh_wing_struct& w  = veh[p].wing[(size_t)en];
  const flt_wing_struct& fw = flt[p].wing[(size_t)en];
  const veh_struct&      v  = veh[p];
  const flt_struct&      f  = flt[p];
  if (b.s_dim < 2 || b.r_dim < 14) return;

  const bool  moving    = en < 40;
  const bool  flap_gone = moving && FAIL_is_failed(flt[p], w.is_left ? kFailFlapLeft : kFailFlapRight);
  const float sindi     = std::sin(w.dihed1 * con.degtorad) * w.lat_sign;
  const float cosdi     = std::cos(w.dihed1 * con.degtorad);
  const float nrm_root[3] = {-sindi, cosdi, 0};
  const float nrm_tip[3]  = {sindi, cosdi, 0};

  if (moving) {
    glTranslatef(b.part_x, b.part_y, b.part_z);
    glRotatef(-fw.foil_swe_inc * w.lat_sign, -sindi, cosdi, 0);
    glRotatef(fw.foil_dih_inc * w.lat_sign, 0, 0, 1);
    glTranslatef(-b.part_x, -b.part_y, -b.part_z);
  }
  if (w.lat_sign > 0) glFrontFace(GL_CCW);

  if (!moving) {
    for (int s = 0; s < b.s_dim - 1; s += 2) strip(b, s, 0, b.r_dim - 1, -1, -1, false, true);
    cap_fan(b, 0, b.r_dim - 2, 0, 5, 8, nullptr);
    cap_fan(b, b.s_dim - 1, 0, b.r_dim - 2, 5, 8, nullptr);
    glFrontFace(GL_CW);
    return;
  }

  for (int s = 0; s < b.s_dim - 1; s += 2) {
    const int e = s / 2;
    glPushMatrix();
    if (std::fabs(fw.elem_inc_inc[e]) > 0.01f) {
      glTranslatef(b.part_x, b.part_y, b.part_z + 0.25f * w.Croot);
      glRotatef(fw.elem_inc_inc[e], cosdi, sindi, 0);
      glTranslatef(-b.part_x, -b.part_y, -(b.part_z + 0.25f * w.Croot));
    }
    float con_def = 0;
    if (w.ail1[e]) con_def = fw.ail1_def;
    if (w.ail2[e]) con_def = fw.ail2_def;
    if (w.elv1[e]) con_def = fw.elv1_def;
    if (w.elv2[e]) con_def = fw.elv2_def;
    if (w.rud1[e]) con_def = fw.rud1_def;
    if (w.rud2[e]) con_def = fw.rud2_def;
    if (w.fla1[e]) con_def = -fw.fla1_def;
    if (w.fla2[e]) con_def = -fw.fla2_def;
    const bool has_flap        = w.fla1[e] || w.fla2[e];
    bool       have_def_con    = std::fabs(con_def) > 0 || (has_flap && flap_gone);
    const bool end_cap_lo_cont = have_def_con && s == 0;
    const bool end_cap_hi_cont = have_def_con && s == b.s_dim - 2;

    // The wing ends at its hinge line 5-8 while the surface is drawn apart.
    if (have_def_con)
      strip(b, s, 0, b.r_dim - 1, 6, 7, false, true);
    else
      strip(b, s, 0, b.r_dim - 1, 5, 8, false, true);
    if (has_flap && flap_gone) have_def_con = false;

    static const int kSurf[5] = {5, 6, 7, 8, 5};
    glPushMatrix();
    if (have_def_con) {
      glTranslatef(w.co_xyz[s][0], w.co_xyz[s][1], w.co_xyz[s][2]);
      glRotatef(-con_def * w.lat_sign, w.ca_xyz[s][0], w.ca_xyz[s][1], w.ca_xyz[s][2]);
      glTranslatef(-w.co_xyz[s][0], -w.co_xyz[s][1], -w.co_xyz[s][2]);
      strip_pts(b, s, kSurf, 5);
    }
    if (end_cap_lo_cont) {
      glBegin(GL_TRIANGLES);
      glNormal3fv(nrm_root);
      for (int r : {8, 7, 5}) {
        st_both(b.st[s][r][0], b.st[s][r][1]);
        glVertex3fv(b.geo_xyz[s][r]);
      }
      glEnd();
    }
    if (end_cap_hi_cont) {
      glBegin(GL_TRIANGLES);
      glNormal3fv(nrm_tip);
      for (int r : {5, 7, 8}) {
        st_both(b.st[s + 1][r][0], b.st[s + 1][r][1]);
        glVertex3fv(b.geo_xyz[s + 1][r]);
      }
      glEnd();
    }
    glPopMatrix();
    // A flap of kind 5 leaves the wing's own trailing edge in place as well.
    if (have_def_con && ((w.fla1[e] && v.fla1_type == 5) || (w.fla2[e] && v.fla2_type == 5))) strip_pts(b, s, kSurf, 5);

    // Plates.
    if (w.yawb[e] && fw.yawb_def > 0.01f) {
      plot_sbrk(p, en, s, 5, +1, -fw.yawb_def);
      plot_sbrk(p, en, s, 8, -1, +fw.yawb_def);
    }
    if (w.sbrk[e] && f.sbrk_rat > 0.01f) {
      if (en == 18 || en == 19) {
        plot_sbrk(p, en, s, 5, +1, -f.sbrk_rat * v.sbrk_up);
        plot_sbrk(p, en, s, 8, -1, +f.sbrk_rat * v.sbrk_up);
      } else {
        const float q = fltlim(control_crat(p, en, (float)e, 12) / 0.3f, 0.01f, 0.99f);
        plot_sbrk(p, en, s, 5 - q, +1, -f.sbrk_rat * v.sbrk_up);
      }
    }
    if (w.slat[e] && f.slat_rat > 0.01f) plot_sbrk(p, en, s, 11, +1, f.slat_rat * 120.0f);
    if (w.spo1[e]) {
      const float q = fltlim(control_crat(p, en, (float)e, 3) / 0.3f, 0.01f, 0.99f);
      plot_sbrk(p, en, s, 5 - q, +1, -fw.spo1_def);
    }
    if (w.spo2[e]) {
      const float q = fltlim(control_crat(p, en, (float)e, 4) / 0.3f, 0.01f, 0.99f);
      plot_sbrk(p, en, s, 5 - q, +1, -fw.spo2_def);
    }

    if (s == 0) cap_fan(b, 0, b.r_dim - 2, 0, end_cap_lo_cont ? 6 : -1, end_cap_lo_cont ? 7 : -1, nrm_root);
    if (s == b.s_dim - 2)
      cap_fan(b, s + 1, 0, b.r_dim - 2, end_cap_hi_cont ? 6 : -1, end_cap_hi_cont ? 7 : -1, nrm_tip);
    glPopMatrix();
  }
  glFrontFace(GL_CW);
}

// [SECTION] Bodies and gear

void plot_body(int p, int en) {
  const veh_part_struct& b = veh[p].part[(size_t)en];
  const float psi_att = att_psi(p, b.patt_prt, b.patt_con) * b.patt_rat;
  const float the_att = att_the(p, b.patt_prt, b.patt_con) * b.patt_rat;
  const float phi_att = att_phi(p, b.patt_con) * b.patt_rat;
  float       the_eng = 0, psi_eng = 0;
  if (en >= 77 && en <= 84) {
    the_eng = flt[p].engn[(size_t)(en - 77)].vert_nace_vector;
    psi_eng = veh[p].engn[(size_t)(en - 77)].side_init;
  }
  float f[3] = {0, 0, -1}, u[3] = {0, 1, 0};
  const float stages[3][3] = {{psi_eng, the_eng, 0}, {psi_att, the_att, phi_att}, {b.part_psi, b.part_the, b.part_phi}};
  for (const auto& a : stages) {
    const float sp = std::sin(a[0] * con.degtorad), cp = std::cos(a[0] * con.degtorad);
    const float st = std::sin(a[1] * con.degtorad), ct = std::cos(a[1] * con.degtorad);
    const float sr = std::sin(a[2] * con.degtorad), cr = std::cos(a[2] * con.degtorad);
    any_to_wrl(f[0], f[1], f[2], &f[0], &f[1], &f[2], sp, cp, st, ct, sr, cr);
    any_to_wrl(u[0], u[1], u[2], &u[0], &u[1], &u[2], sp, cp, st, ct, sr, cr);
  }
  const float psi_fin = fltwrap(std::atan2(f[0], -f[2]) * con.radtodeg, 0, 360);
  const float the_fin = std::atan2(f[1], std::sqrt(f[0] * f[0] + f[2] * f[2])) * con.radtodeg;
  const float sps = std::sin(psi_fin * con.degtorad), cps = std::cos(psi_fin * con.degtorad);
  const float sth = std::sin(the_fin * con.degtorad), cth = std::cos(the_fin * con.degtorad);
  const float phi_fin =
      std::atan2(u[2] * sps + u[0] * cps, (u[2] * cps - u[0] * sps) * sth + u[1] * cth) * con.radtodeg;

  glTranslatef(b.part_x, b.part_y, b.part_z);
  glRotatef(psi_fin, 0, -1, 0);
  glRotatef(the_fin, 1, 0, 0);
  glRotatef(phi_fin, 0, 0, -1);
  if (b.s_dim < 2) return;
  if (en == 56) {
    const int view = ren.view_type_act;
    if (view != 1514 && view != 1525 && view != 1526 && view != 1542 && veh[0].plot_inner_acf[view_type()])
      body_strips(b, true);
  }
  body_strips(b, false);
}

void plot_gear(int p, int en, int want_lite_tex) {
  const int              g  = en - 85;
  const veh_gear_struct& vg = veh[p].gear[(size_t)g];
  const flt_gear_struct& fg = flt[p].gear[(size_t)g];
  bind_plane_texes(p, en, 0, want_lite_tex);
  const float yc = vg.y_nodef + fg.tire_vrt_def_veh;
  glTranslatef(vg.x_nodef, yc, vg.z_nodef);

  // Strut from the tyre centre up to where it meets the airframe.
  const float dx = vg.x_nodef - vg.gear_x, dy = yc - vg.gear_y, dz = vg.z_nodef - vg.gear_z;
  const float psi = std::atan2(-dx, -dz) * con.radtodeg;
  const float the = std::atan2(-dy, std::sqrt(dx * dx + dz * dz)) * con.radtodeg;
  const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
  float       rad = vg.tire_radius;
  if (vg.gear_type != 1) rad = std::fmin(0.2f * vg.tire_radius, vg.tire_swidth);
  glRotatef(psi, 0, 1, 0);
  glRotatef(the, -1, 0, 0);
  glBegin(GL_QUAD_STRIP);
  for (int a = 0; a <= 360; a += 45) {
    const float c = tcos(a), s = tsin(a);
    const float ts = (float)a / 360.0f * 16.0f / 1024.0f;
    glNormal3f(-c, s, 0);
    st_both(ts, 132.0f / 1024.0f);
    glVertex3f(-rad * c, rad * s, len);
    st_both(ts, 259.0f / 1024.0f);
    glVertex3f(-rad * c, rad * s, 0);
  }
  glEnd();
  glRotatef(-the, -1, 0, 0);
  glRotatef(-psi, 0, 1, 0);

  // Skids: legs 0 and 1 pitch towards legs 2 and 3; level when the two
  // stand at the same z (nothing to pitch towards).
  if (veh[p].skid_EQ && (g == 0 || g == 1)) {
    const veh_gear_struct& vb = veh[p].gear[(size_t)(g + 2)];
    const flt_gear_struct& fb = flt[p].gear[(size_t)(g + 2)];
    const float            run = vb.z_nodef - vg.z_nodef;
    if (run != 0.0f) {
      const float rise = yc - vb.y_nodef - fb.tire_vrt_def_veh;
      glRotatef(-std::atan(rise / run) * con.radtodeg, -1, 0, 0);
    }
  }

  glRotatef(vg.lonE - vg.lonN, -1, 0, 0);
  glRotatef(vg.latN - vg.latE, 0, 0, 1);
  glRotatef(vg.axiN, 0, 1, 0);
  glRotatef(fg.tire_steer, 0, -1, 0);

  const veh_part_struct& b = veh[p].part[(size_t)en];
  bind_plane_texes(p, en, b.part_tex, want_lite_tex);
  if (has_this_body(p, en) && b.s_dim >= 2) {
    glPushMatrix();
    glRotatef(b.part_psi, 0, -1, 0);
    glRotatef(b.part_the, 1, 0, 0);
    glRotatef(b.part_phi, 0, 0, -1);
    body_strips(b, false);
    glPopMatrix();
  }

  bind_plane_texes(p, en, 0, want_lite_tex);
  const float w = vg.tire_swidth, R = 0.8f * vg.tire_radius;
  // Tyre centres (x, z) per gear type, in units of w and R.
  struct Tyre {
    float xw, zr;
  };
  static const Tyre t2[] = {{0, 0}};
  static const Tyre t3[] = {{-1.5f, 0}, {1.5f, 0}};
  static const Tyre t4[] = {{0, -1.5f}, {0, 1.5f}};
  static const Tyre t5[] = {{-1.5f, -1.5f}, {1.5f, -1.5f}, {-1.5f, 1.5f}, {1.5f, 1.5f}};
  static const Tyre t6[] = {{-1.5f, -2.5f}, {1.5f, -2.5f}, {-1.5f, 0}, {1.5f, 0}, {-1.5f, 2.5f}, {1.5f, 2.5f}};
  static const Tyre t7[] = {{-1.5f, 0}, {1.5f, 0}, {-4.5f, 0}, {4.5f, 0}};
  static const Tyre t8[] = {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}, {-4.5f, 2}, {4.5f, 2}};
  static const Tyre t9[] = {{-3, 0}, {0, 0}, {3, 0}};
  struct Layout {
    const Tyre* t;
    int         n;
  };
  static const Layout layouts[10] = {{nullptr, 0}, {nullptr, 0}, {t2, 1}, {t3, 2}, {t4, 2},
                                     {t5, 4},      {t6, 6},      {t7, 4}, {t8, 6}, {t9, 3}};
  if (vg.gear_type < 0 || vg.gear_type > 9) return;
  const Layout& l = layouts[vg.gear_type];
  for (int i = 0; i < l.n; ++i) plot_tire(p, g, l.t[i].xw * w, 0, l.t[i].zr * R);
}

// [SECTION] Lights, discs, flames, force arrows of one aircraft

// The share of an object light's flare seen from the eye for a lamp
// shining along the object's nose: the cosine of the angle between the nose
// and the line from the light (object frame, prep_lites called) to the
// eye, 0 from abeam and behind.
float lite_ahead_toward_eye(const float* xyz);

void plane_lights(int p) {
  const flt_struct& f = flt[p];
  const veh_struct& v = veh[p];
  prep_lites((float)f.dob_x, (float)f.dob_y, (float)f.dob_z, f.phi, f.the, f.psi, 1);
  auto lite = [](const float* xyz, float r, float g, float b, float a, float size, int cell, float toward_eye = 0) {
    lgt_xyz[0] = xyz[0];
    lgt_xyz[1] = xyz[1];
    lgt_xyz[2] = xyz[2];
    util_point_lite_draw(lgt_xyz, r, g, b, a, size, 0, cell, 0, toward_eye);
  };
  // The landing and taxi lamps shine ahead: their flare fades with the
  // angle off the nose and is gone from abeam and behind (a chase view saw
  // a white disc at the left wing's root, cut by the wing's edges).
  auto lamp = [&](const float* xyz) {
    const float k = lite_ahead_toward_eye(xyz);
    if (k > 0.0f) lite(xyz, 1, 1, 1, k, 4, LITE_CELL_FLARE);
  };
  const float beacon = pulse(1.5f * (float)p);
  if (f.lan_lite && v.has_lanlite1) lamp(v.lanlite1_xyz);
  if (f.lan_lite && v.has_lanlite2) lamp(v.lanlite2_xyz);
  if (f.tax_lite && v.has_taxilite) lamp(v.taxilite_xyz);
  if (f.bea_lite && v.has_fuserb1) lite(v.fuserb1_xyz, 1, 0, 0, beacon, 2, LITE_CELL_GLOW);
  if (f.bea_lite && v.has_fuserb2) lite(v.fuserb2_xyz, 1, 0, 0, beacon, 2, LITE_CELL_GLOW);
  if (f.nav_lite && v.has_taillite) lite(v.taillite_xyz, 1, 1, 1, 1, 1.5f, LITE_CELL_GLOW);
  if (!v.has_navlites) return;

  int  rednav_use = 8, grnnav_use = 9, rotbc1_use = 18, rotbc2_use = 18;
  auto tip        = [p](int w, char axis) { return get_el_base_loc(p, w, (float)veh[p].wing[(size_t)w].els, axis); };
  auto here       = [p](int w) { return has_this_wing(p, w) != 0; };
  if (here(11) && here(9) && tip(11, 'X') > tip(9, 'X')) rednav_use = 10, grnnav_use = 11;
  if (here(13) && here(11) && tip(13, 'X') > tip(11, 'X')) rednav_use = 12, grnnav_use = 13;
  if (here(15) && here(13) && tip(15, 'X') > tip(13, 'X')) rednav_use = 14, grnnav_use = 15;
  if (here(19) && here(18) && tip(19, 'Y') > tip(18, 'Y')) rotbc1_use = rotbc2_use = 19;
  if (here(19) && here(18) && std::fabs(tip(19, 'Y') - tip(18, 'Y')) < 0.01f) rotbc1_use = 18, rotbc2_use = 19;

  for (int w = 8; w <= 19; ++w) {
    if (!here(w)) continue;
    float r = 0, g = 0, b = 0, a = 1, size = 0;
    int   cell = LITE_CELL_GLOW;
    bool  on   = false;
    if (w == rednav_use && f.nav_lite && !f.str_inflash) r = 1, g = 0, b = 0, a = 1, size = 1.5f, on = true;
    if (w == grnnav_use && f.nav_lite && !f.str_inflash) r = 0, g = 1, b = 0, a = 1, size = 1.5f, on = true;
    if ((w == rednav_use || w == grnnav_use) && f.str_lite && f.str_inflash)
      r = g = b = 1, a = 1, size = 4, cell = LITE_CELL_FLARE, on = true;
    if ((w == rotbc1_use || w == rotbc2_use) && f.bea_lite)
      r = 1, g = b = 0, a = f.bea_alpha, size = 2.5f, cell = LITE_CELL_GLOW, on = true;
    if (!on) continue;
    const float s = 1.01f * (float)veh[p].wing[(size_t)w].els;
    const float xyz[3] = {get_el_base_loc(p, w, s, 'X'), get_el_base_loc(p, w, s, 'Y'), get_el_base_loc(p, w, s, 'Z')};
    // The light sits 1 % of the span out from the tip, in the wing's plane,
    // level with the middle of the tip's section: seen from behind or ahead
    // and inboard, the tip's own surfaces (up to a chord nearer the eye, and
    // by perspective reaching past the light on the screen) lie between the
    // eye and the sprite's core and the depth test hides it. Its sprite is
    // drawn one tip chord nearer along the line of sight, over its own tip;
    // the fuselage and the other wing, farther off, still hide it.
    lite(xyz, r, g, b, a, size, cell, std::fabs(veh[p].wing[(size_t)w].Ctip));
  }
}

void engine_effects(int p) {
  const veh_struct& v = veh[p];
  const flt_struct& f = flt[p];
  if (p == 0 && stg.jato_on) {
    const float k = std::sqrt(std::fmax(v.jato_thrust, 0.0f));
    plot_flame(kSlotJato, p, -1, 0, v.jato_Y, v.jato_Z, v.jato_theta, 0, 0, 0.01f * k, 0.001f * k, 1);
  }
  const int n_thru = v.num_thrustpoints < VEH_ENGN ? v.num_thrustpoints : VEH_ENGN;
  for (int e = 0; e < n_thru; ++e) {
    const flt_engn_struct& fe = f.engn[(size_t)e];
    const veh_engn_struct& ve = v.engn[(size_t)e];
    if (has_this_thru(p, e, 6) && fe.tacrad_PROP > 15.0f) {
      glPushMatrix();
      glDisable(GL_CULL_FACE);
      glTranslatef(fe.XYZ[0], fe.XYZ[1], fe.XYZ[2]);
      glRotatef(fe.vert_disc_cyclic, 1, 0, 0);
      glRotatef(-fe.side_disc_cyclic, 0, 1, 0);
      glRotatef(fe.prop_ang_deg, 0, 0, 1);
      OGL_setstate(0, 1, 3, 7, 8, 11);
      // The user's own disc seen from the cockpit is half as strong.
      OGL_setcolorINDEX(0, (p == 0 && view_type() != 2) ? 0.5f : 1.0f);
      tman.bind_ref(kSlotPropDisc, 0, 0);
      const veh_wing_struct& bw = v.wing[(size_t)e];
      float                  sx = 0, sy = 0;
      for (int i = 0; i < bw.els && i < VEH_ELS; ++i) {
        sx += bw.element_len * std::cos(ve.bladesweep[i] * con.degtorad);
        sy += bw.element_len * std::sin(ve.bladesweep[i] * con.degtorad);
      }
      const float R  = std::sqrt(sx * sx + sy * sy);
      const float rc = R * std::cos(fe.cone_rad), zc = -R * std::sin(fe.cone_rad);
      glBegin(GL_TRIANGLE_FAN);
      glTexCoord2f(0.5f, 0.5f);
      glVertex3f(0, 0, 0);
      for (int k = 0; k <= 36; ++k) {
        const float s = tsin(10 * k), c = tcos(10 * k);
        glTexCoord2f(0.5f + 0.5f * s, 0.5f + 0.5f * c);
        glVertex3f(rc * s, rc * c, zc);
      }
      glEnd();
      glEnable(GL_CULL_FACE);
      glPopMatrix();
    }
    if (!(e < v.num_engines) || FAIL_is_failed(flt[p], kFailEngine0 + e) || !fe.burning_fuel) continue;
    const bool rocket = ENGN_is_rocket(ve.engn_type);
    if (!(fe.burner_rat > 0 || rocket)) continue;
    const float r = std::sqrt(std::fmax(rocket ? v.face_rocket : v.face_jet, 0.0f) / con.pi);
    const float len = rocket ? 30.0f * r * fe.thro_use : 15.0f * r * (0.5f + 0.5f * fe.burner_rat);
    const float brt = rocket ? std::sqrt(std::fmax(fe.thro_use, 0.0f))
                             : fe.burner_rat * (0.8f - 0.2f * (r_manual_lighting + g_manual_lighting + b_manual_lighting));
    int tex = 0;
    if (rocket) tex = kSlotRocket;
    if (ENGN_is_jet(ve.engn_type)) tex = v.max_mach_eff < 2.0f ? kSlotJetSlow : kSlotJetFast;
    if (ve.engn_type == ENGN_TIP_ROCKET) {
      // Whole flames n < num_blades, evenly spaced: a negative or NaN count
      // gives none (a plug-in may write one).
      const int nb = blade_count(ve.num_blades);
      for (int n = 0; n < nb; ++n) {
        float spin = (float)n * 360.0f / ve.num_blades + fe.prop_ang_deg;
        if (fe.tacrad_PROP > 15.0f) spin += (float)SYS_rand() * 360.0f / 32767.0f;
        plot_flame(tex, p, e, fe.XYZ[0], fe.XYZ[1], fe.XYZ[2], fe.vert_disc_cyclic, fe.side_disc_cyclic, spin, len, r,
                   brt);
      }
    } else {
      plot_flame(tex, p, e, fe.XYZ[0], fe.XYZ[1], fe.XYZ[2], fe.vert_disc_cyclic, fe.side_disc_cyclic, 0, len, r, brt);
    }
  }
}

void force_display() {
  const veh_struct& v = veh[0];
  const flt_struct& f = flt[0];
  OGL_setstate(0, 0, 3, 4, 8, 10);
  const int n_thru = v.num_thrustpoints < VEH_ENGN ? v.num_thrustpoints : VEH_ENGN;
  for (int e = 0; e < n_thru; ++e) {
    const flt_engn_struct& fe = f.engn[(size_t)e];
    const flt_wing_struct& fw = f.wing[(size_t)e];
    glPushMatrix();
    glTranslatef(fe.XYZ[0], fe.XYZ[1], fe.XYZ[2]);
    if (!has_this_thru(0, e, 6)) {
      plot_force(0, 0, 0, fw.force_XYZ[0][0][0], fw.force_XYZ[0][0][1], fw.force_XYZ[0][0][2], e, 0, 0);
    } else {
      glRotatef(fe.vert_disc_cyclic, 1, 0, 0);
      glRotatef(-fe.side_disc_cyclic, 0, 1, 0);
      const int els = v.wing[(size_t)e].els < VEH_ELS ? v.wing[(size_t)e].els : VEH_ELS;
      for (int pos = 0; pos < 4; ++pos) {
        // Blade positions 90 degrees apart; the element's flow runs along
        // the blade's turning direction, turned by del_dir into the disc.
        const int   a  = 90 * pos;
        const float sa = tsin(a), ca = tcos(a);
        for (int el = 0; el < els; ++el) {
          const float rr = get_el_base_loc(0, e, (float)el + 0.5f, 'X');
          const float x = rr * sa, y = rr * ca;
          const float vel = fw.v_el[el][pos], dd = fw.del_dir[el][pos] * con.degtorad;
          const float vx = vel * std::cos(dd) * ca, vy = -vel * std::cos(dd) * sa, vz = vel * std::sin(dd);
          plot_force(x, y, 0, 3 * vx, 3 * vy, 3 * vz, e, el, 1);
          const float* fx = fw.force_XYZ[pos][el];
          plot_force(x, y, 0, fx[0], fx[1], fx[2], e, el, 0);
        }
      }
    }
    glPopMatrix();
  }
  for (int w = 8; w < 40; ++w) {
    if (!has_this_wing(0, w)) continue;
    const int els = v.wing[(size_t)w].els < VEH_ELS ? v.wing[(size_t)w].els : VEH_ELS;
    for (int el = 0; el < els; ++el) {
      const float  s  = (float)el + 0.5f;
      const float* fx = f.wing[(size_t)w].force_XYZ[0][el];
      plot_force(get_el_base_loc(0, w, s, 'X'), get_el_base_loc(0, w, s, 'Y'), get_el_base_loc(0, w, s, 'Z'), fx[0],
                 fx[1], fx[2], w, el, 0);
    }
  }
}

void door_quads(const veh_door_struct& d, int is_door) {
  glBegin(GL_QUADS);
  plot_side(d.geo[0][0], d.out_s1, d.geo[0][3], d.out_t1, d.geo[3][3], d.out_s2, d.geo[3][0], d.out_t2, is_door);
  plot_side(d.geo[3][0], d.inn_s1, d.geo[3][3], d.inn_t1, d.geo[0][3], d.inn_s2, d.geo[0][0], d.inn_t2, is_door);
  glEnd();
}

}  // namespace

// [SECTION] Attachment angles

float att_psi(int p, int prt, int con) {
  const int w = prt + 8;
  if ((con == 7 || con == 8) && (w < 0 || w >= VEH_WING)) return 0;
  if (con == 7) return flt[p].wing[(size_t)w].rud1_def;
  if (con == 8) return flt[p].wing[(size_t)w].rud2_def;
  if (con >= 14 && con <= 23) return flt[p].gear[(size_t)(con - 14)].gear_psi;
  return 0;
}

float att_the(int p, int prt, int con) {
  const int w        = prt + 8;
  const bool wing_ok = w >= 0 && w < VEH_WING;
  const flt_wing_struct* fw = wing_ok ? &flt[p].wing[(size_t)w] : nullptr;
  switch (con) {
    case 1: return fw ? -fw->ail1_def : 0;
    case 2: return fw ? -fw->ail2_def : 0;
    case 3: return fw ? -fw->spo1_def : 0;
    case 4: return fw ? -fw->spo2_def : 0;
    case 5: return fw ? -fw->yawb_def : 0;
    case 6: return fw ? -fw->elv1_def : 0;
    case 9: return fw ? fw->fla1_def : 0;
    case 10: return fw ? fw->fla2_def : 0;
    case 11: return -flt[p].slat_rat * 120.0f;
    case 12: return -flt[p].sbrk_rat * veh[p].sbrk_up;
    case 13: return flt[p].stab_def;
    case 24: return fw ? -fw->elv2_def : 0;
    default: break;
  }
  if (con >= 14 && con <= 23) return flt[p].gear[(size_t)(con - 14)].gear_the;
  return 0;
}

float att_phi(int p, int con) {
  if (con >= 14 && con <= 23) return flt[p].gear[(size_t)(con - 14)].gear_phi;
  return 0;
}

// [SECTION] Parts

void bind_plane_texes(int p, int en, int t, int want_lite_tex) {
  (void)en;
  const int  tt  = t == 1 ? 1 : 0;
  const bool lit = want_lite_tex && add_env_avail &&
                   (tt == 0 ? veh[p].has_litemap_tex_1 != 0 : veh[p].has_litemap_tex_2 != 0);
  OGL_setstate(0, 1, 2, 7, 8, 10);
  OGL_setcolorINDEX(kColWhite, 1.0f);
  tman.bind_ref(tex_p_en(0, tt, p), 0, 0);
  if (lit) {
    OGL_setstate(0, 2, 2, 7, 8, 10);
    OGL_setcolorINDEX(kColWhite, 1.0f);
    // The night-lit image adds to the sun-lit paint.
    tman.bind_ref(tex_p_en(1, tt, p), 1, GL_ADD);
  }
}

void plot_plane_part(int p, int en, int want_lite_tex) {
  bind_plane_texes(p, en, veh[p].part[(size_t)en].part_tex, want_lite_tex);
  glPushMatrix();
  if (en < 8)
    plot_blades(p, en);
  else if (en < 56)
    plot_wing(p, en);
  else if (en < 85)
    plot_body(p, en);
  else
    plot_gear(p, en, want_lite_tex);
  glPopMatrix();
}

// [SECTION] Primitives

void plot_flame(int tex, int p, int en, float x, float y, float z, float vert, float side, float proprot, float len,
                float rad, float brt) {
  tman.bind_ref(tex, 0, 0);
  OGL_setstate(0, 1, 3, 7, 8, 11);
  OGL_setcolorINDEX(kColWhite, 1.0f);
  const float a = fltlim(brt * (0.8f + 0.4f * (float)SYS_rand() / 32767.0f), 0, 1) * ren.current_alpha;
  if (ren.night_vision_on)
    glColor4f(0, 1, 0, a);
  else
    glColor4f(1, 1, 1, a);
  glDisable(GL_CULL_FACE);
  glPushMatrix();
  glTranslatef(x, y, z);
  glRotatef(-vert, -1, 0, 0);
  glRotatef(-side, 0, 1, 0);
  if (en >= 0 && en < VEH_ENGN && veh[p].engn[(size_t)en].engn_type == ENGN_TIP_ROCKET) {
    const veh_engn_struct& ve = veh[p].engn[(size_t)en];
    const flt_engn_struct& fe = flt[p].engn[(size_t)en];
    glRotatef(proprot, 0, 0, 1);
    glRotatef(fe.cone_rad * con.radtodeg, 0, 1, 0);
    glRotatef(ve.prop_dir * (fe.pitch_deg_use - 90.0f), 1, 0, 0);
    glTranslatef(get_el_base_loc(p, en, (float)veh[p].wing[(size_t)en].els, 'X'), 0, 0);
  }
  glBegin(GL_QUAD_STRIP);
  for (int d = 0; d <= 360; d += 30) {
    const float t = d <= 180 ? (float)d / 180.0f : 2.0f - (float)d / 180.0f;
    glTexCoord2f(0.1f, t);
    glVertex3f(rad * tsin(d), rad * tcos(d), 0);
    glTexCoord2f(0, t);
    glVertex3f(0, 0, 0);
  }
  glEnd();
  glBegin(GL_QUAD_STRIP);
  for (int d = 0; d <= 360; d += 30) {
    const float t = d <= 180 ? (float)d / 180.0f : 2.0f - (float)d / 180.0f;
    glTexCoord2f(0.1f, t);
    glVertex3f(rad * tsin(d), rad * tcos(d), 0);
    glTexCoord2f(1, t);
    glVertex3f(0.4f * rad * tsin(d), 0.4f * rad * tcos(d), len * (0.98f + 0.04f * (float)SYS_rand() / 32767.0f));
  }
  glEnd();
  glPopMatrix();
  glEnable(GL_CULL_FACE);
}

void plot_sbrk(int p, int en, int s, float fr_1, int dir, float ang) {
  const veh_part_struct& b = veh[p].part[(size_t)en];
  const veh_wing_struct& w = veh[p].wing[(size_t)en];
  if (s < 0 || s + 1 >= b.s_dim || !(fr_1 >= 0.0f) || fr_1 > 12.0f) return;
  int         r_1   = (int)fr_1;
  const float rat_2 = fr_1 - (float)r_1, rat_1 = 1.0f - rat_2;
  // Index 11 and its neighbour 12 wrap to the leading edge, point 0 (13).
  auto pt = [](int r) { return r >= 13 ? r - 13 : (r < 0 ? r + 13 : r); };
  const int h0 = pt(r_1 == 11 ? 0 : r_1), h1 = pt((r_1 == 11 ? 0 : r_1) + 1);
  float     H[3], A[3];
  for (int k = 0; k < 3; ++k) {
    H[k] = rat_1 * b.geo_xyz[s][h0][k] + rat_2 * b.geo_xyz[s][h1][k];
    A[k] = rat_2 * (b.geo_xyz[s + 1][h1][k] - b.geo_xyz[s][h1][k]) + rat_1 * (b.geo_xyz[s + 1][h0][k] - b.geo_xyz[s][h0][k]);
  }
  // The axis only gives the turn's direction; a wing without length keeps
  // it undivided.
  const float el_len = w.els > 0 ? w.semilen_SEG / (float)w.els : 0.0f;
  if (el_len != 0.0f && std::isfinite(el_len))
    for (float& c : A) c /= el_len;
  glPushMatrix();
  glTranslatef(H[0], H[1], H[2]);
  glRotatef(ang * w.lat_sign, A[0], A[1], A[2]);
  glTranslatef(-H[0], -H[1], -H[2]);
  if (r_1 == 0) r_1 = 11;
  glBegin(GL_TRIANGLE_STRIP);
  for (int i = 0; i < 3; ++i) {
    const int r     = r_1 + i * dir;
    const int r_use = i == 2 ? r_1 : r;
    const int rn    = pt(r);
    glNormal3fv(b.nrm_xyz[s][rn]);
    for (int k = 1; k >= 0; --k) {
      const int ss = s + k;
      if (r_use == r_1) {
        const int a0 = pt(r_1), a1 = pt(r_1 + dir);
        float     st[2], g[3];
        for (int c = 0; c < 2; ++c) st[c] = rat_1 * b.st[ss][a0][c] + rat_2 * b.st[ss][a1][c];
        for (int c = 0; c < 3; ++c) g[c] = rat_1 * b.geo_xyz[ss][a0][c] + rat_2 * b.geo_xyz[ss][a1][c];
        st_both(st[0], st[1]);
        glVertex3fv(g);
      } else {
        const int ru = pt(r_use);
        st_both(b.st[ss][ru][0], b.st[ss][ru][1]);
        glVertex3fv(b.geo_xyz[ss][ru]);
      }
    }
  }
  glEnd();
  glPopMatrix();
}

void plot_side(const float* xyz1, float s1, const float* xyz2, float t1, const float* xyz3, float s2,
               const float* xyz4, float t2, int is_door) {
  const float a[3] = {xyz3[0] - xyz2[0], xyz3[1] - xyz2[1], xyz3[2] - xyz2[2]};
  const float c[3] = {xyz2[0] - xyz1[0], xyz2[1] - xyz1[1], xyz2[2] - xyz1[2]};
  float       n[3] = {a[1] * c[2] - a[2] * c[1], a[2] * c[0] - a[0] * c[2], a[0] * c[1] - a[1] * c[0]};
  const float l    = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (l > 0 && std::isfinite(l)) {
    n[0] /= l, n[1] /= l, n[2] /= l;
  } else {
    n[0] = 0, n[1] = 1, n[2] = 0;
  }
  glNormal3fv(n);
  const float* pts[4] = {xyz1, xyz2, xyz3, xyz4};
  float        x_min = xyz1[0], x_max = xyz1[0], y_min = xyz1[1], y_max = xyz1[1];
  for (const float* q : pts) {
    x_min = std::fmin(x_min, q[0]), x_max = std::fmax(x_max, q[0]);
    y_min = std::fmin(y_min, q[1]), y_max = std::fmax(y_max, q[1]);
  }
  const float xr = x_max - x_min, yr = y_max - y_min;
  for (const float* q : pts) {
    // A side flat in one axis takes the middle of the image that way.
    const float fx = xr > 0 ? (q[0] - x_min) / xr : 0.5f;
    const float fy = yr > 0 ? (q[1] - y_min) / yr : 0.5f;
    if (is_door)
      glTexCoord2f(s1 + (s2 - s1) * fx, t1 + (t2 - t1) * fy);
    else
      glTexCoord2f(s1 + (s2 - s1) * (1 - fy), t1 + (t2 - t1) * fx);
    glVertex3fv(q);
  }
}

void plot_tire(int p, int en, float xc, float yc, float zc) {
  const veh_struct&      v  = veh[p];
  const veh_gear_struct& g  = v.gear[(size_t)en];
  const float            xh = g.tire_swidth, xt = 0.7f * xh, rt = g.tire_radius, rh = 0.6f * rt;
  const int              step = (int)del;
  glPushMatrix();
  glTranslatef(xc, yc, zc);
  glRotatef(flt[p].gear[(size_t)en].tire_rot_deg, -1, 0, 0);
  const float hs1 = v.wheel_tire_s1[0], hs2 = v.wheel_tire_s2[0], ht1 = v.wheel_tire_t1[0], ht2 = v.wheel_tire_t2[0];
  for (int side = -1; side <= 1; side += 2) {
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f((float)side, 0, 0);
    st_both(0.5f * (hs1 + hs2), 0.5f * (ht1 + ht2));
    glVertex3f((float)side * xh, 0, 0);
    for (int i = 0; i <= 360; i += step) {
      const int   a = side < 0 ? 360 - i : i;
      const float s = tsin(a), c = tcos(a);
      if (rh > 0)
        st_both(hs1 + (hs2 - hs1) * (1 - s) / 2, ht1 + (ht2 - ht1) * (1 + c) / 2);
      else
        st_both(0.5f * (hs1 + hs2), 0.5f * (ht1 + ht2));
      glVertex3f((float)side * xh, rh * c, -rh * s);
    }
    glEnd();
  }
  const float ts1 = v.wheel_tire_s1[1], ts2 = v.wheel_tire_s2[1], tt1 = v.wheel_tire_t1[1], tt2 = v.wheel_tire_t2[1];
  struct Band {
    float x1, x2, r1, r2, nx, nr;
  };
  const Band bands[3] = {{-xh, -xt, rh, rt, -0.9f, 0.2f}, {-xt, xt, rt, rt, 0, 1}, {xt, xh, rt, rh, 0.9f, 0.2f}};
  for (const Band& bd : bands) {
    glBegin(GL_QUAD_STRIP);
    for (int a = 360; a >= 0; a -= step) {
      const float s = tsin(a), c = tcos(a);
      const float ss = ts1 + (ts2 - ts1) * (float)a / 360.0f;
      glNormal3f(bd.nx, bd.nr * c, -bd.nr * s);
      glTexCoord2f(ss, xh > 0 ? tt1 + (tt2 - tt1) * (bd.x1 + xh) / (2 * xh) : 0.5f * (tt1 + tt2));
      glVertex3f(bd.x1, bd.r1 * c, -bd.r1 * s);
      glTexCoord2f(ss, xh > 0 ? tt1 + (tt2 - tt1) * (bd.x2 + xh) / (2 * xh) : 0.5f * (tt1 + tt2));
      glVertex3f(bd.x2, bd.r2 * c, -bd.r2 * s);
    }
    glEnd();
  }
  glPopMatrix();
}

void plot_force(float x, float y, float z, float fx, float fy, float fz, int en, int el, char is_velocity) {
  const float vs = scn.vis_scale;
  if (en < 8) {
    if (is_velocity) {
      OGL_setcolorINDEX(50, 1);
      glPointSize(3);
      glBegin(GL_POINTS);
      glVertex3f(x, y, z);
      glEnd();
      glPointSize(1);
    }
    OGL_setcolorINDEX(is_velocity ? 50 : 45, 1);
    glBegin(GL_LINES);
    OGL_3dline(x, y, z, x + fx * vs, y + fy * vs, z + fz * vs);
    glEnd();
    return;
  }
  if (en >= VEH_WING || el < 0 || el >= VEH_ELS) return;
  const float area = veh[0].wing[(size_t)en].el_s[el];
  // An element without area has no arrow (its force per area is undefined).
  if (!(area != 0.0f)) return;
  const float k = vs * veh[0].total_S / area * 0.05f;
  if (!std::isfinite(k)) return;
  glPushMatrix();
  glTranslatef(x, y, z);
  glRotatef(flt[0].wing[(size_t)en].alpha_el[el][0], -1, 0, 0);
  glBegin(GL_LINES);
  OGL_setcolorINDEX(45, 1);
  OGL_3dline(0, 0, 0, 0, fy * k, 0);
  OGL_setcolorINDEX(52, 1);
  OGL_3dline(0, fy * k, 0, 0, fy * k, fz * k);
  OGL_setcolorINDEX(59, 1);
  OGL_3dline(0, fy * k, 0, fx * k, fy * k, 0);
  glEnd();
  glPopMatrix();
}

// [SECTION] Point lights

namespace {
constexpr float reg_st[4][2]  = {{0, 0}, {0, 0.5f}, {0.25f, 0.5f}, {0.25f, 0}};
constexpr float str_st[4][2]  = {{0.25f, 0.5f}, {0.25f, 1}, {0.5f, 1}, {0.5f, 0.5f}};
constexpr float sha_geo[4][3] = {{-2, -1, 2}, {-2, -1, -2}, {2, -1, -2}, {2, -1, 2}};
constexpr float sha_st[4][2]  = {{0.25f, 0}, {0.25f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}};
// Within this squared distance (about 387 m) a light may show its pool.
constexpr float kPoolDist2 = 150000.0f;
}  // namespace

namespace {
// The lit object's attitude as the aircraft pass turns it (heading, pitch,
// roll): its frame's axes in the world, for the lights' lines of sight.
struct LiteFrame {
  float sp = 0, cp = 1, st = 0, ct = 1, sr = 0, cr = 1;
};
LiteFrame lite_frame;

// A point of the lit object's frame in world axes (glRotatef(-psi, y),
// glRotatef(the, x), glRotatef(-phi, z) applied to it).
void lite_to_world(const float* a, float* w) {
  const LiteFrame& f = lite_frame;
  const float      x1 = a[0] * f.cr + a[1] * f.sr, y1 = -a[0] * f.sr + a[1] * f.cr, z1 = a[2];
  const float      y2 = y1 * f.ct - z1 * f.st, z2 = y1 * f.st + z1 * f.ct;
  w[0] = x1 * f.cp - z2 * f.sp, w[1] = y2, w[2] = x1 * f.sp + z2 * f.cp;
}

float lite_ahead_toward_eye(const float* xyz) {
  constexpr float ahead[3] = {0.0f, 0.0f, -1.0f};  // the object's nose: -z
  float w[3], a[3];
  lite_to_world(xyz, w);
  lite_to_world(ahead, a);
  // From the light to the eye (the eye sits at -(x, y, z)_matrix from the object).
  const float ex = -(ren.x_matrix + w[0]), ey = -(ren.y_matrix + w[1]), ez = -(ren.z_matrix + w[2]);
  const float d  = std::sqrt(ex * ex + ey * ey + ez * ez);
  if (!(d > 0.0f)) return 1.0f;
  return std::fmax(0.0f, (a[0] * ex + a[1] * ey + a[2] * ez) / d);
}
}  // namespace

void prep_lites(float x, float y, float z, float phi, float the, float psi, int textured) {
  obj_lites_begin(textured);
  if (textured) obj_lites_place(x, y, z, psi, the, phi);
  lite_frame = {std::sin(psi * con.degtorad), std::cos(psi * con.degtorad), std::sin(the * con.degtorad),
                std::cos(the * con.degtorad), std::sin(phi * con.degtorad), std::cos(phi * con.degtorad)};
}

void util_point_lite_draw(const float* xyz, float r, float g, float b, float a, float size, int seed, int cell,
                          int pool, float toward_eye) {
  OGL_setcolorRGBA(r, g, b, a * flt_seedrand(0.5f, 1.0f, seed), 1);
  if (!ren.tex_lites) {
    if (size != ren.size_prv) {
      ren.size_prv = size;
      glEnd();
      glPointSize(size);
      glBegin(GL_POINTS);
    }
    glVertex3fv(xyz);
    return;
  }
  // The light from the eye, in world axes.
  float w[3];
  lite_to_world(xyz, w);
  const float dx = ren.x_matrix + w[0], dy = ren.y_matrix + w[1], dz = ren.z_matrix + w[2];
  const float d2 = dx * dx + dy * dy + dz * dz;
  const float h  = size * ren.size_mult * xpow(d2, 0.3f);
  // Drawn 'toward_eye' nearer along the line of sight (at most half the way),
  // shrunk to cover the same pixels.
  const float d    = std::sqrt(d2);
  const float pull = d > 0.0f ? std::fmin(std::fmax(toward_eye, 0.0f), 0.5f * d) : 0.0f;
  const float keep = d > 0.0f ? (d - pull) / d : 1.0f;
  glPushMatrix();
  glTranslatef(xyz[0], xyz[1], xyz[2]);
  if (ren.matrix_is_tilted) {
    glRotatef(ren.phi_matrix, 0, 0, 1);
    glRotatef(-ren.the_matrix, 1, 0, 0);
    glRotatef(ren.psi_matrix, 0, 1, 0);
  }
  if (pool && d2 < kPoolDist2) {
    // Seen through what stands in front of it: a splash on the ground.
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
      glTexCoord2fv(sha_st[i]);
      glVertex3fv(sha_geo[i]);
    }
    glEnd();
    glEnable(GL_DEPTH_TEST);
  }
  // In world axes here: towards the eye.
  if (pull > 0.0f) glTranslatef(-dx * pull / d, -dy * pull / d, -dz * pull / d);
  glRotatef(-ren.final_psi, 0, 1, 0);
  glRotatef(ren.final_the, 1, 0, 0);
  const float(*c)[2] = cell == LITE_CELL_FLARE ? str_st : reg_st;
  const float hk      = h * keep;
  const float q[4][2] = {{-hk, -hk}, {-hk, hk}, {hk, hk}, {hk, -hk}};
  glBegin(GL_QUADS);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2fv(c[i]);
    glVertex3f(q[i][0], q[i][1], 0);
  }
  glEnd();
  glPopMatrix();
}

void util_point_lite_end() {
  if (ren.tex_lites) return;
  glEnd();
  glPointSize(1);
}

// [SECTION] One aircraft

void plot_plane_3D(int p, int ren_type) {
  if (ren.view_type_act == 1542) return;
  if (p < 0 || p >= VEH_SLOTS) return;
  const flt_struct& f             = flt[p];
  const veh_struct& v             = veh[p];
  const int         want_lite_tex = skyc.plane_lites_on_priv;
  const float       light_sum     = r_manual_lighting + g_manual_lighting + b_manual_lighting;

  if (ren_type == 1 || ren_type == 2) {
    const float y_shadow = return_terrain_y((float)f.dob_x, (float)f.dob_z, p);
    OGL_setstate(0, 1, 3, 7, 8, 11);
    tman.bind_ref(kSlotShadow0 + p, 0, 0);
    // The shadow fades out as the scene darkens.
    OGL_setcolorINDEX(kColBlack, fltlim(0.2f * light_sum, 0.0f, 0.75f));
    OGL_poly_offset(3);
    glPushMatrix();
    if (ren_type == 2) {
      glRotatef(f.phi, 0, 0, 1);
      glRotatef(-f.the, 1, 0, 0);
      glRotatef(f.psi, 0, 1, 0);
      // Back to the world and out to the aircraft again in one step: only
      // the height changes, and no large coordinate enters the matrix.
      glTranslated(0, (double)y_shadow - f.dob_y, 0);
    } else {
      glTranslated(f.dob_x, y_shadow, f.dob_z);
    }
    glRotatef(-f.psi, 0, 1, 0);
    const float a = v.size_x * std::fabs(f.cos_phi), b = v.size_z * std::fabs(f.cos_the);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-a, 0, b);
    glTexCoord2f(0, 1);
    glVertex3f(-a, 0, -b);
    glTexCoord2f(1, 1);
    glVertex3f(a, 0, -b);
    glTexCoord2f(1, 0);
    glVertex3f(a, 0, b);
    glEnd();
    glPopMatrix();
    OGL_poly_offset(0);
  }

  if (ren_type != 2) {
    glPushMatrix();
    glTranslated(f.dob_x, f.dob_y, f.dob_z);
    glRotatef(-f.psi, 0, 1, 0);
    glRotatef(f.the, 1, 0, 0);
    glRotatef(-f.phi, 0, 0, 1);
    if (p == 0 && plot_OBJ7_cock())
      plot_obj(cockpit_M(), 0, v.cockpit_xyz[0], v.cockpit_xyz[1], v.cockpit_xyz[2], 0, 0, 0,
               skyc.cockpit_lites_on_priv, 1);
  }

  if (ren_type == 1 || ren_type == 2) {
    if (v.is_glossy) OGL_setspec(0.5f * light_sum);
    for (int i = 8; i <= 84; ++i)
      if (i < 56 ? has_this_wing(p, i) : has_this_body(p, i)) plot_plane_part(p, i, want_lite_tex);
    for (int i = 85; i <= 94; ++i)
      if (v.gear[(size_t)(i - 85)].gear_type != 0) plot_plane_part(p, i, want_lite_tex);
    for (int i = 0; i < 8; ++i)
      if (has_this_thru(p, i, 6)) plot_plane_part(p, i, want_lite_tex);

    OGL_setstate(0, 1, 2, 7, 8, 10);
    OGL_setcolorINDEX(kColWhite, 1.0f);
    bind_plane_texes(p, 0, 0, want_lite_tex);
    // The user's doors are gone once the gear was out beyond its speed.
    if (!(p == 0 && stg.over_vle))
      for (const veh_door_struct& d : v.door) {
        if (d.type == 0) continue;
        glPushMatrix();
        glTranslatef(d.xyz[0], d.xyz[1], d.xyz[2]);
        glRotatef(-d.axi_rot, 0, 1, 0);
        glRotatef(d.ang_now, 1, 0, 0);
        door_quads(d, 1);
        glPopMatrix();
      }
    for (const veh_door_struct& d : v.sbrk) {
      if (d.type == 0) continue;
      glPushMatrix();
      glTranslatef(d.xyz[0], d.xyz[1], d.xyz[2]);
      glRotatef(-90, 1, 0, 0);
      glRotatef(d.axi_rot, 0, 1, 0);
      glRotatef(-d.ang_now, 1, 0, 0);
      door_quads(d, 0);
      glPopMatrix();
    }
    if (v.is_glossy) OGL_setspec(0);
  }

  if (!(p == 0 && tot_volt_avail(0) <= 0.1f)) plane_lights(p);

  if (ren_type == 1 || ren_type == 2) engine_effects(p);

  if (p == 0 && scn.vis_math_level > 0) force_display();

  if (ren_type != 2) glPopMatrix();
  // Whatever a pass changed, the caller finds the usual winding and culling.
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
}
