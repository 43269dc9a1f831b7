// temporary: replaced at merge
// hl_tmp_issue16.h -- the widgets that the file dialog and the about screen
// call, declared as their issue will give them (the strip element, lines and
// character widths come from hl_tmp_issue14.h). Their least bodies are in
// hl_tmp_issue16_stub.cpp: they draw nothing, but they answer the mouse by
// the same hit rules, so the screens can be driven by input.
// Runs: main thread, inside a frame.
#pragma once

#include <string>

#include "shell/hl_tmp_issue14.h"

// The frame of the whole current screen; (1, 19) titled with no inner frame.
void BTN_fillwin(int title_style, int inner_style);
// A sub-panel; negative x, y, dx, dy take the window's margins. Returns the
// corner for the next panel through next_x, next_y.
void BTN_subwin(float top_reserve, int type, float x, float y, float dx, float dy, const std::string& title,
                float* next_x, float* next_y);
// A push button centred on (x, y); 1 in the frame it is clicked.
int BTN_action(float x, float y, int active, int flash, std::string label);
// A choice list shown as a button at (x, y) over the '-'-separated items;
// 1 in the frame a choice arrives, with *selection set to it.
int BTN_textlist(float x, float y, int* selection, std::string items, std::string label);
// The scrolling list of entries first..last; *top is the entry on the
// middle row, *hover the entry under the mouse. 1 when a row was clicked.
int BTN_big_name_list(int kind, float x, float y, float dx, float dy, int* top, int* hover, int first, int last,
                      char* search, std::string (*name_source)(int));
