// ren_stats.h -- the rendering statistics: a grid of small grey boxes near
// the top of the 2-D overlay with the renderer's counters of the frame.
// Runs: main thread, inside the frame's 2-D overlay. Reads: ren (the
// counters), mnw.prd_FM. Writes nothing: the passes that count reset their
// own counters.
#pragma once

#include <cstddef>

// Cells in the grid (9 columns by 7 rows, not all filled).
constexpr int REN_STAT_CELLS = 37;
// Bytes of one cell's value text, its end included. A frame rate of a tiny
// step (1 / mnw.prd_FM up to 3.4e38) is cut to it rather than written past.
constexpr size_t REN_STAT_TEXT = 16;

// One box: its lower-left corner in the 1024 x 768 canvas (y upwards), its
// two label lines and its value as drawn.
struct RenStatCell {
  float       x, y;
  const char* label1;
  const char* label2;
  char        value[REN_STAT_TEXT];
};

// Formats every cell from the current counters, in drawing order: counts
// "% 8d", decimals "%8.2f", shares "%4.1f%%", or "  - " for a share of
// nothing. Allocates nothing.
void REN_stats_cells(RenStatCell (&cells)[REN_STAT_CELLS]);

// Draws the grid over the overlay (the caller tests stg.output_ren_specs).
// Each box is noted to the overlay's recorder as ("ren_cell", x, y).
// Allocates nothing.
void show_ren_stats();
