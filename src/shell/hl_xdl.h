// hl_xdl.h -- vertex-buffer display lists: scenery geometry built once per
// tile into groups of lists that share one vertex store (uploaded as one
// buffer object when the driver offers them), drawn every frame with at
// most three indexed calls per list.
// Runs: main thread only, with the OpenGL context current. Built by the
// scenery construction, drawn by the terrain pass.
// Reads: vbo_avail, ren.num_tex_units. Writes: the ren vertex-list totals
// and per-frame counters.
//
// Calling order: xdl_allocate_group; for each list xdl_allocate, its
// commands, xdl_finish; then xdl_finalize_group; then xdl_draw any number
// of times; finally xdl_destroy for each list. One list of a group is built
// at a time, and none after the group is finalised. Within a list the
// triangle-making commands come first, then the quad-making ones, then the
// line-making ones, and the counts given to xdl_allocate match what the
// commands add.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Vertex input records: positions and normals, texture coordinates.
struct d3_struct {
  float xyz[3];
};
struct d2_struct {
  float st[2];
};

// Vertex format flags. The position (3 floats) is always present; a record
// holds its parts in the order first pair, second pair, colour, normal,
// position, packed. A list with the second pair also has the first.
enum : uint8_t {
  XDL_NORMAL = 1,  // 3 floats
  XDL_COLOR  = 2,  // red, green, blue, alpha bytes (the colour is white, the alpha the caller's)
  XDL_TEX1   = 4,  // first texture-coordinate pair, 2 floats, at byte 0
  XDL_TEX2   = 8,  // second pair, 2 floats, at byte 8
};

// Record size and the byte offsets of colour, normal and position, by flags.
extern const int32_t vertex_size_table[16];
extern const int32_t color_offset_table[16];
extern const int32_t normal_offset_table[16];
extern const int32_t vertex_offset_table[16];

struct xdl;

// The byte stores of a group grow without being zeroed: xdl_finish checks
// that a list's commands wrote every byte of its vertex records and indices,
// and a store grows only as a list is started, so zeroing first would write
// every byte twice.
template <class T>
struct xdl_uninit_alloc : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = xdl_uninit_alloc<U>;
  };
  xdl_uninit_alloc() = default;
  template <class U>
  xdl_uninit_alloc(const xdl_uninit_alloc<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new ((void*)p) U;  // default-initialised: left as it is
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new ((void*)p) U(std::forward<A>(a)...);
  }
};
using xdl_bytes = std::vector<uint8_t, xdl_uninit_alloc<uint8_t>>;

// A group of lists sharing one vertex store and one index store.
struct xdl_group {
  xdl_bytes* geo_buffer;             // vertex records of all lists; released once in a buffer object
  xdl_bytes* ind_buffer;             // the 32-bit indices of all lists
  uint32_t geo_vbo_id;               // buffer object of the vertex records, 0 when none
  uint32_t ind_vbo_id;               // always 0: indices stay in memory
  int32_t  ref_count;                // finished lists using the group
  int32_t  geo_mem, ind_mem;         // bytes of vertex records and of indices, taken when finalised
  xdl*     current_build;            // the list being built, or null
  uint8_t* command_start;            // index area of the list being built: start,
  uint8_t* command_stop;             // write cursor,
  uint8_t* command_limit;            // end
  uint8_t* geo_start;                // vertex area of the list being built: start,
  uint8_t* geo_stop;                 // write cursor,
  uint8_t* geo_limit;                // end
  uint8_t  current_mode;             // vertex format flags of the list being built
  int32_t  vertex_count;             // vertices named so far by the list being built
};

// One list: up to three index runs over its own vertex records.
struct xdl {
  int32_t    geo_substart, geo_substop;  // byte range of its vertex records in the group's store
  int32_t    tri_substart;               // byte offsets of its index runs in the index store
  int32_t    quad_substart;
  int32_t    line_substart;
  int32_t    tri_count;                  // indices: 3 per triangle,
  int32_t    quad_count;                 // 4 per quad,
  int32_t    line_count;                 // 2 per line
  xdl_group* group;                      // owning group
  uint16_t   flags;                      // vertex format flags
  uint8_t    tex1_map, tex2_map;         // texture units 0 to 3 (bits) taking the first / second pair
};

// Building. Byte counts of 0 reserve nothing. A reserve is an upper bound
// the stores may stay under (the vertex records of every vertex the lists
// will name): what is not written is not touched.
xdl_group* xdl_allocate_group(int32_t geo_reserve_bytes, int32_t ind_reserve_bytes);
// The same for lists still to come in a group that may already hold some:
// the stores get room for this many bytes more than they hold, so that the
// coming lists are appended without moving them. Does nothing where the
// room is there already.
void xdl_reserve_more(xdl_group* group, int64_t geo_bytes, int64_t ind_bytes);
// A list's bytes in the stores as xdl_allocate takes them for these counts
// (the vertex records before the merge, then the indices).
int64_t xdl_list_geo_bytes(int32_t vertices, int32_t normals, int32_t colors, int32_t tex1, int32_t tex2);
int64_t xdl_list_ind_bytes(int32_t triangles, int32_t quads, int32_t lines);
// Starts a list of exactly these counts (vertices as the commands name
// them); each part is present when its argument is not 0.
xdl* xdl_allocate(xdl_group* group, int32_t vertices, int32_t triangles, int32_t quads, int32_t lines,
                  int32_t normals, int32_t colors, int32_t tex1, int32_t tex2, uint8_t tex1_map, uint8_t tex2_map);
// Appends one OpenGL primitive (1 lines, 3 line strip, 4 triangles, 5
// triangle strip, 6 triangle fan, 7 quads, 8 quad strip) of n vertices,
// strips and fans unrolled into plain triangles and quads. Arrays of absent
// parts are not read; alphas are one byte per vertex. A vertex equal byte
// for byte to one the list already holds (compared in the group's store in
// memory, never in a buffer object) is named by that record's index and not
// stored again. A command that does not fit the counts given to
// xdl_allocate is fatal before anything is written.
void xdl_add_command(xdl* list, int32_t command, int32_t n, const d3_struct* positions, const d3_struct* normals,
                     const uint8_t* alphas, const d2_struct* tex1, const d2_struct* tex2);
// Appends n quads as two triangles each, (SW, NW, NE) and (SW, NE, SE): the
// same records and indices as a GL_TRIANGLES command of their six corners
// in that order, from the four corners of each quad in the order SW, NW,
// NE, SE (4 n entries in each array given). The two corners a quad repeats
// are equal to its first and third byte for byte, so they are named by
// those records without being compared again. Counts as 6 n vertices and
// 2 n triangles; fatal as xdl_add_command is.
void xdl_add_quad_pairs(xdl* list, int32_t n, const d3_struct* positions, const d3_struct* normals,
                        const uint8_t* alphas, const d2_struct* tex1, const d2_struct* tex2);
// Closes the list; fatal unless the commands named exactly the counts given.
// The list's records end after its last distinct one: the next list of the
// group starts there.
void xdl_finish(xdl* list);
// A finished list's triangles as the scenery's ground test keeps them: the
// position of each of its distinct records, in record order, and three
// indices into them a triangle, in the order the commands gave them (strips
// and fans unrolled as drawn). Read before xdl_finalize_group, which may
// release the records; false, both left empty, once they are gone or while
// the list is being built. Null indices: the positions alone (the indices
// are the list's triangle run, which stays in memory with its group).
bool xdl_list_triangles(const xdl* list, std::vector<d3_struct>* positions, std::vector<uint32_t>* indices);
// Uploads the vertex records into a buffer object of their size
// (static_hint not 0: static usage, else stream) and frees them in memory;
// without buffer objects they stay in memory. Null, with the group
// destroyed, when it holds no finished list.
xdl_group* xdl_finalize_group(xdl_group* group, int32_t static_hint);

// Drawing.
void xdl_draw(const xdl* list);
// Binds the list's vertex records (its group's uploaded buffer, else memory
// with no array buffer bound where buffers exist) and sets the client arrays
// and their pointers for its layout: position, normal, colour, and each
// texture unit's first or second coordinate pair. xdl_draw's first half.
void xdl_point_arrays(const xdl* list);

// Freeing: a list, and its group with the group's last list. A null list
// does nothing.
void xdl_destroy(xdl* list);
void xdl_destroy_group(xdl_group* group);

// ---------------------------------------------------------------------------
// Buffer bindings and client arrays, shared with the terrain pass, which
// returns them to all off when it has drawn. Each call changes OpenGL state
// only where the wanted state differs from the recorded one.
// ---------------------------------------------------------------------------
void OGL_bind_vbo(uint32_t name);      // array buffer
void OGL_bind_vbo_ind(uint32_t name);  // element-array buffer
// Vertex, normal and colour arrays, and the texture-coordinate arrays of
// units 0 to 3 by mask bit (units at or past ren.num_tex_units are left alone).
void OGL_setclientstate(int32_t vertices, int32_t normals, int32_t colors, uint8_t tex_mask);
// Forgets the recorded bindings and arrays: for a new context, or after
// code that changed them directly.
void OGL_reset_client_cache();
