// gl_state.cpp -- the fixed-function state of the current OpenGL context
// read into one list, and the context put back to the state a new context
// starts with, so that the drawing tests of a process can share one context
// (SYS_test_park_video; the platform layer calls these through the table
// test_gl_state_ops gives it).
// Runs: main thread, with the context current; between two test cases.
// Reads and writes: the current context only.

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sys_test_seams.h"
#include "support/gl_state.h"

// ---------------------------------------------------------------------------
// Entry points past OpenGL 1.1, looked up once: their addresses do not
// depend on the context.
// ---------------------------------------------------------------------------
namespace {

// Function pointers fetched at run time, because these calls lie outside what the platform's GL
// library is sure to export. A pointer here may be called only after gls_load has returned true,
// and both entry paths, reading the list and resetting the context, load first and give up if that
// fails.
struct GLStateEntries {
  // Set only when the whole set was found, so a failed attempt is repeated at the next call
  // instead of leaving a half-filled table in use.
  bool loaded = false;
  PFNGLACTIVETEXTUREPROC            ActiveTexture;
  PFNGLCLIENTACTIVETEXTUREARBPROC   ClientActiveTexture;
  PFNGLMULTITEXCOORD4FARBPROC       MultiTexCoord4f;
  PFNGLWINDOWPOS3FPROC              WindowPos3f;
  PFNGLBLENDFUNCSEPARATEPROC        BlendFuncSeparate;
  PFNGLBLENDEQUATIONSEPARATEPROC    BlendEquationSeparate;
  PFNGLBLENDCOLORPROC               BlendColor;
  PFNGLSTENCILFUNCSEPARATEPROC      StencilFuncSeparate;
  PFNGLSTENCILOPSEPARATEPROC        StencilOpSeparate;
  PFNGLSTENCILMASKSEPARATEPROC      StencilMaskSeparate;
  PFNGLPOINTPARAMETERFPROC          PointParameterf;
  PFNGLPOINTPARAMETERFVPROC         PointParameterfv;
  PFNGLPOINTPARAMETERIPROC          PointParameteri;
  PFNGLFOGCOORDFPROC                FogCoordf;
  PFNGLSECONDARYCOLOR3FPROC         SecondaryColor3f;
  PFNGLFOGCOORDPOINTERPROC          FogCoordPointer;
  PFNGLSECONDARYCOLORPOINTERPROC    SecondaryColorPointer;
  PFNGLSAMPLECOVERAGEPROC           SampleCoverage;
  PFNGLBINDBUFFERPROC               BindBuffer;
  PFNGLGENBUFFERSPROC               GenBuffers;
  PFNGLDELETEBUFFERSPROC            DeleteBuffers;
  PFNGLISBUFFERPROC                 IsBuffer;
  PFNGLGENPROGRAMSARBPROC           GenProgramsARB;
  PFNGLDELETEPROGRAMSARBPROC        DeleteProgramsARB;
  PFNGLISPROGRAMARBPROC             IsProgramARB;
  PFNGLBINDPROGRAMARBPROC           BindProgramARB;
  PFNGLPROGRAMSTRINGARBPROC         ProgramStringARB;
  PFNGLGETPROGRAMIVARBPROC          GetProgramivARB;
  PFNGLPROGRAMENVPARAMETER4FARBPROC ProgramEnvParameter4fARB;
  PFNGLGETPROGRAMENVPARAMETERFVARBPROC GetProgramEnvParameterfvARB;
  PFNGLGETVERTEXATTRIBIVPROC        GetVertexAttribiv;
  PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray;
  PFNGLUSEPROGRAMPROC               UseProgram;
  PFNGLBINDFRAMEBUFFERPROC          BindFramebuffer;
  PFNGLBINDRENDERBUFFERPROC         BindRenderbuffer;
  PFNGLBINDVERTEXARRAYPROC          BindVertexArray;
  PFNGLBINDSAMPLERPROC              BindSampler;
};
// Static storage makes the pointers start as null, so a call made before gls_load would jump to
// address zero.
GLStateEntries s_gls;

// F is deduced from the table member passed in, so the untyped address is cast to that member's
// own signature and the caller need not repeat the type.
template <typename F>
bool gls_load_one(F& to, const char* name) {
  to = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  return to != nullptr;
}

// True when every entry point was found (an OpenGL 3.3 compatibility context
// has them all; the software renderer offers 4.5).
bool gls_load() {
  // Later calls cost one test, since the table is filled once and then shared by reads and resets.
  if (s_gls.loaded) return true;
  GLStateEntries& e = s_gls;
  bool ok = true;
// The lookup stands to the left of the &&, so it runs even after an earlier name has failed. One
// miss makes ok false and keeps it false, while the remaining members are still filled in.
#define GLS_LOAD(member, name) ok = gls_load_one(e.member, name) && ok
  GLS_LOAD(ActiveTexture, "glActiveTexture");
  GLS_LOAD(ClientActiveTexture, "glClientActiveTexture");
  GLS_LOAD(MultiTexCoord4f, "glMultiTexCoord4f");
  GLS_LOAD(WindowPos3f, "glWindowPos3f");
  GLS_LOAD(BlendFuncSeparate, "glBlendFuncSeparate");
  GLS_LOAD(BlendEquationSeparate, "glBlendEquationSeparate");
  GLS_LOAD(BlendColor, "glBlendColor");
  GLS_LOAD(StencilFuncSeparate, "glStencilFuncSeparate");
  GLS_LOAD(StencilOpSeparate, "glStencilOpSeparate");
  GLS_LOAD(StencilMaskSeparate, "glStencilMaskSeparate");
  GLS_LOAD(PointParameterf, "glPointParameterf");
  GLS_LOAD(PointParameterfv, "glPointParameterfv");
  GLS_LOAD(PointParameteri, "glPointParameteri");
  GLS_LOAD(FogCoordf, "glFogCoordf");
  GLS_LOAD(SecondaryColor3f, "glSecondaryColor3f");
  GLS_LOAD(FogCoordPointer, "glFogCoordPointer");
  GLS_LOAD(SecondaryColorPointer, "glSecondaryColorPointer");
  GLS_LOAD(SampleCoverage, "glSampleCoverage");
  GLS_LOAD(BindBuffer, "glBindBuffer");
  GLS_LOAD(GenBuffers, "glGenBuffers");
  GLS_LOAD(DeleteBuffers, "glDeleteBuffers");
  GLS_LOAD(IsBuffer, "glIsBuffer");
  GLS_LOAD(GenProgramsARB, "glGenProgramsARB");
  GLS_LOAD(DeleteProgramsARB, "glDeleteProgramsARB");
  GLS_LOAD(IsProgramARB, "glIsProgramARB");
  GLS_LOAD(BindProgramARB, "glBindProgramARB");
  GLS_LOAD(ProgramStringARB, "glProgramStringARB");
  GLS_LOAD(GetProgramivARB, "glGetProgramivARB");
  GLS_LOAD(ProgramEnvParameter4fARB, "glProgramEnvParameter4fARB");
  GLS_LOAD(GetProgramEnvParameterfvARB, "glGetProgramEnvParameterfvARB");
  GLS_LOAD(GetVertexAttribiv, "glGetVertexAttribiv");
  GLS_LOAD(DisableVertexAttribArray, "glDisableVertexAttribArray");
  GLS_LOAD(UseProgram, "glUseProgram");
  GLS_LOAD(BindFramebuffer, "glBindFramebuffer");
  GLS_LOAD(BindRenderbuffer, "glBindRenderbuffer");
  GLS_LOAD(BindVertexArray, "glBindVertexArray");
  GLS_LOAD(BindSampler, "glBindSampler");
#undef GLS_LOAD
  e.loaded = ok;
  return ok;
}

// The implementation's counts that size the per-unit and per-light parts.
struct GLStateCounts {
  int units;        // fixed-function texture units (enables, environment, matrices, generation)
  int coords;       // texture coordinate sets (current values, arrays)
  int image_units;  // texture image units (bindings)
  // attribs bounds the loops over generic vertex attributes; vp_env and fp_env bound those over
  // the environment parameters of vertex and fragment programs, which have separate limits.
  int lights, clip_planes, attribs, vp_env, fp_env;
};

// Must run after gls_load, since the two program limits are asked for through the table. The
// reader and the reset both take their loop bounds from here, so they cover the same units, lights
// and planes.
GLStateCounts gls_counts() {
  // Zeroed first: a limit whose query is refused stays 0, and the loops sized by it then do
  // nothing instead of running to a garbage bound.
  GLStateCounts c{};
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &c.units);
  glGetIntegerv(GL_MAX_TEXTURE_COORDS, &c.coords);
  glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &c.image_units);
  glGetIntegerv(GL_MAX_LIGHTS, &c.lights);
  glGetIntegerv(GL_MAX_CLIP_PLANES, &c.clip_planes);
  glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &c.attribs);
  s_gls.GetProgramivARB(GL_VERTEX_PROGRAM_ARB, GL_MAX_PROGRAM_ENV_PARAMETERS_ARB, &c.vp_env);
  s_gls.GetProgramivARB(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_ENV_PARAMETERS_ARB, &c.fp_env);
  return c;
}

// ---------------------------------------------------------------------------
// The state list
// ---------------------------------------------------------------------------

// A value no query leaves: a query refused (inside glBegin/glEnd, say)
// leaves it in place, and the list differs from a new context's.
constexpr double GLS_UNREAD = -1.25e30;

// Collects the state as a flat run of doubles. An entry is identified by its position alone, so
// two lists can be compared index by index only if the same queries are made in the same order; a
// query added or moved shifts what follows it. When names are wanted, names[i] labels values[i].
struct GLStateReader {
  // Borrowed from the caller and appended to; the reader neither clears nor frees it.
  std::vector<double>*      values;
  std::vector<std::string>* names;  // null unless asked for
  // Prefix for the labels. The pointer is kept, not the text, so rewriting the buffer it points to
  // changes later labels without assigning it again. It must be pointed elsewhere before the next
  // label is made once that buffer has gone out of scope.
  const char*               where = "";  // "unit 3 " and the like

  // Every value reaches the list through here, which keeps values and names the same length. With
  // where "unit 3 ", name "GL_OBJECT_PLANE" and n 4 the labels run from "unit 3
  // GL_OBJECT_PLANE[0]" to "unit 3 GL_OBJECT_PLANE[3]"; with n 1 the index is left off.
  void put(const char* name, const double* v, int n) {
    for (int i = 0; i < n; ++i) {
      values->push_back(v[i]);
      // Labels are formatted only on request, so a plain comparison run avoids building a string
      // for each value.
      if (!names) continue;
      char label[128];
      if (n == 1) snprintf(label, sizeof label, "%s%s", where, name);
      else snprintf(label, sizeof label, "%s%s[%d]", where, name, i);
      names->push_back(label);
    }
  }
  // n must be the number of values the query returns and at most 16, the size of a matrix. Reading
  // as doubles lets one list hold enums, integers, floats and booleans, since a 32-bit integer or
  // a float converts to double exactly.
  void get(GLenum e, const char* name, int n) {
    double v[16];
    // Filled beforehand because a refused query writes nothing; without this the list would pick
    // up whatever was on the stack and differ from run to run.
    for (double& x : v) x = GLS_UNREAD;
    glGetDoublev(e, v);
    put(name, v, n);
  }
  // Unlike get, a refused query cannot be told apart here: glIsEnabled then returns false and the
  // entry reads 0. The error it raises is what shows up, in the error entry at the end of the
  // list.
  void enabled(GLenum e, const char* name) {
    const double v = glIsEnabled(e) ? 1.0 : 0.0;
    put(name, &v, 1);
  }
  void pointer(GLenum e, const char* name) {
    // Seeded with 1 and not null, because null is the value a fresh context reports; a refused
    // query would otherwise look like the default.
    void* p = reinterpret_cast<void*>(1);
    glGetPointerv(e, &p);
    // The address is stored as a number. A double holds integers exactly up to 2^53, which covers
    // ordinary user-space addresses.
    const double v = (double)reinterpret_cast<uintptr_t>(p);
    put(name, &v, 1);
  }
  // For queries that have no double form. Callers seed the array with GLS_UNREAD narrowed to
  // float; that fits the float range, and widened back it still lies far from real state values. n
  // may be at most 16.
  void floats(const char* name, const GLfloat* f, int n) {
    double v[16];
    for (int i = 0; i < n; ++i) v[i] = f[i];
    put(name, v, n);
  }
  // The integer counterpart of floats. Callers seed their variables with -1 where a refused query
  // must stand out from a real 0.
  void ints(const char* name, const GLint* f, int n) {
    double v[16];
    for (int i = 0; i < n; ++i) v[i] = f[i];
    put(name, v, n);
  }
};

// The # operator takes the argument before macro expansion, so the label is the text "GL_VIEWPORT"
// and not its number. The argument therefore has to be the constant's own name; an expression or a
// variable would become the label as written.
#define GLS_GET(r, e, n) (r).get(e, #e, n)
#define GLS_ON(r, e) (r).enabled(e, #e)

// Enables outside the texture units, with their value in a new context.
struct GLStateCap {
  // One row serves both directions: the reader asks whether cap is on, and the reset switches it
  // to 'on'. Adding a row therefore extends the list and the reset together.
  GLenum      cap;
  const char* name;
  bool        on;  // in a new context
};
#define GLS_CAP(e, on) {e, #e, on}
// Dithering and multisampling are the two rows that start switched on. Lights and clip planes are
// missing because their number depends on the implementation, and texture enables because they
// belong to a unit; all of these are handled by loops of their own.
const GLStateCap GLS_CAPS[] = {
    GLS_CAP(GL_ALPHA_TEST, false),         GLS_CAP(GL_AUTO_NORMAL, false),
    GLS_CAP(GL_BLEND, false),              GLS_CAP(GL_COLOR_LOGIC_OP, false),
    GLS_CAP(GL_COLOR_MATERIAL, false),     GLS_CAP(GL_COLOR_SUM, false),
    GLS_CAP(GL_CULL_FACE, false),          GLS_CAP(GL_DEPTH_TEST, false),
    GLS_CAP(GL_DITHER, true),              GLS_CAP(GL_FOG, false),
    GLS_CAP(GL_INDEX_LOGIC_OP, false),     GLS_CAP(GL_LIGHTING, false),
    GLS_CAP(GL_LINE_SMOOTH, false),        GLS_CAP(GL_LINE_STIPPLE, false),
    GLS_CAP(GL_MAP1_COLOR_4, false),       GLS_CAP(GL_MAP1_INDEX, false),
    GLS_CAP(GL_MAP1_NORMAL, false),        GLS_CAP(GL_MAP1_TEXTURE_COORD_1, false),
    GLS_CAP(GL_MAP1_TEXTURE_COORD_2, false), GLS_CAP(GL_MAP1_TEXTURE_COORD_3, false),
    GLS_CAP(GL_MAP1_TEXTURE_COORD_4, false), GLS_CAP(GL_MAP1_VERTEX_3, false),
    GLS_CAP(GL_MAP1_VERTEX_4, false),      GLS_CAP(GL_MAP2_COLOR_4, false),
    GLS_CAP(GL_MAP2_INDEX, false),         GLS_CAP(GL_MAP2_NORMAL, false),
    GLS_CAP(GL_MAP2_TEXTURE_COORD_1, false), GLS_CAP(GL_MAP2_TEXTURE_COORD_2, false),
    GLS_CAP(GL_MAP2_TEXTURE_COORD_3, false), GLS_CAP(GL_MAP2_TEXTURE_COORD_4, false),
    GLS_CAP(GL_MAP2_VERTEX_3, false),      GLS_CAP(GL_MAP2_VERTEX_4, false),
    GLS_CAP(GL_MULTISAMPLE, true),         GLS_CAP(GL_NORMALIZE, false),
    GLS_CAP(GL_POINT_SMOOTH, false),       GLS_CAP(GL_POINT_SPRITE, false),
    GLS_CAP(GL_POLYGON_OFFSET_FILL, false), GLS_CAP(GL_POLYGON_OFFSET_LINE, false),
    GLS_CAP(GL_POLYGON_OFFSET_POINT, false), GLS_CAP(GL_POLYGON_SMOOTH, false),
    GLS_CAP(GL_POLYGON_STIPPLE, false),    GLS_CAP(GL_RESCALE_NORMAL, false),
    GLS_CAP(GL_SAMPLE_ALPHA_TO_COVERAGE, false), GLS_CAP(GL_SAMPLE_ALPHA_TO_ONE, false),
    GLS_CAP(GL_SAMPLE_COVERAGE, false),    GLS_CAP(GL_SCISSOR_TEST, false),
    GLS_CAP(GL_STENCIL_TEST, false),       GLS_CAP(GL_VERTEX_PROGRAM_ARB, false),
    GLS_CAP(GL_FRAGMENT_PROGRAM_ARB, false), GLS_CAP(GL_VERTEX_PROGRAM_POINT_SIZE, false),
    GLS_CAP(GL_VERTEX_PROGRAM_TWO_SIDE, false),
};

// The texture targets a unit binds and enables.
struct GLStateTarget {
  // target is what is enabled and bound, binding is the query that returns the name bound to it.
  // The reader needs the second to put back what it unbinds.
  GLenum      target, binding;
  const char* name;
};
const GLStateTarget GLS_TARGETS[] = {
    {GL_TEXTURE_1D, GL_TEXTURE_BINDING_1D, "GL_TEXTURE_1D"},
    {GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D, "GL_TEXTURE_2D"},
    {GL_TEXTURE_3D, GL_TEXTURE_BINDING_3D, "GL_TEXTURE_3D"},
    {GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BINDING_CUBE_MAP, "GL_TEXTURE_CUBE_MAP"},
    {GL_TEXTURE_RECTANGLE, GL_TEXTURE_BINDING_RECTANGLE, "GL_TEXTURE_RECTANGLE"},
};

// The client arrays outside the texture coordinate sets.
struct GLStateArray {
  // A 0 in size or type means that the array has no such query, and the reader skips it. The
  // normal array, for instance, has a fixed three components, and the edge flag array has neither
  // a size nor a type to ask for.
  GLenum      array, size, type, stride, pointer, buffer;
  const char* name;
};
const GLStateArray GLS_ARRAYS[] = {
    {GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE, GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY_POINTER,
     GL_VERTEX_ARRAY_BUFFER_BINDING, "GL_VERTEX_ARRAY"},
    {GL_NORMAL_ARRAY, 0, GL_NORMAL_ARRAY_TYPE, GL_NORMAL_ARRAY_STRIDE, GL_NORMAL_ARRAY_POINTER,
     GL_NORMAL_ARRAY_BUFFER_BINDING, "GL_NORMAL_ARRAY"},
    {GL_COLOR_ARRAY, GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_TYPE, GL_COLOR_ARRAY_STRIDE, GL_COLOR_ARRAY_POINTER,
     GL_COLOR_ARRAY_BUFFER_BINDING, "GL_COLOR_ARRAY"},
    {GL_INDEX_ARRAY, 0, GL_INDEX_ARRAY_TYPE, GL_INDEX_ARRAY_STRIDE, GL_INDEX_ARRAY_POINTER,
     GL_INDEX_ARRAY_BUFFER_BINDING, "GL_INDEX_ARRAY"},
    {GL_EDGE_FLAG_ARRAY, 0, 0, GL_EDGE_FLAG_ARRAY_STRIDE, GL_EDGE_FLAG_ARRAY_POINTER,
     GL_EDGE_FLAG_ARRAY_BUFFER_BINDING, "GL_EDGE_FLAG_ARRAY"},
    {GL_FOG_COORD_ARRAY, 0, GL_FOG_COORD_ARRAY_TYPE, GL_FOG_COORD_ARRAY_STRIDE, GL_FOG_COORD_ARRAY_POINTER,
     GL_FOG_COORD_ARRAY_BUFFER_BINDING, "GL_FOG_COORD_ARRAY"},
    {GL_SECONDARY_COLOR_ARRAY, GL_SECONDARY_COLOR_ARRAY_SIZE, GL_SECONDARY_COLOR_ARRAY_TYPE,
     GL_SECONDARY_COLOR_ARRAY_STRIDE, GL_SECONDARY_COLOR_ARRAY_POINTER, GL_SECONDARY_COLOR_ARRAY_BUFFER_BINDING,
     "GL_SECONDARY_COLOR_ARRAY"},
};

// Texture environment values, with the unit's texture environment bound.
const GLenum GLS_ENV_INTS[] = {
    GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB,    GL_COMBINE_ALPHA,   GL_SRC0_RGB,       GL_SRC1_RGB,
    GL_SRC2_RGB,         GL_SRC0_ALPHA,     GL_SRC1_ALPHA,      GL_SRC2_ALPHA,     GL_OPERAND0_RGB,
    GL_OPERAND1_RGB,     GL_OPERAND2_RGB,   GL_OPERAND0_ALPHA,  GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA,
};
// Paired with GLS_ENV_INTS by position, so both have to be edited in the same place.
const char* const GLS_ENV_NAMES[] = {
    "GL_TEXTURE_ENV_MODE", "GL_COMBINE_RGB",    "GL_COMBINE_ALPHA",   "GL_SRC0_RGB",       "GL_SRC1_RGB",
    "GL_SRC2_RGB",         "GL_SRC0_ALPHA",     "GL_SRC1_ALPHA",      "GL_SRC2_ALPHA",     "GL_OPERAND0_RGB",
    "GL_OPERAND1_RGB",     "GL_OPERAND2_RGB",   "GL_OPERAND0_ALPHA",  "GL_OPERAND1_ALPHA", "GL_OPERAND2_ALPHA",
};
// Catches a row added to one array and forgotten in the other, but not a swapped order, since only
// the lengths are compared.
static_assert(sizeof GLS_ENV_INTS / sizeof GLS_ENV_INTS[0] == sizeof GLS_ENV_NAMES / sizeof GLS_ENV_NAMES[0]);
// Their values in a new context (ARB_texture_env_combine's defaults).
const GLint GLS_ENV_DEFAULTS[] = {
    GL_MODULATE,     GL_MODULATE,     GL_MODULATE,     GL_TEXTURE,      GL_PREVIOUS,
    GL_CONSTANT,     GL_TEXTURE,      GL_PREVIOUS,     GL_CONSTANT,     GL_SRC_COLOR,
    GL_SRC_COLOR,    GL_SRC_ALPHA,    GL_SRC_ALPHA,    GL_SRC_ALPHA,    GL_SRC_ALPHA,
};
// The reset walks both arrays with one index: entry 4 sets GL_SRC1_RGB to GL_PREVIOUS, and entry
// 11 sets GL_OPERAND2_RGB to GL_SRC_ALPHA.
static_assert(sizeof GLS_ENV_DEFAULTS / sizeof GLS_ENV_DEFAULTS[0] == sizeof GLS_ENV_INTS / sizeof GLS_ENV_INTS[0]);

// Shares its index with GLS_GEN_CAPS and with the planes table of the reset: index 1 is GL_T,
// GL_TEXTURE_GEN_T and the plane {0, 1, 0, 0}.
const GLenum GLS_COORDS[] = {GL_S, GL_T, GL_R, GL_Q};
const GLenum GLS_GEN_CAPS[] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};

// The parameters of a texture object, as the default objects (name 0) keep them.
struct GLStateTexParam {
  GLenum      pname;
  const char* name;
  // How many floats the query returns, at most 4, the size of the array the reader passes.
  int         n;
};
// Drives the reading only. The reset sets these parameters by hand, because some of the defaults
// differ for rectangle textures, so a row added here needs its own line there.
const GLStateTexParam GLS_TEX_PARAMS[] = {
    {GL_TEXTURE_WRAP_S, "GL_TEXTURE_WRAP_S", 1},         {GL_TEXTURE_WRAP_T, "GL_TEXTURE_WRAP_T", 1},
    {GL_TEXTURE_WRAP_R, "GL_TEXTURE_WRAP_R", 1},         {GL_TEXTURE_MIN_FILTER, "GL_TEXTURE_MIN_FILTER", 1},
    {GL_TEXTURE_MAG_FILTER, "GL_TEXTURE_MAG_FILTER", 1}, {GL_TEXTURE_BORDER_COLOR, "GL_TEXTURE_BORDER_COLOR", 4},
    {GL_TEXTURE_PRIORITY, "GL_TEXTURE_PRIORITY", 1},     {GL_TEXTURE_MIN_LOD, "GL_TEXTURE_MIN_LOD", 1},
    {GL_TEXTURE_MAX_LOD, "GL_TEXTURE_MAX_LOD", 1},       {GL_TEXTURE_BASE_LEVEL, "GL_TEXTURE_BASE_LEVEL", 1},
    {GL_TEXTURE_MAX_LEVEL, "GL_TEXTURE_MAX_LEVEL", 1},   {GL_GENERATE_MIPMAP, "GL_GENERATE_MIPMAP", 1},
    {GL_DEPTH_TEXTURE_MODE, "GL_DEPTH_TEXTURE_MODE", 1}, {GL_TEXTURE_COMPARE_MODE, "GL_TEXTURE_COMPARE_MODE", 1},
    {GL_TEXTURE_COMPARE_FUNC, "GL_TEXTURE_COMPARE_FUNC", 1}, {GL_TEXTURE_LOD_BIAS, "GL_TEXTURE_LOD_BIAS", 1},
    {GL_TEXTURE_MAX_ANISOTROPY_EXT, "GL_TEXTURE_MAX_ANISOTROPY", 1},
};
// Levels whose size and format are read on the default objects: a level
// given an image there stays (OpenGL cannot take it back), and the list
// then differs from a new context's.
constexpr int GLS_DEFAULT_LEVELS = 4;

// The parameters, their value counts and their names are three arrays walked with one index. The
// spot direction, at index 4, has three components and no w, hence the 3 at that place in the
// counts.
const GLenum GLS_LIGHT_PARAMS[]  = {GL_AMBIENT,         GL_DIFFUSE,              GL_SPECULAR,
                                    GL_POSITION,        GL_SPOT_DIRECTION,       GL_SPOT_EXPONENT,
                                    GL_SPOT_CUTOFF,     GL_CONSTANT_ATTENUATION, GL_LINEAR_ATTENUATION,
                                    GL_QUADRATIC_ATTENUATION};
const int   GLS_LIGHT_COUNTS[]   = {4, 4, 4, 4, 3, 1, 1, 1, 1, 1};
const char* const GLS_LIGHT_NAMES[] = {"GL_AMBIENT",         "GL_DIFFUSE",     "GL_SPECULAR",
                                       "GL_POSITION",        "GL_SPOT_DIRECTION", "GL_SPOT_EXPONENT",
                                       "GL_SPOT_CUTOFF",     "GL_CONSTANT_ATTENUATION", "GL_LINEAR_ATTENUATION",
                                       "GL_QUADRATIC_ATTENUATION"};
static_assert(sizeof GLS_LIGHT_PARAMS / sizeof GLS_LIGHT_PARAMS[0] == sizeof GLS_LIGHT_COUNTS / sizeof(int));
// Same scheme as for the lights. GL_COLOR_INDEXES returns three values: the ambient, diffuse and
// specular index.
const GLenum GLS_MATERIAL_PARAMS[] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS, GL_COLOR_INDEXES};
const int    GLS_MATERIAL_COUNTS[] = {4, 4, 4, 4, 1, 3};
const char* const GLS_MATERIAL_NAMES[] = {"GL_AMBIENT", "GL_DIFFUSE",   "GL_SPECULAR",
                                          "GL_EMISSION", "GL_SHININESS", "GL_COLOR_INDEXES"};

// Only the sizes of the pixel maps go into the list, not the tables behind them.
const GLenum GLS_PIXEL_MAPS[] = {GL_PIXEL_MAP_I_TO_I_SIZE, GL_PIXEL_MAP_S_TO_S_SIZE, GL_PIXEL_MAP_I_TO_R_SIZE,
                                 GL_PIXEL_MAP_I_TO_G_SIZE, GL_PIXEL_MAP_I_TO_B_SIZE, GL_PIXEL_MAP_I_TO_A_SIZE,
                                 GL_PIXEL_MAP_R_TO_R_SIZE, GL_PIXEL_MAP_G_TO_G_SIZE, GL_PIXEL_MAP_B_TO_B_SIZE,
                                 GL_PIXEL_MAP_A_TO_A_SIZE};
// The reader tells one-dimensional from two-dimensional maps by comparing with GL_MAP2_COLOR_4,
// which works because the GL_MAP1 constants are numbered below it and it is the lowest of the
// GL_MAP2 ones used here.
const GLenum GLS_EVAL_MAPS[] = {
    GL_MAP1_COLOR_4,         GL_MAP1_INDEX,           GL_MAP1_NORMAL,          GL_MAP1_TEXTURE_COORD_1,
    GL_MAP1_TEXTURE_COORD_2, GL_MAP1_TEXTURE_COORD_3, GL_MAP1_TEXTURE_COORD_4, GL_MAP1_VERTEX_3,
    GL_MAP1_VERTEX_4,        GL_MAP2_COLOR_4,         GL_MAP2_INDEX,           GL_MAP2_NORMAL,
    GL_MAP2_TEXTURE_COORD_1, GL_MAP2_TEXTURE_COORD_2, GL_MAP2_TEXTURE_COORD_3, GL_MAP2_TEXTURE_COORD_4,
    GL_MAP2_VERTEX_3,        GL_MAP2_VERTEX_4};

// There is no name table for these, so the reader labels them by their hexadecimal value. The
// reset sets the whole array to GL_DONT_CARE.
const GLenum GLS_HINTS[] = {GL_PERSPECTIVE_CORRECTION_HINT, GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT,
                            GL_POLYGON_SMOOTH_HINT,         GL_FOG_HINT,          GL_GENERATE_MIPMAP_HINT,
                            GL_TEXTURE_COMPRESSION_HINT,    GL_FRAGMENT_SHADER_DERIVATIVE_HINT};

// Pixel store values of both directions with their new-context values.
struct GLStatePixelStore {
  GLenum      pname;
  const char* name;
  GLint       value;
};
// Also builds the pixel transfer table further down, whose value is a float; the constants used
// there convert without loss.
#define GLS_STORE(e, v) {e, #e, v}
// Used in three places: to read the list, to restore the defaults, and to neutralise the pack
// state while the polygon stipple is read. Only the two alignments have a default other than 0.
const GLStatePixelStore GLS_PIXEL_STORE[] = {
    GLS_STORE(GL_UNPACK_SWAP_BYTES, 0),  GLS_STORE(GL_UNPACK_LSB_FIRST, 0),   GLS_STORE(GL_UNPACK_ROW_LENGTH, 0),
    GLS_STORE(GL_UNPACK_SKIP_ROWS, 0),   GLS_STORE(GL_UNPACK_SKIP_PIXELS, 0), GLS_STORE(GL_UNPACK_ALIGNMENT, 4),
    GLS_STORE(GL_UNPACK_IMAGE_HEIGHT, 0), GLS_STORE(GL_UNPACK_SKIP_IMAGES, 0), GLS_STORE(GL_PACK_SWAP_BYTES, 0),
    GLS_STORE(GL_PACK_LSB_FIRST, 0),     GLS_STORE(GL_PACK_ROW_LENGTH, 0),    GLS_STORE(GL_PACK_SKIP_ROWS, 0),
    GLS_STORE(GL_PACK_SKIP_PIXELS, 0),   GLS_STORE(GL_PACK_ALIGNMENT, 4),     GLS_STORE(GL_PACK_IMAGE_HEIGHT, 0),
    GLS_STORE(GL_PACK_SKIP_IMAGES, 0),
};

// Pixel transfer values with their new-context values.
struct GLStatePixelTransfer {
  GLenum      pname;
  const char* name;
  GLfloat     value;
};
// GL_ALPHA_SCALE here is the pixel transfer value. The same constant also names a texture
// environment value, which is read and reset separately for each unit.
const GLStatePixelTransfer GLS_PIXEL_TRANSFER[] = {
    GLS_STORE(GL_MAP_COLOR, 0),   GLS_STORE(GL_MAP_STENCIL, 0), GLS_STORE(GL_INDEX_SHIFT, 0),
    GLS_STORE(GL_INDEX_OFFSET, 0), GLS_STORE(GL_RED_SCALE, 1),  GLS_STORE(GL_RED_BIAS, 0),
    GLS_STORE(GL_GREEN_SCALE, 1), GLS_STORE(GL_GREEN_BIAS, 0), GLS_STORE(GL_BLUE_SCALE, 1),
    GLS_STORE(GL_BLUE_BIAS, 0),   GLS_STORE(GL_ALPHA_SCALE, 1), GLS_STORE(GL_ALPHA_BIAS, 0),
    GLS_STORE(GL_DEPTH_SCALE, 1), GLS_STORE(GL_DEPTH_BIAS, 0),
};

// The draw and read buffers of a new context, which follow its drawable
// (a single-buffered one reads its front buffer): noted from each new one.
GLint s_gls_new_draw_buffer = GL_BACK, s_gls_new_read_buffer = GL_BACK;

// Where the viewport and the scissor box sit in the list.
size_t s_gls_viewport_at = 0, s_gls_scissor_at = 0;

// Reads the whole list. Leaves the active texture units and the binding of
// unit 0 as it found them.
void gls_read(GLStateReader& r) {
  // Runs without checks of its own, so the caller must have a current context and a loaded table.
  // It changes state on the way (pack state, texture units, bindings) and puts each back before it
  // returns, so that reading does not disturb what it reports.
  const GLStateCounts c = gls_counts();
  GLint active = 0, client_active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &client_active);
  {
    const double counts[] = {(double)c.units, (double)c.coords, (double)c.image_units, (double)c.lights,
                             (double)c.clip_planes, (double)c.vp_env, (double)c.fp_env};
    // The limits stand at the head of the list, so contexts with different limits differ at once
    // and not merely by shifted entries further down. The 7 must match the number of values in the
    // array.
    r.put("implementation counts", counts, 7);
  }

  // Errors, selected units, modes.
  {
    // glGetError clears the flag it returns. Taken early, an error pending from before shows up
    // here and not in the entry at the end, which is meant for errors raised by the reading
    // itself.
    const double err = (double)glGetError();
    r.put("glGetError", &err, 1);
  }
  // The unit selections are recorded now because the loops below select other units; they are
  // restored only at the end.
  GLS_GET(r, GL_ACTIVE_TEXTURE, 1);
  GLS_GET(r, GL_CLIENT_ACTIVE_TEXTURE, 1);
  GLS_GET(r, GL_MATRIX_MODE, 1);
  GLS_GET(r, GL_RENDER_MODE, 1);
  GLS_GET(r, GL_LIST_BASE, 1);
  GLS_GET(r, GL_LIST_INDEX, 1);
  GLS_GET(r, GL_LIST_MODE, 1);
  GLS_GET(r, GL_ATTRIB_STACK_DEPTH, 1);
  GLS_GET(r, GL_CLIENT_ATTRIB_STACK_DEPTH, 1);
  GLS_GET(r, GL_NAME_STACK_DEPTH, 1);
  GLS_GET(r, GL_FEEDBACK_BUFFER_SIZE, 1);
  GLS_GET(r, GL_FEEDBACK_BUFFER_TYPE, 1);
  GLS_GET(r, GL_SELECTION_BUFFER_SIZE, 1);
  r.pointer(GL_FEEDBACK_BUFFER_POINTER, "GL_FEEDBACK_BUFFER_POINTER");
  r.pointer(GL_SELECTION_BUFFER_POINTER, "GL_SELECTION_BUFFER_POINTER");

  // Enables.
  for (const GLStateCap& cap : GLS_CAPS) r.enabled(cap.cap, cap.name);
  for (int i = 0; i < c.lights; ++i) {
    char name[32];
    snprintf(name, sizeof name, "GL_LIGHT%d", i);
    r.enabled(GL_LIGHT0 + i, name);
  }
  for (int i = 0; i < c.clip_planes; ++i) {
    char name[32];
    snprintf(name, sizeof name, "GL_CLIP_PLANE%d", i);
    r.enabled(GL_CLIP_PLANE0 + i, name);
  }

  // Matrices and their stacks.
  GLS_GET(r, GL_MODELVIEW_MATRIX, 16);
  GLS_GET(r, GL_PROJECTION_MATRIX, 16);
  // Only the top matrix of a stack can be queried, so the depth is listed too. An untouched stack
  // has depth 1, not 0.
  GLS_GET(r, GL_MODELVIEW_STACK_DEPTH, 1);
  GLS_GET(r, GL_PROJECTION_STACK_DEPTH, 1);

  // Rasterization, fragments and the frame buffer.
  s_gls_viewport_at = r.values->size();
  GLS_GET(r, GL_VIEWPORT, 4);
  GLS_GET(r, GL_DEPTH_RANGE, 2);
  // Noted as an index because the number of entries before it depends on the light and clip plane
  // counts. gls_state_sized uses it to find the box again.
  s_gls_scissor_at = r.values->size();
  GLS_GET(r, GL_SCISSOR_BOX, 4);
  GLS_GET(r, GL_SHADE_MODEL, 1);
  GLS_GET(r, GL_FRONT_FACE, 1);
  GLS_GET(r, GL_CULL_FACE_MODE, 1);
  GLS_GET(r, GL_POLYGON_MODE, 2);
  GLS_GET(r, GL_POLYGON_OFFSET_FACTOR, 1);
  GLS_GET(r, GL_POLYGON_OFFSET_UNITS, 1);
  {
    // The pattern is written through the pack state and any pack buffer:
    // read with the defaults (a case's skips and row length would have it
    // written past the array), then put the case's back.
    GLint store[sizeof GLS_PIXEL_STORE / sizeof GLS_PIXEL_STORE[0]];
    GLint pack_buffer = 0;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &pack_buffer);
    // With a pack buffer bound, the pointer given to glGetPolygonStipple would be taken as an
    // offset into that buffer and the local array would stay unwritten.
    s_gls.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    for (size_t i = 0; i < sizeof store / sizeof store[0]; ++i) {
      glGetIntegerv(GLS_PIXEL_STORE[i].pname, &store[i]);
      // Saves and replaces one value at a time. The table holds the unpack values as well, which
      // is harmless here, since the loop below restores the same rows.
      glPixelStorei(GLS_PIXEL_STORE[i].pname, GLS_PIXEL_STORE[i].value);
    }
    GLubyte stipple[128];
    // A filler that differs from the solid default pattern of 0xff bytes, so a refused read does
    // not pass for the default.
    memset(stipple, 0x5a, sizeof stipple);
    glGetPolygonStipple(stipple);
    // Has to happen before the pixel store values are listed further down, or the list would show
    // the defaults instead of the state that was found.
    for (size_t i = 0; i < sizeof store / sizeof store[0]; ++i) glPixelStorei(GLS_PIXEL_STORE[i].pname, store[i]);
    s_gls.BindBuffer(GL_PIXEL_PACK_BUFFER, (GLuint)pack_buffer);
    double sum[4] = {0, 0, 0, 0};  // the pattern's 1024 bits as four sums of 32 bytes' values and positions
    // Weighting a byte by its place, 1 to 32, makes the sum change when two different bytes of a
    // group trade places. The solid default gives 255 * 528 = 134640 in each of the four sums.
    // This keeps the list short at the cost of not being able to rebuild the pattern.
    for (int i = 0; i < 128; ++i) sum[i / 32] += (double)stipple[i] * (i % 32 + 1);
    r.put("polygon stipple", sum, 4);
  }
  GLS_GET(r, GL_LINE_WIDTH, 1);
  GLS_GET(r, GL_LINE_STIPPLE_PATTERN, 1);
  GLS_GET(r, GL_LINE_STIPPLE_REPEAT, 1);
  GLS_GET(r, GL_POINT_SIZE, 1);
  GLS_GET(r, GL_POINT_SIZE_MIN, 1);
  GLS_GET(r, GL_POINT_SIZE_MAX, 1);
  GLS_GET(r, GL_POINT_FADE_THRESHOLD_SIZE, 1);
  GLS_GET(r, GL_POINT_DISTANCE_ATTENUATION, 3);
  GLS_GET(r, GL_POINT_SPRITE_COORD_ORIGIN, 1);
  GLS_GET(r, GL_ALPHA_TEST_FUNC, 1);
  GLS_GET(r, GL_ALPHA_TEST_REF, 1);
  GLS_GET(r, GL_BLEND_SRC_RGB, 1);
  GLS_GET(r, GL_BLEND_DST_RGB, 1);
  GLS_GET(r, GL_BLEND_SRC_ALPHA, 1);
  GLS_GET(r, GL_BLEND_DST_ALPHA, 1);
  GLS_GET(r, GL_BLEND_EQUATION_RGB, 1);
  GLS_GET(r, GL_BLEND_EQUATION_ALPHA, 1);
  GLS_GET(r, GL_BLEND_COLOR, 4);
  GLS_GET(r, GL_LOGIC_OP_MODE, 1);
  GLS_GET(r, GL_DEPTH_FUNC, 1);
  GLS_GET(r, GL_DEPTH_WRITEMASK, 1);
  GLS_GET(r, GL_COLOR_WRITEMASK, 4);
  GLS_GET(r, GL_INDEX_WRITEMASK, 1);
  GLS_GET(r, GL_STENCIL_FUNC, 1);
  GLS_GET(r, GL_STENCIL_REF, 1);
  GLS_GET(r, GL_STENCIL_VALUE_MASK, 1);
  GLS_GET(r, GL_STENCIL_FAIL, 1);
  GLS_GET(r, GL_STENCIL_PASS_DEPTH_FAIL, 1);
  GLS_GET(r, GL_STENCIL_PASS_DEPTH_PASS, 1);
  GLS_GET(r, GL_STENCIL_WRITEMASK, 1);
  GLS_GET(r, GL_STENCIL_BACK_FUNC, 1);
  GLS_GET(r, GL_STENCIL_BACK_REF, 1);
  GLS_GET(r, GL_STENCIL_BACK_VALUE_MASK, 1);
  GLS_GET(r, GL_STENCIL_BACK_FAIL, 1);
  GLS_GET(r, GL_STENCIL_BACK_PASS_DEPTH_FAIL, 1);
  GLS_GET(r, GL_STENCIL_BACK_PASS_DEPTH_PASS, 1);
  GLS_GET(r, GL_STENCIL_BACK_WRITEMASK, 1);
  GLS_GET(r, GL_SAMPLE_COVERAGE_VALUE, 1);
  GLS_GET(r, GL_SAMPLE_COVERAGE_INVERT, 1);
  GLS_GET(r, GL_COLOR_CLEAR_VALUE, 4);
  GLS_GET(r, GL_DEPTH_CLEAR_VALUE, 1);
  GLS_GET(r, GL_STENCIL_CLEAR_VALUE, 1);
  GLS_GET(r, GL_ACCUM_CLEAR_VALUE, 4);
  GLS_GET(r, GL_INDEX_CLEAR_VALUE, 1);
  GLS_GET(r, GL_DRAW_BUFFER, 1);
  GLS_GET(r, GL_READ_BUFFER, 1);
  for (GLenum h : GLS_HINTS) {
    char name[32];
    // Gives labels such as "hint 0x0c50" for GL_PERSPECTIVE_CORRECTION_HINT.
    snprintf(name, sizeof name, "hint 0x%04x", (unsigned)h);
    r.get(h, name, 1);
  }

  // Lighting, materials, fog, clip planes.
  GLS_GET(r, GL_LIGHT_MODEL_AMBIENT, 4);
  GLS_GET(r, GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  GLS_GET(r, GL_LIGHT_MODEL_TWO_SIDE, 1);
  GLS_GET(r, GL_LIGHT_MODEL_COLOR_CONTROL, 1);
  GLS_GET(r, GL_COLOR_MATERIAL_FACE, 1);
  GLS_GET(r, GL_COLOR_MATERIAL_PARAMETER, 1);
  for (int i = 0; i < c.lights; ++i) {
    char where[32];
    snprintf(where, sizeof where, "light %d ", i);
    // This buffer lives for one pass of the loop. The pointer is set anew in the next pass, and
    // the material loop replaces it before another label is made.
    r.where = where;
    for (size_t p = 0; p < sizeof GLS_LIGHT_PARAMS / sizeof GLS_LIGHT_PARAMS[0]; ++p) {
      // Four places are enough for the largest parameter; the count table then decides how many of
      // them enter the list, so unused places do not leak into it.
      GLfloat v[4] = {(GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD};
      glGetLightfv(GL_LIGHT0 + i, GLS_LIGHT_PARAMS[p], v);
      r.floats(GLS_LIGHT_NAMES[p], v, GLS_LIGHT_COUNTS[p]);
    }
  }
  // The two faces are read apart, because a material can be set for one of them only.
  for (GLenum face : {GL_FRONT, GL_BACK}) {
    r.where = face == GL_FRONT ? "front " : "back ";
    for (size_t p = 0; p < sizeof GLS_MATERIAL_PARAMS / sizeof GLS_MATERIAL_PARAMS[0]; ++p) {
      GLfloat v[4] = {(GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD};
      glGetMaterialfv(face, GLS_MATERIAL_PARAMS[p], v);
      r.floats(GLS_MATERIAL_NAMES[p], v, GLS_MATERIAL_COUNTS[p]);
    }
  }
  r.where = "";
  for (int i = 0; i < c.clip_planes; ++i) {
    // The equation comes back in eye coordinates, as it was stored when the plane was set, so a
    // later change of the modelview matrix does not alter this entry.
    GLdouble eq[4] = {GLS_UNREAD, GLS_UNREAD, GLS_UNREAD, GLS_UNREAD};
    glGetClipPlane(GL_CLIP_PLANE0 + i, eq);
    r.put("clip plane", eq, 4);
  }
  GLS_GET(r, GL_FOG_MODE, 1);
  GLS_GET(r, GL_FOG_DENSITY, 1);
  GLS_GET(r, GL_FOG_START, 1);
  GLS_GET(r, GL_FOG_END, 1);
  GLS_GET(r, GL_FOG_INDEX, 1);
  GLS_GET(r, GL_FOG_COLOR, 4);
  GLS_GET(r, GL_FOG_COORD_SRC, 1);

  // Current values and the raster position.
  GLS_GET(r, GL_CURRENT_COLOR, 4);
  GLS_GET(r, GL_CURRENT_SECONDARY_COLOR, 4);
  GLS_GET(r, GL_CURRENT_NORMAL, 3);
  GLS_GET(r, GL_CURRENT_INDEX, 1);
  GLS_GET(r, GL_CURRENT_FOG_COORD, 1);
  GLS_GET(r, GL_EDGE_FLAG, 1);
  GLS_GET(r, GL_CURRENT_RASTER_POSITION, 4);
  GLS_GET(r, GL_CURRENT_RASTER_POSITION_VALID, 1);
  GLS_GET(r, GL_CURRENT_RASTER_COLOR, 4);
  GLS_GET(r, GL_CURRENT_RASTER_SECONDARY_COLOR, 4);
  GLS_GET(r, GL_CURRENT_RASTER_INDEX, 1);
  GLS_GET(r, GL_CURRENT_RASTER_DISTANCE, 1);

  // Pixels: store, transfer, zoom, maps; evaluators.
  for (const GLStatePixelStore& s : GLS_PIXEL_STORE) r.get(s.pname, s.name, 1);
  for (const GLStatePixelTransfer& s : GLS_PIXEL_TRANSFER) r.get(s.pname, s.name, 1);
  GLS_GET(r, GL_ZOOM_X, 1);
  GLS_GET(r, GL_ZOOM_Y, 1);
  for (GLenum m : GLS_PIXEL_MAPS) r.get(m, "pixel map size", 1);
  for (GLenum m : GLS_EVAL_MAPS) {
    GLint order[2] = {-1, -1};
    glGetMapiv(m, GL_ORDER, order);
    // A two-dimensional map has an order for u and one for v, a one-dimensional map a single one;
    // listing the second place there would add a meaningless -1.
    r.ints("evaluator order", order, m >= GL_MAP2_COLOR_4 ? 2 : 1);
  }
  GLS_GET(r, GL_MAP1_GRID_DOMAIN, 2);
  GLS_GET(r, GL_MAP1_GRID_SEGMENTS, 1);
  GLS_GET(r, GL_MAP2_GRID_DOMAIN, 4);
  GLS_GET(r, GL_MAP2_GRID_SEGMENTS, 2);

  // Buffer, program, frame buffer and vertex array bindings.
  GLS_GET(r, GL_ARRAY_BUFFER_BINDING, 1);
  GLS_GET(r, GL_ELEMENT_ARRAY_BUFFER_BINDING, 1);
  GLS_GET(r, GL_PIXEL_PACK_BUFFER_BINDING, 1);
  GLS_GET(r, GL_PIXEL_UNPACK_BUFFER_BINDING, 1);
  GLS_GET(r, GL_CURRENT_PROGRAM, 1);
  GLS_GET(r, GL_DRAW_FRAMEBUFFER_BINDING, 1);
  GLS_GET(r, GL_READ_FRAMEBUFFER_BINDING, 1);
  GLS_GET(r, GL_RENDERBUFFER_BINDING, 1);
  GLS_GET(r, GL_VERTEX_ARRAY_BINDING, 1);
  for (GLenum target : {GL_VERTEX_PROGRAM_ARB, GL_FRAGMENT_PROGRAM_ARB}) {
    r.where = target == GL_VERTEX_PROGRAM_ARB ? "vertex program " : "fragment program ";
    // Seeded with -1 because 0 is a proper answer, meaning that no program is bound.
    GLint binding = -1;
    s_gls.GetProgramivARB(target, GL_PROGRAM_BINDING_ARB, &binding);
    r.ints("GL_PROGRAM_BINDING_ARB", &binding, 1);
    const int env = target == GL_VERTEX_PROGRAM_ARB ? c.vp_env : c.fp_env;
    for (int i = 0; i < env; ++i) {
      GLfloat v[4] = {(GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD};
      s_gls.GetProgramEnvParameterfvARB(target, (GLuint)i, v);
      r.floats("env parameter", v, 4);
    }
  }
  r.where = "";
  GLS_GET(r, GL_PROGRAM_ERROR_POSITION_ARB, 1);

  // Client arrays.
  for (const GLStateArray& a : GLS_ARRAYS) {
    // The prefix is the array's name itself and the labels passed below begin with a blank, which
    // gives "GL_NORMAL_ARRAY stride" and the like.
    r.where = a.name;
    r.enabled(a.array, " enabled");
    if (a.size) r.get(a.size, " size", 1);
    if (a.type) r.get(a.type, " type", 1);
    r.get(a.stride, " stride", 1);
    r.pointer(a.pointer, " pointer");
    r.get(a.buffer, " buffer", 1);
  }
  r.where = "";
  for (int i = 0; i < c.attribs; ++i) {
    GLint on = -1;
    s_gls.GetVertexAttribiv((GLuint)i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
    r.ints("vertex attribute array enabled", &on, 1);
  }

  // Texture coordinate sets: current values and arrays.
  char where[32];
  // Set once for the loops that follow: each of them rewrites the buffer, and the labels change
  // with it. The buffer is local, which is why the prefix is set back to an empty string before
  // the function ends.
  r.where = where;
  for (int u = 0; u < c.coords; ++u) {
    snprintf(where, sizeof where, "coordinates %d ", u);
    // Both selections are needed. Current coordinates and the texture matrix follow the active
    // unit, while the coordinate array and its pointer follow the client-side one.
    s_gls.ActiveTexture(GL_TEXTURE0 + u);
    s_gls.ClientActiveTexture(GL_TEXTURE0 + u);
    GLS_GET(r, GL_CURRENT_TEXTURE_COORDS, 4);
    GLS_GET(r, GL_CURRENT_RASTER_TEXTURE_COORDS, 4);
    GLS_ON(r, GL_TEXTURE_COORD_ARRAY);
    GLS_GET(r, GL_TEXTURE_COORD_ARRAY_SIZE, 1);
    GLS_GET(r, GL_TEXTURE_COORD_ARRAY_TYPE, 1);
    GLS_GET(r, GL_TEXTURE_COORD_ARRAY_STRIDE, 1);
    r.pointer(GL_TEXTURE_COORD_ARRAY_POINTER, "GL_TEXTURE_COORD_ARRAY_POINTER");
    GLS_GET(r, GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING, 1);
    GLS_GET(r, GL_TEXTURE_MATRIX, 16);
    GLS_GET(r, GL_TEXTURE_STACK_DEPTH, 1);
  }

  // Fixed-function texture units: enables, generation, environment.
  for (int u = 0; u < c.units; ++u) {
    snprintf(where, sizeof where, "unit %d ", u);
    s_gls.ActiveTexture(GL_TEXTURE0 + u);
    // The enables are per fixed-function unit, so they are read in this loop and not in the one
    // over image units, whose count may be larger.
    for (const GLStateTarget& t : GLS_TARGETS) r.enabled(t.target, t.name);
    for (int k = 0; k < 4; ++k) {
      r.enabled(GLS_GEN_CAPS[k], "GL_TEXTURE_GEN");
      GLdouble v[4] = {GLS_UNREAD, GLS_UNREAD, GLS_UNREAD, GLS_UNREAD};
      glGetTexGendv(GLS_COORDS[k], GL_TEXTURE_GEN_MODE, v);
      // One value of the four is listed, since the mode is a single enum. The array has four
      // places for the plane queries after it.
      r.put("GL_TEXTURE_GEN_MODE", v, 1);
      glGetTexGendv(GLS_COORDS[k], GL_OBJECT_PLANE, v);
      r.put("GL_OBJECT_PLANE", v, 4);
      glGetTexGendv(GLS_COORDS[k], GL_EYE_PLANE, v);
      r.put("GL_EYE_PLANE", v, 4);
    }
    for (size_t i = 0; i < sizeof GLS_ENV_INTS / sizeof GLS_ENV_INTS[0]; ++i) {
      GLint v = -1;
      glGetTexEnviv(GL_TEXTURE_ENV, GLS_ENV_INTS[i], &v);
      r.ints(GLS_ENV_NAMES[i], &v, 1);
    }
    GLfloat f[4] = {(GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD};
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, f);
    r.floats("GL_TEXTURE_ENV_COLOR", f, 4);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, f);
    r.floats("GL_RGB_SCALE", f, 1);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_ALPHA_SCALE, f);
    r.floats("GL_ALPHA_SCALE", f, 1);
    // The bias of the unit, a value apart from the GL_TEXTURE_LOD_BIAS of a texture object, which
    // is read with the default objects below.
    glGetTexEnvfv(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, f);
    r.floats("GL_TEXTURE_FILTER_CONTROL GL_TEXTURE_LOD_BIAS", f, 1);
    GLint replace = -1;
    glGetTexEnviv(GL_POINT_SPRITE, GL_COORD_REPLACE, &replace);
    r.ints("GL_COORD_REPLACE", &replace, 1);
  }

  // Bindings of every image unit.
  for (int u = 0; u < c.image_units; ++u) {
    snprintf(where, sizeof where, "image unit %d ", u);
    s_gls.ActiveTexture(GL_TEXTURE0 + u);
    // The entry is the name of the bound texture, labelled with its target; 0 stands for the
    // default object.
    for (const GLStateTarget& t : GLS_TARGETS) r.get(t.binding, t.name, 1);
    GLS_GET(r, GL_SAMPLER_BINDING, 1);
  }

  // The default texture objects (name 0) of each target, read on unit 0.
  s_gls.ActiveTexture(GL_TEXTURE0);
  for (const GLStateTarget& t : GLS_TARGETS) {
    // Texture parameters can be asked for only through a binding, so the default object is bound
    // for a moment and the old name put back at the end of the pass. The image unit loop above has
    // already recorded the bindings.
    GLint was = 0;
    glGetIntegerv(t.binding, &was);
    glBindTexture(t.target, 0);
    snprintf(where, sizeof where, "%s 0 ", t.name);
    for (const GLStateTexParam& p : GLS_TEX_PARAMS) {
      GLfloat v[4] = {(GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD, (GLfloat)GLS_UNREAD};
      glGetTexParameterfv(t.target, p.pname, v);
      r.floats(p.name, v, p.n);
    }
    // Size and format are asked for per face of a cube map, not for the map as a whole. The six
    // face constants are consecutive, so adding 0 to 5 to the first reaches each of them.
    const GLenum image = t.target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : t.target;
    const int    faces = t.target == GL_TEXTURE_CUBE_MAP ? 6 : 1;
    // A rectangle texture has no mipmaps, and asking for a level above 0 would raise an error. A
    // 2D target thus gives 4 levels of 3 values, 12 entries, the cube map 72 and the rectangle 3.
    const int    levels = t.target == GL_TEXTURE_RECTANGLE ? 1 : GLS_DEFAULT_LEVELS;
    for (int face = 0; face < faces; ++face)
      for (int level = 0; level < levels; ++level) {
        GLint v[3] = {-1, -1, -1};
        glGetTexLevelParameteriv(image + (GLenum)face, level, GL_TEXTURE_WIDTH, &v[0]);
        glGetTexLevelParameteriv(image + (GLenum)face, level, GL_TEXTURE_HEIGHT, &v[1]);
        glGetTexLevelParameteriv(image + (GLenum)face, level, GL_TEXTURE_INTERNAL_FORMAT, &v[2]);
        r.ints("level size and format", v, 3);
      }
    glBindTexture(t.target, (GLuint)was);
  }
  r.where = "";

  // Puts back the selections saved at the start, since the loops above have left other units
  // selected.
  s_gls.ActiveTexture((GLenum)active);
  s_gls.ClientActiveTexture((GLenum)client_active);
  {
    // Shows whether a query in between was refused, for instance because the context does not know
    // an enum. It matters most for the enables, which have no unread marker.
    const double err = (double)glGetError();
    r.put("glGetError after reading", &err, 1);
  }
}

// ---------------------------------------------------------------------------
// Putting the context back
// ---------------------------------------------------------------------------

// Names above this many are not looked for one by one: a context whose
// allocator has gone past it is not reused.
constexpr GLuint GLS_NAME_LIMIT = 1u << 20;

// Deletes every object name 1 .. n of a kind with 'del' (names nothing uses
// are passed over), then asks for a name again: the allocator hands out the
// name after the highest it ever gave or saw bound, so a second name just
// above the first shows that none above it was used. False otherwise.
template <typename Gen, typename Del>
bool gls_delete_all(Gen gen, Del del) {
  // Suppose names 1 to 5 were handed out. gen returns 6, names 1 to 6 are deleted, and the next
  // gen gives 7, which is first + 1: success. Had a case bound name 100 itself, the allocator
  // described above would give a higher name and the result would be false.
  const GLuint first = gen();
  // A 0 means that no name could be made. The limit also bounds the array below to 2^20 names,
  // about 4 MB.
  if (first == 0 || first > GLS_NAME_LIMIT) return false;
  std::vector<GLuint> names(first);
  for (GLuint i = 0; i < first; ++i) names[i] = i + 1;
  // The names form an unbroken run from 1. The deleter for display lists relies on this, as it
  // passes only the first name and the count.
  del(names.data(), (GLsizei)first);
  GLuint next = gen();
  // The probe name is given back too, so the check leaves nothing allocated.
  del(&next, 1);
  return next == first + 1;
}

// The state a case can leave that a reset cannot reach or would draw with:
// inside glBegin/glEnd (a query there is refused), a display list being
// compiled, an error pending.
bool gls_context_clean() {
  // Starts at a value that is no matrix mode, so that a refused query can be recognised. This test
  // must come first, because glGetError is itself not allowed between glBegin and glEnd.
  GLint mode = -1;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  if (mode == -1) return false;  // refused: inside glBegin/glEnd
  // Clears the error it finds, but the answer is still false: a context with a pending error is
  // turned down, not repaired.
  if (glGetError() != GL_NO_ERROR) return false;
  GLint list = 0;
  glGetIntegerv(GL_LIST_INDEX, &list);
  // The index is 0 when no list is open. While one is being compiled, much of the reset would be
  // recorded into the list instead of taking effect.
  return list == 0;
}

// Puts the context back in a fixed order, since later steps rely on earlier ones: stacks before
// values, bindings before buffers and arrays, matrices before lights and planes. width and height
// are those of the drawable. On false the context may be half reset and should not be reused.
bool gls_reset(int width, int height) {
  // The load comes first because gls_counts and much of what follows call through the table.
  // Nothing has been changed yet when this returns false.
  if (!gls_load() || !gls_context_clean()) return false;
  const GLStateCounts c = gls_counts();

  // Out of feedback or selection, no stacks pushed.
  glRenderMode(GL_RENDER);
  GLint depth = 0;
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
  // Popping brings back the values saved by the push. Done any later, it would overwrite the
  // defaults set below.
  for (; depth > 0; --depth) glPopAttrib();
  glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depth);
  for (; depth > 0; --depth) glPopClientAttrib();
  // Detaches the array a case may have given, so the context keeps no pointer into memory of that
  // case. It has to follow the return to render mode, as the call is refused while feedback is on.
  glFeedbackBuffer(0, GL_2D, nullptr);

  // Objects: every texture, display list, buffer and program, which also
  // unbinds them everywhere; then the bindings of the kinds the program
  // does not make.
  const bool named =
      gls_delete_all([] { GLuint n = 0; glGenTextures(1, &n); return n; },
                     [](GLuint* n, GLsizei k) { glDeleteTextures(k, n); }) &&
      gls_delete_all([] { return glGenLists(1); },
                     [](GLuint* n, GLsizei k) { if (k > 0) glDeleteLists(n[0], k); }) &&
      gls_delete_all([] { GLuint n = 0; s_gls.GenBuffers(1, &n); return n; },
                     [](GLuint* n, GLsizei k) { s_gls.DeleteBuffers(k, n); }) &&
      gls_delete_all([] { GLuint n = 0; s_gls.GenProgramsARB(1, &n); return n; },
                     [](GLuint* n, GLsizei k) { s_gls.DeleteProgramsARB(k, n); });
  // The chain above stops at the first kind that fails, so some objects may already be deleted by
  // then.
  if (!named) return false;
  s_gls.UseProgram(0);
  // Needed before the draw buffer and the clears below: with a framebuffer object bound they would
  // go to that object, and naming the back buffer would be an error.
  s_gls.BindFramebuffer(GL_FRAMEBUFFER, 0);
  s_gls.BindRenderbuffer(GL_RENDERBUFFER, 0);
  // The array pointers set further down are stored in the bound vertex array object, so the
  // default one has to be in place first.
  s_gls.BindVertexArray(0);
  // A null pointer given to an array call means offset 0 of a bound buffer, and the polygon
  // stipple would be read from an unpack buffer. With 0 bound, both refer to client memory.
  for (GLenum t : {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_PIXEL_PACK_BUFFER, GL_PIXEL_UNPACK_BUFFER})
    s_gls.BindBuffer(t, 0);
  for (GLenum target : {GL_VERTEX_PROGRAM_ARB, GL_FRAGMENT_PROGRAM_ARB}) {
    s_gls.BindProgramARB(target, 0);
    const int env = target == GL_VERTEX_PROGRAM_ARB ? c.vp_env : c.fp_env;
    // Environment parameters belong to the target and not to a program, so deleting the programs
    // does not clear them.
    for (int i = 0; i < env; ++i) s_gls.ProgramEnvParameter4fARB(target, (GLuint)i, 0, 0, 0, 0);
  }
  // -1 is the value that stands for no error, so the detour of loading a program is taken only
  // after a failed load.
  GLint error_position = -1;
  glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &error_position);
  if (error_position != -1) {
    // A program that loads clears the error of the last that did not.
    static const char vp[] = "!!ARBvp1.0\nEND\n";
    GLuint scratch = 0;
    s_gls.GenProgramsARB(1, &scratch);
    s_gls.BindProgramARB(GL_VERTEX_PROGRAM_ARB, scratch);
    // The length leaves out the terminating zero, which is not part of the program text.
    s_gls.ProgramStringARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, (GLsizei)(sizeof vp - 1), vp);
    s_gls.BindProgramARB(GL_VERTEX_PROGRAM_ARB, 0);
    s_gls.DeleteProgramsARB(1, &scratch);
  }

  // Enables outside the units.
  for (const GLStateCap& cap : GLS_CAPS) cap.on ? glEnable(cap.cap) : glDisable(cap.cap);
  for (int i = 0; i < c.lights; ++i) glDisable(GL_LIGHT0 + i);
  for (int i = 0; i < c.clip_planes; ++i) glDisable(GL_CLIP_PLANE0 + i);

  // Matrices: every stack popped to its base, each base the identity;
  // planes and light positions below are given in eye space through it.
  static const GLenum modes[] = {GL_PROJECTION, GL_MODELVIEW};
  for (GLenum m : modes) {
    glMatrixMode(m);
    glGetIntegerv(m == GL_PROJECTION ? GL_PROJECTION_STACK_DEPTH : GL_MODELVIEW_STACK_DEPTH, &depth);
    // The base matrix cannot be popped, so the loop stops at depth 1: a stack four deep takes
    // three pops. The identity then replaces what a case left in the base.
    for (; depth > 1; --depth) glPopMatrix();
    glLoadIdentity();
  }
  // Each coordinate set has its own texture matrix stack, and GL_TEXTURE mode acts on the stack of
  // the active unit.
  for (int u = 0; u < c.coords; ++u) {
    s_gls.ActiveTexture(GL_TEXTURE0 + u);
    glMatrixMode(GL_TEXTURE);
    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depth);
    for (; depth > 1; --depth) glPopMatrix();
    glLoadIdentity();
  }
  glMatrixMode(GL_MODELVIEW);

  // Lights, materials, fog, clip planes.
  static const GLfloat zero4[] = {0, 0, 0, 0}, one4[] = {1, 1, 1, 1}, black[] = {0, 0, 0, 1};
  static const GLfloat ambient_light[] = {0.2f, 0.2f, 0.2f, 1}, diffuse_material[] = {0.8f, 0.8f, 0.8f, 1};
  static const GLfloat position[] = {0, 0, 1, 0}, spot[] = {0, 0, -1}, indexes[] = {0, 1, 1};
  for (int i = 0; i < c.lights; ++i) {
    const GLenum l = GL_LIGHT0 + (GLenum)i;
    glLightfv(l, GL_AMBIENT, black);
    // Light 0 differs from the others in a new context: its diffuse and specular colours are
    // white, while theirs are black.
    glLightfv(l, GL_DIFFUSE, i == 0 ? one4 : black);
    glLightfv(l, GL_SPECULAR, i == 0 ? one4 : black);
    // A w of 0 makes it a directional light along the z axis. It is transformed by the modelview
    // matrix when set, so it is stored unchanged only because that matrix is now the identity.
    glLightfv(l, GL_POSITION, position);
    glLightfv(l, GL_SPOT_DIRECTION, spot);
    glLightf(l, GL_SPOT_EXPONENT, 0);
    // 180 is the special value that means no cone at all; otherwise cutoffs lie between 0 and 90.
    glLightf(l, GL_SPOT_CUTOFF, 180);
    glLightf(l, GL_CONSTANT_ATTENUATION, 1);
    glLightf(l, GL_LINEAR_ATTENUATION, 0);
    glLightf(l, GL_QUADRATIC_ATTENUATION, 0);
  }
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient_light);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
  // GL_COLOR_MATERIAL was switched off with the other enables above. Were it still on, the current
  // colour would be written into the ambient and diffuse material, and the glColor4f near the end
  // would undo the values set here.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient_light);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse_material);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0);
  glMaterialfv(GL_FRONT_AND_BACK, GL_COLOR_INDEXES, indexes);
  for (int i = 0; i < c.clip_planes; ++i) {
    static const GLdouble none[] = {0, 0, 0, 0};
    glClipPlane(GL_CLIP_PLANE0 + (GLenum)i, none);
  }
  glFogi(GL_FOG_MODE, GL_EXP);
  glFogf(GL_FOG_DENSITY, 1);
  glFogf(GL_FOG_START, 0);
  glFogf(GL_FOG_END, 1);
  glFogf(GL_FOG_INDEX, 0);
  glFogfv(GL_FOG_COLOR, zero4);
  glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);

  // Pixels, before the stipple below is unpacked: a case's unpack state
  // would read that pattern past its 128 bytes, and with skipped pixels not
  // a multiple of 8 the software renderer writes a zero one byte past the
  // 128 it allocates to unpack it (a freed block's header, found corrupted
  // under AddressSanitizer later).
  for (const GLStatePixelStore& s : GLS_PIXEL_STORE) glPixelStorei(s.pname, s.value);
  for (const GLStatePixelTransfer& s : GLS_PIXEL_TRANSFER) glPixelTransferf(s.pname, s.value);
  glPixelZoom(1, 1);
  // One segment over the range 0 to 1, in both directions for the second call.
  glMapGrid1d(1, 0, 1);
  glMapGrid2d(1, 0, 1, 1, 0, 1);

  // Rasterization, fragments and the frame buffer.
  glViewport(0, 0, width, height);
  glDepthRange(0, 1);
  glScissor(0, 0, width, height);
  glShadeModel(GL_SMOOTH);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glPolygonOffset(0, 0);
  {
    // With all 1024 bits set, stippling lets each fragment through, so enabling it without a
    // pattern has no visible effect.
    GLubyte solid[128];
    memset(solid, 0xff, sizeof solid);
    glPolygonStipple(solid);
  }
  glLineWidth(1);
  glLineStipple(1, 0xffff);
  glPointSize(1);
  // The starting values keep the maximum at 1 if the query is refused; element 1 of the range is
  // the upper end.
  GLfloat point_range[2] = {1, 1};  // a new context's largest point size is the implementation's
  glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, point_range);
  static const GLfloat attenuation[] = {1, 0, 0};
  s_gls.PointParameterf(GL_POINT_SIZE_MIN, 0);
  s_gls.PointParameterf(GL_POINT_SIZE_MAX, point_range[1]);
  s_gls.PointParameterf(GL_POINT_FADE_THRESHOLD_SIZE, 1);
  s_gls.PointParameterfv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
  s_gls.PointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_UPPER_LEFT);
  glAlphaFunc(GL_ALWAYS, 0);
  s_gls.BlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
  s_gls.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
  s_gls.BlendColor(0, 0, 0, 0);
  glLogicOp(GL_COPY);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glIndexMask(~0u);
  // The masks of a new context are the stencil buffer's 8 bits.
  s_gls.StencilFuncSeparate(GL_FRONT_AND_BACK, GL_ALWAYS, 0, 0xff);
  s_gls.StencilOpSeparate(GL_FRONT_AND_BACK, GL_KEEP, GL_KEEP, GL_KEEP);
  s_gls.StencilMaskSeparate(GL_FRONT_AND_BACK, 0xff);
  s_gls.SampleCoverage(1, GL_FALSE);
  // Set from what was noted and not to GL_BACK outright, since a single-buffered drawable starts
  // with its front buffer.
  glDrawBuffer((GLenum)s_gls_new_draw_buffer);
  glReadBuffer((GLenum)s_gls_new_read_buffer);
  for (GLenum h : GLS_HINTS) glHint(h, GL_DONT_CARE);

  // The pictures: both colour buffers and the depth and stencil buffers as
  // a new drawable holds them (all zero), then the clear values.
  glClearColor(0, 0, 0, 0);
  // Zero is for this one clear; the usual clear value of 1 is set again right after it. The clear
  // reaches the whole of the buffers only because the scissor test is off and the colour, depth
  // and stencil masks were opened above.
  glClearDepth(0);
  glClearStencil(0);
  // Both colour buffers are selected for the clear, so that a read of either finds no picture of
  // an earlier case. The draw buffer noted from the new context is put back afterwards.
  glDrawBuffer(GL_FRONT_AND_BACK);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDrawBuffer((GLenum)s_gls_new_draw_buffer);
  glClearDepth(1);
  glClearAccum(0, 0, 0, 0);
  glClearIndex(0);

  // Client arrays, all from no buffer.
  for (const GLStateArray& a : GLS_ARRAYS) glDisableClientState(a.array);
  // The defaults are four floats with no stride. A null pointer also drops the address of an
  // earlier case's array, which may no longer exist.
  glVertexPointer(4, GL_FLOAT, 0, nullptr);
  glNormalPointer(GL_FLOAT, 0, nullptr);
  glColorPointer(4, GL_FLOAT, 0, nullptr);
  glIndexPointer(GL_FLOAT, 0, nullptr);
  glEdgeFlagPointer(0, nullptr);
  s_gls.FogCoordPointer(GL_FLOAT, 0, nullptr);
  s_gls.SecondaryColorPointer(3, GL_FLOAT, 0, nullptr);
  // Switches the generic arrays off; their sizes and pointers are not touched, and the reader
  // lists only whether they are enabled.
  for (int i = 0; i < c.attribs; ++i) s_gls.DisableVertexAttribArray((GLuint)i);

  // Texture units: the coordinate sets, then the fixed-function units,
  // then the bindings of every image unit.
  for (int u = 0; u < c.coords; ++u) {
    s_gls.ClientActiveTexture(GL_TEXTURE0 + u);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(4, GL_FLOAT, 0, nullptr);
    // Takes the unit as an argument, so the active unit does not matter here. The default
    // coordinate is (0, 0, 0, 1).
    s_gls.MultiTexCoord4f(GL_TEXTURE0 + u, 0, 0, 0, 1);
  }
  s_gls.ClientActiveTexture(GL_TEXTURE0);
  // Indexed like GLS_COORDS: s takes x, t takes y, and r and q are 0.
  static const GLdouble planes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  for (int u = 0; u < c.units; ++u) {
    s_gls.ActiveTexture(GL_TEXTURE0 + u);
    for (const GLStateTarget& t : GLS_TARGETS) glDisable(t.target);
    for (int k = 0; k < 4; ++k) {
      glDisable(GLS_GEN_CAPS[k]);
      glTexGeni(GLS_COORDS[k], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
      glTexGendv(GLS_COORDS[k], GL_OBJECT_PLANE, planes[k]);
      // An eye plane is multiplied by the inverse of the modelview matrix when it is given. The
      // identity loaded above keeps it as written.
      glTexGendv(GLS_COORDS[k], GL_EYE_PLANE, planes[k]);
    }
    for (size_t i = 0; i < sizeof GLS_ENV_INTS / sizeof GLS_ENV_INTS[0]; ++i)
      glTexEnvi(GL_TEXTURE_ENV, GLS_ENV_INTS[i], GLS_ENV_DEFAULTS[i]);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, zero4);
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1);
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1);
    glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 0);
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
  }
  // Goes over the image units because programs can use more of them than there are fixed-function
  // units. A bound sampler would override the parameters of the texture, so it is removed as well.
  for (int u = 0; u < c.image_units; ++u) {
    s_gls.ActiveTexture(GL_TEXTURE0 + u);
    for (const GLStateTarget& t : GLS_TARGETS) glBindTexture(t.target, 0);
    s_gls.BindSampler((GLuint)u, 0);
  }
  // The parameter calls below act on what is bound to the active unit. The loop above bound 0
  // there, so they reach the default objects.
  s_gls.ActiveTexture(GL_TEXTURE0);

  // The default texture objects' parameters (their images, if a case gave
  // them any, stay; the state list then differs from a new context's).
  for (const GLStateTarget& t : GLS_TARGETS) {
    const bool rect = t.target == GL_TEXTURE_RECTANGLE;
    // Rectangle textures allow neither repeating nor mipmap filters, so their defaults are
    // clamping and plain linear filtering. Setting the usual ones would raise an error and make
    // the whole reset return false.
    const GLint wrap = rect ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(t.target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(t.target, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(t.target, GL_TEXTURE_WRAP_R, wrap);
    glTexParameteri(t.target, GL_TEXTURE_MIN_FILTER, rect ? GL_LINEAR : GL_NEAREST_MIPMAP_LINEAR);
    glTexParameteri(t.target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterfv(t.target, GL_TEXTURE_BORDER_COLOR, zero4);
    glTexParameterf(t.target, GL_TEXTURE_PRIORITY, 1);
    glTexParameterf(t.target, GL_TEXTURE_MIN_LOD, -1000);
    glTexParameterf(t.target, GL_TEXTURE_MAX_LOD, 1000);
    glTexParameteri(t.target, GL_TEXTURE_BASE_LEVEL, 0);
    if (!rect) glTexParameteri(t.target, GL_TEXTURE_MAX_LEVEL, 1000);  // a rectangle's cannot be set back
    glTexParameteri(t.target, GL_GENERATE_MIPMAP, GL_FALSE);
    glTexParameteri(t.target, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
    glTexParameteri(t.target, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glTexParameteri(t.target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameterf(t.target, GL_TEXTURE_LOD_BIAS, 0);
    glTexParameterf(t.target, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1);
  }

  // Current values, then the raster position they are copied into.
  glColor4f(1, 1, 1, 1);
  s_gls.SecondaryColor3f(0, 0, 0);
  glNormal3f(0, 0, 1);
  glIndexf(1);
  s_gls.FogCoordf(0);
  glEdgeFlag(GL_TRUE);
  // Gives the position in window coordinates, so neither matrices nor clipping can make it
  // invalid. It copies the current colours, and must therefore follow the calls that set them.
  s_gls.WindowPos3f(0, 0, 0);

  // Selected units, modes, lists.
  s_gls.ActiveTexture(GL_TEXTURE0);
  s_gls.ClientActiveTexture(GL_TEXTURE0);
  glMatrixMode(GL_MODELVIEW);
  glListBase(0);
  // No error was pending at the start, so one found here was raised by a step of the reset. The
  // caller then learns that the defaults may not all be in place.
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------
void test_gl_state(std::vector<double>* values, std::vector<std::string>* names) {
  // Cleared before the checks, so an empty list is the sign that no context is current or an entry
  // point is missing. names may be null, in which case no labels are built.
  values->clear();
  if (names) names->clear();
  if (!SDL_GL_GetCurrentContext() || !gls_load()) return;
  GLStateReader r{values, names};
  gls_read(r);
}

// Tests for a context first, because gls_reset starts with calls that need one.
bool test_gl_reset(int width, int height) {
  if (!SDL_GL_GetCurrentContext()) return false;
  return gls_reset(width, height);
}

namespace {

// Makes lists from windows of different sizes comparable: the size is checked against the
// arguments, then taken out of the list. For a 640 x 480 window a box of {0, 0, 640, 480} counts
// as right and is stored as {0, 0, 0, 0}. False also when nothing could be read.
bool gls_state_sized(std::vector<double>* values, int width, int height) {
  test_gl_state(values);
  if (values->empty()) return false;
  bool sized = true;
  for (size_t at : {s_gls_viewport_at, s_gls_scissor_at}) {
    double* box = values->data() + at;
    // The earlier result is kept in the conjunction, so one wrong box is enough for false. The
    // size is still blanked in both boxes, whatever the outcome.
    sized = sized && box[0] == 0 && box[1] == 0 && box[2] == width && box[3] == height;
    box[2] = box[3] = 0;
  }
  return sized;
}

// Has to run on a new context before something selects another buffer, because the reset treats
// the two noted values as the defaults. It uses calls of OpenGL 1.1 only, so gls_load is not
// needed first.
void gls_note_new_context() {
  glGetIntegerv(GL_DRAW_BUFFER, &s_gls_new_draw_buffer);
  glGetIntegerv(GL_READ_BUFFER, &s_gls_new_read_buffer);
}

// For a context that is to be given up with a glBegin or a list still open. glEnd comes first,
// because glEndList and glGetError are not allowed between glBegin and glEnd.
void gls_close_open_work() {
  // Each is an error outside what it closes; the errors go with the context.
  glEnd();
  glEndList();
  // Several error flags can be set at once and a call returns one of them, hence the loop.
  while (glGetError() != GL_NO_ERROR) {
  }
}

}  // namespace

// The initialisers are matched to the members of SysGLStateOps by position. The table is static,
// so the returned pointer stays valid for the rest of the run and the caller does not own it.
const SysGLStateOps* test_gl_state_ops() {
  static const SysGLStateOps ops = {gls_state_sized, gls_note_new_context, test_gl_reset, gls_close_open_work};
  return &ops;
}
