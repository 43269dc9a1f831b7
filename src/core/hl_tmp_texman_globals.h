// temporary: replaced by hl_types.h at merge
// hl_tmp_texman_globals.h -- the globals the texture manager, the image
// readers and the vertex lists use, under their own names and types, until
// the one record header arrives. Only the fields used here are declared.
// A file that includes the system's OpenGL header includes it before this one.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <unordered_map>

#include "core/hl_tmp_math_globals.h"  // ren
#include "core/hl_types_msc.h"         // stl
#include "core/hl_types_veh.h"         // veh
#include "platform/sys_gl.h"

// Application and window state.
struct mnw_struct {
  int32_t x_res_now;     // window width in pixels
  int32_t y_res_now;     // window height in pixels
  int32_t col_res_now;   // colour depth in use, bits
  int32_t tex_res;       // texture resolution setting: 5 full size, each step below halves
  float   xy_scale_now;  // interface scale in use: xy_scale_coc or 1
};
extern mnw_struct mnw;

// User settings.
struct stg_struct {
  int32_t ani_filter;         // anisotropic texture filtering level
  int32_t store_geo_in_VRAM;  // keep scenery geometry in video memory
};
extern stg_struct stg;

// Image path -> texture slot holding it.
extern std::unordered_map<std::string, int32_t> tex_hash;

// Resource folders.
extern std::string app_path;  // the program's folder, with its final separator
extern std::string bmp_path;  // app_path + "Resources:bitmaps:"

// OpenGL capabilities found by the probe.
extern int32_t tex_clamp_avail;  // texture edge clamping is offered
extern int32_t combine_avail;    // the combining texture environment is offered
extern int32_t vbo_avail;        // vertex buffer objects are offered

// Brightness map applied to the bytes of loaded bitmaps.
extern uint8_t win_gamma[256];

// The one shared image buffer: scratch_array is the first 16-byte-aligned
// address inside its backing store.
extern uint8_t  scratch_array_storage[4194319];
extern uint8_t* scratch_array;
extern int32_t  scratch_dx;  // width of an image composed in the buffer, pixels
extern int32_t  scratch_dy;  // its height

// Help text of each instrument type.
extern std::string ins_descrip[689];

// The shared output stream.
extern std::ofstream ouf;

// The extension entry points, called by their own names.
#define glActiveTextureARB       SYS_gl.glActiveTextureARB
#define glClientActiveTextureARB SYS_gl.glClientActiveTextureARB
#define glBindBufferARB          SYS_gl.glBindBufferARB
#define glGenBuffersARB          SYS_gl.glGenBuffersARB
#define glDeleteBuffersARB       SYS_gl.glDeleteBuffersARB
#define glBufferDataARB          SYS_gl.glBufferDataARB
