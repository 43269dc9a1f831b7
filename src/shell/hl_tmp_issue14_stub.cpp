// temporary: replaced at merge
// hl_tmp_issue14_stub.cpp -- the least forms of the widgets in
// hl_tmp_issue14.h: plain rectangles for strips and elements.

#include "shell/hl_tmp_issue14.h"

#include "shell/HL_GRAPH.h"

void BTN_frame1(int, float xc, float yc, float w, int) { OGL_fillrect(40, 1.0f, xc - w / 2, yc - 12, w, 18); }
void BTN_util_element(float x, float y, float, float, float hw, float hh, int) {
  OGL_fillrect(33, 1.0f, x - hw, y - hh, 2 * hw, 2 * hh);
}
void BTN_zap_boxes(int) {}
