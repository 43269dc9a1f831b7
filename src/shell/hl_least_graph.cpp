// hl_least_graph.cpp -- the least widget the shell's overlay needs: the help
// tip's frame draws nothing yet. Replaced when the widgets land.
// Runs: main thread, context current.

#include "shell/HL_BTN.h"

void BTN_frame2(int, float, float, float, float, const std::string&) {}
