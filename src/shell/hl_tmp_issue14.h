// temporary: replaced at merge
// hl_tmp_issue14.h -- calls of the 2-D drawing that the menu bar, the
// commands and the widgets use before it lands.
#pragma once

#include <string>

// 2-D drawing and text.
float chr_dx(const char& c);
void  OGL_line(int colour, float alpha, float x1, float y1, float x2, float y2);
void  OGL_fillrect(int colour, float alpha, float x, float y, float width, float height);
void  OGL_screenshot(int write);
