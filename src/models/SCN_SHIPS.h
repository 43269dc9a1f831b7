// SCN_SHIPS.h -- the ships and the sea structures: their models, built into
// display lists at start-up.
// Runs: main thread, with the context current. The least forms
// (hl_least_models.cpp) compile empty models.
#pragma once

// Each model into the display list being compiled, with its own texture
// binds, colours and state switches.
void build_a_carr();
void build_a_frig();
void build_a_opla();
void build_a_orig();
