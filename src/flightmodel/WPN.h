// WPN.h -- weapons: the released weapons flying free (vec_bro).
// Runs: main thread. Placeholder: the global vector needs the element type.
#pragma once

struct vec_bro_struct {};

// Moves the free-flying weapons of aircraft p by one frame. Until the
// weapons land its least form (hl_least_flightmodel.cpp) moves nothing.
void integ_weapons(int p);
