// hl_least_avionics.h -- what the key commands and the overlay call of the
// GPS and the head-up display, in their least form until those land.
// Runs: main thread.
#pragma once

// Draws the head-up display element of panel slot 'slot'; the least form
// draws nothing.
void HUD_reg_plot(int slot);
// Presses a GPS button (10 to 13) or turns a knob (-3 to 3).
void update_GPS(int button);
// The flight-management unit's per-frame update (0: the user's aircraft,
// called when it carries one; the panel calls it for its unit). Its least
// form, shared with the panel's drawers, is in panel/hl_least_panel.cpp.
void update_FMS(int n);
// The hoop course of the head-up display in the world. The least form draws
// nothing.
void HUD_HOOPS_plot();
