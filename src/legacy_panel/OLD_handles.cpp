// OLD_handles.cpp -- the legacy control images (one sheet cell per
// instrument type and state) and the lever slider.
// Runs: main thread, in the legacy panel pass.
// Reads: skyc, ren.trans_panel, ins_type, ins_size, mnw (origin, mouse,
// menu, drag), msc.show_hotspots. Writes: mnw.cursor_type, the lever's value.
#include "OLD_prims.h"

void OLD_plot_INS_handle(float x, float y, int32_t state) {}
int32_t OLD_plot_econ(float va, float vb, float* value, float ya, float yb, float half_w, int32_t follow) { return 0; }
