// HL_GRAPH_draw.cpp -- the cached state switch, the palette, the 2-D
// primitives of the interface, the viewport and projection, the buffer swap,
// and the small 3-D helpers of the world drawing.
// Runs: main thread, context current; the primitives many times a frame, so
// nothing here touches the heap.
// Reads: col_rgb, the manual lighting colours, ren (alpha, night vision,
// texture units), mnw (window origin, canvas, scale), lookup_sin,
// lookup_cos. Writes: col_rgb (OGL_assigncolor), num_units, xcam.

#include <cmath>
#include <initializer_list>
#include <iterator>

#include "core/0_math_utils.h"
#include "core/hl_gl.h"
#include "core/hl_math_fun.h"
#include "core/hl_types.h"
#include "platform/sys_window.h"
#include "render/HLCamera.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_graph_local.h"
#include "shell/texman.h"

// ---------------------------------------------------------------------------
// Cached state switch
// ---------------------------------------------------------------------------

static int s_switches;  // enables and disables issued by OGL_setstate

static void gl_switch(GLenum cap, bool on) {
  if (on) glEnable(cap);
  else glDisable(cap);
  s_switches++;
}

int OGL_setstate_switches() { return s_switches; }

// Texture units beyond unit 0 are reached through the multitexture entry
// point; at most six units are ever touched.
static constexpr int MAX_SWITCHED_UNITS = 6;

void OGL_setstate(int fog, int tex_units, int lighting, int blending, int depth_test, int depth_write) {
  // The present state, read back so that changes made elsewhere (display
  // lists, plug-ins) are seen; the texture unit count is this switch's own.
  const int  fog_now   = glIsEnabled(GL_FOG) ? 0 : 1;
  const int  units_now = glIsEnabled(GL_TEXTURE_2D) ? num_units : 0;
  const int  light_now = glIsEnabled(GL_LIGHTING) ? 2 : 3;
  const int  depth_now = glIsEnabled(GL_DEPTH_TEST) ? 8 : 9;
  const bool blend_now = glIsEnabled(GL_BLEND);
  const bool alpha_now = glIsEnabled(GL_ALPHA_TEST);

  if (fog != fog_now) gl_switch(GL_FOG, fog == 0);
  // Texturing of the active unit.
  if (tex_units != units_now) gl_switch(GL_TEXTURE_2D, tex_units > 0);
  if (lighting != light_now) {
    gl_switch(GL_LIGHTING, lighting == 2);
    gl_switch(GL_LIGHT0, lighting == 2);
  }
  if (depth_test != depth_now) gl_switch(GL_DEPTH_TEST, depth_test == 8);
  glDepthMask(depth_write == 10 ? GL_TRUE : GL_FALSE);
  if (blending >= 4 && blending <= 7) {
    const bool blend = blending == 5 || blending == 7;
    const bool alpha = blending == 6 || blending == 7;
    if (blend != blend_now) gl_switch(GL_BLEND, blend);
    if (alpha != alpha_now) gl_switch(GL_ALPHA_TEST, alpha);
  }

  // The other texture units, when the count changes.
  if (tex_units != units_now) {
    int n = tex_units < 0 ? 0 : tex_units;
    if (n > ren.num_tex_units) n = ren.num_tex_units;
    if (n < 0) n = 0;
    num_units = n;
    if (!(n <= 1 && units_now <= 1) && glActiveTextureARB) {
      for (int i = 1; i <= MAX_SWITCHED_UNITS; i++)
        if (units_now < i && n >= i) {
          glActiveTextureARB(GL_TEXTURE0_ARB + i - 1);
          gl_switch(GL_TEXTURE_2D, true);
        }
      for (int i = 1; i <= MAX_SWITCHED_UNITS; i++)
        if (units_now >= i && n < i) {
          glActiveTextureARB(GL_TEXTURE0_ARB + i - 1);
          gl_switch(GL_TEXTURE_2D, false);
        }
      glActiveTextureARB(GL_TEXTURE0_ARB);
    }
  }

  OGL_setcolorINDEX(44, 1.0f);
}

// ---------------------------------------------------------------------------
// Palette
// ---------------------------------------------------------------------------

void OGL_assigncolor(int index, float r, float g, float b) {
  col_rgb[index][0] = r;
  col_rgb[index][1] = g;
  col_rgb[index][2] = b;
}

// Entries below this take the manual lighting tint (panel and interface
// colours lit with the cockpit); the rest are drawn as they are.
static constexpr int kFirstUntintedEntry = 40;

// A colour as it is drawn: the manual lighting tint unless 'unlit', the alpha
// times ren.current_alpha, and under night vision the brightness (the sum of
// the three, at most 1) in green alone.
static void lit_colour(float c[4], int unlit) {
  if (!unlit) {
    c[0] *= r_manual_lighting;
    c[1] *= g_manual_lighting;
    c[2] *= b_manual_lighting;
  }
  c[3] *= ren.current_alpha;
  if (ren.night_vision_on) {
    c[1] = clamp01(c[0] + c[1] + c[2]);
    c[0] = c[2] = 0.0f;
  }
}

void OGL_setcolorRGBA(float r, float g, float b, float a, int unlit) {
  float c[4] = {r, g, b, a};
  lit_colour(c, unlit);
  glColor4f(c[0], c[1], c[2], c[3]);
}

int OGL_colorINDEX_rgba(int index, float alpha, float rgba[4]) {
  if (index < 0 || index >= (int)std::size(col_rgb)) return 0;
  rgba[0] = col_rgb[index][0];
  rgba[1] = col_rgb[index][1];
  rgba[2] = col_rgb[index][2];
  rgba[3] = alpha;
  lit_colour(rgba, index >= kFirstUntintedEntry);
  // Above 0.99 the colour goes opaque (OpenGL takes alpha 1 from three
  // components); the compare is made in double.
  if ((double)rgba[3] > 0.99) {
    rgba[3] = 1.0f;
    return 3;
  }
  return 4;
}

// The palette's tint is OGL_setcolorRGBA's (lit_colour), but a palette
// colour whose alpha ends above 0.99 goes to OpenGL as three components,
// fully opaque, where OGL_setcolorRGBA always passes its alpha.
void OGL_setcolorINDEX(int index, float alpha) {
  float c[4];
  switch (OGL_colorINDEX_rgba(index, alpha, c)) {
    case 3: glColor3fv(c); break;
    case 4: glColor4f(c[0], c[1], c[2], c[3]); break;
    default: break;  // no such entry: the current colour stays
  }
}

// ---------------------------------------------------------------------------
// 2-D primitives
// ---------------------------------------------------------------------------

// The plain 2-D state of the interface: fog off, the texture units and
// blending asked for, unlit, no depth test, no depth writes; then the
// primitive's own colour.
static void begin_2d(int tex_units, int blending, int color, float alpha) {
  OGL_setstate(1, tex_units, 3, blending, 9, 11);
  OGL_setcolorINDEX(color, alpha);
}

// Opaque lines go without blending, which keeps them crisp and cheap.
static int line_blending(float alpha) { return alpha < 0.99f ? 5 : 4; }

void OGL_line(int color, float alpha, float x1, float y1, float x2, float y2) {
  begin_2d(0, line_blending(alpha), color, alpha);
  const float ox = mnw.win_x + 0.5f, oy = mnw.win_y + 0.5f;
  glBegin(GL_LINES);
  glVertex2f(x1 + ox, y1 + oy);
  glVertex2f(x2 + ox, y2 + oy);
  glEnd();
}

void OGL_fillrect(int color, float alpha, float x, float y, float dx, float dy) {
  begin_2d(0, 5, color, alpha);
  const float X = mnw.win_x + x, Y = mnw.win_y + y;
  glBegin(GL_QUADS);
  glVertex2f(X, Y);
  glVertex2f(X, Y + dy);
  glVertex2f(X + dx, Y + dy);
  glVertex2f(X + dx, Y);
  glEnd();
}

void OGL_framerect(int color, float alpha, float x, float y, float dx, float dy) {
  begin_2d(0, line_blending(alpha), color, alpha);
  // Through the centres of the outermost pixels of the dx x dy block.
  const float X1 = mnw.win_x + x + 0.5f, Y1 = mnw.win_y + y + 0.5f;
  const float X2 = X1 + dx - 1.0f, Y2 = Y1 + dy - 1.0f;
  glBegin(GL_LINE_STRIP);
  glVertex2f(X1, Y1);
  glVertex2f(X1, Y2);
  glVertex2f(X2, Y2);
  glVertex2f(X2, Y1);
  glVertex2f(X1, Y1);
  glEnd();
}

void OGL_framecircle(int color, float x, float y, float radius) {
  begin_2d(0, 4, color, 1.0f);
  const float X = mnw.win_x + x + 0.5f, Y = mnw.win_y + y + 0.5f;
  // From the top, clockwise: x follows the sine, y the cosine.
  glBegin(GL_LINE_STRIP);
  for (int a = 0; a <= 360; a += 5) glVertex2f(X + radius * lookup_sin[a], Y + radius * lookup_cos[a]);
  glEnd();
}

void OGL_grayrect(float x1, float y1, float x2, float y2, float alpha) {
  begin_2d(0, 5, 11, alpha);
  const float X1 = mnw.win_x + x1, Y1 = mnw.win_y + y1, X2 = mnw.win_x + x2, Y2 = mnw.win_y + y2;
  glBegin(GL_QUADS);
  glVertex2f(X1, Y1);
  glVertex2f(X1, Y2);
  glVertex2f(X2, Y2);
  glVertex2f(X2, Y1);
  glEnd();
}

void OGL_2dquads_begin(int tex_slot, int color, float alpha, int tex_units, int blending) {
  begin_2d(tex_units, blending, color, alpha);
  if (tex_slot > 0) tman.bind_ref(tex_slot, 0, 0);
  glBegin(GL_QUADS);
}

void OGL_2dquads_add(float x1, float y1, float s1, float t1, float x2, float y2, float s2, float t2, float x3,
                     float y3, float s3, float t3, float x4, float y4, float s4, float t4) {
  const float ox = mnw.win_x, oy = mnw.win_y;
  glTexCoord2f(s1, t1);
  glVertex2f(ox + x1, oy + y1);
  glTexCoord2f(s2, t2);
  glVertex2f(ox + x2, oy + y2);
  glTexCoord2f(s3, t3);
  glVertex2f(ox + x3, oy + y3);
  glTexCoord2f(s4, t4);
  glVertex2f(ox + x4, oy + y4);
}

void OGL_2dquads_end() { glEnd(); }

void OGL_2dquad(int tex_slot, int color, float alpha, float x1, float y1, float s1, float t1, float x2, float y2,
                float s2, float t2, float x3, float y3, float s3, float t3, float x4, float y4, float s4, float t4,
                int tex_units, int blending) {
  OGL_2dquads_begin(tex_slot, color, alpha, tex_units, blending);
  OGL_2dquads_add(x1, y1, s1, t1, x2, y2, s2, t2, x3, y3, s3, t3, x4, y4, s4, t4);
  OGL_2dquads_end();
}

// The floor of every cut in window pixel rows; 0 for none.
static double s_scissors_floor = 0.0;

// The floor's own cut: the whole window above it.
static void scissors_floor_only() {
  constexpr double BIG = 1e9;
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, (GLint)s_scissors_floor, (GLsizei)BIG, (GLsizei)(BIG - s_scissors_floor));
}

void OGL_scissors(float x, float y, float dx, float dy) {
  const float s = mnw.xy_scale_now;
  // An instrument's size or image from outside may make any float of the
  // rectangle: held to what an int carries (no number as 0), so the cut
  // stays a rectangle, empty when it is turned inside out.
  const auto px = [](float v) { return v != v ? 0.0 : std::fmax(-1e9, std::fmin(1e9, (double)v)); };
  const double L = px((mnw.win_x + x) * s), R = px((mnw.win_x + x + dx) * s), T = px((mnw.win_y + y + dy) * s);
  double       B = px((mnw.win_y + y) * s);
  if (s_scissors_floor > 0.0) B = std::fmax(B, s_scissors_floor);
  glEnable(GL_SCISSOR_TEST);
  glScissor((GLint)L, (GLint)B, (GLsizei)std::fmax(0.0, R - L), (GLsizei)std::fmax(0.0, T - B));
}

void OGL_scissors_end() {
  if (s_scissors_floor > 0.0) scissors_floor_only();
  else glDisable(GL_SCISSOR_TEST);
}

void OGL_scissors_floor(float row_px) {
  s_scissors_floor = row_px > 0.0f ? std::fmin((double)row_px, 1e8) : 0.0;
  OGL_scissors_end();
}

void OGL_poly_offset(int level) {
  if (level == 0) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    return;
  }
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-5.0f * (float)level, -1.0f);
}

static long s_lists_compiled = 0;

void OGL_list_begin(uint32_t name, int execute) {
  ++s_lists_compiled;
  glNewList((GLuint)name, execute ? GL_COMPILE_AND_EXECUTE : GL_COMPILE);
}
void OGL_list_end() { glEndList(); }
long OGL_lists_compiled() { return s_lists_compiled; }

// ---------------------------------------------------------------------------
// Viewport and frame
// ---------------------------------------------------------------------------

void OGL_viewport(int mode, float x1_rat, float y1_rat, float x2_rat, float y2_rat, float x1_pix, float y1_pix,
                  float x2_pix, float y2_pix, float near_clip, float far_clip, float zoom) {
  // The viewport in window pixels.
  float left = x1_pix, bottom = y1_pix, right = x2_pix, top = y2_pix;
  if (mode == 2) {
    x1_pix = mnw.x1_pix, y1_pix = mnw.y1_pix, x2_pix = mnw.x2_pix, y2_pix = mnw.y2_pix;
    left = 0.0f, bottom = 0.0f, right = (float)mnw.x_res_now, top = (float)mnw.y_res_now;
  } else if (mode == 3) {
    x1_rat *= near_clip, y1_rat *= near_clip, x2_rat *= near_clip, y2_rat *= near_clip;
    const float s = mnw.xy_scale_now;
    left = x1_pix * s, bottom = y1_pix * s, right = x2_pix * s, top = y2_pix * s;
  }
  const float W = right - left, H = top - bottom;
  // A minimised window has no pixels to draw into (and no aspect).
  if (!(W > 0.0f && H > 0.0f)) return;

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (mode == 2)
    xcam.SetupOrtho(x1_pix / zoom, x2_pix / zoom, y1_pix / zoom, y2_pix / zoom, -1.0, 1.0);
  else if (mode == 3)
    xcam.SetupFrustum(x1_rat / zoom, x2_rat / zoom, y1_rat * H / W / zoom, y2_rat * H / W / zoom, near_clip,
                      far_clip);
  glViewport((GLint)left, (GLint)bottom, (GLsizei)W, (GLsizei)H);
  xcam.Identity();
  glLoadMatrixd(xcam.mPerspective);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(xcam.mModelView);
}

void OGL_sbuf(bool loading) {
  if (ren.night_vision_on) glColor4f(0.0f, 1.0f, 0.0f, ren.current_alpha);
  else glColor4f(1.0f, 1.0f, 1.0f, ren.current_alpha);
  // What the frame was asked to keep is read before the swap: afterwards
  // the back buffer is undefined, and some servers read the front as black.
  const bool kept = graph_capture_pending();
  SYS_swap_buffers((HWND__*)mnw.window, loading);
  if (kept) graph_finish_pending();
}

// ---------------------------------------------------------------------------
// 3-D helpers
// ---------------------------------------------------------------------------

void OGL_setspec(float level) {
  const GLfloat spec[4] = {level, level, level, 1.0f};
  glLightfv(GL_LIGHT0, GL_SPECULAR, spec);
  glMaterialfv(GL_FRONT, GL_SPECULAR, spec);
  glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
}

void OGL_3dline(float x1, float y1, float z1, float x2, float y2, float z2) {
  glVertex3f(x1, y1, z1);
  glVertex3f(x2, y2, z2);
}

// Unit normal of (p3 - p2) x (p2 - p1); straight up when the corners
// coincide or line up.
static void quad_normal(const float* p1, const float* p2, const float* p3) {
  const float a[3] = {p3[0] - p2[0], p3[1] - p2[1], p3[2] - p2[2]};
  const float b[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  float       n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const float len  = sqrtf(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (len > 0.0f) glNormal3f(n[0] / len, n[1] / len, n[2] / len);
  else glNormal3f(0.0f, 1.0f, 0.0f);
}

void OGL_3dquad(const float* p1, const float* p2, const float* p3, const float* p4) {
  quad_normal(p1, p2, p3);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3fv(p1);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3fv(p2);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3fv(p3);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3fv(p4);
}

void OGL_3dquad_st(const float* p1, const float* p2, const float* p3, const float* p4, float s1, float t1, float s2,
                   float t2) {
  quad_normal(p1, p2, p3);
  glTexCoord2f(s1, t1);
  glVertex3fv(p1);
  glTexCoord2f(s1, t2);
  glVertex3fv(p2);
  glTexCoord2f(s2, t2);
  glVertex3fv(p3);
  glTexCoord2f(s2, t1);
  glVertex3fv(p4);
}

void OGL_3dquad_range(const float* p1, const float* p2, const float* p3, const float* p4, float x0, float z0, float dx,
                      float dz, float s0, float t0, float s1, float t1) {
  quad_normal(p1, p2, p3);
  for (const float* p : {p1, p2, p3, p4}) {
    const float s = dx != 0.0f ? s0 + (s1 - s0) * (p[0] - x0) / dx : s0;
    const float t = dz != 0.0f ? t0 + (t1 - t0) * (p[2] - z0) / dz : t0;
    glTexCoord2f(s, t);
    glVertex3fv(p);
  }
}

void OGL_cube(float x, float y, float z, float dx, float dy, float dz, float s1, float s2, float t1, float t2,
              float heading) {
  const float w = dx * 0.5f, d = dz * 0.5f, h = dy;
  glPushMatrix();
  glTranslatef(x, y, z);
  glRotatef(-heading, 0.0f, 1.0f, 0.0f);

  // The four sides: five vertical edges, each top vertex first.
  struct Edge {
    float x, z, s, nx, nz;
  };
  const Edge edges[5] = {
      {-w, -d, s1, 0, -1}, {w, -d, s2, 0, -1}, {w, d, s1, 1, 0}, {-w, d, s2, 0, 1}, {-w, -d, s1, -1, 0},
  };
  glBegin(GL_QUAD_STRIP);
  for (const Edge& e : edges) {
    glNormal3f(e.nx, 0.0f, e.nz);
    glTexCoord2f(e.s, t2);
    glVertex3f(e.x, h, e.z);
    glTexCoord2f(e.s, t1);
    glVertex3f(e.x, 0.0f, e.z);
  }
  glEnd();

  // Top and bottom take one texel row each of the texture rectangle.
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 1.0f, 0.0f);
  glTexCoord2f(s1, t2), glVertex3f(-w, h, -d);
  glTexCoord2f(s2, t2), glVertex3f(w, h, -d);
  glTexCoord2f(s2, t2), glVertex3f(w, h, d);
  glTexCoord2f(s1, t2), glVertex3f(-w, h, d);
  glNormal3f(0.0f, -1.0f, 0.0f);
  glTexCoord2f(s1, t1), glVertex3f(-w, 0.0f, d);
  glTexCoord2f(s2, t1), glVertex3f(w, 0.0f, d);
  glTexCoord2f(s2, t1), glVertex3f(w, 0.0f, -d);
  glTexCoord2f(s1, t1), glVertex3f(-w, 0.0f, -d);
  glEnd();

  glPopMatrix();
}
