// OLD_number.cpp -- legacy number drawing in the legacy bitmap fonts.
// Runs: main thread, inside the frame's drawing (legacy panel pass, plug-in text).
// Reads: ins_size and what the text set-up reads (OLD_fonts.cpp).
#include "OLD_prims.h"

void OLD_OGL_number(int colour, float x, float y, float value, int digits, int decimals, int show_sign, int font) {}
