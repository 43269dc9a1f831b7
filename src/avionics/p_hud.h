// p_hud.h -- the head-up display: its panel elements over the outside view
// and the hoop course in the world. Their least forms (hl_least_avionics.cpp)
// draw nothing until the display lands.
// Runs: main thread, with the window's context current.
#pragma once

// Draws the head-up display element of panel slot 'slot'; the least form
// draws nothing.
void HUD_reg_plot(int slot);
// The hoop course of the head-up display in the world. The least form draws
// nothing.
void HUD_HOOPS_plot();
