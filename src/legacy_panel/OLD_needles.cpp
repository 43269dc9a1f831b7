// OLD_needles.cpp -- legacy needles, the preset airspeed scales and the
// compass cards.
// Runs: main thread, in the legacy panel pass.
// Reads: skyc, ren.trans_panel, ins_type, ins_size, mnw (origin).
#include "OLD_prims.h"

void OLD_plot_INS_needle(float x, float y, float angle_deg, int32_t kind) {}
float OLD_a_of_v(float speed) { return 0.0f; }
float OLD_plot_DG(float angle_deg, int32_t kind, int32_t self_lit) { return 0.0f; }
