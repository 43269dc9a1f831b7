// pln_plot_2d.cpp -- an aircraft with its weapons drawn inside a rectangle
// of the 2-D interface: a small orthographic view of its own, the gear down
// and the tyres unloaded, then the interface's projection again.
// Runs: main thread, while a settings screen is drawn.
// Reads: veh[p], flt[p] attitude, zoom.Preq_zoom, mnw (scale, window).
// Writes: flt[p] dob_x, dob_y, dob_z, the propeller and tyre angles
// (wrapped), the moving parts through update_def_angles; the gear's
// deployment and tyre deflection only while drawing.

#include "models/pln_plot.h"

#include <algorithm>
#include <cmath>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_veh.h"
#include "flightmodel/FLTUTIL.h"
#include "models/pln_movecons.h"
#include "render/zoom.h"
#include "shell/HL_GRAPH.h"

void plot_plane_2D(float x1, float y1, float x2, float y2, int p) {
  if (p < 0 || p >= VEH_SLOTS) return;
  flt_struct& f = flt[p];
  veh_struct& v = veh[p];
  if (!(x2 > x1) || !(y2 > y1)) return;  // no rectangle, nothing to show
  // Nothing to draw before the aircraft's first clear sized its parts.
  if (f.engn.size() < FLT_ENGN_COUNT || f.wing.size() < FLT_WING_COUNT || v.engn.size() < VEH_ENGN ||
      v.wing.size() < VEH_WING || v.part.size() < VEH_PART)
    return;

  // The picture stands still: the angles only wrapped, not advanced.
  for (auto& e : f.engn) e.prop_ang_deg = fltwrap(e.prop_ang_deg, 0.0f, 360.0f);
  for (auto& g : f.gear) g.tire_rot_deg = fltwrap(g.tire_rot_deg, 0.0f, 360.0f);
  for (auto& e : f.engn) if (e.prop_ang_deg >= 360.0f) e.prop_ang_deg -= 360.0f;
  for (auto& g : f.gear) if (g.tire_rot_deg >= 360.0f) g.tire_rot_deg -= 360.0f;

  // Gear down, tyres unloaded, for the picture only: a live aircraft keeps
  // its own gear (opened in flight with the gear up, it stays up).
  float dep_rat[VEH_GEAR], tire_def[VEH_GEAR];
  const int n_gear = (int)std::min({v.gear.size(), f.gear.size(), (size_t)VEH_GEAR});
  for (int g = 0; g < n_gear; ++g) {
    dep_rat[g]                 = v.gear[g].dep_rat;
    tire_def[g]                = f.gear[g].tire_vrt_def_veh;
    v.gear[g].dep_rat          = 1.0f;
    f.gear[g].tire_vrt_def_veh = 0.0f;
  }
  update_def_angles(p);

  // An orthographic box 2h wide, 2h in front of the eye, as tall as the
  // rectangle's proportions allow: the aircraft is never stretched.
  const float h      = v.size_tot / zoom.Preq_zoom;
  const float aspect = (y2 - y1) / (x2 - x1);
  f.dob_z            = -2.0 * h;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-h, h, -h * aspect, h * aspect, -4.0 * h, 4.0 * h);
  const float s = mnw.xy_scale_now;
  glViewport((GLint)(x1 * s + mnw.win_x), (GLint)(y1 * s + mnw.win_y), (GLsizei)((x2 - x1) * s),
             (GLsizei)((y2 - y1) * s));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);

  // A light from the viewer's side; fog far beyond the aircraft.
  const float amb[4] = {0.3f, 0.3f, 0.3f, 1.0f}, dif[4] = {0.4f, 0.4f, 0.4f, 1.0f}, pos[4] = {0.0f, 0.0f, 1.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, amb);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, dif);
  glLightfv(GL_LIGHT0, GL_POSITION, pos);
  const float fog[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glFogfv(GL_FOG_COLOR, fog);
  glFogf(GL_FOG_START, 10.0f);
  glFogf(GL_FOG_END, 100000.0f);

  OGL_scissors(x1, y1, x2 - x1, y2 - y1);

  // A caller's position far off is pulled into the box's reach.
  const double reach = v.size_tot - f.dob_z;  // size_tot + 2h
  f.dob_x            = std::clamp(f.dob_x, -reach, reach);
  f.dob_y            = std::clamp(f.dob_y, -reach, reach);

  // Turn about the centre of gravity: its offset (0, -cgY, -cgZ) through
  // the model's rotation (roll about z by -phi, pitch about x by the,
  // heading about y by -psi), so the centre of gravity stays at dob.
  glPushMatrix();
  float cx = 0.0f, cy = -v.cgY, cz = -v.cgZ;
  {
    const float x = cx * f.cos_phi + cy * f.sin_phi, y = -cx * f.sin_phi + cy * f.cos_phi;
    cx = x, cy = y;
  }
  {
    const float y = cy * f.cos_the - cz * f.sin_the, z = cy * f.sin_the + cz * f.cos_the;
    cy = y, cz = z;
  }
  {
    const float x = cx * f.cos_psi - cz * f.sin_psi, z = cx * f.sin_psi + cz * f.cos_psi;
    cx = x, cz = z;
  }
  glTranslatef(cx, cy, cz);
  plot_plane_3D(p, 1);
  const int n_wpn = (int)std::min(v.wpn.size(), (size_t)VEH_WATT);
  for (int w = 0; w < n_wpn; ++w) {
    if (v.wpn[w].type == 0) continue;
    attach_weapon(p, w);
    plot_weapon(p, w);
  }
  glPopMatrix();
  OGL_scissors_end();
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);

  for (int g = 0; g < n_gear; ++g) {
    v.gear[g].dep_rat          = dep_rat[g];
    f.gear[g].tire_vrt_def_veh = tire_def[g];
  }
}
