// hl_least_devices.cpp -- the least movie recorder (its screen says it is
// not built yet) and head tracker: nothing is opened. Replaced as each
// device lands.
// Runs: main thread.

#include "devices/hl_least_devices.h"

#include "core/hl_types.h"
#include "devices/HL_HARDWARE.h"
#include "devices/HL_MOVIE.h"
#include "devices/HL_NET.h"
#include "devices/Hl_JOY.h"
#include "shell/HL_BTN.h"

void MOV_init() {}
void MOV_close() {}
void MOV_addframe() {}
void manage_mov() { BTN_screen_not_built(); }
int  track_ir_per_frame(float*, float*) { return 0; }

void MOV_toggle() {}

void track_ir_close() {}
