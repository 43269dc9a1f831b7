// OLD_hits.h -- the legacy HITS display (type 227) with its two pages, the
// head-up overlay and the runway and approach-frame overlay it draws, and the
// weapons camera (type 229) that steers a bomb by a drag on the instrument.
// Runs: main thread, inside the legacy panel pass, once per slot and frame.
#pragma once

#include <cstdint>

// Pages of a HITS display, held per HITS counter value in HITS_mode.
constexpr int32_t OLD_HITS_PAGE_VIEW = 5;  // synthetic view: runways, head-up symbols, HSI, tapes
constexpr int32_t OLD_HITS_PAGE_MAP  = 6;  // the legacy moving map
constexpr int32_t OLD_HITS_COUNTERS  = 2;

// The page of the first, third, fifth ... HITS display of the panel (entry
// 0) and of the second, fourth ... (entry 1). 5 and 6 at program start; only
// the page buttons write it, and it lasts the whole run.
extern int32_t HITS_mode[OLD_HITS_COUNTERS];

// Draws type 227 or the weapons camera 229 (ins_type) and takes their clicks
// and drags. 'counter' is the pass's HITS counter (0 or 1); 229 ignores it.
// Nothing at all without avionics power, with EFIS 1 failed, or for 229 with
// the bombs switch off. The map page hands over to OLD_update_EFIS_map; the
// view page sets a camera of the current view over the display's screen for
// the runway overlay, then the panel projection again (OGL_viewport mode 2).
void OLD_update_HITS(int counter);

// The head-up symbols over the rectangle x1, y1, x2, y2 (panel pixels from
// the instrument origin, unscaled): a speed tape at the left edge, an
// altitude tape with ground shading at the right, their readouts and marks
// and a centre cross, in palette colour 44, font 109. Nothing while
// ins_esys is 0. 'flag' is not read.
void OLD_plot_nrml_hud(float x1, float y1, float x2, float y2, int flag);

// The runway outlines and approach frames of the loaded region in the local
// world frame, drawn through whatever projection and model-view are in force
// as one GL_LINES batch. Leaves fog, texturing, lighting, depth test and
// depth writes off and blending on; in view 1500 it cuts to the head-up
// glass measured from the instrument origin. The argument is not read.
void OLD_plot_cool_hud(int unused);

// The pages back to their program-start values (tests).
void OLD_test_reset_hits();
