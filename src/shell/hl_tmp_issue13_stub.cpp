// temporary: replaced at merge
// hl_tmp_issue13_stub.cpp -- the least forms of the calls in hl_tmp_issue13.h:
// the widths of the interface font (layout and hit tests need them), drawing
// that draws nothing, no menu commands, a picker that is always cancelled and
// speech that says nothing.

#include "shell/hl_tmp_issue13.h"

#include "devices/sound.h"
#include "shell/MENUS.h"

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
  default: return c >= '0' && c <= '9' ? 6 : 0;
  }
}

void OGL_line(int, float, float, float, float, float) {}
void OGL_fillrect(int, float, float, float, float, float) {}
void OGL_framerect(int, float, float, float, float, float) {}
void OGL_grayrect(float, float, float, float, float) {}
void OGL_number(int, float, float, float, int, int, int) {}

void APP_handlemenu(int) {}

int dialog_opensave(int, int, std::string*, std::string*) { return 0; }

void soun_class::SPEECH_speakstring(std::string, int) {}
