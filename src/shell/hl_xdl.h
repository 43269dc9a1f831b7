// hl_xdl.h -- vertex-buffer display lists of the scenery: the records and
// their release. Lists are built in groups that share one vertex store.
// Runs: main thread only.
// Building, uploading and drawing lists come with the vertex-list module;
// what stands here is what the scenery's bucket indexes need to own and free
// a list.
#pragma once

#include <cstdint>
#include <vector>

// Vertex input records: positions and normals, texture coordinate pairs.
struct d3_struct {
  float xyz[3];
};
struct d2_struct {
  float st[2];
};

struct xdl;

// A group: the vertex store and index store that its lists share.
struct xdl_group {
  std::vector<uint8_t>* geo_buffer;  // vertex records of all lists; null once uploaded
  std::vector<uint8_t>* ind_buffer;  // 32-bit indices of all lists
  uint32_t              geo_vbo_id;  // buffer object of the vertex records, 0 when none
  uint32_t              ind_vbo_id;  // always 0
  int32_t               ref_count;   // finished lists that use the group
  int32_t               geo_mem;     // bytes of vertex records, taken when finalised
  int32_t               ind_mem;     // bytes of indices
  xdl*                  current_build;  // the list being built, or null
  uint8_t*              command_start;
  uint8_t*              command_stop;
  uint8_t*              command_limit;
  uint8_t*              geo_start;
  uint8_t*              geo_stop;
  uint8_t*              geo_limit;
  uint8_t               current_mode;  // vertex format flags of the list being built
  int32_t               vertex_count;
};

// One list: its ranges in the group's stores.
struct xdl {
  int32_t    geo_substart, geo_substop;  // byte range of its vertex records
  int32_t    tri_substart, quad_substart, line_substart;  // byte offsets of its index runs
  int32_t    tri_count, quad_count, line_count;  // indices per run: 3, 4, 2 per primitive
  xdl_group* group;     // owning group, or null
  uint16_t   flags;     // vertex format: 1 normal, 2 colour, 4 first pair, 8 second pair
  uint8_t    tex1_map;  // texture units 0..3 reading the first pair
  uint8_t    tex2_map;  // ... the second pair
};

// Frees the list; the group goes with its last list. A null list does nothing.
void xdl_destroy(xdl* list);
// Frees the group and its stores.
void xdl_destroy_group(xdl_group* group);
