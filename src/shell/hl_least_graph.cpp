// hl_least_graph.cpp -- the least 2-D drawing the shell needs: the palette,
// the state switch, the interface projection, the buffer swap and a plain
// window background, textured quads. Text draws nothing yet.
// Replaced when the 2-D drawing lands.
// Runs: main thread, context current. Reads mnw, ren, col_rgb, num_units.
// Writes col_rgb, num_units.

#include "core/0_math_utils.h"
#include "core/hl_types.h"
#include "platform/sys_window.h"
#include "shell/HL_GRAPH.h"
#include "shell/texman.h"

void OGL_assigncolor(int index, float r, float g, float b) {
  col_rgb[index][0] = r;
  col_rgb[index][1] = g;
  col_rgb[index][2] = b;
}

void OGL_setstate(int fog, int tex_units, int lighting, int blending, int depth_test, int depth_write) {
  if (fog == 0) glEnable(GL_FOG);
  else glDisable(GL_FOG);
  if (tex_units > 0) glEnable(GL_TEXTURE_2D);
  else glDisable(GL_TEXTURE_2D);
  num_units = tex_units < 0 ? 0 : (tex_units > ren.num_tex_units ? ren.num_tex_units : tex_units);
  if (lighting == 2) {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
  } else {
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
  }
  if (depth_test == 8) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthMask(depth_write == 10 ? GL_TRUE : GL_FALSE);
  if (blending >= 4 && blending <= 7) {
    if (blending == 5 || blending == 7) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    if (blending == 6 || blending == 7) glEnable(GL_ALPHA_TEST);
    else glDisable(GL_ALPHA_TEST);
  }
  OGL_setcolorINDEX(44, 1.0f);
}

void OGL_viewport(int mode, float, float, float, float, float, float, float, float, float, float, float zoom) {
  glViewport(0, 0, mnw.x_res_now, mnw.y_res_now);
  if (mode != 2) return;
  if (zoom == 0.0f) zoom = 1.0f;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(mnw.x1_pix / zoom, mnw.x2_pix / zoom, mnw.y1_pix / zoom, mnw.y2_pix / zoom, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void OGL_sbuf() {
  if (ren.night_vision_on) glColor4f(0.0f, 1.0f, 0.0f, ren.current_alpha);
  else glColor4f(1.0f, 1.0f, 1.0f, ren.current_alpha);
  SYS_swap_buffers((HWND__*)mnw.window);
}

// The least background: the whole window in palette colour 29.
void OGL_plot_background() {
  glViewport(0, 0, mnw.x_res_now, mnw.y_res_now);
  glClearColor(col_rgb[29][0], col_rgb[29][1], col_rgb[29][2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void OGL_2dquad(int slot, int colour, float alpha, float x1, float y1, float s1, float t1, float x2, float y2, float s2,
                float t2, float x3, float y3, float s3, float t3, float x4, float y4, float s4, float t4, int units,
                int blending) {
  OGL_setstate(1, units, 3, blending, 9, 11);
  OGL_setcolorINDEX(colour, alpha);
  if (slot > 0) tman.bind_ref(slot, 0, 0);
  const float X = mnw.win_x, Y = mnw.win_y;
  glBegin(GL_QUADS);
  glTexCoord2f(s1, t1);
  glVertex2f(X + x1, Y + y1);
  glTexCoord2f(s2, t2);
  glVertex2f(X + x2, Y + y2);
  glTexCoord2f(s3, t3);
  glVertex2f(X + x3, Y + y3);
  glTexCoord2f(s4, t4);
  glVertex2f(X + x4, Y + y4);
  glEnd();
}
void OGL_string(int, float, float, const std::string&, float, int) {}
