// hl_least_models.h -- what the shell calls of the aircraft and object
// drawing, in its least form until it lands.
// Runs: main thread.
#pragma once

// Builds the built-in display lists.
void build_DLs();
// Builds the drawable model of aircraft slot p from its converted design and,
// with load_tex 1, loads its textures. The least form builds nothing.
void load_plane_geo(int load_tex, int dump_start, int touch_up, int p);
// Non-zero when the aircraft's 3-D cockpit object replaces the 2-D panel in
// the current view.
int plot_OBJ7_cock();
