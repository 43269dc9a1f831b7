// mag_var_unit.cpp -- the program's magnetic variation grid and its lookup
// as one compile unit of the planet data generator, which turns runway
// numbers into true headings with them. (The program's build compiles the
// two files in its sim batches and marks them header-only in this folder's
// scope, so the generator cannot name them as sources of its own.)

#include "sim/mag_var_table.cpp"
#include "sim/mag_var_lookup.cpp"
