// HL_GRAPH.h -- OpenGL for the whole program: the capability probe with its
// report and default state, and the 2-D drawing calls of the interface.
// Runs: main thread, with the window's context current.
// Writes (probe): the capability flags (tex_clamp_avail ... vbo_avail,
// pbuffer_avail, var_avail, vshader_avail, fshader_avail), ren.num_tex_units,
// ren.max_iso, the extension entry points (SYS_gl) and the log xer.
#pragma once

#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------
// Capability probe
// ---------------------------------------------------------------------------

constexpr int OGL_NAME_CHARS = 500;   // vendor, renderer and version fields
constexpr int OGL_EXT_CHARS  = 5000;  // the extension field; longer lists are searched in place

// What the driver's version and extension strings offer. Each found_ is 0
// or 1. Safe on a worker: reads only its arguments.
struct OGL_found {
  int opengl_12;  // the version is 1.2 or later
  int opengl_13;  // the version is 1.3 or later
  int clamp_SGI;  // "GL_SGI_texture_edge_clamp" or "GL_SGIS_texture_edge_clamp"
  int clamp_ARB;  // "GL_ARB_texture_edge_clamp" or "GL_EXT_texture_edge_clamp"
  int comb_ARB;   // "GL_ARB_texture_env_combine" or "GL_EXT_texture_env_combine"
  int mul_tex;    // "GL_ARB_multitexture"
  int env_add;    // "GL_ARB_texture_env_add" or "GL_EXT_texture_env_add"
  int dis_fog;    // "GL_NV_fog_distance"
  int vbo;        // "GL_ARB_vertex_buffer_object"
  int var;        // "GL_APPLE_vertex_array_range"
  int vshader;    // "GL_ARB_vertex_program"
  int fshader;    // "GL_ARB_fragment_program"
};
// Reads the version as a number ("4.5 (Compatibility Profile) Mesa ..." is
// 4.5, above 1.5) and seeks each extension name anywhere in the list. Null
// strings count as empty.
OGL_found OGL_find_caps(const char* version, const char* extensions);
// The availability flags that follow from what was found: tex_clamp_avail,
// add_env_avail, dis_fog_avail, combine_avail and vbo_avail (from the
// extension alone; the probe clears it again when an entry point is missing).
void OGL_set_avail(const OGL_found& f);

// The probe, run once right after the context exists: reads the driver's
// strings and limits, writes the capability report to "Error.out", warns
// when only a software renderer is present, sets the default OpenGL state
// and fills the extension entry points.
void OGL_probe_capabilities();

// The driver's strings as the probe stored them (empty before it ran).
extern char ogl_vendor[OGL_NAME_CHARS];
extern char ogl_renderer[OGL_NAME_CHARS];
extern char ogl_version[OGL_NAME_CHARS];
extern char ogl_extensions[OGL_EXT_CHARS];  // as much of the list as fits

// ---------------------------------------------------------------------------
// 2-D drawing (the canvas of 1024 x 768 units and more, y upwards)
// ---------------------------------------------------------------------------

// Stores the three values into palette entry 'index'.
void OGL_assigncolor(int index, float r, float g, float b);
// Puts OpenGL into a state: fog 0 on / 1 off; texture units to enable;
// lighting 2 on / 3 off; blending 4 none, 5 blend, 6 alpha test, 7 both;
// depth test 8 on / 9 off; depth writes 10 on / 11 off. Ends on palette
// colour 44.
void OGL_setstate(int fog, int tex_units, int lighting, int blending, int depth_test, int depth_write);
// Viewport and projection: mode 2 the interface canvas (the rectangle
// arguments are ignored; pass zeros and zoom 1), mode 3 a 3-D view.
void OGL_viewport(int mode, float x1_rat, float y1_rat, float x2_rat, float y2_rat, float x1_pix, float y1_pix,
                  float x2_pix, float y2_pix, float near_clip, float far_clip, float zoom);
// Presents the finished frame.
void OGL_sbuf();
// The window background behind the current screen.
void OGL_plot_background();
// A textured (or plain) quad, four corners of x, y, s, t in window units.
void OGL_2dquad(int tex_slot, int color, float alpha, float x1, float y1, float s1, float t1, float x2, float y2,
                float s2, float t2, float x3, float y3, float s3, float t3, float x4, float y4, float s4, float t4,
                int tex_units, int blending);
// Text in palette colour 'color' from (x, y), wrapped at 'wrap' units
// (9999: no wrap), in font 100, 101, 102 or 103.
void OGL_string(int color, float x, float y, const std::string& text, float wrap, int font);
