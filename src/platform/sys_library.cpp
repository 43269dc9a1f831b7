// sys_library.cpp -- libraries opened at run time by path (sys_library.h),
// over the dynamic loader, beside the sound libraries' own opening
// (sys_sound_libs.cpp).
// Runs: main thread. Reads and writes no global record.

#include "platform/sys_library.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "platform/sys_test_seams.h"

namespace {
std::string s_override_name, s_override_path;  // tests only
}  // namespace

void SYS_test_set_library_override(const char* file_name, const char* path) {
  s_override_name = file_name && path ? file_name : "";
  s_override_path = file_name && path ? path : "";
}

void* SYS_load_library(const char* path) {
  if (!path) return nullptr;
  if (!s_override_name.empty()) {
    const char* slash = std::strrchr(path, '/');
    if (s_override_name == (slash ? slash + 1 : path)) path = s_override_path.c_str();
  }
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void* SYS_find_symbol(void* library, const char* name) { return library && name ? dlsym(library, name) : nullptr; }

void SYS_free_library(void* library) {
  if (library) dlclose(library);
}
