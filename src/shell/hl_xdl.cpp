// hl_xdl.cpp -- vertex-buffer display lists: building lists into groups,
// uploading a group's vertex records as one buffer object, drawing a list
// with at most three indexed calls, and the cached buffer bindings and
// client-array switches.
// Runs: main thread only, with the OpenGL context current; built when a
// scenery tile loads, drawn every frame by the terrain pass.
// Reads: vbo_avail, ren.num_tex_units. Writes: ren's vertex-list totals
// (num_total_xdl...) and per-frame counters (num_xdl_draw, num_*_draw,
// num_xdl_group_bind).

#include "shell/hl_xdl.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/mem_map.h"
#include "core/hl_alert.h"

// ---------------------------------------------------------------------------
// Vertex record layout
// ---------------------------------------------------------------------------
namespace {
constexpr int32_t PAIR_BYTES = 8, COLOR_BYTES = 4, NORMAL_BYTES = 12, POSITION_BYTES = 12;

constexpr int32_t color_offset_of(int f) { return (f & XDL_TEX1 ? PAIR_BYTES : 0) + (f & XDL_TEX2 ? PAIR_BYTES : 0); }
constexpr int32_t normal_offset_of(int f) { return color_offset_of(f) + (f & XDL_COLOR ? COLOR_BYTES : 0); }
constexpr int32_t vertex_offset_of(int f) { return normal_offset_of(f) + (f & XDL_NORMAL ? NORMAL_BYTES : 0); }
constexpr int32_t vertex_size_of(int f) { return vertex_offset_of(f) + POSITION_BYTES; }
}  // namespace

#define XDL_TABLE(fn) \
  { fn(0), fn(1), fn(2), fn(3), fn(4), fn(5), fn(6), fn(7), fn(8), fn(9), fn(10), fn(11), fn(12), fn(13), fn(14), fn(15) }
const int32_t vertex_size_table[16]   = XDL_TABLE(vertex_size_of);
const int32_t color_offset_table[16]  = XDL_TABLE(color_offset_of);
const int32_t normal_offset_table[16] = XDL_TABLE(normal_offset_of);
const int32_t vertex_offset_table[16] = XDL_TABLE(vertex_offset_of);
#undef XDL_TABLE

// The record sizes by flags 0 to 15 as the terrain data expects them.
static_assert(vertex_size_of(0) == 12 && vertex_size_of(1) == 24 && vertex_size_of(2) == 16 &&
              vertex_size_of(3) == 28 && vertex_size_of(4) == 20 && vertex_size_of(5) == 32 &&
              vertex_size_of(6) == 24 && vertex_size_of(7) == 36 && vertex_size_of(8) == 20 &&
              vertex_size_of(9) == 32 && vertex_size_of(10) == 24 && vertex_size_of(11) == 36 &&
              vertex_size_of(12) == 28 && vertex_size_of(13) == 40 && vertex_size_of(14) == 32 &&
              vertex_size_of(15) == 44);
static_assert(std::size(vertex_size_table) == 16);
static_assert(sizeof(d3_struct) == 12 && sizeof(d2_struct) == 8);

[[noreturn]] static void xdl_fatal(const char* message, int line) {
  __MACIBM_alert(0, message, "", "", "", ALERT_FATAL, "hl_xdl", line);
  throw TolvException(message, "", "", "", "hl_xdl", line);  // not reached: the fatal alert ends the process
}

// ---------------------------------------------------------------------------
// Cached bindings and client arrays
// ---------------------------------------------------------------------------
static uint32_t last_vbo_array;    // array buffer bound by OGL_bind_vbo
static uint32_t last_vbo_element;  // element-array buffer bound by OGL_bind_vbo_ind
static int32_t  old_vertices, old_normals, old_colors;
static int32_t  old_texes[4];      // texture-coordinate arrays of units 0 to 3

void OGL_bind_vbo(uint32_t name) {
  if (name == last_vbo_array) return;
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, name);
  ++ren.num_xdl_group_bind;
  last_vbo_array = name;
}

void OGL_bind_vbo_ind(uint32_t name) {
  if (name == last_vbo_element) return;
  glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, name);
  last_vbo_element = name;
}

static void set_client_array(GLenum array, int32_t want, int32_t* old) {
  if (want == *old) return;
  if (want)
    glEnableClientState(array);
  else
    glDisableClientState(array);
  *old = want;
}

void OGL_setclientstate(int32_t vertices, int32_t normals, int32_t colors, uint8_t tex_mask) {
  set_client_array(GL_VERTEX_ARRAY, vertices != 0, &old_vertices);
  set_client_array(GL_NORMAL_ARRAY, normals != 0, &old_normals);
  set_client_array(GL_COLOR_ARRAY, colors != 0, &old_colors);
  set_client_array(GL_TEXTURE_COORD_ARRAY, tex_mask & 1, &old_texes[0]);
  bool touched = false;
  for (int u = 1; u < 4; ++u) {
    const int32_t want = (tex_mask >> u) & 1;
    if (ren.num_tex_units <= u || want == old_texes[u] || !glClientActiveTextureARB) continue;
    glClientActiveTextureARB(GL_TEXTURE0_ARB + u);
    set_client_array(GL_TEXTURE_COORD_ARRAY, want, &old_texes[u]);
    touched = true;
  }
  if (touched) glClientActiveTextureARB(GL_TEXTURE0_ARB);
  for (int u = 0; u < 4; ++u) old_texes[u] = (tex_mask >> u) & 1;
}

void OGL_reset_client_cache() {
  last_vbo_array = last_vbo_element = 0;
  old_vertices = old_normals = old_colors = 0;
  for (int32_t& t : old_texes) t = 0;
}

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------
xdl_group* xdl_allocate_group(int32_t geo_reserve_bytes, int32_t ind_reserve_bytes) {
  xdl_group* g  = new xdl_group{};
  g->geo_buffer = new xdl_bytes();
  g->ind_buffer = new xdl_bytes();
  if (geo_reserve_bytes > 0) g->geo_buffer->reserve((size_t)geo_reserve_bytes);
  if (ind_reserve_bytes > 0) g->ind_buffer->reserve((size_t)ind_reserve_bytes);
  ++ren.num_total_xdl_group;
  return g;
}

// ---------------------------------------------------------------------------
// Merging equal vertex records
// ---------------------------------------------------------------------------
// Scenery triangles list each corner afresh: a terrain mesh names every
// vertex about four times (the demo region: 3.8 million records, 0.86
// million distinct). A list keeps one record per distinct vertex and its
// indices name it as often as the commands do: the driver fetches and
// shades each distinct vertex once where its cache holds it, and the
// stores, in memory and in the driver, are about a quarter the size.
// Records are equal byte for byte, so what is drawn is the same.
// The records are compared where the builder wrote them, in the group's
// store in memory; the driver's buffer is only ever written, once.
// One table serves the list being built, kept for the program's life (its
// slots grow to twice the largest list's vertices and are not cleared
// between lists): a slot is in use when its stamp is the table's. A list whose building another list's interrupted (two
// groups built side by side) has its table refilled from its records.
namespace {
struct merge_slot {
  uint32_t stamp;   // table stamp when in use; 0 never used
  uint32_t record;  // record number within the list
};
struct merge_table {
  std::vector<merge_slot> slots;
  std::vector<uint32_t>   remap;              // record number of each vertex of the command being added
  uint32_t                current = 0;
  uint32_t                mask    = 0;
  const xdl*              list    = nullptr;  // the list the table holds
  const xdl_group*        group   = nullptr;  // and its group
};
merge_table merge;

// N bytes (a multiple of 4) from 'from' to 'to', a 4-byte word at a time,
// so that a copy of a record's part is a few moves in every build: the
// address-checking build leaves a single copy of 8 or 12 bytes as a call
// into its checked library copy, once per part of every vertex.
template <int N>
inline void copy_words(void* to, const void* from) {
  static_assert(N % 4 == 0);
  for (int i = 0; i < N; i += 4) {
    uint32_t w;
    std::memcpy(&w, (const uint8_t*)from + i, 4);
    std::memcpy((uint8_t*)to + i, &w, 4);
  }
}

// Of the position (the record's last 12 bytes) and the record's first 8
// bytes (its first coordinate pair when it has one): a terrain list holds
// each grid corner several times with the coordinates of the quads around
// it, and a hash of the position alone sends those to one chain of slots,
// each visit a comparison of whole records.
inline uint32_t hash_parts(const void* first8, const void* position) {
  uint32_t w[3], f[2];
  copy_words<12>(w, position);
  copy_words<8>(f, first8);
  uint64_t h = ((uint64_t)w[0] << 32 | w[1]) * 0x9E3779B97F4A7C15ull;
  h          = (h ^ (h >> 29) ^ w[2] ^ ((uint64_t)f[0] << 32 | f[1])) * 0xFF51AFD7ED558CCDull;
  return (uint32_t)(h >> 32);
}
inline uint32_t record_hash(const uint8_t* rec, int32_t size) { return hash_parts(rec, rec + size - 12); }

// Records of N bytes (a multiple of 4) equal: a few word compares, not a
// call into the library's comparison.
template <int N>
inline bool same_record(const uint8_t* a, const uint8_t* b) {
  static_assert(N % 4 == 0);
  uint32_t diff = 0;
  for (int i = 0; i < N; i += 4) {
    uint32_t x, y;
    std::memcpy(&x, a + i, 4);
    std::memcpy(&y, b + i, 4);
    diff |= x ^ y;
  }
  return diff == 0;
}

// Readies the table for list l of group g, of up to 'vertices' records,
// holding the 'held' distinct records the list has at 'records' already.
void merge_begin(const xdl* l, const xdl_group* g, int32_t vertices, const uint8_t* records, int32_t held,
                 int32_t size) {
  size_t want = 16;
  while (want < 2 * (size_t)(vertices > 0 ? vertices : 0)) want *= 2;
  if (merge.slots.size() < want) {
    merge.slots.assign(want, merge_slot{0, 0});
    merge.current = 0;
  }
  if (++merge.current == 0) {  // the stamp wrapped: every slot is free again
    std::fill(merge.slots.begin(), merge.slots.end(), merge_slot{0, 0});
    merge.current = 1;
  }
  merge.mask  = (uint32_t)want - 1;
  merge.list  = l;
  merge.group = g;
  for (int32_t i = 0; i < held; ++i) {  // distinct already: each takes the first free slot
    uint32_t slot = record_hash(records + (size_t)i * size, size) & merge.mask;
    while (merge.slots[slot].stamp == merge.current) slot = (slot + 1) & merge.mask;
    merge.slots[slot] = merge_slot{merge.current, (uint32_t)i};
  }
}
}  // namespace

namespace {
int xdl_flags(int32_t normals, int32_t colors, int32_t tex1, int32_t tex2) {
  return (normals ? XDL_NORMAL : 0) | (colors ? XDL_COLOR : 0) | (tex1 ? XDL_TEX1 : 0) | (tex2 ? XDL_TEX2 : 0);
}
}  // namespace

void xdl_reserve_more(xdl_group* g, int64_t geo_bytes, int64_t ind_bytes) {
  if (geo_bytes > 0 && g->geo_buffer && g->geo_buffer->size() + (size_t)geo_bytes > g->geo_buffer->capacity())
    g->geo_buffer->reserve(g->geo_buffer->size() + (size_t)geo_bytes);
  if (ind_bytes > 0 && g->ind_buffer && g->ind_buffer->size() + (size_t)ind_bytes > g->ind_buffer->capacity())
    g->ind_buffer->reserve(g->ind_buffer->size() + (size_t)ind_bytes);
}

int64_t xdl_list_geo_bytes(int32_t vertices, int32_t normals, int32_t colors, int32_t tex1, int32_t tex2) {
  return (int64_t)vertices * vertex_size_table[xdl_flags(normals, colors, tex1, tex2)];
}

int64_t xdl_list_ind_bytes(int32_t triangles, int32_t quads, int32_t lines) {
  return 12 * (int64_t)triangles + 16 * (int64_t)quads + 8 * (int64_t)lines;
}

xdl* xdl_allocate(xdl_group* g, int32_t vertices, int32_t triangles, int32_t quads, int32_t lines, int32_t normals,
                  int32_t colors, int32_t tex1, int32_t tex2, uint8_t tex1_map, uint8_t tex2_map) {
  if (g->current_build) xdl_fatal("second xdl started per group.", __LINE__);

  const int     flags      = xdl_flags(normals, colors, tex1, tex2);
  const int32_t geo_bytes  = (int32_t)xdl_list_geo_bytes(vertices, normals, colors, tex1, tex2);
  const int32_t tri_bytes  = (int32_t)xdl_list_ind_bytes(triangles, 0, 0);
  const int32_t quad_bytes = (int32_t)xdl_list_ind_bytes(0, quads, 0);
  const int32_t ind_bytes  = (int32_t)xdl_list_ind_bytes(triangles, quads, lines);

  xdl* l           = new xdl{};
  l->group         = g;
  l->flags         = (uint16_t)flags;
  l->tex1_map      = tex1_map;
  l->tex2_map      = tex2_map;
  l->geo_substart  = (int32_t)g->geo_buffer->size();
  l->geo_substop   = l->geo_substart + geo_bytes;
  l->tri_substart  = (int32_t)g->ind_buffer->size();
  l->quad_substart = l->tri_substart + tri_bytes;
  l->line_substart = l->quad_substart + quad_bytes;
  l->tri_count     = 3 * triangles;
  l->quad_count    = 4 * quads;
  l->line_count    = 2 * lines;

  // Lengthen the stores first: that may move them. The new bytes are not
  // zeroed: the list's commands write each once. The vertex store is
  // lengthened for every vertex the list names; xdl_finish shortens it to
  // the distinct records kept.
  g->geo_buffer->resize((size_t)l->geo_substop);
  uint8_t* const geo_base = g->geo_buffer->data();
  g->ind_buffer->resize((size_t)l->tri_substart + ind_bytes);
  g->geo_start     = geo_base + l->geo_substart;
  g->geo_stop      = g->geo_start;
  g->geo_limit     = geo_base + l->geo_substop;
  g->command_start = g->ind_buffer->data() + l->tri_substart;
  g->command_stop  = g->command_start;
  g->command_limit = g->ind_buffer->data() + g->ind_buffer->size();

  g->current_build = l;
  g->current_mode  = (uint8_t)flags;
  g->vertex_count  = 0;
  merge_begin(l, g, vertices, nullptr, 0, vertex_size_table[flags]);

  ren.num_total_xdl_tri += triangles;
  ren.num_total_xdl_quad += quads;
  ren.num_total_xdl_line += lines;
  ++ren.num_total_xdl;
  return l;
}

// Indices a command of n vertices appends; -1 for a command that is not drawn this way.
static int32_t command_indices(int32_t command, int32_t n) {
  switch (command) {
    case GL_LINES:
    case GL_TRIANGLES:
    case GL_QUADS: return n;
    case GL_LINE_STRIP: return n >= 2 ? 2 * (n - 1) : 0;
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN: return n >= 3 ? 3 * (n - 2) : 0;
    case GL_QUAD_STRIP: return n >= 4 ? 4 * ((n - 2) / 2) : 0;
    default: return -1;
  }
}

static inline void put_index(uint8_t*& at, uint32_t v) {
  std::memcpy(at, &v, 4);
  at += 4;
}

namespace {
// The hash of vertex k's record, taken from the command's arrays before
// the record is written: the record's first 8 bytes are its first part (the
// first pair, else the colour and the normal's or position's first word,
// else the normal's or position's first two words), its last 12 the
// position, as add_records lays them out.
template <int FLAGS>
inline uint32_t input_hash(int32_t k, const d3_struct* positions, const d3_struct* normals, const uint8_t* alphas,
                           const d2_struct* tex1, const d2_struct* tex2) {
  if constexpr ((FLAGS & XDL_TEX1) != 0) return hash_parts(tex1[k].st, positions[k].xyz);
  else if constexpr ((FLAGS & XDL_TEX2) != 0) return hash_parts(tex2[k].st, positions[k].xyz);
  else if constexpr ((FLAGS & XDL_COLOR) != 0) {
    uint8_t head[8] = {255, 255, 255, alphas[k]};
    if constexpr ((FLAGS & XDL_NORMAL) != 0) copy_words<4>(head + 4, normals[k].xyz);
    else copy_words<4>(head + 4, positions[k].xyz);
    return hash_parts(head, positions[k].xyz);
  } else if constexpr ((FLAGS & XDL_NORMAL) != 0) return hash_parts(normals[k].xyz, positions[k].xyz);
  else return hash_parts(positions[k].xyz, positions[k].xyz);
}

// A table larger than a core's first-level data cache (48 KiB on the
// development host's cores) misses on nearly every probe of a list whose
// records are mostly distinct (a power line's wires: 18,000 vertices, a
// 512 KiB table): the slot of the vertex this many ahead is fetched while
// the current one is merged. 16 ahead and 48 ahead timed alike on the
// sample ENV tile's load.
constexpr size_t  MERGE_PREFETCH_TABLE_BYTES = 48u << 10;
constexpr int32_t MERGE_PREFETCH_AHEAD       = 16;

// Writes the n vertex records of one command from 'at' on, each kept only
// when no equal record of the list (from list_start) is held; fills
// merge.remap with each vertex's record number and returns the new end.
// One copy per vertex format: the record's size and parts are constants,
// so its copy and comparison are a few moves, not calls.
template <int FLAGS, bool PREFETCH>
uint8_t* add_records(uint8_t* list_start, uint8_t* at, int32_t n, const d3_struct* positions, const d3_struct* normals,
                     const uint8_t* alphas, const d2_struct* tex1, const d2_struct* tex2) {
  constexpr int32_t size = vertex_size_of(FLAGS);
  uint32_t* const   remap = merge.remap.data();
  merge_slot* const slots = merge.slots.data();
  const uint32_t    mask = merge.mask, current = merge.current;
  uint8_t*          v    = at;
  uint32_t          next = (uint32_t)((at - list_start) / size);  // number of the next record kept
  for (int32_t k = 0; k < n; ++k) {
    if constexpr (PREFETCH)
      if (k + MERGE_PREFETCH_AHEAD < n)
        __builtin_prefetch(
            &slots[input_hash<FLAGS>(k + MERGE_PREFETCH_AHEAD, positions, normals, alphas, tex1, tex2) & mask]);
    uint8_t* r = v;
    if constexpr ((FLAGS & XDL_TEX1) != 0) { copy_words<PAIR_BYTES>(r, tex1[k].st); r += PAIR_BYTES; }
    if constexpr ((FLAGS & XDL_TEX2) != 0) { copy_words<PAIR_BYTES>(r, tex2[k].st); r += PAIR_BYTES; }
    if constexpr ((FLAGS & XDL_COLOR) != 0) {
      r[0] = r[1] = r[2] = 255;
      r[3] = alphas[k];
      r += COLOR_BYTES;
    }
    if constexpr ((FLAGS & XDL_NORMAL) != 0) { copy_words<NORMAL_BYTES>(r, normals[k].xyz); r += NORMAL_BYTES; }
    copy_words<POSITION_BYTES>(r, positions[k].xyz);

    uint32_t slot = record_hash(v, size) & mask;
    for (;;) {
      merge_slot& e = slots[slot];
      if (e.stamp != current) {  // not held yet: keep the record just written
        e        = merge_slot{current, next};
        remap[k] = next++;
        v += size;
        break;
      }
      const uint32_t held = e.record;
      if (same_record<size>(list_start + (size_t)held * size, v)) {
        remap[k] = held;
        break;
      }
      slot = (slot + 1) & mask;
    }
  }
  return v;
}

using add_records_fn = uint8_t* (*)(uint8_t*, uint8_t*, int32_t, const d3_struct*, const d3_struct*, const uint8_t*,
                                    const d2_struct*, const d2_struct*);
template <bool PREFETCH>
constexpr add_records_fn add_records_by_flags[16] = {
    add_records<0, PREFETCH>,  add_records<1, PREFETCH>,  add_records<2, PREFETCH>,  add_records<3, PREFETCH>,
    add_records<4, PREFETCH>,  add_records<5, PREFETCH>,  add_records<6, PREFETCH>,  add_records<7, PREFETCH>,
    add_records<8, PREFETCH>,  add_records<9, PREFETCH>,  add_records<10, PREFETCH>, add_records<11, PREFETCH>,
    add_records<12, PREFETCH>, add_records<13, PREFETCH>, add_records<14, PREFETCH>, add_records<15, PREFETCH>};
}  // namespace

namespace {
// Refuses, before anything is written, a command of 'vertices' vertices
// naming 'indices' indices that would pass the counts given to
// xdl_allocate; then merges its 'records' vertex records (fewer than its
// vertices when the caller names repeated corners itself) into the list.
// merge.remap holds each record's number.
void merge_command(xdl* l, int32_t indices, int32_t vertices, int32_t records, const d3_struct* positions,
                   const d3_struct* normals, const uint8_t* alphas, const d2_struct* tex1, const d2_struct* tex2) {
  xdl_group* g = l->group;
  if (g->current_build != l) xdl_fatal("xdl_add_command called on wrong dl.", __LINE__);
  const int32_t flags = g->current_mode;
  const int32_t size  = vertex_size_table[flags];
  if ((int64_t)indices * 4 > g->command_limit - g->command_stop)
    xdl_fatal("xdl_add_command called with no command buffer left.", __LINE__);
  if (((int64_t)g->vertex_count + vertices) * size > g->geo_limit - g->geo_start)
    xdl_fatal("xdl_add_command called with no geo buffer left.", __LINE__);

  // Vertex records: first pair, second pair, colour, normal, position; a
  // record equal to one the list holds is not written again.
  uint8_t* const list_start = g->geo_start;
  if (merge.list != l || merge.group != g)
    merge_begin(l, g, (int32_t)((g->geo_limit - list_start) / size), list_start,
                (int32_t)((g->geo_stop - list_start) / size), size);
  if (merge.remap.size() < (size_t)records) merge.remap.resize((size_t)records);
  const bool     far = ((size_t)merge.mask + 1) * sizeof(merge_slot) > MERGE_PREFETCH_TABLE_BYTES;
  uint8_t* const v   = (far ? add_records_by_flags<true> : add_records_by_flags<false>)[flags](
      list_start, g->geo_stop, records, positions, normals, alphas, tex1, tex2);
  g->geo_stop = v;
  g->vertex_count += vertices;
}
}  // namespace

void xdl_add_quad_pairs(xdl* l, int32_t n, const d3_struct* positions, const d3_struct* normals,
                        const uint8_t* alphas, const d2_struct* tex1, const d2_struct* tex2) {
  if (n < 0) n = 0;
  if (n > INT32_MAX / 6) xdl_fatal("xdl_add_command called with no command buffer left.", __LINE__);
  merge_command(l, 6 * n, 6 * n, 4 * n, positions, normals, alphas, tex1, tex2);
  const uint32_t* m  = merge.remap.data();
  uint8_t*        at = l->group->command_stop;
  for (int32_t q = 0; q < n; ++q, m += 4) {
    const uint32_t run[6] = {m[0], m[1], m[2], m[0], m[2], m[3]};
    std::memcpy(at, run, sizeof run);
    at += sizeof run;
  }
  l->group->command_stop = at;
}

void xdl_add_command(xdl* l, int32_t command, int32_t n, const d3_struct* positions, const d3_struct* normals,
                     const uint8_t* alphas, const d2_struct* tex1, const d2_struct* tex2) {
  xdl_group* g = l->group;
  if (n < 0) n = 0;
  const int32_t indices = command_indices(command, n);
  if (indices < 0) xdl_fatal("Polygon or unknown command in XDL.", __LINE__);
  merge_command(l, indices, n, n, positions, normals, alphas, tex1, tex2);

  // Indices, strips and fans unrolled.
  const uint32_t* m  = merge.remap.data();
  uint8_t*        at = g->command_stop;
  switch (command) {
    case GL_LINES:
    case GL_TRIANGLES:
    case GL_QUADS:
      for (int32_t k = 0; k < n; ++k) put_index(at, m[k]);
      break;
    case GL_LINE_STRIP:
      for (int32_t k = 1; k < n; ++k) {
        put_index(at, m[k - 1]);
        put_index(at, m[k]);
      }
      break;
    case GL_TRIANGLE_STRIP:
      // Every other triangle swaps its last two corners to keep the winding.
      for (int32_t k = 2; k < n; ++k) {
        put_index(at, m[k - 2]);
        put_index(at, (k & 1) ? m[k] : m[k - 1]);
        put_index(at, (k & 1) ? m[k - 1] : m[k]);
      }
      break;
    case GL_TRIANGLE_FAN:
      for (int32_t k = 2; k < n; ++k) {
        put_index(at, m[0]);
        put_index(at, m[k - 1]);
        put_index(at, m[k]);
      }
      break;
    case GL_QUAD_STRIP:
      for (int32_t k = 3; k < n; k += 2) {
        put_index(at, m[k - 3]);
        put_index(at, m[k - 2]);
        put_index(at, m[k]);
        put_index(at, m[k - 1]);
      }
      break;
  }
  g->command_stop = at;
}

void xdl_finish(xdl* l) {
  xdl_group* g = l->group;
  if (g->current_build != l) xdl_fatal("xdl_add_command called on wrong dl.", __LINE__);
  if (g->command_stop != g->command_limit) xdl_fatal("xdl_add_command called with no command buffer left.", __LINE__);
  if ((int64_t)g->vertex_count * vertex_size_table[g->current_mode] != g->geo_limit - g->geo_start)
    xdl_fatal("xdl_add_command called with no geo buffer left.", __LINE__);
  // The list ends after its last distinct record; the next list starts there.
  l->geo_substop = l->geo_substart + (int32_t)(g->geo_stop - g->geo_start);
  g->geo_buffer->resize((size_t)l->geo_substop);
  g->geo_limit     = g->geo_stop;
  g->current_build = nullptr;
  ++g->ref_count;
}

bool xdl_list_triangles(const xdl* l, std::vector<d3_struct>* positions, std::vector<uint32_t>* indices) {
  positions->clear();
  if (indices) indices->clear();
  const xdl_group* g = l->group;
  if (!g || !g->geo_buffer || g->current_build == l) return false;
  const size_t   size    = (size_t)vertex_size_table[l->flags];
  const size_t   records = (size_t)(l->geo_substop - l->geo_substart) / size;
  const uint8_t* at      = g->geo_buffer->data() + l->geo_substart + vertex_offset_table[l->flags];
  positions->resize(records);
  for (size_t r = 0; r < records; ++r) std::memcpy((*positions)[r].xyz, at + r * size, sizeof(d3_struct));
  if (indices && l->tri_count > 0) {
    indices->resize((size_t)l->tri_count);
    std::memcpy(indices->data(), g->ind_buffer->data() + l->tri_substart, (size_t)l->tri_count * sizeof(uint32_t));
  }
  return true;
}

xdl_group* xdl_finalize_group(xdl_group* g, int32_t static_hint) {
  if (g->ref_count == 0) {
    xdl_destroy_group(g);
    return nullptr;
  }
  g->geo_mem = (int32_t)g->geo_buffer->size();
  g->ind_mem = (int32_t)g->ind_buffer->size();
  ren.num_total_xdl_geo_mem += g->geo_mem;
  ren.num_total_xdl_ind_mem += g->ind_mem;
  // The buffer object is made at the size of the distinct records, once all
  // lists are known, and written once; the store in memory goes back to the
  // heap, where the next tile's lists and buffers reuse its pages.
  if (vbo_avail) {
    GLuint id = 0;
    glGenBuffersARB(1, &id);
    g->geo_vbo_id = id;
    OGL_bind_vbo(id);
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, (GLsizeiptrARB)g->geo_buffer->size(), g->geo_buffer->data(),
                    static_hint ? GL_STATIC_DRAW_ARB : GL_STREAM_DRAW_ARB);
    delete g->geo_buffer;
    g->geo_buffer = nullptr;
  }
  return g;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
void xdl_point_arrays(const xdl* l) {
  const xdl_group* g     = l->group;
  const int        flags = l->flags;
  const GLsizei    size  = vertex_size_table[flags];

  // Uploaded records are addressed as offsets into the group's buffer; the
  // others in memory, with no array buffer bound.
  // (Addresses are kept as integers: an offset into a buffer is no pointer.)
  uintptr_t base;
  if (!g->geo_buffer) {
    OGL_bind_vbo(g->geo_vbo_id);
    base = (uintptr_t)l->geo_substart;
  } else {
    if (vbo_avail) OGL_bind_vbo(0);
    base = (uintptr_t)(g->geo_buffer->data() + l->geo_substart);
  }
  auto at = [base](int32_t offset) { return (const void*)(base + (uintptr_t)offset); };

  OGL_setclientstate(1, flags & XDL_NORMAL, flags & XDL_COLOR, (uint8_t)(l->tex1_map | l->tex2_map));

  glVertexPointer(3, GL_FLOAT, size, at(vertex_offset_table[flags]));
  if (flags & XDL_NORMAL) glNormalPointer(GL_FLOAT, size, at(normal_offset_table[flags]));
  if (flags & XDL_COLOR) glColorPointer(4, GL_UNSIGNED_BYTE, size, at(color_offset_table[flags]));
  if (l->tex1_map & 1) glTexCoordPointer(2, GL_FLOAT, size, at(0));
  if (l->tex2_map & 1) glTexCoordPointer(2, GL_FLOAT, size, at(PAIR_BYTES));
  bool switched = false;
  for (int u = 1; u < 4; ++u) {
    const int bit = 1 << u;
    if (ren.num_tex_units <= u || !((l->tex1_map | l->tex2_map) & bit) || !glClientActiveTextureARB) continue;
    glClientActiveTextureARB(GL_TEXTURE0_ARB + u);
    switched = true;
    if (l->tex1_map & bit) glTexCoordPointer(2, GL_FLOAT, size, at(0));
    if (l->tex2_map & bit) glTexCoordPointer(2, GL_FLOAT, size, at(PAIR_BYTES));
  }
  if (switched) glClientActiveTextureARB(GL_TEXTURE0_ARB);
}

void xdl_draw(const xdl* l) {
  xdl_point_arrays(l);
  // Indices are always read from memory.
  if (vbo_avail) OGL_bind_vbo_ind(0);
  const uint8_t* ind = l->group->ind_buffer->data();
  if (l->tri_count) glDrawElements(GL_TRIANGLES, l->tri_count, GL_UNSIGNED_INT, ind + l->tri_substart);
  if (l->quad_count) glDrawElements(GL_QUADS, l->quad_count, GL_UNSIGNED_INT, ind + l->quad_substart);
  if (l->line_count) glDrawElements(GL_LINES, l->line_count, GL_UNSIGNED_INT, ind + l->line_substart);

  ++ren.num_xdl_draw;
  ren.num_tri_draw += l->tri_count;
  ren.num_quad_draw += l->quad_count;
  ren.num_line_draw += l->line_count;
}

// ---------------------------------------------------------------------------
// Freeing
// ---------------------------------------------------------------------------
void xdl_destroy(xdl* l) {
  if (!l) return;  // a half-built patch may hold no list yet
  ren.num_total_xdl_tri -= l->tri_count / 3;
  ren.num_total_xdl_quad -= l->quad_count / 4;
  ren.num_total_xdl_line -= l->line_count / 2;
  --ren.num_total_xdl;
  xdl_group* g = l->group;
  if (g && --g->ref_count == 0) xdl_destroy_group(g);
  delete l;
}

void xdl_destroy_group(xdl_group* g) {
  // Once the context is gone (its entries cleared) its buffers went with
  // it: only the memory is freed.
  if (vbo_avail && glBindBufferARB && glDeleteBuffersARB) {
    OGL_bind_vbo(0);
    OGL_bind_vbo_ind(0);
    if (g->geo_vbo_id) {
      const GLuint id = g->geo_vbo_id;
      glDeleteBuffersARB(1, &id);
    }
  }
  delete g->geo_buffer;
  delete g->ind_buffer;
  ren.num_total_xdl_geo_mem -= g->geo_mem;
  ren.num_total_xdl_ind_mem -= g->ind_mem;
  delete g;
  --ren.num_total_xdl_group;
}
