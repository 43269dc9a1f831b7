// SCN_SEA_RIGS.cpp -- the two offshore structures: opla, a platform on three
// lattice legs with a derrick and a helideck, and orig, a larger platform on
// four columns with stacked decks, a derrick, three cranes, a 210 m mast and
// a helideck. Their models go into display lists at start-up; each frame
// draws the list and, by night, the lights.
// Runs: main thread. build_a_* once at start-up inside the list compile;
// draw_a_* inside the translation to the structure in the terrain pass.
// Reads: ren, stg.draw_texlites, skyc, env.boat_* (slots 2 and 3),
// mnw.totl_time (blinking).  Writes: nothing but GL.
//
// Local frame: metres, x east, y up from the water, z south. A box is four
// corner entries of a lower and an upper point, in the order (-x, +z),
// (-x, -z), (+x, -z), (+x, +z): clockwise seen from above, so the sides
// (U(k), L(k), L(k+1), U(k+1)) face outward.
//
// [SECTION] Faces and towers
// [SECTION] opla
// [SECTION] orig
// [SECTION] Lights

#include <cmath>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "models/SCN_SHIPS.h"
#include "models/pln_plot.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// The crane tips: each 106 m boom's end, from its foot at the angle of its
// tower (40, 15 and 45 degrees above the horizon).
const float orig_crane_tip[3][3] = {
    {35.0f + 106.0f * 0.76604444f, 117.0f + 106.0f * 0.64278761f, 5.0f},
    {35.0f + 106.0f * 0.96592583f, 115.0f + 106.0f * 0.25881905f, 35.0f},
    {-35.0f - 106.0f * 0.70710678f, 115.0f + 106.0f * 0.70710678f, 0.0f},
};

namespace {

constexpr int RIG_SLOT_HELIPAD  = 119;
constexpr int RIG_SLOT_PAVE     = 107;
constexpr int RIG_SLOT_SURFACES = 311;
constexpr int RIG_COL_WHITE     = 44;

// ---------------------------------------------------------------------------
// [SECTION] Faces and towers
// ---------------------------------------------------------------------------

// Cells of "surfaces.png": (s1, t1) at a face's upper first corner, (s2, t2)
// at its lower far corner.
struct RigCell {
  float s1, t1, s2, t2;
};
constexpr RigCell kCellA = {0.0f, 1.0f, 0.25f, 0.5f};   // deck plating
constexpr RigCell kCellB = {0.25f, 1.0f, 0.5f, 0.5f};   // walls with windows
constexpr RigCell kCellC = {0.25f, 0.5f, 0.5f, 0.0f};   // painted steel

using RigBox = float[4][2][3];

void box_sides(const RigBox& b, const RigCell& c) {
  for (int k = 0; k < 4; ++k) {
    const int n = (k + 1) % 4;
    OGL_3dquad_st(b[k][1], b[k][0], b[n][0], b[n][1], c.s1, c.t1, c.s2, c.t2);
  }
}
void box_top(const RigBox& b, const RigCell& c) { OGL_3dquad_st(b[0][1], b[1][1], b[2][1], b[3][1], c.s1, c.t1, c.s2, c.t2); }
void box_bottom(const RigBox& b, const RigCell& c) {
  OGL_3dquad_st(b[3][0], b[2][0], b[1][0], b[0][0], c.s1, c.t1, c.s2, c.t2);
}

// Four corners of a box around (cx, cz), half-sizes hx, hz, from y0 to y1,
// the lower outline scaled by lo and the upper by hi.
void make_box(RigBox& b, float hx, float hz, float y0, float y1, float cx, float cz, float lo, float hi) {
  const float sx[4] = {-1, -1, 1, 1}, sz[4] = {1, -1, -1, 1};
  for (int k = 0; k < 4; ++k) {
    b[k][0][0] = cx + sx[k] * hx * lo, b[k][0][1] = y0, b[k][0][2] = cz + sz[k] * hz * lo;
    b[k][1][0] = cx + sx[k] * hx * hi, b[k][1][1] = y1, b[k][1][2] = cz + sz[k] * hz * hi;
  }
}

// A triangular lattice tower as one line strip: per level three legs, one
// brace on each face and the top ring; level i's triangle has circumradius
// 5 s(i) and its colour set by col(i).
template <class Scale, class Colour>
void lattice_tower(float cx, float cz, float y0, float h, int n, Scale s, Colour col) {
  glBegin(GL_LINE_STRIP);
  for (int i = 0; i <= n; ++i) {
    const float si = s(i);
    const float a = 5.0f * si, b = 2.5f * si, e = 4.33f * si;
    const float k1[2] = {cx, cz + a}, k2[2] = {cx - e, cz - b}, k3[2] = {cx + e, cz - b};
    const float yb = y0 + h * (float)i, yt = y0 + h * (float)(i + 1);
    col(i);
    glVertex3f(k1[0], yt, k1[1]);
    glVertex3f(k2[0], yb, k2[1]);
    glVertex3f(k2[0], yt, k2[1]);
    glVertex3f(k3[0], yb, k3[1]);
    glVertex3f(k3[0], yt, k3[1]);
    glVertex3f(k1[0], yb, k1[1]);
    glVertex3f(k1[0], yt, k1[1]);
    glVertex3f(k2[0], yt, k2[1]);
    glVertex3f(k3[0], yt, k3[1]);
    glVertex3f(k1[0], yt, k1[1]);
  }
  glEnd();
}

void rig_solid_state(int textured) {
  OGL_setstate(0, textured, 2, 4, 8, 10);
  OGL_setcolorINDEX(RIG_COL_WHITE, 1.0f);
}

// ---------------------------------------------------------------------------
// [SECTION] opla
// ---------------------------------------------------------------------------

RigBox opla_box[4];

void fill_opla() {
  // Helideck slab, its edge flared 1 m outward.
  make_box(opla_box[0], 11, 11, 59, 60, 0, 65, 1, 12.0f / 11.0f);
  // Triangular deck: a narrow end at z 75 over the helideck's support.
  const float tri[4][2] = {{-5, 75}, {-40, -40}, {40, -40}, {5, 75}};
  for (int k = 0; k < 4; ++k) {
    opla_box[1][k][0][0] = opla_box[1][k][1][0] = tri[k][0];
    opla_box[1][k][0][2] = opla_box[1][k][1][2] = tri[k][1];
    opla_box[1][k][0][1] = 45, opla_box[1][k][1][1] = 54;
  }
  make_box(opla_box[2], 19, 19, 54, 61, 0, 0, 1, 1);   // deckhouse
  make_box(opla_box[3], 1, 1, 61, 165, 0, 0, 1, 1);    // derrick core column
}

// Legs: grey at the water, from 50 m up red and white bands.
void leg_banding(int i) {
  float q = 1.0f - 0.1f * (float)i;
  q       = std::fmin(std::fmax(q, 0.0f), 1.0f);
  if (i % 2 == 0) OGL_setcolorRGBA(1.0f - q / 2, q / 2, q / 2, 1.0f, 0);
  else OGL_setcolorRGBA(1.0f - q / 2, 1.0f - q / 2, 1.0f - q / 2, 1.0f, 0);
}

constexpr float kOplaLegs[3][2] = {{0, 40}, {-28, -33}, {28, -33}};

// ---------------------------------------------------------------------------
// [SECTION] orig
// ---------------------------------------------------------------------------

// Half x, half z, y low, y high, centre x, z, lower and upper factor.
constexpr float kOrigBoxes[25][8] = {
    {50, 50, 95, 110, 0, 0, 1, 1},      {70, 70, 55, 65, 0, 0, 1, 1},      {70, 70, 85, 95, 0, 0, 1, 1},
    {58, 58, 105, 106, 0, 0, 1, 1},     {2, 2, 0, 210, 0, 0, 1, 1},        {14, 14, 95, 97, 0, 90, 0.95f, 1},
    {5, 5, 110, 120, 35, 35, 1, 0.75f}, {5, 5, 112, 122, 35, 5, 1, 0.75f}, {10, 10, 110, 135, -35, 35, 1, 1},
    {12, 30, 110, 112, 35, -5, 1, 1},   {9, 9, 110, 125, 35, -35, 1, 1},   {14, 14, 110, 130, -35, -35, 1, 1},
    {15, 15, 120, 121, -35, 35, 1, 1},  {15, 15, 130, 131, -35, 35, 1, 1}, {1.5f, 28, 90, 96, -10, 76, 1, 1},
    {1.5f, 28, 90, 96, 10, 76, 1, 1},   {58, 58, 100, 101, 0, 0, 1, 1},    {10, 10, 110, 123, 0, 35, 1, 1},
    {12, 12, 115, 116, 0, 35, 1, 1},    {12, 12, 120, 121, 0, 35, 1, 1},   {65, 65, 70, 71, 0, 0, 1, 1},
    {65, 65, 78, 79, 0, 0, 1, 1},       {5, 5, 110, 120, -35, 0, 1, 0.75f}, {20, 60, 65, 85, -30, 0, 1, 1},
    {20, 60, 65, 85, 30, 0, 1, 1},
};
constexpr int ORIG_BOXES = 25;
constexpr int ORIG_HELI  = 5;
RigBox           orig_box[ORIG_BOXES];

// Each box's side cell: A the decks and plain houses, B walls and plates,
// C the tapered houses and the helideck.
const RigCell& orig_cell(int i) {
  if (i >= 1 && i <= 4) return kCellA;
  if (i >= 9 && i <= 11) return kCellA;
  if ((i >= 5 && i <= 7) || i == 22) return kCellC;
  return kCellB;
}

// A column (radius 13, four at the corners) or a brace (radius 5) as one
// quad strip between an upper and a lower ring, cell C once around.
void cylinder(float tx, float ty, float tz, float bx, float by, float bz, float r, int seg) {
  glBegin(GL_QUAD_STRIP);
  const int step = 360 / seg;
  for (int k = 0; k <= 360; k += step) {
    const float s = lookup_sin[k], c = lookup_cos[k];
    const float tex = (float)k / 1440.0f + 0.25f;
    glNormal3f(s, 0.0f, -c);
    glTexCoord2f(tex, 0.0f);
    glVertex3f(tx + r * s, ty, tz - r * c);
    glTexCoord2f(tex, 0.5f);
    glVertex3f(bx + r * s, by, bz - r * c);
  }
  glEnd();
}

// A railing walked around a square: posts and diagonals between ya and yb.
void railing(float x, float z, float ya, float yb, float step, int per_side, bool x_first) {
  // Steps of the four sides: z decreasing, x increasing, z increasing, x
  // decreasing (or x first).
  const float dz_first[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  const float dx_first[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  const float(*d)[2]         = x_first ? dx_first : dz_first;
  glBegin(GL_LINE_STRIP);
  for (int side = 0; side < 4; ++side)
    for (int st = 0; st < per_side; ++st) {
      glVertex3f(x, ya, z);
      glVertex3f(x, yb, z);
      x += d[side][0] * step;
      z += d[side][1] * step;
    }
  glEnd();
}

}  // namespace

void build_a_opla() {
  fill_opla();
  rig_solid_state(1);
  // Tops with whole images: the helideck, the deckhouse and the column.
  const RigBox* b = opla_box;
  tman.bind_ref(RIG_SLOT_HELIPAD, 0, 0);
  glBegin(GL_QUADS);
  OGL_3dquad(b[0][2][1], b[0][3][1], b[0][0][1], b[0][1][1]);
  glEnd();
  tman.bind_ref(RIG_SLOT_PAVE, 0, 0);
  glBegin(GL_QUADS);
  OGL_3dquad(b[2][3][1], b[2][0][1], b[2][1][1], b[2][2][1]);
  OGL_3dquad(b[3][3][1], b[3][0][1], b[3][1][1], b[3][2][1]);
  glEnd();
  // The rest through the cells; no bottoms.
  tman.bind_ref(RIG_SLOT_SURFACES, 0, 0);
  glBegin(GL_QUADS);
  OGL_3dquad_st(b[1][3][1], b[1][0][1], b[1][1][1], b[1][2][1], kCellA.s1, kCellA.t1, kCellA.s2, kCellA.t2);
  box_sides(b[1], kCellA);
  box_sides(b[0], kCellC);
  box_sides(b[2], kCellB);
  box_sides(b[3], kCellB);
  glEnd();

  // Lattice: three legs, the derrick, the helideck's support.
  rig_solid_state(0);
  glNormal3f(0.0f, 1.0f, 0.0f);
  for (const auto& leg : kOplaLegs) lattice_tower(leg[0], leg[1], 0, 5, 20, [](int) { return 1.0f; }, leg_banding);
  const auto grey = [](int) { OGL_setcolorINDEX(3, 1.0f); };
  lattice_tower(0, 0, 61, 5, 20, [](int i) { return 3.0f - (float)i / 8.0f; }, grey);
  lattice_tower(0, 65, 54, 2.5f, 1, [](int) { return 1.0f; }, grey);
}

void build_a_orig() {
  for (int i = 0; i < ORIG_BOXES; ++i) {
    const float* q = kOrigBoxes[i];
    make_box(orig_box[i], q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]);
  }
  rig_solid_state(1);
  tman.bind_ref(RIG_SLOT_SURFACES, 0, 0);
  glBegin(GL_QUADS);
  for (int i = 0; i < ORIG_BOXES; ++i) box_sides(orig_box[i], orig_cell(i));
  for (int i = 0; i <= 22; ++i) {
    if (i == ORIG_HELI) continue;
    box_top(orig_box[i], kCellB);
    box_bottom(orig_box[i], kCellB);
  }
  glEnd();

  // Four columns, 26 m across, from the lower deck into the sea.
  const float cols[4][2] = {{-40, -40}, {-40, 40}, {40, -40}, {40, 40}};
  for (const auto& c : cols) cylinder(c[0], 55, c[1], c[0], 0, c[1], 13, 12);
  // Eight braces, two each side from the mid-point between columns.
  const float braces[8][4] = {{0, 40, -35, 40}, {0, 40, 35, 40},   {40, 0, 40, 35},  {40, 0, 40, -35},
                              {0, -40, 35, -40}, {0, -40, -35, -40}, {-40, 0, -40, -35}, {-40, 0, -40, 35}};
  for (const auto& b : braces) cylinder(b[0], 56, b[1], b[2], 21, b[3], 5, 8);

  tman.bind_ref(RIG_SLOT_HELIPAD, 0, 0);
  glBegin(GL_QUADS);
  const RigBox& h = orig_box[ORIG_HELI];
  OGL_3dquad(h[0][1], h[1][1], h[2][1], h[3][1]);
  glEnd();

  rig_solid_state(0);
  OGL_setcolorINDEX(6, 1.0f);
  glNormal3f(0.0f, 1.0f, 0.0f);
  // Railings round the decks.
  railing(-70, 70, 65, 85, 14, 10, false);
  railing(-65, 65, 65, 79, 13, 10, true);
  railing(-58, 58, 95, 105, 11.6f, 10, false);
  railing(-50, 50, 110, 130, 6, 5, false);
  railing(-12, 47, 110, 120, 4.8f, 5, false);

  // The derrick and the three cranes, each in its own frame.
  struct Tower {
    float tx, ty, tz, rot, S, E;
  };
  const Tower towers[4] = {{0, 110, 0, 0, 4, 0.8f},
                           {35, 117, 5, -50, 0.8f, 0.2f},
                           {35, 115, 35, -75, 0.8f, 0.2f},
                           {-35, 115, 0, 45, 0.8f, 0.2f}};
  for (const Tower& t : towers) {
    glPushMatrix();
    glTranslatef(t.tx, t.ty, t.tz);
    if (t.rot != 0.0f) glRotatef(t.rot, 0.0f, 0.0f, 1.0f);
    lattice_tower(
        0, 0, 0, 5, 20, [&t](int i) { return t.S + (t.E - t.S) * (float)i / 20.0f; },
        [](int i) { OGL_setcolorINDEX(i % 2 == 0 ? 4 : 6, 1.0f); });
    glPopMatrix();
  }
  // The cables hanging from the boom ends.
  OGL_setcolorINDEX(9, 1.0f);
  const float drop[3] = {100, 45, 105};
  glBegin(GL_LINES);
  for (int c = 0; c < 3; ++c) {
    const float* tip = orig_crane_tip[c];
    OGL_3dline(tip[0] - 1, tip[1], tip[2], tip[0] - 1, tip[1] - drop[c], tip[2]);
  }
  glEnd();
}

// ---------------------------------------------------------------------------
// [SECTION] Lights
// ---------------------------------------------------------------------------

namespace {

void rig_call_list(int32_t list) {
  rig_solid_state(1);
  glCallList((GLuint)list);
  tman.reset_bind();
}

void rig_lite(float x, float y, float z, float r, float g, float b, float a, float size, int seed) {
  if (!skyc.any_lites_on(0)) return;
  const float p[3] = {x, y, z};
  util_point_lite_draw(p, r, g, b, a, size, seed, LITE_CELL_GLOW, 1);
}

bool lights_begin(int slot) {
  if (!skyc.runway_lites_on_priv) return false;
  prep_lites(env.boat_x[slot], env.boat_y[slot], env.boat_z[slot], env.boat_phi[slot], env.boat_the[slot],
             env.boat_psi[slot], stg.draw_texlites);
  return true;
}

// Lights at the corners of a tower level of radius 5 s around (cx, cz).
void tower_corners(float cx, float cz, float y, float s, float r, float g, float b, int seed) {
  rig_lite(cx, y, cz + 5 * s, r, g, b, 1, 1, seed);
  rig_lite(cx - 4.33f * s, y, cz - 2.5f * s, r, g, b, 1, 1, seed);
  rig_lite(cx + 4.33f * s, y, cz - 2.5f * s, r, g, b, 1, 1, seed);
}

// Two lights per station around a square, stepping after each station.
void light_walk(float x, float z, float step, int per_side, float ya, float yb) {
  const float d[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (int side = 0; side < 4; ++side)
    for (int st = 0; st < per_side; ++st) {
      rig_lite(x, ya, z, 1, 1, 1, 1, 1, side);
      rig_lite(x, yb, z, 1, 1, 1, 1, 1, side);
      x += d[side][0] * step;
      z += d[side][1] * step;
    }
}

}  // namespace

void draw_a_opla(float, float, float) {
  rig_call_list(ren.DL_opla);
  if (!lights_begin(SHIP_OPLA)) return;
  for (int k = 0; k < 360; k += 20) rig_lite(11 * lookup_sin[k], 61, 65 + 11 * lookup_cos[k], 1, 1, 0.5f, 1, 1, k);
  for (int k = 45; k < 360; k += 90) rig_lite(13 * lookup_sin[k], 61, 65 + 13 * lookup_cos[k], 1, 1, 1, 1, 2, k);
  for (int leg = 0; leg < 3; ++leg) tower_corners(kOplaLegs[leg][0], kOplaLegs[leg][1], 105, 1, 1, 1, 1, leg);
  tower_corners(0, 0, 166, 0.5f, pulse(0.0f), 0, 0, 3);
  util_point_lite_end();
}

void draw_a_orig(float, float, float) {
  rig_call_list(ren.DL_orig);
  if (!lights_begin(SHIP_ORIG)) return;
  for (int k = 0; k < 360; k += 20) rig_lite(12 * lookup_sin[k], 98, 90 + 12 * lookup_cos[k], 1, 1, 0.5f, 1, 1, k);
  light_walk(-72, 72, 14.4f, 10, 83, 67);
  light_walk(-60, 60, 12, 10, 103, 97);
  light_walk(-52, 52, 6.8f, 5, 128, 112);
  light_walk(-12, 47, 5.6f, 5, 118, 113);
  for (int i = 0; i <= 22; ++i)
    for (int k = 0; k < 4; ++k) {
      const float* u = orig_box[i][k][1];
      if (i % 2 == 0) rig_lite(u[0], u[1], u[2], 1, 1, 0.5f, 1, 1, i);
      else rig_lite(u[0], u[1], u[2], pulse(2.0f * (float)i), 0, 0, 1, 1, i);
    }
  for (const auto& tip : orig_crane_tip) rig_lite(tip[0], tip[1], tip[2], 1, 0, 0, pulse(23.0f), 1, 0);
  util_point_lite_end();
}
