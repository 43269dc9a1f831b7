// hl_least_avionics.h -- what the key commands and the overlay call of the
// GPS and the head-up display, in their least form until those land.
// Runs: main thread.
#pragma once

// Draws the head-up display element of panel slot 'slot'; the least form
// draws nothing.
void HUD_reg_plot(int slot);
// Presses a GPS button (10 to 13) or turns a knob (-3 to 3).
void update_GPS(int button);
