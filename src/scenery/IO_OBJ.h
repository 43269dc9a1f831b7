// IO_OBJ.h -- object models of the loaded scenery.
// Runs: main thread. Placeholder: the global vector vec_mod needs its
// element type; the object reader fills it.
#pragma once

struct vec_mod_struct {};  // one loaded object model
