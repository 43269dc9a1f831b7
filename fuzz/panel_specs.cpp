// The instrument specification files and the panel pass over arbitrary
// bytes. The first byte chooses the use: a tape, drum or per-type file
// (the next byte names which) written into the aircraft's folder over a
// complete instrument folder made once at start, then read through
// init_tapes_specs; or a panel layout, 14 bytes a slot (type, size, x, y,
// side), types -1 to 700 and sizes and positions of any float (NaN and
// infinities included), drawn through one pass on an offscreen context
// made once at start, with the tail number taken from the bytes' end.
// Fatal alerts (a short tape file, a word for a number) throw FuzzAlert.
//
// A per-type file is read alone, through init_cus_specs as the whole read
// calls it: init_tapes_specs looks for all 175 files in both folders, each
// without regard to case, which cost every input about 100 ms in file-name
// look-ups (8 inputs a second on a loaded machine) for the one file it
// changed. A tape or drum file is still read through the whole read, whose
// own functions for them are the reader's alone; as the aircraft load does,
// it reads them with each folder listed once (without that, opening and
// listing the folders again for each of the 175 files was most of an
// input's time).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "fuzz_support.h"
#include "panel/p_tapes.h"
#include "panel/p_update.h"
#include "platform/sys_platform.h"
#include "platform/sys_window.h"

namespace {
std::string g_specs_app;         // the temporary program folder, with its final '/'
bool        g_specs_gl = false;  // the offscreen context is up

std::string rel(const char* colon_name) {
  std::string p = colon_name;
  for (char& c : p)
    if (c == ':') c = '/';
  return p;
}
void write(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), (std::streamsize)bytes.size());
}
float f32(const uint8_t* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  g_specs_app = fuzz_temp_folder("panel_specs");
  set_resource_paths(g_specs_app.c_str());
  // The aircraft's design and its flight state, as the program's start
  // leaves them: every per-engine, per-gear and per-wing record in place.
  clear_acf(0);
  clear_flt(0);
  snprintf(veh[0].path, sizeof veh[0].path, "%sAircraft/fuzz.acf", g_specs_app.c_str());
  // A complete instrument folder: every tape and drum file readable.
  const std::string head = "I\r\n750 version\r\nfree\r\n";
  for (int r = 0; r < TAPE_ROWS; ++r)
    write(g_specs_app + "Resources/bitmaps/" + rel(tape_file_names[r]), head + (r == 6 ? "1 2 3 4 5\r\n6 7 8 9 10\r\n" : "1 2 3 4\r\n"));
  for (int r = 0; r < SCROLL_ROWS; ++r) {
    std::string body;
    for (int j = 0; j < scroll_file_names[r].records; ++j) body += "1 2 3 4\r\n";
    if (scroll_file_names[r].singles) body += "0.5\r\n7\r\n3\r\n2\r\n";
    write(g_specs_app + "Resources/bitmaps/" + rel(scroll_file_names[r].name), head + body);
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SYS_register_window_class("Kavrel", SYS_def_window_proc) && SYS_create_window("Kavrel", 32, 32, 32)) {
    SYS_gl_load_entries();
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    ren.num_tex_units = units;
    g_specs_gl              = true;
  }
  std::fprintf(stderr, "panel_specs: %s\n", g_specs_gl ? "pass drawn on an offscreen context" : "no OpenGL context");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int         use = data[0] % 4, which = data[1];
  const std::string bytes((const char*)data + 2, size - 2);
  const std::string acf = g_specs_app + "Aircraft/";
  std::string       file;
  switch (use) {
    case 0: file = acf + rel(tape_file_names[which % TAPE_ROWS]); break;
    case 1: file = acf + rel(scroll_file_names[which % SCROLL_ROWS].name); break;
    case 2: file = acf + rel(cus_file_name(cus_file_types[(size_t)which % CUS_FILE_TYPES].type).c_str()); break;
    default: break;
  }
  try {
    if (!file.empty()) {
      write(file, bytes);
      // The aircraft load reads the files with each folder listed once.
      SysPathBatch lookups;
      if (use == 2) {
        const cus_file_type& c = cus_file_types[(size_t)which % CUS_FILE_TYPES];
        init_cus_specs(c.type, cus_file_name(c.type), c.pairs);
      } else {
        init_tapes_specs();
      }
    } else if (g_specs_gl) {
      // The layout: 14 bytes a slot.
      for (int s = 0; s < VEH_INS; ++s) veh[0].ins_type[s] = -1;
      const size_t n = (size - 2) / 14;
      for (size_t i = 0; i < n && i < (size_t)VEH_INS; ++i) {
        const uint8_t* p    = data + 2 + 14 * i;
        const int      slot = p[0] % VEH_INS;
        veh[0].ins_type[slot]  = (int)(p[1] | p[12] << 8) % 702 - 1;
        veh[0].ins_size[slot]  = f32(p + 2);
        veh[0].ins_x[slot]     = f32(p + 6);
        veh[0].ins_y[slot]     = std::ldexp((float)p[10], p[11] % 8);
        veh[0].ins_specs[slot] = p[13];
      }
      veh[0].num_engines = which % 9;
      for (int e = 0; e < VEH_ENGN; ++e) veh[0].engn[(size_t)e].engn_type = (which + e) % 10;
      snprintf(veh[0].tailnum, sizeof veh[0].tailnum, "%s", bytes.substr(n * 14).c_str());
      ren.view_type_act = 1500;
      APP_update_panel();
    }
  } catch (const FuzzAlert&) {
  }
  if (!file.empty()) std::filesystem::remove(file);
  return 0;
}
