// temporary: replaced at merge
// hl_tmp_issue13.h -- the 2-D drawing calls that the widgets, the alert and
// the screen switcher call beside those of hl_tmp_issue14.h, declared as
// their issue gives them. Least bodies in hl_tmp_issue13_stub.cpp.
// Runs: main thread, context current.
#pragma once

#include "shell/hl_tmp_issue14.h"

void OGL_framerect(int colour, float alpha, float x, float y, float width, float height);
void OGL_grayrect(float x1, float y1, float x2, float y2, float alpha);
void OGL_number(int colour, float x, float y, float value, int digits, int decimals, int font);
