// instrument_context.h -- one panel slot's drawing context as the panel
// pass sets it, for the tests and benchmarks that call an instrument's
// drawer directly: the slot, its type and scale, the four layers' first
// texture references, and each layer's image sizes.
// Reads: the texture manager's image sizes. Writes: the instrument-context
// records (ins_index, ins_type, ins_size, ins_over_*_start, tex_d*_vis/tot).
#pragma once

#include "core/hl_types.h"
#include "shell/texman.h"

// Slot 'slot' of type 'type' at scale 'size', day layers; a layer with no
// image loaded for the slot gets sizes of zero.
inline void set_instrument_context(int slot, int type, float size) {
  ins_index        = slot;
  ins_type         = type;
  ins_size         = size;
  ins_over_0_start = 647;
  ins_over_1_start = 947;
  ins_over_2_start = 1247;
  ins_over_3_start = 1547;
  for (int L = 0; L < 4; ++L) {
    const int  ref  = 647 + 300 * L + slot;
    const bool made = ref < (int)tman.ref_dat.size();
    tex_dx_vis[L]   = made ? tman.tex_dx_vis(ref) : 0.0f;
    tex_dy_vis[L]   = made ? tman.tex_dy_vis(ref) : 0.0f;
    tex_dx_tot[L]   = made ? tman.tex_dx_tot(ref) : 0.0f;
    tex_dy_tot[L]   = made ? tman.tex_dy_tot(ref) : 0.0f;
  }
}
