// clouds.cpp -- the cloud field: its build from the weather, the puff
// buckets and the flat-layer images.
// Runs: main thread, context current (once per projection of each frame,
// and while the weather screen is open). Reads: atm, ren, skyc, con,
// randrat. Writes: clou, puff_buck, texture slots 296-302 and 347-350,
// scratch_dx/scratch_dy (the shadow textures' size).

#include "render/clouds.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/0_math_utils.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_ren.h"
#include "platform/sys_platform.h"
#include "render/hl_least_render.h"
#include "render/skycons.h"
#include "shell/texman.h"

float (&clou_class::parcel_rho)[CLOU_PARCELS_I][CLOU_PARCELS_J][CLOU_PARCELS_K] =
    *static_cast<float (*)[CLOU_PARCELS_I][CLOU_PARCELS_J][CLOU_PARCELS_K]>(
        SYS_zeroed_store(sizeof(float[CLOU_PARCELS_I][CLOU_PARCELS_J][CLOU_PARCELS_K])));

// One bit per cell of the density grid, [i][j][k / 64] bit k % 64: set
// where the cell is denser than the placement threshold. The placement
// attempts land at random cells of the 16 MiB grid, each a cache (and
// mostly a page-table) miss; this half-megabyte copy of the one comparison
// they make stays in the caches. Zeroed pages like the grid's.
constexpr int CLOU_DENSE_WORDS = CLOU_PARCELS_K / 64;
static uint64_t (&clou_dense)[CLOU_PARCELS_I][CLOU_PARCELS_J][CLOU_DENSE_WORDS] =
    *static_cast<uint64_t (*)[CLOU_PARCELS_I][CLOU_PARCELS_J][CLOU_DENSE_WORDS]>(
        SYS_zeroed_store(sizeof(uint64_t[CLOU_PARCELS_I][CLOU_PARCELS_J][CLOU_DENSE_WORDS])));

puff_buck_struct  puff_buck[CLOU_BUCKETS][CLOU_BUCKETS];
const puff_struct zero_puff = {};

// [Snapshot] the inputs of the last build. The initial -1s differ from any
// setting, so the first update builds everything.
static float   ren_sel_cld_num_rat = -1.0f;
static float   ren_sel_cld_rad_rat = -1.0f;
static float   ren_cld_typ[2]      = {0.0f, 0.0f};
static float   ren_cld_bas[2]      = {0.0f, 0.0f};  // m MSL
static float   ren_rain_set        = -1.0f;
static float   ren_tstm_set        = -1.0f;
static int32_t ren_seed            = -1;
static float   ren_cld_drk[3]      = {0.0f, 0.0f, 0.0f};
static float   ren_cld_lgt[3]      = {0.0f, 0.0f, 0.0f};
static float   ren_shadow_alpha    = -1.0f;
static int32_t ren_sha_tex         = 0;
static int32_t ren_inited          = 0;

// Change tolerances: a puff ratio moves by more than a thousandth, a base by
// more than 100 m, rain, storm, a colour component or the shadow opacity by
// more than a tenth.
constexpr float CLOU_RAT_TOL    = 0.001f;
constexpr float CLOU_BASE_TOL_M = 100.0f;
constexpr float CLOU_SET_TOL    = 0.1f;

// The field: three times the first entry of the terrain visibility table
// (46,300 m, 25 nm) across, in 8 buckets; 40,000 ft high.
constexpr float CLOU_VIS_TER_M  = 46300.0f;
constexpr float CLOU_FIELD_H_FT = 40000.0f;
// The rendering settings offer puff ratios up to 9.99; more from a hand-
// edited preference file would make billions of placement attempts.
constexpr float CLOU_RAT_MAX = 9.99f;

// The seven flat-layer images: family, images installed (K), format flags.
struct clou_layer_image {
  const char* family;
  int         count;
  int         flags;
};
static const clou_layer_image clou_layer_images[7] = {
    {"cld_hi_cirrus", 4, 5}, {"cld_hi_cirrus", 4, 5}, {"cld_cirrus", 12, 5}, {"cld_cirrus", 12, 5},
    {"cld_stratus", 3, 5},   {"cld_stratus", 3, 5},   {"cld_ocast", 4, 4}};
static_assert(sizeof clou_layer_images / sizeof clou_layer_images[0] == 7, "slots 296 to 302");
constexpr int CLOU_FIRST_LAYER_SLOT = 296;

static bool clou_flat_type(int t) { return t >= 1 && t <= 3; }
static bool clou_puff_type(int t) { return t >= 4 && t <= 6; }
static bool clou_differs(float a, float b, float tol) { return std::fabs(a - b) > tol; }

// A puff ratio as the build uses it: at most the settings' maximum, and the
// default 1 for a non-finite one; a non-positive ratio still means no puffs.
static float clou_puff_ratio(float r) {
  if (!std::isfinite(r)) return 1.0f;
  return r > CLOU_RAT_MAX ? CLOU_RAT_MAX : r;
}

// The density a placement attempt must exceed: higher when a layer is of
// type 6.
static float clou_puff_threshold() { return atm.cld_type[0] == 6 || atm.cld_type[1] == 6 ? 0.2f : 0.08f; }

static void clou_place_puffs(clou_class& c, bool marked);

static void clou_reset_snapshot() {
  ren_sel_cld_num_rat = ren_sel_cld_rad_rat = -1.0f;
  ren_cld_typ[0] = ren_cld_typ[1] = 0.0f;
  ren_cld_bas[0] = ren_cld_bas[1] = 0.0f;
  ren_rain_set = ren_tstm_set = -1.0f;
  ren_seed                    = -1;
  for (int c = 0; c < 3; c++) ren_cld_drk[c] = ren_cld_lgt[c] = 0.0f;
  ren_shadow_alpha = -1.0f;
  ren_sha_tex      = 0;
  ren_inited       = 0;
}

// Zeroes the density grid, page by page where something is there: the
// untouched grid stays 16 MiB of zero pages that cost no memory (neither
// read nor written). The test processes reset the records around every
// case; comparing the untouched grid with zeros read every page, about
// 4,100 page faults in each process.
static void clou_clear_grid() {
  const SysStore grid = {clou_class::parcel_rho, sizeof clou_class::parcel_rho};
  SYS_zero_stores(&grid, 1);
}

void CLOU_reset_all() {
  clou_reset_snapshot();
  clou = clou_class{};
  clou_clear_grid();
  for (auto& col : puff_buck)
    for (puff_buck_struct& b : col) b = puff_buck_struct{};
}

// [Change test] ---------------------------------------------------------------

void clou_class::cloud_update() {
  LEAST_trace("cloud_update");  // the frame's order test hears each step of a projection
  const int   t0   = atm.cld_type[0], t1 = atm.cld_type[1];
  const int   seed = (uint8_t)atm.weather_seed;  // the seed byte, read unsigned
  bool        geo  = false;
  geo |= clou_differs(ren.sel_cld_num_rat, ren_sel_cld_num_rat, CLOU_RAT_TOL);
  geo |= clou_differs(ren.sel_cld_rad_rat, ren_sel_cld_rad_rat, CLOU_RAT_TOL);
  geo |= (float)t0 != ren_cld_typ[0] || (float)t1 != ren_cld_typ[1];
  geo |= clou_differs(atm.base_h_MSL[0], ren_cld_bas[0], CLOU_BASE_TOL_M);
  geo |= clou_differs(atm.base_h_MSL[1], ren_cld_bas[1], CLOU_BASE_TOL_M);
  geo |= clou_differs(atm.rain_set, ren_rain_set, CLOU_SET_TOL);
  geo |= clou_differs(atm.tstm_set, ren_tstm_set, CLOU_SET_TOL);
  const bool seed_chg = seed != ren_seed;
  geo |= seed_chg;
  bool col = false;
  for (int c = 0; c < 3; c++) {
    col |= clou_differs(skyc.cld_drk[c], ren_cld_drk[c], CLOU_SET_TOL);
    col |= clou_differs(skyc.cld_lgt[c], ren_cld_lgt[c], CLOU_SET_TOL);
  }
  const bool alpha_chg = clou_differs(ren.shadow_alpha, ren_shadow_alpha, CLOU_SET_TOL);
  const bool sha_chg   = ren.shadow_build_tex != ren_sha_tex;
  const bool first     = ren_inited != 1;
  const bool flat      = clou_flat_type(t0) || clou_flat_type(t1);
  const bool puffs     = clou_puff_type(t0) || clou_puff_type(t1);

  // The snapshot is stored before anything is rebuilt.
  ren_inited = 1;
  if (geo) {
    ren_sel_cld_num_rat = ren.sel_cld_num_rat;
    ren_sel_cld_rad_rat = ren.sel_cld_rad_rat;
    ren_cld_typ[0] = (float)t0, ren_cld_typ[1] = (float)t1;
    ren_cld_bas[0] = atm.base_h_MSL[0], ren_cld_bas[1] = atm.base_h_MSL[1];
    ren_rain_set = atm.rain_set, ren_tstm_set = atm.tstm_set;
    ren_seed = seed;
  }
  if (seed_chg) ren_seed = seed;
  if (col)
    for (int c = 0; c < 3; c++) ren_cld_drk[c] = skyc.cld_drk[c], ren_cld_lgt[c] = skyc.cld_lgt[c];
  if (alpha_chg) ren_shadow_alpha = ren.shadow_alpha;
  if (sha_chg) ren_sha_tex = ren.shadow_build_tex;

  if (seed_chg) load_layer_images(seed);
  if (first) cloud_reset_one();
  if (geo) cloud_reset_geo();
  if ((flat || puffs) && (geo || col || sha_chg)) cloud_reset_col(puffs, 1);
  if (puffs || alpha_chg) cloud_reset_col(puffs, 0);
}

// [Layer images] ----------------------------------------------------------------

// The seven flat-layer images the seed picks, n = 1..7 into slots 296..302:
// image N = trunc(randrat[(seed + n) mod 10000] x K) + 1 of its family. All
// seven reload whatever types are in use, so the two layers of one type may
// show different images. A missing image is the texture manager's fatal alert.
void clou_class::load_layer_images(int seed) {
  for (int n = 1; n <= 7; n++) {
    const clou_layer_image& li = clou_layer_images[n - 1];
    const float             r  = randrat[(seed + n) % RANDRAT_COUNT];
    char                    num[16];  // up to 12 characters with the terminating zero
    int_to_str((int)(r * (float)li.count) + 1, num, 1, 0);
    const std::string name = std::string("world:clouds:") + li.family + "_" + num + ".png";
    tman.load_texture(1, TEX_LOAD_TEXTURE, CLOU_FIRST_LAYER_SLOT + n - 1, li.flags, name);
  }
}

// [Geometry] ----------------------------------------------------------------------

void clou_class::cloud_reset_one() {
  cld_shadow_text_dxy = (int32_t)(512.0f * tman.scale_rat());
  cld_buc_dx          = CLOU_VIS_TER_M * 2.0f / 8.0f * 1.5f;  // 17,362.5 m
  cld_buc_dz          = cld_buc_dx;
  cld_buc_dh          = CLOU_FIELD_H_FT * con.fttomtrs;  // 12,192 m
  all_bucs_dx         = CLOU_BUCKETS * cld_buc_dx;
  all_bucs_dh         = cld_buc_dh;
  all_bucs_dz         = CLOU_BUCKETS * cld_buc_dz;

  // The shadow textures take whatever the shared buffer holds; the colouring
  // pass draws into them. 350 before 349, as the flat-layer shadows go.
  scratch_dx = scratch_dy = cld_shadow_text_dxy;
  tman.load_texture(1, TEX_LOAD_TEXTURE, 347, TEX_FORMAT_RGB, "scratch_array-t_cum_shad_build");
  tman.load_texture(1, TEX_LOAD_TEXTURE, 348, TEX_FORMAT_RGB, "scratch_array-t_cum_shad_final");
  tman.load_texture(1, TEX_LOAD_TEXTURE, 350, TEX_FORMAT_RGB, "scratch_array-t_cir_shad_final");
  tman.load_texture(1, TEX_LOAD_TEXTURE, 349, TEX_FORMAT_RGB, "scratch_array-t_cir_shad_final");
}

// [Density grid] ------------------------------------------------------------------

// Edge fade over the outer 25.6 cells of each side, so that the field, which
// repeats, has no seam: 0 at cell 0, 1 from 25.6 to 230.4.
static float clou_edge_fade(int n) {
  if (n < 25.6f) return (float)n / 25.6f;
  if (n > 230.4f) return (256.0f - (float)n) / (256.0f - 230.4f);
  return 1.0f;
}

// Value noise of one octave on level jb: lattice values from randrat at
// (p + 8932 q + s) mod 10000, bilinear between them, scaled to -1..1 and by
// the octave's amplitude.
static void clou_add_octave(int jb, int o, int s) {
  const float f = (float)(1 << o) / 256.0f;  // lattice units per cell
  const float a = std::pow(0.8f, (float)o);
  auto        lattice = [s](int p, int q) { return randrat[(p + 8932 * q + s) % RANDRAT_COUNT]; };
  for (int i = 0; i < CLOU_PARCELS_I; i++) {
    const float u  = (float)i * f;
    const int   p  = (int)u;
    const float fu = u - (float)p;
    for (int k = 0; k < CLOU_PARCELS_K; k++) {
      const float v     = (float)k * f;
      const int   q     = (int)v;
      const float lower = interp_rat(lattice(p, q), lattice(p + 1, q), fu);
      const float upper = interp_rat(lattice(p, q + 1), lattice(p + 1, q + 1), fu);
      const float n     = interp_rat(lower, upper, v - (float)q) * 2.0f - 1.0f;
      clou_class::parcel_rho[i][jb][k] += a * n;
    }
  }
}

void clou_class::cloud_reset_geo() {
  const float num_rat = clou_puff_ratio(ren.sel_cld_num_rat);
  const float rad_rat = clou_puff_ratio(ren.sel_cld_rad_rat);
  max_puf_num         = (int32_t)(num_rat * 3000.0f);  // a non-positive ratio makes no attempts
  act_puf_rad         = rad_rat * 1000.0f;
  parcel_dx           = all_bucs_dx / CLOU_PARCELS_I;
  parcel_dh           = all_bucs_dh / CLOU_PARCELS_J;
  parcel_dz           = all_bucs_dz / CLOU_PARCELS_K;
  cld_buc00_origin_x  = 0.0f;
  cld_buc00_origin_z  = 0.0f;
  clou_clear_grid();

  const int   seed  = (uint8_t)atm.weather_seed;
  const float rain  = atm.rain_set;
  const float storm = atm.tstm_set;
  int         j_low = CLOU_PARCELS_J;  // the lowest level a layer wrote: every level below stays clear
  for (int L = 0; L < 2; L++) {
    const int type = atm.cld_type[L];
    if (!clou_puff_type(type)) continue;
    // The layer's field lies on one level, a puff radius above its base; the
    // growth below raises it into columns.
    const int jb = ret_parcel_j(atm.base_h_MSL[L] + act_puf_rad);
    j_low        = jb < j_low ? jb : j_low;
    for (int o = 3; o <= 6; o++) clou_add_octave(jb, o, seed + L + o);
    float X, Y;  // coverage offset and gain: more and denser cloud with rain and storm
    if (type == 4)
      X = 0.1f + 0.02f * rain, Y = 0.3f + 0.1f * rain + 0.4f * storm;
    else if (type == 5)
      X = 0.15f + 0.02f * rain, Y = 0.3f + 0.15f * rain + 0.6f * storm;
    else
      X = 0.2f + 0.2f * rain, Y = 0.3f + 0.1f * rain + 0.4f * storm;
    for (int i = 0; i < CLOU_PARCELS_I; i++) {
      const float wi = clou_edge_fade(i);
      for (int k = 0; k < CLOU_PARCELS_K; k++) {
        float& d = parcel_rho[i][jb][k];
        d        = (Y * d + X) * wi * clou_edge_fade(k);
      }
    }
  }
  // Without a puff layer the grid is clear as cleared: nothing grows, the
  // clamp changes nothing and no placement is attempted. Every level below
  // the lowest layer's stays clear too, and is neither read nor written.
  if (j_low < CLOU_PARCELS_J) {
    const float T = clou_puff_threshold();
    for (int i = 0; i < CLOU_PARCELS_I; i++) {
      for (int j = 0; j < j_low; j++)
        for (int w = 0; w < CLOU_DENSE_WORDS; w++) clou_dense[i][j][w] = 0;
      // One pass up each column. A level's densities are whole once the
      // level below has grown into it: then it grows into the level above,
      // is clamped and is marked for the placement.
      for (int j = j_low; j < CLOU_PARCELS_J; j++) {
        float* row   = parcel_rho[i][j];
        float* above = j + 1 < CLOU_PARCELS_J ? parcel_rho[i][j + 1] : nullptr;
        for (int w = 0; w < CLOU_DENSE_WORDS; w++) {
          uint64_t word = 0;
          for (int n = 0; n < 64; n++) {
            float&      d = row[w * 64 + n];
            const float v = d;
            // Growth: each level passes 80 % (thin cloud) to 99 % (dense,
            // from 0.9) of its density on to the level above, so columns rise.
            if (above && v > 0.0f) {
              float g = 0.8f + (v - 0.75f) * (0.99f - 0.8f) / (0.9f - 0.75f);
              g       = g < 0.8f ? 0.8f : (g > 0.99f ? 0.99f : g);
              above[w * 64 + n] += v * g;
            }
            // Clamp to 0..1; a density that is not a number (from a
            // non-finite rain or storm setting) becomes clear air. Only a
            // value that changes is written, so that the clear air of the
            // grid stays untouched zero pages. The values are compared as
            // their bits (a -0 or a NaN is rewritten), through fixed-size
            // copies that compile to plain loads, not a call.
            const float c = clamp01(v);
            uint32_t    want, have;
            std::memcpy(&want, &c, sizeof want);
            std::memcpy(&have, &v, sizeof have);
            if (want != have) d = c;
            word |= (uint64_t)(c > T) << n;
          }
          clou_dense[i][j][w] = word;
        }
      }
    }
  }

  clou_place_puffs(*this, true);
  radar_update();
}

// [Puffs] ---------------------------------------------------------------------------

// Placement attempts at random points of each bucket; a point in cloud denser
// than the threshold gets a puff, with atlas row 3 when the level above is
// thinner than the threshold (a cloud top). The draws come in a fixed order:
// x, height, z, then for an accepted puff column, row, radius. Without a
// puff layer the grid is clear and no attempt could succeed: none is made,
// so that clear or flat-layer weather leaves the generator's sequence, which
// the rest of the program shares, as it was. 'marked': clou_dense holds the
// grid's comparison with the threshold (after a build), else the grid is
// read.
static void clou_place_puffs(clou_class& c, bool marked) {
  const float T          = clou_puff_threshold();
  const bool  puff_layer = clou_puff_type(atm.cld_type[0]) || clou_puff_type(atm.cld_type[1]);
  for (int bx = 0; bx < CLOU_BUCKETS; bx++)
    for (int bz = 0; bz < CLOU_BUCKETS; bz++) {
      puff_buck_struct& b = puff_buck[bx][bz];
      b.puff_number = b.p1 = b.p2 = 0;
      b.puff.clear();
      b.view_index.clear();
      b.shad_index.clear();
      if (!puff_layer) continue;
      const float off_x = bx * c.cld_buc_dx;
      const float off_z = -bz * c.cld_buc_dz;
      for (int n = 0; n < c.max_puf_num; n++) {
        int draw[3];
        SYS_rand_n(draw, 3);
        const float x = (float)draw[0] * c.cld_buc_dx / 32767.0f;
        const float h = (float)draw[1] * c.cld_buc_dh / 32767.0f;
        const float z = -c.cld_buc_dz + (float)draw[2] * c.cld_buc_dz / 32767.0f;
        const int   i = c.ret_parcel_i(off_x + x);
        const int   j = c.ret_parcel_j(h);
        const int   k = c.ret_parcel_k(off_z + z);
        const bool dense =
            marked ? clou_dense[i][j][k / 64] >> (k % 64) & 1 : clou_class::parcel_rho[i][j][k] > T;
        if (!dense) continue;
        SYS_rand_n(draw, 3);
        const int s = (int)((float)draw[0] * 4.0f / 32768.0f);
        int       t = (int)((float)draw[1] * 3.0f / 32768.0f);
        if (clou_class::parcel_rho[i][clou_class::CLOU_intlim(j + 1, 0, CLOU_PARCELS_J - 1)][k] < T) t = 3;
        b.puff.push_back(zero_puff);
        b.puff_number  = (int32_t)b.puff.size();
        puff_struct& p = b.puff.back();
        p.xyzr[0]      = x;
        p.xyzr[1]      = h;
        p.xyzr[2]      = z;
        p.xyzr[3]      = c.act_puf_rad * ((float)draw[2] / 32767.0f + 0.5f);
        p.s_index      = (uint8_t)s;
        p.t_index      = (uint8_t)t;
        b.view_index.push_back(b.puff_number - 1);
        b.shad_index.push_back(b.puff_number - 1);
      }
    }
}

// The grid as it stands, written by whoever called.
void clou_class::place_puffs() { clou_place_puffs(*this, false); }
