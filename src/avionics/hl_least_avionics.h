// hl_least_avionics.h -- what the overlay calls of the head-up display, in
// its least form until it lands; the GPS and the flight-management unit are
// declared in p_radios.h, which this header brings along for its callers.
// Runs: main thread.
#pragma once

#include "avionics/p_map.h"
#include "avionics/p_radios.h"

// Draws the head-up display element of panel slot 'slot'; the least form
// draws nothing.
void HUD_reg_plot(int slot);
// The hoop course of the head-up display in the world. The least form draws
// nothing.
void HUD_HOOPS_plot();
