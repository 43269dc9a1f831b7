// The object reader over arbitrary file bytes, of either version (the
// seeds hold both), written into a temporary program folder made once at
// start and loaded as a new model each run. The reader compiles each
// level's day and night display lists, so the target makes one offscreen
// OpenGL context at start (it sets the offscreen video driver itself) and
// every list is really built; each model is then drawn once through the
// batch entry with its lights on, smoke due and the user's aircraft over
// it, running the per-draw pass over whatever records the file left. No
// image exists in the folder, so no texture is loaded. Fatal alerts throw
// FuzzAlert. The lists are deleted and the model list emptied after each
// run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/IO_UTILS.h"
#include "core/hl_gl.h"
#include "core/hl_types.h"
#include "core/hl_types_env.h"
#include "core/hl_types_flt.h"
#include "core/hl_types_mnw.h"
#include "core/hl_types_ren.h"
#include "core/hl_types_stg.h"
#include "fuzz_support.h"
#include "platform/sys_window.h"
#include "render/skycons.h"
#include "scenery/IO_OBJ.h"

namespace {
std::string g_obj_app;         // the temporary program folder, with its final '/'
bool        g_obj_gl = false;  // the offscreen context is up
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  g_obj_app = fuzz_temp_folder("obj_file");
  set_resource_paths(g_obj_app.c_str());
  con.degtorad  = 0.017453292f;
  ren.FOV       = 60;
  mnw.x_res_now = 1024;
  // One offscreen context for the whole run.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SYS_register_window_class("Kavrel", SYS_def_window_proc) && SYS_create_window("Kavrel", 32, 32, 32)) {
    SYS_gl_load_entries();
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    ren.num_tex_units = units;
    add_env_avail     = 1;
    g_obj_gl              = true;
  }
  std::fprintf(stderr, "obj_file: %s\n", g_obj_gl ? "lists compiled on an offscreen context" : "no OpenGL context");
  skyc.lite_rat_on_priv = 1.1f;  // every model's lights on
  mnw.puff05            = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream f(g_obj_app + "o.obj", std::ios::binary);
    f.write((const char*)data, (std::streamsize)size);
  }
  try {
    const int M = build_obs("o.obj", 0, 1);
    if (M >= 0 && g_obj_gl) {
      flt[0].dob_x = flt[0].dob_z = 0;
      stg.draw_texlites           = (int)(size & 1);
      mnw.totl_time               = (float)(size % 97) * 0.37f;
      for (size_t L = 0; L < vec_mod[(size_t)M].vec_lod.size(); ++L) plot_obj_inloop(M, (int)L, 0, 0, 0, 30, 0, 0, 1);
    }
  } catch (const FuzzAlert&) {
  }
  if (g_obj_gl)
    for (const vec_mod_struct& m : vec_mod)
      for (const vec_lod_struct& l : m.vec_lod) {
        if (l.dl_day) glDeleteLists((GLuint)l.dl_day, 1);
        if (l.dl_nit) glDeleteLists((GLuint)l.dl_nit, 1);
      }
  vec_mod.clear();
  vec_mod_index.clear();
  obj_reset_statics();
  return 0;
}
