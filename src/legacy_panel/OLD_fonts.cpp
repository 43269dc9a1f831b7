// OLD_fonts.cpp -- the legacy bitmap fonts: sheets, glyph tables, one glyph,
// the text set-up and the string drawer.
// Runs: main thread, inside the frame's drawing (legacy panel pass, plug-in text).
// Reads: skyc, ren, mnw, col_rgb, ins_size, ins_type, ins_path, veh[0].name.
#include "OLD_prims.h"

#include "../render/skycons.h"

int near_tex() { return skyc.cockpit_lites_on() ? OLD_SLOT_NEAR_LIT : OLD_SLOT_NEAR; }
int lin_tex() { return skyc.cockpit_lites_on() ? OLD_SLOT_LIN_LIT : OLD_SLOT_LIN; }

int OLD_OGL_char(float x, float y, int code, int font) { return 0; }
void OLD_OGL_string(int colour, float x, float y, const char* text, float wrap, int font) {}
