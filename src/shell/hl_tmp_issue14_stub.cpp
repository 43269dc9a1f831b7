// temporary: replaced at merge
// hl_tmp_issue14_stub.cpp -- the least forms of the calls in
// hl_tmp_issue14.h: the widths of the interface font, plain lines and fills.

#include "shell/hl_tmp_issue14.h"

#include "core/hl_types.h"
#include "platform/sys_gl.h"

// Gives character widths and draws plain lines and filled rectangles in immediate-mode OpenGL.
// Both shapes first set colour and blending through one helper, then offset their coordinates by
// the window origin in mnw. Callers sum the widths to place things after text, as the save dialog
// does for its cursor.
float chr_dx(const char& c) {
  switch (c) {
  case ',': case '.': return 2;
  case '!': case '\'': case ':': case ';': case '`': case 'I': case 'i': case 'l': return 3;
  case ' ': case '(': case ')': case '*': case '[': case ']': case '|': case 'f': case 'r': case 't': return 4;
  case '$': case '/': case '?': case 'E': case 'F': case 'J': case 'L': case 'S': case 'c': case 'j': case 'k':
  case 's': return 5;
  case '+': case '-': case '=': case '\\': case '^': case '_': case 'B': case 'K': case 'P': case 'R': case 'Z':
  case 'a': case 'b': case 'd': case 'e': case 'g': case 'h': case 'n': case 'o': case 'p': case 'q': case 'u':
  case 'v': case 'x': case 'y': case 'z': return 6;
  case '<': case '>': case 'A': case 'C': case 'D': case 'G': case 'H': case 'N': case 'T': case 'U': case 'V':
  case 'X': case 'Y': return 7;
  case '#': case '%': case '&': case 'O': case 'Q': case 'm': case 'w': return 8;
  case '@': case 'M': case 'W': return 9;
  // Digits share one width, so numbers keep their length as they change. Characters not listed,
  // such as the double quote, braces or bytes outside ASCII, add nothing to a sum.
  default: return c >= '0' && c <= '9' ? 6 : 0;
  }
}

// The state is not restored: texturing stays off and blending on after the shape, so textured
// drawing that follows must enable texturing itself. The index c must lie within col_rgb.
static void colour(int c, float a) {
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(col_rgb[c][0], col_rgb[c][1], col_rgb[c][2], a);
}

void OGL_line(int c, float a, float x1, float y1, float x2, float y2) {
  colour(c, a);
  glBegin(GL_LINES);
  // The half unit moves the ends from pixel corners to pixel centres.
  glVertex2f(mnw.win_x + x1 + 0.5f, mnw.win_y + y1 + 0.5f);
  glVertex2f(mnw.win_x + x2 + 0.5f, mnw.win_y + y2 + 0.5f);
  glEnd();
}

void OGL_fillrect(int c, float a, float x, float y, float w, float h) {
  colour(c, a);
  const float X = mnw.win_x + x, Y = mnw.win_y + y;
  glBegin(GL_QUADS);
  glVertex2f(X, Y);
  glVertex2f(X, Y + h);
  glVertex2f(X + w, Y + h);
  glVertex2f(X + w, Y);
  glEnd();
}

void OGL_screenshot(int) {}

