// HL_BTN.h -- the immediate-mode widgets of the interface.
// Runs: main thread, inside a frame, context current.
#pragma once

#include <string>

// A panel frame with its lower left corner at (x, y), styles 11 to 18, with
// an optional title.
void BTN_frame2(int style, float x, float y, float dx, float dy, const std::string& title);
