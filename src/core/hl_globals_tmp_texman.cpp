// temporary: replaced by hl_types.h at merge
// hl_globals_tmp_texman.cpp -- the globals of hl_tmp_texman_globals.h and the
// texture manager's instance, so that the texture code and its tests link
// before the one instance file holds them.

#include "core/hl_tmp_texman_globals.h"

#include "shell/texman.h"

mnw_struct mnw;
stg_struct stg;

std::unordered_map<std::string, int32_t> tex_hash;

std::string app_path;
std::string bmp_path;

int32_t tex_clamp_avail;
int32_t combine_avail;
int32_t vbo_avail;

uint8_t win_gamma[256];

uint8_t  scratch_array_storage[4194319];
uint8_t* scratch_array = scratch_array_storage + ((16 - (uintptr_t)scratch_array_storage % 16) % 16);
int32_t  scratch_dx;
int32_t  scratch_dy;

std::string ins_descrip[689];

std::ofstream ouf;

tman_class tman;
