// p_update.h -- the instrument panel pass.
// Runs: main thread, with the window's context current.
#pragma once

// Draws the instruments of the current panel in the current 2-D projection
// (between the drawing phases 16 and 17). The least form draws nothing.
void APP_update_panel();
// Non-zero when the 3-D panel quad replaces the flat panel in the current
// view. The least form answers 0.
int plot_Tolv3D_cock();
