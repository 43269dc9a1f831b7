// sys_library.cpp -- libraries opened at run time by path (sys_library.h),
// over the dynamic loader, beside the sound libraries' own opening
// (sys_sound_libs.cpp).
// Runs: main thread. Reads and writes no global record.

#include "platform/sys_library.h"

#include <dlfcn.h>

void* SYS_load_library(const char* path) { return path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr; }

void* SYS_find_symbol(void* library, const char* name) { return library && name ? dlsym(library, name) : nullptr; }

void SYS_free_library(void* library) {
  if (library) dlclose(library);
}
