// p_hud.h -- the head-up display: its panel elements (types 479 to 498)
// drawn over the outside view, and the guidance boxes it lays into the
// world at the runways ahead.
// Runs: main thread, with the window's context current: HUD_reg_plot from
// the 2-D overlay pass, HUD_HOOPS_plot from the 3-D scenery pass.
#pragma once

// Draws head-up display slot 'slot' (0 to 299; another draws nothing) of
// the user's aircraft into the current 2-D canvas: moves the glass's
// deploy ratio once, sets the slot's instrument context, places the slot
// about the display's centre (the panel's in views from inside the cockpit,
// the window's middle elsewhere), and draws it when the view and power let
// it: the glass only in the forward cockpit view, the symbols there with
// the glass fully out, power and the switch on, and always in view 1525.
// In the forward cockpit view the panel's rows under the display's field
// hide the glass and every symbol (OGL_scissors_floor while it draws).
// A drawn slot leaves the neutral instrument context behind. A slot of
// another type than 479 to 498 is the fatal "Bad HUD element type!".
// Writes mnw.win_x, mnw.win_y.
void HUD_reg_plot(int slot);

// The runway outlines of the land airports ahead of the viewer and, at each
// runway end within 12 nm, fifteen open boxes climbing along the extended
// centreline; world space, no depth test, one batch of lines. In view 1500
// cut to the display's field on the screen.
void HUD_HOOPS_plot();

// Slots whose place lies off any screen or is not a number (plug-ins write
// the layout and the display's centre) are skipped; the first skip of each
// slot logs one line, later ones only count here.
extern int HUD_skipped_slots;

// Tests only: the glass's deploy ratio (0 stowed, 1 out) and setting it.
float HUD_test_deploy_ratio();
void  HUD_test_set_deploy_ratio(float ratio);

// Tests and benchmarks only: the projection scale of the attitude element,
// instrument units of an angle 'a' (degrees) off the boresight.
float HUD_angle_units(float a);
