// io_env_tex.cpp -- the textures of an ENV tile's grid: custom textures,
// each vertex's land-use texture, the overlays and border masks of each
// quad, the colour coordinates and the list of terrain types to draw.
// Runs: main thread, inside read_ENV_file, after the normals. Reads: the
// working grid, the land-use table, randrat. Writes: the texture arrays,
// texref_rank, old_cus_texes, landuse_rank (rank 0 for a code it lacks), the
// texture manager's slots.

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

#include "core/IO_UTILS.h"
#include "core/hl_alert.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "scenery/INITNAV.h"
#include "scenery/io_env.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

// The alerts' source lines are part of what the user reports: fixed.
constexpr int ENV_LINE_NO_TEX    = 902;
constexpr int ENV_LINE_NO_BORDER = 903;

// Rows of the colour images per grid row: each row starts at one of this
// many offsets along its image.
constexpr int ENV_ROW_OFFSETS = 11;

uint16_t plane_tex_ref7[ENV_GRID_I][ENV_GRID_J][ENV_LAYERS];
uint16_t plane_bor_ref7[ENV_GRID_I][ENV_GRID_J][ENV_LAYERS];
float    color_st7[ENV_GRID_I][ENV_GRID_J][ENV_LAYERS][ENV_CORNERS][2];
float    alpha_st7[ENV_GRID_I][ENV_GRID_J][ENV_LAYERS][ENV_CORNERS][2];

std::map<int, int> texref_rank;

// The terrain type each land use of this tile showed first; emptied with
// texref_rank.
static std::map<int, terrain_type> lu_terrain;

// clang-format off
const float st_of_border_texes[ENV_BORDER_MASKS + 1][ENV_CORNERS][2] = {
  //  SW              NW              NE              SE
  {{0, 0},         {0, 0},         {0, 0},         {0, 0}},          //  0 (unused)
  {{0.375f, 0},    {0.375f, 0.5f}, {0.5f, 0.5f},   {0.5f, 0}},       //  1 SW SE
  {{0.75f, 0.5f},  {0.75f, 1},     {0.875f, 1},    {0.875f, 0.5f}},  //  2 SW NW
  {{0.375f, 0.5f}, {0.375f, 1},    {0.5f, 1},      {0.5f, 0.5f}},    //  3 NW NE
  {{0.625f, 0.5f}, {0.625f, 1},    {0.75f, 1},     {0.75f, 0.5f}},   //  4 NE SE
  {{0.875f, 0},    {0.875f, 0.5f}, {1, 0.5f},      {1, 0}},          //  5 NE
  {{0.875f, 0.5f}, {0.875f, 1},    {1, 1},         {1, 0.5f}},       //  6 SE
  {{0.5f, 0},      {0.5f, 0.5f},   {0.625f, 0.5f}, {0.625f, 0}},     //  7 SW
  {{0.5f, 0.5f},   {0.5f, 1},      {0.625f, 1},    {0.625f, 0.5f}},  //  8 NW
  {{0.25f, 0},     {0.25f, 0.5f},  {0.375f, 0.5f}, {0.375f, 0}},     //  9 SW NW SE
  {{0.25f, 0.5f},  {0.25f, 1},     {0.375f, 1},    {0.375f, 0.5f}},  // 10 SW NW NE
  {{0.125f, 0.5f}, {0.125f, 1},    {0.25f, 1},     {0.25f, 0.5f}},   // 11 NW NE SE
  {{0.125f, 0},    {0.125f, 0.5f}, {0.25f, 0.5f},  {0.25f, 0}},      // 12 SW NE SE
  {{0, 0},         {0, 0.5f},      {0.125f, 0.5f}, {0.125f, 0}},     // 13 NW SE
  {{0, 0.5f},      {0, 1},         {0.125f, 1},    {0.125f, 0.5f}},  // 14 SW NE
};
// clang-format on

// Mask numbers by the corners holding the overlay: bit 0 SW, 1 NW, 2 NE, 3 SE.
static const int8_t kMaskOfCorners[16] = {
    0,   // none
    7,   // SW
    8,   // NW
    2,   // SW NW
    5,   // NE
    14,  // SW NE
    3,   // NW NE
    10,  // SW NW NE
    6,   // SE
    1,   // SW SE
    13,  // NW SE
    9,   // SW NW SE
    4,   // NE SE
    12,  // SW NE SE
    11,  // NW NE SE
    0,   // all four
};
static_assert(sizeof(kMaskOfCorners) == 16, "one mask per corner pattern");

// Named masks the diagonal rules use.
constexpr int MASK_SW = 7, MASK_NW = 8, MASK_NE = 5, MASK_SE = 6;
constexpr int MASK_NW_SE = 13, MASK_SW_NE = 14;

static int tex_planet() { return env.planet == 1 ? 1 : 0; }

int ENV_corner_mask(bool sw, bool nw, bool ne, bool se) {
  return kMaskOfCorners[(sw ? 1 : 0) | (nw ? 2 : 0) | (ne ? 4 : 0) | (se ? 8 : 0)];
}

static int slot_rank(int slot) { return texref_rank[slot]; }  // absent: entered at 0

bool sort_by_landuse::operator()(int a, int b) const { return slot_rank(a) < slot_rank(b); }

// ---------------------------------------------------------------------------
// Custom textures
// ---------------------------------------------------------------------------

void ENV_custom_tile_st(int i, int j, const ENV_TexCode& t) {
  const float K = (float)t.col, M = (float)t.row, P = (float)t.tiles;
  const float sc = 1.0f / (P + 1.0f);
  // (s, t) at SW, NW, NE, SE before scaling; 4 is upright, 3, 2 and 1 turn
  // the tile by quarter turns.
  float st[ENV_CORNERS][2];
  switch (t.rotation) {
    case 4: {
      const float v[4][2] = {{K, M}, {K, M + 1}, {K + 1, M + 1}, {K + 1, M}};
      std::memcpy(st, v, sizeof st);
      break;
    }
    case 3: {
      const float v[4][2] = {{P - M + 1, K}, {P - M, K}, {P - M, K + 1}, {P - M + 1, K + 1}};
      std::memcpy(st, v, sizeof st);
      break;
    }
    case 2: {
      const float v[4][2] = {{P - K + 1, P - M + 1}, {P - K + 1, P - M}, {P - K, P - M}, {P - K, P - M + 1}};
      std::memcpy(st, v, sizeof st);
      break;
    }
    case 1: {
      const float v[4][2] = {{M, P - K + 1}, {M + 1, P - K + 1}, {M + 1, P - K}, {M, P - K}};
      std::memcpy(st, v, sizeof st);
      break;
    }
    default: return;
  }
  for (int c = 0; c < ENV_CORNERS; ++c) {
    color_st7[i][j][0][c][0] = st[c][0] * sc;
    color_st7[i][j][0][c][1] = st[c][1] * sc;
  }
}

void ENV_custom_textures(const ENV_Sections& s, const std::string& package) {
  OGL_setstate(1, 1, 0, 4, 0, 0);
  OGL_setcolorINDEX(44, 1.0f);
  // Every named texture first, then one pass over the grid: the same result
  // as a pass per name.
  int32_t slot[ENV_TEXTURE_NAMES] = {};
  for (int k = 0; k < ENV_TEXTURE_NAMES; ++k) {
    const std::string& name = s.tex_names[k];
    if (name.empty()) continue;
    std::string lower = name;
    for (char& ch : lower) ch = (char)std::tolower((unsigned char)ch);
    if (lower == "untitled") continue;
    std::string path = package + "custom terrain textures:" + name + ".png";
    set_dir_chars(path);
    slot[k] = tman.load_texture(0, TEX_LOAD_TEXTURE, 3050, ENV_FILTER_CUSTOM, path);
    if (slot[k]) old_cus_texes.push_back(slot[k]);
  }
  const int imax = file_imax[0], jmax = file_jmax[0];
  for (int i = 0; i < imax; ++i)
    for (int j = 0; j < jmax; ++j) {
      const int k = land_use7[i][j] - ENV_CUSTOM_TEXTURE;
      if (k >= 0 && k < ENV_TEXTURE_NAMES && slot[k]) plane_tex_ref7[i][j][0] = (uint16_t)slot[k];
    }
}

// ---------------------------------------------------------------------------
// Vertex textures
// ---------------------------------------------------------------------------

void ENV_vertex_textures() {
  const int pl = tex_planet(), imax = file_imax[pl], jmax = file_jmax[pl];
  // A land use's slots, its type and its rank are the same at every vertex
  // (the texture manager answers a path it holds with the same slot, and the
  // first entry of each map wins): found at its first vertex, then reused.
  // A custom land use's texture is the vertex's own (edge vertices have
  // none), so those go through the maps at every vertex.
  struct seen_use {
    bool     seen;
    uint16_t tex, bor;
  };
  seen_use seen[ENV_LU_MAX + 1] = {};
  // Whether the land-use table has a code, asked once per code: 0 not yet
  // asked, 1 known, 2 unknown.
  uint8_t known[ENV_LU_MAX + 1] = {};
  auto    unknown = [&](int lu) {
    if (lu < 0 || lu > ENV_LU_MAX) return !landuse_path.count(lu);
    if (!known[lu]) known[lu] = landuse_path.count(lu) ? 1 : 2;
    return known[lu] == 2;
  };
  for (int i = 0; i <= imax; ++i)
    for (int j = 0; j <= jmax; ++j) {
      int lu = land_use7[i][j];
      if (lu < ENV_CUSTOM_TEXTURE && (lu > ENV_LU_MAX || unknown(lu))) lu = land_use7[i][j] = ENV_LU_SEA;
      uint16_t* tex = plane_tex_ref7[i][j];
      uint16_t* bor = plane_bor_ref7[i][j];
      if (lu < ENV_CUSTOM_TEXTURE && seen[lu].seen) {
        tex[0] = seen[lu].tex, bor[0] = seen[lu].bor;
        continue;
      }
      if (lu == ENV_LU_LAKE || lu == ENV_LU_SEA) {
        tex[0] = ENV_WATER_SLOT, bor[0] = 0;
      } else if (lu < ENV_CUSTOM_TEXTURE) {
        const std::string& base = landuse_path[lu];
        const int32_t      t    = tman.load_texture(0, TEX_LOAD_TEXTURE, 3050, ENV_FILTER_TERRAIN, base + ".png");
        if (!t)
          __MACIBM_alert(0, "Could not load the terrain tex!", "", "", base + ".png", ALERT_FATAL, "io_env",
                         ENV_LINE_NO_TEX);
        const int32_t b = tman.load_texture(0, TEX_LOAD_TEXTURE, 3050, ENV_FILTER_BORDER, base + "_C.png");
        if (!b)
          __MACIBM_alert(0, "Could not load the terrain tex!", "", "", base + "_C.png", ALERT_FATAL, "io_env",
                         ENV_LINE_NO_BORDER);
        tex[0] = (uint16_t)t, bor[0] = (uint16_t)b;
      }
      // (A custom land use keeps what the custom textures gave it.)
      lu_terrain.emplace(lu, terrain_type{0, tex[0], bor[0]});
      auto r = landuse_rank.find(lu);
      if (r == landuse_rank.end()) r = landuse_rank.emplace(lu, 0).first;
      texref_rank.emplace(tex[0], r->second);
      if (lu < ENV_CUSTOM_TEXTURE) seen[lu] = seen_use{true, tex[0], bor[0]};
    }
}

// ---------------------------------------------------------------------------
// Transitions
// ---------------------------------------------------------------------------

namespace {
struct Layer {
  int tex = 0, bor = 0, mask = 0;
};
}  // namespace

// Of the 3 x 3 vertices round [i][j] (clamped: a window cut by the border
// counts fewer), the share of water.
static float water_share(int i, int j, int imax, int jmax) {
  int n = 0;
  for (int a = i - 1; a <= i + 1; ++a)
    for (int b = j - 1; b <= j + 1; ++b) {
      if (a < 0 || a > imax || b < 0 || b > jmax) continue;
      const int lu = land_use7[a][b];
      n += lu == ENV_LU_LAKE || lu == ENV_LU_SEA;
    }
  return n / 9.0f;
}

// The ranks of the slots the vertices hold, by slot: texref_rank is asked
// once per slot, not for every corner and every layer compared. kNoRank
// marks a slot the map lacks: slot_rank enters it (at 0).
namespace {
constexpr int kNoRank = INT32_MIN;
struct rank_table {
  std::vector<int> by_slot;  // kept between tiles: no allocation per load
  void fill() {
    by_slot.assign(texref_rank.empty() ? 1 : (size_t)texref_rank.rbegin()->first + 1, kNoRank);
    for (const auto& [slot, rank] : texref_rank)
      if (slot >= 0) by_slot[(size_t)slot] = rank;
  }
  int operator()(int slot) {
    const int r = slot >= 0 && (size_t)slot < by_slot.size() ? by_slot[(size_t)slot] : kNoRank;
    if (r != kNoRank) return r;
    const int entered = slot_rank(slot);
    if (slot >= 0 && (size_t)slot < by_slot.size()) by_slot[(size_t)slot] = entered;
    return entered;
  }
};
rank_table transition_ranks;
}  // namespace

// A mixed quad's layers, as the steps of ENV_transitions make them from its
// corners' textures and borders and its body code, for the quads after it
// with the same three: the tile's 10,000 or so mixed quads show about 1,200
// such keys, and a quad answered from here skips the ranking and the masks
// and their hard-to-predict branches. Only results that did not look at
// the water round the quad are kept. Entries belong to one pass (the ranks
// are the tile's own); the table is kept between tiles.
namespace {
struct transition_memo {
  static constexpr int kSlotBits = 12;
  struct entry {
    uint64_t tex_key = 0, bor_key = 0;  // the corners' slots, SW NW NE SE
    uint16_t tex[ENV_LAYERS] = {}, bor[ENV_LAYERS] = {};  // as stored
    uint32_t pass = 0;                  // the pass that made it; 0 none
    uint8_t  body = 0;
    uint8_t  mask[ENV_LAYERS] = {};     // each overlay's border mask
  };
  std::vector<entry> slots;
  uint32_t           pass = 0;

  void start() {
    if (slots.empty()) slots.resize((size_t)1 << kSlotBits);
    if (++pass == 0) {  // wrapped: every entry is stale
      for (entry& e : slots) e.pass = 0;
      pass = 1;
    }
  }
  entry& slot(uint64_t tex_key, uint64_t bor_key, int body) {
    const uint64_t h = (tex_key * 0x9E3779B97F4A7C15ull) ^ (bor_key * 0xC2B2AE3D27D4EB4Full) ^ (uint64_t)body;
    return slots[(size_t)((h * 0xFF51AFD7ED558CCDull) >> (64 - kSlotBits))];
  }
};
transition_memo transition_results;

inline uint64_t corner_key(const int v[ENV_CORNERS]) {
  return (uint64_t)(uint16_t)v[0] | (uint64_t)(uint16_t)v[1] << 16 | (uint64_t)(uint16_t)v[2] << 32 |
         (uint64_t)(uint16_t)v[3] << 48;
}

// The overlay coordinates of quad [i][j]'s layers 1 to 3 that have a texture.
inline void store_alpha(int i, int j, const uint16_t tex[ENV_LAYERS], const uint8_t mask[ENV_LAYERS]) {
  for (int k = 1; k < ENV_LAYERS; ++k)
    if (tex[k]) std::memcpy(alpha_st7[i][j][k], st_of_border_texes[mask[k]], sizeof alpha_st7[i][j][k]);
}
}  // namespace

void ENV_transitions() {
  const int pl = tex_planet(), imax = file_imax[pl], jmax = file_jmax[pl];
  rank_table& rank_of = transition_ranks;
  rank_of.fill();
  transition_memo& memo = transition_results;
  memo.start();
  for (int i = 0; i < imax; ++i)
    for (int j = 0; j < jmax; ++j) {
      const int ci[ENV_CORNERS] = {i, i, i + 1, i + 1}, cj[ENV_CORNERS] = {j, j + 1, j + 1, j};
      int       T[ENV_CORNERS], B[ENV_CORNERS];
      bool      custom = false;
      for (int c = 0; c < ENV_CORNERS; ++c) {
        T[c]   = plane_tex_ref7[ci[c]][cj[c]][0];
        B[c]   = plane_bor_ref7[ci[c]][cj[c]][0];
        custom = custom || land_use7[ci[c]][cj[c]] >= ENV_CUSTOM_TEXTURE;
      }
      uint16_t* tex = plane_tex_ref7[i][j];
      uint16_t* bor = plane_bor_ref7[i][j];
      // 1. One texture, or a custom corner: no overlay.
      if (custom || (T[0] == T[1] && T[1] == T[2] && T[2] == T[3])) {
        tex[1] = tex[2] = tex[3] = 0;
        bor[0] = bor[1] = bor[2] = bor[3] = 0;
        continue;
      }
      // The same corners and body code as a quad before: its layers.
      const int                b = ter_body_id7[i][j];
      const uint64_t           tex_key = corner_key(T), bor_key = corner_key(B);
      transition_memo::entry&  known   = memo.slot(tex_key, bor_key, b);
      if (known.pass == memo.pass && known.tex_key == tex_key && known.bor_key == bor_key && known.body == b) {
        std::memcpy(tex, known.tex, sizeof known.tex);
        std::memcpy(bor, known.bor, sizeof known.bor);
        store_alpha(i, j, known.tex, known.mask);
        continue;
      }
      // 2. and 3. The layers by rank; a texture of a rank already present is
      // dropped.
      // (Sorted as corner numbers and ranks, plain ints: the layers are
      // made from them afterwards.)
      int C[ENV_LAYERS], R[ENV_LAYERS];  // each layer's first corner and its rank
      int n = 0;
      for (int c = 0; c < ENV_CORNERS; ++c) {
        const int r   = rank_of(T[c]);
        int       at  = 0;
        bool      dup = false;
        for (; at < n; ++at) {
          if (R[at] == r) dup = true;
          if (R[at] >= r) break;
        }
        if (dup) continue;
        for (int k = n; k > at; --k) C[k] = C[k - 1], R[k] = R[k - 1];
        C[at] = c, R[at] = r;
        ++n;
      }
      Layer L[ENV_LAYERS];
      for (int k = 0; k < n; ++k) L[k] = Layer{T[C[k]], B[C[k]], 0};
      // 4. Each overlay's corners.
      for (int k = 1; k < n; ++k)
        L[k].mask = ENV_corner_mask(T[0] == L[k].tex, T[1] == L[k].tex, T[2] == L[k].tex, T[3] == L[k].tex);
      // 5. and 6. A diagonal overlay is split into its two corners unless
      // the body code or the water round it keeps the diagonal.
      float     share = -1.0f;  // computed on first need
      auto      keeps = [&](int mask) {
        if (mask == MASK_NW_SE && (b == 2 || b == 6)) return true;
        if (mask == MASK_SW_NE && (b == 1 || b == 5)) return true;
        if (b == 0 || b == 4) {
          if (share < 0.0f) share = water_share(i, j, imax, jmax);
          return share > 0.5f;
        }
        return false;
      };
      auto diagonal = [](int mask) { return mask == MASK_NW_SE || mask == MASK_SW_NE; };
      if (diagonal(L[1].mask) && !keeps(L[1].mask)) {
        const bool nw_se = L[1].mask == MASK_NW_SE;
        L[3]             = L[2];
        L[2]             = Layer{L[1].tex, L[1].bor, nw_se ? MASK_SE : MASK_NE};
        L[1].mask        = nw_se ? MASK_NW : MASK_SW;
      }
      if (diagonal(L[2].mask) && !keeps(L[2].mask)) {
        const bool nw_se = L[2].mask == MASK_NW_SE;
        L[3]             = Layer{L[2].tex, L[2].bor, nw_se ? MASK_SE : MASK_NE};
        L[2].mask        = nw_se ? MASK_NW : MASK_SW;
      }
      // 7. The base on a diagonal puts the first overlay back on the other.
      const int base = L[0].tex;
      if (T[0] == base && T[2] == base && T[1] != base && T[3] != base && b != 0 && b != 1 && b != 5)
        L[1].mask = MASK_NW_SE;
      if (T[1] == base && T[3] == base && T[0] != base && T[2] != base && b != 0 && b != 2 && b != 6)
        L[1].mask = MASK_SW_NE;
      // 8. Store, and keep the result unless it depends on the water round
      // the quad.
      uint16_t out_tex[ENV_LAYERS], out_bor[ENV_LAYERS];
      uint8_t  out_mask[ENV_LAYERS];
      for (int k = 0; k < ENV_LAYERS; ++k) {
        out_tex[k]  = (uint16_t)L[k].tex;
        out_bor[k]  = k == 0 ? 0 : (uint16_t)L[k].bor;
        out_mask[k] = (uint8_t)L[k].mask;
      }
      std::memcpy(tex, out_tex, sizeof out_tex);
      std::memcpy(bor, out_bor, sizeof out_bor);
      store_alpha(i, j, out_tex, out_mask);
      if (share >= 0.0f) continue;
      known.tex_key = tex_key, known.bor_key = bor_key, known.body = (uint8_t)b, known.pass = memo.pass;
      std::memcpy(known.tex, out_tex, sizeof out_tex);
      std::memcpy(known.bor, out_bor, sizeof out_bor);
      std::memcpy(known.mask, out_mask, sizeof out_mask);
    }
}

// ---------------------------------------------------------------------------
// Colour coordinates
// ---------------------------------------------------------------------------

void ENV_texture_coords() {
  const int pl = tex_planet(), imax = file_imax[pl], jmax = file_jmax[pl];
  // One random start per row, so rows do not repeat in step.
  int row_start[ENV_GRID_J];
  for (int j = 0; j < jmax; ++j) row_start[j] = (int)(randrat[j % RANDRAT_COUNT] * ENV_ROW_OFFSETS);
  // Each layer's last slot and its scale: neighbouring quads mostly share
  // their textures, and the manager is asked once per change.
  int   sc_slot[ENV_LAYERS] = {-1, -1, -1, -1};
  float sc_of[ENV_LAYERS]   = {};
  // Column by column, as the arrays lie in memory.
  for (int i = 0; i < imax; ++i)
    for (int j = 0; j < jmax; ++j) {
      uint16_t* tex = plane_tex_ref7[i][j];
      float(*st)[ENV_CORNERS][2] = color_st7[i][j];
      if (land_use7[i][j] >= ENV_CUSTOM_TEXTURE) {
        // The custom image is drawn over the projected water surface.
        tex[1] = tex[0], plane_bor_ref7[i][j][1] = 0;
        tex[0] = ENV_WATER_SLOT, plane_bor_ref7[i][j][0] = 0;
        std::memcpy(st[1], st[0], sizeof st[0]);
        continue;
      }
      const float g = (float)(i + row_start[j]);
      for (int k = 0; k < ENV_LAYERS; ++k) {
        if (!tex[k] || tex[k] == ENV_WATER_SLOT) continue;
        // A quad spans the image's height and a square of its width.
        if (tex[k] != sc_slot[k]) sc_slot[k] = tex[k], sc_of[k] = tman.tex_dy_tot(tex[k]) / tman.tex_dx_tot(tex[k]);
        const float sc = sc_of[k];
        const float s0 = g * sc, s1 = (g + 1.0f) * sc;
        const float v[ENV_CORNERS][2] = {{s0, 0}, {s0, 1}, {s1, 1}, {s1, 0}};
        std::memcpy(st[k], v, sizeof v);
      }
    }
}

// ---------------------------------------------------------------------------
// Terrain-type ordering
// ---------------------------------------------------------------------------

// The types the quads use, kept between tiles: no allocation per load.
static std::vector<terrain_type> used_types;

std::vector<terrain_type> ENV_terrain_types() {
  const int pl = tex_planet(), imax = file_imax[pl], jmax = file_jmax[pl];
  // 1. to 3. Rank -> type of the land uses this tile used; each distinct
  // type at its lowest rank.
  std::map<int, terrain_type> R;
  for (const auto& [code, rank] : landuse_rank) {
    const auto t = lu_terrain.find(code);
    if (t != lu_terrain.end()) R.emplace(rank, t->second);
  }
  std::map<terrain_type, int, terrain_type_less> Q;
  for (const auto& [rank, t] : R) Q.emplace(t, rank);
  R.clear();
  for (const auto& [t, rank] : Q) R.emplace(rank, t);
  // 4. The types the quads use.
  // Neighbouring quads mostly repeat their layers: a type equal in all
  // three fields to the one last inserted for the same layer is in U
  // already, and the set is not searched again.
  // U is a set by terrain_type_less kept as a sorted array (a tile uses
  // tens of types): the first type of a key stays, as a set's insert keeps it.
  std::vector<terrain_type>& U = used_types;
  U.clear();
  const terrain_type_less less;
  auto find = [&](const terrain_type& t) { return std::lower_bound(U.begin(), U.end(), t, less); };
  auto has  = [&](const terrain_type& t) {
    const auto at = find(t);
    return at != U.end() && !less(t, *at);
  };
  auto add = [&](const terrain_type& t) {
    const auto at = find(t);
    if (at == U.end() || less(t, *at)) U.insert(at, t);
  };
  // The last type of each slot as one word (blend << 32 | texture << 16 |
  // border: the grid's fields are 16 bits), compared inline on every quad;
  // the set is searched only on a change. ~0: none yet.
  bool     water = false;
  uint64_t last[ENV_LAYERS + 1];
  for (uint64_t& l : last) l = ~uint64_t{0};
  auto type_word = [](uint8_t blend, uint16_t tex, uint16_t bor) {
    return (uint64_t)blend << 32 | (uint64_t)tex << 16 | bor;
  };
  for (int i = 0; i < imax; ++i)
    for (int j = 0; j < jmax; ++j) {
      const uint16_t* tex = plane_tex_ref7[i][j];
      const uint16_t* bor = plane_bor_ref7[i][j];
      if (land_use7[i][j] >= ENV_CUSTOM_TEXTURE) {
        const uint64_t w = type_word(1, tex[1], bor[0]);
        if (w != last[ENV_LAYERS]) add(terrain_type{1, tex[1], bor[0]}), last[ENV_LAYERS] = w;
        continue;
      }
      water = water || tex[0] == ENV_WATER_SLOT;
      for (int k = 0; k < ENV_LAYERS; ++k) {
        const uint64_t w = type_word(0, tex[k], bor[k]);
        if (w != last[k]) add(terrain_type{0, tex[k], bor[k]}), last[k] = w;
      }
    }
  // 5. Water is always in the list.
  if (!water) {
    add(terrain_type{0, ENV_WATER_SLOT, 0});
    R.emplace(-1, terrain_type{0, ENV_WATER_SLOT, 0});
  }
  // 6. Plain textures by rank, their bordered overlays by rank, custom last.
  std::vector<terrain_type> list;
  for (const auto& [rank, t] : R) {
    const terrain_type plain{t.use_alpha_blend, t.plane_tex_ref7, 0};
    if (has(plain)) list.push_back(plain);
  }
  for (const auto& [rank, t] : R)
    if (t.plane_bor_ref7 != 0 && has(t)) list.push_back(t);
  for (const terrain_type& t : U)
    if (t.use_alpha_blend) list.push_back(t);
  return list;
}

void ENV_textures_done() {
  texref_rank.clear();
  lu_terrain.clear();
}

void ENV_grid_textures(const ENV_Sections& s, const std::string& package) {
  if (tex_planet() == 0) ENV_custom_textures(s, package);
  ENV_vertex_textures();
  ENV_transitions();
  ENV_texture_coords();
}
