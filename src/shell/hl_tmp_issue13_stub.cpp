// temporary: replaced at merge
// hl_tmp_issue13_stub.cpp -- the least forms of the calls in hl_tmp_issue13.h:
// they draw nothing.

#include "shell/hl_tmp_issue13.h"

void OGL_framerect(int, float, float, float, float, float) {}
void OGL_grayrect(float, float, float, float, float) {}
void OGL_number(int, float, float, float, int, int, int) {}
