// sys_library.cpp -- libraries opened at run time by path (sys_library.h),
// over the dynamic loader, beside the sound libraries' own opening
// (sys_sound_libs.cpp); the devices' settings file's named entries.
// Runs: main thread. Reads and writes no global record.

#include "platform/sys_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sys_platform.h"
#include "platform/sys_serial.h"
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

bool SYS_device_setting_in(const std::string& table, const char* name, std::string* value) {
  const size_t n     = strlen(name);
  bool         found = false;
  size_t       pos   = 0;
  while (pos < table.size()) {
    size_t eol = table.find('\n', pos);
    if (eol == std::string::npos) eol = table.size();
    // The name, then at least one blank, then the value to the end of the line.
    if (eol - pos > n && table.compare(pos, n, name) == 0 && (table[pos + n] == ' ' || table[pos + n] == '\t')) {
      size_t b = pos + n;
      while (b < eol && (table[b] == ' ' || table[b] == '\t')) b++;
      size_t e = eol;
      while (e > b && (table[e - 1] == ' ' || table[e - 1] == '\t' || table[e - 1] == '\r')) e--;
      value->assign(table, b, e - b);
      found = true;
    }
    pos = eol + 1;
  }
  return found;
}

SysSettingResult SYS_device_setting(const char* name, std::string* value) {
  const std::string file = SYS_map_path(SYS_SERIAL_TABLE_FILE);
  if (!SYS_path_exists(file.c_str())) return SYS_SETTING_MISSING;
  FILE* f = fopen(file.c_str(), "rb");
  if (!f) return SYS_SETTING_UNREADABLE;
  std::string table;
  char        buf[4096];
  size_t      got;
  // A settings file is a few lines; a huge file is read only as far as 64 KiB.
  while (table.size() < 65536 && (got = fread(buf, 1, sizeof buf, f)) > 0) table.append(buf, got);
  const bool bad = ferror(f) != 0;
  fclose(f);
  if (bad) return SYS_SETTING_UNREADABLE;
  return SYS_device_setting_in(table, name, value) ? SYS_SETTING_FOUND : SYS_SETTING_MISSING;
}
