// temporary: replaced by the record headers at merge
// temporary: instances move to hl_globals.cpp at merge
// hl_globals_tmp_math.cpp -- the globals of hl_tmp_math_globals.h, so that
// the math helpers link and run before the record headers arrive.

#include "core/hl_tmp_math_globals.h"

ren_struct ren;

float lat_secs_os[2] = {1.0f, 3.0f};
float lon_secs_os[2] = {1.5f, 4.5f};

float col_rgb[92][3];
float r_manual_lighting = 1.0f;
float g_manual_lighting = 1.0f;
float b_manual_lighting = 1.0f;
