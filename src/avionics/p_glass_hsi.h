// p_glass_hsi.h -- the HSI and the airspeed trend vector of the glass
// displays: the EFIS elements 244 to 247 and the head-up display's 483, 484
// and 487.
// Runs: main thread, inside the drawer of the glass display, which has set
// the instrument context and decided that the display has power.
#pragma once

// The HSI of the current context: a heading tape for 244 and 484, a half
// rose for 245 and 483, a full rose for any other type. No hit test, no
// power test.
void update_glass_HSI();
// Advances the shared trend filter once and draws the trend vector: the
// knots the speed gains in 5 s (held to 60) as a shaft from the centre,
// nothing while it is 5 panel pixels or shorter. Every trend instrument of
// the panel and the head-up display shares the one filter.
void update_glass_ASI_trend();

// Tests only: the filtered speed rate, kt/s, and the filter back to its
// start (all zero).
float GLASS_test_trend_accel();
void  GLASS_reset_trend();
