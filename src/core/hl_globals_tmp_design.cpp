// temporary: instances move to hl_globals.cpp at merge
// hl_globals_tmp_design.cpp -- the ten aircraft design slots, until the one file of instances
// defines them.

#include "core/hl_types_veh.h"

veh_struct veh[VEH_SLOTS];
