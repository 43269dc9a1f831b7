// WPN.h -- weapons: the released weapons flying free (vec_bro).
// Runs: main thread. Placeholder: the global vector needs the element type.
#pragma once

struct vec_bro_struct {};
