// temporary: replaced at merge
// hl_tmp_issue14.h -- calls of the 2-D drawing and the widgets that the menu
// bar and the commands use before those land.
#pragma once

#include <string>

// 2-D drawing and text.
float chr_dx(const char& c);
void  OGL_line(int colour, float alpha, float x1, float y1, float x2, float y2);
void  OGL_fillrect(int colour, float alpha, float x, float y, float width, float height);
void  OGL_screenshot(int write);

// Widgets.
void BTN_frame1(int type, float x_centre, float y_centre, float width, int colour);
void BTN_util_element(float x, float y, float s, float t, float half_width, float half_height, int colour);
void BTN_zap_boxes(int pressed);
