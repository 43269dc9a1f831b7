// SCN_SHIP_MODELS.cpp -- the carrier and the frigate: their point tables, the
// models compiled into display lists at start-up, and each frame the list
// call and the lights no list can hold (deck lights, the landing aid whose
// ball follows the viewer's angle, the frigate's helideck ring).
// Runs: main thread. build_a_* once at start-up inside the list compile;
// draw_a_* inside the ship's transform in the terrain pass.
// Reads: ren, stg.draw_texlites, skyc, atc.carr_dxyz, env.boat_*.  Writes:
// carr_pxyz, carr_lxyz, frig_pxyz (at build).
//
// Ship frame: metres, x to starboard, y up from the water, z aft (the bow
// points to -z). Every ring of hull stations runs clockwise seen from above
// (up the port side, down the starboard side), so the side quads
// (top k, bottom k, bottom k+1, top k+1) face outward.
//
// [SECTION] Carrier
// [SECTION] Frigate
// [SECTION] Lights

#include <cmath>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_net.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "models/SCN_SHIPS.h"
#include "models/pln_plot.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

float carr_pxyz[CARR_STATIONS][2][3];
float carr_lxyz[CARR_LIGHTS][3];
float frig_pxyz[FRIG_STATIONS][2][3];

namespace {

// Texture slots: hull and superstructure cells, the flight deck, the
// helicopter deck.
constexpr int SLOT_SURFACES = 311;
constexpr int SLOT_DECK     = 312;
constexpr int SLOT_HELIPAD  = 119;
// Palette: white for textured faces, grey for the mast lines.
constexpr int COL_WHITE = 44;
constexpr int COL_GREY  = 6;

// A texture rectangle of "surfaces.png": (s_a, t_a) at a face's upper first
// corner, (s_b, t_b) at its lower far corner.
struct Cell {
  float sa, ta, sb, tb;
};
constexpr Cell kHullCell   = {0.5f, 1.0f, 0.75f, 0.5f};   // painted hull, t 1 at the top
constexpr Cell kPlateCell  = {0.0f, 0.5f, 0.25f, 1.0f};   // grey plating
constexpr Cell kWindowCell = {0.25f, 0.5f, 0.5f, 1.0f};   // plating with windows

void quad_st(const float* a, const float* b, const float* c, const float* d, const Cell& cell) {
  OGL_3dquad_st(a, b, c, d, cell.sa, cell.ta, cell.sb, cell.tb);
}

// ---------------------------------------------------------------------------
// [SECTION] Carrier
// ---------------------------------------------------------------------------

// Hull stations 0 to 23, (x, y, z) of point 0 and point 1. A hull of 300 m
// (z -145 to 155) and 36 m beam, 10 m below the water; the flight deck 21 m
// up with its sponsons, 314 m over all (z -154 to 160), 71 m across
// (x -35 to 36) -- the proportions of a large fleet carrier.
constexpr float kCarrHull[24][2][3] = {
    // Lower hull ring, keel (y -10) to hull top (y 10): stern port, port
    // quarters, port bow, stem, starboard bow, starboard quarters, stern
    // starboard.
    {{-8, -10, 140}, {-15, 10, 155}},
    {{-15, -10, 60}, {-18, 10, 60}},
    {{-12, -10, -80}, {-18, 10, -90}},
    {{0, -10, -140}, {0, 10, -145}},
    {{12, -10, -80}, {18, 10, -90}},
    {{15, -10, 60}, {18, 10, 60}},
    {{8, -10, 140}, {15, 10, 155}},
    // Upper hull ring, y 10 to 18, flaring out under the deck.
    {{-15, 10, 155}, {-19, 18, 158}},
    {{-18, 10, -90}, {-16, 18, -120}},
    {{0, 10, -145}, {0, 18, -152}},
    {{18, 10, -90}, {16, 18, -120}},
    {{15, 10, 155}, {19, 18, 158}},
    // Flight-deck edge, y 18 to 21; the corners of the deck outlines.
    {{-19, 18, 160}, {-19, 21, 160}},
    {{-19, 18, -56}, {-19, 21, -56}},
    {{-15, 18, -154}, {-15, 21, -154}},
    {{15, 18, -154}, {15, 21, -154}},
    {{20, 18, -62}, {20, 21, -62}},
    {{20, 18, 154}, {20, 21, 154}},
    {{-19, 18, 112}, {-19, 21, 112}},
    {{-35, 18, 80}, {-35, 21, 80}},
    {{-35, 18, -51}, {-35, 21, -51}},
    {{19, 18, 98}, {19, 21, 98}},
    {{36, 18, -39}, {36, 21, -39}},
    {{36, 18, 98}, {36, 21, 98}},
};

// The island: rectangles around (28, 11) at 21 + h, half-extents hx, hz.
struct IslandRect {
  float h, hx, hz;
};
constexpr IslandRect kIsland[7] = {
    {0.0f, 6, 10}, {3.51f, 6, 10}, {5.97f, 8, 12}, {13.71f, 8, 12}, {15.0f, 6, 10}, {15.0f, 0.4f, 0.4f},
    {30.0f, 0.4f, 0.4f},
};
constexpr float ISLAND_X = 28.0f, ISLAND_Z = 11.0f, DECK_Y = 21.0f;
// The island's four bands of "surfaces.png" height (fractions of its upper
// half): hangar wall, lower island, bridge windows, the bridge roof edge.
constexpr float kIslandBands[4][2] = {{0.0f, 0.234f}, {0.234f, 0.398f}, {0.398f, 0.914f}, {0.914f, 1.0f}};

// The optical landing aid's datum bar centre (light 66), on the port
// sponson abeam the wires.
constexpr float vasi_x = -35.0f, vasi_y = 23.0f, vasi_z = 76.0f;

// The mast and antenna lines, from-to.
constexpr float kCarrLines[11][6] = {
    {28, 51, 11, 28, 60, 11}, {25, 55, 11, 31, 55, 11}, {28, 55, 8, 28, 55, 14}, {18, 51, 11, 38, 51, 11},
    {20, 50, 11, 36, 50, 11}, {28, 46, 11, 24, 50, 11}, {28, 46, 11, 32, 50, 11}, {28, 45, 1, 28, 45, 21},
    {28, 44, 3, 28, 44, 19},  {28, 40, 11, 28, 44, 7},  {28, 40, 11, 28, 44, 15},
};

void fill_carr_tables() {
  for (int s = 0; s < 24; ++s)
    for (int p = 0; p < 2; ++p)
      for (int c = 0; c < 3; ++c) carr_pxyz[s][p][c] = kCarrHull[s][p][c];
  for (int r = 0; r < 7; ++r) {
    const IslandRect& q = kIsland[r];
    const int         b = 24 + 4 * r;
    const float       y = DECK_Y + q.h;
    const float corners[4][2] = {{ISLAND_X - q.hx, ISLAND_Z + q.hz}, {ISLAND_X - q.hx, ISLAND_Z - q.hz},
                                 {ISLAND_X + q.hx, ISLAND_Z - q.hz}, {ISLAND_X + q.hx, ISLAND_Z + q.hz}};
    for (int k = 0; k < 4; ++k) {
      float* p = carr_pxyz[b + k][0];
      p[0] = corners[k][0], p[1] = y, p[2] = corners[k][1];
      float* u = carr_pxyz[b + k][1];
      u[0] = p[0], u[1] = p[1], u[2] = p[2];
    }
  }
  // Port edge, centre line and starboard edge of the angled landing area,
  // the centre line from the stern ramp towards the port bow.
  for (int i = 0; i <= 19; ++i) {
    const float t = (float)i;
    carr_lxyz[i][0] = -10.5f - 1.2894737f * t, carr_lxyz[i][1] = DECK_Y, carr_lxyz[i][2] = 158.73f - 10.775263f * t;
  }
  for (int i = 20; i <= 40; ++i) {
    const float t = (float)(i - 20) / 21.0f;
    carr_lxyz[i][0] = 1.25f + (-26.695f - 1.25f) * t;
    carr_lxyz[i][1] = DECK_Y;
    carr_lxyz[i][2] = 156.835f + (-58.5f - 156.835f) * t;
  }
  for (int i = 41; i <= 62; ++i) {
    const float t = (float)(i - 41);
    carr_lxyz[i][0] = 13.0f - 1.4947618f * t, carr_lxyz[i][1] = DECK_Y, carr_lxyz[i][2] = 154.94f - 10.759048f * t;
  }
  for (int i = 63; i <= 69; ++i) {
    carr_lxyz[i][0] = vasi_x + 1.5f * (float)(i - 66), carr_lxyz[i][1] = vasi_y, carr_lxyz[i][2] = vasi_z;
  }
}

// The side quads of a ring of stations (point 1 over point 0).
void ring_sides(float (*st)[2][3], const int* ring, int n, const Cell& cell) {
  for (int k = 0; k < n; ++k) {
    const int a = ring[k], b = ring[(k + 1) % n];
    quad_st(st[a][1], st[a][0], st[b][0], st[b][1], cell);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Frigate
// ---------------------------------------------------------------------------

// Hull stations 0 to 12, point 0 under the water and point 1 at the deck
// edge: the stern deck (6 m), the helicopter deck (7 m, x +-15, z 40 to 70),
// the main deck (8 m, z -60 to 40) and the raised stem; 184 m long and 30 m
// across, a frigate's proportions. Stations 1-2, 3-4, 8-9 and 10-11 stand on
// one spot: the steps between the decks.
constexpr float kFrigHull[13][2][3] = {
    {{-12, -6, 82}, {-12, 6, 84}},  {{-15, -6, 70}, {-15, 6, 70}},   {{-15, -6, 70}, {-15, 7, 70}},
    {{-15, -7, 40}, {-15, 7, 40}},  {{-15, -7, 40}, {-15, 8, 40}},   {{-14, -9, -60}, {-15, 8, -60}},
    {{0, -10, -90}, {0, 10, -100}}, {{14, -9, -60}, {15, 8, -60}},   {{15, -7, 40}, {15, 8, 40}},
    {{15, -7, 40}, {15, 7, 40}},    {{15, -6, 70}, {15, 7, 70}},     {{15, -6, 70}, {15, 6, 70}},
    {{12, -6, 82}, {12, 6, 84}},
};
// The superstructure boxes: centre x, z, half-extents, lower and upper y.
struct FrigBox {
  float cx, cz, hx, hz, y0, y1;
};
constexpr FrigBox kFrigBoxes[7] = {
    {0, 21, 9, 17, 8, 16},       // hangar, forward of the helicopter deck
    {0, -15, 8, 10, 8, 20},      // forward superstructure
    {0, -18, 7, 6, 20, 24},      // bridge
    {0, 5, 3, 5, 16, 24},        // funnel
    {0, -20, 2, 2, 24, 28},      // mast base
    {0, -20, 0.5f, 0.5f, 28, 50},  // mast
    {0, -45, 2.5f, 3, 8, 11},    // gun mount
};
constexpr float kFrigLines[10][6] = {
    {0, 50, -20, 0, 60, -17.7f}, {-6, 50, -20, 6, 50, -20},   {0, 46, -21, -4, 50, -20},   {0, 46, -21, 4, 50, -20},
    {0, 44, -21, 0, 44, -28},    {0, 40, -22.4f, 0, 44, -26.4f}, {-8, 38, -23, 8, 38, -23}, {-10, 37, -23, 10, 37, -23},
    {0, 33, -24, -4, 37, -23},   {0, 33, -24, 4, 37, -23},
};

void fill_frig_tables() {
  for (int s = 0; s < 13; ++s)
    for (int p = 0; p < 2; ++p)
      for (int c = 0; c < 3; ++c) frig_pxyz[s][p][c] = kFrigHull[s][p][c];
  for (int i = 0; i < 7; ++i) {
    const FrigBox& q = kFrigBoxes[i];
    const int      b = 13 + 4 * i;
    const float c[4][2] = {{q.cx - q.hx, q.cz + q.hz}, {q.cx - q.hx, q.cz - q.hz}, {q.cx + q.hx, q.cz - q.hz},
                           {q.cx + q.hx, q.cz + q.hz}};
    for (int k = 0; k < 4; ++k) {
      float* lo = frig_pxyz[b + k][0];
      float* hi = frig_pxyz[b + k][1];
      lo[0] = hi[0] = c[k][0];
      lo[2] = hi[2] = c[k][1];
      lo[1] = q.y0, hi[1] = q.y1;
    }
  }
}

void ship_lines(const float (*l)[6], int n) {
  OGL_setstate(0, 0, 2, 4, 8, 10);
  OGL_setcolorINDEX(COL_GREY, 1.0f);
  glNormal3f(0.0f, 1.0f, 0.0f);
  glBegin(GL_LINES);
  for (int i = 0; i < n; ++i) OGL_3dline(l[i][0], l[i][1], l[i][2], l[i][3], l[i][4], l[i][5]);
  glEnd();
}

// The tables are there from the start: the radio aids ride on deck light 30
// before (and without) any list being built.
const bool s_tables_filled = (fill_carr_tables(), fill_frig_tables(), true);

}  // namespace

void build_a_carr() {
  fill_carr_tables();
  float(*p)[2][3] = carr_pxyz;

  OGL_setstate(0, 1, 2, 4, 8, 10);
  OGL_setcolorINDEX(COL_WHITE, 1.0f);
  tman.bind_ref(SLOT_SURFACES, 0, 0);
  glBegin(GL_QUADS);
  // Lower hull, upper hull, the flight deck's edge.
  const int lower[7] = {0, 1, 2, 3, 4, 5, 6};
  ring_sides(p, lower, 7, kHullCell);
  const int upper[5] = {7, 8, 9, 10, 11};
  ring_sides(p, upper, 5, kPlateCell);
  const int edge[12] = {12, 18, 19, 20, 13, 14, 15, 16, 22, 23, 21, 17};
  ring_sides(p, edge, 12, kPlateCell);
  // The floor under the stern overhang.
  quad_st(p[6][1], p[0][1], p[1][1], p[5][1], kWindowCell);
  // The island roof and the mast's sides.
  quad_st(p[43][0], p[40][0], p[41][0], p[42][0], kWindowCell);
  for (int k = 0; k < 4; ++k) {
    const int a = 44 + k, b = 44 + (k + 1) % 4;
    quad_st(p[a][0], p[b][0], p[b + 4][0], p[a + 4][0], kPlateCell);
  }
  // The island's sides, four bands of the image's right quarter.
  for (int band = 0; band < 4; ++band) {
    const int   b  = 24 + 4 * band;
    const Cell  c  = {0.75f, 0.5f + 0.5f * kIslandBands[band][0], 1.0f, 0.5f + 0.5f * kIslandBands[band][1]};
    const int   q[4][4] = {{b + 1, b + 5, b + 4, b}, {b + 2, b + 6, b + 5, b + 1}, {b + 3, b + 7, b + 6, b + 2},
                           {b, b + 4, b + 7, b + 3}};
    for (const auto& f : q) quad_st(p[f[0]][0], p[f[1]][0], p[f[2]][0], p[f[3]][0], c);
  }
  glEnd();

  // The flight deck, its image laid from above over x -35..36, z 160..-154.
  tman.bind_ref(SLOT_DECK, 0, 0);
  glBegin(GL_QUADS);
  const int deck[4][4] = {{12, 13, 16, 17}, {13, 14, 15, 16}, {19, 20, 13, 18}, {21, 16, 22, 23}};
  for (const auto& d : deck)
    OGL_3dquad_range(p[d[0]][1], p[d[1]][1], p[d[2]][1], p[d[3]][1], -35.0f, 160.0f, 71.0f, -314.0f, 0.0f, 0.0f,
                     1.0f, 1.0f);
  glEnd();

  ship_lines(kCarrLines, 11);
}

void build_a_frig() {
  fill_frig_tables();
  float(*p)[2][3] = frig_pxyz;

  OGL_setstate(0, 1, 2, 4, 8, 10);
  OGL_setcolorINDEX(COL_WHITE, 1.0f);
  tman.bind_ref(SLOT_SURFACES, 0, 0);
  glBegin(GL_QUADS);
  // Decks: the bow triangle, the main deck, the steps down to the helicopter
  // deck and to the stern deck, the stern deck.
  const int decks[5][4] = {{5, 5, 6, 7}, {8, 4, 5, 7}, {9, 3, 4, 8}, {11, 1, 2, 10}, {12, 0, 1, 11}};
  for (const auto& d : decks) quad_st(p[d[0]][1], p[d[1]][1], p[d[2]][1], p[d[3]][1], kPlateCell);
  // The superstructure: four sides and a roof each; the mast and the gun
  // mount with the plating that has no windows.
  for (int b = 13; b <= 37; b += 4) {
    const Cell& c = (b == 33 || b == 37) ? kWindowCell : kPlateCell;
    const int   ring[4] = {b, b + 1, b + 2, b + 3};
    ring_sides(p, ring, 4, c);
    quad_st(p[b + 3][1], p[b][1], p[b + 1][1], p[b + 2][1], c);
  }
  // The hull's sides, the steps left out.
  const int pairs[9][2] = {{0, 1}, {2, 3}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {9, 10}, {11, 12}, {12, 0}};
  for (const auto& q : pairs) quad_st(p[q[0]][1], p[q[0]][0], p[q[1]][0], p[q[1]][1], kHullCell);
  glEnd();

  tman.bind_ref(SLOT_HELIPAD, 0, 0);
  glBegin(GL_QUADS);
  OGL_3dquad(p[9][1], p[10][1], p[2][1], p[3][1]);
  glEnd();

  ship_lines(kFrigLines, 10);
}

// ---------------------------------------------------------------------------
// [SECTION] Lights
// ---------------------------------------------------------------------------

namespace {

// The landing aid: the ball rides 2 m per degree above the 4-degree glide
// path, at most 4 m either way, and turns red more than 1 degree low.
constexpr float GLIDE_DEG      = 4.0f;
constexpr float BALL_PER_DEG   = 2.0f;
constexpr float BALL_TRAVEL    = 4.0f;
constexpr float BALL_RED_BELOW = -2.0f;
constexpr int   BALL_LIGHT     = 66;

void ship_call_list(int32_t list) {
  OGL_setstate(0, 1, 2, 4, 8, 10);
  OGL_setcolorINDEX(COL_WHITE, 1.0f);
  glCallList((GLuint)list);
  // The list bound its textures behind the manager's back.
  tman.reset_bind();
}

}  // namespace

float carr_ball_offset(const float* dxyz) {
  const float horiz = std::sqrt(dxyz[0] * dxyz[0] + dxyz[2] * dxyz[2]);
  // atan2: a viewer straight above the reference point sees 90 degrees.
  const float gamma = std::atan2(dxyz[1], horiz) / con.degtorad;
  const float o     = BALL_PER_DEG * (gamma - GLIDE_DEG);
  if (!std::isfinite(o)) return -BALL_TRAVEL;
  return std::fmin(std::fmax(o, -BALL_TRAVEL), BALL_TRAVEL);
}

void draw_a_carr(float, float) {
  ship_call_list(ren.DL_carr);
  const int i0 = SHIP_CARR;
  prep_lites(env.boat_x[i0], env.boat_y[i0], env.boat_z[i0], env.boat_phi[i0], env.boat_the[i0], env.boat_psi[i0],
             stg.draw_texlites);
  // The deck's lights, all at once by night.
  if (skyc.runway_lites_on_priv)
    for (int i = 0; i <= 62; ++i) {
      if (!skyc.any_lites_on(0)) continue;
      const float p[3] = {carr_lxyz[i][0], carr_lxyz[i][1] + 1.0f, carr_lxyz[i][2]};
      util_point_lite_draw(p, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, i, LITE_CELL_GLOW, 0);
    }
  // The ball and the datum bar, by day too.
  const float o    = carr_ball_offset(atc.carr_dxyz);
  const float* c   = carr_lxyz[BALL_LIGHT];
  const float ball[3] = {c[0], c[1] + o, c[2]};
  util_point_lite_draw(ball, 1.0f, o < BALL_RED_BELOW ? 0.0f : 1.0f, 0.0f, 1.0f, 3.0f, 0, LITE_CELL_GLOW, 0);
  for (int i = 63; i <= 69; ++i)
    if (i != BALL_LIGHT) util_point_lite_draw(carr_lxyz[i], 0.5f, 1.0f, 0.5f, 1.0f, 2.0f, i, LITE_CELL_GLOW, 0);
  util_point_lite_end();
}

void draw_a_frig(float, float) {
  ship_call_list(ren.DL_frig);
  if (!skyc.runway_lites_on_priv) return;
  const int i0 = SHIP_FRIG;
  prep_lites(env.boat_x[i0], env.boat_y[i0], env.boat_z[i0], env.boat_phi[i0], env.boat_the[i0], env.boat_psi[i0],
             stg.draw_texlites);
  // A ring round the helicopter deck's centre (0, 8, 55), and four corner
  // lights outside it.
  for (int a = 0; a < 360; a += 10) {
    if (!skyc.any_lites_on(0)) continue;
    const float p[3] = {14.0f * lookup_sin[a], 8.0f, 55.0f + 14.0f * lookup_cos[a]};
    util_point_lite_draw(p, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f, a, LITE_CELL_GLOW, 1);
  }
  for (int a = 45; a < 360; a += 90) {
    if (!skyc.any_lites_on(0)) continue;
    const float p[3] = {16.0f * lookup_sin[a], 8.0f, 55.0f + 16.0f * lookup_cos[a]};
    util_point_lite_draw(p, 1.0f, 1.0f, 1.0f, 1.0f, 2.0f, a, LITE_CELL_GLOW, 1);
  }
  util_point_lite_end();
}
