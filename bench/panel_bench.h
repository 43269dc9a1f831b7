// panel_bench.h -- what the panel's drawing benchmarks share: the 2-D state
// the instrument drawers start from, one instrument's context as the panel
// pass sets it (set_instrument_context), and a patterned image in a texture
// slot.
// Reads: the texture manager's image sizes. Writes: the frame, colour,
// aircraft and instrument-context records, scratch_array, texture slots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/hl_types.h"
#include "core/hl_types_veh.h"
#include "shell/HL_GRAPH.h"
#include "shell/hl_mnw.h"
#include "shell/texman.h"

// set_instrument_context: a slot's context as the panel pass sets it.
#include "../tests/support/instrument_context.h"

// The GL probed, pixels one to one, every colour white at full alpha, no
// menu up and a clean user's aircraft.
inline void bench_panel_state() {
  OGL_probe_capabilities();
  mnw.xy_scale_now = mnw.xy_scale_coc = 1.0f;
  set_pix_specs(0);
  for (int i = 0; i < COL_RGB_COUNT; i++) OGL_assigncolor(i, 1, 1, 1);
  ren.current_alpha = 1.0f;
  mnw.menu_up       = -1;
  clear_acf(0);
}

// A w x h image of a fixed byte pattern in texture slot 'slot', named
// "scratch_array-<tag>-<slot>": the pattern fills the padded (power-of-two)
// rows the texture manager uploads.
inline void bench_load_pattern(int slot, int w, int h, const char* tag) {
  scratch_dx = w;
  scratch_dy = h;
  size_t tot_w = 1, tot_h = 1;
  while (tot_w < (size_t)w) tot_w *= 2;
  while (tot_h < (size_t)h) tot_h *= 2;
  const size_t n = tot_w * tot_h * 4 < TEX_SCRATCH_SIZE ? tot_w * tot_h * 4 : TEX_SCRATCH_SIZE;
  for (size_t i = 0; i < n; ++i) scratch_array[i] = (uint8_t)(i * 37 & 255);
  tex_scratch_written(n);
  tman.load_texture(1, TEX_LOAD_TEXTURE, slot, TEX_FORMAT_RGBA,
                    std::string("scratch_array-") + tag + "-" + std::to_string(slot));
}
