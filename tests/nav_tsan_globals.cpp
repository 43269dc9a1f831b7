// nav_tsan_globals.cpp -- the records the navigation readers touch, for the
// ThreadSanitizer build, which compiles the readers, the file layer and the
// pool alone (the program's globals bring every subsystem with them).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/TolvFreqIndex.h"
#include "core/hl_types.h"
#include "core/io_stream.h"
#include "nav/io_apt_nav.h"

env_struct                           env;
con_struct                           con;
int32_t                              rev_inf_bin;
int32_t                              ouf_is_bin;
TolvOutStream                        ouf;
TolvOutStream                        xer;
std::string                          ear_path;
std::string                          mar_path;
std::vector<vec_nav_struct>          vec_nav;
std::vector<vec_apt_struct>          vec_apt;
std::vector<vec_fix_struct>          vec_fix;
std::vector<vec_awy_struct>          vec_loa;
std::vector<vec_awy_struct>          vec_hia;
std::unordered_map<int32_t, int32_t> apt_hash;
TolvFreqIndex                        nav_hash;
