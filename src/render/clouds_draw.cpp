// clouds_draw.cpp -- drawing the cloud field: the flat sheets and the puffs,
// bucket by bucket from far to near; the puffs' colours from a shadow map
// seen along the light; the cloud-shadow texture the terrain projects.
// Runs: main thread, OpenGL context current. cloud_plot once per 3-D
// projection inside the dynamic-object pass; cloud_reset_col from
// cloud_update at the start of each projection, before the scene is drawn.
// Reads: clou, puff_buck, ren (viewer, light, shadow slots), atm (layers,
// visibility), skyc (cloud colours), ligt. Writes: puff_buck (orders,
// colours, distances), ren.num_cloud_buckets(_vis), slots 347 to 350, the
// platform's square target (the puff shadow's stages) or else the
// lower-left corner of the drawing buffer during the shadow pass; slot
// 303's minification filter during the puff pass (its own again after).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "render/HLCamera.h"
#include "render/clouds.h"
#include "render/clouds_draw.h"
#include "render/lightning-stars.h"
#include "render/puffs.h"
#include "render/skycons.h"
#include "scenery/io_dsf.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// ---------------------------------------------------------------------------
// [SECTION] Module state
// ---------------------------------------------------------------------------

// The puff atlas is 4 x 4 cells: corner q of cell (s, t) has the texture
// coordinates st<q+1>[s][t]. Lower-left, upper-left, upper-right, lower-right.
static float st1[4][4][2], st2[4][4][2], st3[4][4][2], st4[4][4][2];
static bool  st_made = false;
static void  make_st() {
  for (int s = 0; s < 4; s++)
    for (int t = 0; t < 4; t++) {
      st1[s][t][0] = s / 4.0f, st1[s][t][1] = t / 4.0f;
      st2[s][t][0] = s / 4.0f, st2[s][t][1] = (t + 1) / 4.0f;
      st3[s][t][0] = (s + 1) / 4.0f, st3[s][t][1] = (t + 1) / 4.0f;
      st4[s][t][0] = (s + 1) / 4.0f, st4[s][t][1] = t / 4.0f;
    }
  st_made = true;
}

// The atlas's filter for magnified puffs. A fragment whose level of detail
// is at or below 0 is magnified: it takes the linear filter of level 0,
// whatever the minification filter asks. A bucket whose drawn puffs all
// cover at least two screen pixels per atlas texel is drawn with the
// atlas's minification filter set to GL_LINEAR, so the driver spares every
// fragment its level-of-detail work and draws the same pixels; any other
// bucket has the loader's filter, which cloud_plot restores at its end, so
// outside the puff pass slot 303 samples with the loader's filter.
struct puff_atlas_filter {
  uint32_t changes     = 0;      // tman.changes(303) when the filters were read
  bool     read        = false;  // the filters have been read
  bool     usable      = false;  // linear magnification, a mipmap minification, no anisotropy
  GLint    min_filter  = 0;      // the loader's minification filter
  float    cell_texels = 0;      // texels across an atlas cell at level 0
  bool     linear_now  = false;  // the minification filter set is GL_LINEAR
  bool     allowed     = true;   // tests: false keeps the loader's filter throughout
};
static puff_atlas_filter atlas_filter;

void CLOU_test_puff_filter(bool allowed) { atlas_filter.allowed = allowed; }

// Reads slot 303's filters again when its image has changed.
static void atlas_filter_read() {
  puff_atlas_filter& f = atlas_filter;
  if (f.read && f.changes == tman.changes(303)) return;
  f.read       = true;
  f.changes    = tman.changes(303);
  f.linear_now = false;
  tman.bind_ref(303, 0, 0);
  GLint mag = 0, w = 0, h = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &f.min_filter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  GLfloat iso = 1.0f;
  if (ren.max_iso > 1.0f) glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &iso);
  f.cell_texels = (float)std::max(w, h) / 4.0f;
  f.usable      = mag == GL_LINEAR && (f.min_filter == GL_LINEAR_MIPMAP_LINEAR || f.min_filter == GL_LINEAR_MIPMAP_NEAREST) &&
             iso <= 1.0f && f.cell_texels > 0;
}

// Sets the bound atlas's minification filter: GL_LINEAR or the loader's.
static void atlas_filter_set(bool linear) {
  puff_atlas_filter& f = atlas_filter;
  if (f.linear_now == linear) return;
  f.linear_now = linear;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : f.min_filter);
}

// The puffs of the bucket being sorted: the comparators read their keys here.
static const puff_struct* g_puff_ptr = nullptr;

// The colouring's stage, 0..99; -1 after a full recolour, so that the next
// one-stage call starts a cycle.
static int32_t stage = -1;
// The shadow map seen along the light, [u][v]; 255 is fully lit. Only the
// first E rows and columns are used (E = cld_shadow_text_dxy).
static float shadow_array[512][512];

// Where the shadow pass draws: the tile of the E x E picture that the
// drawing buffer holds this time round (the whole picture when the window
// is at least E on each side).
static int32_t shad_tile_x = 0, shad_tile_y = 0, shad_tile_w = 0, shad_tile_h = 0;
// True while the puff shadow is built in the platform's square target, which
// keeps the earlier stages itself: no stage restores them from the work
// texture or copies them back into it, so no stage but the last reads a
// frame buffer (and with a software driver, such a read waits until every
// frame sent before is drawn).
static bool shad_own = false;

void CLOU_test_reset_draw() {
  stage        = -1;
  g_puff_ptr   = nullptr;
  atlas_filter = puff_atlas_filter{};
}
int32_t CLOU_test_stage() { return stage; }
float   CLOU_test_shadow_map(int u, int v) { return shadow_array[u][v]; }

// trunc(x) held to lo..hi; a NaN gives lo. Every float-to-int conversion of
// a position goes through here: far or broken inputs must not reach an
// out-of-range conversion.
static int trunc_held(double x, int lo, int hi) {
  if (!(x > (double)lo)) return lo;
  if (x >= (double)hi) return hi;
  return (int)x;
}

static float held(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// ---------------------------------------------------------------------------
// [SECTION] Sorting the puffs of a bucket
// ---------------------------------------------------------------------------

// A key that is not a number goes last in either order: the comparison
// must stay a strict ordering, or std::sort may run off the list.
struct sort_puff_shad {  // ascending distance to the light
  bool operator()(int32_t a, int32_t b) const {
    const float ka = g_puff_ptr[a].dis_sqr_shad, kb = g_puff_ptr[b].dis_sqr_shad;
    return ka < kb || (kb != kb && ka == ka);
  }
};
struct sort_puff_view {  // descending distance to the viewer: farthest first
  bool operator()(int32_t a, int32_t b) const {
    const float ka = g_puff_ptr[a].dis_sqr_view, kb = g_puff_ptr[b].dis_sqr_view;
    return ka > kb || (kb != kb && ka == ka);
  }
};

// Insertion sort while the list is nearly in order (a frame's keys move
// little: a hundredth of the colouring keys change per stage, the viewer
// moves a little per frame), giving up for std::sort (in place, no heap)
// once the moves pass a few per entry: a freshly built bucket in placement
// order would cost n^2 / 4 moves.
template <class Less> static void sort_nearly_sorted(int32_t* v, size_t n, Less less) {
  const size_t budget = 8 * n + 64;
  size_t       moves  = 0;
  for (size_t i = 1; i < n; i++) {
    const int32_t x = v[i];
    size_t        j = i;
    while (j > 0 && less(x, v[j - 1])) {
      v[j] = v[j - 1];
      j--;
      if (++moves > budget) {
        v[j] = x;
        std::sort(v, v + n, less);
        return;
      }
    }
    v[j] = x;
  }
}

void clou_class::cloud_sort_puff(int32_t sort_kind, int32_t bx, int32_t bz) {
  if (sort_kind != 0 && sort_kind != 1) return;
  if (bx < 0 || bx > 7 || bz < 0 || bz > 7) return;
  puff_buck_struct& b = puff_buck[bx][bz];
  g_puff_ptr          = b.puff.data();
  std::vector<int32_t>& idx = sort_kind == 0 ? b.shad_index : b.view_index;
  if (sort_kind == 0) sort_nearly_sorted(idx.data(), idx.size(), sort_puff_shad());
  else sort_nearly_sorted(idx.data(), idx.size(), sort_puff_view());
}

// ---------------------------------------------------------------------------
// [SECTION] Drawing (cloud_plot)
// ---------------------------------------------------------------------------

// nearest integer, halves away from zero, in double (the caller holds it).
static double nearest(double x) { return x >= 0.0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

int CLOU_octant(float psi_deg) {
  if (psi_deg < 45) return 1;
  if (psi_deg < 90) return 2;
  if (psi_deg < 135) return 3;
  if (psi_deg < 180) return 4;
  if (psi_deg < 225) return 5;
  if (psi_deg < 270) return 6;
  if (psi_deg < 315) return 7;
  return 8;
}

// Buckets beyond this many either side of the viewer's are never visited:
// 64 buckets are 1,111 km, six times the largest visibility (185,200 m).
constexpr int CLOU_WINDOW_MAX_BUCKETS = 64;

bool CLOU_window(float xv, float zv, float vis, int octant, float ox, float oz, float dx, float dz, int* i_w, int* i_e,
                 int* k_n, int* k_s) {
  if (!std::isfinite(xv) || !std::isfinite(zv) || !std::isfinite(vis) || !std::isfinite(ox) || !std::isfinite(oz) ||
      !(dx > 0.0f) || !(dz > 0.0f))
    return false;
  const double Mw = (octant == 2 || octant == 3) ? 0.0 : vis;
  const double Me = (octant == 6 || octant == 7) ? 0.0 : vis;
  const double Mn = (octant == 4 || octant == 5) ? 0.0 : vis;
  const double Ms = (octant == 1 || octant == 8) ? 0.0 : vis;
  // The viewer's own bucket; a viewer further out than any int can count
  // buckets sees no cloud.
  const double iv = std::floor(((double)xv - ox) / dx), kv = std::floor(((double)oz - zv) / dz);
  constexpr double FAR = 1.0e9;
  if (!(std::fabs(iv) < FAR) || !(std::fabs(kv) < FAR)) return false;
  const double M = CLOU_WINDOW_MAX_BUCKETS;
  auto clamp_to = [&](double x, double c) { return x < c - M ? c - M : (x > c + M ? c + M : x); };
  *i_w = (int)clamp_to(nearest(((double)xv - Mw - ox) / dx - 1.0), iv);
  *i_e = (int)clamp_to(nearest(((double)xv + Me - ox) / dx + 1.0), iv);
  *k_n = (int)clamp_to(nearest(((double)oz - ((double)zv - Mn)) / dz + 1.0), kv);
  *k_s = (int)clamp_to(nearest(((double)oz - ((double)zv + Ms)) / dz - 1.0), kv);
  return true;
}

// The drop of a sea-level-parallel surface at height h below the local
// frame's plane at local (x, z): the local y of the point at the same
// latitude and longitude and elevation h.
static float curved_y(double x, double h, double z) {
  double lat, lon, ele;
  xdob_latlonel_with_xyz(&lat, &lon, &ele, x, h, z);
  float px, py, pz;
  xyz_with_latlonel(&px, &py, &pz, lat, lon, h);
  return py;
}

// One bucket's flat sheet of layer L, in bucket coordinates (the matrix is
// already moved to the bucket's south-west corner at sea level).
static void plot_sheet(int L, int i, int k, double x_b, double z_b, float y_b, float vx, float vy, float vz, double V2,
                       float dx, float dz) {
  const int T = atm.cld_type[L];
  if (!(T >= 1 && T <= 3) && !(T == 6 && ren.view_ele_msl > atm.tops_h_MSL[L])) return;
  OGL_setstate(1, 1, 3, 5, 8, T == 6 ? 10 : 11);
  OGL_setcolorINDEX(44, 1.0f);
  int   slot;
  float h;
  const float mid = 0.5f * (atm.base_h_MSL[L] + atm.tops_h_MSL[L]);
  switch (T) {
  case 1: slot = 296 + L, h = mid; break;
  case 2: slot = 298 + L, h = mid; break;
  case 3: slot = 300 + L, h = mid; break;
  default: slot = 302, h = atm.tops_h_MSL[L]; break;
  }
  tman.bind_ref(slot, 0, 0);
  // High cirrus: one image over 4 x 4 buckets, the quarter of bucket (i, k)
  // by the unbounded indices (the slot repeats).
  float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
  if (T == 1) s0 = i / 4.0f, s1 = (i + 1) / 4.0f, t0 = k / 4.0f, t1 = (k + 1) / 4.0f;
  const float cx[4] = {0, 0, dx, dx}, cz[4] = {0, -dz, -dz, 0};
  const float cs[4] = {s0, s0, s1, s1}, ct[4] = {t0, t1, t1, t0};
  const float nv    = held(r_manual_lighting + g_manual_lighting + b_manual_lighting, 0.0f, 1.0f);
  glBegin(GL_QUADS);
  for (int q = 0; q < 4; q++) {
    const float  y  = curved_y(x_b + cx[q], h, z_b + cz[q]) - y_b;
    const double d2 = (double)(vx - cx[q]) * (vx - cx[q]) + (double)(vy - y) * (vy - y) + (double)(vz - cz[q]) * (vz - cz[q]);
    const float  a  = (V2 > 0.0 ? held((float)(1.0 - d2 / V2), 0.0f, 1.0f) : 0.0f) * ren.current_alpha;
    if (ren.night_vision_on) glColor4f(0, nv, 0, a);
    else glColor4f(r_manual_lighting, g_manual_lighting, b_manual_lighting, a);
    glTexCoord2f(cs[q], ct[q]);
    glVertex3f(cx[q], y, cz[q]);
  }
  glEnd();
}

struct puff_pass_in {
  float X[4], Y[4], Z[4];  // billboard corner directions
  float V2;                // visibility squared
  bool  lit;               // a strike is in progress
  float brt, R2;           // its brightness and the squared reach of its light
  // Magnification: a puff of radius r whose farthest point lies at eye
  // depth d covers 2 r px_per_m / d pixels across, its cell cell_texels
  // texels. mag_ok: the projection is a perspective one, the squares face
  // the eye (so each is drawn at one scale) and the atlas's filters allow it.
  bool  mag_ok;
  float mv_z[4];           // the camera's eye-depth row: eye z of a local point
  float mag_k;             // cell_texels / px_per_m: with r / d at or above it a cell spans twice its texels
};

// 1 when every puff of the bucket that will be drawn is magnified with a
// level of detail of -1 or less (a margin for the driver's estimate of it)
// at each of its pixels, 0 when one is not, -1 when none will be drawn. The
// depth of a puff's farthest point is taken as its centre's plus its
// radius: the squares face the eye to within 0.05.
static int bucket_magnified(const puff_buck_struct& b, int n, float ez_b, float vx, float vy, float vz,
                            const puff_pass_in& in) {
  int any = -1;
  for (int m = 0; m < n; m++) {
    const int32_t pi = b.view_index[(size_t)m];
    if (pi < 0 || (size_t)pi >= b.puff.size()) continue;
    const puff_struct& p  = b.puff[(size_t)pi];
    const float        px = p.xyzr[0], py = p.xyzr[1], pz = p.xyzr[2], r = std::fabs(p.xyzr[3]);
    const float        d2 = (vx - px) * (vx - px) + (vy - py) * (vy - py) + (vz - pz) * (vz - pz);
    if (!(d2 < in.V2)) continue;
    const float depth = -(ez_b + in.mv_z[0] * px + in.mv_z[1] * py + in.mv_z[2] * pz) + r;
    if (!(r >= in.mag_k * depth)) return 0;
    any = 1;
  }
  return any;
}

// One bucket's puffs: distances, alpha, colour, quads; then the bucket's
// drawing order for next time.
static void plot_puffs_of(clou_class& c, int bx, int bz, double x_b, double z_b, float y_b, float vx, float vy,
                          float vz, const puff_pass_in& in) {
  OGL_setstate(1, 1, 3, 5, 8, 11);
  OGL_setcolorINDEX(44, 1.0f);
  tman.bind_ref(303, 0, 0);
  puff_buck_struct& b  = puff_buck[bx][bz];
  const float       sx = (float)(std::trunc((double)ligt.strike_xyz[0][0][0]) - x_b);
  const float       sz = (float)(std::trunc((double)ligt.strike_xyz[0][0][2]) - z_b);
  const int         n  = std::min<int>(b.puff_number, (int)b.view_index.size());
  if (in.mag_ok) {
    // A bucket that draws nothing leaves the filter as it is.
    const float ez_b = (float)(in.mv_z[0] * x_b + in.mv_z[1] * y_b + in.mv_z[2] * z_b + in.mv_z[3]);
    const int   mag  = bucket_magnified(b, n, ez_b, vx, vy, vz, in);
    if (mag >= 0) atlas_filter_set(mag == 1);
  }
  // Immediate mode: the driver takes these without allocating, where
  // client arrays cost it an upload buffer per call.
  glBegin(GL_QUADS);
  for (int m = 0; m < n; m++) {
    const int32_t pi = b.view_index[(size_t)m];
    if (pi < 0 || (size_t)pi >= b.puff.size()) continue;
    puff_struct& p  = b.puff[(size_t)pi];
    const float  px = p.xyzr[0], py = p.xyzr[1], pz = p.xyzr[2], r = p.xyzr[3];
    const float  d2 = (vx - px) * (vx - px) + (vy - py) * (vy - py) + (vz - pz) * (vz - pz);
    p.dis_sqr_view  = d2;
    if (!(d2 < in.V2)) continue;
    p.rgba[3] = 1.0f - d2 / in.V2;
    float cr = p.rgba[0], cg = p.rgba[1], cb = p.rgba[2];
    if (in.lit) {
      const float h2 = (sz - pz) * (sz - pz) + (sx - px) * (sx - px);
      if (h2 < in.R2) {
        const float add = held(in.brt * (1.0f - h2 / in.R2), 0.0f, in.brt);
        cr = held(cr + add, 0, 1), cg = held(cg + add, 0, 1), cb = held(cb + add, 0, 1);
      }
    }
    const int    s     = p.s_index & 3, t = p.t_index & 3;
    const float* tc[4] = {st1[s][t], st2[s][t], st3[s][t], st4[s][t]};
    glColor4f(cr, cg, cb, p.rgba[3]);
    for (int q = 0; q < 4; q++) {
      glTexCoord2fv(tc[q]);
      glVertex3f(px + r * in.X[q], py + r * in.Y[q], pz + r * in.Z[q]);
    }
  }
  glEnd();
  c.cloud_sort_puff(1, bx, bz);
}

// The projection's share of the magnification test, once per call: the
// camera's eye-depth row, and mag_k from the atlas's cell and the pixels a
// metre covers at unit depth (the lesser of the two axes). Off unless the
// projection is a perspective one and the squares' right (corner 3 minus
// corner 0) and up (corner 1 minus corner 0) halves lie square to the eye's
// axis, so that each square is drawn at one scale.
static void puff_mag_setup(puff_pass_in& in) {
  in.mag_ok = false;
  in.mag_k  = 0.0f;
  if (!atlas_filter.allowed || ren.num_tex_units < 1) return;
  atlas_filter_read();
  if (!atlas_filter.usable) return;
  float pm[16], mv[16];
  GLint vp[4];
  glGetFloatv(GL_PROJECTION_MATRIX, pm);
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  glGetIntegerv(GL_VIEWPORT, vp);
  for (int e = 0; e < 4; e++) in.mv_z[e] = mv[2 + 4 * e];
  auto eye_dz = [&](int q) {
    return 0.5f * (in.mv_z[0] * (in.X[q] - in.X[0]) + in.mv_z[1] * (in.Y[q] - in.Y[0]) + in.mv_z[2] * (in.Z[q] - in.Z[0]));
  };
  const float px_per_m = 0.5f * std::min(std::fabs(pm[0]) * (float)vp[2], std::fabs(pm[5]) * (float)vp[3]);
  in.mag_ok = pm[11] == -1.0f && pm[15] == 0.0f && std::fabs(eye_dz(3)) < 0.05f && std::fabs(eye_dz(1)) < 0.05f &&
              px_per_m > 0.0f;
  if (in.mag_ok) in.mag_k = atlas_filter.cell_texels / px_per_m;
}

void clou_class::cloud_plot() {
  if (!st_made) make_st();
  const double d2r = con.degtorad;
  const float  psi = ren.final_psi, the = ren.final_the;
  const float  V   = atm.vis_sky;
  const float  xv = ren.view_xyz[0], yv = ren.view_xyz[1], zv = ren.view_xyz[2];
  ren.num_cloud_buckets = ren.num_cloud_buckets_vis = 0;
  const float dx = cld_buc_dx, dz = cld_buc_dz, ox = cld_buc00_origin_x, oz = cld_buc00_origin_z;

  // 1. Billboard corners: the square (u right, v up) turned by the view's
  // pitch and then its heading, shared by every puff.
  puff_pass_in in;
  {
    const float sp = (float)std::sin(psi * d2r), cp = (float)std::cos(psi * d2r);
    const float sth = (float)std::sin(the * d2r), cth = (float)std::cos(the * d2r);
    const float U[4] = {-1, -1, 1, 1}, W[4] = {-1, 1, 1, -1};
    for (int q = 0; q < 4; q++) {
      in.X[q] = cp * U[q] - sp * sth * W[q];
      in.Y[q] = cth * W[q];
      in.Z[q] = sp * U[q] + cp * sth * W[q];
    }
  }
  // 2. Lightning: its light reaches 15,000 m at full brightness.
  in.lit = ligt.in_prog();
  in.brt = ligt.brt_rat_strike();
  in.R2  = (15000.0f * in.brt) * (15000.0f * in.brt);

  // 3.-4. Octant and the window of buckets. A broken viewer or visibility
  // draws no cloud (the lightning and smoke still follow).
  const int oct = CLOU_octant(psi);
  int       i_w, i_e, k_n, k_s;
  const bool any = std::isfinite(yv) && std::isfinite(ren.view_ele_msl) &&
                   CLOU_window(xv, zv, V, oct, ox, oz, dx, dz, &i_w, &i_e, &k_n, &k_s);
  const double V2 = V > 0.0f ? (double)V * V : 0.0;  // no visibility: nothing within it
  in.V2           = (float)V2;

  // 5. Visiting order, far to near.
  const bool cols_east_first = oct <= 4;  // looking east of north: columns from the east
  const bool rows_south_first = oct >= 3 && oct <= 6;
  const bool rows_outer       = oct == 1 || oct == 4 || oct == 5 || oct == 8;
  const int  ia = cols_east_first ? i_e : i_w, ib = cols_east_first ? i_w : i_e, istep = cols_east_first ? -1 : 1;
  // Rows are counted north (k_n >= k_s): north to south is downwards.
  const int  ka = rows_south_first ? k_s : k_n, kb = rows_south_first ? k_n : k_s, kstep = rows_south_first ? 1 : -1;

  // 6. The layer nearer the viewer's elevation is drawn second; layer 1
  // on a tie.
  const float m0   = ren.view_ele_msl - 0.5f * (atm.base_h_MSL[0] + atm.tops_h_MSL[0]);
  const float m1   = ren.view_ele_msl - 0.5f * (atm.base_h_MSL[1] + atm.tops_h_MSL[1]);
  const int   near = std::fabs(m0) < std::fabs(m1) ? 0 : 1;
  const int   far  = 1 - near;
  const bool  puffs = atm.cld_type[0] >= 4 && atm.cld_type[0] <= 6 ? true : (atm.cld_type[1] >= 4 && atm.cld_type[1] <= 6);

  in.mag_ok = false;
  if (any && puffs) puff_mag_setup(in);

  // 7.
  glDisable(GL_CULL_FACE);
  if (any) {
    // 8. Three passes: far sheet, near sheet, puffs.
    for (int pass = 0; pass < 3; pass++) {
      const int na = rows_outer ? ka : ia, nb = rows_outer ? kb : ib, nstep = rows_outer ? kstep : istep;
      const int ma = rows_outer ? ia : ka, mb = rows_outer ? ib : kb, mstep = rows_outer ? istep : kstep;
      for (int a = na; nstep > 0 ? a <= nb : a >= nb; a += nstep)
        for (int m = ma; mstep > 0 ? m <= mb : m >= mb; m += mstep) {
          const int i = rows_outer ? m : a, k = rows_outer ? a : m;
          ren.num_cloud_buckets++;
          ren.num_cloud_buckets_vis++;
          if (pass == 2 && !puffs) continue;
          const double x_b = (double)ox + (double)i * dx, z_b = (double)oz - (double)k * dz;
          const float  y_b = curved_y(x_b + 0.5 * dx, 0.0, z_b - 0.5 * dz);
          const float  vx = (float)(xv - x_b), vy = yv - y_b, vz = (float)(zv - z_b);
          const bool   sheet = pass < 2;
          const int    L     = pass == 0 ? far : near;
          glPushMatrix();
          glTranslated(x_b, y_b, z_b);
          if (sheet) plot_sheet(L, i, k, x_b, z_b, y_b, vx, vy, vz, V2, dx, dz);
          else plot_puffs_of(*this, ((i % 8) + 8) % 8, ((k % 8) + 8) % 8, x_b, z_b, y_b, vx, vy, vz, in);
          glPopMatrix();
        }
    }
  }

  if (atlas_filter.linear_now) {
    tman.bind_ref(303, 0, 0);
    atlas_filter_set(false);
  }

  // 9.
  glEnable(GL_CULL_FACE);
  ligt.plot();
  puff.plot_puffs();
}

// ---------------------------------------------------------------------------
// [SECTION] Colours and the shadow texture (cloud_reset_col)
// ---------------------------------------------------------------------------

static bool flat_shadow() { return ren.shadow_final_tex == 349 || ren.shadow_final_tex == 350; }

// One white or textured quad over the tile's share of the E x E picture.
static void whole_picture_quad(int E, bool textured) {
  glBegin(GL_QUADS);
  if (textured) glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  if (textured) glTexCoord2f(0, 1);
  glVertex2f(0, (float)E);
  if (textured) glTexCoord2f(1, 1);
  glVertex2f((float)E, (float)E);
  if (textured) glTexCoord2f(1, 0);
  glVertex2f((float)E, 0);
  glEnd();
}

void clou_class::shadow_cap1(int32_t first_stage) {
  const int E = std::min(cld_shadow_text_dxy, 512);
  // 1. Texel units over the lower-left of the drawing buffer; one tile of
  // the picture when the window is smaller than E.
  glViewport(0, 0, shad_tile_w, shad_tile_h);
  xcam.SetupOrtho(shad_tile_x, shad_tile_x + shad_tile_w, shad_tile_y, shad_tile_y + shad_tile_h, 0.0,
                  4.0 * std::sqrt(2.0 * E * E));
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(xcam.mPerspective);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // 2.
  const bool flat = flat_shadow();
  // 3. Start white.
  if (first_stage || flat) {
    OGL_setstate(1, 0, 3, 4, 9, 11);
    OGL_setcolorINDEX(44, 1.0f);
    whole_picture_quad(E, false);
  }
  // 4. Earlier stages back from the work texture (the square target still
  // holds them), or the layer's image in black through its own alpha.
  if ((!first_stage && !shad_own) || flat) {
    if (!flat) {
      OGL_setstate(1, 1, 3, 4, 9, 11);
      OGL_setcolorINDEX(44, 1.0f);
    } else {
      OGL_setstate(1, 1, 3, 5, 9, 11);
      OGL_setcolorINDEX(11, 1.0f);
    }
    tman.bind_ref(ren.shadow_build_tex, 0, 0);
    whole_picture_quad(E, true);
  }
}

void clou_class::shadow_cap2(int32_t last_stage) {
  const int  E    = std::min(cld_shadow_text_dxy, 512);
  const bool flat = flat_shadow();
  if (last_stage || flat) {
    // The darkness scaled by the shadow opacity.
    OGL_setstate(1, 0, 3, 5, 9, 11);
    OGL_setcolorINDEX(44, 1.0f - ren.shadow_alpha);
    whole_picture_quad(E, false);
    OGL_setstate(1, 1, 3, 5, 9, 11);
    OGL_setcolorINDEX(44, 1.0f);
    tman.bind_ref(ren.shadow_final_tex, 0, 0);
  } else if (!shad_own) {
    OGL_setstate(1, 1, 3, 5, 9, 11);
    OGL_setcolorINDEX(44, 1.0f);
    tman.bind_ref(ren.shadow_build_tex, 0, 0);
  }
  if (last_stage || flat || !shad_own)
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, shad_tile_x, shad_tile_y, 0, 0, shad_tile_w, shad_tile_h);
  OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
}

void clou_class::cloud_reset_col(int32_t has_puffs, int32_t full) {
  if (!st_made) make_st();
  // 1. Stage.
  stage += 1;
  while (stage > 99) stage -= 100;
  while (stage < 0) stage += 100;
  bool first = stage == 0, last = stage == 99;
  if (full) {
    stage = -1;
    first = last = true;
  }
  const int  E       = std::min(std::max(cld_shadow_text_dxy, 0), 512);
  const bool shadows = ren.shadow_final_tex != 0 && E > 0;

  // 3.-7. The colours, and the shadow map, on the processor; the quads are
  // sent after, once per tile of the picture.
  if (has_puffs) {
    // 4. Stage ranges.
    for (int bx = 0; bx < 8; bx++)
      for (int bz = 0; bz < 8; bz++) {
        puff_buck_struct& b = puff_buck[bx][bz];
        const int n = std::max(0, std::min<int>(b.puff_number, (int)std::min(b.puff.size(), b.shad_index.size())));
        if (full) b.p1 = 0, b.p2 = n;
        else {
          b.p1 = std::min(std::max((int)((int64_t)n * stage / 100), 0), n);
          b.p2 = std::min(std::max((int)((int64_t)n * (stage + 1) / 100), 0), n);
        }
      }
    // 5.
    if (first)
      for (int u = 0; u < E; u++) std::fill(shadow_array[u], shadow_array[u] + E, 255.0f);
    // 6. Light direction and the scales, texels per metre.
    const float sa = ren.sin_azi_any, ca = ren.cos_azi_any, sd = ren.sin_dec_any, cd = ren.cos_dec_any;
    const float dx = cld_buc_dx, dz = cld_buc_dz;
    const float D  = std::sqrt(dx * dx + dz * dz);
    const float P[3] = {-sa * D * 100.0f, ca * cd * D * 100.0f, ca * sd * D * 100.0f};
    const float kx = E / (8.0f * dx), kz = E / (8.0f * dz), kr = E / (8.0f * D);
    // 7.
    for (int bx = 0; bx < 8; bx++)
      for (int bz = 0; bz < 8; bz++) {
        puff_buck_struct& b = puff_buck[bx][bz];
        if (b.p1 >= b.p2) continue;  // nothing treated: the order can wait for a stage that uses it
        for (int m = b.p1; m < b.p2; m++) {
          puff_struct& p = b.puff[(size_t)b.shad_index[(size_t)m]];
          const float  ex = p.xyzr[0] - P[0], ey = p.xyzr[1] - P[1], ez = p.xyzr[2] - P[2];
          p.dis_sqr_shad  = ex * ex + ey * ey + ez * ez;
        }
        cloud_sort_puff(0, bx, bz);
        for (int m = b.p1; m < b.p2; m++) {
          puff_struct& p  = b.puff[(size_t)b.shad_index[(size_t)m]];
          const float  gx = p.xyzr[0] + bx * dx, gy = p.xyzr[1], gz = p.xyzr[2] - bz * dz;
          const float  rp = p.xyzr[3] * kr;
          const int    R  = trunc_held(rp, 0, E);
          const int    u  = trunc_held((gx * ca + (gy * cd + gz * sd) * sa) * kx, 0, E - 1);
          const int    v  = trunc_held((gy * sd - gz * cd) * kz, 0, E - 1);
          const float  s  = E > 0 ? shadow_array[u][v] : 255.0f;
          for (int c = 0; c < 3; c++) {
            const float lgt = skyc.cld_lgt[c], drk = skyc.cld_drk[c];
            const float x   = lgt + (s - 255.0f) * (lgt - drk) / 255.0f;
            p.rgba[c]       = lgt >= drk ? held(x, drk, lgt) : held(x, lgt, drk);
          }
          const int u0 = std::max(u - R, 0), u1 = std::min(u + R, E), v0 = std::max(v - R, 0), v1 = std::min(v + R, E);
          for (int a = u0; a < u1; a++)
            for (int w = v0; w < v1; w++) shadow_array[a][w] *= 0.65f;
        }
      }
  }
  if (!shadows) return;

  // 2. and 8., per tile: the shadow pass with this stage's puffs. The puff
  // shadow goes to the square target where there is one, as one tile; one
  // just made starts white whatever the stage.
  bool fresh = false;
  shad_own   = !flat_shadow() && SYS_gl_target_begin(E, &fresh);
  if (fresh) first = true;
  const int win_w = shad_own ? E : std::max(1, (int)mnw.x_res_now);
  const int win_h = shad_own ? E : std::max(1, (int)mnw.y_res_now);
  const float dx = cld_buc_dx, dz = cld_buc_dz, D = std::sqrt(dx * dx + dz * dz);
  const float kx = E / (8.0f * dx), kz = E / (8.0f * dz), kr = E / (8.0f * D);
  for (shad_tile_y = 0; shad_tile_y < E; shad_tile_y += win_h)
    for (shad_tile_x = 0; shad_tile_x < E; shad_tile_x += win_w) {
      shad_tile_w = std::min(win_w, E - shad_tile_x);
      shad_tile_h = std::min(win_h, E - shad_tile_y);
      shadow_cap1(first);
      OGL_setstate(1, 1, 3, 5, 9, 11);
      OGL_setcolorINDEX(67, 1.0f);
      tman.bind_ref(303, 0, 0);
      glBegin(GL_QUADS);
      if (has_puffs)
        for (int bx = 0; bx < 8; bx++)
          for (int bz = 0; bz < 8; bz++) {
            const puff_buck_struct& b = puff_buck[bx][bz];
            for (int m = b.p1; m < b.p2; m++) {
              const puff_struct& p  = b.puff[(size_t)b.shad_index[(size_t)m]];
              const float        cx = (p.xyzr[0] + bx * dx) * kx, cy = -(p.xyzr[2] - bz * dz) * kz;
              const float        rp = p.xyzr[3] * kr;
              const int          s = p.s_index & 3, t = p.t_index & 3;
              glTexCoord2fv(st1[s][t]);
              glVertex2f(cx - rp, cy - rp);
              glTexCoord2fv(st2[s][t]);
              glVertex2f(cx - rp, cy + rp);
              glTexCoord2fv(st3[s][t]);
              glVertex2f(cx + rp, cy + rp);
              glTexCoord2fv(st4[s][t]);
              glVertex2f(cx + rp, cy - rp);
            }
          }
      glEnd();
      shadow_cap2(last);
    }
  shad_tile_x = shad_tile_y = 0;
  if (shad_own) SYS_gl_target_end();
  shad_own = false;
}
