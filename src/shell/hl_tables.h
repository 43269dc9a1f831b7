// hl_tables.h -- the start-up tables: sine and cosine of each degree, the
// fixed palette, the gamma map of loaded bitmaps, the palette swatches of
// the interface image, and the clock-driven advance of the random sequence.
// Runs: once, in the shell start-up, main thread.
// Writes: lookup_sin, lookup_cos, col_rgb, win_gamma.
#pragma once

// Sine and cosine of 0 to 360 whole degrees, from con.degtorad (set the unit
// factors first).
void init_lookup_tables();
// The fixed palette entries (the interface image gives 29 to 42).
void init_palette();
// win_gamma: each byte raised to 9/11, so middle values brighten.
void init_win_gamma();
// Palette entries 29 to 42 from the swatch column of the interface image,
// which must lie in scratch_array (512 pixels a row, 4 bytes a pixel,
// bottom row first).
void palette_from_interface();
// Discards a number of random values that depends on the process clock, so
// that draws after start-up differ between runs (the generator is never
// seeded). Returns how many were discarded.
int advance_rand_by_clock(float t_sec);
