// io_env_layers.cpp -- the last terrain step of an ENV tile: one texture
// layer per terrain type, its quads cut into patches with display lists, the
// ground-height test patches, and the tile's east and north edge records.
// Runs: main thread (it makes OpenGL buffers), inside read_ENV_file after the
// textures. Reads: the working grid and its texture arrays. Writes: the
// tile's xdeg_struct (layers, patch and test-patch indexes), the seam table.

#include <algorithm>
#include <vector>

#include "core/hl_types_env.h"
#include "core/hl_types_xdeg.h"
#include "scenery/fin_scn.h"
#include "scenery/io_env.h"
#include "shell/texman.h"

// Blending codes of a layer (OGL_setstate's).
constexpr int ENV_BLEND_NONE  = 4;
constexpr int ENV_BLEND_ALPHA = 7;

static int layers_planet() { return env.planet == 1 ? 1 : 0; }

xdeg_extent ENV_tile_extent() {
  const int pl = layers_planet(), imax = file_imax[pl], jmax = file_jmax[pl];
  float     lo_x = 9.9e9f, lo_z = 9.9e9f, hi_x = -9.9e9f, hi_z = -9.9e9f;
  for (int i = 0; i <= imax; ++i)
    for (int j = 0; j <= jmax; ++j) {
      // The four 10 x 10 corner blocks bound a tile whose edges are straight.
      if (!((i <= 9 || i >= imax - 9) && (j <= 9 || j >= jmax - 9))) continue;
      const float* v = plane_xyz7[i][j];
      lo_x = std::min(lo_x, v[0]), hi_x = std::max(hi_x, v[0]);
      lo_z = std::min(lo_z, v[2]), hi_z = std::max(hi_z, v[2]);
    }
  return xdeg_extent{{(double)lo_x - 100.0, (double)lo_z - 100.0}, {(double)hi_x + 100.0, (double)hi_z + 100.0}};
}

// Appends the two triangles of layer k of quad (i, j) to the patch's
// triangle list and to the test patch; records east and north edge vertices
// for the neighbours.
static void emit_quad(int i, int j, int k, scene_patch_struct_temp* t, scene_pol_struct& pol, ytest_patch_struct* y,
                      int lat_index, int lon_index, int imax, int jmax) {
  // Corners SW 0, NW 1, NE 2, SE 3; triangles (SW, NW, NE) and (SW, NE, SE).
  static const int kTri[2][3] = {{0, 1, 2}, {0, 2, 3}};
  const int        ci[ENV_CORNERS] = {i, i, i + 1, i + 1}, cj[ENV_CORNERS] = {j, j + 1, j + 1, j};
  for (const auto& tri : kTri) {
    ytest_pol_struct& yp = y->ytest_pol.emplace_back();
    yp.geo.resize(3);
    for (int n = 0; n < 3; ++n) {
      const int    c = tri[n], vi = ci[c], vj = cj[c];
      const float *p = plane_xyz7[vi][vj], *q = plane_nrm7[vi][vj];
      const d3_struct g{{p[0], p[1], p[2]}}, m{{q[0], q[1], q[2]}};
      pol.geo.push_back(g);
      yp.geo[n] = g;
      pol.nrm.push_back(m);
      pol.color.push_back(d2_struct{{color_st7[i][j][k][c][0], color_st7[i][j][k][c][1]}});
      pol.alpha.push_back(d2_struct{{alpha_st7[i][j][k][c][0], alpha_st7[i][j][k][c][1]}});
      t->min_x = std::min(t->min_x, p[0]), t->max_x = std::max(t->max_x, p[0]);
      t->min_y = std::min(t->min_y, p[1]), t->max_y = std::max(t->max_y, p[1]);
      t->min_z = std::min(t->min_z, p[2]), t->max_z = std::max(t->max_z, p[2]);
      if (vi == imax || vj == jmax) {
        d3_struct g = pol.geo.back(), m = pol.nrm.back();
        if (vi == imax) handle_edge(lon_index, lat_index, &g, &m, 1);
        if (vj == jmax) handle_edge(lon_index, lat_index, &g, &m, 2);
      }
    }
  }
}

void ENV_build_layers(xdeg_struct* d, const std::vector<terrain_type>& list, int lat_index, int lon_index) {
  const int         pl = layers_planet(), imax = file_imax[pl], jmax = file_jmax[pl];
  const int         pi = pl ? 16 : 15, pj = pl ? 16 : 20;  // quads per patch, east and north
  const xdeg_extent e  = ENV_tile_extent();
  XDEG_reset_ytest(*d, e);
  // The terrain types each patch holds, found in one pass: a layer visits
  // only the patches that carry it (a tile has tens of layers, most of them
  // overlays along a few borders).
  const int                          np = (imax + pi - 1) / pi, nq = (jmax + pj - 1) / pj;
  std::vector<std::vector<uint32_t>> held((size_t)np * nq);
  for (int i = 0; i < imax; ++i)
    for (int j = 0; j < jmax; ++j)
      for (int k = 0; k < ENV_LAYERS; ++k) {
        std::vector<uint32_t>& h   = held[(size_t)(i / pi) * nq + j / pj];
        const uint32_t         key = (uint32_t)plane_tex_ref7[i][j][k] << 16 | plane_bor_ref7[i][j][k];
        if (std::find(h.begin(), h.end(), key) == h.end()) h.push_back(key);
      }
  for (const terrain_type& type : list) {
    const int T = type.plane_tex_ref7, B = type.plane_bor_ref7;
    if (T == 0) continue;
    xlay_struct& l    = d->tex_layers.emplace_back();
    l.plane_tex_ref   = T;
    l.compo_tex_ref   = 0;
    l.night_tex_ref   = 0;
    l.plane_bor_ref   = B;
    l.on_sectional    = 1;
    l.before_airports = 1;
    l.use_night_lite  = 0;
    l.alpha_blnd_mode = (B != 0 || (T < (int)tman.ref_dat.size() && tman.has_alpha(T))) ? ENV_BLEND_ALPHA : ENV_BLEND_NONE;
    l.two_sided       = 0;
    l.poly_offset     = B != 0;
    l.project_texes   = T == ENV_WATER_SLOT;
    l.composite_texes = 0;
    l.has_night_lite  = 0;
    l.has_border_mask = B != 0;
    l.zap_base_alpha  = 0;
    l.dl_group        = xdl_allocate_group(0, 0);
    XDEG_reset_patches(l, e);
    const uint32_t surface = T == ENV_WATER_SLOT ? SURFACE_WATER : ENV_SURFACE_LAND;
    for (int p = 0; p * pi < imax; ++p)
      for (int q = 0; q * pj < jmax; ++q) {
        const std::vector<uint32_t>& h = held[(size_t)p * nq + q];
        if (std::find(h.begin(), h.end(), (uint32_t)T << 16 | (uint32_t)B) == h.end()) continue;  // nothing to emit
        auto* patch         = new scene_patch_struct{};
        patch->dis_near_sqr = patch->dis_far_sqr = -1.0f;
        auto* t             = patch->temp = new scene_patch_struct_temp{};
        t->min_x = t->min_y = t->min_z = 9.9e9f;
        t->max_x = t->max_y = t->max_z = -9.9e9f;
        t->pre_dl          = nullptr;
        auto* y            = new ytest_patch_struct{};
        y->patch_surface   = surface;
        // The patch's triangles make one list (the display list is the same
        // as of one primitive a triangle: its records and indices come in
        // the same order); the test patch keeps a polygon a triangle.
        size_t quads = 0;
        for (int i = p * pi; i < p * pi + pi && i < imax; ++i)
          for (int j = q * pj; j < q * pj + pj && j < jmax; ++j)
            for (int k = 0; k < ENV_LAYERS; ++k)
              quads += plane_tex_ref7[i][j][k] == T && plane_bor_ref7[i][j][k] == B;
        scene_pol_struct& pol = t->scene_pol.emplace_back();
        pol.pol_type          = 4;
        pol.geo.reserve(6 * quads), pol.nrm.reserve(6 * quads);
        pol.color.reserve(6 * quads), pol.alpha.reserve(6 * quads);
        y->ytest_pol.reserve(2 * quads);
        for (int i = p * pi; i < p * pi + pi && i < imax; ++i)
          for (int j = q * pj; j < q * pj + pj && j < jmax; ++j)
            for (int k = 0; k < ENV_LAYERS; ++k)
              if (plane_tex_ref7[i][j][k] == T && plane_bor_ref7[i][j][k] == B)
                emit_quad(i, j, k, t, pol, y, lat_index, lon_index, imax, jmax);
        if (pol.geo.empty()) t->scene_pol.pop_back();
        y->min_x = t->min_x, y->min_y = t->min_y, y->min_z = t->min_z;
        y->max_x = t->max_x, y->max_y = t->max_y, y->max_z = t->max_z;
        // Only plain layers answer the height queries; overlays never do.
        if (!y->ytest_pol.empty() && B == 0) d->ytest_buckets.Insert(y);
        else delete y;
        if (!t->scene_pol.empty()) {
          UTIL_build_DL(&l, patch);
          l.scene_buckets.Insert(patch);
        } else {
          scene_patch_temp_free(t);
          delete patch;
        }
      }
  }
}
