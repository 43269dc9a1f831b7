// 1_planet.cpp -- the planet seen from orbit: the low-resolution sphere
// (slots 305 and 306, two degrees a step) and the high-resolution patch of
// nine 10-degree tiles around the region (Earth only), each in a display
// list rebuilt only when the region moves.
// Runs: main thread, context current, once per 3-D projection (the frame's
// sky pass). Reads: env.lon_wes/lat_sou/planet, stg.draw_planet,
// skyc.far_fog, atm.vis_ground, con. Writes: the module state below, the
// tile slots and tman's bind cache.

#include "render/1_planet.h"

#include <cmath>
#include <cstdio>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "render/hl_least_render.h"
#include "render/skycons.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

namespace {

// The low-resolution halves: longitudes -180..0 and 0..+180, pole to pole.
constexpr int32_t PLANET_SLOT_WEST = 305, PLANET_SLOT_EAST = 306;
constexpr int     PLANET_WHITE     = 44;  // palette entry the textures are modulated with

// The sphere: a vertex every 2 degrees, 181 columns from -180 to +180 and
// 91 rows from pole to pole; column 180 is column 0's meridian.
constexpr int    LO_COLS = 181, LO_ROWS = 91, LO_HALF = 90;
constexpr double LO_STEP_DEG = 2.0;
// A tile: 10 degrees in 25 steps of 0.4, and one more column east for the
// normals of its east edge.
constexpr int    HI_COLS = 27, HI_ROWS = 26, HI_STEPS = 25;
constexpr double HI_STEP_DEG = 0.4;
constexpr float  HI_TEX_STEP = 0.04f;  // texture coordinate per step: one tile spans 0..1
constexpr int    TILE_DEG    = 10;
// The fog must reach this far beyond the ground visibility, nm, for the
// planet to show.
constexpr float PLANET_FOG_MARGIN_NM = 5.0f;

// [Module state] alive for the whole run; the -1s make the first call a change.
int32_t  o_lon_REG_1 = -1, o_lat_REG_1 = -1;  // 10-degree block indices of the last call
int32_t  o_lon_deg_1 = -1, o_lat_deg_1 = -1;  // whole-degree region corner of the last call
int32_t  o_draw_planet = -1;                  // stg.draw_planet at the last call
int32_t  o_planet      = -1;                  // env.planet at the last call
uint32_t DL_lo_planet  = 0;                   // the sphere's list; 0 until first built
uint32_t DL_hi_planet  = 0;                   // the patch's list; 0 until first built
int32_t  tex_ref[3][3] = {};                  // tile slots [column west..east][row south..north]; 0 none

// The rebuild grids, single precision as stored in the lists. Static
// rather than on the stack: the sphere's is 200 kB.
float lo_grid[LO_COLS][LO_ROWS][3];
float hi_grid[HI_COLS][HI_ROWS][3];

// One vertex at (lat, lon) on the sea-level sphere, in the region's frame.
void grid_vertex(double lat, double lon, float* out) {
  double x, y, z;
  xdob_xyz_with_latlonel(&x, &y, &z, lat, lon, 0.0);
  out[0] = (float)x, out[1] = (float)y, out[2] = (float)z;
}

// The column's normal into the list being compiled.
void column_normal(const float* a, const float* e, const float* n) {
  float N[3];
  PLANET_normal(a, e, n, N);
  glNormal3fv(N);
}

// Fog on, one texture unit, lighting with light 0, no blending, no depth
// test or writes; textures modulate white.
void planet_state() {
  OGL_setstate(0, 1, 2, 4, 9, 11);
  OGL_setcolorINDEX(PLANET_WHITE, 1.0f);
}

// A new list name, the old one deleted.
uint32_t renew_list(uint32_t old) {
  if (old != 0) glDeleteLists(old, 1);
  return glGenLists(1);
}

// The tile column's and row's indices of patch entry [a][b]: longitude
// wrapped into 0..359, latitude clamped to 0..170.
int tile_lon_index(int lon_block, int a) {
  int i = lon_block + TILE_DEG * (a - 1);
  while (i < 0) i += 360;
  while (i >= 360) i -= 360;
  return i;
}
int tile_lat_index(int lat_block, int b) { return intlim(lat_block + TILE_DEG * (b - 1), 0, 170); }

}  // namespace

void PLANET_normal(const float* a, const float* e, const float* n, float out[3]) {
  const double A[3] = {(double)e[0] - a[0], (double)e[1] - a[1], (double)e[2] - a[2]};
  const double B[3] = {(double)n[0] - a[0], (double)n[1] - a[1], (double)n[2] - a[2]};
  const double N[3] = {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
  const double L    = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
  // At a pole the eastward edge vanishes, but only to rounding: the pole's
  // vertices, computed at different longitudes, lie nanometres apart. An
  // eastward edge under a millionth of the northward one counts as none.
  const double B2 = B[0] * B[0] + B[1] * B[1] + B[2] * B[2];
  if (!(L > 1.0e-6 * B2)) {
    out[0] = 0.0f, out[1] = 1.0f, out[2] = 0.0f;
    return;
  }
  out[0] = (float)(N[0] / L), out[1] = (float)(N[1] / L), out[2] = (float)(N[2] / L);
}

void PLANET_tile_name(int lat_index, int lon_index, char* out) {
  std::snprintf(out, PLANET_TILE_NAME, "earth orbit textures:%+03d%+04d.png", intlim(lat_index, 0, 180) - 90,
                intlim(lon_index, 0, 360) - 180);
}

void lo_res_planet(int rebuild) {
  planet_state();
  tman.reset_bind();
  if (rebuild || DL_lo_planet == 0) {
    DL_lo_planet = renew_list(DL_lo_planet);
    for (int i = 0; i < LO_COLS; i++)
      for (int j = 0; j < LO_ROWS; j++)
        grid_vertex(LO_STEP_DEG * j - 90.0, LO_STEP_DEG * i - 180.0, lo_grid[i][j]);
    OGL_list_begin(DL_lo_planet, 0);
    for (int half = 0; half < 2; half++) {
      tman.bind_ref(half == 0 ? PLANET_SLOT_WEST : PLANET_SLOT_EAST, 0, 0);
      const int i0 = half * LO_HALF;
      for (int j = 0; j < LO_ROWS - 1; j++) {
        glBegin(GL_QUAD_STRIP);
        for (int i = i0; i <= i0 + LO_HALF; i++) {
          // Column 180 is column 0's meridian: its eastern neighbour is column 1.
          const int ie = i + 1 > LO_COLS - 1 ? i + 1 - (LO_COLS - 1) : i + 1;
          column_normal(lo_grid[i][j], lo_grid[ie][j], lo_grid[i][j + 1]);
          const float s = 2.0f * (float)i / 180.0f - (float)half;
          glTexCoord2f(s, 2.0f * (float)j / 180.0f);
          glVertex3fv(lo_grid[i][j]);
          glTexCoord2f(s, 2.0f * (float)(j + 1) / 180.0f);
          glVertex3fv(lo_grid[i][j + 1]);
        }
        glEnd();
      }
    }
    OGL_list_end();
  }
  glCallList(DL_lo_planet);
  tman.reset_bind();
}

void hi_res_planet(int lon_block, int lat_block, int reload, int rebuild) {
  if (!stg.draw_planet || env.planet != 0) return;  // the patch exists for Earth only
  planet_state();
  if (reload) {
    // Near a pole one slot fills two places: it is unloaded once.
    int32_t* all = &tex_ref[0][0];
    for (int n = 0; n < 9; n++) {
      bool earlier = false;
      for (int m = 0; m < n; m++) earlier = earlier || all[m] == all[n];
      if (all[n] != 0 && !earlier) tman.unload_texture(all[n]);
    }
    for (int n = 0; n < 9; n++) all[n] = 0;
    char name[PLANET_TILE_NAME];
    for (int a = 0; a < 3; a++)
      for (int b = 0; b < 3; b++) {
        PLANET_tile_name(tile_lat_index(lat_block, b), tile_lon_index(lon_block, a), name);
        // Optional: a missing tile answers 0 and the sphere shows there.
        tex_ref[a][b] = tman.load_texture(0, TEX_LOAD_TEXTURE, TEX_DYNAMIC, TEX_FORMAT_RGB, name);
      }
  }
  tman.reset_bind();
  if (rebuild || DL_hi_planet == 0) {
    DL_hi_planet = renew_list(DL_hi_planet);
    OGL_list_begin(DL_hi_planet, 0);
    for (int a = 0; a < 3; a++)
      for (int b = 0; b < 3; b++) {
        if (tex_ref[a][b] == 0) continue;
        tman.bind_ref(tex_ref[a][b], 0, 0);
        const double lon0 = tile_lon_index(lon_block, a) - 180.0, lat0 = tile_lat_index(lat_block, b) - 90.0;
        for (int i = 0; i < HI_COLS; i++)
          for (int j = 0; j < HI_ROWS; j++)
            grid_vertex(lat0 + HI_STEP_DEG * j, lon0 + HI_STEP_DEG * i, hi_grid[i][j]);
        for (int j = 0; j < HI_STEPS; j++) {
          glBegin(GL_QUAD_STRIP);
          for (int i = 0; i <= HI_STEPS; i++) {
            column_normal(hi_grid[i][j], hi_grid[i + 1][j], hi_grid[i][j + 1]);
            glTexCoord2f(HI_TEX_STEP * (float)i, HI_TEX_STEP * (float)j);
            glVertex3fv(hi_grid[i][j]);
            glTexCoord2f(HI_TEX_STEP * (float)i, HI_TEX_STEP * (float)(j + 1));
            glVertex3fv(hi_grid[i][j + 1]);
          }
          glEnd();
        }
      }
    OGL_list_end();
  }
  glCallList(DL_hi_planet);
  tman.reset_bind();
}

void OGL_manage_planet() {
  LEAST_trace("OGL_manage_planet");
  // The region's 10-degree block and its whole-degree corner.
  const int lon_block = (int)std::floor((env.lon_wes + 180.0f) / TILE_DEG) * TILE_DEG;
  const int lat_block = (int)std::floor((env.lat_sou + 90.0f) / TILE_DEG) * TILE_DEG;
  const int lon_deg   = (int)env.lon_wes;
  const int lat_deg   = (int)env.lat_sou;

  const bool block_changed = lon_block != o_lon_REG_1 || lat_block != o_lat_REG_1 ||
                             stg.draw_planet != o_draw_planet || env.planet != o_planet;
  const bool corner_changed = lon_deg != o_lon_deg_1 || lat_deg != o_lat_deg_1 ||
                              stg.draw_planet != o_draw_planet || env.planet != o_planet;
  o_lon_REG_1 = lon_block, o_lat_REG_1 = lat_block;
  o_lon_deg_1 = lon_deg, o_lat_deg_1 = lat_deg;
  o_draw_planet = stg.draw_planet, o_planet = env.planet;

  // The sky conditions lengthen the far fog with altitude: once it reaches
  // 5 nm past the ground visibility, the planet's curve is in view.
  const bool visible = skyc.far_fog > PLANET_FOG_MARGIN_NM * con.nmtomtrs + atm.vis_ground;
  if (visible || corner_changed) lo_res_planet(corner_changed);
  if (visible || block_changed || corner_changed) hi_res_planet(lon_block, lat_block, block_changed, corner_changed);
}

void PLANET_forget_run() {
  o_lon_REG_1 = o_lat_REG_1 = o_lon_deg_1 = o_lat_deg_1 = o_draw_planet = o_planet = -1;
  DL_lo_planet = DL_hi_planet = 0;
  for (auto& col : tex_ref)
    for (int32_t& slot : col) slot = 0;
}

void PLANET_test_state(int32_t tiles[3][3], uint32_t* lo_list, uint32_t* hi_list) {
  for (int a = 0; a < 3; a++)
    for (int b = 0; b < 3; b++) tiles[a][b] = tex_ref[a][b];
  *lo_list = DL_lo_planet;
  *hi_list = DL_hi_planet;
}
