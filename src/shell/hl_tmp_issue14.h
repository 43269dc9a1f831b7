// temporary: replaced at merge
// hl_tmp_issue14.h -- calls of the widgets that the menu bar and the
// commands use before those land (the 2-D drawing is in HL_GRAPH.h).
#pragma once

#include <string>

#include "shell/HL_GRAPH.h"

// Widgets.
void BTN_frame1(int type, float x_centre, float y_centre, float width, int colour);
void BTN_util_element(float x, float y, float s, float t, float half_width, float half_height, int colour);
void BTN_zap_boxes(int pressed);
