// HL_GRAPH.cpp -- the OpenGL capability probe: what the driver offers, the
// report in "Error.out", the software-renderer warning, the default state
// the whole program assumes, and the extension entry points.
// Runs: once during the shell start-up, main thread, right after the
// context exists. Reads the driver. Writes the capability flags,
// ren.num_tex_units, ren.max_iso, SYS_gl, xer.

#include "shell/HL_GRAPH.h"

#include <cctype>
#include <initializer_list>
#include <cstring>
#include <ios>

#include "core/hl_gl.h"
#include "core/hl_string.h"
#include "core/hl_text.h"
#include "core/hl_types.h"
#include "core/hl_alert.h"

char ogl_vendor[OGL_NAME_CHARS];
char ogl_renderer[OGL_NAME_CHARS];
char ogl_version[OGL_NAME_CHARS];
char ogl_extensions[OGL_EXT_CHARS];

// The leading "major.minor" of a version string; 0.0 when it has none.
static void parse_version(const char* v, int* major, int* minor) {
  *major = *minor = 0;
  if (!v) return;
  const unsigned char* p = (const unsigned char*)v;
  if (!isdigit(*p)) return;
  int a = 0;
  while (isdigit(*p) && a < 1000) a = a * 10 + (*p++ - '0');
  while (isdigit(*p)) ++p;
  if (*p != '.' || !isdigit(p[1])) return;
  ++p;
  int b = 0;
  while (isdigit(*p) && b < 1000) b = b * 10 + (*p++ - '0');
  *major = a;
  *minor = b;
}

static int listed(const char* extensions, const char* name) {
  return extensions && strstr(extensions, name) != nullptr;
}

OGL_found OGL_find_caps(const char* version, const char* extensions) {
  // The program needs version 1.2 to 1.5; any later version offers
  // everything those do, so the version counts as a number.
  int major, minor;
  parse_version(version, &major, &minor);
  OGL_found f = {};
  f.opengl_12 = major > 1 || (major == 1 && minor >= 2);
  f.opengl_13 = major > 1 || (major == 1 && minor >= 3);
  f.clamp_SGI = listed(extensions, "GL_SGI_texture_edge_clamp") || listed(extensions, "GL_SGIS_texture_edge_clamp");
  f.clamp_ARB = listed(extensions, "GL_ARB_texture_edge_clamp") || listed(extensions, "GL_EXT_texture_edge_clamp");
  f.mul_tex   = listed(extensions, "GL_ARB_multitexture");
  f.env_add   = listed(extensions, "GL_ARB_texture_env_add") || listed(extensions, "GL_EXT_texture_env_add");
  f.dis_fog   = listed(extensions, "GL_NV_fog_distance");
  f.comb_ARB  = listed(extensions, "GL_ARB_texture_env_combine") || listed(extensions, "GL_EXT_texture_env_combine");
  f.vbo       = listed(extensions, "GL_ARB_vertex_buffer_object");
  f.var       = listed(extensions, "GL_APPLE_vertex_array_range");
  f.vshader   = listed(extensions, "GL_ARB_vertex_program");
  f.fshader   = listed(extensions, "GL_ARB_fragment_program");
  return f;
}

void OGL_set_avail(const OGL_found& f) {
  tex_clamp_avail = f.opengl_12 || f.clamp_SGI || f.clamp_ARB;
  add_env_avail   = f.mul_tex && f.env_add;
  dis_fog_avail   = f.dis_fog;
  combine_avail   = f.comb_ARB || f.opengl_13;
  vbo_avail       = f.vbo;
}

void OGL_forget_capabilities() {
  OGL_set_avail(OGL_found{});
  pbuffer_avail = 0;
}

static const char* gl_text(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? (const char*)s : "";
}

// The OpenGL state every drawing call relies on from now on; fog, texturing,
// lighting, blending and depth go through OGL_setstate afterwards.
static void set_default_state() {
  const GLfloat no_ambient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, no_ambient);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glAlphaFunc(GL_GREATER, 0.0f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glHint(GL_FOG_HINT, GL_FASTEST);
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DITHER);
  glDisable(GL_COLOR_LOGIC_OP);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_NORMALIZE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
}

// Whether `name` appears in `text`, case not counting.
static bool contains_nocase(const char* text, const char* name) {
  for (const char* p = text; *p; ++p) {
    size_t i = 0;
    while (name[i] && tolower((unsigned char)p[i]) == tolower((unsigned char)name[i])) ++i;
    if (!name[i]) return true;
  }
  return false;
}

bool OGL_is_software_renderer(const char* renderer) {
  if (!renderer) return false;
  if (strcmp(renderer, "GENERIC") == 0) return true;
  for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
    if (contains_nocase(renderer, name)) return true;
  return false;
}

void OGL_probe_capabilities() {
  // The driver's strings. The extension list may be far longer than its
  // field: it is searched where the driver keeps it, and the field holds
  // what fits.
  const char* extensions = gl_text(GL_EXTENSIONS);
  C_to_C(gl_text(GL_VENDOR), ogl_vendor);
  C_to_C(gl_text(GL_RENDERER), ogl_renderer);
  C_to_C(gl_text(GL_VERSION), ogl_version);
  TEXT_copy(ogl_extensions, extensions);

  const OGL_found f = OGL_find_caps(ogl_version, extensions);
  OGL_set_avail(f);

  // Limits. A query the implementation rejects leaves its value at 0.
  ren.num_tex_units = 0;
  GLint units       = 0;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
  if (glGetError() == GL_NO_ERROR) ren.num_tex_units = units;
  GLfloat iso = 0.0f;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &iso);
  if (glGetError() == GL_NO_ERROR) ren.max_iso = iso;
  const float driver_iso = ren.max_iso;
  const bool  iso_capped = OGL_is_software_renderer(ogl_renderer) && ren.max_iso > OGL_SOFTWARE_MAX_ISO;
  if (iso_capped) ren.max_iso = OGL_SOFTWARE_MAX_ISO;
  GLint max_tex = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_tex);
  glGetError();

  // The report.
  xer << "OpenGL Situation :\n";
  xer << "OpenGL Vendor    :" << ogl_vendor << "\n";
  xer << "OpenGL Render    :" << ogl_renderer << "\n";
  xer << "OpenGL Version   :" << ogl_version << "\n";
  xer << "OpenGL Extensions:" << extensions << "\n";
  xer << "found_opengl_12  :" << f.opengl_12 << "\n";
  xer << "found_opengl_13  :" << f.opengl_13 << "\n";
  xer << "found_clamp_SGI  :" << f.clamp_SGI << "\n";
  xer << "found_clamp_ARB  :" << f.clamp_ARB << "\n";
  xer << "found_comb_ARB   :" << f.comb_ARB << "\n";
  xer << "found_mul_tex    :" << f.mul_tex << "\n";
  xer << "found_env_add    :" << f.env_add << "\n";
  xer << "found_dis_fog    :" << f.dis_fog << "\n";
  xer << "found_vbo        :" << f.vbo << "\n";
  xer << "found_var        :" << f.var << "\n";
  xer << "found_vsahder    :" << f.vshader << "\n";
  xer << "found_fshader    :" << f.fshader << "\n";
  xer << "num_tex_units    :" << ren.num_tex_units << "\n";
  xer << "max_iso_filtering:" << ren.max_iso << "\n";
  if (iso_capped)
    xer << "Software renderer: anisotropic filtering held at " << ren.max_iso << " of the driver's " << driver_iso
        << "\n";
  xer << "max texture size :" << max_tex << "\n";

  // Only the exact name of the system's software renderer warns.
  if (strcmp(ogl_renderer, "GENERIC") == 0)
    __MACIBM_alert(0, "I can not find a 3-D accelerator card that can handle OpenGL that has correctly installed drivers.",
                   "I will still let you run the simulator, but the frame rate will NOT allow for a good simulation.",
                   "Use the edition of Tolvik made for computers without 3-D acceleration, or get a 3-D accelerator "
                   "card that can handle OpenGL.",
                   "The Kavrel web site lists the 3-D video cards that are known to work.", ALERT_INFORM2, "hl_mnw",
                   3245);

  set_default_state();

  // The entry points, each group only where the driver lists it.
  SYS_gl_load_entries();

  // Off-screen pixel buffers exist only on Windows: their entry points stay
  // null here and the report says so.
  pbuffer_avail = wglCreatePbufferARB && wglGetPbufferDCARB && wglReleasePbufferDCARB && wglDestroyPbufferARB &&
                  wglQueryPbufferARB && wglBindTexImageARB && wglReleaseTexImageARB && wglSetPbufferAttribARB;
  xer << "found_pbuffer    :" << pbuffer_avail << "\n";

  if (vbo_avail &&
      !(glBindBufferARB && glDeleteBuffersARB && glGenBuffersARB && glIsBufferARB && glBufferDataARB &&
        glBufferSubDataARB && glGetBufferSubDataARB && glMapBufferARB && glUnmapBufferARB &&
        glGetBufferParameterivARB && glGetBufferPointervARB))
    vbo_avail = 0;
}
