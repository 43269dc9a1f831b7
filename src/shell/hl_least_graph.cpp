// hl_least_graph.cpp -- the least widget frame the shell's overlay and
// screens need: a plain box in palette colour 40. Replaced when the widgets
// land.
// Runs: main thread, context current.

#include "shell/HL_BTN.h"
#include "shell/HL_GRAPH.h"

void BTN_frame2(int, float x, float y, float dx, float dy, const std::string&) {
  OGL_fillrect(40, 1.0f, x, y, dx, dy);
}
