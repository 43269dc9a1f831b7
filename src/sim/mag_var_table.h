// mag_var_table.h -- the magnetic variation grid: degrees, positive when
// magnetic north lies west of true north. Row r is latitude -90 + 5r, column
// c longitude -180 + 5c (the last column repeats the first).
// Runs: anywhere (constant data).
#pragma once

constexpr int MAG_VAR_ROWS = 37;
constexpr int MAG_VAR_COLS = 73;

extern const float raw_mag_var[MAG_VAR_ROWS][MAG_VAR_COLS];

// The variation at (lat, lon) in degrees (west positive), interpolated
// between the four grid points round it; NaN for a position that is not
// finite. Pure: any thread. The planet data generator places runways with it
// too, so that their headings agree with the program's compass.
float MAG_VAR_at(float lat, float lon);
