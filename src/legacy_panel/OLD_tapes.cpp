// OLD_tapes.cpp -- the legacy tapes: solid strips and drums, the drum
// counter and the see-through scale tape.
// Runs: main thread, in the legacy panel pass.
// Reads: skyc, ins_size, mnw (origin), flt[0] (height above ground).
#include "OLD_prims.h"

void OLD_plot_solid_tape(int32_t kind, float x, float y, float value) {}
void OLD_plot_solid_tape_group(float x, float y, float value, int32_t drums) {}
void OLD_plot_clear_tape(int32_t text_col, int32_t line_col, float label_col, float tick_col, float centre,
                         float half_len, float gap, float value, float step, int32_t label_every,
                         float units_per_value, int32_t layout, int32_t shade, int32_t font) {}
