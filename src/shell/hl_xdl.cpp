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

#include <cstring>
#include <iterator>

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

xdl_group* xdl_allocate_group_in_buffer(int32_t geo_bytes, int32_t ind_reserve_bytes, int32_t static_hint) {
  if (!vbo_avail || geo_bytes <= 0 || !glMapBufferARB || !glUnmapBufferARB)
    return xdl_allocate_group(geo_bytes, ind_reserve_bytes);
  xdl_group* g = new xdl_group{};
  g->ind_buffer = new xdl_bytes();
  if (ind_reserve_bytes > 0) g->ind_buffer->reserve((size_t)ind_reserve_bytes);
  ++ren.num_total_xdl_group;
  GLuint id = 0;
  glGenBuffersARB(1, &id);
  g->geo_vbo_id = id;
  OGL_bind_vbo(id);
  glBufferDataARB(GL_ARRAY_BUFFER_ARB, (GLsizeiptrARB)geo_bytes, nullptr,
                  static_hint ? GL_STATIC_DRAW_ARB : GL_STREAM_DRAW_ARB);
  // Read and write: a list past the store copies what was written out of it.
  g->geo_map = (uint8_t*)glMapBufferARB(GL_ARRAY_BUFFER_ARB, GL_READ_WRITE_ARB);
  g->geo_map_bytes = geo_bytes;
  if (!g->geo_map) {
    // No mapping (out of memory in the driver): build in memory instead.
    glDeleteBuffersARB(1, &id);
    g->geo_vbo_id = 0;
    g->geo_buffer = new xdl_bytes();
    g->geo_buffer->reserve((size_t)geo_bytes);
  }
  return g;
}

// Ends a group's mapping of its buffer object; false when the driver lost
// the store's contents while it was mapped.
static bool unmap_group(xdl_group* g) {
  OGL_bind_vbo(g->geo_vbo_id);
  g->geo_map = nullptr;
  return glUnmapBufferARB(GL_ARRAY_BUFFER_ARB) == GL_TRUE;
}

// A list past a mapped store: the records written so far go to memory, the
// buffer object goes, and the group is built in memory from here on.
static void move_group_to_memory(xdl_group* g) {
  g->geo_buffer = new xdl_bytes();
  g->geo_buffer->reserve((size_t)g->geo_map_used * 2);
  g->geo_buffer->resize((size_t)g->geo_map_used);
  if (g->geo_map_used > 0) std::memcpy(g->geo_buffer->data(), g->geo_map, (size_t)g->geo_map_used);
  if (!unmap_group(g)) xdl_fatal("The driver lost a vertex buffer while it was mapped.", __LINE__);
  OGL_bind_vbo(0);
  const GLuint id = g->geo_vbo_id;
  glDeleteBuffersARB(1, &id);
  g->geo_vbo_id = 0;
}

xdl* xdl_allocate(xdl_group* g, int32_t vertices, int32_t triangles, int32_t quads, int32_t lines, int32_t normals,
                  int32_t colors, int32_t tex1, int32_t tex2, uint8_t tex1_map, uint8_t tex2_map) {
  if (g->current_build) xdl_fatal("second xdl started per group.", __LINE__);

  const int     flags      = (normals ? XDL_NORMAL : 0) | (colors ? XDL_COLOR : 0) | (tex1 ? XDL_TEX1 : 0) |
                             (tex2 ? XDL_TEX2 : 0);
  const int32_t geo_bytes  = vertices * vertex_size_table[flags];
  const int32_t tri_bytes  = 12 * triangles;
  const int32_t quad_bytes = 16 * quads;
  const int32_t ind_bytes  = tri_bytes + quad_bytes + 8 * lines;

  xdl* l           = new xdl{};
  l->group         = g;
  l->flags         = (uint16_t)flags;
  l->tex1_map      = tex1_map;
  l->tex2_map      = tex2_map;
  if (g->geo_map && (int64_t)g->geo_map_used + geo_bytes > g->geo_map_bytes) move_group_to_memory(g);
  l->geo_substart  = g->geo_map ? g->geo_map_used : (int32_t)g->geo_buffer->size();
  l->geo_substop   = l->geo_substart + geo_bytes;
  l->tri_substart  = (int32_t)g->ind_buffer->size();
  l->quad_substart = l->tri_substart + tri_bytes;
  l->line_substart = l->quad_substart + quad_bytes;
  l->tri_count     = 3 * triangles;
  l->quad_count    = 4 * quads;
  l->line_count    = 2 * lines;

  // Lengthen the stores first: that may move them. The new bytes are not
  // zeroed: the list's commands write each once.
  uint8_t* geo_base;
  if (g->geo_map) {
    g->geo_map_used = l->geo_substop;
    geo_base        = g->geo_map;
  } else {
    g->geo_buffer->resize((size_t)l->geo_substop);
    geo_base = g->geo_buffer->data();
  }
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

void xdl_add_command(xdl* l, int32_t command, int32_t n, const d3_struct* positions, const d3_struct* normals,
                     const uint8_t* alphas, const d2_struct* tex1, const d2_struct* tex2) {
  xdl_group* g = l->group;
  if (n < 0) n = 0;
  const int32_t indices = command_indices(command, n);
  if (indices < 0) xdl_fatal("Polygon or unknown command in XDL.", __LINE__);

  // Both areas were sized exactly from the counts given to xdl_allocate:
  // refuse a command that would write past either before writing anything.
  if (g->current_build != l) xdl_fatal("xdl_add_command called on wrong dl.", __LINE__);
  const int32_t flags = g->current_mode;
  const int32_t size  = vertex_size_table[flags];
  if ((int64_t)indices * 4 > g->command_limit - g->command_stop)
    xdl_fatal("xdl_add_command called with no command buffer left.", __LINE__);
  if ((int64_t)n * size > g->geo_limit - g->geo_stop)
    xdl_fatal("xdl_add_command called with no geo buffer left.", __LINE__);

  // Indices, strips and fans unrolled.
  const uint32_t b  = (uint32_t)g->vertex_count;
  uint8_t*       at = g->command_stop;
  switch (command) {
    case GL_LINES:
    case GL_TRIANGLES:
    case GL_QUADS:
      for (int32_t k = 0; k < n; ++k) put_index(at, b + k);
      break;
    case GL_LINE_STRIP:
      for (int32_t k = 1; k < n; ++k) {
        put_index(at, b + k - 1);
        put_index(at, b + k);
      }
      break;
    case GL_TRIANGLE_STRIP:
      // Every other triangle swaps its last two corners to keep the winding.
      for (int32_t k = 2; k < n; ++k) {
        put_index(at, b + k - 2);
        put_index(at, (k & 1) ? b + k : b + k - 1);
        put_index(at, (k & 1) ? b + k - 1 : b + k);
      }
      break;
    case GL_TRIANGLE_FAN:
      for (int32_t k = 2; k < n; ++k) {
        put_index(at, b);
        put_index(at, b + k - 1);
        put_index(at, b + k);
      }
      break;
    case GL_QUAD_STRIP:
      for (int32_t k = 3; k < n; k += 2) {
        put_index(at, b + k - 3);
        put_index(at, b + k - 2);
        put_index(at, b + k);
        put_index(at, b + k - 1);
      }
      break;
  }
  g->command_stop = at;

  // Vertex records: first pair, second pair, colour, normal, position.
  uint8_t* v = g->geo_stop;
  for (int32_t k = 0; k < n; ++k) {
    if (flags & XDL_TEX1) { std::memcpy(v, tex1[k].st, PAIR_BYTES); v += PAIR_BYTES; }
    if (flags & XDL_TEX2) { std::memcpy(v, tex2[k].st, PAIR_BYTES); v += PAIR_BYTES; }
    if (flags & XDL_COLOR) {
      v[0] = v[1] = v[2] = 255;
      v[3] = alphas[k];
      v += COLOR_BYTES;
    }
    if (flags & XDL_NORMAL) { std::memcpy(v, normals[k].xyz, NORMAL_BYTES); v += NORMAL_BYTES; }
    std::memcpy(v, positions[k].xyz, POSITION_BYTES);
    v += POSITION_BYTES;
  }
  g->geo_stop = v;
  g->vertex_count += n;
}

void xdl_finish(xdl* l) {
  xdl_group* g = l->group;
  if (g->current_build != l) xdl_fatal("xdl_add_command called on wrong dl.", __LINE__);
  if (g->command_stop != g->command_limit) xdl_fatal("xdl_add_command called with no command buffer left.", __LINE__);
  if (g->geo_stop != g->geo_limit) xdl_fatal("xdl_add_command called with no geo buffer left.", __LINE__);
  g->current_build = nullptr;
  ++g->ref_count;
}

xdl_group* xdl_finalize_group(xdl_group* g, int32_t static_hint) {
  if (g->ref_count == 0) {
    xdl_destroy_group(g);
    return nullptr;
  }
  g->geo_mem = g->geo_buffer ? (int32_t)g->geo_buffer->size() : g->geo_map_used;
  g->ind_mem = (int32_t)g->ind_buffer->size();
  ren.num_total_xdl_geo_mem += g->geo_mem;
  ren.num_total_xdl_ind_mem += g->ind_mem;
  if (g->geo_map) {
    // Written in place: nothing to upload.
    if (!unmap_group(g)) xdl_fatal("The driver lost a vertex buffer while it was mapped.", __LINE__);
  } else if (vbo_avail) {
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
