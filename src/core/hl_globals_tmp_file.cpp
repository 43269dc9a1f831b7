// temporary: replaced by hl_types.h at merge
// hl_globals_tmp_file.cpp -- definitions of the file layer's globals until
// the global records land.

#include "core/hl_tmp_file_globals.h"

mnw_struct mnw;

char        C_s[500];
std::string stl_s;

std::string wrk_path;
std::string g_file[1000];
std::string g_path[1000];
int32_t     g_file_type[1000];

TolvInStream  inf[2];
int32_t       inf_use;
int32_t       inf_is_bin[2];
int32_t       rev_inf_bin;
int32_t       extra_char_eoln;
TolvOutStream ouf;
int32_t       ouf_is_bin;
TolvOutStream xer;
