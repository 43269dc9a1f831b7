// 0_plot_utils.h -- drawing helpers of the world: windshield effects,
// instrument lighting colours, the flight path, rain and the person.
// Runs: main thread, with the window's context current.
#pragma once

// In inside views, over the finished 3-D world: hail and rain marks, ice
// and damage on the windshield ('hail_rat', 'ice_rat' 0 to 1). The least
// form draws nothing.
void OGL_windshield_effects(float hail_rat, float ice_rat);
