// OLD_radios_local.h -- what the radio stack's files share: the knob rule
// of a box that holds the mouse, and each file's statics put back to their
// program-start values (OLD_test_reset_radios).
#pragma once

void OLD_navcom_reset_statics();
void OLD_xpndr_reset_statics();

// The knob rule on a box already known to hold the mouse: the diagonal
// through (cx, cy) (unscaled) splits it; the small-knob cursor by the half,
// and the step -1 or +1 in the frame of a click.
int old_radio_diagonal_step(float cx, float cy);
