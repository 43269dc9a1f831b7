// The context the drawing fixtures share between cases: a case that changes
// every value of the state list and makes objects of every kind leaves,
// after the reset, the list and the pictures of a new context and no name
// in use; a failed case, a pending error, an open glBegin or list, or an
// image left on a default texture get a new context instead.

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sys_gl.h"
#include "platform/sys_test_seams.h"
#include "platform/sys_window.h"
#include "support/gl_read_back.h"
#include "support/gl_state.h"
#include "support/test_support.h"

namespace {

constexpr int W = 96, H = 64;

template <typename F>
F entry(const char* name) {
  return reinterpret_cast<F>(SYS_gl_proc_address(name));
}

// The names a case made, by kind.
struct MadeNames {
  std::vector<GLuint> textures, lists, buffers, programs;
};

// The state list of the current context with its names.
struct StateList {
  std::vector<double>      values;
  std::vector<std::string> names;
  void read() { test_gl_state(&values, &names); }
};

// The pictures a case starts with: both colour buffers and the depth buffer.
struct Pictures {
  std::vector<uint8_t> back, front;
  std::vector<float>   depth;
  void read() {
    back.assign((size_t)W * H * 4, 0x5a);
    front.assign((size_t)W * H * 4, 0x5a);
    depth.assign((size_t)W * H, -1.0f);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    test_gl_read_pixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    glReadBuffer(GL_FRONT);
    test_gl_read_pixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, front.data());
    test_gl_read_pixels(0, 0, W, H, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    while (glGetError() != GL_NO_ERROR) {
    }  // a single-buffered drawable has no front buffer to read
  }
};

// Sets every value of the state list away from a new context's, draws into
// every buffer, and makes textures (generated and chosen names, as the
// texture manager binds its slot numbers), display lists, buffers and
// programs of both kinds.
void change_everything(MadeNames* made) {
  auto ActiveTexture       = entry<PFNGLACTIVETEXTUREPROC>("glActiveTexture");
  auto ClientActiveTexture = entry<PFNGLCLIENTACTIVETEXTUREARBPROC>("glClientActiveTexture");
  auto MultiTexCoord4f     = entry<PFNGLMULTITEXCOORD4FARBPROC>("glMultiTexCoord4f");
  auto BlendFuncSeparate   = entry<PFNGLBLENDFUNCSEPARATEPROC>("glBlendFuncSeparate");
  auto BlendEquationSep    = entry<PFNGLBLENDEQUATIONSEPARATEPROC>("glBlendEquationSeparate");
  auto BlendColor          = entry<PFNGLBLENDCOLORPROC>("glBlendColor");
  auto StencilFuncSeparate = entry<PFNGLSTENCILFUNCSEPARATEPROC>("glStencilFuncSeparate");
  auto StencilOpSeparate   = entry<PFNGLSTENCILOPSEPARATEPROC>("glStencilOpSeparate");
  auto StencilMaskSeparate = entry<PFNGLSTENCILMASKSEPARATEPROC>("glStencilMaskSeparate");
  auto PointParameterf     = entry<PFNGLPOINTPARAMETERFPROC>("glPointParameterf");
  auto PointParameterfv    = entry<PFNGLPOINTPARAMETERFVPROC>("glPointParameterfv");
  auto PointParameteri     = entry<PFNGLPOINTPARAMETERIPROC>("glPointParameteri");
  auto FogCoordf           = entry<PFNGLFOGCOORDFPROC>("glFogCoordf");
  auto SecondaryColor3f    = entry<PFNGLSECONDARYCOLOR3FPROC>("glSecondaryColor3f");
  auto FogCoordPointer     = entry<PFNGLFOGCOORDPOINTERPROC>("glFogCoordPointer");
  auto SecondaryColorPtr   = entry<PFNGLSECONDARYCOLORPOINTERPROC>("glSecondaryColorPointer");
  auto SampleCoverage      = entry<PFNGLSAMPLECOVERAGEPROC>("glSampleCoverage");
  auto GenBuffers          = entry<PFNGLGENBUFFERSPROC>("glGenBuffers");
  auto BindBuffer          = entry<PFNGLBINDBUFFERPROC>("glBindBuffer");
  auto BufferData          = entry<PFNGLBUFFERDATAPROC>("glBufferData");
  auto GenProgramsARB      = entry<PFNGLGENPROGRAMSARBPROC>("glGenProgramsARB");
  auto BindProgramARB      = entry<PFNGLBINDPROGRAMARBPROC>("glBindProgramARB");
  auto ProgramStringARB    = entry<PFNGLPROGRAMSTRINGARBPROC>("glProgramStringARB");
  auto ProgramEnvParameter = entry<PFNGLPROGRAMENVPARAMETER4FARBPROC>("glProgramEnvParameter4fARB");
  auto GetProgramivARB     = entry<PFNGLGETPROGRAMIVARBPROC>("glGetProgramivARB");
  auto EnableAttribArray   = entry<PFNGLENABLEVERTEXATTRIBARRAYPROC>("glEnableVertexAttribArray");
  auto WindowPos3f         = entry<PFNGLWINDOWPOS3FPROC>("glWindowPos3f");
  auto BindSampler         = entry<PFNGLBINDSAMPLERPROC>("glBindSampler");
  auto GenSamplers         = entry<PFNGLGENSAMPLERSPROC>("glGenSamplers");
  ASSERT_TRUE(ActiveTexture && ClientActiveTexture && MultiTexCoord4f && BlendFuncSeparate && BlendEquationSep &&
              BlendColor && StencilFuncSeparate && StencilOpSeparate && StencilMaskSeparate && PointParameterf &&
              PointParameterfv && PointParameteri && FogCoordf && SecondaryColor3f && FogCoordPointer &&
              SecondaryColorPtr && SampleCoverage && GenBuffers && BindBuffer && BufferData && GenProgramsARB &&
              BindProgramARB && ProgramStringARB && ProgramEnvParameter && GetProgramivARB && EnableAttribArray &&
              WindowPos3f && BindSampler && GenSamplers);

  GLint units = 0, coords = 0, image_units = 0, lights = 0, planes = 0, attribs = 0, vp_env = 0, fp_env = 0;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  glGetIntegerv(GL_MAX_TEXTURE_COORDS, &coords);
  glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &image_units);
  glGetIntegerv(GL_MAX_LIGHTS, &lights);
  glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
  glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attribs);
  GetProgramivARB(GL_VERTEX_PROGRAM_ARB, GL_MAX_PROGRAM_ENV_PARAMETERS_ARB, &vp_env);
  GetProgramivARB(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_ENV_PARAMETERS_ARB, &fp_env);

  // Pictures: every buffer drawn into.
  glClearColor(0.2f, 0.4f, 0.6f, 0.8f);
  glClearDepth(0.5);
  glClearStencil(3);
  glDrawBuffer(GL_FRONT_AND_BACK);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  while (glGetError() != GL_NO_ERROR) {
  }
  glDrawBuffer(GL_BACK);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // The default textures' parameters (their images stay empty: OpenGL
  // cannot take an image back, and a case that gives one gets a new context).
  ActiveTexture(GL_TEXTURE1);
  for (GLenum t : {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_RECTANGLE}) {
    glBindTexture(t, 0);
    const bool rect = t == GL_TEXTURE_RECTANGLE;
    glTexParameteri(t, GL_TEXTURE_WRAP_S, rect ? GL_CLAMP_TO_BORDER : GL_MIRRORED_REPEAT);
    glTexParameteri(t, GL_TEXTURE_WRAP_T, rect ? GL_CLAMP_TO_BORDER : GL_MIRRORED_REPEAT);
    glTexParameteri(t, GL_TEXTURE_WRAP_R, rect ? GL_CLAMP_TO_BORDER : GL_MIRRORED_REPEAT);
    glTexParameteri(t, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(t, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    static const GLfloat border[] = {0.3f, 0.5f, 0.7f, 0.9f};
    glTexParameterfv(t, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameterf(t, GL_TEXTURE_PRIORITY, 0.5f);
    glTexParameterf(t, GL_TEXTURE_MIN_LOD, -3);
    glTexParameterf(t, GL_TEXTURE_MAX_LOD, 7);
    if (!rect) glTexParameteri(t, GL_TEXTURE_BASE_LEVEL, 1);
    if (!rect) glTexParameteri(t, GL_TEXTURE_MAX_LEVEL, 5);  // a rectangle's cannot be set back
    glTexParameteri(t, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexParameteri(t, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
    glTexParameteri(t, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(t, GL_TEXTURE_COMPARE_FUNC, GL_GREATER);
    glTexParameterf(t, GL_TEXTURE_LOD_BIAS, 0.5f);
    glTexParameterf(t, GL_TEXTURE_MAX_ANISOTROPY_EXT, 2);
  }
  ActiveTexture(GL_TEXTURE0);

  // Objects. Textures: generated names with images on every unit's
  // targets, and names chosen by the caller.
  static const GLubyte texel[4 * 4 * 4] = {255, 0, 0, 255};
  for (int u = 0; u < image_units; ++u) {
    ActiveTexture(GL_TEXTURE0 + u);
    GLuint t[4] = {0, 0, 0, 0};
    glGenTextures(4, t);
    glBindTexture(GL_TEXTURE_1D, t[0]);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glBindTexture(GL_TEXTURE_2D, t[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glBindTexture(GL_TEXTURE_CUBE_MAP, t[2]);
    glBindTexture(GL_TEXTURE_RECTANGLE, t[3]);
    for (GLuint n : t) made->textures.push_back(n);
    const GLuint chosen = 90000 - (GLuint)u;  // a name of the caller's, never generated (those follow 90000)
    glBindTexture(GL_TEXTURE_3D, chosen);
    made->textures.push_back(chosen);
  }
  ActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 5000);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  made->textures.push_back(5000);
  GLuint sampler = 0;
  GenSamplers(1, &sampler);
  for (int u = 0; u < image_units; ++u) BindSampler((GLuint)u, sampler);
  // Display lists, generated and chosen.
  const GLuint lists = glGenLists(3);
  for (GLuint l : {lists, lists + 1, lists + 2, 777u}) {
    glNewList(l, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 0), glVertex2f(1, 0), glVertex2f(0, 1);
    glEnd();
    glEndList();
    made->lists.push_back(l);
  }
  glListBase(7);
  // Buffers, bound as every kind.
  GLuint buffers[4] = {0, 0, 0, 0};
  GenBuffers(4, buffers);
  const GLenum buffer_targets[] = {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_PIXEL_PACK_BUFFER,
                                   GL_PIXEL_UNPACK_BUFFER};
  for (int i = 0; i < 4; ++i) {
    BindBuffer(buffer_targets[i], buffers[i]);
    BufferData(buffer_targets[i], 64, nullptr, GL_STATIC_DRAW);
    made->buffers.push_back(buffers[i]);
  }
  // Programs of both kinds, bound and enabled, every environment parameter set.
  static const char vp[] = "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n";
  static const char fp[] = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n";
  GLuint programs[2] = {0, 0};
  GenProgramsARB(2, programs);
  BindProgramARB(GL_VERTEX_PROGRAM_ARB, programs[0]);
  ProgramStringARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, (GLsizei)strlen(vp), vp);
  BindProgramARB(GL_FRAGMENT_PROGRAM_ARB, programs[1]);
  ProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, (GLsizei)strlen(fp), fp);
  made->programs = {programs[0], programs[1]};
  for (int i = 0; i < vp_env; ++i) ProgramEnvParameter(GL_VERTEX_PROGRAM_ARB, (GLuint)i, 1, 2, 3, 4);
  for (int i = 0; i < fp_env; ++i) ProgramEnvParameter(GL_FRAGMENT_PROGRAM_ARB, (GLuint)i, 5, 6, 7, 8);
  {
    // A program that does not load leaves its error position.
    GLuint bad = 0;
    GenProgramsARB(1, &bad);
    BindProgramARB(GL_VERTEX_PROGRAM_ARB, bad);
    static const char broken[] = "!!ARBvp1.0\nNOT AN INSTRUCTION;\nEND\n";
    ProgramStringARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB, (GLsizei)strlen(broken), broken);
    while (glGetError() != GL_NO_ERROR) {
    }
    BindProgramARB(GL_VERTEX_PROGRAM_ARB, programs[0]);
    made->programs.push_back(bad);
  }

  // Enables outside the units.
  static const GLenum caps[] = {
      GL_ALPHA_TEST, GL_AUTO_NORMAL, GL_BLEND, GL_COLOR_LOGIC_OP, GL_COLOR_MATERIAL, GL_COLOR_SUM, GL_CULL_FACE,
      GL_DEPTH_TEST, GL_FOG, GL_INDEX_LOGIC_OP, GL_LIGHTING, GL_LINE_SMOOTH, GL_LINE_STIPPLE, GL_MAP1_COLOR_4,
      GL_MAP1_INDEX, GL_MAP1_NORMAL, GL_MAP1_TEXTURE_COORD_1, GL_MAP1_TEXTURE_COORD_2, GL_MAP1_TEXTURE_COORD_3,
      GL_MAP1_TEXTURE_COORD_4, GL_MAP1_VERTEX_3, GL_MAP1_VERTEX_4, GL_MAP2_COLOR_4, GL_MAP2_INDEX, GL_MAP2_NORMAL,
      GL_MAP2_TEXTURE_COORD_1, GL_MAP2_TEXTURE_COORD_2, GL_MAP2_TEXTURE_COORD_3, GL_MAP2_TEXTURE_COORD_4,
      GL_MAP2_VERTEX_3, GL_MAP2_VERTEX_4, GL_NORMALIZE, GL_POINT_SMOOTH, GL_POINT_SPRITE, GL_POLYGON_OFFSET_FILL,
      GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT, GL_POLYGON_SMOOTH, GL_POLYGON_STIPPLE, GL_RESCALE_NORMAL,
      GL_SAMPLE_ALPHA_TO_COVERAGE, GL_SAMPLE_ALPHA_TO_ONE, GL_SAMPLE_COVERAGE, GL_SCISSOR_TEST, GL_STENCIL_TEST,
      GL_VERTEX_PROGRAM_ARB, GL_FRAGMENT_PROGRAM_ARB, GL_VERTEX_PROGRAM_POINT_SIZE, GL_VERTEX_PROGRAM_TWO_SIDE};
  for (GLenum c : caps) glEnable(c);
  glDisable(GL_DITHER);
  glDisable(GL_MULTISAMPLE);
  for (int i = 0; i < lights; ++i) glEnable(GL_LIGHT0 + (GLenum)i);
  for (int i = 0; i < planes; ++i) glEnable(GL_CLIP_PLANE0 + (GLenum)i);

  // Matrices: a translated modelview (so that the planes and light
  // positions below go through it), every stack pushed.
  // Every element of a matrix away from the identity's.
  static const GLfloat full[16] = {2, 0.1f, 0.2f, 0.3f, 0.4f, 3, 0.5f, 0.6f, 0.7f, 0.8f, 4, 0.9f, 1.1f, 1.2f, 1.3f, 5};
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadMatrixf(full);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixf(full);

  // Lights, materials, fog, clip planes.
  const GLfloat odd4[] = {0.3f, 0.5f, 0.7f, 0.9f}, dir3[] = {0.6f, 0.0f, -0.8f};
  for (int i = 0; i < lights; ++i) {
    const GLenum l = GL_LIGHT0 + (GLenum)i;
    for (GLenum p : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION}) glLightfv(l, p, odd4);
    glLightfv(l, GL_SPOT_DIRECTION, dir3);
    glLightf(l, GL_SPOT_EXPONENT, 3);
    glLightf(l, GL_SPOT_CUTOFF, 45);
    glLightf(l, GL_CONSTANT_ATTENUATION, 2);
    glLightf(l, GL_LINEAR_ATTENUATION, 0.5f);
    glLightf(l, GL_QUADRATIC_ATTENUATION, 0.25f);
  }
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, odd4);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  glDisable(GL_COLOR_MATERIAL);
  for (GLenum face : {GL_FRONT, GL_BACK})
    for (GLenum p : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION}) glMaterialfv(face, p, odd4);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 12);
  static const GLfloat idx[] = {2, 3, 4};
  glMaterialfv(GL_FRONT_AND_BACK, GL_COLOR_INDEXES, idx);
  glColorMaterial(GL_BACK, GL_EMISSION);
  glEnable(GL_COLOR_MATERIAL);
  for (int i = 0; i < planes; ++i) {
    const GLdouble eq[] = {1, 2, 3, 4.0 + i};
    glClipPlane(GL_CLIP_PLANE0 + (GLenum)i, eq);
  }
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_DENSITY, 0.5f);
  glFogf(GL_FOG_START, 10);
  glFogf(GL_FOG_END, 20);
  glFogf(GL_FOG_INDEX, 2);
  glFogfv(GL_FOG_COLOR, odd4);
  glFogi(GL_FOG_COORD_SRC, GL_FOG_COORD);

  // Rasterization, fragments, frame buffer, hints.
  glViewport(3, 4, 50, 40);
  glDepthRange(0.25, 0.75);
  glScissor(5, 6, 30, 20);
  glShadeModel(GL_FLAT);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  glPolygonMode(GL_FRONT, GL_LINE);
  glPolygonMode(GL_BACK, GL_POINT);
  glPolygonOffset(-5, -1);
  GLubyte stipple[128];
  for (int i = 0; i < 128; ++i) stipple[i] = (GLubyte)(i * 37);
  BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);  // the pattern comes from client memory
  glPolygonStipple(stipple);
  BindBuffer(GL_PIXEL_UNPACK_BUFFER, buffers[3]);
  glLineWidth(3);
  glLineStipple(2, 0x0f0f);
  glPointSize(4);
  static const GLfloat attenuation[] = {0.5f, 0.25f, 0.125f};
  PointParameterf(GL_POINT_SIZE_MIN, 2);
  PointParameterf(GL_POINT_SIZE_MAX, 9);
  PointParameterf(GL_POINT_FADE_THRESHOLD_SIZE, 3);
  PointParameterfv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
  PointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
  glAlphaFunc(GL_GREATER, 0.5f);
  BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_SRC_COLOR);
  BlendEquationSep(GL_FUNC_SUBTRACT, GL_MAX);
  BlendColor(0.1f, 0.2f, 0.3f, 0.4f);
  glLogicOp(GL_XOR);
  glDepthFunc(GL_GEQUAL);
  glDepthMask(GL_FALSE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glIndexMask(5);
  StencilFuncSeparate(GL_FRONT, GL_EQUAL, 1, 0x0f);
  StencilFuncSeparate(GL_BACK, GL_NOTEQUAL, 2, 0xf0);
  StencilOpSeparate(GL_FRONT, GL_INCR, GL_DECR, GL_INVERT);
  StencilOpSeparate(GL_BACK, GL_ZERO, GL_REPLACE, GL_INCR_WRAP);
  StencilMaskSeparate(GL_FRONT, 0x3);
  StencilMaskSeparate(GL_BACK, 0xc);
  SampleCoverage(0.5f, GL_TRUE);
  glClearAccum(0.1f, 0.2f, 0.3f, 0.4f);
  glClearIndex(3);
  GLint draw = 0, read = 0;
  glGetIntegerv(GL_DRAW_BUFFER, &draw);
  glGetIntegerv(GL_READ_BUFFER, &read);
  // The drawable has one colour buffer, which each name below reaches.
  glDrawBuffer(draw == GL_BACK_LEFT ? GL_BACK : GL_BACK_LEFT);
  glReadBuffer(read == GL_BACK_LEFT ? GL_BACK : GL_BACK_LEFT);
  for (GLenum h : {GL_PERSPECTIVE_CORRECTION_HINT, GL_POINT_SMOOTH_HINT, GL_LINE_SMOOTH_HINT, GL_POLYGON_SMOOTH_HINT,
                   GL_FOG_HINT, GL_GENERATE_MIPMAP_HINT, GL_TEXTURE_COMPRESSION_HINT,
                   GL_FRAGMENT_SHADER_DERIVATIVE_HINT})
    glHint(h, GL_NICEST);

  // Pixels and evaluators.
  static const GLenum stores[] = {GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST, GL_UNPACK_ROW_LENGTH,
                                  GL_UNPACK_SKIP_ROWS,  GL_UNPACK_SKIP_PIXELS, GL_UNPACK_ALIGNMENT,
                                  GL_UNPACK_IMAGE_HEIGHT, GL_UNPACK_SKIP_IMAGES, GL_PACK_SWAP_BYTES,
                                  GL_PACK_LSB_FIRST,    GL_PACK_ROW_LENGTH,   GL_PACK_SKIP_ROWS,
                                  GL_PACK_SKIP_PIXELS,  GL_PACK_ALIGNMENT,    GL_PACK_IMAGE_HEIGHT,
                                  GL_PACK_SKIP_IMAGES};
  // Unpacked with these, a 32 x 32 stipple would be read 8 rows of 64
  // pixels on, past the 128 bytes of a pattern, from a bit not at a byte's
  // start: the reset sets its pattern with a new context's unpack state.
  for (GLenum s : stores)
    glPixelStorei(s, s == GL_UNPACK_ALIGNMENT || s == GL_PACK_ALIGNMENT ? 2
                     : s == GL_UNPACK_ROW_LENGTH                        ? 64
                     : s == GL_UNPACK_SKIP_ROWS                         ? 8
                                                                        : 1);
  for (GLenum p : {GL_MAP_COLOR, GL_MAP_STENCIL}) glPixelTransferi(p, 1);
  glPixelTransferi(GL_INDEX_SHIFT, 2);
  glPixelTransferi(GL_INDEX_OFFSET, 3);
  for (GLenum p : {GL_RED_SCALE, GL_RED_BIAS, GL_GREEN_SCALE, GL_GREEN_BIAS, GL_BLUE_SCALE, GL_BLUE_BIAS,
                   GL_ALPHA_SCALE, GL_ALPHA_BIAS, GL_DEPTH_SCALE, GL_DEPTH_BIAS})
    glPixelTransferf(p, 0.5f);
  glPixelZoom(2, 3);
  glMapGrid1d(4, 0.5, 1.5);
  glMapGrid2d(5, 0.5, 1.5, 6, 0.25, 1.25);

  // Feedback, attribute stacks (last, so that they keep the values above).
  static GLfloat feedback[64];
  glFeedbackBuffer(64, GL_3D_COLOR, feedback);

  // Client arrays, from a buffer.
  static GLfloat vertices[64];
  BindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  for (GLenum a : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_INDEX_ARRAY, GL_EDGE_FLAG_ARRAY,
                   GL_FOG_COORD_ARRAY, GL_SECONDARY_COLOR_ARRAY})
    glEnableClientState(a);
  glVertexPointer(2, GL_SHORT, 8, reinterpret_cast<void*>(4));
  glNormalPointer(GL_SHORT, 12, reinterpret_cast<void*>(8));
  glColorPointer(3, GL_UNSIGNED_BYTE, 16, reinterpret_cast<void*>(12));
  glIndexPointer(GL_INT, 20, reinterpret_cast<void*>(16));
  glEdgeFlagPointer(24, reinterpret_cast<void*>(20));
  FogCoordPointer(GL_DOUBLE, 28, reinterpret_cast<void*>(24));
  SecondaryColorPtr(4, GL_UNSIGNED_BYTE, 32, reinterpret_cast<void*>(28));
  for (int i = 0; i < attribs; ++i) EnableAttribArray((GLuint)i);

  // Texture coordinate sets, then the fixed-function units.
  for (int u = 0; u < coords; ++u) {
    ActiveTexture(GL_TEXTURE0 + u);
    ClientActiveTexture(GL_TEXTURE0 + u);
    MultiTexCoord4f(GL_TEXTURE0 + u, 0.5f, 0.25f, 0.125f, 2);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_SHORT, 40, vertices + u);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadMatrixf(full);
  }
  glMatrixMode(GL_MODELVIEW);
  static const GLenum gen_caps[] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
  static const GLenum gen_coords[] = {GL_S, GL_T, GL_R, GL_Q};
  static const GLdouble plane[] = {0.5, 0.25, 0.125, 2};
  for (int u = 0; u < units; ++u) {
    ActiveTexture(GL_TEXTURE0 + u);
    for (GLenum t : {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_RECTANGLE})
      glEnable(t);
    for (int k = 0; k < 4; ++k) {
      glEnable(gen_caps[k]);
      glTexGeni(gen_coords[k], GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
      glTexGendv(gen_coords[k], GL_OBJECT_PLANE, plane);
      glTexGendv(gen_coords[k], GL_EYE_PLANE, plane);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_SUBTRACT);
    for (GLenum p : {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB, GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA})
      glTexEnvi(GL_TEXTURE_ENV, p, GL_PRIMARY_COLOR);
    for (GLenum p : {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB})
      glTexEnvi(GL_TEXTURE_ENV, p, GL_ONE_MINUS_SRC_ALPHA);
    for (GLenum p : {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA})
      glTexEnvi(GL_TEXTURE_ENV, p, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, odd4);
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 2);
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 4);
    glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, 1.5f);
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
  }
  ActiveTexture(GL_TEXTURE2);
  ClientActiveTexture(GL_TEXTURE3);

  // Current values, then a raster position that copies them.
  glColor4f(0.5f, 0.25f, 0.125f, 0.75f);
  SecondaryColor3f(0.25f, 0.5f, 0.75f);
  glNormal3f(0.6f, 0.8f, 0);
  glIndexf(3);
  FogCoordf(2);
  glEdgeFlag(GL_FALSE);
  // A raster position of w 2 copies them; one outside the view then only
  // marks it invalid.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_VERTEX_PROGRAM_ARB);
  glDisable(GL_LIGHTING);
  glRasterPos4f(0.1f, 0.2f, 0.3f, 2);
  glRasterPos4f(10, 10, 10, 1);
  glEnable(GL_VERTEX_PROGRAM_ARB);
  glEnable(GL_LIGHTING);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glColor4f(0.75f, 0.5f, 0.25f, 0.5f);  // the current colour moves on again

  // Stacks last, over all of the above; the matrix mode left on texture.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glMatrixMode(GL_TEXTURE);
  SYS_gl_require_drawn_pixels("OpenGL's feedback mode");
  glRenderMode(GL_FEEDBACK);
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << "the case's calls are all valid";
}

bool names_unused(const MadeNames& made, std::string* in_use) {
  auto IsBuffer     = entry<PFNGLISBUFFERPROC>("glIsBuffer");
  auto IsProgramARB = entry<PFNGLISPROGRAMARBPROC>("glIsProgramARB");
  for (GLuint n : made.textures)
    if (glIsTexture(n)) *in_use += " texture " + std::to_string(n);
  for (GLuint n : made.lists)
    if (glIsList(n)) *in_use += " list " + std::to_string(n);
  for (GLuint n : made.buffers)
    if (IsBuffer(n)) *in_use += " buffer " + std::to_string(n);
  for (GLuint n : made.programs)
    if (IsProgramARB(n)) *in_use += " program " + std::to_string(n);
  return in_use->empty();
}

// Each case starts with nothing kept and sharing on; the process's first new
// context (its reference state) was made before, by whatever ran first.
class SharedContext : public ::testing::Test {
protected:
  void SetUp() override {
    SYS_video_shutdown();
    SYS_test_share_context(true);
    ASSERT_TRUE(SYS_register_window_class("Kavrel", SYS_def_window_proc));
  }
  void TearDown() override {
    SYS_unregister_window_class();
    SYS_video_shutdown();
  }
};

// The values of two lists that differ, by name.
std::string differences(const StateList& want, const StateList& got, size_t limit = 40) {
  std::string out;
  size_t      shown = 0;
  if (want.values.size() != got.values.size()) return "lists of different lengths";
  for (size_t i = 0; i < want.values.size(); ++i)
    if (want.values[i] != got.values[i] && shown++ < limit)
      out += "\n  " + got.names[i] + ": " + std::to_string(got.values[i]) + ", new context " +
             std::to_string(want.values[i]);
  return out;
}

TEST_F(SharedContext, ResetLeavesANewContextsStateAndPicturesAndNoNameInUse) {
  HWND__* w = SYS_create_window("Kavrel", W, H, 32);
  ASSERT_NE(w, nullptr) << SYS_window_error();
  StateList fresh;
  fresh.read();
  Pictures fresh_pictures;
  fresh_pictures.read();
  ASSERT_GT(fresh.values.size(), 1000u) << "a wide list";

  MadeNames made;
  ASSERT_NO_FATAL_FAILURE(change_everything(&made));
  StateList changed;
  changed.read();
  ASSERT_EQ(changed.values.size(), fresh.values.size());
  // Every value moved, except those a case cannot move or that the reset
  // only checks: a case that moves one of those gets a new context
  // (WhatTheResetCannotTakeBackGetsANewContext).
  static const char* const kept_as_new[] = {
      "implementation counts", "glGetError",  // counts; no error pending before or after
      "GL_LIST_INDEX", "GL_LIST_MODE",        // a list left open: a new context
      "GL_NAME_STACK_DEPTH", "GL_SELECTION_BUFFER",  // selection: never used, checked
      "pixel map size", "evaluator order",    // never used, checked
      "GL_CURRENT_PROGRAM", "GL_DRAW_FRAMEBUFFER_BINDING", "GL_READ_FRAMEBUFFER_BINDING",
      "GL_RENDERBUFFER_BINDING", "GL_VERTEX_ARRAY_BINDING",  // never used; unbound and checked
      "GL_STENCIL_REF", "GL_STENCIL_BACK_REF",  // clamped to the drawable's stencil bits (none)
      "GL_CURRENT_SECONDARY_COLOR[3]", "GL_CURRENT_RASTER_SECONDARY_COLOR[3]",  // always 1
      "GL_CURRENT_RASTER_INDEX",  // colour-index only
      "GL_TEXTURE_RECTANGLE 0 GL_TEXTURE_BASE_LEVEL", "GL_TEXTURE_RECTANGLE 0 GL_TEXTURE_MAX_LEVEL",  // fixed
  };
  std::string unchanged;
  for (size_t i = 0; i < fresh.values.size(); ++i) {
    if (changed.values[i] != fresh.values[i]) continue;
    const std::string& n = changed.names[i];
    bool allowed = n.find("level size and format") != std::string::npos;  // an image there: a new context
    for (const char* k : kept_as_new) allowed = allowed || n.rfind(k, 0) == 0;
    if (!allowed) unchanged += "\n  " + n;
  }
  EXPECT_EQ(unchanged, "") << "the case left these as a new context has them";

  const int made_before = SYS_test_contexts_made();
  SYS_test_park_video(true);
  // The same size, then another: the drawable is new then, the context not.
  for (const int width : {W, W + 32}) {
    SCOPED_TRACE(width);
    w = SYS_create_window("Kavrel", width, H, 32);
    ASSERT_NE(w, nullptr) << SYS_window_error();
    EXPECT_EQ(SYS_test_contexts_made(), made_before) << "the kept context";
    StateList after;
    after.read();
    StateList want = fresh;
    if (width != W)
      for (size_t i = 0; i < want.names.size(); ++i)
        if (want.names[i] == "GL_VIEWPORT[2]" || want.names[i] == "GL_SCISSOR_BOX[2]") want.values[i] = width;
    EXPECT_EQ(differences(want, after), "");
    std::string in_use;
    EXPECT_TRUE(names_unused(made, &in_use)) << "still in use:" << in_use;
    if (width == W) {
      Pictures pictures;
      pictures.read();
      // A new drawable's colour is undefined (the driver's storage as
      // it finds it: rows of 190 were seen); the kept one's is black, its
      // alpha as the format reads it, and its depth that of a new one.
      for (const std::vector<uint8_t>* colour : {&pictures.back, &pictures.front})
        for (size_t i = 0; i < colour->size(); i += 4) {
          const uint8_t* p = colour->data() + i;
          ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == fresh_pictures.back[3]) << "pixel " << i / 4;
        }
      EXPECT_TRUE(pictures.depth == fresh_pictures.depth) << "depth buffer";
      ASSERT_NO_FATAL_FAILURE(change_everything(&made));
    }
    SYS_test_park_video(true);
  }
}

// What a case leaves that the reset cannot take back or would run into.
struct PoisonCase {
  const char* note;
  bool        keep;  // as a fixture asks: false after a failed case
  void (*leave)();
};
const PoisonCase POISON_CASES[] = {
    {"a failed case", false, [] {}},
    {"an error pending", true, [] { glEnable(0x1234); }},
    {"inside glBegin", true, [] { glBegin(GL_TRIANGLES); glVertex2f(0, 0); }},
    {"a list being compiled", true, [] { glNewList(9, GL_COMPILE); glVertex2f(0, 0); }},
    {"an image on default texture 2D", true,
     [] {
       static const GLubyte texel[4] = {1, 2, 3, 4};
       glBindTexture(GL_TEXTURE_2D, 0);
       glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
     }},
    {"a texture name past the search", true, [] { glBindTexture(GL_TEXTURE_2D, 1u << 24); }},
};

TEST_F(SharedContext, WhatTheResetCannotTakeBackGetsANewContext) {
  for (const PoisonCase& c : POISON_CASES) {
    SCOPED_TRACE(c.note);
    ASSERT_NE(SYS_create_window("Kavrel", W, H, 32), nullptr) << SYS_window_error();
    SYS_test_park_video(true);
    const int made = SYS_test_contexts_made();
    ASSERT_NE(SYS_create_window("Kavrel", W, H, 32), nullptr) << SYS_window_error();
    ASSERT_EQ(SYS_test_contexts_made(), made) << "a clean case's context is kept";
    c.leave();
    SYS_test_park_video(c.keep);
    ASSERT_NE(SYS_create_window("Kavrel", W, H, 32), nullptr) << SYS_window_error();
    EXPECT_EQ(SYS_test_contexts_made(), made + 1) << "a new context";
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    SYS_test_park_video(false);
  }
}

// A window of another colour depth, or sharing turned off, never gets it.
TEST_F(SharedContext, OtherDepthOrSharingOffGetsANewContext) {
  ASSERT_NE(SYS_create_window("Kavrel", W, H, 32), nullptr) << SYS_window_error();
  SYS_test_park_video(true);
  int made = SYS_test_contexts_made();
  ASSERT_NE(SYS_create_window("Kavrel", W, H, 16), nullptr) << SYS_window_error();
  EXPECT_EQ(SYS_test_contexts_made(), made + 1);
  SYS_test_park_video(true);
  SYS_test_share_context(false);
  made = SYS_test_contexts_made();
  ASSERT_NE(SYS_create_window("Kavrel", W, H, 16), nullptr) << SYS_window_error();
  EXPECT_EQ(SYS_test_contexts_made(), made + 1);
  SYS_test_park_video(true);
  SYS_test_share_context(true);
}

}  // namespace
