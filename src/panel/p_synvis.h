// p_synvis.h -- the synthetic-vision display (227) and the two camera
// displays (228 on board, 229 riding a guided bomb): a live 3-D picture of
// the world inside the panel slot. The drawer HITS_render and the region
// test HITS_in_region are declared with the other drawers
// (panel/hl_least_panel.h); this header holds their constants and the
// tests' view of the module.
// Runs: main thread, inside the panel pass.
#pragma once

// The picture of each type: instrument units from the slot centre, scaled
// by ins_size.
struct HITS_look {
  float half_w, half_h;  // half width and half height of the picture
  float y_off;           // the picture's centre above the slot centre
};
// The look of type 227, 228 or 229; another type has none (all zero).
HITS_look HITS_look_of(int type);

// The steering box of the weapon camera: its centre in panel pixels from
// the slot centre, its half size, and the mouse travel for full deflection.
constexpr float HITS_STEER_X    = 0.0f;
constexpr float HITS_STEER_Y    = -62.0f;
constexpr float HITS_STEER_HALF = 15.0f;
constexpr float HITS_STEER_FULL = 9.0f;
// The weapon kinds that carry a camera.
constexpr int HITS_WPN_GUIDED_A = 14;
constexpr int HITS_WPN_GUIDED_B = 21;

// The 45-degree sector (1 to 8) of a heading in degrees, any value: 1 below
// 45, 8 from 315; a heading that is not finite is sector 1.
int HITS_sector(float psi_deg);

// The horizontal box, local x and z in metres, the last picture covered.
struct HITS_box {
  float lo_x, lo_z, hi_x, hi_z;
};
// Tests only: the box as the last picture left it, and a box to test
// HITS_in_region against.
HITS_box HITS_test_box();
void     HITS_test_set_box(const HITS_box& box);
// Tests only: the range (m) and night mode of the last picture drawn.
float HITS_test_range_mtr();
int   HITS_test_night();
// Tests only: the module's state as at start-up.
void HITS_test_reset();
