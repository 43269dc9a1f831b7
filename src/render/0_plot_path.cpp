// 0_plot_path.cpp -- the recorded flight path in the 3-D scene: a line
// through the recorder's ring, with drop lines or a curtain to sea level and
// square tubes around the stretches inside the loaded recording's events.
// Runs: main thread; from the scene pass while ren.show_path is set, and
// from the map window's views whatever it holds.
// Reads: pat (snap ring, cntr_record, evnt), ren (show_path, final_psi),
// mnw.top_win, the palette (74, 75).  Writes: pat.xyz, pat.psi, pat.the
// (working arrays nothing else reads).

#include <cmath>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "render/0_plot_utils.h"
#include "render/hl_least_render.h"
#include "shell/HL_GRAPH.h"

namespace {

constexpr int   kPathGrey    = 74;    // black by day, grey at night (the sky update sets it)
constexpr int   kPathRed     = 75;    // pure red
constexpr float kPathAlpha   = 0.5f;
constexpr float kDropSpacing = 1.0f;  // s of recorded time between drop lines
constexpr float kTubeHalf    = 5.0f;  // m: the event tube is 10 m square

bool in_use(int i) { return pat.snap[i].byt_dat[SNAP_BYT_VALID] != 0; }
int  next_of(int i) { return i + 1 < PAT_SNAPS ? i + 1 : 0; }

// Where a walk in recording order starts: the first empty slot from the one
// after the newest entry on. The recorder always leaves the slot after its
// newest empty, so that is the start and the oldest entry follows it; an
// unwrapped ring is then walked in storage order. A ring with no empty slot
// (a loaded file may fill all of it) is walked from 0.
int walk_start() {
  const int newest = pat.cntr_record;
  int       s      = newest >= 0 && newest < PAT_SNAPS ? next_of(newest) : 0;
  for (int n = 0; n < PAT_SNAPS; n++, s = next_of(s))
    if (!in_use(s)) return s;
  return 0;
}

void path_color(int index, float alpha, float rgba[4]) {
  if (OGL_colorINDEX_rgba(index, alpha, rgba) == 3) rgba[3] = 1.0f;
}

// The curtain is most visible edge-on: alpha v^2 with v from 0.8 edge-on to
// 0.1 face-on (0.64 .. 0.01); a heading that is no number gives the faintest.
float curtain_alpha(float seg_psi) {
  float a = std::fabs(wrap180(ren.final_psi - seg_psi));
  if (a > 90.0f) a = 180.0f - a;
  float v = 0.8f - 0.7f * a / 90.0f;
  v       = v < 0.8f ? (v > 0.1f ? v : 0.1f) : 0.8f;
  return v * v;
}

// Both ends of segment k within one event, bounds included.
bool in_event(int k, int k1) {
  const float t0 = pat.snap[k].lcl_tot_time[1], t1 = pat.snap[k1].lcl_tot_time[1];
  for (const evnt_struct& e : pat.evnt)
    if (t0 >= e.time1 && t0 <= e.time2 && t1 >= e.time1 && t1 <= e.time2) return true;
  return false;
}

// One tube segment: five corners of the square section at k, then at k1.
void path_tube(int k, int k1) {
  float corner[2][5][3];
  const int   at[2]    = {k, k1};
  const float ab[5][2] = {{-kTubeHalf, -kTubeHalf}, {-kTubeHalf, kTubeHalf}, {kTubeHalf, kTubeHalf},
                          {kTubeHalf, -kTubeHalf},  {-kTubeHalf, -kTubeHalf}};
  for (int e = 0; e < 2; e++) {
    const int   m   = at[e];
    const float psi = pat.psi[m] * con.degtorad, the = pat.the[m] * con.degtorad;
    const float sp = std::sin(psi), cp = std::cos(psi), st = std::sin(the), ct = std::cos(the);
    const float r[3] = {cp, 0.0f, sp};                 // level, to the path's right
    const float u[3] = {-st * sp, ct, st * cp};        // the path's up
    for (int c = 0; c < 5; c++)
      for (int x = 0; x < 3; x++) corner[e][c][x] = pat.xyz[m][0][x] + ab[c][0] * r[x] + ab[c][1] * u[x];
  }
  glBegin(GL_QUAD_STRIP);
  for (int c = 0; c < 5; c++) {
    glVertex3fv(corner[0][c]);
    glVertex3fv(corner[1][c]);
  }
  glEnd();
}

}  // namespace

void plot_flight_path_3d() {
  LEAST_trace("plot_flight_path_3d");  // the frame's order tests hear the path drawn
  // 1. The parts by the display code; a screen shows line and curtain.
  const int  code      = ren.show_path;
  const bool on_screen = mnw.top_win != 0;
  bool       line      = code == 1 || code == 5 || code == 2 || code == 6 || code == 3 || code == 7;
  bool       drops     = code == 2 || code == 6;
  bool       curtain   = code == 3 || code == 7;
  bool       tubes     = !pat.evnt.empty();
  if (on_screen) line = curtain = true, drops = tubes = false;
  if (!line && !drops && !curtain) return;

  // 2. Positions in this region's frame, and their feet at sea level.
  const bool feet = drops || curtain;
  for (int i = 0; i < PAT_SNAPS; i++) {
    if (!in_use(i)) continue;
    // The ring's records are packed to 4 bytes: their doubles are read as
    // members, never through a double pointer.
    const snap_struct& sn = pat.snap[i];
    const double       lat = sn.lat_lon_ele[0], lon = sn.lat_lon_ele[1];
    double             x, y, z;
    xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, sn.lat_lon_ele[2]);
    pat.xyz[i][0][0] = (float)x, pat.xyz[i][0][1] = (float)y, pat.xyz[i][0][2] = (float)z;
    if (!feet) continue;
    xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, 0.0);
    pat.xyz[i][1][0] = (float)x, pat.xyz[i][1][1] = (float)y, pat.xyz[i][1][2] = (float)z;
  }

  // 3. Each segment's heading (0 along -z, 90 along +x) and climb angle.
  if (curtain || tubes) {
    for (int i = 0; i < PAT_SNAPS; i++) {
      const int j = next_of(i);
      if (!in_use(i) || !in_use(j)) continue;
      const float dx = pat.xyz[j][0][0] - pat.xyz[i][0][0], dy = pat.xyz[j][0][1] - pat.xyz[i][0][1];
      const float dz = pat.xyz[j][0][2] - pat.xyz[i][0][2];
      pat.psi[i]     = std::atan2(dx, -dz) * con.radtodeg;
      pat.the[i]     = std::atan2(dy, std::sqrt(dx * dx + dz * dz)) * con.radtodeg;
    }
  }

  // 4. Translucent, unlit, depth-tested without writing; fog only in flight.
  OGL_setstate(on_screen ? 1 : 0, 0, 3, 5, 8, 11);
  glShadeModel(GL_FLAT);

  // The ring is walked in recording order from its oldest entry, so a ring
  // that has gone round stays one line and its drop lines keep their spacing.
  const int start = walk_start();

  // 5. The line: every third vertex red; under flat shading a segment takes
  // its later vertex's colour, so every third segment shows red.
  float grey[4], red[4];
  path_color(kPathGrey, kPathAlpha, grey);
  path_color(kPathRed, kPathAlpha, red);
  if (line) {
    bool open = false;
    for (int n = 0, i = start; n < PAT_SNAPS; n++, i = next_of(i)) {
      if (!in_use(i)) continue;
      if (!open) glBegin(GL_LINE_STRIP), open = true;
      glColor4fv(i % 3 == 0 ? red : grey);
      glVertex3fv(pat.xyz[i][0]);
      if (!in_use(next_of(i))) glEnd(), open = false;
    }
    if (open) glEnd();
  }
  glLineWidth(1);
  glShadeModel(GL_SMOOTH);
  glDisable(GL_CULL_FACE);

  // 6. Drop lines at least a second of recorded time apart.
  if (drops) {
    glColor4fv(grey);
    glBegin(GL_LINES);
    float next_t = 0.0f;
    for (int n = 0, i = start; n < PAT_SNAPS; n++, i = next_of(i)) {
      if (!in_use(i) || !(pat.snap[i].lcl_tot_time[1] > next_t)) continue;
      glVertex3fv(pat.xyz[i][0]);
      glVertex3fv(pat.xyz[i][1]);
      next_t = pat.snap[i].lcl_tot_time[1] + kDropSpacing;
    }
    glEnd();
  }

  // 7. The curtain, fading as the viewer turns to face it.
  if (curtain) {
    bool open = false;
    for (int n = 0, i = start; n < PAT_SNAPS; n++, i = next_of(i)) {
      if (!in_use(i)) continue;
      const bool joined = in_use(next_of(i));
      if (!open) glBegin(GL_QUAD_STRIP), open = true;
      if (joined) OGL_setcolorINDEX(kPathGrey, curtain_alpha(pat.psi[i]));
      glVertex3fv(pat.xyz[i][0]);
      glVertex3fv(pat.xyz[i][1]);
      if (!joined) glEnd(), open = false;
    }
    if (open) glEnd();
  }

  // 8. Tubes around the segments inside an event; a segment needs its next
  // segment too, for the section at its far end.
  if (tubes) {
    glColor4fv(red);
    for (int k = 0; k < PAT_SNAPS; k++) {
      const int k1 = next_of(k), k2 = next_of(k1);
      if (!in_use(k) || !in_use(k1) || !in_use(k2) || !in_event(k, k1)) continue;
      path_tube(k, k1);
    }
  }

  // 9. Culling back on.
  glEnable(GL_CULL_FACE);
}
